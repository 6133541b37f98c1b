#pragma once
// The printer register "Nyomtató nyilvántartás": the printers the program
// knows (dm->cdsNyomtato), one of them the default, each edited on the
// printer sheet (Nyomtatoadatlap). The "Alap" column shows which printer is
// the default; Space on another printer, or a double click on its "Alap"
// cell, makes it the default. The default flag of every other printer is
// cleared in the same transaction that saves the new default, so the
// register always has one default after a change (or none, when the
// default printer was deleted).
//
// Keys: Esc closes; Enter modifies wherever the focus is; outside the
// search box the numeric keypad's plus adds and its minus deletes; typing
// in the grid goes to the search box, which finds the printer by name.
//
// No menu opens it: the program makes one instance, formNyomtato, at
// start-up, and Execute shows it.

#include <QDialog>
#include <QModelIndex>
#include <memory>

namespace Ui {
class TformNyomtato;
}

class TformNyomtato : public QDialog {
  Q_OBJECT

 public:
  static constexpr const char* DeleteQuestion = "Biztos, hogy törli a nyomtatót?";

  explicit TformNyomtato(QWidget* parent = nullptr);
  ~TformNyomtato() override;

  // Shows the register modally.
  int Execute();
  // Flips the default flag of the current printer; a new default clears
  // the flag of every other printer in the same transaction.
  void ToggleDefault();

 public Q_SLOTS:
  void btnNewClick();
  void btnModifyClick();
  void btnDeleteClick();
  void btnCloseClick();
  void editKeresChange();
  // A character typed in the grid: Space makes a printer the default,
  // anything else goes to the search box.
  void gridNyomtatoKeyPress(QChar key);
  void gridNyomtatoCellClick(const QModelIndex& index);
  void gridNyomtatoDblClick();
  void gridNyomtatoMouseDown();
  void gridNyomtatoTitleClick();

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  // The current printer is the default.
  bool currentIsDefault() const;
  // Clears the default flag of every printer but the one with the id (in
  // the dataset; written with the next apply).
  void clearOtherDefaults(const QVariant& id);

  std::unique_ptr<Ui::TformNyomtato> ui;
  // The last cell click was on the "Alap" cell of a printer that is not
  // the default.
  bool alapClicked_ = false;
};

extern TformNyomtato* formNyomtato;
