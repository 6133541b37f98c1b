#include "Aktivellatottlista.h"

#include "ui_Aktivellatottlista.h"

#include <QCollator>
#include <QScopeGuard>
#include <algorithm>
#include <set>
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
#include "DatabaseError.h"
#include "Udm.h"
#include "Udml.h"
#include "Uzenet.h"

using platform::ClientDataSet;

TformAktivEllatottLista* formAktivEllatottLista = nullptr;

namespace {
QString S(const char* s) { return QString::fromUtf8(s); }

void EmptyList(ClientDataSet& ds) {
  ds.close();
  ds.open();
}

// The first and the last day of the period a client admitted on `admitted`
// and leaving on `left` (none: still in care) is in care on; false when
// none.
bool DaysInCare(const QDate& from, const QDate& to, const QDate& admitted, const QDate& left,
                QDate& first, QDate& last) {
  first = std::max(admitted, from);
  last = left.isValid() ? std::min(left, to) : to;
  return first.isValid() && first <= last;
}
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

qint64 TformAktivEllatottLista::LineCount(const QDate& from, const QDate& to,
                                          const QList<QPair<QDate, QDate>>& clients) {
  qint64 lines = 0;
  QDate first, last;
  for (const auto& c : clients)
    if (DaysInCare(from, to, c.first, c.second, first, last)) lines += first.daysTo(last) + 1;
  return lines;
}

bool TformAktivEllatottLista::GenerateActiveClients(const QDate& from, const QDate& to) {
  ClientDataSet& ds = *dml->cdsAktivEllatottak;
  ds.disableControls();
  const auto enable = qScopeGuard([&ds] { ds.enableControls(); });
  // the previous list goes first, whatever becomes of this one
  if (!uzenet::Guarded([&ds] { EmptyList(ds); })) return false;
  const bool made = Generate(
      from, to, MaxPrintLines,
      S("Az időszak listája %1 sor lenne, nyomtatásra legfeljebb %2 sor készíthető. "
        "Válasszon rövidebb időszakot, vagy mentse a listát XLS-be!"),
      [&ds](const QVariantList& line) { ds.appendRow(line); });
  // nothing half made stays
  if (!made) uzenet::Guarded([&ds] { EmptyList(ds); });
  ds.first();
  return made;
}

bool TformAktivEllatottLista::GenerateExcelRows(const QDate& from, const QDate& to,
                                                Tdm::ExcelRows& rows) {
  // the rows go to the spreadsheet only; an earlier printout's list is let go
  if (!uzenet::Guarded([] { EmptyList(*dml->cdsAktivEllatottak); })) return false;
  return Generate(from, to, MaxExportLines,
                  S("Az időszak listája %1 sor lenne, XLS-be legfeljebb %2 sor menthető. "
                    "Válasszon rövidebb időszakot!"),
                  [&rows](const QVariantList& line) { rows.Add(line); });
}

bool TformAktivEllatottLista::Generate(const QDate& from, const QDate& to, qint64 maxLines,
                                       const QString& tooLong,
                                       const std::function<void(const QVariantList&)>& line) {
  if (to < from) {
    uzenet::Inform(S(BadPeriodText));
    return false;
  }
  // The clients in care at any time of the period, once, in the order of
  // their names as the staff look them up (Hungarian alphabetical order);
  // each day lists those in care on it in that order.
  struct Ugyfel {
    QVariantList values;  // ID_UGYFEL .. SZULETESINEV as the list has them
    qint64 first = 0, last = 0;  // the days in care within the period
    QCollatorSortKey key;
  };
  std::vector<Ugyfel> ugyfelek;
  qint64 lines = 0;
  bool made = false;
  const bool ran = uzenet::Guarded([&] {
    BusyWindow busy;
    if (formFolyamatjelzo)
      formFolyamatjelzo->StartProgress(S("Adatok generálása"), int(from.daysTo(to)) + 1);
    // Every way out closes the progress window (the busy window closes
    // with its block).
    const auto done = qScopeGuard([] {
      if (formFolyamatjelzo) formFolyamatjelzo->Close();
    });

    QCollator collator{QLocale(QLocale::Hungarian, QLocale::Hungary)};
    QList<QPair<QDate, QDate>> spans;
    {
      QSqlQuery q(dm->database());
      q.setForwardOnly(true);
      platform::SqlParams p;
      p.set(S("DATUM1"), from, QMetaType::QDate);
      p.set(S("DATUM2"), to, QMetaType::QDate);
      QString error;
      if (!platform::prepareWithParams(q, S(ClientsSql), p, &error)) throw EDatabaseError(error);
      if (!q.exec()) throw EDatabaseError(platform::DatabaseErrorText(q.lastError()));
      while (q.next()) {
        const QDate belepes = q.value(6).toDate();
        const QDate kilepes = q.isNull(7) ? QDate() : q.value(7).toDate();
        spans << qMakePair(belepes, kilepes);
        QDate first, last;
        if (!DaysInCare(from, to, belepes, kilepes, first, last)) continue;
        ugyfelek.push_back({{q.value(0), q.value(1), q.value(2), q.value(3), q.value(4), q.value(5)},
                            first.toJulianDay(),
                            last.toJulianDay(),
                            collator.sortKey(q.value(3).toString())});
      }
    }
    // counted before any line is made: a list too long for the output is
    // refused at once
    lines = LineCount(from, to, spans);
    if (lines > maxLines) return;

    std::stable_sort(ugyfelek.begin(), ugyfelek.end(), [](const Ugyfel& a, const Ugyfel& b) {
      const int c = a.key.compare(b.key);
      return c != 0 ? c < 0 : a.values[0].toInt() < b.values[0].toInt();
    });
    const int n = int(ugyfelek.size());
    std::vector<int> starts(n), ends(n);
    for (int i = 0; i < n; ++i) starts[i] = ends[i] = i;
    std::sort(starts.begin(), starts.end(),
              [&](int a, int b) { return ugyfelek[a].first < ugyfelek[b].first; });
    std::sort(ends.begin(), ends.end(),
              [&](int a, int b) { return ugyfelek[a].last < ugyfelek[b].last; });

    // Day after day: those whose care has begun join the day's clients (in
    // name order), those whose care ended the day before leave; a stretch
    // of days without anybody in care is passed over at once.
    const auto step = [](int days) {
      if (!formFolyamatjelzo) return true;
      formFolyamatjelzo->StepProgress(true, days);
      return !formFolyamatjelzo->Cancelled();
    };
    std::set<int> inCare;
    size_t s = 0, e = 0;
    QVariantList row;
    const qint64 end = to.toJulianDay();
    for (qint64 d = from.toJulianDay(); d <= end;) {
      while (s < starts.size() && ugyfelek[starts[s]].first <= d) inCare.insert(starts[s++]);
      if (inCare.empty()) {
        const qint64 next = s < starts.size() ? ugyfelek[starts[s]].first : end + 1;
        if (!step(int(next - d))) return;
        d = next;
        continue;
      }
      const QDate day = QDate::fromJulianDay(d);
      for (const int i : inCare) {
        row = ugyfelek[i].values;
        row.prepend(day);
        line(row);
      }
      while (e < ends.size() && ugyfelek[ends[e]].last <= d) inCare.erase(ends[e++]);
      if (!step(1)) return;
      ++d;
    }
    made = true;
  });
  if (ran && lines > maxLines) {
    const QString grouped = S("#,##0");
    uzenet::Inform(tooLong.arg(platform::formatter::formatFloat(grouped, double(lines)),
                               platform::formatter::formatFloat(grouped, double(maxLines))));
  }
  return made;
}

void TformAktivEllatottLista::btnMasolatClick() {
  Tdm::ExcelRows rows(*dml->cdsAktivEllatottak);
  if (!GenerateExcelRows(ui->datumKezd->date(), ui->datumVege->date(), rows)) return;
  uzenet::Guarded([&rows] {
    dm->ExportToExcel(
        [&rows](const QString& path, QString* error) {
          BusyWindow busy;
          return rows.Save(path, error);
        },
        S("aktivellatottak.xls"));
  });
}

void TformAktivEllatottLista::BitBtn1Click() {
  if (!GenerateActiveClients()) return;
  if (formNyomtatasBeallit)
    formNyomtatasBeallit->PrintReport(
        ReportId::ActiveClients, {PeriodText(ui->datumKezd->date(), ui->datumVege->date())});
}

void TformAktivEllatottLista::btnCloseClick() { close(); }
