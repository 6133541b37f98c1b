#include "Riportinditok.h"

#include <QCoreApplication>
#include <QScopeGuard>
#include <QSet>
#include <QSignalBlocker>

#include "Biztos.h"
#include "ClientDataSet.h"
#include "Formatter.h"
#include "Idoszakinput.h"
#include "Nappaliinditok.h"
#include "Nyomtatasbeallit.h"
#include "Pleasewait.h"
#include "Rutin.h"
#include "Transaction.h"
#include "Udm.h"
#include "Udml.h"
#include "Uzenet.h"

using platform::ClientDataSet;

namespace riportinditok {

namespace {

QString S(const char* s) { return QString::fromUtf8(s); }

// Empties an in-memory dataset of dml: the rows a launcher appended are
// only pending changes, never applied.
void EmptyInMemory(ClientDataSet& ds) {
  if (ds.isActive())
    ds.cancelUpdates();
  else
    ds.open();
}

QString ShortDate(const QDate& d) {
  return platform::formatter::formatDate(platform::formatter::shortDateFormat(), d);
}

}  // namespace

bool Print(ReportId report, const QVariantList& values) {
  if (printReport) return printReport(report, values);
  return formNyomtatasBeallit->PrintReport(report, values);
}

// ---------------------------------------------------------------- scope

namespace {

// The text the user is shown for the failure in progress.
QString CurrentFailure() {
  try {
    throw;
  } catch (const std::exception& e) {
    return uzenet::ErrorText(e);
  } catch (...) {
    return uzenet::UnknownErrorText();
  }
}

}  // namespace

LauncherScope::LauncherScope()
    : transaction_(std::make_unique<platform::Transaction>(dm->database())),
      busy_(std::make_unique<BusyWindow>()) {}

LauncherScope::~LauncherScope() = default;

void LauncherScope::EndReading() {
  if (!transaction_) return;
  // let go of first: the run has no transaction of its own any more
  // whether the commit goes through or not
  const std::unique_ptr<platform::Transaction> tr = std::move(transaction_);
  rutin::EndReading(*tr);
}

bool LauncherScope::Print(ReportId report, const QVariantList& values) {
  // The pages are laid out in the transaction the data was read in, so
  // that they show what was read; the print dialog ends it once they are
  // ready (or when it makes none).
  TformNyomtatasBeallit::endCallersReading = [this] { EndReading(); };
  const auto unset = qScopeGuard([] { TformNyomtatasBeallit::endCallersReading = nullptr; });
  busy_.reset();  // the print dialog waits for the user
  return riportinditok::Print(report, values);
}

QStringList LauncherScope::End(bool ranThrough) {
  QStringList failed;
  for (auto it = cleanups_.rbegin(); it != cleanups_.rend(); ++it) {
    try {
      (*it)();
    } catch (...) {
      // the other clean-ups still run
      failed << S("A futás végén az adatok lezárása nem sikerült: ") + CurrentFailure();
    }
  }
  cleanups_.clear();
  if (ranThrough) {
    try {
      EndReading();
    } catch (...) {
      failed << CurrentFailure();
    }
  } else {
    transaction_.reset();  // rolled back: the run read, and failed
  }
  busy_.reset();
  return failed;
}

void Launch(const std::function<void(LauncherScope&)>& work) {
  QStringList failed;
  {
    LauncherScope scope;
    bool ranThrough = true;
    try {
      work(scope);
    } catch (...) {
      ranThrough = false;
      failed << CurrentFailure();
    }
    failed << scope.End(ranThrough);
  }
  if (!failed.isEmpty()) uzenet::Inform(failed.join(u'\n'));
}

void LauncherScope::OnExit(std::function<void()> cleanup) {
  cleanups_.push_back(std::move(cleanup));
}

void LauncherScope::CloseOnExit(ClientDataSet& ds) {
  OnExit([&ds] { ds.close(); });
}

void LauncherScope::AppendForRun(ClientDataSet& ds, const QList<QPair<QString, QVariant>>& values) {
  if (!ds.isActive()) ds.open();
  // registered first: a row that fails to post is taken back as well
  OnExit([&ds] {
    if (ds.isActive()) ds.cancelUpdates();
  });
  ds.append();
  for (const auto& v : values) ds.fieldByName(v.first).setValue(v.second);
  ds.post();
}

bool AskPeriod(int mode, QDate& from, QDate& to) {
  if (!formIdoszakInput->Execute(mode)) return false;
  from = formIdoszakInput->pickerDatum1->date();
  to = formIdoszakInput->pickerDatum2->date();
  return true;
}

// ---------------------------------------------------------------- care hours

QVariantList CareHoursValues(CareHoursReport report, const QDate& from, const QDate& to) {
  using platform::formatter::formatDate;
  switch (report) {
    case CareHoursReport::PerClient:
      return {ShortDate(from) + S(" - ") + ShortDate(to)};
    case CareHoursReport::Yearly:
      return {QString::number(from.year()) + S(". év"),
              S("(") + ShortDate(from) + S(" - ") + ShortDate(to) + S(")")};
    case CareHoursReport::Daily:
      if (from == to) return {formatDate(S("yyyy.mmmm.dd."), from)};
      return {formatDate(S("yyyy.mm.dd."), from) + S(" - ") + formatDate(S("yyyy.mm.dd."), to)};
  }
  return {};
}

QList<MonthRow> MonthRows(const QDate& from, const QDate& to) {
  QList<MonthRow> out;
  for (QDate m = rutin::MonthStart(from); m.isValid() && m <= to;
       m = rutin::MonthEnd(m).addDays(1)) {
    MonthRow r;
    r.number = m.month();
    r.name = rutin::MonthName(r.number);
    r.first = m;
    r.last = rutin::MonthEnd(m);
    out << r;
  }
  return out;
}

QList<CaptionRow> CaptionRows(CareHoursReport report) {
  switch (report) {
    case CareHoursReport::PerClient:
      return {{0, 9998, S("Összesen (percben)"), S("Összesen\n(percben)")},
              {-1, 9999, S("Összesen (órában)"), S("Összesen\n(órában)")}};
    case CareHoursReport::Yearly:
      return {{-1, 9999, S("Összesen"), S("Összesen")}};
    case CareHoursReport::Daily:
      break;
  }
  return {};
}

namespace {

void AppendCaptions(LauncherScope& scope, CareHoursReport report) {
  for (const CaptionRow& c : CaptionRows(report))
    scope.AppendForRun(*dml->cdsSzolgaltatas, {{S("ID_SZOLGALTATAS"), c.id},
                                               {S("SORREND"), c.order},
                                               {S("NEV"), c.name},
                                               {S("RIPORT_NEV"), c.reportName}});
}

// Report 1: the care hours of each client, the services as columns, with
// the totals of every client at the end.
void PerClient() {
  QDate from, to;
  if (!AskPeriod(TformIdoszakInput::CurrentYear, from, to)) return;
  Launch([&](LauncherScope& scope) {
    Tdml& l = *dml;
    for (ClientDataSet* ds :
         {l.cdsRadezidtt, l.cdsGondozasReszletes, l.cdsGondozasReszletesOssz, l.cdsSzolgaltatas})
      scope.CloseOnExit(*ds);

    l.cdsRadezidtt->setParam(S("DATUM1"), from, QMetaType::QDate);
    l.cdsRadezidtt->setParam(S("DATUM2"), to, QMetaType::QDate);
    for (ClientDataSet* ds : {l.cdsGondozasReszletes, l.cdsGondozasReszletesOssz}) {
      ds->setParam(S("DATUM1"), from, QMetaType::QDate);
      ds->setParam(S("DATUM2"), to, QMetaType::QDate);
      ds->setParam(S("EVES"), 0, QMetaType::Int);  // with the minutes-total row
    }
    // moving in the client list sets the client of cdsGondozasReszletes
    rutin::OpenOrRefresh(*l.cdsRadezidtt);
    rutin::OpenOrRefresh(*l.cdsGondozasReszletesOssz);
    rutin::OpenOrRefresh(*l.cdsSzolgaltatas);
    AppendCaptions(scope, CareHoursReport::PerClient);

    scope.Print(ReportId::CareHoursPerClient,
                CareHoursValues(CareHoursReport::PerClient, from, to));
  });
}

// Report 2: the care hours of each calendar month the period touches, with
// the total of the period itself.
void Yearly() {
  QDate from, to;
  if (!AskPeriod(TformIdoszakInput::CurrentYear, from, to)) return;
  Launch([&](LauncherScope& scope) {
    Tdml& l = *dml;
    for (ClientDataSet* ds : {l.cdsGondozasReszletes, l.cdsGondozasReszletesOssz, l.cdsSzolgaltatas})
      scope.CloseOnExit(*ds);
    // registered last, so it runs first: the month list is emptied while
    // its moves no longer refresh the hours
    scope.OnExit([&l] {
      l.HonapScrollOn = false;
      EmptyInMemory(*l.cdsHonap);
    });

    ClientDataSet& hours = *l.cdsGondozasReszletes;
    hours.setParam(S("UGYFEL"), 0, QMetaType::Int);  // every client
    hours.setParam(S("EVES"), 1, QMetaType::Int);    // no minutes-total row

    l.HonapScrollOn = false;
    ClientDataSet& months = *l.cdsHonap;
    EmptyInMemory(months);
    for (const MonthRow& m : MonthRows(from, to)) {
      months.append();
      months.fieldByName(S("SORSZAM")).setValue(m.number);
      months.fieldByName(S("NEV")).setValue(m.name);
      months.fieldByName(S("DATUM1")).setValue(m.first);
      months.fieldByName(S("DATUM2")).setValue(m.last);
      months.post();
    }
    // from here on each month row brings its own hours
    l.HonapScrollOn = true;
    months.first();

    ClientDataSet& total = *l.cdsGondozasReszletesOssz;
    total.setParam(S("DATUM1"), from, QMetaType::QDate);
    total.setParam(S("DATUM2"), to, QMetaType::QDate);
    total.setParam(S("EVES"), 1, QMetaType::Int);
    rutin::OpenOrRefresh(total);
    rutin::OpenOrRefresh(*l.cdsSzolgaltatas);
    AppendCaptions(scope, CareHoursReport::Yearly);

    scope.Print(ReportId::CareHoursYearly, CareHoursValues(CareHoursReport::Yearly, from, to));
  });
}

// Report 3: the minutes of each worker per service, from the chosen day up
// to today.
void Daily() {
  QDate from, to;
  if (!AskPeriod(TformIdoszakInput::OneDay, from, to)) return;
  // the chooser shows one day and keeps today as the end
  Launch([&](LauncherScope& scope) {
    Tdml& l = *dml;
    scope.OnExit([&l] {
      if (l.cdsAlkalmazott->isActive()) l.cdsAlkalmazott->cancelUpdates();
    });
    for (ClientDataSet* ds :
         {l.cdsAlkalmazott, l.cdsGondozasNapiFej, l.cdsGondozasNapi, l.cdsGondozasNapiOssz})
      scope.CloseOnExit(*ds);

    for (ClientDataSet* ds : {l.cdsGondozasNapi, l.cdsGondozasNapiOssz}) {
      ds->setParam(S("DATUM1"), from, QMetaType::QDate);
      ds->setParam(S("DATUM2"), to, QMetaType::QDate);
    }
    // moving in the service list sets the service of cdsGondozasNapi
    rutin::OpenOrRefresh(*l.cdsGondozasNapiFej);
    rutin::OpenOrRefresh(*l.cdsGondozasNapiOssz);
    rutin::OpenOrRefresh(*l.cdsAlkalmazott);

    scope.Print(ReportId::CareHoursDaily, CareHoursValues(CareHoursReport::Daily, from, to));
  });
}

}  // namespace

void Gondozsirkgondozottanknt1Click() { uzenet::Guarded(PerClient); }
void Radezidsirkvessszestje1Click() { uzenet::Guarded(Yearly); }
void Gondozsirknapisszestje1Click() { uzenet::Guarded(Daily); }

// ---------------------------------------------------------------- event diaries

bool UsesQuarters(DiaryLauncher launcher, const QDate& from) {
  return launcher == DiaryLauncher::Diary && from.year() < 2016;
}

ReportId DiaryReportId(DiaryLauncher launcher, const QDate& from, bool byService) {
  switch (launcher) {
    case DiaryLauncher::Diary:
      return from.year() < 2016 ? ReportId::EventDiaryQuarterly : ReportId::EventDiary2016;
    case DiaryLauncher::From2018:
      return byService ? ReportId::EventDiary2018ByService : ReportId::EventDiary2018;
    case DiaryLauncher::From2020: return ReportId::EventDiary2020;
  }
  return ReportId::EventDiary2020;
}

int DiaryDays(const QDate& from, const QDate& to) { return int(from.daysTo(to)) + 1; }

QString DiaryPeriodText(DiaryLauncher launcher, const QDate& from, const QDate& to) {
  using platform::formatter::formatDate;
  const bool quarters = UsesQuarters(launcher, from);
  const QDate first = quarters ? rutin::QuarterStart(from) : rutin::HalfYearStart(from);
  const QDate last = quarters ? rutin::QuarterEnd(from) : rutin::HalfYearEnd(from);
  if (from == first && to == last) {
    const int n = quarters ? (from.month() - 1) / 3 + 1 : (from.month() - 1) / 6 + 1;
    return formatDate(S("yyyy."), from) + S(" ") + QString::number(n) +
           (quarters ? S(". negyedév") : S(". félév"));
  }
  return S("Időszak : ") + formatDate(S("yyyy.mm.dd"), from) + S(" - ") +
         formatDate(S("yyyy.mm.dd"), to);
}

double DiaryAverage(int days, int periodDays) {
  // The program's one rounding, as the yearly report's task indicator has
  // it for the same figure.
  if (periodDays == 0) return 0;
  return platform::formatter::roundHalfAway(double(days) / periodDays, 2);
}

DiaryTotals SumDiaryGroups(ClientDataSet& rows, ClientDataSet& groups, int periodDays) {
  DiaryTotals t;
  const std::vector<Tdml::DiaryGroup> walked = Tdml::DiaryGroups(rows);
  // The diary's rows read their group's figures from the group totals;
  // they are worked out once, after the last group, not after each one.
  {
    const QSignalBlocker quiet(&groups);
    EmptyInMemory(groups);
    for (const Tdml::DiaryGroup& g : walked) {
      groups.append();
      groups.fieldByName(S("ID_BNO")).setValue(g.bno);
      groups.fieldByName(S("GONDOZASNAPOK")).setValue(g.days);
      groups.fieldByName(S("LETSZAM")).setValue(g.clients);
      groups.fieldByName(S("ATLAG")).setValue(DiaryAverage(int(g.days), periodDays));
      groups.fieldByName(S("TAMOGATAS")).setValue(g.flag);
      groups.post();
      // the figures as the group row holds them
      const int days = groups.fieldByName(S("GONDOZASNAPOK")).asInteger();
      const double average = groups.fieldByName(S("ATLAG")).asFloat();
      const int count = groups.fieldByName(S("LETSZAM")).asInteger();
      t.days += days;
      t.average = float(double(t.average) + average);
      t.clients += count;
      if (g.flag == 1) {
        t.subsidisedDays += days;
        t.subsidisedAverage = float(double(t.subsidisedAverage) + average);
        t.subsidisedClients += count;
      } else if (g.flag == 0) {
        t.otherDays += days;
        t.otherAverage = float(double(t.otherAverage) + average);
        t.otherClients += count;
      }
      ++t.groups;
    }
  }
  if (rows.isActive()) rows.recalculate();
  return t;
}

QVariantList EventDiaryValues(DiaryLauncher launcher, const QDate& from, const QDate& to) {
  Tdml& l = *dml;
  const int periodDays = DiaryDays(from, to);
  ClientDataSet& rows = *l.cdsGondozasNegyedev;
  rows.setParam(S("DATUM1"), from, QMetaType::QDate);
  rows.setParam(S("DATUM2"), to, QMetaType::QDate);
  rutin::OpenOrRefresh(rows);
  const DiaryTotals t = SumDiaryGroups(rows, *l.cdsGondozasNegyedevOssz, periodDays);

  const auto threeDecimals = [](float v) {
    return platform::formatter::formatFloat(S("#0.###"), double(v));
  };
  QVariantList values{DiaryPeriodText(launcher, from, to),
                      periodDays,
                      t.days,
                      QVariant::fromValue(t.average),
                      QString::number(t.subsidisedDays),
                      threeDecimals(t.subsidisedAverage),
                      QString::number(t.otherDays),
                      threeDecimals(t.otherAverage)};
  if (launcher != DiaryLauncher::From2020) return values;

  values << QString::number(t.otherClients) << QString::number(t.subsidisedClients)
         << QString::number(t.clients);
  platform::SqlParams period;
  period.set(S("P_DATUM1"), from, QMetaType::QDate);
  period.set(S("P_DATUM2"), to, QMetaType::QDate);
  const auto count = [&](const char* sql) {
    return QString::number(dm->SelectValueParams(S(sql), period, 0).toLongLong());
  };
  values << count("SELECT COUNT(ID_UGYFEL) FROM UGYFEL WHERE BELEPES BETWEEN :P_DATUM1 AND :P_DATUM2");
  values << count("SELECT COUNT(ID_UGYFEL) FROM UGYFEL WHERE KILEPES BETWEEN :P_DATUM1 AND :P_DATUM2");
  // The workers with care events in the period: the diary rows just read
  // are the procedure's answer for the period, so its workers are counted
  // from them instead of running the procedure a second time.
  QSet<int> workers;
  const int fWorker = rows.fieldIndex(S("R_ALKALMAZOTT"));
  for (int pos = 0; pos < rows.recordCount(); ++pos) {
    const QVariant w = rows.valueAt(pos, fWorker);
    if (!w.isNull()) workers.insert(w.toInt());
  }
  values << QString::number(workers.size());
  values << count("SELECT COUNT(*) FROM UGYFEL2");
  return values;
}

namespace {

void EventDiary(DiaryLauncher launcher) {
  QDate from, to;
  if (!AskPeriod(TformIdoszakInput::CurrentHalfYear, from, to)) return;
  // asked at every run, before anything is read
  const bool byService =
      launcher == DiaryLauncher::From2018 &&
      uzenet::Confirm(S("Szolgáltatásonként bontott kimutatás készüljön?"));

  Launch([&](LauncherScope& scope) {
    Tdml& l = *dml;
    scope.OnExit([&l] { EmptyInMemory(*l.cdsGondozasNegyedevOssz); });
    scope.CloseOnExit(*l.cdsGondozasNegyedev);  // closed before the totals are emptied

    const QVariantList values = EventDiaryValues(launcher, from, to);

    scope.Print(DiaryReportId(launcher, from, byService), values);
  });
}

}  // namespace

void Gondozsisesemnynapl1Click() {
  uzenet::Guarded([] { EventDiary(DiaryLauncher::Diary); });
}
void Gondozsisesemnynapl20180701tl1Click() {
  uzenet::Guarded([] { EventDiary(DiaryLauncher::From2018); });
}
void Gondozsisesemnynapl20180701tl2Click() {
  uzenet::Guarded([] { EventDiary(DiaryLauncher::From2020); });
}

// ---------------------------------------------------------------- wiring

const QList<Launcher>& Launchers() {
  static const QList<Launcher> list{
      {TformFomenu::Item::Gondozsirkgondozottanknt1, Gondozsirkgondozottanknt1Click},
      {TformFomenu::Item::Radezidsirkvessszestje1, Radezidsirkvessszestje1Click},
      {TformFomenu::Item::Gondozsirknapisszestje1, Gondozsirknapisszestje1Click},
      {TformFomenu::Item::Gondozsisesemnynapl1, Gondozsisesemnynapl1Click},
      {TformFomenu::Item::Gondozsisesemnynapl20180701tl1, Gondozsisesemnynapl20180701tl1Click},
      {TformFomenu::Item::Gondozsisesemnynapl20180701tl2, Gondozsisesemnynapl20180701tl2Click},
      {TformFomenu::Item::Nappalielltsbanrszeslkltogatsisesemnynaplja1,
       Nappalielltsbanrszeslkltogatsisesemnynaplja1Click},
      {TformFomenu::Item::Nappalielltsbanrszeslkltogatsisesemnynapljahavi1,
       Nappalielltsbanrszeslkltogatsisesemnynapljahavi1Click},
      {TformFomenu::Item::Nappalielltsbanrszeslkltogatsisesemnynapljaves1,
       Nappalielltsbanrszeslkltogatsisesemnynapljaves1Click},
      {TformFomenu::Item::Havisszestlap1, Havisszestlap1Click},
      {TformFomenu::Item::miMegallapodas, miMegallapodasClick},
  };
  return list;
}

}  // namespace riportinditok
