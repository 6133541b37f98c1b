// The data module's own operations: settings, start-up, the SQL helpers and
// their retries, the activity checks, the version text, and the schema's
// triggers and computed columns that the forms rely on.

#include <QSqlQuery>
#include <QTemporaryDir>
#include <QtTest>

#include "DmFixture.h"
#include "TestDb.h"
#include "Udm.h"

// Runs the data module Tdm against one test database that every test shares. initTestCase opens
// the module into m_ and routes its user messages into messages_. init empties messages_ before
// every test function and every data row, so each check sees only the messages it caused. Rows and
// tables a test creates stay in the database for the tests after it, so some tests clear, recreate
// or guard their fixtures first. The settings tests point the static settings path at files in the
// temporary directory and reset it before returning.
class TestDmOps : public QObject {
  Q_OBJECT
  QTemporaryDir dir_;
  // Opened once in initTestCase and used by every database test; settingsFile, settingsEncoding
  // and startWithoutDatabaseFails build their own Tdm instead.
  std::unique_ptr<Tdm> m_;
  // Receives each message the module reports through openDm, in order; tests compare its exact
  // contents or count.
  QStringList messages_;

  // Truncates, so each call replaces the whole file. A failed open returns from this helper only
  // and marks the running test failed.
  void writeFile(const QString& path, const QByteArray& text) {
    QFile f(path);
    QVERIFY(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
    f.write(text);
  }
  // Passes an invalid QVariant as the default, so a query without a row reads as 0 or an empty
  // string through toInt or toString.
  QVariant value(const QString& sql) { return m_->SelectValue(sql, QVariant()); }

 private Q_SLOTS:
  // Runs once before all tests, so every test works on the same copy of the database and shares
  // its changes.
  void initTestCase() {
    QVERIFY(dir_.isValid());
    m_ = testdb::openDm(testdb::copyOfUpgraded("dmops"), &messages_);
  }
  // Runs before every test function and before each data row of a data-driven test.
  void init() { messages_.clear(); }

  // Walks one settings file through three states: absent, present without a DBPath key, and
  // present with a DBPath. Then it saves a printer name and reads it back with a fresh Tdm.
  void settingsFile() {
    const QString path = dir_.filePath("settings.ini");
    Tdm::SetSettingsPath(path);
    Tdm t;
    t.LoadSettings();  // no file: nothing changes
    QCOMPARE(t.DbLocation, QString());
    QCOMPARE(t.PrinterNameSetting, QString());

    // The sections exist but hold no keys LoadSettings reads. DbLocation stays empty, and the
    // printer setting takes its default "0".
    writeFile(path, "; kept\r\n[Database]\r\nOther=1\r\n[LocalSettings]\r\n");
    t.LoadSettings();
    QCOMPARE(t.DbLocation, QString());           // no DBPath key
    QCOMPARE(t.PrinterNameSetting, QString("0"));  // default

    // This content has no [LocalSettings] section, so the save below has to add the section and
    // the key itself.
    writeFile(path, "; kept\r\n[Database]\r\nDBPath=server:/data/radezid.fdb\r\n");
    t.LoadSettings();
    QCOMPARE(t.DbLocation, QString("server:/data/radezid.fdb"));
    t.PrinterNameSetting = "Irodai nyomtató";
    t.SavePrinterName();
    QFile f(path);
    QVERIFY(f.open(QIODevice::ReadOnly));
    const QString text = QString::fromUtf8(f.readAll());
    // Everything before the saved key is kept as written, including the comment line and the CRLF
    // line ends.
    QVERIFY(text.startsWith("; kept\r\n[Database]\r\nDBPath=server:/data/radezid.fdb\r\n"));
    QVERIFY(text.contains("[LocalSettings]\r\nPrinterName=Irodai nyomtató"));
    // A second instance loads from the file only, which proves the name was written and not just
    // kept in memory.
    Tdm u;
    u.LoadSettings();
    QCOMPARE(u.PrinterNameSetting, QString("Irodai nyomtató"));
    // The settings path is static, so it is cleared here to keep this file out of later tests.
    Tdm::SetSettingsPath(QString());
  }

  // settings.ini as the Windows program wrote it (code page 1250) or as an
  // editor of today writes it (UTF-8, with or without a byte-order mark):
  // read in the encoding it is in, written back in the same, every other
  // line byte for byte as it was; a quoted value is read without its
  // quotes.
  void settingsEncoding_data() {
    // Each row gives the raw file bytes, the values LoadSettings should read, a new printer name
    // to save, and the exact bytes expected afterwards.
    QTest::addColumn<QByteArray>("before");
    QTest::addColumn<QString>("dbPath");
    QTest::addColumn<QString>("printer");     // as read
    QTest::addColumn<QString>("newPrinter");  // written by SavePrinterName
    QTest::addColumn<QByteArray>("after");
    // Only the PrinterName line differs between before and after, so every other line must survive
    // the round trip byte for byte in the legacy encoding.
    QTest::newRow("code page 1250")
        << QByteArray("; \xe1rv\xedzt\xfbr\xf5 t\xfck\xf6rf\xfar\xf3g\xe9p\r\n[Database]\r\n"
                      "DBPath=szerver:C:\\Adatok\\f\xf5k\xf6nyv.fdb\r\n[LocalSettings]\r\n"
                      "PrinterName=Iroda \xe9s \xfcgyf\xe9lszolg\xe1lat\r\n")
        << QStringLiteral("szerver:C:\\Adatok\\főkönyv.fdb")
        << QStringLiteral("Iroda és ügyfélszolgálat") << QStringLiteral("Őrző nyomtató")
        << QByteArray("; \xe1rv\xedzt\xfbr\xf5 t\xfck\xf6rf\xfar\xf3g\xe9p\r\n[Database]\r\n"
                      "DBPath=szerver:C:\\Adatok\\f\xf5k\xf6nyv.fdb\r\n[LocalSettings]\r\n"
                      "PrinterName=\xd5rz\xf5 nyomtat\xf3\r\n");
    // The same content stored as UTF-8 without a byte-order mark must be written back as UTF-8.
    QTest::newRow("UTF-8")
        << QByteArray("; árvíztűrő\r\n[Database]\r\nDBPath=/adat/főkönyv.fdb\r\n"
                      "[LocalSettings]\r\nPrinterName=Iroda és ügyfél\r\n")
        << QStringLiteral("/adat/főkönyv.fdb") << QStringLiteral("Iroda és ügyfél")
        << QStringLiteral("Őrző nyomtató")
        << QByteArray("; árvíztűrő\r\n[Database]\r\nDBPath=/adat/főkönyv.fdb\r\n"
                      "[LocalSettings]\r\nPrinterName=Őrző nyomtató\r\n");
    // The file has no [LocalSettings] section, so the printer reads as the default "0". Saving
    // appends a blank line, the section header and the key after the existing lines, and the
    // byte-order mark stays at the front.
    QTest::newRow("UTF-8 with a byte-order mark")
        << QByteArray("\xef\xbb\xbf[Database]\r\nDBPath=/adat/é.fdb\r\n")
        << QStringLiteral("/adat/é.fdb") << QStringLiteral("0") << QStringLiteral("Ő")
        << QByteArray("\xef\xbb\xbf[Database]\r\nDBPath=/adat/é.fdb\r\n\r\n[LocalSettings]\r\n"
                      "PrinterName=Ő\r\n");
    // Both quote styles are stripped on reading. The DBPath line keeps its quotes in the file
    // because only the PrinterName line is rewritten, and the new name is written without quotes.
    QTest::newRow("quoted values")
        << QByteArray("[Database]\r\nDBPath=\"localhost:C:\\Program Files\\Morvalik\\radezid.fdb\"\r\n"
                      "[LocalSettings]\r\nPrinterName='HP LaserJet'\r\n")
        << QStringLiteral("localhost:C:\\Program Files\\Morvalik\\radezid.fdb")
        << QStringLiteral("HP LaserJet") << QStringLiteral("HP LaserJet 2")
        << QByteArray("[Database]\r\nDBPath=\"localhost:C:\\Program Files\\Morvalik\\radezid.fdb\"\r\n"
                      "[LocalSettings]\r\nPrinterName=HP LaserJet 2\r\n");
  }
  // Compares the file as raw bytes, so any change in encoding, line ends or untouched lines fails
  // the test.
  void settingsEncoding() {
    QFETCH(QByteArray, before);
    QFETCH(QString, dbPath);
    QFETCH(QString, printer);
    QFETCH(QString, newPrinter);
    QFETCH(QByteArray, after);
    const QString path = dir_.filePath("settings-encoding.ini");
    writeFile(path, before);
    Tdm::SetSettingsPath(path);
    Tdm t;
    t.LoadSettings();
    QCOMPARE(t.DbLocation, dbPath);
    QCOMPARE(t.PrinterNameSetting, printer);
    t.PrinterNameSetting = newPrinter;
    t.SavePrinterName();
    QFile f(path);
    QVERIFY(f.open(QIODevice::ReadOnly));
    QCOMPARE(f.readAll(), after);
    // A fresh instance must read the rewritten file in the same encoding and get both values back.
    Tdm u;
    u.LoadSettings();
    QCOMPARE(u.DbLocation, dbPath);
    QCOMPARE(u.PrinterNameSetting, newPrinter);
    Tdm::SetSettingsPath(QString());
  }

  // Without a settings file DbLocation stays empty, so Open must throw EDatabaseError with a
  // non-empty message instead of returning.
  void startWithoutDatabaseFails() {
    Tdm::SetSettingsPath(dir_.filePath("missing.ini"));
    Tdm t;
    bool thrown = false;
    try {
      t.Open();
    } catch (const EDatabaseError& e) {
      thrown = true;
      QVERIFY(!e.message().isEmpty());
    }
    QVERIFY(thrown);
    Tdm::SetSettingsPath(QString());

    // A location inside a directory that does not exist must fail the same way.
    Tdm u;
    u.DbLocation = dir_.filePath("nowhere/none.fdb");
    QVERIFY_THROWS_EXCEPTION(EDatabaseError, u.Open());
  }

  // Checks that SelectValue falls back to its default, returns a found value, and throws for
  // invalid SQL rather than returning the default.
  void selectHelpers() {
    QCOMPARE(m_->SelectValue("SELECT MAX(SORSZAM) FROM UGYFEL", 0).toInt(), 0);
    // No row matches id -1, so the caller's default "nincs" comes back.
    QCOMPARE(m_->SelectValue("SELECT NEV FROM ORSZAG WHERE ID_ORSZAG = -1", "nincs").toString(),
             QString("nincs"));
    QCOMPARE(m_->SelectValue("SELECT NEV FROM ORSZAG WHERE ID_ORSZAG = 1", "").toString(),
             QString("Magyarország"));
    QVERIFY_THROWS_EXCEPTION(EDatabaseError, m_->SelectValue("SELECT NOPE FROM NOWHERE", 0));

    platform::SqlParams p;
    p.set("id", 1);  // bound to every :ID, whatever its case
    // Binding is by name without regard to case, and the quoted ':ID' stays text. With country 1
    // present and :Id = 1 true, COUNT gives 1.
    QCOMPARE(m_->SelectValueParams("SELECT COUNT(*) FROM ORSZAG WHERE ID_ORSZAG = :ID "
                                   "AND :Id = 1 AND NEV <> ':ID'", p, -1).toInt(), 1);

    // The row is pre-filled so the test can see whether SelectRow leaves it alone when nothing
    // matches.
    QVariantList row{QVariant("x"), QVariant("y"), QVariant("z")};
    // No form has id 0, so SelectRow returns false and all three placeholders survive unchanged.
    QVERIFY(!m_->SelectRow("SELECT ID_NYOMTATVANY, NEV, ALLOMANY FROM NYOMTATVANY WHERE ID_NYOMTATVANY = 0", row, 3));
    QCOMPARE(row, QVariantList({"x", "y", "z"}));
    // A found row overwrites every slot, and a NULL column comes back as a null QVariant.
    QVERIFY(m_->SelectRow("SELECT ID_NYOMTATVANY, NEV, CAST(NULL AS INTEGER) FROM NYOMTATVANY WHERE ID_NYOMTATVANY = 7", row, 3));
    QCOMPARE(row[0].toInt(), 7);
    QCOMPARE(row[1].toString(), QString("Gondozási napló"));
    QVERIFY(row[2].isNull());
  }

  void execSqlRetriesThenReports() {
    // A Firebird generator advances outside transaction control, so TRIES counts every attempt
    // even when the attempt rolls back.
    QVERIFY(m_->ExecSql("CREATE GENERATOR TRIES"));
    // Fails every time: 100 attempts, one message, nothing reaches the caller.
    const QString failing =
        "EXECUTE BLOCK AS DECLARE X INTEGER; BEGIN X = GEN_ID(TRIES, 1); X = 1 / 0; END";
    // Each of the 100 attempts raises the division error. ExecSql then returns false and reports
    // the failed statement exactly once.
    QVERIFY(!m_->ExecSql(failing));
    QCOMPARE(value("SELECT GEN_ID(TRIES, 0) FROM RDB$DATABASE").toInt(), 100);
    QCOMPARE(messages_, QStringList{"Nincs végrehajtva: " + failing});

    // Fails 99 times, then succeeds: no message.
    messages_.clear();
    QVERIFY(m_->ExecSql("SET GENERATOR TRIES TO 0"));
    // GEN_ID returns 1 to 99 on the failing attempts. On the 100th it returns 100, the IF is false
    // and the block commits, so ExecSql returns true with no message.
    QVERIFY(m_->ExecSql("EXECUTE BLOCK AS DECLARE X INTEGER; BEGIN "
                        "IF (GEN_ID(TRIES, 1) < 100) THEN X = 1 / 0; END"));
    QCOMPARE(value("SELECT GEN_ID(TRIES, 0) FROM RDB$DATABASE").toInt(), 100);
    QVERIFY(messages_.isEmpty());

    // Each attempt is all or nothing.
    QVERIFY(!m_->ExecSql("EXECUTE BLOCK AS BEGIN INSERT INTO ORSZAG (NEV) VALUES ('Félig'); "
                         "INSERT INTO ORSZAG (ID_ORSZAG, NEV) VALUES (1, 'Kulcsütközés'); END"));
    // The first insert succeeded inside the failing attempt, but it was rolled back together with
    // the key conflict.
    QCOMPARE(value("SELECT COUNT(*) FROM ORSZAG WHERE NEV = 'Félig'").toInt(), 0);
  }

  // ExecSql and ExecSqlParams run each statement read committed (with
  // several workstations a statement sees what the others committed): the
  // statement itself reads its transaction's isolation from the monitoring
  // tables. 2 is read committed with record versions; Firebird's default,
  // a snapshot, would be 1.
  void execSqlRunsReadCommitted_data() {
    // The same check runs once through each helper.
    QTest::addColumn<bool>("withParams");
    QTest::newRow("ExecSql") << false;
    QTest::newRow("ExecSqlParams") << true;
  }
  void execSqlRunsReadCommitted() {
    QFETCH(bool, withParams);
    // Both data rows use work id -77, so the first row's insert is removed before the second runs.
    QVERIFY(m_->ExecSql("DELETE FROM TMPUGYFEL WHERE ID_WORK = -77"));
    // The inner SELECT stores the current transaction's isolation mode in ID_UGYFEL. %1 becomes
    // the literal -77 or the :WORK parameter.
    const QString sql =
        "INSERT INTO TMPUGYFEL (ID_WORK, ID_UGYFEL) SELECT %1, T.MON$ISOLATION_MODE FROM "
        "MON$TRANSACTIONS T WHERE T.MON$TRANSACTION_ID = CURRENT_TRANSACTION";
    if (withParams) {
      platform::SqlParams p;
      p.set("WORK", -77);
      QVERIFY(m_->ExecSqlParams(sql.arg(":WORK"), p));
    } else {
      QVERIFY(m_->ExecSql(sql.arg(-77)));
    }
    QCOMPARE(value("SELECT COUNT(*) FROM TMPUGYFEL WHERE ID_WORK = -77").toInt(), 1);
    // 2 is read committed with record versions, the mode the module must use.
    QCOMPARE(value("SELECT ID_UGYFEL FROM TMPUGYFEL WHERE ID_WORK = -77").toInt(), 2);
    QVERIFY(messages_.isEmpty());
  }

  // Parameters of every kind the program binds reach the database as
  // given, Hungarian letters included; a NULL is a NULL.
  void execSqlParamsBindsEveryType() {
    // Has one column for each kind of value bound below, including a text blob and a column left
    // NULL.
    QVERIFY(m_->ExecSql("CREATE TABLE KOTES (ID INTEGER, KIS SMALLINT, SZAM DOUBLE PRECISION, "
                        "PENZ NUMERIC(15,2), NAP DATE, IDO TIMESTAMP, SZOVEG VARCHAR(40), "
                        "HOSSZU BLOB SUB_TYPE TEXT, NINCS VARCHAR(10))"));
    platform::SqlParams p;
    p.set("ID", 7, QMetaType::Int);
    p.set("KIS", 3, QMetaType::Short);
    p.set("SZAM", 1.5, QMetaType::Double);
    // A double bound to NUMERIC(15,2) must arrive as the exact two-decimal value 1234.56.
    p.set("PENZ", 1234.56, QMetaType::Double);
    p.set("NAP", QDate(2024, 2, 29), QMetaType::QDate);
    p.set("IDO", QDateTime(QDate(2024, 3, 1), QTime(13, 45, 10)), QMetaType::QDateTime);
    p.set("SZOVEG", QStringLiteral("Árvíztűrő tükörfúrógép"), QMetaType::QString);
    p.set("HOSSZU", QStringLiteral("Őszi éjjel izzik a galagonya"), QMetaType::QString);
    // A typed null must reach the database as SQL NULL, not as an empty string.
    p.set("NINCS", QVariant(), QMetaType::QString);
    QVERIFY(m_->ExecSqlParams("INSERT INTO KOTES (ID, KIS, SZAM, PENZ, NAP, IDO, SZOVEG, HOSSZU, "
                              "NINCS) VALUES (:ID, :KIS, :SZAM, :PENZ, :NAP, :IDO, :SZOVEG, "
                              ":HOSSZU, :NINCS)",
                              p));
    // On failure the collected messages are printed, which shows the database's reason.
    QVERIFY2(messages_.isEmpty(), qPrintable(messages_.join('\n')));
    QVariantList row;
    QVERIFY(m_->SelectRow("SELECT ID, KIS, SZAM, PENZ, NAP, IDO, SZOVEG, HOSSZU, NINCS FROM KOTES",
                          row, 9));
    QCOMPARE(row[0].toInt(), 7);
    QCOMPARE(row[1].toInt(), 3);
    QCOMPARE(row[2].toDouble(), 1.5);
    QCOMPARE(row[3].toDouble(), 1234.56);
    QCOMPARE(row[4].toDate(), QDate(2024, 2, 29));
    QCOMPARE(row[5].toDateTime(), QDateTime(QDate(2024, 3, 1), QTime(13, 45, 10)));
    QCOMPARE(row[6].toString(), QStringLiteral("Árvíztűrő tükörfúrógép"));
    // The text blob comes back as bytes, so it is decoded as UTF-8 before the comparison.
    QCOMPARE(QString::fromUtf8(row[7].toByteArray()), QStringLiteral("Őszi éjjel izzik a galagonya"));
    QVERIFY(row[8].isNull());
    // Compared, not only stored: the same values find the row.
    QCOMPARE(m_->SelectValueParams("SELECT COUNT(*) FROM KOTES WHERE ID = :ID AND NAP = :NAP AND "
                                   "SZOVEG = :SZOVEG AND NINCS IS NULL",
                                   p, 0)
                 .toInt(),
             1);
    // :ID appears twice and must be bound at both places; the typed null makes :NINCS IS NULL
    // true.
    platform::SqlParams upd;
    upd.set("SZOVEG", QStringLiteral("Új érték"));
    upd.set("ID", 7);
    upd.set("NINCS", QVariant(), QMetaType::QString);
    QVERIFY(m_->ExecSqlParams("UPDATE KOTES SET SZOVEG = :SZOVEG WHERE ID = :ID AND :ID > 0 AND "
                              ":NINCS IS NULL", upd));
    QCOMPARE(value("SELECT SZOVEG FROM KOTES WHERE ID = 7").toString(), QStringLiteral("Új érték"));
  }

  // A number bound to a column with two decimals is rounded once, half
  // away from zero, on the number as it was written: 1.005 is stored as
  // 1.01 although its binary form lies just below.
  void scaledNumberRoundsHalfAway_data() {
    QTest::addColumn<double>("number");
    QTest::addColumn<QString>("stored");
    // The double nearest 1.005 lies just below it, so rounding that value directly would store
    // 1.00.
    QTest::newRow("1.005") << 1.005 << "1.01";
    QTest::newRow("2.675") << 2.675 << "2.68";
    QTest::newRow("0.285") << 0.285 << "0.29";
    // Negative halves round away from zero too, giving -2.68 and not -2.67.
    QTest::newRow("-2.675") << -2.675 << "-2.68";
    QTest::newRow("0.125, an exact half") << 0.125 << "0.13";
    // Below the half, so it rounds down to 0.12.
    QTest::newRow("just below a half") << 0.12499 << "0.12";
    QTest::newRow("two decimals kept") << 1234.56 << "1234.56";
  }
  void scaledNumberRoundsHalfAway() {
    QFETCH(double, number);
    QFETCH(QString, stored);
    // RECREATE gives every data row an empty table, so the value read back below is the row just
    // inserted.
    QVERIFY(m_->ExecSql("RECREATE TABLE KEREKITES (PENZ NUMERIC(15,2))"));
    platform::SqlParams p;
    p.set("PENZ", number, QMetaType::Double);
    QVERIFY(m_->ExecSqlParams("INSERT INTO KEREKITES (PENZ) VALUES (:PENZ)", p));
    QVERIFY2(messages_.isEmpty(), qPrintable(messages_.join('\n')));
    // The cast compares the stored decimal as text, which avoids the imprecision of a double
    // comparison.
    QCOMPARE(value("SELECT CAST(PENZ AS VARCHAR(20)) FROM KEREKITES").toString(), stored);
  }

  void execSqlParamsReportsTheReason() {
    platform::SqlParams p;
    p.set("NEV", "Ausztria");
    // An insert without ID_ORSZAG must succeed with no message.
    QVERIFY(m_->ExecSqlParams("INSERT INTO ORSZAG (NEV) VALUES (:NEV)", p));
    QCOMPARE(value("SELECT COUNT(*) FROM ORSZAG WHERE NEV = 'Ausztria'").toInt(), 1);
    QVERIFY(messages_.isEmpty());

    platform::SqlParams dup;
    dup.set("ID", 1);
    dup.set("NEV", "Másik");
    // Id 1 already exists, so the insert fails. The message must begin with the statement and
    // include the violated constraint name PK_ORSZAG.
    QVERIFY(!m_->ExecSqlParams("INSERT INTO ORSZAG (ID_ORSZAG, NEV) VALUES (:ID, :NEV)", dup));
    QCOMPARE(messages_.size(), 1);
    QVERIFY(messages_[0].startsWith("Nincs végrehajtva: INSERT INTO ORSZAG"));
    QVERIFY2(messages_[0].contains("PK_ORSZAG"), qPrintable(messages_[0]));
  }

  // A text with characters the database's code page has no place for
  // (emoji, Chinese) is refused with a message in Hungarian that names the
  // field where it is known, wherever a database error reaches the user: a
  // dataset's apply, ExecSqlParams, SelectValueParams (which cannot tell
  // the field of a value it only converts). Nothing is stored.
  void untranslatableText_data() {
    QTest::addColumn<QString>("text");
    QTest::newRow("emoji") << QStringLiteral("Kovács Anna \U0001F600");
    QTest::newRow("Chinese") << QStringLiteral("王小明");
  }
  void untranslatableText() {
    QFETCH(QString, text);
    const QString cannot = QStringLiteral("amelyet az adatbázis nem tud tárolni");
    // Counted first so the last check can show that no path stored anything.
    const int countries = value("SELECT COUNT(*) FROM ORSZAG").toInt();

    // The dataset is shared with the rest of the module, so it is opened only when it is not open
    // yet.
    platform::ClientDataSet& list = *m_->cdsOrszag;
    if (!list.isActive()) list.open();
    list.append();
    list.fieldByName("NEV").setValue(text);
    list.post();
    // applyUpdates(-1) returns a non-zero error count when the insert is refused.
    QVERIFY(list.applyUpdates(-1) != 0);
    // lastError is read before cancelUpdates drops the pending insert, so the refused row does not
    // stay cached for later tests.
    const QString applied = list.lastError();
    list.cancelUpdates();
    // The dataset path names the field by its label in Hungarian quotation marks and must not pass
    // the database's own wording through.
    QVERIFY2(applied.contains(cannot) && applied.contains(QStringLiteral("„Megnevezés”")) &&
                 !applied.contains("transliterate"),
             qPrintable(applied));

    platform::SqlParams p;
    p.set("NEV", text);
    // This path can only name the column, so NEV appears in the message instead of the label.
    QVERIFY(!m_->ExecSqlParams("INSERT INTO ORSZAG (ID_ORSZAG, NEV) VALUES (GEN_ID(GEN_ORSZAG, 1), :NEV)", p));
    QCOMPARE(messages_.size(), 1);
    QVERIFY2(messages_[0].contains(cannot) && messages_[0].contains(QStringLiteral("„NEV”")) &&
                 !messages_[0].contains("transliterate"),
             qPrintable(messages_[0]));

    QString selected;
    try {
      // Casting the parameter to a WIN1250 column forces the conversion. SelectValueParams throws
      // here instead of reporting a message.
      m_->SelectValueParams(
          "SELECT CAST(:NEV AS VARCHAR(40) CHARACTER SET WIN1250) FROM RDB$DATABASE", p, 0);
    } catch (const EDatabaseError& e) {
      selected = e.message();
    }
    QVERIFY2(selected.contains(cannot) && !selected.contains("transliterate"),
             qPrintable(selected));
    QCOMPARE(value("SELECT COUNT(*) FROM ORSZAG").toInt(), countries);
  }

  // Both end dates are inclusive. A client with no start date, or a client id with no row, is
  // never active.
  void activityChecks_data() {
    QTest::addColumn<QString>("what");
    QTest::addColumn<QDate>("date");
    QTest::addColumn<bool>("active");
    // service 50: valid 2020-03-01 .. 2020-03-31; client 50: 2020-03-01 .. 2020-03-31;
    // client 51 has no care start.
    QTest::newRow("service first day") << "s50" << QDate(2020, 3, 1) << true;
    QTest::newRow("service last day") << "s50" << QDate(2020, 3, 31) << true;
    QTest::newRow("service day before") << "s50" << QDate(2020, 2, 29) << false;
    QTest::newRow("service day after") << "s50" << QDate(2020, 4, 1) << false;
    QTest::newRow("service open ends") << "s100" << QDate(2030, 1, 1) << true;
    QTest::newRow("service before its start") << "s100" << QDate(2018, 6, 30) << false;
    QTest::newRow("client first day") << "c50" << QDate(2020, 3, 1) << true;
    QTest::newRow("client leaving day") << "c50" << QDate(2020, 3, 31) << true;
    QTest::newRow("client after leaving") << "c50" << QDate(2020, 4, 1) << false;
    QTest::newRow("client before start") << "c50" << QDate(2020, 2, 29) << false;
    QTest::newRow("client without start") << "c51" << QDate(2020, 3, 15) << false;
    QTest::newRow("missing client") << "c99" << QDate(2020, 3, 15) << false;
  }
  void activityChecks() {
    QFETCH(QString, what);
    QFETCH(QDate, date);
    QFETCH(bool, active);
    // The fixture rows are inserted only on the first data row, because the database outlives each
    // row.
    if (value("SELECT COUNT(*) FROM SZOLGALTATAS WHERE ID_SZOLGALTATAS = 50").toInt() == 0) {
      QVERIFY(m_->ExecSql("INSERT INTO SZOLGALTATAS (ID_SZOLGALTATAS, NEV, DATUM1, DATUM2) "
                          "VALUES (50, 'Próba', '2020-03-01', '2020-03-31')"));
      QVERIFY(m_->ExecSql("INSERT INTO UGYFEL (ID_UGYFEL, NEV, BELEPES, KILEPES) "
                          "VALUES (50, 'Kiss Ödön', '2020-03-01', '2020-03-31')"));
      QVERIFY(m_->ExecSql("INSERT INTO UGYFEL (ID_UGYFEL, NEV) VALUES (51, 'Nagy Éva')"));
    }
    // The first letter picks service or client, and the rest is the id; for example "c51" gives
    // client 51.
    const int id = what.mid(1).toInt();
    // The two checks take their arguments in opposite orders: service id first for services, date
    // first for clients.
    if (what.startsWith('s'))
      QCOMPARE(m_->IsServiceValidOn(id, date), active);
    else
      QCOMPARE(m_->IsClientActiveOn(date, id), active);
  }

  void fileVersionText() {
    const QString self = QCoreApplication::applicationFilePath();
    QCOMPARE(m_->FileVersionText(self, false), QString("1.0.0.12"));
    QCOMPARE(m_->FileVersionText(self, true), QString("001.000.000.012"));
    // A file that does not exist yields an empty string, not an exception.
    QCOMPARE(m_->FileVersionText(dir_.filePath("other.exe"), false), QString());
  }

  void savedQueryTriggersKeepOperationsInStep() {
    // A saved query gets an operation named after it, granted to every user.
    QVERIFY(m_->ExecSql("INSERT INTO STATSEMA (ID_STATSEMA, NEV, IDOSZAKJELZO) VALUES (500, 'Havi', 1)"));
    // The insert trigger fills ID_MUVELET, so a positive id shows the operation was created.
    const int op = value("SELECT ID_MUVELET FROM STATSEMA WHERE ID_STATSEMA = 500").toInt();
    QVERIFY(op > 0);
    // The operation's description is the query name followed by " lekerdezese", and its type is 4.
    QCOMPARE(value(QString("SELECT LEIRAS || '|' || TIPUS FROM MUVELET WHERE ID_MUVELET = %1").arg(op)).toString(),
             QString("Havi lekerdezese|4"));
    QCOMPARE(value(QString("SELECT JOG FROM JOGOSULTSAG WHERE ID_DOLGOZO = 1 AND ID_MUVELET = %1").arg(op)).toInt(), 1);
    // Renamed with it; a very long name is cut to the operation's width.
    QVERIFY(m_->ExecSql("UPDATE STATSEMA SET NEV = 'Éves' WHERE ID_STATSEMA = 500"));
    QCOMPARE(value(QString("SELECT LEIRAS FROM MUVELET WHERE ID_MUVELET = %1").arg(op)).toString(),
             QString("Éves lekerdezese"));
    // A name of 60 characters must be cut to the 50 characters LEIRAS holds, not rejected.
    QVERIFY(m_->ExecSql("UPDATE STATSEMA SET NEV = '" + QString(60, QChar(0x0151)) + "' WHERE ID_STATSEMA = 500"));
    QCOMPARE(value(QString("SELECT CHAR_LENGTH(LEIRAS) FROM MUVELET WHERE ID_MUVELET = %1").arg(op)).toInt(), 50);
    // An insert without an id takes the next id in tens.
    const int gen = value("SELECT GEN_ID(GEN_STATSEMA, 0) FROM RDB$DATABASE").toInt();
    QVERIFY(m_->ExecSql("INSERT INTO STATSEMA (NEV) VALUES ('Napi')"));
    QCOMPARE(value("SELECT GEN_ID(GEN_STATSEMA, 0) FROM RDB$DATABASE").toInt(), gen + 10);
    // Deleting the query deletes its operation and the rights to it.
    QVERIFY(m_->ExecSql("DELETE FROM STATSEMA WHERE ID_STATSEMA = 500"));
    // Both the operation and every right granted to it go away with the query.
    QCOMPARE(value(QString("SELECT COUNT(*) FROM MUVELET WHERE ID_MUVELET = %1").arg(op)).toInt(), 0);
    QCOMPARE(value(QString("SELECT COUNT(*) FROM JOGOSULTSAG WHERE ID_MUVELET = %1").arg(op)).toInt(), 0);
    // A new user gets every operation.
    QVERIFY(m_->ExecSql("INSERT INTO DOLGOZO (NEV, JELSZO) VALUES ('Új Kolléga', 'x')"));
    const int user = value("SELECT ID_DOLGOZO FROM DOLGOZO WHERE NEV = 'Új Kolléga'").toInt();
    // The new user's granted rights must equal the total number of operations, one for each.
    QCOMPARE(value(QString("SELECT COUNT(*) FROM JOGOSULTSAG WHERE JOG = 1 AND ID_DOLGOZO = %1").arg(user)).toInt(),
             value("SELECT COUNT(*) FROM MUVELET").toInt());
    QVERIFY(messages_.isEmpty());
  }

  // ELETKOR and UJBELEPO are computed columns, so their values depend on today's date.
  void computedColumns() {
    const QDate today = QDate::currentDate();
    const QDate born = today.addYears(-30);
    const QDate tomorrowBorn = born.addDays(1);
    platform::SqlParams p;
    p.set("B1", born);
    p.set("B2", tomorrowBorn);
    p.set("JAN1", QDate(today.year(), 1, 1));
    p.set("DEC31", QDate(today.year() - 1, 12, 31));
    // Client 60 turns 30 today and joined on 1 January of this year, so the expected values are 30
    // and 1.
    QVERIFY(m_->ExecSqlParams("INSERT INTO UGYFEL (ID_UGYFEL, NEV, SZULETESIIDO, BELEPES) VALUES (60, 'A', :B1, :JAN1)", p));
    // Client 61's 30th birthday is tomorrow, so the age is still 29, and last year's 31 December
    // is not a new entry.
    QVERIFY(m_->ExecSqlParams("INSERT INTO UGYFEL (ID_UGYFEL, NEV, SZULETESIIDO, BELEPES) VALUES (61, 'B', :B2, :DEC31)", p));
    QCOMPARE(value("SELECT ELETKOR FROM UGYFEL WHERE ID_UGYFEL = 60").toInt(), 30);
    QCOMPARE(value("SELECT ELETKOR FROM UGYFEL WHERE ID_UGYFEL = 61").toInt(), 29);
    QCOMPARE(value("SELECT UJBELEPO FROM UGYFEL WHERE ID_UGYFEL = 60").toInt(), 1);
    QCOMPARE(value("SELECT UJBELEPO FROM UGYFEL WHERE ID_UGYFEL = 61").toInt(), 0);
    // Hungarian letters keep the column's width in characters.
    QVERIFY(m_->ExecSql("UPDATE UGYFEL SET NEV = '" + QString(40, QChar(0x0170)) + "' WHERE ID_UGYFEL = 60"));
    // The read-back must equal all 40 letters, which shows nothing was truncated.
    QCOMPARE(value("SELECT NEV FROM UGYFEL WHERE ID_UGYFEL = 60").toString(), QString(40, QChar(0x0170)));
  }
};

// Creates a QCoreApplication without a GUI, which applicationFilePath in fileVersionText needs.
QTEST_GUILESS_MAIN(TestDmOps)
#include "tst_dmops.moc"
