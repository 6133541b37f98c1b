/*
 * The age range sheet binds its three edits to NEV, ELETKOR_TOL and ELETKOR_IG of
 * dm->cdsEletkorTartomany on each Execute and runs modally on its only shown page. SetUpOkCancel
 * runs CheckInput before " Rendben" closes the sheet, and a refused range keeps it open.
 */
#include "Eletkortartomanydatlap.h"

#include "ui_Eletkortartomanydatlap.h"

#include <QGuiApplication>
#include <QScreen>
#include <QTabBar>

#include "FontSubstitutes.h"
#include "FormPlacement.h"
#include "Udm.h"
#include "OkCancel.h"
#include "Uzenet.h"


TformEletkorTartomanyAdatlap* formEletkorTartomanyAdatlap = nullptr;


TformEletkorTartomanyAdatlap::TformEletkorTartomanyAdatlap(QWidget* parent)
    : QDialog(parent, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                          Qt::MSWindowsFixedSizeDialogHint),
      ui(new Ui::TformEletkorTartomanyAdatlap) {
  controls::InstallFontSubstitutes();
  ui->setupUi(this);
  // Without the tab bar the user cannot switch pages; Execute selects tabGeneral itself.
  ui->page->tabBar()->hide();
  SetUpOkCancel(this, ui->btnOk, ui->btnCancel, &result_, [this] { return CheckInput(); });
}

TformEletkorTartomanyAdatlap::~TformEletkorTartomanyAdatlap() = default;

bool TformEletkorTartomanyAdatlap::Execute() {
  platform::ClientDataSet* ds = dm->cdsEletkorTartomany;
  result_ = false;
  ui->editNev->setDataSet(ds);
  ui->editNev->setDataField(QStringLiteral("NEV"));
  ui->editTol->setDataSet(ds);
  ui->editTol->setDataField(QStringLiteral("ELETKOR_TOL"));
  ui->editIg->setDataSet(ds);
  ui->editIg->setDataField(QStringLiteral("ELETKOR_IG"));
  ui->page->setCurrentWidget(ui->tabGeneral);
  FitAndCenterOnScreen(this);
  ui->editNev->setFocus();
  ui->editNev->selectAll();
  exec();
  return result_;
}

bool TformEletkorTartomanyAdatlap::CheckInput() {
  // The edits have written what they show into the row.
  platform::ClientDataSet& ds = *dm->cdsEletkorTartomany;
  // For example, 18 to 65 passes and 40 to 40 passes, because equal ages are allowed. 65 to 18 is
  // refused: the user is told why and the focus goes to the last age.
  if (ds.fieldByName(QStringLiteral("ELETKOR_IG")).asInteger() <
      ds.fieldByName(QStringLiteral("ELETKOR_TOL")).asInteger()) {
    uzenet::Inform(QString::fromUtf8(BadRangeText));
    ui->editIg->setFocus();
    return false;
  }
  return true;
}
