#include "Bnodatlap.h"

#include "ui_Bnodatlap.h"

#include <QGuiApplication>
#include <QScreen>
#include <QTabBar>

#include "DialogPictures.h"
#include "FontSubstitutes.h"
#include "FormPlacement.h"
#include "Udm.h"

TformBNOAdatlap* formBNOAdatlap = nullptr;

TformBNOAdatlap::TformBNOAdatlap(QWidget* parent)
    : QDialog(parent, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                          Qt::MSWindowsFixedSizeDialogHint),
      ui(new Ui::TformBNOAdatlap) {
  controls::InstallFontSubstitutes();
  ui->setupUi(this);
  ui->page->tabBar()->hide();
  ui->btnOk->setIcon(QIcon(dialogpictures::Ok(32)));
  ui->btnCancel->setIcon(QIcon(dialogpictures::Cancel(32)));
  ui->btnOk->setIconSize(QSize(20, 20));
  ui->btnCancel->setIconSize(QSize(20, 20));
  connect(ui->btnOk, &QPushButton::clicked, this, &TformBNOAdatlap::btnOkClick);
  connect(ui->btnCancel, &QPushButton::clicked, this, &TformBNOAdatlap::btnCancelClick);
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
  ui->editKod->selectAll();
  exec();
  return result_;
}

void TformBNOAdatlap::btnOkClick() {
  result_ = true;
  accept();
}

void TformBNOAdatlap::btnCancelClick() {
  result_ = false;
  reject();
}
