/*
 * Runs the period chooser. The constructor fixes the dialog's size, hides the page control's tab
 * bar and starts all three pickers on today at DesignTime. Prepare resets the layout to the
 * two-picker period page and then adapts it to the mode. Execute calls Prepare, shows the dialog
 * modally and, for a picked month, turns the month picker's date into the first and last day.
 * result_ becomes 1 only in btnOkClick, so any other way of closing gives false.
 */
#include "Idoszakinput.h"

#include "ui_Idoszakinput.h"

#include <QTabBar>

#include "FontSubstitutes.h"
#include "Rutin.h"

TformIdoszakInput* formIdoszakInput = nullptr;

namespace {
// The first picker's width when both pickers are shown.
constexpr int kPickerWidth = 133;
// The first picker's width in OneDay mode, where it stands alone in the space of both pickers.
constexpr int kOneDayPickerWidth = 289;
}  // namespace

TformIdoszakInput::TformIdoszakInput(QWidget* parent)
    : QDialog(parent, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                          Qt::MSWindowsFixedSizeDialogHint),
      ui(new Ui::TformIdoszakInput) {
  controls::InstallFontSubstitutes();
  ui->setupUi(this);
  pickerDatum1 = ui->pickerDatum1;
  pickerDatum2 = ui->pickerDatum2;
  dtpDatum = ui->dtpDatum;
  setFixedSize(size());
  // Pages are switched only from code, through setCurrentWidget in Prepare, so the tabs are never
  // needed.
  ui->pcOrszag->tabBar()->hide();
  const QDate today = QDate::currentDate();
  // Every picker starts at the design time of day, and the later setDate calls keep it.
  pickerDatum1->setDateTime(QDateTime(today, DesignTime()));
  pickerDatum2->setDateTime(QDateTime(today, DesignTime()));
  dtpDatum->setDateTime(QDateTime(today, DesignTime()));

  connect(ui->btnOk, &QPushButton::clicked, this, &TformIdoszakInput::btnOkClick);
  connect(ui->btnCancel, &QPushButton::clicked, this, &TformIdoszakInput::btnCancelClick);
  connect(pickerDatum1, &TDateTimePicker::closeUp, this,
          &TformIdoszakInput::pickerDatum1CloseUp);
  connect(pickerDatum2, &TDateTimePicker::closeUp, this,
          &TformIdoszakInput::pickerDatum2CloseUp);
}

TformIdoszakInput::~TformIdoszakInput() = default;

void TformIdoszakInput::Prepare(int mode) {
  using namespace rutin;
  const QDate today = QDate::currentDate();
  // The single instance is reused, so each call first undoes what an earlier OneDay call hid or
  // widened, and clears the result.
  result_ = 0;
  ui->gbIdoszak->setTitle(QStringLiteral(" Időszak "));
  ui->labelKezd->setVisible(true);
  ui->labelElvalaszto->setVisible(true);
  ui->labelDatum2->setVisible(true);
  pickerDatum2->setVisible(true);
  pickerDatum1->resize(kPickerWidth, pickerDatum1->height());
  ui->pcOrszag->setCurrentWidget(ui->tsAltalanos);

  // setDate keeps the time of day the pickers hold.
  switch (mode) {
    case CurrentMonth:
      pickerDatum1->setDate(MonthStart(today));
      pickerDatum2->setDate(MonthEnd(today));
      break;
    case CurrentYear:
      pickerDatum1->setDate(YearStart(today));
      pickerDatum2->setDate(YearEnd(today));
      break;
    case OneDay:
      pickerDatum1->setDate(today);
      pickerDatum2->setDate(today);
      ui->gbIdoszak->setTitle(QStringLiteral(" Dátum "));
      ui->labelKezd->setVisible(false);
      ui->labelElvalaszto->setVisible(false);
      ui->labelDatum2->setVisible(false);
      pickerDatum2->setVisible(false);
      pickerDatum1->resize(kOneDayPickerWidth, pickerDatum1->height());
      break;
    case CurrentQuarter:
      pickerDatum1->setDate(QuarterStart(today));
      pickerDatum2->setDate(QuarterEnd(today));
      break;
    case CurrentHalfYear:
      pickerDatum1->setDate(HalfYearStart(today));
      pickerDatum2->setDate(HalfYearEnd(today));
      break;
    case PickedMonth:
      // The period pickers are left as they are here; Execute fills them from dtpDatum only after
      // "Rendben".
      ui->pcOrszag->setCurrentWidget(ui->tabHonap);
      dtpDatum->setDate(today);
      break;
    default:
      break;
  }
  if (mode == PickedMonth)
    dtpDatum->setFocus();
  else
    pickerDatum1->setFocus();
  // Cleared after the dates are set, so the flags report only calendar close-ups made while this
  // showing lasts.
  pickerDatum1ClosedUp = false;
  pickerDatum2ClosedUp = false;
}

bool TformIdoszakInput::Execute(int mode) {
  Prepare(mode);
  exec();
  // A date anywhere in a 30-day month gives pickerDatum1 its 1st and pickerDatum2 its 30th; on
  // Cancel the pickers keep the values Prepare left.
  if (result_ == 1 && mode == PickedMonth) {
    pickerDatum1->setDate(rutin::MonthStart(dtpDatum->date()));
    pickerDatum2->setDate(rutin::MonthEnd(dtpDatum->date()));
  }
  return result_ == 1;
}

void TformIdoszakInput::btnOkClick() {
  // Taking the focus makes a picker take over a date still being typed.
  ui->btnOk->setFocus();
  // Set before accept because exec returns as soon as accept is called and Execute reads result_
  // next.
  result_ = 1;
  accept();
}

// reject leaves result_ at the 0 that Prepare set.
void TformIdoszakInput::btnCancelClick() { reject(); }

void TformIdoszakInput::pickerDatum1CloseUp() { pickerDatum1ClosedUp = true; }

void TformIdoszakInput::pickerDatum2CloseUp() { pickerDatum2ClosedUp = true; }
