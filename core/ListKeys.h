#pragma once
// Keyboard behaviour shared by the list forms (clients, waiting list, care
// diary, users, reference data):
//  - Esc closes the form;
//  - while the search box does not have the focus, the numeric keypad's
//    plus adds, its minus deletes and Enter modifies (these keys are then
//    used up); while it has the focus they go to the search box;
//  - characters typed in the grid go to the search box (backspace removes
//    the last one, tab changes nothing), which then searches;
//  - Enter on a button that has the focus is left to the button: the
//    program presses it (ProgramKeys.h), the list does not modify.
// A list whose Enter modifies (onModify set) has no default button: when
// it is shown, none of its push buttons is a default or auto-default one,
// so Enter in the search box presses nothing.
// The form's own handlers see the keys before the focused control does.

#include <QObject>
#include <QPointer>
#include <functional>

class QAbstractItemView;
class QLineEdit;
class QWidget;

class ListKeys : public QObject {
  Q_OBJECT
 public:
  // searchBox and grid may be null (lists without them).
  ListKeys(QWidget* form, QLineEdit* searchBox, QAbstractItemView* grid);
  ~ListKeys() override;

  std::function<void()> onAdd;     // numeric keypad plus
  std::function<void()> onDelete;  // numeric keypad minus
  std::function<void()> onModify;  // Enter
  // Esc; closes the form unless set.
  std::function<void()> onEscape;

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  bool belongsToForm(QObject* o) const;
  void dropDefaultButtons();
  QPointer<QWidget> form_;
  QPointer<QLineEdit> search_;
  QPointer<QAbstractItemView> grid_;
};
