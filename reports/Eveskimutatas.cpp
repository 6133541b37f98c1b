/*
 * Drives the yearly report form through two radio-button groups, five in-memory tables and two
 * report templates. The radio buttons carry their enum values as ids, so Valasztas can read the
 * choices straight back as enum values. btnOkClick computes a table into cdsAdatok and records the
 * breakdown, measure and conditions that produced it in tablaBontas_, tablaGyujtendo_ and
 * tablaFeltetel_. btnPrintClick reads only those recorded values. BitBtn1Click fills the four
 * cdsAdatokN tables itself, and both print paths send the prepared report through Mutat. The
 * tables are handed to dmfr while the form exists, so its reports can bind to them.
 */
#include "Eveskimutatas.h"

#include "ui_Eveskimutatas.h"

#include <QButtonGroup>
#include <QScopeGuard>

#include "ClientDataSet.h"
#include "FontSubstitutes.h"
#include "FormPlacement.h"
#include "Formatter.h"
#include "Nyomtatasbeallit.h"
#include "Pleasewait.h"
#include "Rutin.h"
#include "Transaction.h"
#include "Udm.h"
#include "Udmfr.h"
#include "Udml.h"
#include "Uzenet.h"
#include "report/Report.h"

using platform::ClientDataSet;
using platform::report::Report;
using platform::report::ReportError;
using Bontas = TEvesKimutatasSzamitas::Bontas;
using Gyujtendo = TEvesKimutatasSzamitas::Gyujtendo;

TfromEvesKimutatas* fromEvesKimutatas = nullptr;

namespace {

// Source literals hold UTF-8 Hungarian text, so each one is turned into a QString explicitly.
QString S(const char* s) { return QString::fromUtf8(s); }

// Each table uses dm's connection and gets the fields from DeclareFields before it is made
// in-memory; the caller opens it.
ClientDataSet* UjTabla(const QString& name, QObject* owner) {
  auto* ds = new ClientDataSet(name, owner);
  ds->setConnectionName(dm->connectionName());
  TEvesKimutatasSzamitas::DeclareFields(*ds);
  Tdml::MakeInMemory(*ds);
  return ds;
}

// A table printed without its total row; the grid and the table are back
// as they were when the block ends, whatever happens on the way.
auto OsszesenNelkul(ClientDataSet& ds, const QString& filter) {
  // The table is captured by reference, so it must outlive the returned guard. The filter hides
  // the total row only while the guard lives.
  ds.disableControls();
  ds.setFilter(filter);
  ds.setFiltered(true);
  ds.first();
  // Restoring runs inside try so that enableControls is still reached when lifting the filter
  // throws.
  return qScopeGuard([&ds] {
    try {
      ds.setFiltered(false);
      ds.setFilter(QString());
      ds.first();
    } catch (...) {
    }
    ds.enableControls();
  });
}

// Sets a memo's text when the template has it.
void MemoText(Report& r, const char* name, const QString& text) {
  // A missing object, or one that is not a memo, gives null here, and the text is then dropped.
  if (auto* m = dynamic_cast<platform::report::MemoObject*>(r.findObject(S(name))))
    m->setPlainText(text);
}

// The conditions a printout names: the period, and the subsidy box when
// it was ticked.
QStringList Feltetelek(const QDate& kezd, const QDate& vege, bool tamogatas) {
  // Both dates use the short date format.
  const QString f = platform::formatter::shortDateFormat();
  QStringList out{S("Időszak : ") + platform::formatter::formatDate(f, kezd) + S(" - ") +
                  platform::formatter::formatDate(f, vege)};
  if (tamogatas) out << S("Csak a támogatásnál figyelembe vehető gondozottak");
  return out;
}

}  // namespace

TfromEvesKimutatas::TfromEvesKimutatas(QWidget* parent)
    : QDialog(parent, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                          Qt::WindowCloseButtonHint | Qt::MSWindowsFixedSizeDialogHint),
      ui(new Ui::TfromEvesKimutatas) {
  controls::InstallFontSubstitutes();
  ui->setupUi(this);
  setObjectName(S("fromEvesKimutatas"));

  // The ids are the enum values, so checkedId can be cast straight back in Valasztas.
  bontas_ = new QButtonGroup(this);
  bontas_->addButton(ui->rbNapi, int(Bontas::Napi));
  bontas_->addButton(ui->rbBno, int(Bontas::Bno));
  gyujtendo_ = new QButtonGroup(this);
  gyujtendo_->addButton(ui->rbLetszam, int(Gyujtendo::Letszam));
  gyujtendo_->addButton(ui->rbGondozasiIdo, int(Gyujtendo::GondozasiIdo));
  gyujtendo_->addButton(ui->rbEsetszam, int(Gyujtendo::Esetszam));
  gyujtendo_->addButton(ui->rbFeladatmutato, int(Gyujtendo::Feladatmutato));
  // idToggled fires for the button turned off and for the one turned on; reacting only to the
  // latter runs the handler once per change.
  connect(gyujtendo_, &QButtonGroup::idToggled, this, [this](int, bool on) {
    if (on) rgGyujtendoClick();
  });

  // The four tables of the yearly form are named cdsAdatok1 to cdsAdatok4.
  cdsAdatok = UjTabla(S("cdsAdatok"), this);
  for (int i = 0; i < 4; ++i) cdsAdatokN[size_t(i)] = UjTabla(S("cdsAdatok%1").arg(i + 1), this);
  cdsAdatok->open();
  for (ClientDataSet* ds : cdsAdatokN) ds->open();
  // Without dmfr the tables still work in the grid, but no report can bind them.
  if (dmfr)
    dmfr->SetEvesKimutatasDataSets(cdsAdatok, cdsAdatokN[0], cdsAdatokN[1], cdsAdatokN[2],
                                   cdsAdatokN[3]);
  ui->DBGrid3->setDataSet(cdsAdatok);
  ui->DBGrid3->setSelectionBehavior(QAbstractItemView::SelectRows);

  connect(ui->btnOk, &QPushButton::clicked, this, &TfromEvesKimutatas::btnOkClick);
  connect(ui->btnPrint, &QPushButton::clicked, this, &TfromEvesKimutatas::btnPrintClick);
  connect(ui->btnMasolat, &QPushButton::clicked, this, &TfromEvesKimutatas::btnMasolatClick);
  connect(ui->BitBtn1, &QPushButton::clicked, this, &TfromEvesKimutatas::BitBtn1Click);
  connect(ui->btnClose, &QPushButton::clicked, this, &TfromEvesKimutatas::btnCloseClick);
}

TfromEvesKimutatas::~TfromEvesKimutatas() {
  // Unregistering first means dmfr keeps no pointers to tables owned by this form after it is
  // gone.
  if (dmfr) dmfr->SetEvesKimutatasDataSets(nullptr, nullptr, nullptr, nullptr, nullptr);
  if (fromEvesKimutatas == this) fromEvesKimutatas = nullptr;
}

void TfromEvesKimutatas::Execute() {
  ui->rbNapi->setChecked(true);
  ui->rbLetszam->setChecked(true);
  // setChecked on a button that is already checked emits nothing, so the handler is called
  // explicitly to set the breakdown group's state.
  rgGyujtendoClick();
  const QDate today = QDate::currentDate();
  ui->datumKezd->setDate(rutin::YearStart(today));
  ui->datumVege->setDate(rutin::YearEnd(today));
  ui->checkTamogatas->setChecked(false);
  // A failure to reopen is shown to the user, and the form still opens.
  uzenet::Guarded([this] {
    cdsAdatok->close();
    cdsAdatok->open();
  });
  // These must match the reopened table, so that printing before any computation labels it as a
  // daily headcount.
  tablaBontas_ = Bontas::Napi;
  tablaGyujtendo_ = Gyujtendo::Letszam;
  tablaFeltetel_.clear();
  ui->DBGrid3->resetColumnWidths();
  CenterOnScreen(this);
  ui->btnOk->setFocus();
  exec();
}

TEvesKimutatasSzamitas::Beallitas TfromEvesKimutatas::Valasztas() const {
  TEvesKimutatasSzamitas::Beallitas b;
  b.kezd = ui->datumKezd->date();
  b.vege = ui->datumVege->date();
  b.tamogatas = ui->checkTamogatas->isChecked();
  // checkedId is -1 when no button is checked; clamping turns that into the enum value with id 0.
  b.bontas = Bontas(std::max(0, bontas_->checkedId()));
  b.gyujtendo = Gyujtendo(std::max(0, gyujtendo_->checkedId()));
  return b;
}

bool TfromEvesKimutatas::IdoszakRendben() const {
  const QString hiba = TEvesKimutatasSzamitas::IdoszakHiba(ui->datumKezd->date(), ui->datumVege->date());
  if (hiba.isEmpty()) return true;
  uzenet::Inform(hiba);
  return false;
}

void TfromEvesKimutatas::rgGyujtendoClick() {
  // Choosing the task indicator forces the code breakdown and locks the breakdown choice.
  const bool feladatmutato = gyujtendo_->checkedId() == int(Gyujtendo::Feladatmutato);
  // the task indicator exists by code only
  if (feladatmutato) ui->rbBno->setChecked(true);
  ui->rgBontas->setEnabled(!feladatmutato);
}

void TfromEvesKimutatas::btnOkClick() {
  if (!IdoszakRendben()) return;
  const TEvesKimutatasSzamitas::Beallitas b = Valasztas();
  uzenet::Guarded([&] {
    BusyWindow busy;
    TEvesKimutatasSzamitas::Tabla t;
    // The printout follows what made the table, whatever the choices say
    // later.
    tablaGyujtendo_ = b.gyujtendo;
    // This applies the same override as Szamol, so the printout names the breakdown the table
    // really has.
    tablaBontas_ = b.gyujtendo == Gyujtendo::Feladatmutato ? Bontas::Bno : b.bontas;
    tablaFeltetel_ = Feltetelek(b.kezd, b.vege, b.tamogatas);
    // one snapshot of the records, ended before the table waits for the user
    platform::Transaction reading(dm->database());
    try {
      // On failure the rows computed so far are still written, and the error is rethrown for
      // Guarded to report; a failure while writing them is swallowed, so the original error is the
      // one shown.
      TEvesKimutatasSzamitas(*dm, *dml).Szamol(b, t);
    } catch (...) {
      // what was computed before the failure stays in the table
      try {
        TEvesKimutatasSzamitas::Kiir(t, *cdsAdatok);
      } catch (...) {
      }
      throw;
    }
    rutin::EndReading(reading);
    TEvesKimutatasSzamitas::Kiir(t, *cdsAdatok);
  });
  // The column widths are reset after each run, including a failed one.
  ui->DBGrid3->resetColumnWidths();
}

void TfromEvesKimutatas::Mutat(Report& r, platform::Transaction* reading) {
  // The pages are laid out from the data first; only then is the read transaction released.
  r.prepare();
  // the pages are ready: nothing stays open while the preview waits
  if (reading) rutin::EndReading(*reading);
  // When the interceptor returns true, no preview window opens.
  if (previewInterceptor && previewInterceptor(r)) return;
  r.showPreview(this);
}

void TfromEvesKimutatas::btnPrintClick() {
  try {
    // The total row is NAP 0 in the code breakdown and NAP 32 in the daily one; it is hidden only
    // for this printout.
    const auto szuro = OsszesenNelkul(
        *cdsAdatok, tablaBontas_ == Bontas::Bno ? S("NAP <> 0") : S("NAP <> 32"));
    Report r;
    // Without dmfr the report loads without bindings.
    r.setBindings(dmfr ? dmfr->Bindings() : nullptr);
    r.load(TformNyomtatasBeallit::ResolvePath(S(SablonFile)));
    switch (tablaGyujtendo_) {
      case Gyujtendo::Letszam:
        MemoText(r, "memoCaption", S("ÉVES KIMUTATÁS - LÉTSZÁM"));
        break;
      case Gyujtendo::GondozasiIdo:
        MemoText(r, "memoCaption", S("ÉVES KIMUTATÁS - GONDOZÁSI IDŐ"));
        break;
      case Gyujtendo::Esetszam:
        MemoText(r, "memoCaption", S("ÉVES KIMUTATÁS - ESETSZÁM"));
        break;
      case Gyujtendo::Feladatmutato:
        break;  // the template's own caption
    }
    MemoText(r, "memoBontas", tablaBontas_ == Bontas::Bno ? S("BNO KÓD") : S("Nap"));
    MemoText(r, "memoFeltetel", tablaFeltetel_.join(u'\n'));
    Mutat(r);
  } catch (const ReportError& e) {
    uzenet::Inform(S("A nyomtatvány nem készült el.\n") + e.message());
  } catch (...) {
    uzenet::ShowCurrentException();
  }
}

void TfromEvesKimutatas::btnMasolatClick() {
  // The export is not filtered, so the total row is included.
  uzenet::Guarded([this] { dm->ExportToExcel(*cdsAdatok, S("eveskimutatas.xls")); });
}

void TfromEvesKimutatas::BitBtn1Click() {
  if (!IdoszakRendben()) return;
  const QDate kezd = ui->datumKezd->date();
  const QDate vege = ui->datumVege->date();
  const bool tamogatas = ui->checkTamogatas->isChecked();
  try {
    // The four tables and their pages are one snapshot of the records.
    platform::Transaction reading(dm->database());
    {
      BusyWindow busy;
      std::array<TEvesKimutatasSzamitas::Tabla, 4> t;
      const auto kiir = [&] {
        for (size_t i = 0; i < 4; ++i) TEvesKimutatasSzamitas::Kiir(t[i], *cdsAdatokN[i]);
      };
      try {
        TEvesKimutatasSzamitas(*dm, *dml).EvesNyomtatvany(kezd, vege, tamogatas, t);
      } catch (...) {
        // what was computed before the failure stays in the tables
        try {
          kiir();
        } catch (...) {
        }
        throw;
      }
      kiir();
    }
    // The four filters stay in place until the try block ends.
    const auto sz1 = OsszesenNelkul(*cdsAdatokN[0], S("NAP <> 0"));
    const auto sz2 = OsszesenNelkul(*cdsAdatokN[1], S("NAP <> 0"));
    const auto sz3 = OsszesenNelkul(*cdsAdatokN[2], S("NAP <> 0"));
    const auto sz4 = OsszesenNelkul(*cdsAdatokN[3], S("NAP <> 0"));
    // r is declared after the guards, so it is destroyed first and the filters are lifted only
    // after the report is gone.
    Report r;
    r.setBindings(dmfr ? dmfr->Bindings() : nullptr);
    r.load(TformNyomtatasBeallit::ResolvePath(S(SablonFile2)));
    // The year is taken from the end date, which IdoszakRendben has already tied to the start
    // date's year.
    MemoText(r, "memoEv", QString::number(vege.year()));
    MemoText(r, "memoFeltetel", Feltetelek(kezd, vege, tamogatas).join(u'\n'));
    Mutat(r, &reading);
  } catch (const ReportError& e) {
    uzenet::Inform(S("A nyomtatvány nem készült el.\n") + e.message());
  } catch (...) {
    uzenet::ShowCurrentException();
  }
}

void TfromEvesKimutatas::btnCloseClick() { close(); }
