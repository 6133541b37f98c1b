#include "Orszagadatlap.h"

#include "ui_Orszagadatlap.h"

#include <QGuiApplication>
#include <QScreen>
#include <QTabBar>

#include "DialogPictures.h"
#include "FontSubstitutes.h"
#include "FormPlacement.h"
#include "Udm.h"

TformOrszagAdatlap* formOrszagAdatlap = nullptr;

TformOrszagAdatlap::TformOrszagAdatlap(QWidget* parent)
    : QDialog(parent, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                          Qt::MSWindowsFixedSizeDialogHint),
      ui(new Ui::TformOrszagAdatlap) {
  controls::InstallFontSubstitutes();
  ui->setupUi(this);
  ui->page->tabBar()->hide();
  ui->btnOk->setIcon(QIcon(dialogpictures::Ok(32)));
  ui->btnCancel->setIcon(QIcon(dialogpictures::Cancel(32)));
  ui->btnOk->setIconSize(QSize(20, 20));
  ui->btnCancel->setIconSize(QSize(20, 20));
  connect(ui->btnOk, &QPushButton::clicked, this, &TformOrszagAdatlap::btnOkClick);
  connect(ui->btnCancel, &QPushButton::clicked, this, &TformOrszagAdatlap::btnCancelClick);
}

TformOrszagAdatlap::~TformOrszagAdatlap() = default;

bool TformOrszagAdatlap::Execute() {
  result_ = false;
  ui->editOrszag->setDataSet(dm->cdsOrszag);
  ui->editOrszag->setDataField(QStringLiteral("NEV"));
  ui->page->setCurrentWidget(ui->tabGeneral);
  FitAndCenterOnScreen(this);
  ui->editOrszag->setFocus();
  ui->editOrszag->selectAll();
  exec();
  return result_;
}

void TformOrszagAdatlap::btnOkClick() {
  result_ = true;
  accept();
}

void TformOrszagAdatlap::btnCancelClick() {
  result_ = false;
  reject();
}
