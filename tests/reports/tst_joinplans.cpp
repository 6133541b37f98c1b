// The statements that join the care rows with the clients' attributes
// (the procedure UGYFELLISTA) find a client's care rows of the period
// through the index by client and date alone: the quarterly report's new
// and old clients as the database stores them (the users' own SQL), and
// the general query's statements with any client attribute. A lookup that
// also goes through the date index reads every care row of the period once
// per client, so its time grows with clients times care rows.
//
// The plans are read with the index statistics as a new database has them
// (made on an empty table), as an older database gets them (the index made
// at connect over rows already there), and refreshed over all the indexes
// (as after a restore).

#include <QtTest>
#include <memory>

#include "DmFixture.h"
#include "QueryPlan.h"
#include "StatisztikaSql.h"
#include "Udm.h"

using S = QString;

namespace {

const char* const kNaploIndexes[] = {"PK_NAPLO",   "IDX_NAPLO1", "IDX_NAPLO2", "IDX_NAPLO3",
                                     "IDX_NAPLO4", "IDX_NAPLO5", "IDX_NAPLO6"};

enum class Statistics { AsMade, IndexMadeOverRows, Refreshed };

}  // namespace

class TstJoinPlans : public QObject {
  Q_OBJECT

  std::unique_ptr<Tdm> dm_;

  static void Exec(const QString& sql) {
    if (!dm->ExecSql(sql)) qFatal("statement failed: %s", qPrintable(sql));
  }

  // 400 clients, 30 care rows each spread over 2025.
  static void Fill() {
    Exec(S("EXECUTE BLOCK AS DECLARE I INTEGER = 1; BEGIN "
           "INSERT INTO BNO (ID_BNO, KOD, NEV) VALUES (1, 'F20', 'Skizofrénia'); "
           "INSERT INTO ALKALMAZOTT (ID_ALKALMAZOTT, NEV) VALUES (1, 'Gondozó Gáspár'); "
           "INSERT INTO ELETKOR_TARTOMANY (ID_ELETKOR_TARTOMANY, NEV, ELETKOR_TOL, ELETKOR_IG) "
           "VALUES (1, 'Felnőtt', 18, 120); "
           "WHILE (I <= 400) DO BEGIN "
           "INSERT INTO UGYFEL (ID_UGYFEL, SORSZAM, NEV, TAJSZAM, SZULETESIIDO, BELEPES, NEME) "
           "VALUES (:I, :I, 'Ügyfél ' || :I, LPAD(:I, 9, '0'), "
           "DATEADD(MOD(:I * 37, 20000) DAY TO DATE '1940-01-01'), "
           "DATEADD(MOD(:I, 3000) DAY TO DATE '2017-01-01'), MOD(:I, 2)); "
           "I = I + 1; END "
           "I = 1; WHILE (I <= 12000) DO BEGIN "
           "INSERT INTO NAPLO (ID_UGYFEL, ID_ALKALMAZOTT, ID_BNO, ID_SZOLGALTATAS, DATUM, "
           "MENNYISEG, TAMOGATAS) VALUES (1 + MOD(:I, 400), 1, 1, 100 + MOD(:I, 5), "
           "DATEADD(MOD(:I, 365) DAY TO DATE '2025-01-01'), 30, 1); "
           "I = I + 1; END END"));
  }

  // Returns the messages of the data module (none when all went well).
  static QStringList SetStatistics(Statistics s) {
    QStringList messages;
    const auto shown = dm->showMessage;
    dm->showMessage = [&messages](const QString& t) { messages << t; };
    if (s == Statistics::IndexMadeOverRows) {
      // An older database: the index comes at connect, over its rows.
      dm->ExecSql(S("DROP INDEX IDX_NAPLO6"));
      dm->KeepObjectsCurrent();
    } else if (s == Statistics::Refreshed) {
      for (const char* index : kNaploIndexes)
        dm->ExecSql(S("SET STATISTICS INDEX %1").arg(QString::fromLatin1(index)));
    }
    dm->showMessage = shown;
    return messages;
  }

  static QString Statistic(const statisztika::Filters& base, int breakdown1, int sex = 0,
                           int status = 0) {
    statisztika::Filters f = base;
    f.breakdown1 = breakdown1;
    f.sex = sex;
    f.status = status;
    return statisztika::BuildQuery(f).sql;
  }

 private Q_SLOTS:
  void init() {
    dm_ = testdb::openDm(testdb::copyOfUpgraded(S("joinplans")));
    Fill();
  }
  void cleanup() { dm_.reset(); }

  void careRowsOfAClientByClientAndDate_data() {
    QTest::addColumn<int>("statistics");
    QTest::newRow("statistics of a new database") << int(Statistics::AsMade);
    QTest::newRow("index made over existing rows") << int(Statistics::IndexMadeOverRows);
    QTest::newRow("statistics refreshed") << int(Statistics::Refreshed);
  }
  void careRowsOfAClientByClientAndDate() {
    QFETCH(int, statistics);
    const QStringList messages = SetStatistics(Statistics(statistics));
    QVERIFY2(messages.isEmpty(), qPrintable(messages.join('\n')));

    QStringList statements;
    // The quarterly report's new and old clients, as the database holds
    // them.
    for (int row : {5, 6}) {
      const QString sql =
          dm->SelectValue(S("SELECT SQL FROM LISTATETEL WHERE ID_LISTATETEL = %1").arg(row), S(""))
              .toString();
      QVERIFY2(sql.contains(S("UGYFELLISTA")), qPrintable(sql));
      statements << sql;
    }
    // The general query with client attributes.
    statisztika::Filters f;
    f.periodStart = QDate(2025, 1, 1);
    f.periodEnd = QDate(2025, 12, 31);
    using namespace statisztika;
    statements << Statistic(f, Client) << Statistic(f, Sex) << Statistic(f, Status)
               << Statistic(f, AgeRange) << Statistic(f, Service, 2) << Statistic(f, Month, 0, 1);
    f.breakdown1 = Worker;
    f.sex = 1;
    statements << statisztika::BuildQuery(f).countSql;

    for (const QString& sql : statements) {
      QString plan;
      try {
        plan = queryplan::Plan(dm->database(), sql);
      } catch (const std::exception& e) {
        QFAIL(qPrintable(S("%1\n%2").arg(QString::fromUtf8(e.what()), sql)));
      }
      QVERIFY2(plan.contains(S("N INDEX (IDX_NAPLO6)")),
               qPrintable(S("%1\n%2").arg(plan, sql)));
    }
  }
};

QTEST_MAIN(TstJoinPlans)
#include "tst_joinplans.moc"
