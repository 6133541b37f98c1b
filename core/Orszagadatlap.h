#pragma once
// The country sheet "ORSZÁG ADATLAP": the name of the current row of
// dm->cdsOrszag.
//
// The caller puts the row into insert or edit state, runs Execute and then
// posts and applies the row or cancels it: the sheet's controls write into
// the row as the user types, and the sheet neither posts nor cancels.
// "Rendben" (Enter) and "Mégse" (Esc) close it. One instance, formOrszagAdatlap,
// made at start-up.

#include <QDialog>
#include <memory>

namespace Ui {
class TformOrszagAdatlap;
}

class TformOrszagAdatlap : public QDialog {
  Q_OBJECT

 public:
  explicit TformOrszagAdatlap(QWidget* parent = nullptr);
  ~TformOrszagAdatlap() override;

  // Shows the sheet modally; true when it was closed with "Rendben".
  bool Execute();

 private:
  std::unique_ptr<Ui::TformOrszagAdatlap> ui;
  bool result_ = false;
};

extern TformOrszagAdatlap* formOrszagAdatlap;
