#pragma once
// The BNO code sheet "BNO ADATLAP": code and name of the current row of
// dm->cdsBNO.
//
// The caller puts the row into insert or edit state, runs Execute and then
// posts and applies the row or cancels it: the sheet's controls write into
// the row as the user types, and the sheet neither posts nor cancels.
// "Rendben" (Enter) and "Mégse" (Esc) close it. One instance, formBNOAdatlap,
// made at start-up.

#include <QDialog>
#include <memory>

namespace Ui {
class TformBNOAdatlap;
}

class TformBNOAdatlap : public QDialog {
  Q_OBJECT

 public:
  explicit TformBNOAdatlap(QWidget* parent = nullptr);
  ~TformBNOAdatlap() override;

  // Shows the sheet modally; true when it was closed with "Rendben".
  bool Execute();

 private:
  std::unique_ptr<Ui::TformBNOAdatlap> ui;
  bool result_ = false;
};

extern TformBNOAdatlap* formBNOAdatlap;
