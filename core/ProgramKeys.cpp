#include "ProgramKeys.h"

#include <QAbstractButton>
#include <QApplication>
#include <QButtonGroup>
#include <QKeyEvent>
#include <QPushButton>
#include <QRadioButton>
#include <QSet>
#include <QToolButton>

namespace programkeys {

namespace {

bool IsEnter(const QKeyEvent* key) {
  return (key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter) &&
         (key->modifiers() & ~Qt::KeypadModifier) == Qt::NoModifier;
}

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

class Keys : public QObject {
 public:
  using QObject::QObject;

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override {
    if (event->type() == QEvent::KeyPress) {
      auto* key = static_cast<QKeyEvent*>(event);
      if (IsEnter(key)) return PressButton(watched, key);
      if (key->key() == Qt::Key_Tab || key->key() == Qt::Key_Backtab) {
        // Before the focus moves on.
        if (watched->isWidgetType()) OneStopPerRadioGroup(static_cast<QWidget*>(watched)->window());
      }
    } else if (event->type() == QEvent::Show && watched->isWidgetType() &&
               static_cast<QWidget*>(watched)->isWindow()) {
      OneStopPerRadioGroup(static_cast<QWidget*>(watched));
    }
    return false;
  }

 private:
  // A key event reaches the widget that has the focus first: when that is
  // a push or tool button, Enter clicks it, once for each time the key goes
  // down. The repeats of a key held down are swallowed: the first press may
  // open a question whose "Igen" takes the focus, and a repeat must not
  // answer it (Space, too, clicks once however long it is held).
  static bool PressButton(QObject* watched, const QKeyEvent* key) {
    auto* button = qobject_cast<QAbstractButton*>(watched);
    if (!button || !(qobject_cast<QPushButton*>(button) || qobject_cast<QToolButton*>(button)))
      return false;
    if (key->isAutoRepeat()) return true;
    if (!button->isEnabled()) return false;
    button->click();
    return true;
  }
};

}  // namespace

void Install(QApplication& app) { app.installEventFilter(new Keys(&app)); }

}  // namespace programkeys
