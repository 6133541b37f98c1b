#include "Aktivellatottlista.h"

#include "ui_Aktivellatottlista.h"

#include <QCollator>
#include <QScopeGuard>
#include <algorithm>
#include <vector>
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
  return GenerateActiveClients(ui->datumKezd->date(), ui->datumVege->date());
}

bool TformAktivEllatottLista::GenerateActiveClients(const QDate& from, const QDate& to) {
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

    // The clients in care at any time of the period, once, in the order of
    // their names as the staff look them up (Hungarian alphabetical
    // order); each day then lists those in care on it in that order.
    struct Ugyfel {
      QVariantList values;  // ID_UGYFEL .. SZULETESINEV as the list has them
      QDate belepes, kilepes;
      QCollatorSortKey key;
    };
    QCollator collator{QLocale(QLocale::Hungarian, QLocale::Hungary)};
    std::vector<Ugyfel> ugyfelek;
    {
      QSqlQuery q(dm->database());
      q.setForwardOnly(true);
      platform::SqlParams p;
      p.set(S("DATUM1"), from, QMetaType::QDate);
      p.set(S("DATUM2"), to, QMetaType::QDate);
      QString error;
      if (!platform::prepareWithParams(q, S(ClientsSql), p, &error)) throw EDatabaseError(error);
      if (!q.exec()) throw EDatabaseError(q.lastError().text());
      while (q.next()) {
        const QString nev = q.value(3).toString();
        ugyfelek.push_back({{q.value(0), q.value(1), q.value(2), q.value(3), q.value(4), q.value(5)},
                            q.value(6).toDate(),
                            q.isNull(7) ? QDate() : q.value(7).toDate(),
                            collator.sortKey(nev)});
      }
    }
    std::stable_sort(ugyfelek.begin(), ugyfelek.end(), [](const Ugyfel& a, const Ugyfel& b) {
      const int c = a.key.compare(b.key);
      return c != 0 ? c < 0 : a.values[0].toInt() < b.values[0].toInt();
    });
    QVariantList row;
    for (QDate d = from; d <= to; d = d.addDays(1)) {
      for (const Ugyfel& u : ugyfelek) {
        if (u.belepes > d || (u.kilepes.isValid() && u.kilepes < d)) continue;
        row = u.values;
        row.prepend(d);
        ds.appendRow(row);
      }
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
        ReportId::ActiveClients, {PeriodText(ui->datumKezd->date(), ui->datumVege->date())});
}

void TformAktivEllatottLista::btnCloseClick() { close(); }
