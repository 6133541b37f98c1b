/*
 * Edits one printer row of dm->cdsNyomtato in a modal sheet. Execute binds the name, path and
 * line-count edits to the row and sets the radios and the two combos from its fields. It then runs
 * the dialog and writes the type, printer place and codes back. radioTipusClick and
 * checkFolyamatosClick switch the visible group and the line-count edit, and may write defaults
 * into the row while the user clicks.
 */
#include "Nyomtatoadatlap.h"

#include "ui_Nyomtatoadatlap.h"

#include <QAction>
#include <QButtonGroup>
#include <QPrinterInfo>
#include <QTabBar>

#include "DBControl.h"
#include "FontSubstitutes.h"
#include "Udm.h"
#include "OkCancel.h"
#include "FormPlacement.h"

TformNyomtatoAdatlap* formNyomtatoAdatlap = nullptr;

namespace {

QString S(const char* text) { return QString::fromUtf8(text); }

// Fields of the current row. Every read and write here goes to the row the dataset cursor is on,
// so it must stay on the row being edited.
platform::Field RowField(const char* name) {
  return dm->cdsNyomtato->fieldByName(QString::fromLatin1(name));
}

QStringList InstalledPrinters() {
  // The printerNames hook, when set, replaces the print system's list.
  if (TformNyomtatoAdatlap::printerNames) return TformNyomtatoAdatlap::printerNames();
  return QPrinterInfo::availablePrinterNames();
}

}  // namespace

TformNyomtatoAdatlap::TformNyomtatoAdatlap(QWidget* parent)
    : QDialog(parent, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                          Qt::MSWindowsFixedSizeDialogHint),
      ui(new Ui::TformNyomtatoAdatlap) {
  controls::InstallFontSubstitutes();
  ui->setupUi(this);
  ui->page->tabBar()->hide();

  // The group keeps the two radios exclusive. Its ids match TIPUS 0 and 1, but Execute reads the
  // radios directly.
  auto* types = new QButtonGroup(this);
  types->addButton(ui->radioGrafikus, 0);
  types->addButton(ui->radioKarakteres, 1);

  auto* nameAction = new QAction(S("Ez legyen a nyomtató neve"), ui->comboGrafikus);
  nameAction->setObjectName(QStringLiteral("Ezlegyenanyomtatneve1"));
  ui->comboGrafikus->addAction(nameAction);

  SetUpOkCancel(this, ui->btnOk, ui->btnCancel, &result_);
  connect(ui->radioGrafikus, &QRadioButton::clicked, this, &TformNyomtatoAdatlap::radioTipusClick);
  connect(ui->radioKarakteres, &QRadioButton::clicked, this,
          &TformNyomtatoAdatlap::radioTipusClick);
  connect(ui->checkFolyamatos, &QCheckBox::clicked, this,
          &TformNyomtatoAdatlap::checkFolyamatosClick);
  connect(nameAction, &QAction::triggered, this, &TformNyomtatoAdatlap::Ezlegyenanyomtatneve1Click);
}

TformNyomtatoAdatlap::~TformNyomtatoAdatlap() = default;

bool TformNyomtatoAdatlap::Execute() {
  platform::ClientDataSet* ds = dm->cdsNyomtato;
  // Cleared so that a sheet closed by Esc or the window's close button reports false.
  result_ = false;
  ui->editNev->setDataSet(ds);
  ui->editNev->setDataField(QStringLiteral("NEV"));
  ui->editUtvonal->setDataSet(ds);
  ui->editUtvonal->setDataField(QStringLiteral("UTVONAL"));
  ui->editSorokszama->setDataSet(ds);
  ui->editSorokszama->setDataField(QStringLiteral("SOROKSZAMA"));

  (RowField("TIPUS").asInteger() == 1 ? ui->radioKarakteres : ui->radioGrafikus)->setChecked(true);
  // Called by hand because setChecked does not emit clicked. For a character row with VEZERLOKOD
  // −1 this fills in the character defaults.
  radioTipusClick();
  const int codes = RowField("VEZERLOKOD").asInteger();
  // An out-of-range code, such as the −1 of a graphic printer, leaves no entry chosen.
  ui->comboVezerlo->setCurrentIndex(codes >= 0 && codes < ui->comboVezerlo->count() ? codes : -1);

  ui->comboGrafikus->clear();
  ui->comboGrafikus->addItems(InstalledPrinters());
  // A place beyond the list (a printer since removed) picks none.
  const int place = RowField("BELSOSORSZAM").asInteger() - 1;
  ui->comboGrafikus->setCurrentIndex(place >= 0 && place < ui->comboGrafikus->count() ? place
                                                                                      : -1);

  ui->editNev->setFocus();
  ui->checkFolyamatos->setChecked(RowField("SOROKSZAMA").asInteger() == 0);
  // Also called by hand. With the box checked it writes 0, the value the row already holds.
  checkFolyamatosClick();

  FitAndCenterOnScreen(this);
  exec();

  const bool graphic = !ui->radioKarakteres->isChecked();
  RowField("TIPUS").setValue(graphic ? 0 : 1);
  // With no printer chosen (index −1), the row stores 0.
  RowField("BELSOSORSZAM").setValue(ui->comboGrafikus->currentIndex() + 1);
  // A graphic printer stores −1 again, so switching it to character later brings back the
  // character defaults.
  RowField("VEZERLOKOD").setValue(graphic ? -1 : ui->comboVezerlo->currentIndex());
  if (graphic) {
    RowField("UTVONAL").setValue(QStringLiteral(""));
    RowField("SOROKSZAMA").setValue(0);
  }
  return result_;
}

void TformNyomtatoAdatlap::radioTipusClick() {
  const bool character = ui->radioKarakteres->isChecked();
  ui->gbGrafikus->setVisible(!character);
  ui->gbKarakteres->setVisible(character);
  // Only the first switch writes defaults, because afterwards VEZERLOKOD is 0 or more.
  if (character && RowField("VEZERLOKOD").asInteger() == -1) {
    // Never set up as a character printer: the usual settings.
    RowField("VEZERLOKOD").setValue(0);
    ui->comboVezerlo->setCurrentIndex(0);
    RowField("UTVONAL").setValue(QStringLiteral("LPT1"));
    RowField("SOROKSZAMA").setValue(50);
    // The box is unchecked so that the line-count edit is enabled for the 50 lines.
    ui->checkFolyamatos->setChecked(false);
    checkFolyamatosClick();
  }
}

void TformNyomtatoAdatlap::checkFolyamatosClick() {
  const bool continuous = ui->checkFolyamatos->isChecked();
  // Only checking the box writes 0. Unchecking leaves the value for the user to type a length.
  if (continuous) RowField("SOROKSZAMA").setValue(0);
  ui->editSorokszama->setEnabled(!continuous);
  ui->labelSorokszama->setEnabled(!continuous);
}

void TformNyomtatoAdatlap::Ezlegyenanyomtatneve1Click() {
  // With nothing picked, nothing is copied.
  if (ui->comboGrafikus->currentIndex() < 0) return;
  // An installed printer's name longer than the name column is not cut:
  // the user is told and the name stays as it was.
  const QString name = ui->comboGrafikus->currentText();
  if (platform::TextFitsOrTell(ui->editNev, name)) RowField("NEV").setValue(name);
}
