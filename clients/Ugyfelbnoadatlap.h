#pragma once
// The sheet of one diagnosis-code period, "RADEZIDTT BNO ADATLAP": the
// start and the end of the treatment, each a date that may be empty (a
// tick box beside it). It edits the current row of dm.cdsUgyfelBNO, which
// the caller has put into edit state; the caller posts or cancels it.
//
// Ticking an empty date proposes today, so a ticked box never stands for
// the empty date 1899-12-30.
//
// One instance, formUgyfelBNOAdatlap, made at start-up.

#include <QDialog>
#include <memory>

namespace Ui {
class TformUgyfelBNOAdatlap;
}
class TDBDateTimePicker;

class TformUgyfelBNOAdatlap : public QDialog {
  Q_OBJECT

 public:
  explicit TformUgyfelBNOAdatlap(QWidget* parent = nullptr);
  ~TformUgyfelBNOAdatlap() override;

  // Edits the current dm.cdsUgyfelBNO row; true on "Rendben", after
  // KEZDET and VEGE have been set from the pickers (NULL when unticked).
  bool Execute();

 private Q_SLOTS:
  void btnOkClick();

 private:
  void tickClicked(TDBDateTimePicker* picker, bool on);
  std::unique_ptr<Ui::TformUgyfelBNOAdatlap> ui;
  bool ok_ = false;
};

extern TformUgyfelBNOAdatlap* formUgyfelBNOAdatlap;
