#pragma once
// The period chooser. Execute(mode) proposes a period around today, lets
// the user change it and returns true on "Rendben" (Enter), false on
// "Mégse" (Esc). The caller then reads the first day from pickerDatum1 and
// the last day (included) from pickerDatum2; their time of day is that of
// the form's design and is left out wherever dates are compared. One
// instance, formIdoszakInput, made at start-up.
//
// Modes:
//   0  current month         3  current quarter
//   1  current year          4  current half-year
//   2  one day (both pickers get the chosen day; one picker is shown)
//   5  a month, picked as year and month; the pickers get its first and
//      last day after "Rendben"
// Any other mode shows the period page and leaves the dates as they were.
//
// pickerDatum1ClosedUp / pickerDatum2ClosedUp tell whether the user opened
// and closed that picker's calendar during the last call.

#include <QDialog>
#include <QTime>
#include <memory>

#include "DateTimePicker.h"

namespace Ui {
class TformIdoszakInput;
}

class TformIdoszakInput : public QDialog {
  Q_OBJECT

 public:
  enum Mode {
    CurrentMonth = 0,
    CurrentYear = 1,
    OneDay = 2,
    CurrentQuarter = 3,
    CurrentHalfYear = 4,
    PickedMonth = 5,
  };

  // The time of day the pickers hold (that of the form's design).
  static QTime DesignTime() { return QTime(18, 38, 57, 640); }

  explicit TformIdoszakInput(QWidget* parent = nullptr);
  ~TformIdoszakInput() override;

  bool Execute(int mode);

  // Lays the dialog out for a mode and proposes its dates, as Execute does
  // before showing it.
  void Prepare(int mode);

  // The pickers callers read after a true result: the first and the last
  // day of the period; and the month picker of mode 5.
  TDateTimePicker* pickerDatum1 = nullptr;
  TDateTimePicker* pickerDatum2 = nullptr;
  TDateTimePicker* dtpDatum = nullptr;

  bool pickerDatum1ClosedUp = false;
  bool pickerDatum2ClosedUp = false;

 private Q_SLOTS:
  void btnOkClick();
  void btnCancelClick();
  void pickerDatum1CloseUp();
  void pickerDatum2CloseUp();

 private:
  std::unique_ptr<Ui::TformIdoszakInput> ui;
  int result_ = 0;  // 1 after "Rendben"
};

extern TformIdoszakInput* formIdoszakInput;
