#include "Aktivellatottlista.h"

#include "ui_Aktivellatottlista.h"

#include <QScopeGuard>
#include <QSqlError>
#include <QSqlQuery>

#include "ClientDataSet.h"
#include "Folyamatjelzo.h"
#include "FontSubstitutes.h"
#include "FormPlacement.h"
#include "Formatter.h"
#include "Nyomtatasbeallit.h"
#include "Pleasewait.h"
#include "Rutin.h"
#include "SqlParams.h"
#include "Udm.h"
#include "Udml.h"
#include "Uzenet.h"

using platform::ClientDataSet;

TformAktivEllatottLista* formAktivEllatottLista = nullptr;

namespace {
QString S(const char* s) { return QString::fromUtf8(s); }
}  // namespace

TformAktivEllatottLista::TformAktivEllatottLista(QWidget* parent)
    : QDialog(parent, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                          Qt::WindowCloseButtonHint | Qt::MSWindowsFixedSizeDialogHint),
      ui(new Ui::TformAktivEllatottLista) {
  controls::InstallFontSubstitutes();
  ui->setupUi(this);
  setObjectName(S("formAktivEllatottLista"));
  connect(ui->btnMasolat, &QPushButton::clicked, this, &TformAktivEllatottLista::btnMasolatClick);
  connect(ui->BitBtn1, &QPushButton::clicked, this, &TformAktivEllatottLista::BitBtn1Click);
  connect(ui->btnClose, &QPushButton::clicked, this, &TformAktivEllatottLista::btnCloseClick);
}

TformAktivEllatottLista::~TformAktivEllatottLista() {
  if (formAktivEllatottLista == this) formAktivEllatottLista = nullptr;
}

QString TformAktivEllatottLista::PeriodText(const QDate& from, const QDate& to) {
  const QString f = platform::formatter::shortDateFormat();
  return S("Időszak : ") + platform::formatter::formatDate(f, from) + S(" - ") +
         platform::formatter::formatDate(f, to);
}

void TformAktivEllatottLista::Execute() {
  const bool textual = dm->Options().textualRegisterNumbers;
  ClientDataSet& ds = *dml->cdsAktivEllatottak;
  ds.fieldByName(S("NYILVANTARTASI_SZAM")).setVisible(textual);
  ds.fieldByName(S("SORSZAM")).setVisible(!textual);
  const QDate today = QDate::currentDate();
  ui->datumKezd->setDate(rutin::MonthStart(today));
  ui->datumVege->setDate(rutin::MonthEnd(today));
  CenterOnScreen(this);
  ui->datumKezd->setFocus();
  exec();
}

bool TformAktivEllatottLista::GenerateActiveClients() {
  const QDate from = ui->datumKezd->date();
  const QDate to = ui->datumVege->date();
  if (to < from) {
    uzenet::Inform(S(BadPeriodText));
    return false;
  }
  return uzenet::Guarded([&] {
    if (formPleaseWait) formPleaseWait->ShowNow();
    if (formFolyamatjelzo)
      formFolyamatjelzo->StartProgress(S("Adatok generálása"), int(from.daysTo(to)) + 1);
    ClientDataSet& ds = *dml->cdsAktivEllatottak;
    ds.disableControls();
    // Every way out closes both windows and gives the list back to its
    // views.
    const auto done = qScopeGuard([&ds] {
      ds.enableControls();
      if (formFolyamatjelzo) formFolyamatjelzo->Close();
      if (formPleaseWait) formPleaseWait->Close();
    });
    ds.close();
    ds.open();

    QSqlQuery q(dm->database());
    q.setForwardOnly(true);
    platform::SqlParams p;
    p.set(S("DATUM"), from, QMetaType::QDate);
    const platform::ParsedSql parsed = platform::parseNamedParams(S(ClientsSql));
    if (!q.prepare(parsed.text)) throw EDatabaseError(q.lastError().text());
    for (QDate d = from; d <= to; d = d.addDays(1)) {
      for (int i = 0; i < parsed.names.size(); ++i) q.bindValue(i, d);
      if (!q.exec()) throw EDatabaseError(q.lastError().text());
      while (q.next())
        ds.appendRow({d, q.value(0), q.value(1), q.value(2), q.value(3), q.value(4), q.value(5)});
      q.finish();
      if (formFolyamatjelzo) formFolyamatjelzo->StepProgress(true);
    }
    ds.first();
  });
}

void TformAktivEllatottLista::btnMasolatClick() {
  if (!GenerateActiveClients()) return;
  uzenet::Guarded(
      [] { dm->ExportToExcel(*dml->cdsAktivEllatottak, S("aktivellatottak.xls")); });
}

void TformAktivEllatottLista::BitBtn1Click() {
  if (!GenerateActiveClients()) return;
  if (formNyomtatasBeallit)
    formNyomtatasBeallit->PrintReport(
        ReportId, {PeriodText(ui->datumKezd->date(), ui->datumVege->date())});
}

void TformAktivEllatottLista::btnCloseClick() { close(); }
