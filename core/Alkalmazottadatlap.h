#pragma once
// The employee sheet "ALKALMAZOTT ADATLAP": the name of the current row of
// dm->cdsAlkalmazott and whether the employee has left ("Megszűnt
// alkalmazott", STATUS 1; written on "Rendben" only).
//
// The caller puts the row into insert or edit state, runs Execute and then
// posts and applies the row or cancels it: the sheet's controls write into
// the row as the user types, and the sheet neither posts nor cancels.
// "Rendben" (Enter) and "Mégse" (Esc) close it. One instance, formAlkalmazottAdatlap,
// made at start-up.

#include <QDialog>
#include <memory>

namespace Ui {
class TformAlkalmazottAdatlap;
}

class TformAlkalmazottAdatlap : public QDialog {
  Q_OBJECT

 public:
  explicit TformAlkalmazottAdatlap(QWidget* parent = nullptr);
  ~TformAlkalmazottAdatlap() override;

  // Shows the sheet modally; true when it was closed with "Rendben".
  bool Execute();

 private:
  std::unique_ptr<Ui::TformAlkalmazottAdatlap> ui;
  bool result_ = false;
};

extern TformAlkalmazottAdatlap* formAlkalmazottAdatlap;
