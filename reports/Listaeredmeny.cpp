/*
 * Computes and shows the values of a user-defined list for a period. Run keeps the list id and
 * period, puts the headcount query's result into editLetszam and calls ComputeList; Újraszámol
 * calls ComputeList again with whatever headcount the box holds. ComputeList runs every row's SQL
 * in one read-only snapshot, turning its first " / :LETSZAM" into a literal divisor through
 * QueryText and SqlNumber, and writes each value formatted by ValueText into
 * dml->cdsListaEredmeny. Row failures are gathered and told in one message after the busy window
 * closes. Printing names the period and the headcount kept by the last computation.
 */
#include "Listaeredmeny.h"

#include "ui_Listaeredmeny.h"

#include <QScopeGuard>
#include <QStyledItemDelegate>

#include "ClientDataSet.h"
#include "FontSubstitutes.h"
#include "FormPlacement.h"
#include "Formatter.h"
#include "Nyomtatasbeallit.h"
#include "OkCancel.h"
#include "Pleasewait.h"
#include "ReadOnlyQuery.h"
#include "Rutin.h"
#include "Udm.h"
#include "Udml.h"
#include "Uzenet.h"

using platform::ClientDataSet;

// The one instance; the destructor clears it only when it points at this object.
TformListaEredmeny* formListaEredmeny = nullptr;

namespace {
QString S(const char* s) { return QString::fromUtf8(s); }

// The value column is a text, but reads as a number: to the right.
class JobbraIgazitva : public QStyledItemDelegate {
 public:
  using QStyledItemDelegate::QStyledItemDelegate;

 protected:
  void initStyleOption(QStyleOptionViewItem* option, const QModelIndex& index) const override {
    QStyledItemDelegate::initStyleOption(option, index);
    // Only the alignment changes; the rest of the style comes from the base delegate.
    option->displayAlignment = Qt::AlignRight | Qt::AlignVCenter;
  }
};
}  // namespace

TformListaEredmeny::TformListaEredmeny(QWidget* parent)
    : QDialog(parent, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                          Qt::WindowCloseButtonHint | Qt::MSWindowsFixedSizeDialogHint),
      ui(new Ui::TformListaEredmeny) {
  controls::InstallFontSubstitutes();
  ui->setupUi(this);
  setObjectName(S("formListaEredmeny"));
  ui->DBGrid3->setSelectionBehavior(QAbstractItemView::SelectRows);
  connect(ui->BitBtn1, &QPushButton::clicked, this, &TformListaEredmeny::BitBtn1Click);
  connect(ui->BitBtn2, &QPushButton::clicked, this, &TformListaEredmeny::BitBtn2Click);
  connect(ui->btnClose, &QPushButton::clicked, this, &TformListaEredmeny::btnCloseClick);
}

TformListaEredmeny::~TformListaEredmeny() {
  if (formListaEredmeny == this) formListaEredmeny = nullptr;
}

QString TformListaEredmeny::SqlNumber(double value) {
  // 15 significant digits, then no more decimals than needed
  const double v = QString::number(value, 'g', 15).toDouble();
  // The first rounding drops binary noise, so 0.1 + 0.2 becomes 0.3; fixed notation then writes
  // "0.300000000000000", and the trailing zeros and any bare point are chopped, giving "0.3",
  // while 4 gives "4". Fixed notation keeps an exponent out of the text.
  QString t = QString::number(v, 'f', 15);
  if (t.contains(u'.')) {
    while (t.endsWith(u'0')) t.chop(1);
    if (t.endsWith(u'.')) t.chop(1);
  }
  // A tiny negative value such as -1e-20 comes out as "-0" after chopping; the sign is dropped.
  if (t == S("-0")) t = S("0");
  return t;
}

QString TformListaEredmeny::QueryText(const QString& sql, double headcount) {
  static const QString divide = S(" / :LETSZAM");
  QString text = sql;
  // Only the first exact occurrence is replaced: with headcount 4.5, "X / :LETSZAM" becomes "X /
  // 4.5". Any other :LETSZAM stays a parameter and takes the rounded whole headcount set in
  // ComputeList.
  const int at = text.indexOf(divide, 0, Qt::CaseSensitive);
  if (at >= 0) text.replace(at, divide.size(), S(" / ") + SqlNumber(headcount));
  return text;
}

QString TformListaEredmeny::ValueText(double value, const QString& format) {
  // the row's own format (or the plain number), its thousands grouped as
  // the house writes numbers
  using namespace platform::formatter;
  // Without a format, thousands are grouped and only the decimals the value has are shown, up to
  // fourteen.
  if (format.isEmpty()) return formatFloat(QStringLiteral("#,##0.##############"), value);
  return formatFloat(withGrouping(format), value);
}

QString TformListaEredmeny::FailureText(const QStringList& failures) {
  return S("A lista alábbi sorai nem számíthatók ki, értékük helyén \"%1\" áll:\n")
             .arg(S(FailedValueText)) +
         failures.join(u'\n');
}

void TformListaEredmeny::Execute(const QString& title, int listId, const QDate& from,
                                 const QDate& to) {
  // When the headcount query failed, Run has told the user and the dialog is not shown.
  if (!Run(title, listId, from, to)) return;
  ui->DBGrid3->resetColumnWidths();
  CenterOnScreen(this);
  ui->DBGrid3->setFocus();
  exec();
}

bool TformListaEredmeny::Run(const QString& title, int listId, const QDate& from,
                             const QDate& to) {
  setWindowTitle(title);
  // Kept so that Újraszámol and printing use the same list and period.
  listId_ = listId;
  from_ = from;
  to_ = to;
  QStringList failed;
  // the busy window is gone before a failure is told
  const bool ready = uzenet::Guarded([&] {
    BusyWindow busy;
    // the headcount and every row from one snapshot of the records
    platform::ReadOnlySnapshot snapshot(dm->database());
    platform::SqlParams p;
    p.set(S("P_DATUM1"), from, QMetaType::QDate);
    p.set(S("P_DATUM2"), to, QMetaType::QDate);
    // A null result is shown as 0.
    const QVariant letszam = platform::selectValueReadOnly(snapshot, S(HeadcountSql), p);
    ui->editLetszam->ErtekBeallit(letszam.isNull() ? 0.0 : letszam.toDouble());
    // The delegate is made only when the grid is first bound, not on every run.
    if (ui->DBGrid3->dataSet() != dml->cdsListaEredmeny) {
      ui->DBGrid3->setDataSet(dml->cdsListaEredmeny);
      // the visible columns: Megnevezés, Érték
      ui->DBGrid3->setItemDelegateForColumn(1, new JobbraIgazitva(ui->DBGrid3));
    }
    // ComputeList reads the headcount back from editLetszam, so the rows use the value just set.
    failed = ComputeList(listId, snapshot);
  });
  // Failed rows are told even when the run succeeded; ready is false only when something escaped
  // the Guarded block.
  if (!failed.isEmpty()) uzenet::Inform(FailureText(failed));
  return ready;
}

QStringList TformListaEredmeny::ComputeList(int listId, platform::ReadOnlySnapshot& snapshot) {
  ClientDataSet& sorok = *dm->cdsListaTetel;
  ClientDataSet& eredmeny = *dml->cdsListaEredmeny;
  // Closing before setting the parameter reloads this list's rows, including edits made in the
  // list sheet.
  sorok.close();
  sorok.setParam(S("LISTA"), listId, QMetaType::Short);
  rutin::OpenOrRefresh(sorok);

  // What the user typed counts, even without Enter.
  const double letszam = ui->editLetszam->Ertek();
  letszam_ = letszam;
  platform::SqlParams p;
  p.set(S("P_DATUM1"), from_, QMetaType::QDate);
  p.set(S("P_DATUM2"), to_, QMetaType::QDate);
  // As a plain parameter the headcount is rounded half away from zero: 4.5 gives 5, 4.4 gives 4.
  p.set(S("LETSZAM"), int(platform::formatter::roundHalfAwayScaled(letszam, 0)), QMetaType::Int);

  QStringList failed;
  eredmeny.disableControls();
  // The guard enables controls again even when a step below throws.
  const auto enable = qScopeGuard([&eredmeny] { eredmeny.enableControls(); });
  eredmeny.close();
  eredmeny.open();
  const platform::Field nev = sorok.fieldByName(S("NEV"));
  const platform::Field tipus = sorok.fieldByName(S("TIPUS"));
  const platform::Field formatum = sorok.fieldByName(S("FORMATUM"));
  const platform::Field sql = sorok.fieldByName(S("SQL"));
  for (sorok.first(); !sorok.eof(); sorok.next()) {
    double ertek = 0;
    bool hibas = false;
    const QString text = sql.asString();
    // A blank query is not run and its row keeps the value 0.
    if (!text.trimmed().isEmpty()) {
      try {
        const QVariant v = platform::selectValueReadOnly(snapshot, QueryText(text, letszam), p);
        if (!v.isNull()) ertek = v.toDouble();
      } catch (const platform::DataSetError& e) {
        failed << nev.asString() + S(": ") + e.message();
        hibas = true;
      }
    }
    const QString format = formatum.asString();
    // a separator row shows no value; a row that could not be computed
    // says so, on screen and on paper, instead of a figure
    const QString szoveg = tipus.asInteger() == 0 ? S(" ")
                           : hibas                ? S(FailedValueText)
                                                  : ValueText(ertek, format);
    // A failed row stores a null ERTEK instead of the 0 still held in ertek.
    eredmeny.appendRow(
        {nev.asString(), tipus.value(), hibas ? QVariant() : QVariant(ertek), format, szoveg});
  }
  // The cursor goes back to the first row for the grid.
  eredmeny.first();
  return failed;
}

void TformListaEredmeny::BitBtn1Click() {
  // a number still being typed is read first, and one too large is refused
  if (!TypedNumbersAccepted(this)) return;
  QStringList failed;
  uzenet::Guarded([&] {
    BusyWindow busy;
    platform::ReadOnlySnapshot snapshot(dm->database());
    // Same list and period, with the headcount now in editLetszam; the headcount query is not run
    // again.
    failed = ComputeList(listId_, snapshot);
  });
  if (!failed.isEmpty()) uzenet::Inform(FailureText(failed));
}

void TformListaEredmeny::BitBtn2Click() {
  // Without the print settings form nothing is printed.
  if (!formNyomtatasBeallit) return;
  // The printout names the list, the period and the headcount the values
  // were computed with.
  QString nev;
  uzenet::Guarded([&] {
    nev = dm->SelectValue(S("SELECT NEV FROM LISTA WHERE ID_LISTA = ") + QString::number(listId_),
                          QString())
              .toString();
  });
  // When the list's name cannot be read or is blank, the window title names the printout.
  if (nev.trimmed().isEmpty()) nev = windowTitle();
  const QString f = platform::formatter::shortDateFormat();
  formNyomtatasBeallit->PrintReport(
      ReportId::ListResult,
      {nev,
       S("Időszak : ") + platform::formatter::formatDate(f, from_) + S(" - ") +
           platform::formatter::formatDate(f, to_),
       ui->labelLetszam->text() + S(" ") +
           platform::formatter::floatToText(letszam_)});
}

void TformListaEredmeny::btnCloseClick() { close(); }
