/*
 * Shows the employee sheet modally over the current row of dm->cdsAlkalmazott. The name edit is
 * bound to NEV and writes into the row as the user types, while the "left" checkbox is read from
 * STATUS before the run and written back only after "Rendben"; result_ is reset on each call, and
 * its address goes to the shared OK/Cancel setup.
 */
#include "Alkalmazottadatlap.h"

#include "ui_Alkalmazottadatlap.h"

#include <QGuiApplication>
#include <QScreen>
#include <QTabBar>

#include "FontSubstitutes.h"
#include "FormPlacement.h"
#include "Udm.h"
#include "OkCancel.h"

TformAlkalmazottAdatlap* formAlkalmazottAdatlap = nullptr;

TformAlkalmazottAdatlap::TformAlkalmazottAdatlap(QWidget* parent)
    : QDialog(parent, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                          Qt::MSWindowsFixedSizeDialogHint),
      ui(new Ui::TformAlkalmazottAdatlap) {
  controls::InstallFontSubstitutes();
  ui->setupUi(this);
  // The tab bar is hidden, so the page shows without a tab to pick.
  ui->page->tabBar()->hide();
  SetUpOkCancel(this, ui->btnOk, ui->btnCancel, &result_);
}

TformAlkalmazottAdatlap::~TformAlkalmazottAdatlap() = default;

bool TformAlkalmazottAdatlap::Execute() {
  platform::ClientDataSet& ds = *dm->cdsAlkalmazott;
  result_ = false;
  ui->editNev->setDataSet(&ds);
  ui->editNev->setDataField(QStringLiteral("NEV"));
  ui->page->setCurrentWidget(ui->tabGeneral);
  FitAndCenterOnScreen(this);
  ui->editNev->setFocus();
  ui->editNev->selectAll();
  // An empty status reads as 0: still employed.
  ui->checkMegszunt->setChecked(ds.fieldByName(QStringLiteral("STATUS")).asInteger() == 1);
  exec();
  // With "Mégse" STATUS is left as it was read, whatever the box shows.
  if (result_)
    ds.fieldByName(QStringLiteral("STATUS")).setValue(ui->checkMegszunt->isChecked() ? 1 : 0);
  return result_;
}
