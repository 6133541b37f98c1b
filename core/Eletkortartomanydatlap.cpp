#include "Eletkortartomanydatlap.h"

#include "ui_Eletkortartomanydatlap.h"

#include <QGuiApplication>
#include <QScreen>
#include <QTabBar>

#include "DialogPictures.h"
#include "FontSubstitutes.h"
#include "FormPlacement.h"
#include "Udm.h"
#include "Uzenet.h"


TformEletkorTartomanyAdatlap* formEletkorTartomanyAdatlap = nullptr;

namespace {

}  // namespace

TformEletkorTartomanyAdatlap::TformEletkorTartomanyAdatlap(QWidget* parent)
    : QDialog(parent, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                          Qt::MSWindowsFixedSizeDialogHint),
      ui(new Ui::TformEletkorTartomanyAdatlap) {
  controls::InstallFontSubstitutes();
  ui->setupUi(this);
  ui->page->tabBar()->hide();
  ui->btnOk->setIcon(QIcon(dialogpictures::Ok(32)));
  ui->btnCancel->setIcon(QIcon(dialogpictures::Cancel(32)));
  ui->btnOk->setIconSize(QSize(20, 20));
  ui->btnCancel->setIconSize(QSize(20, 20));
  connect(ui->btnOk, &QPushButton::clicked, this, &TformEletkorTartomanyAdatlap::btnOkClick);
  connect(ui->btnCancel, &QPushButton::clicked, this, &TformEletkorTartomanyAdatlap::btnCancelClick);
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

void TformEletkorTartomanyAdatlap::btnOkClick() {
  // The edits have written what they show into the row.
  platform::ClientDataSet& ds = *dm->cdsEletkorTartomany;
  if (ds.fieldByName(QStringLiteral("ELETKOR_IG")).asInteger() <
      ds.fieldByName(QStringLiteral("ELETKOR_TOL")).asInteger()) {
    uzenet::Inform(QString::fromUtf8(BadRangeText));
    ui->editIg->setFocus();
    return;
  }
  result_ = true;
  accept();
}

void TformEletkorTartomanyAdatlap::btnCancelClick() {
  result_ = false;
  reject();
}
