/*
 * Edits the NEV field of the current dm->cdsOrszag row in a modal sheet with its tab bar hidden.
 * Execute binds the edit, shows the general page, and returns true only when OK closed the sheet.
 */
#include "Orszagadatlap.h"

#include "ui_Orszagadatlap.h"

#include <QGuiApplication>
#include <QScreen>
#include <QTabBar>

#include "FontSubstitutes.h"
#include "FormPlacement.h"
#include "Udm.h"
#include "OkCancel.h"

TformOrszagAdatlap* formOrszagAdatlap = nullptr;

TformOrszagAdatlap::TformOrszagAdatlap(QWidget* parent)
    : QDialog(parent, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                          Qt::MSWindowsFixedSizeDialogHint),
      ui(new Ui::TformOrszagAdatlap) {
  controls::InstallFontSubstitutes();
  ui->setupUi(this);
  ui->page->tabBar()->hide();
  SetUpOkCancel(this, ui->btnOk, ui->btnCancel, &result_);
}

TformOrszagAdatlap::~TformOrszagAdatlap() = default;

bool TformOrszagAdatlap::Execute() {
  // Cleared so that Esc or the close button returns false.
  result_ = false;
  ui->editOrszag->setDataSet(dm->cdsOrszag);
  ui->editOrszag->setDataField(QStringLiteral("NEV"));
  ui->page->setCurrentWidget(ui->tabGeneral);
  FitAndCenterOnScreen(this);
  ui->editOrszag->setFocus();
  // The name is selected, so typing replaces it.
  ui->editOrszag->selectAll();
  exec();
  return result_;
}
