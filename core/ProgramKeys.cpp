#include "ProgramKeys.h"

#include <QAbstractButton>
#include <QApplication>
#include <QButtonGroup>
#include <QComboBox>
#include <QElapsedTimer>
#include <QHash>
#include <QKeyEvent>
#include <QList>
#include <QPointer>
#include <QPushButton>
#include <QRadioButton>
#include <QSet>
#include <QTabBar>
#include <QTabWidget>
#include <QTimer>
#include <QToolButton>
#include <QWindow>
#include <memory>

namespace programkeys {

namespace {

bool IsEnter(const QKeyEvent* key) {
  return (key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter) &&
         (key->modifiers() & ~Qt::KeypadModifier) == Qt::NoModifier;
}

// ---- radio groups ------------------------------------------------------

// The buttons that form one group with the radio button: the members of
// its exclusive button group, or the auto-exclusive radio buttons beside
// it under the same parent; the button alone when it is in neither.
QList<QAbstractButton*> GroupOf(QRadioButton* radio) {
  if (QButtonGroup* group = radio->group())
    return group->exclusive() ? group->buttons() : QList<QAbstractButton*>{radio};
  QList<QAbstractButton*> out;
  if (!radio->autoExclusive() || !radio->parentWidget()) return {radio};
  for (QAbstractButton* b :
       radio->parentWidget()->findChildren<QAbstractButton*>(Qt::FindDirectChildrenOnly))
    if (b->autoExclusive() && !b->group() && b->isCheckable()) out << b;
  return out;
}

// Gives each radio group of the window a single Tab stop, its ticked
// button; the others keep the focus they take from a click or an arrow.
void OneStopPerRadioGroup(QWidget* window) {
  QSet<QAbstractButton*> done;
  for (QRadioButton* radio : window->findChildren<QRadioButton*>()) {
    if (done.contains(radio)) continue;
    const QList<QAbstractButton*> group = GroupOf(radio);
    for (QAbstractButton* b : group) done.insert(b);
    if (group.size() < 2) continue;
    const auto canStop = [window](QAbstractButton* b) {
      return b->isEnabled() && b->isVisibleTo(window) && b->focusPolicy() != Qt::NoFocus;
    };
    QAbstractButton* stop = nullptr;
    for (QAbstractButton* b : group)
      if (b->isChecked() && canStop(b)) stop = b;
    for (QAbstractButton* b : group)
      if (!stop && canStop(b)) stop = b;
    for (QAbstractButton* b : group) {
      if (b->focusPolicy() == Qt::NoFocus) continue;
      const int policy = b == stop ? (b->focusPolicy() | Qt::TabFocus)
                                   : (b->focusPolicy() & ~Qt::TabFocus);
      b->setFocusPolicy(Qt::FocusPolicy(policy));
    }
  }
}

// ---- pages ---------------------------------------------------------------

// Ctrl+Tab (forwards) or Ctrl+Shift+Tab (backwards, Backtab on some
// keyboards).
bool IsPageKey(const QKeyEvent* key, bool* backwards) {
  if (key->key() != Qt::Key_Tab && key->key() != Qt::Key_Backtab) return false;
  const Qt::KeyboardModifiers mods = key->modifiers() & ~Qt::KeypadModifier;
  if (!(mods & Qt::ControlModifier) || (mods & (Qt::AltModifier | Qt::MetaModifier))) return false;
  *backwards = key->key() == Qt::Key_Backtab || (mods & Qt::ShiftModifier);
  return true;
}

// The pages of the page control the user may turn to: those whose tab is
// shown and enabled, while its tab row is shown at all.
QList<int> PagesToTurn(QTabWidget* pages) {
  QList<int> out;
  if (!pages->isVisible() || pages->tabBar()->isHidden()) return out;
  for (int i = 0; i < pages->count(); ++i)
    if (pages->isTabVisible(i) && pages->isTabEnabled(i)) out << i;
  return out;
}

// The page control that Ctrl+Tab turns with the focus on `field`: the one
// the field lies in (`inside` tells that there is one, whether or not it
// has pages to turn to), else the window's only one with pages to turn to.
QTabWidget* PageControlOf(QWidget* field, bool* inside) {
  *inside = false;
  for (QWidget* w = field; w && !w->isWindow(); w = w->parentWidget())
    if (auto* pages = qobject_cast<QTabWidget*>(w)) {
      *inside = true;
      if (PagesToTurn(pages).size() >= 2) return pages;
    }
  if (*inside) return nullptr;
  QTabWidget* only = nullptr;
  for (QTabWidget* pages : field->window()->findChildren<QTabWidget*>()) {
    if (PagesToTurn(pages).size() < 2) continue;
    if (only) return nullptr;  // more than one: which is meant is not known
    only = pages;
  }
  return only;
}

// Turns the page with the focus on `receiver` (a field, or the list of an
// open drop-down, which closes first). False when there is no page control
// to turn and the key goes on.
bool TurnPage(QWidget* receiver, bool backwards) {
  QWidget* field = receiver;
  QWidget* popup = receiver->window();
  if (popup->windowType() == Qt::Popup && popup->parentWidget()) field = popup->parentWidget();
  else popup = nullptr;
  bool inside = false;
  QTabWidget* pages = PageControlOf(field, &inside);
  if (!pages) return inside;  // within a page control without tabs: its page stays
  if (popup) {
    if (auto* combo = qobject_cast<QComboBox*>(field))
      combo->hidePopup();
    else
      popup->close();
  }
  const QList<int> turnable = PagesToTurn(pages);
  const int count = pages->count();
  for (int step = 1; step <= count; ++step) {
    const int page = ((pages->currentIndex() + (backwards ? -step : step)) % count + count) % count;
    if (turnable.contains(page)) {
      pages->setCurrentIndex(page);
      break;
    }
  }
  return true;
}

// ---- keys held down ------------------------------------------------------

// A key as the window system knows it: its scan code when it has one (a
// real keyboard's), else the key (keys a test sends to a window).
quint64 KeyId(const QKeyEvent* e) {
  return e->nativeScanCode() != 0 ? quint64(e->nativeScanCode())
                                  : (quint64(1) << 32) | quint32(e->key());
}

void Deliver(QWindow* window, const QKeyEvent& e, bool autoRepeat) {
  QKeyEvent copy(e.type(), e.key(), e.modifiers(), e.nativeScanCode(), e.nativeVirtualKey(),
                 e.nativeModifiers(), e.text(), autoRepeat, e.count(), e.device());
  copy.setTimestamp(e.timestamp());
  QCoreApplication::sendEvent(window, &copy);
}

class Keys : public QObject {
 public:
  explicit Keys(QApplication* app) : QObject(app) {
    pendingTimer_.setSingleShot(true);
    connect(&pendingTimer_, &QTimer::timeout, this, &Keys::PendingTimeout);
    connect(app, &QGuiApplication::focusWindowChanged, this, [this](QWindow* w) {
      if (w) Activated(w);
    });
  }

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override {
    switch (event->type()) {
      case QEvent::KeyPress:
      case QEvent::KeyRelease:
        if (auto* window = qobject_cast<QWindow*>(watched))
          return event->spontaneous() && WindowKey(window, static_cast<QKeyEvent*>(event));
        if (event->type() == QEvent::KeyPress && watched->isWidgetType())
          return WidgetKeyPress(static_cast<QWidget*>(watched), static_cast<QKeyEvent*>(event));
        return false;
      case QEvent::ShortcutOverride:
        // A key a window does not take triggers no shortcut of it either.
        if (event->spontaneous() && watched->isWidgetType() &&
            PressSwallowed(static_cast<QWidget*>(watched), static_cast<QKeyEvent*>(event))) {
          event->accept();
          return true;
        }
        return false;
      case QEvent::Show:
        if (watched->isWidgetType()) {
          auto* w = static_cast<QWidget*>(watched);
          if (w->isWindow()) {
            OneStopPerRadioGroup(w);
            // a drop-down takes the keys of its window
            if (w->windowType() == Qt::Popup && w->windowHandle()) Activated(w->windowHandle());
          }
        }
        return false;
      default:
        return false;
    }
  }

 private:
  // ---- at the focused widget

  bool WidgetKeyPress(QWidget* widget, QKeyEvent* key) {
    if (IsEnter(key)) return PressButton(widget, key);
    bool backwards = false;
    if (IsPageKey(key, &backwards)) return TurnPage(widget, backwards);
    if (key->key() == Qt::Key_Tab || key->key() == Qt::Key_Backtab)
      OneStopPerRadioGroup(widget->window());  // before the focus moves on
    return false;
  }

  // A key event reaches the widget that has the focus first: when that is
  // a push or tool button, Enter clicks it, once for each time the key goes
  // down; its repeats do nothing there (Space, too, clicks once however
  // long it is held).
  static bool PressButton(QWidget* widget, const QKeyEvent* key) {
    auto* button = qobject_cast<QAbstractButton*>(widget);
    if (!button || !(qobject_cast<QPushButton*>(button) || qobject_cast<QToolButton*>(button)))
      return false;
    if (key->isAutoRepeat()) return true;
    if (!button->isEnabled()) return false;
    button->click();
    return true;
  }

  // ---- as the window system delivers them to a window

  // A key pressed or released; true when the window does not take it (it
  // was swallowed, or is held back, or delivered again as a repeat).
  bool WindowKey(QWindow* window, const QKeyEvent* e) {
    const quint64 key = KeyId(e);
    const bool pairsWithPending = e->type() == QEvent::KeyPress && pending_ &&
                                  pending_->key == key &&
                                  pending_->event->timestamp() == e->timestamp();
    if (pending_ && !pairsWithPending) DeliverPending();

    if (e->isAutoRepeat()) return Repeat(window, key);  // told by the window system
    if (e->type() == QEvent::KeyRelease) {
      if (e->nativeScanCode() == 0) return Released(window, key);
      // held back: a press of the same moment may follow (a repeat)
      pending_ = std::make_unique<Pending>();
      pending_->key = key;
      pending_->window = window;
      pending_->event.reset(e->clone());
      pending_->waited.start();
      pending_->waitedAgain = false;
      pendingTimer_.start(kRepeatPairMs);
      return true;
    }
    if (pairsWithPending) {
      // a repeat sent as a release and a press: both go on as repeats
      std::unique_ptr<Pending> release = std::move(pending_);
      pendingTimer_.stop();
      if (Repeat(window, key)) return true;
      if (release->window) Deliver(release->window, *release->event, true);
      Deliver(window, *e, true);
      return true;
    }
    // a key going down now
    down_[key] = ++clock_;
    return false;
  }

  // A repeat: taken only by a window that was already active when the key
  // went down (one never seen going down went down before anything).
  bool Repeat(QWindow* window, quint64 key) {
    if (!down_.contains(key)) down_[key] = 0;
    return ActiveSince(window, down_.value(key));
  }

  // The key is up: its release is taken only where its press was.
  bool Released(QWindow* window, quint64 key) {
    const bool swallow = down_.contains(key) && ActiveSince(window, down_.value(key));
    down_.remove(key);
    return swallow;
  }

  // Whether a press that is about to reach the widget's window is one the
  // window will not take.
  bool PressSwallowed(QWidget* widget, const QKeyEvent* e) {
    QWidget* window = widget->window();
    if (!window->windowHandle()) return false;
    const quint64 key = KeyId(e);
    const bool repeat = e->isAutoRepeat() || (pending_ && pending_->key == key &&
                                              pending_->event->timestamp() == e->timestamp());
    return repeat && ActiveSince(window->windowHandle(), down_.value(key, 0));
  }

  // The window (or the drop-down taking its keys) became active after the
  // moment `since`.
  bool ActiveSince(QWindow* window, quint64 since) {
    QWindow* taking = window;
    if (QWidget* popup = QApplication::activePopupWidget(); popup && popup->windowHandle())
      taking = popup->windowHandle();
    activated_.removeIf([](const Activation& a) { return !a.window; });
    for (const Activation& a : activated_)
      if (a.window == taking) return a.at > since;
    return false;
  }

  void Activated(QWindow* window) {
    activated_.removeIf([window](const Activation& a) { return !a.window || a.window == window; });
    activated_.append({window, ++clock_});
  }

  // The release held back is a real one: it goes on to its window (unless
  // that window became active after the key went down).
  void DeliverPending() {
    std::unique_ptr<Pending> release = std::move(pending_);
    pendingTimer_.stop();
    if (!release) return;
    if (!release->window) {
      down_.remove(release->key);
      return;
    }
    if (!Released(release->window, release->key))
      Deliver(release->window, *release->event, false);
  }

  void PendingTimeout() {
    if (!pending_) return;
    // Late (the program was busy): the press of the same moment may be
    // waiting behind the timer; it gets its turn first.
    if (!pending_->waitedAgain && pending_->waited.elapsed() > 3 * kRepeatPairMs) {
      pending_->waitedAgain = true;
      pendingTimer_.start(kRepeatPairMs);
      return;
    }
    DeliverPending();
  }

  struct Pending {
    quint64 key = 0;
    QPointer<QWindow> window;
    std::unique_ptr<QKeyEvent> event;
    QElapsedTimer waited;
    bool waitedAgain = false;
  };
  struct Activation {
    QPointer<QWindow> window;
    quint64 at = 0;
  };

  quint64 clock_ = 0;                 // orders the keys going down and the activations
  QHash<quint64, quint64> down_;      // the keys down, with when they went down
  QList<Activation> activated_;       // when each window last became active
  std::unique_ptr<Pending> pending_;  // a release held back
  QTimer pendingTimer_;
};

}  // namespace

void Install(QApplication& app) { app.installEventFilter(new Keys(&app)); }

}  // namespace programkeys
