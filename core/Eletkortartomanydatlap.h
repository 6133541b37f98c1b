#pragma once
// The age range sheet "ÉLETKOR TARTOMÁNY ADATLAP": name, first and last
// age (years) of the current row of dm->cdsEletkorTartomany. "Rendben"
// refuses a range whose last age is below its first.
//
// The caller puts the row into insert or edit state, runs Execute and then
// posts and applies the row or cancels it: the sheet's controls write into
// the row as the user types, and the sheet neither posts nor cancels.
// "Rendben" (Enter) and "Mégse" (Esc) close it. One instance, formEletkorTartomanyAdatlap,
// made at start-up.

#include <QDialog>
#include <memory>

namespace Ui {
class TformEletkorTartomanyAdatlap;
}

class TformEletkorTartomanyAdatlap : public QDialog {
  Q_OBJECT

 public:
  static constexpr const char* BadRangeText =
      "A tartomány vége nem lehet kisebb a kezdeténél!";

  explicit TformEletkorTartomanyAdatlap(QWidget* parent = nullptr);
  ~TformEletkorTartomanyAdatlap() override;

  // Shows the sheet modally; true when it was closed with "Rendben".
  bool Execute();

 private:
  // What " Rendben" checks (and takes over) before the sheet closes; false
  // (the user has been told why) keeps it open.
  bool CheckInput();
  std::unique_ptr<Ui::TformEletkorTartomanyAdatlap> ui;
  bool result_ = false;
};

extern TformEletkorTartomanyAdatlap* formEletkorTartomanyAdatlap;
