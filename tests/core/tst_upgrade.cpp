// The schema upgrade: a starting database, a partly upgraded one and a
// current one all end at the current version with the same schema, and the
// script splitter cuts scripts into the statements the server gets.

#include <QSqlError>
#include <QSqlQuery>
#include <QSqlRecord>
#include <QTemporaryDir>
#include <QtTest>

#include "DmFixture.h"
#include "TestDb.h"
#include "Udm.h"

class TestUpgrade : public QObject {
  Q_OBJECT
 private:
  QTemporaryDir dir_;

  static QStringList column(QSqlDatabase db, const QString& sql) {
    QStringList out;
    QSqlQuery q(db);
    if (!q.exec(sql)) qWarning() << q.lastError().text();
    while (q.next()) out << q.value(0).toString().trimmed();
    return out;
  }
  static QVariant value(QSqlDatabase db, const QString& sql) {
    QSqlQuery q(db);
    if (!q.exec(sql) || !q.next()) return QVariant();
    return q.value(0);
  }
  // The columns of an index in their order ("A,B"); empty when there is no
  // such index.
  static QString indexColumns(QSqlDatabase db, const char* index) {
    return column(db, QString("SELECT TRIM(RDB$FIELD_NAME) FROM RDB$INDEX_SEGMENTS WHERE "
                              "RDB$INDEX_NAME = '%1' ORDER BY RDB$FIELD_POSITION")
                          .arg(index))
        .join(',');
  }
  // Everything the upgrade defines, as text, to compare two databases.
  static QStringList schemaSummary(QSqlDatabase db) {
    QStringList s;
    s << column(db, "SELECT TRIM(RDB$RELATION_NAME) || '.' || TRIM(RDB$FIELD_NAME) "
                    "FROM RDB$RELATION_FIELDS WHERE RDB$SYSTEM_FLAG = 0 "
                    "ORDER BY RDB$RELATION_NAME, RDB$FIELD_POSITION");
    s << column(db, "SELECT RDB$PROCEDURE_NAME FROM RDB$PROCEDURES WHERE "
                    "RDB$SYSTEM_FLAG = 0 ORDER BY 1");
    s << column(db, "SELECT RDB$TRIGGER_NAME FROM RDB$TRIGGERS WHERE "
                    "RDB$SYSTEM_FLAG = 0 ORDER BY 1");
    s << column(db, "SELECT RDB$INDEX_NAME FROM RDB$INDICES WHERE "
                    "RDB$SYSTEM_FLAG = 0 AND RDB$INDEX_NAME NOT STARTING WITH 'RDB$' ORDER BY 1");
    s << column(db, "SELECT RDB$FUNCTION_NAME FROM RDB$FUNCTIONS WHERE "
                    "RDB$SYSTEM_FLAG = 0 ORDER BY 1");
    s << column(db, "SELECT ID_NYOMTATVANY || '|' || NEV || '|' || JELZO || '|' || "
                    "ALLOMANY FROM NYOMTATVANY ORDER BY ID_NYOMTATVANY");
    return s;
  }

 private Q_SLOTS:
  void initTestCase() { QVERIFY(dir_.isValid()); }

  void fromStartingSchema() {
    const QString file = dir_.filePath("fresh.fdb");
    QString error;
    QVERIFY2(testdb::createStartingDatabase(file, &error), qPrintable(error));
    QStringList messages;
    auto m = testdb::openDm(file, &messages);
    QVERIFY2(messages.isEmpty(), qPrintable(messages.join("\n")));
    QCOMPARE(m->SchemaVersion(), 40);
    QSqlDatabase db = m->database();

    // The report catalogue, rows 1 to 17.
    const QStringList catalogue = column(
        db, "SELECT ID_NYOMTATVANY || '|' || NEV || '|' || JELZO || '|' || ALLOMANY "
            "FROM NYOMTATVANY ORDER BY ID_NYOMTATVANY");
    QCOMPARE(catalogue.size(), 17);
    QCOMPARE(catalogue[0], QString("1|Gondozási órák gondozottanként|1|Reports\\gondozasreszletes.fr3"));
    QCOMPARE(catalogue[5], QString("6|Megállapodás|0|Reports\\Sablon\\megallapodas.rtf"));
    QCOMPARE(catalogue[10], QString("11|Gondozási és eseménynapló|1|Reports\\esemenynaplo_2018.fr3"));
    QCOMPARE(catalogue[13], QString("14|Havi összesítő lap|1|Reports\\nappali_havi_osszesito.fr3"));
    QCOMPARE(catalogue[16], QString("17|Gondozási és eseménynapló|1|Reports\\esemenynaplo_2020.fr3"));

    // Services of 1 July 2018, and the generator past them.
    const QStringList services = column(
        db, "SELECT ID_SZOLGALTATAS || '|' || NEV || '|' || RIPORT_NEV || '|' || SORREND || '|' || "
            "NEGYEDEVES_OSZLOPINDEX || '|' || FELEVES_OSZLOPINDEX || '|' || DATUM1 || '|' || "
            "COALESCE(CAST(DATUM2 AS VARCHAR(10)), '-') FROM SZOLGALTATAS ORDER BY ID_SZOLGALTATAS");
    QCOMPARE(services.size(), 6);
    QCOMPARE(services[0], QString("1|Problémakezelés, tanácsadás|Problémakezelés, tanácsadás|3|0|7|2016-01-01|2018-06-30"));
    QCOMPARE(services[1], QString("100|Megkeresés|Megkeresés|1|5|5|2018-07-01|-"));
    QCOMPARE(services[5], QString("104|Készségfejlesztés|Készségfejlesztés|5|9|9|2018-07-01|-"));
    QCOMPARE(value(db, "SELECT GEN_ID(GEN_SZOLGALTATAS, 0) FROM RDB$DATABASE").toInt(), 105);

    // The quarterly-report list, and generators past the seeded ids.
    QCOMPARE(value(db, "SELECT NEV FROM LISTA WHERE ID_LISTA = 1").toString(),
             QString("Negyedéves kimutatás"));
    QCOMPARE(column(db, "SELECT ID_LISTATETEL FROM LISTATETEL WHERE ID_LISTA = 1 ORDER BY 1"),
             QStringList({"2", "3", "4", "5", "6", "7", "8", "9", "10", "11", "12", "13"}));
    QCOMPARE(value(db, "SELECT FORMATUM FROM LISTATETEL WHERE ID_LISTATETEL = 7").toString(),
             QString("#0.00"));
    QCOMPARE(value(db, "SELECT SQL FROM LISTATETEL WHERE ID_LISTATETEL = 12").toString(),
             QString("SELECT COUNT(DISTINCT N.ID_UGYFEL) FROM NAPLO N, BNO B WHERE N.ID_BNO = "
                     "B.ID_BNO AND (B.KOD >= 'F40' AND B.KOD <= 'F42')"));
    QVERIFY(value(db, "SELECT GEN_ID(GEN_LISTA, 0) FROM RDB$DATABASE").toInt() >= 1);
    QVERIFY(value(db, "SELECT GEN_ID(GEN_LISTATETEL, 0) FROM RDB$DATABASE").toInt() >= 13);

    // BNO.NEV widened and last; AU_UGYFEL gone; the options row made.
    QCOMPARE(column(db, "SELECT TRIM(RDB$FIELD_NAME) FROM RDB$RELATION_FIELDS WHERE "
                        "RDB$RELATION_NAME = 'BNO' ORDER BY RDB$FIELD_POSITION"),
             QStringList({"ID_BNO", "KOD", "NEV"}));
    QCOMPARE(value(db, "SELECT F.RDB$CHARACTER_LENGTH FROM RDB$RELATION_FIELDS R "
                       "JOIN RDB$FIELDS F ON F.RDB$FIELD_NAME = R.RDB$FIELD_SOURCE "
                       "WHERE R.RDB$RELATION_NAME = 'BNO' AND R.RDB$FIELD_NAME = 'NEV'").toInt(),
             120);
    QCOMPARE(value(db, "SELECT COUNT(*) FROM RDB$TRIGGERS WHERE RDB$TRIGGER_NAME = 'AU_UGYFEL'").toInt(), 0);
    QCOMPARE(column(db, "SELECT ID_OPCIO || '|' || ALAPORSZAG || '|' || RADEZIDTT_SORREND FROM OPCIO"),
             QStringList({"1|1|0"}));

    // Every procedure is there, and the external functions answer.
    const QStringList procs = column(db, "SELECT TRIM(RDB$PROCEDURE_NAME) FROM RDB$PROCEDURES "
                                         "WHERE RDB$SYSTEM_FLAG = 0 ORDER BY 1");
    for (const char* name : {"GET_RADEZIDI_ORASZAM", "GET_RADEZIDK_ORASZAMA",
                             "GET_GONDOZASI_ESEMENYNAPLO", "GET_ARCHIVUMBEJEGYZES",
                             "GET_UGYFEL_TAMOGATAS", "UGYFELLISTA", "GET_CSOPORTOS_NAPLO_NAPI",
                             "GET_CSOPORTOS_NAPLO_UGYFEL", "NAPPLAI_ESEMNYNAPLO",
                             "NAPPLAI_HAVI_OSSZESITO", "NAPPLAI_ESEMNYNAPLO_HAVI",
                             "NAPPLAI_ESEMNYNAPLO_EVES"})
      QVERIFY2(procs.contains(name), name);
    QVERIFY(m->ExternalFunctionsWork());
    QCOMPARE(value(db, "SELECT DIV(7, 2) FROM RDB$DATABASE").toDouble(), 3.0);
  }

  void fromVersion17RunsTheRest() {
    const QString file = dir_.filePath("v17.fdb");
    QVERIFY(testdb::createStartingDatabase(file));
    QStringList messages;
    {
      Tdm m;
      m.DbLocation = file;
      m.showMessage = [&](const QString& t) { messages << t; };
      m.Connect();
      m.UpgradeSchema(16);
      QCOMPARE(m.SchemaVersion(), 17);
      // Nothing of step 17 onwards yet.
      QCOMPARE(value(m.database(), "SELECT COUNT(*) FROM RDB$RELATIONS WHERE RDB$RELATION_NAME = 'STATSEMA'").toInt(), 0);
    }
    auto m = testdb::openDm(file, &messages);
    QVERIFY2(messages.isEmpty(), qPrintable(messages.join("\n")));
    QCOMPARE(m->SchemaVersion(), 40);
    const QStringList upgraded = schemaSummary(m->database());
    m.reset();
    auto full = testdb::openDm(testdb::copyOfUpgraded("compare"), nullptr);
    QCOMPARE(upgraded, schemaSummary(full->database()));
  }

  void currentVersionRunsNothing() {
    const QString file = testdb::copyOfUpgraded("current");
    {
      auto m = testdb::openDm(file);
      QVERIFY(m->ExecSql("DELETE FROM NYOMTATVANY WHERE ID_NYOMTATVANY = 17"));
      QVERIFY(m->ExecSql("UPDATE OPCIO SET ALAPORSZAG = 5"));
    }
    QStringList messages;
    auto m = testdb::openDm(file, &messages);
    QVERIFY(messages.isEmpty());
    QCOMPARE(m->SchemaVersion(), 40);
    // Step 38 did not run again, and the existing options row stays.
    QCOMPARE(value(m->database(), "SELECT COUNT(*) FROM NYOMTATVANY WHERE ID_NYOMTATVANY = 17").toInt(), 0);
    QCOMPARE(value(m->database(), "SELECT ALAPORSZAG FROM OPCIO").toInt(), 5);
    QCOMPARE(value(m->database(), "SELECT COUNT(*) FROM OPCIO").toInt(), 1);
  }

  void currentDatabaseGetsThisBuildsProcedures() {
    // A database at the current version whose procedure is an older text
    // (here the stand-in of an early step) gets this build's text at the
    // next connect, without a new version number.
    const QString file = testdb::copyOfUpgraded("procs");
    {
      auto m = testdb::openDm(file);
      QCOMPARE(m->OutdatedProcedures(), QStringList());
      QCOMPARE(m->MissingIndexes(), QStringList());
      QFile stub(":/upgrade/procs/GET_GONDOZASI_ESEMENYNAPLO.stub.sql");
      QVERIFY(stub.open(QIODevice::ReadOnly));
      m->ExecScript(QString::fromUtf8(stub.readAll()));
      // Another text of the same revision (here a procedure no change of
      // this build touched, with a comment of its own) is left as it is.
      QFile other(":/upgrade/procs/GET_UGYFEL_TAMOGATAS.sql");
      QVERIFY(other.open(QIODevice::ReadOnly));
      QString otherText = QString::fromUtf8(other.readAll());
      const qsizetype begin = otherText.indexOf(QStringLiteral("BEGIN"));
      QVERIFY(begin > 0);
      otherText.insert(begin + 5, QStringLiteral("\n  /* written elsewhere */"));
      m->ExecScript(otherText);
      QCOMPARE(m->OutdatedProcedures(), QStringList{"GET_GONDOZASI_ESEMENYNAPLO"});
    }
    QStringList messages;
    auto m = testdb::openDm(file, &messages);
    QVERIFY2(messages.isEmpty(), qPrintable(messages.join("\n")));
    QCOMPARE(m->SchemaVersion(), 40);
    QCOMPARE(m->OutdatedProcedures(), QStringList());
    QVERIFY(value(m->database(), "SELECT RDB$PROCEDURE_SOURCE FROM RDB$PROCEDURES WHERE "
                                 "RDB$PROCEDURE_NAME = 'GET_UGYFEL_TAMOGATAS'")
                .toString()
                .contains(QStringLiteral("/* written elsewhere */")));
    QFile current(":/upgrade/procs/GET_GONDOZASI_ESEMENYNAPLO.sql");
    QVERIFY(current.open(QIODevice::ReadOnly));
    const QString body =
        value(m->database(), "SELECT RDB$PROCEDURE_SOURCE FROM RDB$PROCEDURES WHERE "
                             "RDB$PROCEDURE_NAME = 'GET_GONDOZASI_ESEMENYNAPLO'")
            .toString()
            .trimmed();
    QVERIFY(body.size() > 1000);
    const QString text = QString::fromUtf8(current.readAll());
    QVERIFY(text.contains(body));
    const int revision = Tdm::ProcedureRevision(text);
    QVERIFY(revision >= 2);
    QCOMPARE(Tdm::ProcedureRevision(QStringLiteral("BEGIN EXIT; END")), 1);

    // A later build's text (a higher revision) stays as that build wrote it.
    QString later = text;
    later.replace(QStringLiteral("/* revision %1 */").arg(revision),
                  QStringLiteral("/* Revision %1 */").arg(revision + 1));
    later.replace(QStringLiteral("SUSPEND;"), QStringLiteral("SUSPEND; /* later */"));
    QVERIFY(later != text);
    m->ExecScript(later);
    QCOMPARE(m->OutdatedProcedures(), QStringList());
    m.reset();
    m = testdb::openDm(file, &messages);
    QVERIFY(value(m->database(), "SELECT RDB$PROCEDURE_SOURCE FROM RDB$PROCEDURES WHERE "
                                 "RDB$PROCEDURE_NAME = 'GET_GONDOZASI_ESEMENYNAPLO'")
                .toString()
                .contains(QStringLiteral("/* later */")));
  }

  void currentDatabaseGetsAMissingProcedure() {
    // A database at the current version that lacks one of this build's
    // procedures (dropped by hand, say) gets it at the next connect, with
    // this build's text, without a new version number.
    const QString file = testdb::copyOfUpgraded("missingproc");
    {
      auto m = testdb::openDm(file);
      QVERIFY(m->ExecSql("DROP PROCEDURE NAPPLAI_HAVI_OSSZESITO"));
      QCOMPARE(value(m->database(), "SELECT COUNT(*) FROM RDB$PROCEDURES WHERE "
                                    "RDB$PROCEDURE_NAME = 'NAPPLAI_HAVI_OSSZESITO'")
                   .toInt(),
               0);
      QCOMPARE(m->OutdatedProcedures(), QStringList{"NAPPLAI_HAVI_OSSZESITO"});
    }
    QStringList messages;
    auto m = testdb::openDm(file, &messages);
    QVERIFY2(messages.isEmpty(), qPrintable(messages.join("\n")));
    QCOMPARE(m->SchemaVersion(), 40);
    QCOMPARE(m->OutdatedProcedures(), QStringList());
    QFile current(":/upgrade/procs/NAPPLAI_HAVI_OSSZESITO.sql");
    QVERIFY(current.open(QIODevice::ReadOnly));
    const QString body =
        value(m->database(), "SELECT RDB$PROCEDURE_SOURCE FROM RDB$PROCEDURES WHERE "
                             "RDB$PROCEDURE_NAME = 'NAPPLAI_HAVI_OSSZESITO'")
            .toString()
            .trimmed();
    QVERIFY(body.size() > 1000);
    QVERIFY(QString::fromUtf8(current.readAll()).contains(body));
  }

  void currentDatabaseGetsThisBuildsIndexes() {
    // A database at the current version made by an earlier build has no
    // index of the care rows by client and date; it gets it at the next
    // connect, without a new version number, and keeps its other indexes.
    const QString file = testdb::copyOfUpgraded("indexes");
    QStringList before;
    {
      auto m = testdb::openDm(file);
      QCOMPARE(indexColumns(m->database(), "IDX_NAPLO6"), QString("ID_UGYFEL,DATUM"));
      before = schemaSummary(m->database());
      QVERIFY(m->ExecSql("DROP INDEX IDX_NAPLO6"));
      QCOMPARE(indexColumns(m->database(), "IDX_NAPLO6"), QString());
      QCOMPARE(m->MissingIndexes(),
               QStringList{"CREATE INDEX IDX_NAPLO6 ON NAPLO (ID_UGYFEL, DATUM)"});
    }
    QStringList messages;
    auto m = testdb::openDm(file, &messages);
    QVERIFY2(messages.isEmpty(), qPrintable(messages.join("\n")));
    QCOMPARE(m->SchemaVersion(), 40);
    QCOMPARE(m->MissingIndexes(), QStringList());
    QCOMPARE(indexColumns(m->database(), "IDX_NAPLO6"), QString("ID_UGYFEL,DATUM"));
    QCOMPARE(schemaSummary(m->database()), before);
  }

  void failingStepsStillRaiseTheVersion() {
    // Steps 38 and 39 run again on a database that has their objects: every
    // statement fails, each is reported once, and the version still moves on.
    const QString file = testdb::copyOfUpgraded("rerun");
    {
      auto m = testdb::openDm(file);
      QVERIFY(m->ExecSql("SET GENERATOR DB_VERSION TO 39"));
    }
    QStringList messages;
    auto m = testdb::openDm(file, &messages);
    QCOMPARE(m->SchemaVersion(), 40);
    const QStringList step39 = Tdm::SplitScript(Tdm::UpgradeScript(39));
    QCOMPARE(messages.size(), step39.size());
    for (int i = 0; i < messages.size(); ++i)
      QCOMPARE(messages[i], QString("Nincs végrehajtva: " + step39[i]));
  }

  void splitScript_data() {
    QTest::addColumn<QString>("script");
    QTest::addColumn<QStringList>("statements");
    QTest::newRow("empty pieces skipped")
        << "CREATE TABLE A (X INTEGER);  ;\n DROP TABLE B;"
        << QStringList{"CREATE TABLE A (X INTEGER)", "DROP TABLE B"};
    QTest::newRow("last statement without semicolon")
        << "UPDATE A SET X = 1;\r\n\tUPDATE A SET X = 2  \n"
        << QStringList{"UPDATE A SET X = 1", "UPDATE A SET X = 2"};
    QTest::newRow("statement, block, statement")
        << "ALTER TABLE A ADD Y INTEGER;\nSET TERM !! ;\nCREATE OR ALTER PROCEDURE P AS "
           "BEGIN\n  EXIT;\nEND!!\nSET TERM ; !!\nDROP TABLE B;"
        << QStringList{"ALTER TABLE A ADD Y INTEGER",
                       "CREATE OR ALTER PROCEDURE P AS BEGIN\n  EXIT;\nEND", "DROP TABLE B"};
    QTest::newRow("compact SET TERM spellings, two blocks")
        << "SET TERM !!;\nCREATE TRIGGER T1 FOR A BEFORE INSERT AS BEGIN X = 1; END!!\n"
           "SET TERM ;!!\nSET TERM !!;\nCREATE TRIGGER T2 FOR A BEFORE INSERT AS BEGIN END!!\n"
           "SET TERM ;!!"
        << QStringList{"CREATE TRIGGER T1 FOR A BEFORE INSERT AS BEGIN X = 1; END",
                       "CREATE TRIGGER T2 FOR A BEFORE INSERT AS BEGIN END"};
    QTest::newRow("semicolon in a literal of the head cuts it")
        << "INSERT INTO A VALUES ('x;y')"
        << QStringList{"INSERT INTO A VALUES ('x", "y')"};
    QTest::newRow("only blanks") << " \n\t " << QStringList{};
  }
  void splitScript() {
    QFETCH(QString, script);
    QFETCH(QStringList, statements);
    QCOMPARE(Tdm::SplitScript(script), statements);
  }

  void step2IsOneStatementWithItsSemicolon() {
    const QString s = Tdm::UpgradeScript(2).trimmed();
    QVERIFY(s.startsWith("ALTER TABLE UGYFEL"));
    QVERIFY(s.endsWith(";"));
    QCOMPARE(s.count("ADD "), 9);
  }

  void everyNamedProcedureIsCompiledIn() {
    // A step that writes a procedure carries its whole text.
    const QRegularExpression named("^@(PROC|STUB) (\\w+)", QRegularExpression::MultilineOption);
    for (int k = 1; k <= Tdm::UpgradeSteps; ++k) {
      QFile raw(QString(":/upgrade/step%1.sql").arg(k, 2, 10, QChar('0')));
      QVERIFY(raw.open(QIODevice::ReadOnly));
      const QString text = QString::fromUtf8(raw.readAll());
      const QString expanded = Tdm::UpgradeScript(k);
      auto it = named.globalMatch(text);
      while (it.hasNext()) {
        const QString name = it.next().captured(2);
        QVERIFY2(expanded.contains("CREATE OR ALTER PROCEDURE " + name),
                 qPrintable(QString("step %1: %2").arg(k).arg(name)));
      }
    }
  }
};

QTEST_GUILESS_MAIN(TestUpgrade)
#include "tst_upgrade.moc"
