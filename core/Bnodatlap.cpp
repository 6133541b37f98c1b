/*
 * Shows the BNO sheet modally, with its code and name edits bound to KOD and NEV of the current
 * row of dm->cdsBNO. The edits are bound again on every call. result_ is reset first, and its
 * address goes to the shared OK/Cancel setup.
 */
#include "Bnodatlap.h"

#include "ui_Bnodatlap.h"

#include <QGuiApplication>
#include <QScreen>
#include <QTabBar>

#include "FontSubstitutes.h"
#include "FormPlacement.h"
#include "Udm.h"
#include "OkCancel.h"

TformBNOAdatlap* formBNOAdatlap = nullptr;

TformBNOAdatlap::TformBNOAdatlap(QWidget* parent)
    : QDialog(parent, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                          Qt::MSWindowsFixedSizeDialogHint),
      ui(new Ui::TformBNOAdatlap) {
  controls::InstallFontSubstitutes();
  ui->setupUi(this);
  // The tab bar is hidden, so the page shows without a tab to pick.
  ui->page->tabBar()->hide();
  SetUpOkCancel(this, ui->btnOk, ui->btnCancel, &result_);
}

TformBNOAdatlap::~TformBNOAdatlap() = default;

bool TformBNOAdatlap::Execute() {
  result_ = false;
  ui->editKod->setDataSet(dm->cdsBNO);
  ui->editKod->setDataField(QStringLiteral("KOD"));
  ui->editNev->setDataSet(dm->cdsBNO);
  ui->editNev->setDataField(QStringLiteral("NEV"));
  ui->page->setCurrentWidget(ui->tabGeneral);
  FitAndCenterOnScreen(this);
  ui->editKod->setFocus();
  // The code is selected, so typing replaces it.
  ui->editKod->selectAll();
  exec();
  return result_;
}
