// The schema upgrade: a starting database, a partly upgraded one and a
// current one all end at the current version with the same schema, and the
// script splitter cuts scripts into the statements the server gets.

#include <QCryptographicHash>
#include <QDir>
#include <QSqlError>
#include <QSqlQuery>
#include <QSqlRecord>
#include <QTemporaryDir>
#include <QtTest>

#include "DmFixture.h"
#include "TestDb.h"
#include "Udm.h"
#include "Udml.h"

// Qt Test runs the private slots below in declaration order, with initTestCase first; the static
// helpers query the server's RDB$ system tables or the compiled-in ":/upgrade" resources, and each
// test works on its own database file, most of them on a copy of an upgraded database made by
// testdb::copyOfUpgraded.
class TestUpgrade : public QObject {
  Q_OBJECT
 private:
  // Holds the database files the tests create through filePath; being a member, it lasts for the
  // whole run, and QTemporaryDir removes it with its contents when the test object is destroyed.
  QTemporaryDir dir_;

  // Returns the first column of every row, trimmed because the system tables pad names with
  // blanks. A failing query only logs a warning; q.next() is then false, so the result is an empty
  // list and the comparison that follows fails.
  static QStringList column(QSqlDatabase db, const QString& sql) {
    QStringList out;
    QSqlQuery q(db);
    if (!q.exec(sql)) qWarning() << q.lastError().text();
    while (q.next()) out << q.value(0).toString().trimmed();
    return out;
  }
  // Returns the first column of the first row, or an invalid QVariant when the query fails or
  // yields no row; callers that convert with toInt() then get 0.
  static QVariant value(QSqlDatabase db, const QString& sql) {
    QSqlQuery q(db);
    if (!q.exec(sql) || !q.next()) return QVariant();
    return q.value(0);
  }
  // The columns of an index in their order ("A,B"); empty when there is no
  // such index.
  static QString indexColumns(QSqlDatabase db, const char* index) {
    // The index name is pasted into the literal, so it must be a plain name. For IDX_NAPLO6 the
    // segments come back in field-position order, ID_UGYFEL then DATUM, giving "ID_UGYFEL,DATUM";
    // no segments join to "".
    return column(db, QString("SELECT TRIM(RDB$FIELD_NAME) FROM RDB$INDEX_SEGMENTS WHERE "
                              "RDB$INDEX_NAME = '%1' ORDER BY RDB$FIELD_POSITION")
                          .arg(index))
        .join(',');
  }
  // Everything the upgrade defines, as text, to compare two databases.
  static QStringList schemaSummary(QSqlDatabase db) {
    // The parts are appended in a fixed order, each sorted, so two databases with the same objects
    // give equal lists. Columns are listed in position order, so a column added at another place
    // also shows as a difference.
    QStringList s;
    s << column(db, "SELECT TRIM(RDB$RELATION_NAME) || '.' || TRIM(RDB$FIELD_NAME) "
                    "FROM RDB$RELATION_FIELDS WHERE RDB$SYSTEM_FLAG = 0 "
                    "ORDER BY RDB$RELATION_NAME, RDB$FIELD_POSITION");
    s << column(db, "SELECT RDB$PROCEDURE_NAME FROM RDB$PROCEDURES WHERE "
                    "RDB$SYSTEM_FLAG = 0 ORDER BY 1");
    s << column(db, "SELECT RDB$TRIGGER_NAME FROM RDB$TRIGGERS WHERE "
                    "RDB$SYSTEM_FLAG = 0 ORDER BY 1");
    // Indexes named by the server itself (RDB$...) are left out, so only indexes with given names
    // are compared.
    s << column(db, "SELECT RDB$INDEX_NAME FROM RDB$INDICES WHERE "
                    "RDB$SYSTEM_FLAG = 0 AND RDB$INDEX_NAME NOT STARTING WITH 'RDB$' ORDER BY 1");
    s << column(db, "SELECT RDB$FUNCTION_NAME FROM RDB$FUNCTIONS WHERE "
                    "RDB$SYSTEM_FLAG = 0 ORDER BY 1");
    // The seeded catalogue rows are compared too, so a step whose data went missing or differs is
    // caught along with the objects.
    s << column(db, "SELECT ID_NYOMTATVANY || '|' || NEV || '|' || JELZO || '|' || "
                    "ALLOMANY FROM NYOMTATVANY ORDER BY ID_NYOMTATVANY");
    return s;
  }

  // Reads a resource or file as UTF-8; a file that cannot be opened gives an empty string, which
  // callers test with isEmpty or a size check.
  static QString resourceText(const QString& path) {
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? QString::fromUtf8(f.readAll()) : QString();
  }
  // The procedure files this build carries (placeholders included).
  static QStringList procedureFiles() {
    // Names only, sorted by name, covering both "NAME.sql" and "NAME.stub.sql"; several tests tell
    // the two kinds apart by the ".stub.sql" ending.
    return QDir(":/upgrade/procs").entryList({"*.sql"}, QDir::Files, QDir::Name);
  }
  // The text the database keeps of a procedure (its body); a null value
  // when there is no such procedure.
  static QVariant storedSource(QSqlDatabase db, const QString& name) {
    // The name is bound rather than pasted in. A missing procedure gives a null QVariant, whose
    // toString() is an empty string.
    QSqlQuery q(db);
    q.prepare("SELECT RDB$PROCEDURE_SOURCE FROM RDB$PROCEDURES WHERE RDB$PROCEDURE_NAME = ?");
    q.addBindValue(name);
    if (!q.exec() || !q.next()) return QVariant();
    return q.value(0);
  }
  // Selects from the procedure with every input NULL: "" when the database
  // runs it, otherwise its error.
  static QString selectError(QSqlDatabase db, const QString& name) {
    // RDB$PARAMETER_TYPE 0 marks input parameters. With two inputs the query becomes "SELECT *
    // FROM NAME(NULL, NULL)"; with none the parentheses are left off.
    const int inputs = value(db, QString("SELECT COUNT(*) FROM RDB$PROCEDURE_PARAMETERS WHERE "
                                         "RDB$PROCEDURE_NAME = '%1' AND RDB$PARAMETER_TYPE = 0")
                                     .arg(name))
                           .toInt();
    QStringList nulls;
    for (int i = 0; i < inputs; ++i) nulls << "NULL";
    QSqlQuery q(db);
    const QString sql = inputs == 0 ? QString("SELECT * FROM %1").arg(name)
                                    : QString("SELECT * FROM %1(%2)").arg(name, nulls.join(", "));
    if (!q.exec(sql)) return q.lastError().text();
    // Every row is fetched, because a selectable procedure can fail while rows are being fetched
    // and not only when the query is executed.
    while (q.next()) {
    }
    return q.lastError().isValid() ? q.lastError().text() : QString();
  }
  // The program's start on the file: dm connects (and keeps the database's
  // objects current), then dml opens its datasets as at start-up. "" when
  // it started, otherwise what stopped it.
  static QString startProgram(const QString& file, QStringList* messages,
                              std::unique_ptr<Tdm>* keep = nullptr) {
    // Only the two exception types caught here turn into the returned text; any other exception
    // leaves this helper. When keep is null, the dm object is destroyed at the end of the try
    // block.
    try {
      auto m = testdb::openDm(file, messages);
      auto l = testdb::openDml();
      // The datasets from openDml are released while the dm object still lives, before it is
      // handed to the caller or destroyed.
      l.reset();
      if (keep) *keep = std::move(m);
    } catch (const platform::DataSetError& e) {
      return e.message();
    } catch (const EDatabaseError& e) {
      return e.message();
    }
    return QString();
  }
  // Built once as a function-local static. Tests check that a message starts with this text,
  // followed by "NAME: " and the server's error on one line.
  static const QString& keepFailedText() {
    static const QString t =
        "Az adatbázis eljárásainak vagy indexeinek frissítése nem sikerült (a program a "
        "következő indításkor újra megpróbálja):\n";
    return t;
  }

  // The revision table: each procedure's name, revision and a hash of its
  // text (the revision mark left out, blanks folded).
  static QString revisionTablePath() {
    // Read from the source tree on disk rather than from the resources, so an edited table is seen
    // by the next test run.
    return testdb::sourceDir() + "/core/upgrade/procs/revisions.txt";
  }
  static QString withoutRevisionMark(QString text) {
    return text.remove(QRegularExpression("/\\*\\s*revision\\s+\\d+\\s*\\*/[ \\t]*\\n?",
                                          QRegularExpression::CaseInsensitiveOption));
  }
  // The mark is removed and blanks are folded before hashing, so raising the revision or
  // re-indenting leaves the hash unchanged and only a change to the actual text alters it. The
  // result is the first 16 hex digits of the SHA-256 of the UTF-8 text.
  static QString textHash(const QString& text) {
    return QString::fromLatin1(
        QCryptographicHash::hash(withoutRevisionMark(text).simplified().toUtf8(),
                                 QCryptographicHash::Sha256)
            .toHex()
            .left(16));
  }
  // The defaults, -1 and an empty hash, mark a line that is not "NAME REVISION HASH";
  // revisionTableNamesOnlyProcedures rejects such lines.
  struct TableLine {
    int revision = -1;
    QString hash;
  };
  // A missing table gives an empty map. Blank lines and lines starting with '#' are skipped. A
  // line of three words is stored under its name, and a non-numeric revision reads as 0. Any other
  // line is stored under its whole text with the defaults, so it is reported later. A repeated
  // name keeps its last line.
  static QMap<QString, TableLine> revisionTable() {
    QMap<QString, TableLine> out;
    QFile f(revisionTablePath());
    if (!f.open(QIODevice::ReadOnly)) return out;
    for (const QString& raw : QString::fromUtf8(f.readAll()).split('\n')) {
      const QString line = raw.trimmed();
      if (line.isEmpty() || line.startsWith('#')) continue;
      const QStringList w = line.simplified().split(' ');
      if (w.size() == 3) out.insert(w[0], {w[1].toInt(), w[2]});
      else out.insert(line, {});
    }
    return out;
  }

 private Q_SLOTS:
  // The other tests create files inside dir_, so the run stops here when the temporary directory
  // cannot be made.
  void initTestCase() { QVERIFY(dir_.isValid()); }

  // Builds a database at the starting schema and lets openDm upgrade it. No message means no step
  // reported a failure; the checks then sample the data and objects the steps leave behind.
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
    // Seventeen rows; the spot checks below read indexes 0, 5, 10, 13 and 16, which are ids 1, 6,
    // 11, 14 and 17.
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
    // GEN_ID(g, 0) reads a generator without advancing it; 105 lies above the highest seeded
    // service id, 104, so the next generated id cannot collide with a seeded row.
    QCOMPARE(value(db, "SELECT GEN_ID(GEN_SZOLGALTATAS, 0) FROM RDB$DATABASE").toInt(), 105);

    // The quarterly-report list, and generators past the seeded ids.
    QCOMPARE(value(db, "SELECT NEV FROM LISTA WHERE ID_LISTA = 1").toString(),
             QString("Negyedéves kimutatás"));
    // Twelve items with ids 2 to 13, which is why the item generator below must be at least 13.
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
    // The length comes from the field's domain, reached through RDB$FIELD_SOURCE.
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
    // The names are checked against the trimmed list, so a padded name from the system table still
    // matches.
    for (const char* name : {"GET_RADEZIDI_ORASZAM", "GET_RADEZIDK_ORASZAMA",
                             "GET_GONDOZASI_ESEMENYNAPLO", "GET_ARCHIVUMBEJEGYZES",
                             "GET_UGYFEL_TAMOGATAS", "UGYFELLISTA", "GET_CSOPORTOS_NAPLO_NAPI",
                             "GET_CSOPORTOS_NAPLO_UGYFEL", "NAPPLAI_ESEMNYNAPLO",
                             "NAPPLAI_HAVI_OSSZESITO", "NAPPLAI_ESEMNYNAPLO_HAVI",
                             "NAPPLAI_ESEMNYNAPLO_EVES"})
      QVERIFY2(procs.contains(name), name);
    QVERIFY(m->ExternalFunctionsWork());
    // The external function DIV is called through the server, and 7 divided by 2 gives 3.
    QCOMPARE(value(db, "SELECT DIV(7, 2) FROM RDB$DATABASE").toDouble(), 3.0);
  }

  // Stops the upgrade partway, then lets a normal connect run the rest and compares the result
  // with a database upgraded in one go.
  void fromVersion17RunsTheRest() {
    const QString file = dir_.filePath("v17.fdb");
    QVERIFY(testdb::createStartingDatabase(file));
    QStringList messages;
    {
      // A bare Tdm is used so that only UpgradeSchema(16) runs; after it the version reads 17. The
      // block closes this connection before the file is opened again.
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
    // The first connection is closed before the reference copy is opened and summarised.
    m.reset();
    auto full = testdb::openDm(testdb::copyOfUpgraded("compare"), nullptr);
    QCOMPARE(upgraded, schemaSummary(full->database()));
  }

  // Changes data that steps 37 and 38 would recreate; when the version is already current, a
  // reconnect must leave those changes in place.
  void currentVersionRunsNothing() {
    const QString file = testdb::copyOfUpgraded("current");
    {
      auto m = testdb::openDm(file);
      // Row 17 is the one step 38 adds, so its staying absent shows step 38 did not run again.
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

  // Shows that procedures are compared by revision rather than by text: only the procedure whose
  // stored revision is lower than this build's is rewritten.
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
      // The comment is inserted right after the first "BEGIN", which is five characters long, so
      // the revision stays the same while the text differs.
      const qsizetype begin = otherText.indexOf(QStringLiteral("BEGIN"));
      QVERIFY(begin > 0);
      otherText.insert(begin + 5, QStringLiteral("\n  /* written elsewhere */"));
      m->ExecScript(otherText);
      // Only the placeholder counts as outdated; the edited procedure keeps this build's revision
      // and is not reported.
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
    // More than 1000 characters rules out the short placeholder. The stored source is only the
    // body, so it is looked for inside the full CREATE text of the file.
    QVERIFY(body.size() > 1000);
    const QString text = QString::fromUtf8(current.readAll());
    QVERIFY(text.contains(body));
    const int revision = Tdm::ProcedureRevision(text);
    QVERIFY(revision >= 2);

    // A later build's text (a higher revision) stays as that build wrote it.
    QString later = text;
    // The capital R also checks that the mark is recognised in any letter case; the revision is
    // raised by one above this build's.
    later.replace(QStringLiteral("/* revision %1 */").arg(revision),
                  QStringLiteral("/* Revision %1 */").arg(revision + 1));
    // Every SUSPEND; is tagged, so the text differs even apart from the mark; the next check makes
    // sure something was replaced.
    later.replace(QStringLiteral("SUSPEND;"), QStringLiteral("SUSPEND; /* later */"));
    QVERIFY(later != text);
    m->ExecScript(later);
    // A stored revision higher than this build's does not count as outdated, and the reconnect
    // below keeps the later text.
    QCOMPARE(m->OutdatedProcedures(), QStringList());
    m.reset();
    m = testdb::openDm(file, &messages);
    QVERIFY(value(m->database(), "SELECT RDB$PROCEDURE_SOURCE FROM RDB$PROCEDURES WHERE "
                                 "RDB$PROCEDURE_NAME = 'GET_GONDOZASI_ESEMENYNAPLO'")
                .toString()
                .contains(QStringLiteral("/* later */")));
  }

  // A dropped procedure is reported by OutdatedProcedures just like an old one and is written
  // again at the next connect.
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

  void placeholderIsReplacedAtTheNextStart_data() {
    // A later step that failed leaves the placeholder of an early step in
    // place of the procedure; the version still reaches 40.
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("placeholder");
    QTest::addColumn<QStringList>("missing");  // procedures that step left out too
    for (const QString& file : procedureFiles()) {
      if (!file.endsWith(".stub.sql")) continue;
      const QString name = file.chopped(QString(".stub.sql").size());
      const QString text = resourceText(":/upgrade/procs/" + file);
      QTest::newRow(qPrintable(name + " as this build writes it")) << name << text << QStringList();
      // Databases of earlier builds hold the placeholders without a mark.
      QTest::newRow(qPrintable(name + " as earlier builds wrote it"))
          << name << withoutRevisionMark(text) << QStringList();
    }
    // The steps that make the procedures the diary calls failed as well:
    // those are written first, and the diary after them, in the same start.
    QTest::newRow("GET_GONDOZASI_ESEMENYNAPLO without the procedures it reads")
        << "GET_GONDOZASI_ESEMENYNAPLO"
        << resourceText(":/upgrade/procs/GET_GONDOZASI_ESEMENYNAPLO.stub.sql")
        << QStringList{"GET_UGYFEL_TAMOGATAS", "GET_ARCHIVUMBEJEGYZES"};
  }
  // The placeholder only exits, so selecting from it fails with an error naming SUSPEND, which
  // proves the placeholder is in place. After a full start every affected procedure must hold this
  // build's body and run.
  void placeholderIsReplacedAtTheNextStart() {
    QFETCH(QString, name);
    QFETCH(QString, placeholder);
    QFETCH(QStringList, missing);
    const QString file = testdb::copyOfUpgraded("placeholder");
    {
      auto m = testdb::openDm(file);
      m->ExecScript(placeholder);
      for (const QString& p : missing) QVERIFY(m->ExecSql("DROP PROCEDURE " + p));
      const QString error = selectError(m->database(), name);
      QVERIFY2(error.contains("SUSPEND"), qPrintable(error));
    }
    QStringList messages;
    std::unique_ptr<Tdm> m;
    const QString stopped = startProgram(file, &messages, &m);
    QVERIFY2(stopped.isEmpty(), qPrintable(stopped));
    QVERIFY2(messages.isEmpty(), qPrintable(messages.join("\n")));
    const QString real = resourceText(":/upgrade/procs/" + name + ".sql");
    // The dropped procedures come first and the named procedure last, in the order they are
    // expected to be written.
    const QStringList written = QStringList(missing) << name;
    for (const QString& p : written) {
      const QString body = storedSource(m->database(), p).toString().trimmed();
      const QString text = resourceText(":/upgrade/procs/" + p + ".sql");
      // Over 200 characters rules out the placeholder; the stored body must also appear inside the
      // file's text.
      QVERIFY2(body.size() > 200 && text.contains(body), qPrintable(p + ": " + body));
      // The mark sits inside the body, so the stored source keeps the same revision as the file.
      QCOMPARE(Tdm::ProcedureRevision(body), Tdm::ProcedureRevision(text));
      QCOMPARE(selectError(m->database(), p), QString());
    }
    QVERIFY(Tdm::ProcedureRevision(real) >= 1);
    QCOMPARE(m->OutdatedProcedures(), QStringList());
  }

  // From these rows: a real body without a mark counts as revision 1, a mark gives its number in
  // any spelling, and a body that does nothing but EXIT counts as 0, whatever it carries. An EXIT
  // inside an inner block or an early EXIT still counts as a real body.
  void procedureRevision_data() {
    QTest::addColumn<QString>("text");
    QTest::addColumn<int>("revision");
    QTest::newRow("no mark") << "BEGIN SUSPEND; END" << 1;
    QTest::newRow("mark") << "BEGIN\n  /* revision 3 */\n  SUSPEND;\nEND" << 3;
    QTest::newRow("mark written otherwise") << "BEGIN /*Revision   12*/ SUSPEND; END" << 12;
    QTest::newRow("placeholder marked 0")
        << "BEGIN\n  /* revision 0 */\n  /* Placeholder */\n  EXIT;\nEND" << 0;
    QTest::newRow("placeholder without mark, as stored")
        << "BEGIN\r\n  /* Placeholder of the early schema versions;\r\n     replaced later. */\r\n"
           "  EXIT ;\r\nEND"
        << 0;
    QTest::newRow("empty body") << "begin end" << 0;
    QTest::newRow("placeholder with a line comment") << "BEGIN -- nothing yet\n EXIT; END" << 0;
    QTest::newRow("whole placeholder statement")
        << "CREATE OR ALTER PROCEDURE P (A INTEGER) RETURNS (B INTEGER) AS\nBEGIN\n  EXIT;\nEND"
        << 0;
    QTest::newRow("placeholder with a variable")
        << "DECLARE VARIABLE V INTEGER;\nBEGIN\n  EXIT;\nEND" << 0;
    QTest::newRow("placeholder with a wrong mark still older")
        << "BEGIN /* revision 5 */ EXIT; END" << 0;
    QTest::newRow("real body ending in an inner block")
        << "BEGIN\n  IF (A IS NULL) THEN\n  BEGIN\n    EXIT;\n  END\nEND" << 1;
    QTest::newRow("real body that exits early")
        << "BEGIN\n  IF (A IS NULL) THEN EXIT;\n  SUSPEND;\nEND" << 1;
    QTest::newRow("real statement whose loop exits")
        << "CREATE OR ALTER PROCEDURE P RETURNS (B INTEGER) AS\nBEGIN\n  FOR SELECT 1 FROM "
           "RDB$DATABASE INTO :B DO\n  BEGIN\n    EXIT;\n  END\nEND"
        << 1;
  }
  void procedureRevision() {
    QFETCH(QString, text);
    QFETCH(int, revision);
    QCOMPARE(Tdm::ProcedureRevision(text), revision);
  }

  // One row per procedure file, placeholders included, named after the file.
  void everyProcedureTextHasItsRevision_data() {
    QTest::addColumn<QString>("file");
    for (const QString& file : procedureFiles()) QTest::newRow(qPrintable(file)) << file;
  }
  void everyProcedureTextHasItsRevision() {
    // A changed procedure text reaches a database of the current version
    // only when its revision is higher than the one the database holds:
    // the table core/upgrade/procs/revisions.txt keeps each procedure's
    // revision and the hash of its text, so a text changed without a new
    // revision is noticed here.
    QFETCH(QString, file);
    // An empty text means the resource could not be read.
    const QString text = resourceText(":/upgrade/procs/" + file);
    QVERIFY(!text.isEmpty());
    const int revision = Tdm::ProcedureRevision(text);
    // Placeholders must read as revision 0 and carry the exact mark; they have no line in the
    // table.
    if (file.endsWith(".stub.sql")) {
      QVERIFY2(revision == 0 && text.contains("/* revision 0 */"),
               qPrintable(file + ": a placeholder does nothing but EXIT and carries the mark "
                                 "/* revision 0 */ after its BEGIN"));
      return;
    }
    // chopped(4) strips ".sql", leaving the procedure name used in the table.
    const QString name = file.chopped(4);
    QVERIFY2(revision >= 1, qPrintable(file + ": a procedure that does nothing is a placeholder; "
                                              "name it " + name + ".stub.sql"));
    const QString hash = textHash(text);
    const QString path = "core/upgrade/procs/revisions.txt";
    const QMap<QString, TableLine> table = revisionTable();
    // Formats a table line for revision r with the current hash, for the failure messages to
    // quote.
    const auto line = [&](int r) { return QString("%1 %2 %3").arg(name).arg(r).arg(hash); };
    QVERIFY2(table.contains(name),
             qPrintable(QString("%1 is not in %2. Add this line to it:\n%3")
                            .arg(name, path, line(revision))));
    const TableLine listed = table.value(name);
    // The text changed but the revision was not raised: a database holding the listed revision
    // would keep its old text, so the message asks for the revision one above the listed one.
    if (hash != listed.hash && revision <= listed.revision)
      QFAIL(qPrintable(
          QString("The text of %1 changed, but its revision is still %2: databases that hold "
                  "revision %2 would keep their old text. Raise the mark in its body to "
                  "/* revision %3 */ (after the first BEGIN) and put this line into %4 in "
                  "place of \"%5 %6 %7\":\n%8")
              .arg(name)
              .arg(listed.revision)
              .arg(listed.revision + 1)
              .arg(path, name)
              .arg(listed.revision)
              .arg(listed.hash, line(listed.revision + 1))));
    // Otherwise revision and hash must both match the table. This also catches a raised revision
    // whose table line was not updated.
    QVERIFY2(revision == listed.revision && hash == listed.hash,
             qPrintable(QString("%1 is now at revision %2 (%3 says %4). Put this line into %3 in "
                                "place of its line:\n%5")
                            .arg(name)
                            .arg(revision)
                            .arg(path)
                            .arg(listed.revision)
                            .arg(line(revision))));
  }
  // Checks the table itself: every line must be well formed and name a procedure that has a file
  // of its own.
  void revisionTableNamesOnlyProcedures() {
    const QMap<QString, TableLine> table = revisionTable();
    QVERIFY2(!table.isEmpty(), qPrintable("no table at " + revisionTablePath()));
    const QStringList files = procedureFiles();
    for (auto it = table.cbegin(); it != table.cend(); ++it) {
      // Malformed lines carry revision -1 and an empty hash, so they fail here; 16 is the length
      // textHash produces.
      QVERIFY2(it.value().revision >= 1 && it.value().hash.size() == 16,
               qPrintable("core/upgrade/procs/revisions.txt: a line is \"NAME REVISION HASH\", "
                          "not \"" + it.key() + "\""));
      QVERIFY2(files.contains(it.key() + ".sql"),
               qPrintable("core/upgrade/procs/revisions.txt names " + it.key() +
                          ", which has no file in core/upgrade/procs: remove its line"));
    }
  }

  // Sets up several kinds of damage at once, and only the diary can be blamed on the missing
  // external function; the test checks that this one failure is reported on each start while the
  // rest is repaired.
  void failingStatementIsToldAndTriedAgain() {
    // The diary cannot be written while the external function it calls is
    // missing (its step failed): the clerk is told, everything else is
    // brought up to date in the same start, and the next start tries the
    // diary again.
    const QString file = testdb::copyOfUpgraded("keepfails");
    // The exact DECLARE statement is taken from step 22 as SplitScript cuts it, so the server can
    // be mended later with the same text.
    const QString substr = [] {
      for (const QString& s : Tdm::SplitScript(Tdm::UpgradeScript(22)))
        if (s.startsWith("DECLARE EXTERNAL FUNCTION substr")) return s;
      return QString();
    }();
    QVERIFY(!substr.isEmpty());
    {
      auto m = testdb::openDm(file);
      m->ExecScript(resourceText(":/upgrade/procs/GET_GONDOZASI_ESEMENYNAPLO.stub.sql"));
      m->ExecScript(resourceText(":/upgrade/procs/GET_RADEZIDK_ORASZAMA.stub.sql"));
      QVERIFY(m->ExecSql("DROP EXTERNAL FUNCTION substr"));
      QVERIFY(m->ExecSql("DROP PROCEDURE NAPPLAI_HAVI_OSSZESITO"));
      QVERIFY(m->ExecSql("DROP INDEX IDX_NAPLO6"));
    }
    // Two starts in a row must give the same single report, which shows the failed procedure is
    // tried again and not marked as done.
    for (int start = 1; start <= 2; ++start) {
      QStringList messages;
      auto m = testdb::openDm(file, &messages);
      QCOMPARE(messages.size(), 1);
      QVERIFY2(messages[0].startsWith(keepFailedText() + "GET_GONDOZASI_ESEMENYNAPLO: "),
               qPrintable(messages[0]));
      // The only line break is the one ending the prefix, so the report names a single procedure
      // and its error fits on one line.
      QCOMPARE(messages[0].count('\n'), 1);
      QVERIFY2(messages[0].contains("SUBSTR", Qt::CaseInsensitive), qPrintable(messages[0]));
      // the others ran
      QCOMPARE(m->OutdatedProcedures(), QStringList{"GET_GONDOZASI_ESEMENYNAPLO"});
      QCOMPARE(m->MissingIndexes(), QStringList());
      QCOMPARE(selectError(m->database(), "GET_RADEZIDK_ORASZAMA"), QString());
      QCOMPARE(selectError(m->database(), "NAPPLAI_HAVI_OSSZESITO"), QString());
      QVERIFY(selectError(m->database(), "GET_GONDOZASI_ESEMENYNAPLO").contains("SUSPEND"));
    }
    {
      // This start reports the failure once more; the messages are only collected here, and the
      // function is declared again afterwards.
      QStringList toldAgain;
      auto m = testdb::openDm(file, &toldAgain);
      QVERIFY(m->ExecSql(substr));  // the administrator mends the server
    }
    QStringList messages;
    std::unique_ptr<Tdm> m;
    const QString stopped = startProgram(file, &messages, &m);
    QVERIFY2(stopped.isEmpty(), qPrintable(stopped));
    QVERIFY2(messages.isEmpty(), qPrintable(messages.join("\n")));
    QCOMPARE(m->OutdatedProcedures(), QStringList());
    QCOMPARE(selectError(m->database(), "GET_GONDOZASI_ESEMENYNAPLO"), QString());
  }

  // Drops one index from a current database and checks that a reconnect brings back just that
  // index.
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
      // MissingIndexes returns the CREATE statements that would be run, not just the index names.
      QCOMPARE(m->MissingIndexes(),
               QStringList{"CREATE INDEX IDX_NAPLO6 ON NAPLO (ID_UGYFEL, DATUM)"});
    }
    QStringList messages;
    auto m = testdb::openDm(file, &messages);
    QVERIFY2(messages.isEmpty(), qPrintable(messages.join("\n")));
    QCOMPARE(m->SchemaVersion(), 40);
    QCOMPARE(m->MissingIndexes(), QStringList());
    QCOMPARE(indexColumns(m->database(), "IDX_NAPLO6"), QString("ID_UGYFEL,DATUM"));
    // The whole summary matches the one taken before the drop, so nothing else was added or
    // removed.
    QCOMPARE(schemaSummary(m->database()), before);
  }

  // Lowering the DB_VERSION generator to 39 makes the next connect run step 39 again over its
  // existing objects.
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
    // One message per statement of step 39, in script order, each being the fixed prefix followed
    // by the statement exactly as SplitScript cuts it.
    QCOMPARE(messages.size(), step39.size());
    for (int i = 0; i < messages.size(); ++i)
      QCOMPARE(messages[i], QString("Nincs végrehajtva: " + step39[i]));
  }

  // From these rows: pieces are cut at semicolons, trimmed, and empty ones dropped. SET TERM
  // switches the terminator inside a block, in both spellings. Quotes are not tracked, so a
  // semicolon in a literal outside a block cuts the statement.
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

  // After trimming, step 2 is one ALTER TABLE with nine ADD clauses and ends with its semicolon.
  void step2IsOneStatementWithItsSemicolon() {
    const QString s = Tdm::UpgradeScript(2).trimmed();
    QVERIFY(s.startsWith("ALTER TABLE UGYFEL"));
    QVERIFY(s.endsWith(";"));
    QCOMPARE(s.count("ADD "), 9);
  }

  // Lines starting "@PROC NAME" or "@STUB NAME" in a raw step file must become a CREATE OR ALTER
  // PROCEDURE for that name in the expanded script. The file number is padded to two digits, so
  // step 7 reads ":/upgrade/step07.sql".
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

// Builds main() on a QCoreApplication without a GUI; the .moc include is needed because the
// Q_OBJECT class is defined in this .cpp file.
QTEST_GUILESS_MAIN(TestUpgrade)
#include "tst_upgrade.moc"
