#include "Szolgaltatasnevadatlap.h"

#include "ui_Szolgaltatasnevadatlap.h"

#include <QGuiApplication>
#include <QScreen>
#include <QTabBar>

#include "DialogPictures.h"
#include "FontSubstitutes.h"
#include "FormPlacement.h"
#include "Udm.h"

TformSzolgaltatasNevAdatlap* formSzolgaltatasNevAdatlap = nullptr;

TformSzolgaltatasNevAdatlap::TformSzolgaltatasNevAdatlap(QWidget* parent)
    : QDialog(parent, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                          Qt::MSWindowsFixedSizeDialogHint),
      ui(new Ui::TformSzolgaltatasNevAdatlap) {
  controls::InstallFontSubstitutes();
  ui->setupUi(this);
  ui->page->tabBar()->hide();
  ui->btnOk->setIcon(QIcon(dialogpictures::Ok(32)));
  ui->btnCancel->setIcon(QIcon(dialogpictures::Cancel(32)));
  ui->btnOk->setIconSize(QSize(20, 20));
  ui->btnCancel->setIconSize(QSize(20, 20));
  connect(ui->btnOk, &QPushButton::clicked, this, &TformSzolgaltatasNevAdatlap::btnOkClick);
  connect(ui->btnCancel, &QPushButton::clicked, this, &TformSzolgaltatasNevAdatlap::btnCancelClick);
}

TformSzolgaltatasNevAdatlap::~TformSzolgaltatasNevAdatlap() = default;

bool TformSzolgaltatasNevAdatlap::Execute() {
  platform::ClientDataSet* ds = dm->cdsSzolgaltatas;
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

void TformSzolgaltatasNevAdatlap::btnOkClick() {
  result_ = true;
  accept();
}

void TformSzolgaltatasNevAdatlap::btnCancelClick() {
  result_ = false;
  reject();
}
