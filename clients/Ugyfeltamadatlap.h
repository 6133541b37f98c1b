#pragma once
// The sheet of one subsidy period, "ELTÉRŐ IDŐSZAK ADATAI": its start and
// end, and whether the client may be counted for subsidy in it. It edits
// the current row of dm.cdsUgyfeltam, appended or put into edit state by
// the caller, who posts or cancels it.
//
// The start is required: "Rendben" without one says so and keeps the sheet
// open, instead of leaving a row that cannot be posted.
//
// One instance, formUgyfelTamAdatlap, made at start-up.

#include <QDialog>
#include <memory>

namespace Ui {
class TformUgyfelTamAdatlap;
}

class TformUgyfelTamAdatlap : public QDialog {
  Q_OBJECT

 public:
  explicit TformUgyfelTamAdatlap(QWidget* parent = nullptr);
  ~TformUgyfelTamAdatlap() override;

  // Edits the current dm.cdsUgyfeltam row; true on "Rendben", after
  // TAMOGATAS has been set from the check box (1 ticked, 0 not).
  bool Execute();

 private Q_SLOTS:
  void btnOkClick();
  void dateVegeChange();

 private:
  std::unique_ptr<Ui::TformUgyfelTamAdatlap> ui;
  bool ok_ = false;
};

extern TformUgyfelTamAdatlap* formUgyfelTamAdatlap;
