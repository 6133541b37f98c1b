#include "Alkalmazottadatlap.h"

#include "ui_Alkalmazottadatlap.h"

#include <QGuiApplication>
#include <QScreen>
#include <QTabBar>

#include "DialogPictures.h"
#include "FontSubstitutes.h"
#include "FormPlacement.h"
#include "Udm.h"

TformAlkalmazottAdatlap* formAlkalmazottAdatlap = nullptr;

TformAlkalmazottAdatlap::TformAlkalmazottAdatlap(QWidget* parent)
    : QDialog(parent, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                          Qt::MSWindowsFixedSizeDialogHint),
      ui(new Ui::TformAlkalmazottAdatlap) {
  controls::InstallFontSubstitutes();
  ui->setupUi(this);
  ui->page->tabBar()->hide();
  ui->btnOk->setIcon(QIcon(dialogpictures::Ok(32)));
  ui->btnCancel->setIcon(QIcon(dialogpictures::Cancel(32)));
  ui->btnOk->setIconSize(QSize(20, 20));
  ui->btnCancel->setIconSize(QSize(20, 20));
  connect(ui->btnOk, &QPushButton::clicked, this, &TformAlkalmazottAdatlap::btnOkClick);
  connect(ui->btnCancel, &QPushButton::clicked, this, &TformAlkalmazottAdatlap::btnCancelClick);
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
  if (result_)
    ds.fieldByName(QStringLiteral("STATUS")).setValue(ui->checkMegszunt->isChecked() ? 1 : 0);
  return result_;
}

void TformAlkalmazottAdatlap::btnOkClick() {
  result_ = true;
  accept();
}

void TformAlkalmazottAdatlap::btnCancelClick() {
  result_ = false;
  reject();
}
