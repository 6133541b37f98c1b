/*
 * Fills the result window from the already opened dm->cdsStat, and serves its search, save and
 * print buttons. Execute totals MENNYI over every row, shows it as minutes and as hours and
 * minutes, binds the grid and runs the dialog modally. It unbinds the grid when the dialog closes.
 * The search box locates rows by NEV, and keys typed into the grid extend the search text.
 * Printing collects PrintValues, and the caller must set AffectedClientCount before Execute.
 */
#include "Statisztikaeredmeny.h"

#include "ui_Statisztikaeredmeny.h"

#include <QScopeGuard>

#include "ClientDataSet.h"
#include "DialogPictures.h"
#include "FontSubstitutes.h"
#include "Formatter.h"
#include "Nyomtatasbeallit.h"
#include "Rutin.h"
#include "Statisztika.h"
#include "Udm.h"
#include "Uzenet.h"

TformStatisztikaEredmeny* formStatisztikaEredmeny = nullptr;

using platform::ClientDataSet;
using S = QString;

TformStatisztikaEredmeny::TformStatisztikaEredmeny(QWidget* parent)
    : QDialog(parent, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                          Qt::MSWindowsFixedSizeDialogHint),
      ui(new Ui::TformStatisztikaEredmeny) {
  controls::InstallFontSubstitutes();
  ui->setupUi(this);
  setFixedSize(size());
  ui->btnClose->setIcon(QIcon(dialogpictures::Cancel(24)));
  ui->btnMasolat->setIcon(style()->standardIcon(QStyle::SP_DialogSaveButton));
  ui->btnPrint->setIcon(QIcon(dialogpictures::Document(24)));
  connect(ui->editKeres, &QLineEdit::textChanged, this, &TformStatisztikaEredmeny::editKeresChange);
  connect(ui->grid, &platform::DBGrid::keyTyped, this, &TformStatisztikaEredmeny::gridKeyPress);
  connect(ui->btnMasolat, &QPushButton::clicked, this, &TformStatisztikaEredmeny::btnMasolatClick);
  connect(ui->btnPrint, &QPushButton::clicked, this, &TformStatisztikaEredmeny::btnPrintClick);
  connect(ui->btnClose, &QPushButton::clicked, this, &TformStatisztikaEredmeny::btnCloseClick);
}

TformStatisztikaEredmeny::~TformStatisztikaEredmeny() = default;

void TformStatisztikaEredmeny::Execute() {
  ClientDataSet& result = *dm->cdsStat;
  ui->numTetelszam->ErtekBeallit(result.recordCount());
  double total = 0;
  // valueAt reads each row by position, so summing does not move the dataset's cursor.
  const int minutes = result.fieldIndex(S("MENNYI"));
  for (int pos = 0; pos < result.recordCount(); ++pos)
    total += result.valueAt(pos, minutes).toDouble();
  ui->oMennyi->ErtekBeallit(total);
  int hours = 0, rest = 0;
  // The total is passed as hours; 135 minutes gives 2.25.
  rutin::SplitHours(total * (1.0 / 60.0), hours, rest);
  ui->oOra->ErtekBeallit(hours);
  ui->oPerc->ErtekBeallit(rest);

  ui->grid->setDataSet(&result);
  // The search box is cleared before first(), so a locate triggered by the change cannot leave the
  // cursor anywhere but the first row.
  ui->editKeres->setText(QString());
  result.first();
  ui->editErintett->ErtekBeallit(AffectedClientCount);
  ui->grid->setFocus();
  exec();
  // The grid is bound only while the dialog runs, so it holds no dataset once the window closes.
  ui->grid->setDataSet(nullptr);
}

void TformStatisztikaEredmeny::editKeresChange() {
  ClientDataSet& result = *dm->cdsStat;
  if (!result.isActive()) return;
  // This does nothing while the dataset is closed, and the match mode comes from dm->LocateSearch.
  result.locate(S("NEV"), ui->editKeres->text(), dm->LocateSearch);
}

void TformStatisztikaEredmeny::gridKeyPress(QChar key) {
  ui->editKeres->setText(rutin::TypeAheadText(ui->editKeres->text(), key));
}

void TformStatisztikaEredmeny::btnMasolatClick() {
  uzenet::Guarded([] { dm->ExportToExcel(*dm->cdsStat, S("statisztika.xls")); });
}

QVariantList TformStatisztikaEredmeny::PrintValues() const {
  using platform::formatter::formatFloat;
  const double hours = ui->oOra->Ertek();
  const double minutes = ui->oPerc->Ertek();
  // The totals are read back from the fields Execute filled; with 0 hours and 45 minutes the text
  // is just "45 perc".
  const QString time = hours > 0 ? formatFloat(S("#,##0 óra"), hours) + S(" ") +
                                       formatFloat(S("#,##0 perc"), minutes)
                                 : formatFloat(S("#,##0 perc"), minutes);
  // Without the query form there is no second breakdown and no filter text.
  const bool second = formStatisztika && formStatisztika->SecondBreakdown;
  const QString filters = formStatisztika ? formStatisztika->FilterDescription : QString();
  return {second, time, filters, AffectedClientCount};
}

void TformStatisztikaEredmeny::btnPrintClick() {
  uzenet::Guarded([this] {
    ClientDataSet& result = *dm->cdsStat;
    const QVariantList values = PrintValues();
    // Controls are disabled while the report runs, and the guard moves back to the saved row and
    // enables them again, even when printing throws.
    result.disableControls();
    const platform::Bookmark row = result.bookmark();
    const auto back = qScopeGuard([&] {
      result.gotoBookmark(row);
      result.enableControls();
    });
    // Nothing is printed when the print settings form does not exist.
    if (formNyomtatasBeallit) formNyomtatasBeallit->PrintReport(ReportId::Statistics, values);
  });
}

void TformStatisztikaEredmeny::btnCloseClick() { reject(); }
