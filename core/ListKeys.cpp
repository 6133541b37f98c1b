#include "ListKeys.h"

#include <QAbstractButton>
#include <QAbstractItemView>
#include <QApplication>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPushButton>

#include "Rutin.h"

ListKeys::ListKeys(QWidget* form, QLineEdit* searchBox, QAbstractItemView* grid)
    : QObject(form), form_(form), search_(searchBox), grid_(grid) {
  // Keys are looked at before the focused control gets them.
  qApp->installEventFilter(this);
}

ListKeys::~ListKeys() {
  if (qApp) qApp->removeEventFilter(this);
}

bool ListKeys::belongsToForm(QObject* o) const {
  auto* w = qobject_cast<QWidget*>(o);
  return w && form_ && (w == form_ || form_->isAncestorOf(w)) && w->window() == form_;
}

void ListKeys::dropDefaultButtons() {
  for (QPushButton* b : form_->findChildren<QPushButton*>()) {
    b->setAutoDefault(false);
    b->setDefault(false);
  }
}

bool ListKeys::eventFilter(QObject* watched, QEvent* event) {
  if (event->type() == QEvent::Show && watched == form_ && onModify) {
    dropDefaultButtons();
    return false;
  }
  if (event->type() != QEvent::KeyPress || !form_ || !form_->isVisible() ||
      !belongsToForm(watched))
    return false;
  auto* key = static_cast<QKeyEvent*>(event);
  QWidget* focus = QApplication::focusWidget();
  // A key a control passes on travels up to its parents as the same event:
  // it is acted on once, where it first arrived.
  if (focus && watched != focus) return false;
  const bool inSearch = search_ && focus == search_;

  if (key->key() == Qt::Key_Escape && key->modifiers() == Qt::NoModifier) {
    if (onEscape)
      onEscape();
    else
      form_->close();
    return true;
  }
  const bool enter = key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter;
  // Enter on a focused button is the button's.
  if (enter && qobject_cast<QAbstractButton*>(watched)) return false;
  if (!inSearch) {
    const bool keypad = key->modifiers() & Qt::KeypadModifier;
    if (keypad && key->key() == Qt::Key_Plus && onAdd) {
      onAdd();
      return true;
    }
    if (keypad && key->key() == Qt::Key_Minus && onDelete) {
      onDelete();
      return true;
    }
    if (enter && onModify) {
      onModify();
      return true;
    }
  }
  // Typing in the grid goes to the search box.
  if (search_ && grid_ && (watched == grid_ || watched == grid_->viewport())) {
    const QString text = key->text();
    if (key->key() == Qt::Key_Backspace) {
      search_->setText(rutin::TypeAheadText(search_->text(), QChar(8)));
      return true;
    }
    if (text.size() == 1 && text[0].isPrint() &&
        !(key->modifiers() & (Qt::ControlModifier | Qt::AltModifier))) {
      search_->setText(rutin::TypeAheadText(search_->text(), text[0]));
      return true;
    }
  }
  return false;
}
