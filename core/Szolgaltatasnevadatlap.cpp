/*
 * Binds a memo and two edits to RIPORT_NEV and the two column-index fields of the current row of
 * dm->cdsSzolgaltatas, then shows the sheet modally. It has no checks and writes nothing itself;
 * the controls edit the row directly, so the result only tells which button closed it.
 */
#include "Szolgaltatasnevadatlap.h"

#include "ui_Szolgaltatasnevadatlap.h"

#include <QGuiApplication>
#include <QScreen>
#include <QTabBar>

#include "FontSubstitutes.h"
#include "FormPlacement.h"
#include "Udm.h"
#include "OkCancel.h"

TformSzolgaltatasNevAdatlap* formSzolgaltatasNevAdatlap = nullptr;

TformSzolgaltatasNevAdatlap::TformSzolgaltatasNevAdatlap(QWidget* parent)
    : QDialog(parent, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                          Qt::MSWindowsFixedSizeDialogHint),
      ui(new Ui::TformSzolgaltatasNevAdatlap) {
  controls::InstallFontSubstitutes();
  ui->setupUi(this);
  ui->page->tabBar()->hide();
  SetUpOkCancel(this, ui->btnOk, ui->btnCancel, &result_);
}

TformSzolgaltatasNevAdatlap::~TformSzolgaltatasNevAdatlap() = default;

bool TformSzolgaltatasNevAdatlap::Execute() {
  platform::ClientDataSet* ds = dm->cdsSzolgaltatas;
  // Reset, so a close by any other means returns false.
  result_ = false;
  ui->memoNev->setDataSet(ds);
  ui->memoNev->setDataField(QStringLiteral("RIPORT_NEV"));
  ui->editNegyedeves->setDataSet(ds);
  ui->editNegyedeves->setDataField(QStringLiteral("NEGYEDEVES_OSZLOPINDEX"));
  ui->editFeleves->setDataSet(ds);
  ui->editFeleves->setDataField(QStringLiteral("FELEVES_OSZLOPINDEX"));
  ui->page->setCurrentWidget(ui->tabGeneral);
  FitAndCenterOnScreen(this);
  ui->memoNev->setFocus();
  exec();
  return result_;
}
