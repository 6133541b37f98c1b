/*
 * Binds the name and two date pickers to the current row of dm->cdsSzolgaltatas on each Execute,
 * shows the sheet modally, and writes the two dates back into the row only when it closes with
 * "Rendben". CheckInput is handed to the OK/Cancel wiring, so a reversed period keeps the sheet
 * open. The button beside the name opens the print-settings sheet on the same row and makes it on
 * first use.
 */
#include "Szolgaltatasadatlap.h"

#include "ui_Szolgaltatasadatlap.h"

#include <QGuiApplication>
#include <QScreen>
#include <QTabBar>

#include "FontSubstitutes.h"
#include "FormPlacement.h"
#include "Udm.h"
#include "OkCancel.h"
#include "Uzenet.h"
#include <QStyle>

#include "Szolgaltatasnevadatlap.h"

TformSzolgaltatasAdatlap* formSzolgaltatasAdatlap = nullptr;


TformSzolgaltatasAdatlap::TformSzolgaltatasAdatlap(QWidget* parent)
    : QDialog(parent, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                          Qt::MSWindowsFixedSizeDialogHint),
      ui(new Ui::TformSzolgaltatasAdatlap) {
  controls::InstallFontSubstitutes();
  ui->setupUi(this);
  ui->page->tabBar()->hide();
  SetUpOkCancel(this, ui->btnOk, ui->btnCancel, &result_, [this] { return CheckInput(); });
  ui->SpeedButton1->setIcon(style()->standardIcon(QStyle::SP_FileDialogDetailedView));
  ui->SpeedButton1->setAutoRaise(true);
  connect(ui->SpeedButton1, &QToolButton::clicked, this,
          &TformSzolgaltatasAdatlap::SpeedButton1Click);
}

TformSzolgaltatasAdatlap::~TformSzolgaltatasAdatlap() = default;

bool TformSzolgaltatasAdatlap::Execute() {
  platform::ClientDataSet& ds = *dm->cdsSzolgaltatas;
  // Reset first, so a sheet closed in any other way reports false.
  result_ = false;
  // The bindings are set again on every call, so they follow whatever dm->cdsSzolgaltatas is at
  // that moment.
  ui->editNev->setDataSet(&ds);
  ui->editNev->setDataField(QStringLiteral("NEV"));
  ui->dateKezdet->setDataSet(&ds);
  ui->dateKezdet->setDataField(QStringLiteral("DATUM1"));
  ui->dateVege->setDataSet(&ds);
  ui->dateVege->setDataField(QStringLiteral("DATUM2"));
  ui->page->setCurrentWidget(ui->tabGeneral);
  FitAndCenterOnScreen(this);
  ui->editNev->setFocus();
  ui->editNev->selectAll();
  // An empty date shows as an unticked picker.
  ui->dateKezdet->setChecked(!ds.fieldByName(QStringLiteral("DATUM1")).isNull());
  ui->dateVege->setChecked(!ds.fieldByName(QStringLiteral("DATUM2")).isNull());
  exec();
  if (result_) {
    // An unticked picker becomes a null field, so that end of the period stays open: start ticked
    // and end unticked gives a DATUM2 of null.
    auto dateOf = [](const TDBDateTimePicker* picker) {
      return picker->Checked() ? QVariant(picker->date()) : QVariant();
    };
    ds.fieldByName(QStringLiteral("DATUM1")).setValue(dateOf(ui->dateKezdet));
    ds.fieldByName(QStringLiteral("DATUM2")).setValue(dateOf(ui->dateVege));
  }
  return result_;
}

bool TformSzolgaltatasAdatlap::CheckInput() {
  // A period that ends before it starts would leave the service valid on
  // no day at all.
  if (ui->dateKezdet->Checked() && ui->dateVege->Checked() &&
      ui->dateVege->date() < ui->dateKezdet->date()) {
    uzenet::Inform(QString::fromUtf8(BadPeriodText));
    // The end date gets the focus because it is the one the message blames.
    ui->dateVege->setFocus();
    return false;
  }
  return true;
}

void TformSzolgaltatasAdatlap::SpeedButton1Click() {
  // Made with this sheet as its parent when start-up has not made it.
  if (!formSzolgaltatasNevAdatlap) formSzolgaltatasNevAdatlap = new TformSzolgaltatasNevAdatlap(this);
  formSzolgaltatasNevAdatlap->Execute();
}
