// The selectable stored procedures of the database, run on a database that
// the program's own upgrade brought to the current version. Each test puts
// its care rows (and periods, archived names) in a transaction over a shared
// set of clients, workers, codes and services, checks the procedure's rows
// against figures worked out by hand, and rolls back.

#include <QDate>
#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>
#include <QSqlRecord>
#include <QTemporaryDir>
#include <QTime>
#include <QtTest>

#include "CareRows.h"
#include "DmFixture.h"
#include "SubsidyPeriodCases.h"
#include "TestDb.h"
#include "Udm.h"

namespace {

const char* const kProcedures[] = {
    "GET_RADEZIDI_ORASZAM",     "GET_RADEZIDK_ORASZAMA",    "GET_GONDOZASI_ESEMENYNAPLO",
    "UGYFELLISTA",              "GET_ARCHIVUMBEJEGYZES",    "GET_UGYFEL_TAMOGATAS",
    "GET_CSOPORTOS_NAPLO_NAPI", "GET_CSOPORTOS_NAPLO_UGYFEL", "NAPPLAI_ESEMNYNAPLO",
    "NAPPLAI_HAVI_OSSZESITO",   "NAPPLAI_ESEMNYNAPLO_HAVI", "NAPPLAI_ESEMNYNAPLO_EVES"};

// One value as the expected strings write it: NULL "-", dates ISO, numbers
// in their shortest form.
QString text(const QVariant& v) {
  if (v.isNull()) return QStringLiteral("-");
  switch (v.typeId()) {
    case QMetaType::QDate:
      return v.toDate().toString(Qt::ISODate);
    case QMetaType::Double:
      return QString::number(v.toDouble(), 'g', 12);
    default:
      return v.toString();
  }
}

// A row as "a|b|c". Columns from sparseFrom on are written only when not 0,
// as "NAME=value" with the R_ prefix left off (a NULL shows as NAME=-).
QString rowText(const QSqlQuery& q, int sparseFrom = -1) {
  const QSqlRecord rec = q.record();
  QStringList parts;
  for (int i = 0; i < rec.count(); ++i) {
    const QVariant v = q.value(i);
    if (sparseFrom >= 0 && i >= sparseFrom) {
      if (!v.isNull() && v.toDouble() == 0) continue;
      QString name = rec.fieldName(i);
      if (name.startsWith(QStringLiteral("R_"))) name = name.mid(2);
      parts << name + u'=' + text(v);
    } else {
      parts << text(v);
    }
  }
  return parts.join(u'|');
}

QString cols(const QString& prefix, int from, int to) {
  QStringList names;
  for (int i = from; i <= to; ++i) names << prefix + QString::number(i);
  return names.join(QStringLiteral(", "));
}

}  // namespace

class TestProcedures : public QObject {
  Q_OBJECT

 private:
  QTemporaryDir dir_;
  QString file_;
  QStringList upgradeMessages_;
  QSqlDatabase db_;

  // Every row of a select, "; " between rows; a failing select gives its
  // error text (which then fails the comparison, showing the reason).
  QString rows(const QString& sql, int sparseFrom = -1) {
    QSqlQuery q(db_);
    q.setForwardOnly(true);
    if (!q.exec(sql)) return QStringLiteral("ERROR: ") + q.lastError().text();
    QStringList out;
    while (q.next()) out << rowText(q, sparseFrom);
    if (q.lastError().isValid()) return QStringLiteral("ERROR: ") + q.lastError().text();
    return out.join(QStringLiteral("; "));
  }

  bool run(const QString& sql) {
    QSqlQuery q(db_);
    if (q.exec(sql)) return true;
    qWarning("%s\n  in: %s", qPrintable(q.lastError().text()), qPrintable(sql));
    return false;
  }

  bool runAll(const QStringList& statements) {
    for (const QString& s : statements)
      if (!run(s)) return false;
    return true;
  }

  // A care row: client, worker, ICD code, service, date, minutes.
  static QString naplo(int client, int worker, int bno, int service, const char* date,
                       double minutes = 1) {
    return QStringLiteral(
               "INSERT INTO NAPLO (ID_UGYFEL, ID_ALKALMAZOTT, ID_BNO, ID_SZOLGALTATAS, "
               "DATUM, MENNYISEG) VALUES (%1, %2, %3, %4, '%5', %6)")
        .arg(client).arg(worker).arg(bno).arg(service)
        .arg(QLatin1String(date)).arg(minutes);
  }

  // Care rows of the care-hours tests (period 2018-01-01 .. 2018-06-30).
  QStringList careHoursRows() {
    return {
        naplo(1, 1, 1, 1, "2018-01-01", 45),    // first day of the period
        naplo(1, 2, 1, 1, "2018-06-30", 90.5),  // last day, with a fraction
        naplo(2, 1, 1, 1, "2018-03-03", 30),
        naplo(2, 2, 1, 2, "2018-02-02", 59),
        naplo(1, 1, 1, 1, "2017-12-31", 1000),  // the day before
        naplo(1, 1, 1, 2, "2018-07-01", 1000),  // the day after
        naplo(1, 3, 1, 3, "2018-04-04", 60),    // worker 3 is discontinued
        naplo(2, 1, 1, 5, "2018-05-05", 125),
    };
  }

  // Day-care visits (one NAPLO row each) shared by the day-care tests.
  QStringList dayCareVisits() {
    return {
        naplo(1, 1, 1, 1, "2019-12-24"), naplo(2, 1, 1, 1, "2019-12-24"),
        naplo(1, 1, 1, 1, "2020-01-02"), naplo(1, 1, 1, 1, "2020-03-05"),
        naplo(1, 1, 1, 1, "2020-03-05"), naplo(2, 1, 1, 1, "2020-03-05"),
        naplo(1, 1, 1, 2, "2020-03-10"), naplo(1, 1, 1, 4, "2020-03-10"),
        naplo(1, 1, 1, 2, "2020-03-31"), naplo(3, 1, 1, 2, "2020-03-02"),
        naplo(1, 1, 1, 1, "2020-04-01"), naplo(1, 1, 1, 1, "2020-04-05"),
        naplo(2, 1, 1, 5, "2020-05-20"), naplo(1, 1, 1, 1, "2020-12-02"),
        naplo(4, 1, 1, 4, "2020-03-12"), naplo(1, 1, 1, 1, "2021-01-04"),
    };
  }

  static QString diarySelect(const char* d1, const char* d2) {
    return QStringLiteral(
               "SELECT * FROM GET_GONDOZASI_ESEMENYNAPLO('%1', '%2') "
               "ORDER BY R_TAMOGATAS DESC, R_BNO_KOD, R_BNO, R_UGYFEL_SORSZAM, "
               "R_UGYFEL, R_ALKALMAZOTT, R_UGYFELNEV")
        .arg(QLatin1String(d1), QLatin1String(d2));
  }

  // The diary's columns 1..8, minutes and events added up over the
  // procedure's rows, as "c1|..|c8|minutes|events".
  QString diaryTotals(const QString& from, const QString& to) {
    QStringList sums;
    for (int i = 1; i <= 8; ++i) sums << QStringLiteral("SUM(R_SZOLGALTATAS%1)").arg(i);
    return rows(QStringLiteral("SELECT %1, SUM(R_MENNYISEG), SUM(R_TALAKOZAS) "
                               "FROM GET_GONDOZASI_ESEMENYNAPLO('%2', '%3')")
                    .arg(sums.join(QStringLiteral(", ")), from, to));
  }

  // The same figures straight from the care rows of the period.
  QString careRowTotals(const QString& from, const QString& to) {
    const carerows::Totals t = carerows::Of(db_, QDate::fromString(from, Qt::ISODate),
                                            QDate::fromString(to, Qt::ISODate));
    if (!t.error.isEmpty()) return QStringLiteral("ERROR: ") + t.error;
    QStringList parts;
    for (double c : t.columns) parts << text(c);
    parts << text(t.minutes) << QString::number(t.events);
    return parts.join(u'|');
  }

 private slots:
  void initTestCase();
  void cleanupTestCase();
  void init();
  void cleanup();

  void upgradeWritesTheProcedures();

  void careHoursPerService_data();
  void careHoursPerService();
  void careHoursWithoutServices();
  void careHoursPerWorker_data();
  void careHoursPerWorker();

  void clientListAgeAndNewClient_data();
  void clientListAgeAndNewClient();
  void clientListRows();

  void nameOnDate_data();
  void nameOnDate();

  void subsidyFlagOnDate_data();
  void subsidyFlagOnDate();

  void diaryQuarter();
  void diaryHalfYearNameAndSubsidyChange();
  void diaryCountsEachEventOnce_data();
  void diaryCountsEachEventOnce();
  void diaryWindow_data();
  void diaryWindow();
  void diaryRegisterNumber_data();
  void diaryRegisterNumber();
  void diaryTwoSubsidyPeriodsOfOneFlag();
  void diarySubsidyPeriods_data();
  void diarySubsidyPeriods();

  void dayCareMonthDiary_data();
  void dayCareMonthDiary();
  void dayCareClientYear_data();
  void dayCareClientYear();
  void dayCareAllClientsYear_data();
  void dayCareAllClientsYear();
  void dayCareMonthlySheet_data();
  void dayCareMonthlySheet();

  void groupEntryPerDay_data();
  void groupEntryPerDay();
  void groupEntryThirteenServices();
  void groupEntryPerClient_data();
  void groupEntryPerClient();
};

void TestProcedures::initTestCase() {
  QVERIFY(dir_.isValid());
  file_ = dir_.filePath(QStringLiteral("procedures.fdb"));
  QString error;
  QVERIFY2(testdb::createStartingDatabase(file_, &error), qPrintable(error));
  {
    // The program's own upgrade writes the procedures; what it would have
    // shown the user is kept for the first test.
    auto m = testdb::openDm(file_, &upgradeMessages_);
    QCOMPARE(m->SchemaVersion(), Tdm::CurrentSchemaVersion);
  }

  db_ = testdb::open(file_, QStringLiteral("procedures"));
  QVERIFY2(db_.isOpen(), qPrintable(db_.lastError().text()));

  // Shared fixture. The upgrade's own services are replaced by five whose
  // column numbers and validity the tests rely on:
  //   id  name               SORREND  quarter col  half-year col  valid
  //   1   Gondozás              2         5            5          always
  //   2   Tanácsadás            1         6            6          always
  //   3   Esetkezelés           3         0 (none)    12          always
  //   4   Megkeresés            4        11            0 (none)   until 2020-03-15
  //   5   Készségfejlesztés     5        12 (none)     7          from 2020-05-15
  QVERIFY(runAll({
      QStringLiteral("DELETE FROM SZOLGALTATAS"),
      QStringLiteral("INSERT INTO SZOLGALTATAS (ID_SZOLGALTATAS, NEV, RIPORT_NEV, SORREND, "
                     "NEGYEDEVES_OSZLOPINDEX, FELEVES_OSZLOPINDEX, DATUM1, DATUM2) VALUES "
                     "(1, 'Gondozás', 'Gondozás', 2, 5, 5, NULL, NULL)"),
      QStringLiteral("INSERT INTO SZOLGALTATAS (ID_SZOLGALTATAS, NEV, RIPORT_NEV, SORREND, "
                     "NEGYEDEVES_OSZLOPINDEX, FELEVES_OSZLOPINDEX, DATUM1, DATUM2) VALUES "
                     "(2, 'Tanácsadás', 'Tanácsadás', 1, 6, 6, NULL, NULL)"),
      QStringLiteral("INSERT INTO SZOLGALTATAS (ID_SZOLGALTATAS, NEV, RIPORT_NEV, SORREND, "
                     "NEGYEDEVES_OSZLOPINDEX, FELEVES_OSZLOPINDEX, DATUM1, DATUM2) VALUES "
                     "(3, 'Esetkezelés', 'Esetkezelés', 3, 0, 12, NULL, NULL)"),
      QStringLiteral("INSERT INTO SZOLGALTATAS (ID_SZOLGALTATAS, NEV, RIPORT_NEV, SORREND, "
                     "NEGYEDEVES_OSZLOPINDEX, FELEVES_OSZLOPINDEX, DATUM1, DATUM2) VALUES "
                     "(4, 'Megkeresés', 'Megkeresés', 4, 11, 0, NULL, '2020-03-15')"),
      QStringLiteral("INSERT INTO SZOLGALTATAS (ID_SZOLGALTATAS, NEV, RIPORT_NEV, SORREND, "
                     "NEGYEDEVES_OSZLOPINDEX, FELEVES_OSZLOPINDEX, DATUM1, DATUM2) VALUES "
                     "(5, 'Készségfejlesztés', 'Készségfejlesztés', 5, 12, 7, '2020-05-15', NULL)"),
      // Workers in name order: Antal (4), Bodnár (2), Kovács (1); Szabó (3)
      // is discontinued.
      QStringLiteral("INSERT INTO ALKALMAZOTT (ID_ALKALMAZOTT, NEV, STATUS) VALUES (1, 'Kovács Anna', NULL)"),
      QStringLiteral("INSERT INTO ALKALMAZOTT (ID_ALKALMAZOTT, NEV, STATUS) VALUES (2, 'Bodnár Béla', 0)"),
      QStringLiteral("INSERT INTO ALKALMAZOTT (ID_ALKALMAZOTT, NEV, STATUS) VALUES (3, 'Szabó Csaba', 1)"),
      QStringLiteral("INSERT INTO ALKALMAZOTT (ID_ALKALMAZOTT, NEV, STATUS) VALUES (4, 'Antal Dóra', NULL)"),
      // ICD codes: the F group is F20 - F32 (the lower-case f99 is not in
      // it), Z73 is alone in its group.
      QStringLiteral("INSERT INTO BNO (ID_BNO, KOD, NEV) VALUES (1, 'F20', 'Paranoid schizophrenia')"),
      QStringLiteral("INSERT INTO BNO (ID_BNO, KOD, NEV) VALUES (2, 'F25', 'Schizoaffektív zavarok')"),
      QStringLiteral("INSERT INTO BNO (ID_BNO, KOD, NEV) VALUES (3, 'F32', 'Depressziós epizód')"),
      QStringLiteral("INSERT INTO BNO (ID_BNO, KOD, NEV) VALUES (4, 'Z73', 'Életvezetési nehézségek')"),
      QStringLiteral("INSERT INTO BNO (ID_BNO, KOD, NEV) VALUES (5, 'f99', 'Kisbetűs kód')"),
      QStringLiteral("INSERT INTO UGYFEL (ID_UGYFEL, NEV, SORSZAM, NYILVANTARTASI_SZAM, BELEPES, "
                     "KILEPES, TAMOGATAS, SZULETESIIDO, NEME, IRSZAM, HELYSEG, CIM) VALUES "
                     "(1, 'Nagy Ilona', 11, 'A-11', '2014-01-01', NULL, 1, '1950-03-15', 1, "
                     "'6000', 'Kecskemét', 'Fő utca 1.')"),
      QStringLiteral("INSERT INTO UGYFEL (ID_UGYFEL, NEV, SORSZAM, NYILVANTARTASI_SZAM, BELEPES, "
                     "KILEPES, TAMOGATAS, SZULETESIIDO, NEME) VALUES "
                     "(2, 'Tóth Gábor', 12, 'A-12', '2015-05-10', NULL, 1, '1960-03-16', 0)"),
      QStringLiteral("INSERT INTO UGYFEL (ID_UGYFEL, NEV, SORSZAM, NYILVANTARTASI_SZAM, BELEPES, "
                     "KILEPES, TAMOGATAS, NEME) VALUES "
                     "(3, 'Kiss Éva', 13, 'A-13', '2010-01-01', '2016-05-20', 0, 1)"),
      QStringLiteral("INSERT INTO UGYFEL (ID_UGYFEL, NEV, SORSZAM, NYILVANTARTASI_SZAM, BELEPES, "
                     "KILEPES, TAMOGATAS, NEME) VALUES "
                     "(4, 'Varga Péter', 14, 'A-14', '2016-07-01', '2015-12-31', 1, 0)"),
      QStringLiteral("INSERT INTO UGYFEL (ID_UGYFEL, NEV, SORSZAM, NYILVANTARTASI_SZAM, BELEPES, "
                     "KILEPES, TAMOGATAS, NEME) VALUES "
                     "(5, 'Molnár Zsófia', 15, 'A-15', '2017-01-01', NULL, 1, 1)"),
      QStringLiteral("UPDATE OR INSERT INTO OPCIO (ID_OPCIO, ALAPORSZAG, SZOVEGES_NYILVSZAM) "
                     "VALUES (1, 1, 0) MATCHING (ID_OPCIO)"),
  }));
}

void TestProcedures::cleanupTestCase() {
  db_.close();
  db_ = QSqlDatabase();
  QSqlDatabase::removeDatabase(QStringLiteral("procedures"));
}

void TestProcedures::init() { QVERIFY(db_.transaction()); }

void TestProcedures::cleanup() { db_.rollback(); }

void TestProcedures::upgradeWritesTheProcedures() {
  // No statement of the upgrade that writes a procedure failed: each final
  // text compiles against the schema of the step that writes it.
  for (const char* name : kProcedures)
    for (const QString& m : upgradeMessages_)
      QVERIFY2(!m.contains(QLatin1String(name), Qt::CaseInsensitive), qPrintable(m));
  QStringList names;
  for (const char* name : kProcedures) names << u'\'' + QLatin1String(name) + u'\'';
  QCOMPARE(rows(QStringLiteral("SELECT COUNT(*) FROM RDB$PROCEDURES WHERE "
                               "RDB$PROCEDURE_NAME IN (%1)").arg(names.join(u','))),
           QStringLiteral("12"));
}

// ---------------------------------------------------------------- care hours

void TestProcedures::careHoursPerService_data() {
  QTest::addColumn<QString>("from");
  QTest::addColumn<QString>("to");
  QTest::addColumn<int>("client");
  QTest::addColumn<int>("yearly");
  QTest::addColumn<QString>("expected");  // R_SZOLGALTATAS|R_SORREND|R_MENNYISEG|R_ORA|R_PERC

  // All clients: service 2 59, service 1 45 + 90.5 + 30, service 3 60 (a
  // discontinued worker's care counts here), service 5 125; 409.5 in all.
  // The minutes-total row keeps the hours of the last service row.
  QTest::newRow("all clients, with minutes total")
      << "2018-01-01" << "2018-06-30" << 0 << 0
      << "2|1|59|0|59; 1|2|165.5|2|45.5; 3|3|60|1|0; 4|4|0|0|0; 5|5|125|2|5; "
         "0|9998|409.5|2|5; -1|9999|409.5|6|49.5";
  QTest::newRow("all clients, yearly: no minutes total")
      << "2018-01-01" << "2018-06-30" << 0 << 1
      << "2|1|59|0|59; 1|2|165.5|2|45.5; 3|3|60|1|0; 4|4|0|0|0; 5|5|125|2|5; "
         "-1|9999|409.5|6|49.5";
  QTest::newRow("one client")
      << "2018-01-01" << "2018-06-30" << 1 << 0
      << "2|1|0|0|0; 1|2|135.5|2|15.5; 3|3|60|1|0; 4|4|0|0|0; 5|5|0|0|0; "
         "0|9998|195.5|0|0; -1|9999|195.5|3|15.5";
  QTest::newRow("other client, yearly")
      << "2018-01-01" << "2018-06-30" << 2 << 1
      << "2|1|59|0|59; 1|2|30|0|30; 3|3|0|0|0; 4|4|0|0|0; 5|5|125|2|5; -1|9999|214|3|34";
  QTest::newRow("any flag but 0 leaves the minutes total out")
      << "2018-06-30" << "2018-06-30" << 0 << 2
      << "2|1|0|0|0; 1|2|90.5|1|30.5; 3|3|0|0|0; 4|4|0|0|0; 5|5|0|0|0; -1|9999|90.5|1|30.5";
  QTest::newRow("one day")
      << "2018-06-30" << "2018-06-30" << 0 << 1
      << "2|1|0|0|0; 1|2|90.5|1|30.5; 3|3|0|0|0; 4|4|0|0|0; 5|5|0|0|0; -1|9999|90.5|1|30.5";
  QTest::newRow("client without care")
      << "2018-01-01" << "2018-06-30" << 99 << 0
      << "2|1|0|0|0; 1|2|0|0|0; 3|3|0|0|0; 4|4|0|0|0; 5|5|0|0|0; 0|9998|0|0|0; -1|9999|0|0|0";
}

void TestProcedures::careHoursPerService() {
  QFETCH(QString, from);
  QFETCH(QString, to);
  QFETCH(int, client);
  QFETCH(int, yearly);
  QFETCH(QString, expected);
  QVERIFY(runAll(careHoursRows()));
  QCOMPARE(rows(QStringLiteral("SELECT * FROM GET_RADEZIDI_ORASZAM('%1', '%2', %3, %4)")
                    .arg(from, to).arg(client).arg(yearly)),
           expected);
}

void TestProcedures::careHoursWithoutServices() {
  QVERIFY(runAll(careHoursRows()));
  QVERIFY(run(QStringLiteral("DELETE FROM SZOLGALTATAS")));
  QCOMPARE(rows(QStringLiteral(
               "SELECT * FROM GET_RADEZIDI_ORASZAM('2018-01-01', '2018-06-30', 0, 0)")),
           QStringLiteral("0|9998|0|-|-; -1|9999|0|0|0"));
}

void TestProcedures::careHoursPerWorker_data() {
  QTest::addColumn<int>("service");
  QTest::addColumn<QString>("expected");  // R_ALKALMAZOTT|R_NEV|R_MENNYISEG|R_ORA|R_PERC|R_SORREND

  // Kovács 45 + 30 + 125, Bodnár 90.5 + 59, Antal nothing; Szabó is
  // discontinued: neither his row nor his 60 minutes appear.
  QTest::newRow("all services")
      << 0
      << QStringLiteral("4|Antal Dóra|0|0|0|1; 2|Bodnár Béla|149.5|2|29.5|2; "
                        "1|Kovács Anna|200|3|20|3; 0|Osszesen (percben)|349.5|3|20|4; "
                        "-1|Osszesen (oraban)|349.5|5|49.5|5");
  QTest::newRow("one service")
      << 1
      << QStringLiteral("4|Antal Dóra|0|0|0|1; 2|Bodnár Béla|90.5|1|30.5|2; "
                        "1|Kovács Anna|75|1|15|3; 0|Osszesen (percben)|165.5|1|15|4; "
                        "-1|Osszesen (oraban)|165.5|2|45.5|5");
  QTest::newRow("service of the discontinued worker only")
      << 3
      << QStringLiteral("4|Antal Dóra|0|0|0|1; 2|Bodnár Béla|0|0|0|2; "
                        "1|Kovács Anna|0|0|0|3; 0|Osszesen (percben)|0|0|0|4; "
                        "-1|Osszesen (oraban)|0|0|0|5");
  QTest::newRow("no such service: worker list")
      << -1
      << QStringLiteral("4|Antal Dóra|0|0|0|1; 2|Bodnár Béla|0|0|0|2; "
                        "1|Kovács Anna|0|0|0|3; 0|Osszesen (percben)|0|0|0|4; "
                        "-1|Osszesen (oraban)|0|0|0|5");
}

void TestProcedures::careHoursPerWorker() {
  QFETCH(int, service);
  QFETCH(QString, expected);
  QVERIFY(runAll(careHoursRows()));
  QCOMPARE(rows(QStringLiteral("SELECT * FROM GET_RADEZIDK_ORASZAMA('2018-01-01', "
                               "'2018-06-30', %1)")
                    .arg(service)),
           expected);
}

// ---------------------------------------------------------------- client list

void TestProcedures::clientListAgeAndNewClient_data() {
  QTest::addColumn<QString>("born");   // SQL literal
  QTest::addColumn<QString>("entry");  // SQL literal
  QTest::addColumn<QString>("date");
  QTest::addColumn<QString>("expected");  // ELETKOR|UJBELEPO

  QTest::newRow("birthday on the date, entered 1 Jan")
      << "'2000-03-15'" << "'2020-01-01'" << "2020-03-15" << "20|1";
  QTest::newRow("birthday the next day, entered 31 Dec before")
      << "'2000-03-16'" << "'2019-12-31'" << "2020-03-15" << "19|0";
  QTest::newRow("birthday in a later month, entered later in the year")
      << "'2000-04-01'" << "'2020-12-31'" << "2020-03-15" << "19|1";
  QTest::newRow("birthday in an earlier month, no entry date")
      << "'2000-02-20'" << "NULL" << "2020-03-15" << "20|0";
  QTest::newRow("born 29 Feb, on 28 Feb")
      << "'2000-02-29'" << "'2021-02-28'" << "2021-02-28" << "20|1";
  QTest::newRow("born 29 Feb, on 1 Mar")
      << "'2000-02-29'" << "'2020-02-29'" << "2021-03-01" << "21|0";
  QTest::newRow("no birth date")
      << "NULL" << "'2020-06-01'" << "2020-03-15" << "-|1";
}

void TestProcedures::clientListAgeAndNewClient() {
  QFETCH(QString, born);
  QFETCH(QString, entry);
  QFETCH(QString, date);
  QFETCH(QString, expected);
  QVERIFY(run(QStringLiteral("INSERT INTO UGYFEL (ID_UGYFEL, NEV, SZULETESIIDO, BELEPES) "
                             "VALUES (101, 'Próba', %1, %2)")
                  .arg(born, entry)));
  QCOMPARE(rows(QStringLiteral("SELECT ELETKOR, UJBELEPO FROM UGYFELLISTA('%1') "
                               "WHERE ID_UGYFEL = 101")
                    .arg(date)),
           expected);
}

void TestProcedures::clientListRows() {
  // Every client, each column in its place; the FOGYATEK... columns empty.
  QCOMPARE(rows(QStringLiteral("SELECT * FROM UGYFELLISTA('2020-03-15') ORDER BY ID_UGYFEL")),
           QStringLiteral(
               "1|Nagy Ilona|1950-03-15|6000|Kecskemét|Fő utca 1.|1|1|70|0|-|2014-01-01|-|-|-; "
               "2|Tóth Gábor|1960-03-16|-|-|-|0|1|59|0|-|2015-05-10|-|-|-; "
               "3|Kiss Éva|-|-|-|-|1|0|-|0|-|2010-01-01|-|-|-; "
               "4|Varga Péter|-|-|-|-|0|1|-|0|-|2016-07-01|-|-|-; "
               "5|Molnár Zsófia|-|-|-|-|1|1|-|0|-|2017-01-01|-|-|-"));
}

// ---------------------------------------------------------------- archived names

void TestProcedures::nameOnDate_data() {
  QTest::addColumn<QString>("date");
  QTest::addColumn<QString>("time");
  QTest::addColumn<QString>("expected");

  // Client 3 was "Fehér Éva" until 2019-01-05 11:00, "Fekete Éva" until
  // 2019-03-10 09:00, "Reggeli Név" until 10:15 that day, and is "Kiss Éva"
  // since. A row stamped at midnight is never found with 00:00:00.
  QTest::newRow("before the first rename") << "2019-01-04" << "00:00:00" << "Fehér Éva";
  QTest::newRow("on the day of the first") << "2019-01-05" << "00:00:00" << "Fehér Éva";
  QTest::newRow("between them") << "2019-01-06" << "00:00:00" << "Fekete Éva";
  QTest::newRow("the day before the second") << "2019-03-09" << "00:00:00" << "Fekete Éva";
  QTest::newRow("two renames on one day: the earlier") << "2019-03-10" << "00:00:00" << "Fekete Éva";
  QTest::newRow("later on that day") << "2019-03-10" << "09:30:00" << "Reggeli Név";
  QTest::newRow("replaced at that very time") << "2019-03-10" << "10:15:00" << "Kiss Éva";
  QTest::newRow("after the last") << "2019-03-11" << "00:00:00" << "Kiss Éva";
  // 11:30 is past every stamp, also those of later dates.
  QTest::newRow("time of day holds on every date") << "2019-01-01" << "11:30:00" << "Kiss Éva";
}

void TestProcedures::nameOnDate() {
  QFETCH(QString, date);
  QFETCH(QString, time);
  QFETCH(QString, expected);
  const QString insert = QStringLiteral(
      "INSERT INTO ARCHIVUM (ID_ARCHIVUM, TABLA, ID_HIVATKOZAS, INFORMACIO, ERTEK, DATUM, "
      "IDOPONT) VALUES (%1)");
  QVERIFY(runAll({
      insert.arg(QStringLiteral("1, 1, 3, 1, 'Reggeli Név', '2019-03-10', '10:15:00'")),
      insert.arg(QStringLiteral("2, 1, 3, 1, 'Fehér Éva', '2019-01-05', '11:00:00'")),
      insert.arg(QStringLiteral("3, 1, 3, 1, 'Éjféli Név', '2019-02-01', '00:00:00'")),
      insert.arg(QStringLiteral("7, 1, 3, 1, 'Fekete Éva', '2019-03-10', '09:00:00'")),
      // Other clients, tables and attributes do not count.
      insert.arg(QStringLiteral("4, 1, 1, 1, 'Más ügyfél', '2019-01-02', '12:00:00'")),
      insert.arg(QStringLiteral("5, 2, 3, 1, 'Más tábla', '2019-01-02', '12:00:00'")),
      insert.arg(QStringLiteral("6, 1, 3, 2, 'Más adat', '2019-01-02', '12:00:00'")),
  }));
  QCOMPARE(rows(QStringLiteral("SELECT * FROM GET_ARCHIVUMBEJEGYZES(1, 3, 1, 'Kiss Éva', "
                               "'%1', '%2')")
                    .arg(date, time)),
           expected);
}

// ---------------------------------------------------------------- subsidy flag

void TestProcedures::subsidyFlagOnDate_data() {
  QTest::addColumn<int>("client");
  QTest::addColumn<QString>("date");
  QTest::addColumn<QString>("expected");

  // Client 1 (flag 1): flag 0 in Q1 2019, and an open flag-0 period from
  // July. Client 3 (flag 0): flag 1 in Feb 2019, flag 0 on 10-20 Feb.
  QTest::newRow("before the period") << 1 << "2018-12-31" << "1";
  QTest::newRow("first day of the period") << 1 << "2019-01-01" << "0";
  QTest::newRow("last day of the period") << 1 << "2019-03-31" << "0";
  QTest::newRow("after the period") << 1 << "2019-04-01" << "1";
  QTest::newRow("open period contains no date") << 1 << "2019-08-01" << "1";
  QTest::newRow("period flag over client flag") << 3 << "2019-02-05" << "1";
  QTest::newRow("overlapping periods: earliest start") << 3 << "2019-02-15" << "1";
  QTest::newRow("client flag outside periods") << 3 << "2019-03-01" << "0";
  QTest::newRow("unknown client") << 999 << "2019-02-15" << "-";
}

void TestProcedures::subsidyFlagOnDate() {
  QFETCH(int, client);
  QFETCH(QString, date);
  QFETCH(QString, expected);
  QVERIFY(runAll({
      QStringLiteral("INSERT INTO UGYFELTAMOGATAS VALUES (1, 0, '2019-01-01', '2019-03-31')"),
      QStringLiteral("INSERT INTO UGYFELTAMOGATAS VALUES (1, 0, '2019-07-01', NULL)"),
      QStringLiteral("INSERT INTO UGYFELTAMOGATAS VALUES (3, 0, '2019-02-10', '2019-02-20')"),
      QStringLiteral("INSERT INTO UGYFELTAMOGATAS VALUES (3, 1, '2019-02-01', '2019-02-28')"),
  }));
  QCOMPARE(rows(QStringLiteral("SELECT * FROM GET_UGYFEL_TAMOGATAS('%1', %2)")
                    .arg(date).arg(client)),
           expected);
}

// ---------------------------------------------------------------- event diary
// Columns of a diary row: R_BNO|R_BNO_KOD|R_UGYFEL|R_UGYFEL_SORSZAM|
// R_UGYFELNEV|R_ALKALMAZOTT|R_ALKALMAZOTTNEV|R_SZOLGALTATAS1..8|R_MENNYISEG|
// R_KEZDETE|R_VEGE|R_NAPOK|R_ATLAG|R_TAMOGATAS|R_BNO_CSOPORT|R_TALAKOZAS

void TestProcedures::diaryQuarter() {
  QVERIFY(runAll({
      // Client 2 (admitted 2015-05-10), F20, Kovács.
      naplo(2, 1, 1, 1, "2015-05-12", 30),
      naplo(2, 1, 1, 1, "2015-05-20", 40),
      naplo(2, 1, 1, 2, "2015-06-01", 25),
      naplo(2, 1, 1, 3, "2015-06-02", 15),  // no quarterly column: counted only
      naplo(2, 1, 1, 4, "2015-06-03", 10),  // column 11: R_SZOLGALTATAS7
      naplo(2, 1, 1, 5, "2015-06-04", 20),  // column 12: none before 2016
      naplo(2, 1, 1, 99, "2015-06-05", 5),  // unknown service: nowhere
      naplo(2, 1, 1, 1, "2015-03-31", 99),  // outside the period
      naplo(2, 1, 1, 1, "2015-07-01", 99),
      naplo(2, 77, 1, 1, "2015-05-13", 50),   // unknown worker: no row
      naplo(888, 1, 1, 1, "2015-05-05", 10),  // unknown client: no row
      // Client 1 (in care since 2014), Z73 since 2015-05-01.
      naplo(1, 2, 4, 2, "2015-04-15", 45),
      naplo(1, 1, 4, 1, "2015-06-10", 20),
      naplo(1, 1, 4, 1, "2015-06-11", 20),
      QStringLiteral("INSERT INTO UGYFELBNO (ID_UGYFEL, ID_BNO, KEZDET, VEGE) "
                     "VALUES (1, 4, '2015-05-01', NULL)"),
      QStringLiteral("INSERT INTO UGYFELBNO (ID_UGYFEL, ID_BNO, KEZDET, VEGE) "
                     "VALUES (2, 1, NULL, NULL)"),
  }));
  // Window 2015-04-01 .. 2015-06-30. Client 2: 10 May .. 30 June = 52 days;
  // client 1 from the code's start, 1 May .. 30 June = 61 days.
  QCOMPARE(rows(diarySelect("2015-04-01", "2015-06-30")),
           QStringLiteral(
               "1|F20|2|12|Tóth Gábor|1|Kovács Anna|70|25|0|0|0|0|10|0|105|"
               "2015-05-10|2015-06-30|52|-|1|F20 - F32|6; "
               "4|Z73|1|11|Nagy Ilona|1|Kovács Anna|40|0|0|0|0|0|0|0|40|"
               "2015-05-01|2015-06-30|61|-|1|Z73|2; "
               "4|Z73|1|11|Nagy Ilona|2|Bodnár Béla|0|45|0|0|0|0|0|0|45|"
               "2015-05-01|2015-06-30|61|-|1|Z73|1"));
}

void TestProcedures::diaryHalfYearNameAndSubsidyChange() {
  QVERIFY(runAll({
      // Client 3 was renamed on 2016-04-10; subsidised (flag 1) until the
      // end of February, flag 0 from 1 March; discharged on 2016-05-20.
      QStringLiteral("INSERT INTO ARCHIVUM (TABLA, ID_HIVATKOZAS, INFORMACIO, ERTEK, DATUM, "
                     "IDOPONT) VALUES (1, 3, 1, 'Fekete Éva', '2016-04-10', '10:00:00')"),
      QStringLiteral("INSERT INTO UGYFELTAMOGATAS VALUES (3, 1, '2015-01-01', '2016-02-29')"),
      QStringLiteral("INSERT INTO UGYFELTAMOGATAS VALUES (3, 0, '2016-03-01', '2016-12-31')"),
      naplo(3, 1, 2, 1, "2016-02-10", 30),  // half-year column 5
      naplo(3, 1, 2, 3, "2016-03-15", 60),  // column 12: R_SZOLGALTATAS8
      naplo(3, 1, 2, 5, "2016-04-20", 15),  // column 7: R_SZOLGALTATAS3
      naplo(3, 1, 2, 4, "2016-05-02", 10),  // no half-year column
  }));
  // One row per (flag, name) of the event days, each with the minutes and
  // events of its own days; the days narrowed by the period of the row's
  // flag: flag 1 1 Jan .. 29 Feb = 60, flag 0 1 Mar .. 20 May = 81.
  QCOMPARE(rows(diarySelect("2016-01-01", "2016-06-30")),
           QStringLiteral("2|F25|3|13|Fekete Éva|1|Kovács Anna|30|0|0|0|0|0|0|0|30|"
                          "2016-01-01|2016-02-29|60|-|1|F20 - F32|1; "
                          "2|F25|3|13|Fekete Éva|1|Kovács Anna|0|0|0|0|0|0|0|60|60|"
                          "2016-03-01|2016-05-20|81|-|0|F20 - F32|1; "
                          "2|F25|3|13|Kiss Éva|1|Kovács Anna|0|0|15|0|0|0|0|0|15|"
                          "2016-03-01|2016-05-20|81|-|0|F20 - F32|2"));
}

// A client renamed, a client whose subsidy flag changes and a client with
// both inside the period: each row of the diary carries the events of the
// days on which the client had that row's name and flag, so that the rows
// add up to the care rows of the period, each event counted once.
void TestProcedures::diaryCountsEachEventOnce_data() {
  QTest::addColumn<QStringList>("data");
  QTest::addColumn<QString>("from");
  QTest::addColumn<QString>("to");
  // R_UGYFEL|R_UGYFELNEV|R_ALKALMAZOTT|R_TAMOGATAS|R_SZOLGALTATAS1..8|
  // R_MENNYISEG|R_TALAKOZAS|R_NAPOK, flag 1 first
  QTest::addColumn<QString>("expected");

  // Client 1 renamed on 2024-05-20 (the old name holds on that day): 45 and
  // 20 minutes under the old name, 35 under the new one.
  const QStringList renamed{
      QStringLiteral("INSERT INTO ARCHIVUM (TABLA, ID_HIVATKOZAS, INFORMACIO, ERTEK, DATUM, "
                     "IDOPONT) VALUES (1, 1, 1, 'Kovács Ilona', '2024-05-20', '09:00:00')"),
      naplo(1, 1, 1, 1, "2024-02-12", 45), naplo(1, 1, 1, 2, "2024-05-20", 20),
      naplo(1, 1, 1, 1, "2024-06-03", 35)};
  const QString renamedRows = QStringLiteral(
      "1|Kovács Ilona|1|1|45|20|0|0|0|0|0|0|65|2|182; "
      "1|Nagy Ilona|1|1|35|0|0|0|0|0|0|0|35|1|182");
  // Client 2 subsidised until 31 March, not from 1 April; the event of a
  // service without a half-year column (4) is counted without minutes.
  const QStringList reflagged{
      QStringLiteral("INSERT INTO UGYFELTAMOGATAS VALUES (2, 1, '2024-01-01', '2024-03-31')"),
      QStringLiteral("INSERT INTO UGYFELTAMOGATAS VALUES (2, 0, '2024-04-01', '2024-12-31')"),
      naplo(2, 2, 4, 1, "2024-01-15", 30), naplo(2, 2, 4, 3, "2024-03-31", 60),
      naplo(2, 2, 4, 2, "2024-04-01", 25), naplo(2, 2, 4, 4, "2024-06-30", 10)};
  const QString reflaggedSubsidised =
      QStringLiteral("2|Tóth Gábor|2|1|30|0|0|0|0|0|0|60|90|2|91");
  const QString reflaggedOther = QStringLiteral("2|Tóth Gábor|2|0|0|25|0|0|0|0|0|0|25|2|91");
  // Client 5 renamed on 2024-03-10 and subsidised until 30 April, with two
  // workers after the change; an event of an unknown service is nowhere.
  const QStringList both{
      QStringLiteral("INSERT INTO ARCHIVUM (TABLA, ID_HIVATKOZAS, INFORMACIO, ERTEK, DATUM, "
                     "IDOPONT) VALUES (1, 5, 1, 'Fehér Zsófia', '2024-03-10', '09:00:00')"),
      QStringLiteral("INSERT INTO UGYFELTAMOGATAS VALUES (5, 1, '2017-01-01', '2024-04-30')"),
      QStringLiteral("INSERT INTO UGYFELTAMOGATAS VALUES (5, 0, '2024-05-01', '2024-12-31')"),
      naplo(5, 4, 3, 1, "2024-02-01", 40), naplo(5, 4, 3, 5, "2024-03-10", 15),
      naplo(5, 4, 3, 2, "2024-04-02", 50), naplo(5, 4, 3, 1, "2024-05-15", 25),
      naplo(5, 1, 3, 1, "2024-05-16", 5),  naplo(5, 4, 3, 99, "2024-06-01", 7)};
  const QString bothSubsidised = QStringLiteral(
      "5|Fehér Zsófia|4|1|40|0|15|0|0|0|0|0|55|2|121; "
      "5|Molnár Zsófia|4|1|0|50|0|0|0|0|0|0|50|1|121");
  const QString bothOther = QStringLiteral(
      "5|Molnár Zsófia|1|0|5|0|0|0|0|0|0|0|5|1|61; "
      "5|Molnár Zsófia|4|0|25|0|0|0|0|0|0|0|25|1|61");

  QTest::newRow("renamed (the worked case)")
      << renamed << "2024-01-01" << "2024-06-30" << renamedRows;
  QTest::newRow("subsidy flag changed")
      << reflagged << "2024-01-01" << "2024-06-30"
      << reflaggedSubsidised + QStringLiteral("; ") + reflaggedOther;
  QTest::newRow("renamed and flag changed")
      << both << "2024-01-01" << "2024-06-30"
      << bothSubsidised + QStringLiteral("; ") + bothOther;
  QTest::newRow("all three")
      << renamed + reflagged + both << "2024-01-01" << "2024-06-30"
      << renamedRows + QStringLiteral("; ") + reflaggedSubsidised + QStringLiteral("; ") +
             bothSubsidised + QStringLiteral("; ") + reflaggedOther + QStringLiteral("; ") +
             bothOther;
  // Before 2016 (quarterly columns): service 5 has column 12, which the
  // quarterly diary does not have; service 4 is column 11.
  QTest::newRow("renamed inside a quarter of 2015")
      << QStringList{QStringLiteral("INSERT INTO ARCHIVUM (TABLA, ID_HIVATKOZAS, INFORMACIO, "
                                    "ERTEK, DATUM, IDOPONT) VALUES (1, 1, 1, 'Kovács Ilona', "
                                    "'2015-05-20', '09:00:00')"),
                     naplo(1, 1, 1, 1, "2015-04-10", 45), naplo(1, 1, 1, 5, "2015-05-05", 20),
                     naplo(1, 1, 1, 4, "2015-06-03", 35)}
      << "2015-04-01" << "2015-06-30"
      << "1|Kovács Ilona|1|1|45|0|0|0|0|0|0|0|45|2|91; "
         "1|Nagy Ilona|1|1|0|0|0|0|0|0|35|0|35|1|91";
  QTest::newRow("part of a half-year")
      << renamed + reflagged << "2024-02-01" << "2024-05-31"
      << "1|Kovács Ilona|1|1|45|20|0|0|0|0|0|0|65|2|121; "
         "2|Tóth Gábor|2|1|0|0|0|0|0|0|0|60|60|1|60; "
         "2|Tóth Gábor|2|0|0|25|0|0|0|0|0|0|25|1|61";
}

void TestProcedures::diaryCountsEachEventOnce() {
  QFETCH(QStringList, data);
  QFETCH(QString, from);
  QFETCH(QString, to);
  QFETCH(QString, expected);
  QVERIFY(runAll(data));
  QCOMPARE(rows(QStringLiteral("SELECT R_UGYFEL, R_UGYFELNEV, R_ALKALMAZOTT, R_TAMOGATAS, %1, "
                               "R_MENNYISEG, R_TALAKOZAS, R_NAPOK "
                               "FROM GET_GONDOZASI_ESEMENYNAPLO('%2', '%3') "
                               "ORDER BY R_TAMOGATAS DESC, R_UGYFEL, R_UGYFELNEV, R_ALKALMAZOTT")
                    .arg(cols(QStringLiteral("R_SZOLGALTATAS"), 1, 8), from, to)),
           expected);
  // the rows add up to the care rows of the period
  QCOMPARE(diaryTotals(from, to), careRowTotals(from, to));
}

void TestProcedures::diaryWindow_data() {
  QTest::addColumn<QString>("from");
  QTest::addColumn<QString>("to");
  QTest::addColumn<int>("client");
  QTest::addColumn<QString>("eventDate");
  QTest::addColumn<QString>("expected");  // R_KEZDETE|R_VEGE|R_NAPOK

  // Client 1: in care since 2014, not discharged. Client 4: admitted
  // 2016-07-01, discharged 2015-12-31 (both outside the window).
  QTest::newRow("quarter months: the whole quarter")
      << "2015-01-15" << "2015-03-20" << 1 << "2015-02-02" << "2015-01-01|2015-03-31|90";
  QTest::newRow("half-year before 2016: the period")
      << "2015-01-01" << "2015-06-30" << 1 << "2015-02-02" << "2015-01-01|2015-06-30|181";
  QTest::newRow("quarter ending in a later year")
      << "2015-10-01" << "2016-12-31" << 1 << "2016-08-08" << "2015-10-01|2016-12-31|458";
  QTest::newRow("second half-year")
      << "2016-07-01" << "2016-12-31" << 1 << "2016-08-08" << "2016-07-01|2016-12-31|184";
  QTest::newRow("quarter from 2016: the period")
      << "2016-04-01" << "2016-06-30" << 1 << "2016-05-05" << "2016-04-01|2016-06-30|91";
  QTest::newRow("admitted after, discharged before the window")
      << "2016-02-01" << "2016-04-30" << 4 << "2016-03-03" << "2016-02-01|2016-04-30|90";
  // Client 5 has code F20 from 2017-09-01 on (diaryWindow adds it), yet
  // care of that code in the first half-year: the window narrows to
  // nothing and counts no days, not minus 62, with no first and last day.
  QTest::newRow("care before the code was given")
      << "2017-01-01" << "2017-06-30" << 5 << "2017-03-03" << "-|-|0";
}

void TestProcedures::diaryWindow() {
  QFETCH(QString, from);
  QFETCH(QString, to);
  QFETCH(int, client);
  QFETCH(QString, eventDate);
  QFETCH(QString, expected);
  QVERIFY(run(QStringLiteral("INSERT INTO UGYFELBNO (ID_UGYFEL, ID_BNO, KEZDET, VEGE) "
                             "VALUES (5, 1, '2017-09-01', NULL)")));
  QVERIFY(run(naplo(client, 1, 1, 1, qPrintable(eventDate), 30)));
  QCOMPARE(rows(QStringLiteral("SELECT R_KEZDETE, R_VEGE, R_NAPOK FROM "
                               "GET_GONDOZASI_ESEMENYNAPLO('%1', '%2')")
                    .arg(from, to)),
           expected);
}

void TestProcedures::diaryRegisterNumber_data() {
  QTest::addColumn<QString>("textual");
  QTest::addColumn<QString>("expected");
  QTest::newRow("numeric") << "0" << "12";
  QTest::newRow("textual") << "1" << "A-12";
  QTest::newRow("not set") << "NULL" << "A-12";
}

void TestProcedures::diaryRegisterNumber() {
  QFETCH(QString, textual);
  QFETCH(QString, expected);
  QVERIFY(runAll({
      QStringLiteral("UPDATE OPCIO SET SZOVEGES_NYILVSZAM = %1").arg(textual),
      naplo(2, 1, 1, 1, "2016-03-03", 30),
  }));
  QCOMPARE(rows(QStringLiteral("SELECT R_UGYFEL_SORSZAM FROM "
                               "GET_GONDOZASI_ESEMENYNAPLO('2016-01-01', '2016-06-30')")),
           expected);
}

void TestProcedures::diaryTwoSubsidyPeriodsOfOneFlag() {
  // Client 5 has two flag-1 periods that both cover 2017-03-15. The diary
  // still comes out; the row counts the days of both, those they share
  // once (1 February .. 30 June). The next client, without periods, keeps
  // its own window.
  QVERIFY(runAll({
      QStringLiteral("INSERT INTO UGYFELTAMOGATAS VALUES (5, 1, '2017-03-01', '2017-08-31')"),
      QStringLiteral("INSERT INTO UGYFELTAMOGATAS VALUES (5, 1, '2017-02-01', '2017-04-30')"),
      naplo(5, 1, 1, 1, "2017-03-15", 20),
      naplo(2, 2, 4, 2, "2017-05-05", 30),
  }));
  QCOMPARE(rows(QStringLiteral("SELECT * FROM GET_UGYFEL_TAMOGATAS('2017-03-15', 5)")),
           QStringLiteral("1"));
  QCOMPARE(rows(diarySelect("2017-01-01", "2017-06-30")),
           QStringLiteral(
               "1|F20|5|15|Molnár Zsófia|1|Kovács Anna|20|0|0|0|0|0|0|0|20|"
               "2017-02-01|2017-06-30|150|-|1|F20 - F32|1; "
               "4|Z73|2|12|Tóth Gábor|2|Bodnár Béla|0|30|0|0|0|0|0|0|30|"
               "2017-01-01|2017-06-30|181|-|1|Z73|1"));
}

// The clients of SubsidyPeriodCases.h (one subsidy period; several of one
// flag, in one year and a year each; alternating flags; overlapping
// periods; an open period; care outside every period; no period; admitted
// and discharged inside): each diary row of the first half of 2024 counts
// the days of its window inside the periods of its flag, each day once,
// from the first to the last of them; none left: 0 days, no first and last
// day.
void TestProcedures::diarySubsidyPeriods_data() {
  QTest::addColumn<QStringList>("data");
  QTest::addColumn<QString>("expected");  // R_TAMOGATAS|R_KEZDETE|R_VEGE|R_NAPOK
  for (const subsidyperiods::Case& c : subsidyperiods::Cases(1, 1)) {
    QStringList rows;
    for (const subsidyperiods::DiaryRow& r : c.rows)
      rows << QStringLiteral("%1|%2|%3|%4")
                  .arg(r.flag)
                  .arg(r.first.isEmpty() ? QStringLiteral("-") : r.first,
                       r.last.isEmpty() ? QStringLiteral("-") : r.last)
                  .arg(r.days);
    QTest::newRow(c.tag) << c.statements << rows.join(QStringLiteral("; "));
  }
  // Without an admission date the days are not known; the last day is the
  // last of the flag's periods (January .. February, April .. May).
  QTest::newRow("no admission date")
      << QStringList{QStringLiteral("INSERT INTO UGYFEL (ID_UGYFEL, SORSZAM, NEV, BELEPES, "
                                    "TAMOGATAS, NEME) VALUES (50, 50, 'Próba Pál', NULL, 1, 0)"),
                     QStringLiteral("INSERT INTO UGYFELTAMOGATAS VALUES (50, 1, '2024-01-01', "
                                    "'2024-02-29')"),
                     QStringLiteral("INSERT INTO UGYFELTAMOGATAS VALUES (50, 1, '2024-04-01', "
                                    "'2024-05-31')"),
                     naplo(50, 1, 1, 1, "2024-03-10")}
      << "1|-|2024-05-31|-";
  // A client without a flag of its own reads as not subsidised, as the
  // diary groups it: its event outside every period (January) is narrowed
  // by the periods of flag 0 (March .. April, 61 days) as its event in
  // March is, so the two rows, which the diary counts as one client of one
  // group, count the same days whichever of them comes first.
  QTest::newRow("no flag of its own, a period of flag 0")
      << QStringList{QStringLiteral("INSERT INTO UGYFEL (ID_UGYFEL, SORSZAM, NEV, BELEPES, "
                                    "TAMOGATAS, NEME) VALUES (50, 50, 'Próba Pál', '2020-01-01', "
                                    "NULL, 0)"),
                     QStringLiteral("INSERT INTO UGYFELTAMOGATAS VALUES (50, 0, '2024-03-01', "
                                    "'2024-04-30')"),
                     naplo(50, 1, 1, 1, "2024-01-15"), naplo(50, 1, 1, 1, "2024-03-15")}
      << "0|2024-03-01|2024-04-30|61; -|2024-03-01|2024-04-30|61";
}

void TestProcedures::diarySubsidyPeriods() {
  QFETCH(QStringList, data);
  QFETCH(QString, expected);
  QVERIFY(runAll(data));
  QCOMPARE(rows(QStringLiteral("SELECT R_TAMOGATAS, R_KEZDETE, R_VEGE, R_NAPOK FROM "
                               "GET_GONDOZASI_ESEMENYNAPLO('2024-01-01', '2024-06-30') "
                               "WHERE R_UGYFEL = %1 ORDER BY R_TAMOGATAS DESC")
                    .arg(subsidyperiods::kClient)),
           expected);
}

// ---------------------------------------------------------------- day care
// Visits (service: client, day): 1 (always valid): c1 and c2 2019-12-24,
// c1 2020-01-02, c1 twice and c2 on 2020-03-05, c1 2020-04-01, 2020-04-05
// 2020-12-02 and 2021-01-04; 2 (always): c1 2020-03-10 and 2020-03-31, c3 2020-03-02;
// 4 (until 2020-03-15): c1 2020-03-10, c4 2020-03-12; 5 (from 2020-05-15):
// c2 2020-05-20.

void TestProcedures::dayCareMonthDiary_data() {
  QTest::addColumn<int>("client");
  QTest::addColumn<QString>("from");
  QTest::addColumn<QString>("to");
  QTest::addColumn<QString>("expected");  // client|name|service|name|total|day=count...

  QTest::newRow("March: the ended service is left out")
      << 1 << "2020-03-01" << "2020-03-31"
      << "1|Nagy Ilona|1|Gondozás|2|5=2; 1|Nagy Ilona|2|Tanácsadás|2|10=1|31=1; "
         "1|Nagy Ilona|3|Esetkezelés|0";
  QTest::newRow("before the service ended")
      << 1 << "2020-03-01" << "2020-03-14"
      << "1|Nagy Ilona|1|Gondozás|2|5=2; 1|Nagy Ilona|2|Tanácsadás|1|10=1; "
         "1|Nagy Ilona|3|Esetkezelés|0; 1|Nagy Ilona|4|Megkeresés|1|10=1";
  QTest::newRow("two months: the later day wins its column")
      << 1 << "2020-03-01" << "2020-04-30"
      << "1|Nagy Ilona|1|Gondozás|4|1=1|5=1; 1|Nagy Ilona|2|Tanácsadás|2|10=1|31=1; "
         "1|Nagy Ilona|3|Esetkezelés|0";
  QTest::newRow("unknown client")
      << 999 << "2020-03-01" << "2020-03-31"
      << "999|-|1|Gondozás|0; 999|-|2|Tanácsadás|0; 999|-|3|Esetkezelés|0";
  QTest::newRow("start after end")
      << 1 << "2020-03-31" << "2020-03-01"
      << "1|Nagy Ilona|1|Gondozás|0; 1|Nagy Ilona|2|Tanácsadás|0; "
         "1|Nagy Ilona|3|Esetkezelés|0; 1|Nagy Ilona|4|Megkeresés|0";
}

void TestProcedures::dayCareMonthDiary() {
  QFETCH(int, client);
  QFETCH(QString, from);
  QFETCH(QString, to);
  QFETCH(QString, expected);
  QVERIFY(runAll(dayCareVisits()));
  QCOMPARE(rows(QStringLiteral("SELECT R_UGYFEL, R_UGYFELNEV, R_SZOLGALTATAS, R_SZOLGALTATASNEV, "
                               "R_OSSZESEN, %1 FROM NAPPLAI_ESEMNYNAPLO(%2, '%3', '%4') "
                               "ORDER BY R_SZOLGALTATAS")
                    .arg(cols(QStringLiteral("R_"), 1, 31)).arg(client).arg(from, to),
                5),
           expected);
}

void TestProcedures::dayCareClientYear_data() {
  QTest::addColumn<int>("client");
  QTest::addColumn<QString>("from");
  QTest::addColumn<QString>("to");
  QTest::addColumn<QString>("expected");  // client|name|service|name|total|month=count...

  QTest::newRow("one year")
      << 1 << "2020-01-01" << "2020-12-31"
      << "1|Nagy Ilona|1|Gondozás|6|1=1|3=2|4=2|12=1; 1|Nagy Ilona|2|Tanácsadás|2|3=2; "
         "1|Nagy Ilona|3|Esetkezelés|0";
  QTest::newRow("two years: December of both in one column")
      << 1 << "2019-12-01" << "2020-12-31"
      << "1|Nagy Ilona|1|Gondozás|7|1=1|3=2|4=2|12=2; 1|Nagy Ilona|2|Tanácsadás|2|3=2; "
         "1|Nagy Ilona|3|Esetkezelés|0";
  QTest::newRow("visit of a service not valid all year")
      << 2 << "2020-01-01" << "2020-12-31"
      << "2|Tóth Gábor|1|Gondozás|1|3=1; 2|Tóth Gábor|2|Tanácsadás|0; "
         "2|Tóth Gábor|3|Esetkezelés|0";
}

void TestProcedures::dayCareClientYear() {
  QFETCH(int, client);
  QFETCH(QString, from);
  QFETCH(QString, to);
  QFETCH(QString, expected);
  QVERIFY(runAll(dayCareVisits()));
  QCOMPARE(rows(QStringLiteral("SELECT R_UGYFEL, R_UGYFELNEV, R_SZOLGALTATAS, R_SZOLGALTATASNEV, "
                               "R_OSSZESEN, %1 FROM NAPPLAI_ESEMNYNAPLO_HAVI(%2, '%3', '%4') "
                               "ORDER BY R_SZOLGALTATAS")
                    .arg(cols(QStringLiteral("R_"), 1, 12)).arg(client).arg(from, to),
                5),
           expected);
}

void TestProcedures::dayCareAllClientsYear_data() {
  QTest::addColumn<QString>("from");
  QTest::addColumn<QString>("to");
  QTest::addColumn<QString>("expected");  // service|name|total|month=count...

  QTest::newRow("one year")
      << "2020-01-01" << "2020-12-31"
      << "1|Gondozás|7|1=1|3=3|4=2|12=1; 2|Tanácsadás|3|3=3; 3|Esetkezelés|0";
  QTest::newRow("from the new service's first day")
      << "2020-05-15" << "2020-12-31"
      << "1|Gondozás|1|12=1; 2|Tanácsadás|0; 3|Esetkezelés|0; 5|Készségfejlesztés|1|5=1";
  QTest::newRow("two years")
      << "2019-12-01" << "2020-12-31"
      << "1|Gondozás|9|1=1|3=3|4=2|12=3; 2|Tanácsadás|3|3=3; 3|Esetkezelés|0";
}

void TestProcedures::dayCareAllClientsYear() {
  QFETCH(QString, from);
  QFETCH(QString, to);
  QFETCH(QString, expected);
  QVERIFY(runAll(dayCareVisits()));
  QCOMPARE(rows(QStringLiteral("SELECT R_SZOLGALTATAS, R_SZOLGALTATASNEV, R_OSSZESEN, %1 "
                               "FROM NAPPLAI_ESEMNYNAPLO_EVES('%2', '%3') ORDER BY R_SZOLGALTATAS")
                    .arg(cols(QStringLiteral("R_"), 1, 12), from, to),
                3),
           expected);
}

void TestProcedures::dayCareMonthlySheet_data() {
  QTest::addColumn<QString>("from");
  QTest::addColumn<QString>("to");
  QTest::addColumn<QString>("expected");  // year|month|total|day=clients...

  // March: c3 on the 2nd, c1 and c2 on the 5th, c1 on the 10th and 31st;
  // c4 came only to the service that ended on the 15th.
  QTest::newRow("March") << "2020-03-01" << "2020-03-31" << "2020|3|3|2=1|5=2|10=1|31=1";
  QTest::newRow("part of March: total of the whole month")
      << "2020-03-05" << "2020-03-09" << "2020|3|4|5=2";
  QTest::newRow("two months, two rows")
      << "2019-12-01" << "2020-01-31" << "2019|12|2|24=2; 2020|1|1|2=1";
  QTest::newRow("no visits") << "2021-02-01" << "2021-02-28" << "-|0|0";
  QTest::newRow("start after end") << "2020-03-31" << "2020-03-01" << "-|0|0";
}

void TestProcedures::dayCareMonthlySheet() {
  QFETCH(QString, from);
  QFETCH(QString, to);
  QFETCH(QString, expected);
  QVERIFY(runAll(dayCareVisits()));
  QCOMPARE(rows(QStringLiteral("SELECT R_EV, R_HONAP, R_OSSZESEN, %1 "
                               "FROM NAPPLAI_HAVI_OSSZESITO('%2', '%3')")
                    .arg(cols(QStringLiteral("R_"), 1, 31), from, to),
                3),
           expected);
}

// ---------------------------------------------------------------- group entry

void TestProcedures::groupEntryPerDay_data() {
  QTest::addColumn<QString>("date");
  QTest::addColumn<QString>("expected");  // client|column 1..12, header first

  // Services in SORREND: 2, 1, 3, then 4 (until 2020-03-15) or 5 (from
  // 2020-05-15).
  const QString zeros = QStringLiteral("|0|0|0|0|0|0|0|0");
  QTest::newRow("two services on one day")
      << "2020-03-10"
      << "-1|2|1|3|4|-|-|-|-|-|-|-|-; 1|1|0|0|1" + zeros + "; 2|0|0|0|0" + zeros +
             "; 3|0|0|0|0" + zeros + "; 4|0|0|0|0" + zeros + "; 5|0|0|0|0" + zeros;
  QTest::newRow("two clients, one twice")
      << "2020-03-05"
      << "-1|2|1|3|4|-|-|-|-|-|-|-|-; 1|0|2|0|0" + zeros + "; 2|0|1|0|0" + zeros +
             "; 3|0|0|0|0" + zeros + "; 4|0|0|0|0" + zeros + "; 5|0|0|0|0" + zeros;
  QTest::newRow("after one service ended and another began")
      << "2020-05-20"
      << "-1|2|1|3|5|-|-|-|-|-|-|-|-; 1|0|0|0|0" + zeros + "; 2|0|0|0|1" + zeros +
             "; 3|0|0|0|0" + zeros + "; 4|0|0|0|0" + zeros + "; 5|0|0|0|0" + zeros;
}

void TestProcedures::groupEntryPerDay() {
  QFETCH(QString, date);
  QFETCH(QString, expected);
  QVERIFY(runAll(dayCareVisits()));
  const QString select =
      QStringLiteral("SELECT %2R_UGYFEL, %1 FROM GET_CSOPORTOS_NAPLO_NAPI('%3')")
          .arg(cols(QStringLiteral("R_SZOLGALTATAS"), 1, 12));
  // The header row comes first.
  QCOMPARE(rows(select.arg(QStringLiteral("FIRST 1 "), date)),
           expected.section(QStringLiteral("; "), 0, 0));
  QCOMPARE(rows(select.arg(QString(), date) + QStringLiteral(" ORDER BY R_UGYFEL")), expected);
}

void TestProcedures::groupEntryThirteenServices() {
  // Nine more services after the four valid on 2020-03-10: the 13th (28)
  // has no column, and its visit is counted nowhere.
  QStringList statements = dayCareVisits();
  for (int id = 20; id <= 28; ++id)
    statements << QStringLiteral("INSERT INTO SZOLGALTATAS (ID_SZOLGALTATAS, NEV, SORREND) "
                                 "VALUES (%1, 'Szolgáltatás %1', %2)")
                      .arg(id)
                      .arg(id - 10);
  statements << naplo(1, 1, 1, 27, "2020-03-10") << naplo(1, 1, 1, 28, "2020-03-10");
  QVERIFY(runAll(statements));
  QCOMPARE(rows(QStringLiteral("SELECT R_UGYFEL, %1 FROM GET_CSOPORTOS_NAPLO_NAPI('2020-03-10') "
                               "WHERE R_UGYFEL IN (-1, 1) ORDER BY R_UGYFEL")
                    .arg(cols(QStringLiteral("R_SZOLGALTATAS"), 1, 12))),
           QStringLiteral("-1|2|1|3|4|20|21|22|23|24|25|26|27; 1|1|0|0|1|0|0|0|0|0|0|0|1"));
}

void TestProcedures::groupEntryPerClient_data() {
  QTest::addColumn<int>("client");
  QTest::addColumn<QString>("from");
  QTest::addColumn<QString>("to");
  QTest::addColumn<QString>("header");     // columns 1..12
  QTest::addColumn<int>("days");           // day rows after the header
  QTest::addColumn<QString>("nonEmpty");   // day|columns 1..12 of rows with a count

  const QString tail = QStringLiteral("|0|0|0|0|0|0|0|0");
  // In March service 4 ends on the 15th: not valid over the month, so its
  // visit on the 10th is in no column.
  QTest::newRow("March")
      << 1 << "2020-03-01" << "2020-03-31" << "2|1|3|-|-|-|-|-|-|-|-|-" << 31
      << "2020-03-05|0|2|0|0" + tail + "; 2020-03-10|1|0|0|0" + tail +
             "; 2020-03-31|1|0|0|0" + tail;
  QTest::newRow("first half of March")
      << 1 << "2020-03-01" << "2020-03-14" << "2|1|3|4|-|-|-|-|-|-|-|-" << 14
      << "2020-03-05|0|2|0|0" + tail + "; 2020-03-10|1|0|0|1" + tail;
  QTest::newRow("May: service starting mid-month has no column")
      << 2 << "2020-05-01" << "2020-05-31" << "2|1|3|-|-|-|-|-|-|-|-|-" << 31 << "";
  QTest::newRow("start after end: header only")
      << 1 << "2020-03-31" << "2020-03-01" << "2|1|3|4|-|-|-|-|-|-|-|-" << 0 << "";
}

void TestProcedures::groupEntryPerClient() {
  QFETCH(int, client);
  QFETCH(QString, from);
  QFETCH(QString, to);
  QFETCH(QString, header);
  QFETCH(int, days);
  QFETCH(QString, nonEmpty);
  QVERIFY(runAll(dayCareVisits()));

  QSqlQuery q(db_);
  q.setForwardOnly(true);
  QVERIFY2(q.exec(QStringLiteral("SELECT R_DATUM, %1 FROM GET_CSOPORTOS_NAPLO_UGYFEL(%2, '%3', '%4')")
                      .arg(cols(QStringLiteral("R_SZOLGALTATAS"), 1, 12))
                      .arg(client)
                      .arg(from, to)),
           qPrintable(q.lastError().text()));
  QVERIFY(q.next());
  QVERIFY(q.isNull(0));
  QCOMPARE(rowText(q).mid(2), header);  // past the NULL date

  // Then every day of the period in order, with 0 where nothing was given.
  QDate expectedDay = QDate::fromString(from, Qt::ISODate);
  QStringList withCounts;
  int dayRows = 0;
  while (q.next()) {
    QCOMPARE(q.value(0).toDate(), expectedDay);
    expectedDay = expectedDay.addDays(1);
    ++dayRows;
    bool any = false;
    for (int i = 1; i <= 12; ++i) {
      QVERIFY2(!q.isNull(i), qPrintable(rowText(q)));
      any = any || q.value(i).toInt() != 0;
    }
    if (any) withCounts << rowText(q);
  }
  QCOMPARE(dayRows, days);
  QCOMPARE(withCounts.join(QStringLiteral("; ")), nonEmpty);
}

QTEST_GUILESS_MAIN(TestProcedures)
#include "tst_procedures.moc"
