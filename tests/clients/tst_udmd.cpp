// The documents data module against a real database: its own second
// connection, documents stored and read back byte for byte, the list by
// client and type, deletion, the documents of a client that was never
// stored, and the names opened documents are written under.

#include <QRandomGenerator>
#include <QSqlQuery>
#include <QtTest>

#include "DmFixture.h"
#include "Udm.h"
#include "Udmd.h"

namespace {

// Three runs of 0 through 255, so 768 bytes where every byte value, zero among them, occurs in
// order three times.
QByteArray AllByteValues() {
  QByteArray b;
  for (int round = 0; round < 3; ++round)
    for (int i = 0; i < 256; ++i) b.append(char(i));
  return b;
}

// The fixed seed makes each run produce the same bytes, so a failing row can be reproduced.
QByteArray RandomBytes(int size) {
  QByteArray b(size, Qt::Uninitialized);
  QRandomGenerator gen(4711);
  for (int i = 0; i < size; ++i) b[i] = char(gen.bounded(256));
  return b;
}

}  // namespace

class TestUdmd : public QObject {
  Q_OBJECT
  std::unique_ptr<Tdm> m_;
  // Filled by the data module opened in initTestCase with the messages it would show.
  QStringList messages_;

  // Reads through dm's connection: what another user of the database sees.
  QByteArray ContentSeenByDm(int id) {
    // The query goes through dm's connection, not the documents module's, so a document is found
    // only once that module has committed it.
    QSqlQuery q(m_->database());
    q.prepare("SELECT DOKUMENTUM FROM DOKUMENTUM WHERE ID_DOKUMENTUM = ?");
    q.addBindValue(id);
    // A marker rather than an empty array, so a missing row cannot pass as the stored empty file.
    if (!q.exec() || !q.next()) return QByteArray("<missing>");
    return q.value(0).toByteArray();
  }
  // With an empty condition it counts every document; otherwise the condition is appended after
  // WHERE.
  int CountSeenByDm(const QString& where = QString()) {
    return m_->SelectValue("SELECT COUNT(*) FROM DOKUMENTUM" +
                               (where.isEmpty() ? QString() : " WHERE " + where),
                           -1)
        .toInt();
  }

 private Q_SLOTS:
  void initTestCase() {
    // Each run works on a fresh copy of the upgraded database, so the rows inserted here do not
    // remain.
    m_ = testdb::openDm(testdb::copyOfUpgraded("udmd"), &messages_);
    // Types 1 and 2 are the ones the list rows below expect as Lelet and Zárójelentés.
    QVERIFY(m_->ExecSql("INSERT INTO DOKUMENTUMTIPUS (ID_DOKUMENTUMTIPUS, NEV, JELZO) "
                        "VALUES (1, 'Lelet', 1)"));
    QVERIFY(m_->ExecSql("INSERT INTO DOKUMENTUMTIPUS (ID_DOKUMENTUMTIPUS, NEV, JELZO) "
                        "VALUES (2, 'Zárójelentés', 1)"));
    // Refreshed so the data module's type list also holds the two types just inserted.
    m_->cdsDokumentumtipus->refresh();
  }
  // Runs after every test and data row, so each one starts with no documents. The generator is not
  // reset, which is why idsComeFromTheGenerator reads its current value instead of assuming one.
  void cleanup() { m_->ExecSql("DELETE FROM DOKUMENTUM"); }

  void connectsOnItsOwnConnection() {
    Tdmd d;
    QVERIFY(!d.IsConnected());
    d.Connect();
    QVERIFY(d.IsConnected());
    // The documents module needs a connection of its own, yet one to the same database dm uses.
    QVERIFY(d.database().connectionName() != m_->database().connectionName());
    QCOMPARE(d.database().databaseName(), m_->DbLocation);
    d.Connect();  // a second call keeps the connection
    QVERIFY(d.IsConnected());
    d.DataModuleDestroy();
    QVERIFY(!d.IsConnected());
  }

  void connectFailureIsReported() {
    const QString saved = m_->DbLocation;
    // The documents module takes the location from dm, so a folder that does not exist makes its
    // Connect fail.
    m_->DbLocation = "/nonexistent/folder/none.fdb";
    Tdmd d;
    QVERIFY_THROWS_EXCEPTION(EDatabaseError, d.Connect());
    QVERIFY(!d.IsConnected());
    // Restored so later tests connect to the real database.
    m_->DbLocation = saved;
  }

  void storedAndReadBack_data() {
    QTest::addColumn<QString>("name");
    QTest::addColumn<QByteArray>("content");
    QTest::newRow("empty file") << "üres.txt" << QByteArray("");
    QTest::newRow("text") << "Zárójelentés – őszi.txt" << QByteArray("Első sor\r\nárvíztűrő\n");
    QTest::newRow("every byte value") << "bájtok.bin" << AllByteValues();
    // 1 << 20 is 1048576 bytes.
    QTest::newRow("larger than a blob segment") << "scan.pdf" << RandomBytes(1 << 20);
  }
  void storedAndReadBack() {
    QFETCH(QString, name);
    QFETCH(QByteArray, content);
    Tdmd d;
    const int id = d.AddDocument(17, 2, name, content);
    QVERIFY(id > 0);
    // Read back on its own connection and, committed, on dm's.
    QCOMPARE(d.DocumentContent(id), content);
    QCOMPARE(ContentSeenByDm(id), content);
    QVariantList row;
    QVERIFY(m_->SelectRow(QString("SELECT NEV, ID_HIVATKOZAS, TIPUS, COMMENT FROM DOKUMENTUM "
                                  "WHERE ID_DOKUMENTUM = %1").arg(id),
                          row, 4));
    QCOMPARE(row[0].toString(), name);
    QCOMPARE(row[1].toInt(), 17);
    QCOMPARE(row[2].toInt(), 2);
    // The comment is stored as an empty string, not NULL, which the next check tells apart.
    QCOMPARE(row[3].toString(), QString(""));
    QVERIFY(!row[3].isNull());
  }

  void commitsIndependentlyOfDm() {
    Tdmd d;
    QSqlDatabase main = m_->database();
    // An open transaction on dm that is then rolled back. The document still being counted shows
    // that AddDocument committed on the module's own connection.
    QVERIFY(main.transaction());
    const int id = d.AddDocument(3, 1, "független.txt", "f");
    QVERIFY(main.rollback());
    QCOMPARE(CountSeenByDm(QString("ID_DOKUMENTUM = %1").arg(id)), 1);
  }

  void idsComeFromTheGenerator() {
    Tdmd d;
    // GEN_ID with step 0 reads the generator without advancing it, so if it stands at 41 the two
    // documents get 42 and 43.
    const int before = m_->SelectValue("SELECT GEN_ID(GEN_DOKUMENTUM, 0) FROM RDB$DATABASE", 0).toInt();
    const int a = d.AddDocument(1, 1, "a.txt", "a");
    const int b = d.AddDocument(1, 1, "b.txt", "b");
    QCOMPARE(a, before + 1);
    QCOMPARE(b, before + 2);
  }

  void listByClientAndType_data() {
    QTest::addColumn<int>("client");
    QTest::addColumn<int>("type");
    QTest::addColumn<QStringList>("names");
    QTest::addColumn<QStringList>("typeNames");
    // A type of 0 lists every type. The expected names are in name order, not insertion order:
    // lelet, zár and ágy are added, and ágy, lelet, zár come back.
    QTest::newRow("client 5, every type")
        << 5 << 0 << QStringList{"ágy.jpg", "lelet.pdf", "zár.doc"}
        << QStringList{"Lelet", "Lelet", "Zárójelentés"};
    QTest::newRow("client 5, Lelet") << 5 << 1 << QStringList{"ágy.jpg", "lelet.pdf"}
                                     << QStringList{"Lelet", "Lelet"};
    QTest::newRow("client 5, Zárójelentés") << 5 << 2 << QStringList{"zár.doc"}
                                            << QStringList{"Zárójelentés"};
    QTest::newRow("client 6, every type") << 6 << 0 << QStringList{"más.txt"}
                                          << QStringList{"Zárójelentés"};
    QTest::newRow("client without documents") << 7 << 0 << QStringList{} << QStringList{};
    // A client of 0 lists every client's documents, here both Zárójelentés documents of clients 5
    // and 6.
    QTest::newRow("every client, Zárójelentés") << 0 << 2 << QStringList{"más.txt", "zár.doc"}
                                                << QStringList{"Zárójelentés", "Zárójelentés"};
  }
  void listByClientAndType() {
    QFETCH(int, client);
    QFETCH(int, type);
    QFETCH(QStringList, names);
    QFETCH(QStringList, typeNames);
    Tdmd d;
    d.AddDocument(5, 1, "lelet.pdf", "1");
    d.AddDocument(5, 2, "zár.doc", "2");
    d.AddDocument(5, 1, "ágy.jpg", "3");
    d.AddDocument(6, 2, "más.txt", "4");
    d.OpenDocuments(client, type);
    platform::ClientDataSet& list = *d.tblDokumentum;
    QCOMPARE(d.ListedClient(), client);
    QCOMPARE(d.ListedType(), type);
    QStringList gotNames, gotTypes;
    for (list.first(); !list.eof(); list.next()) {
      gotNames << list.fieldByName("NEV").asString();
      gotTypes << list.fieldByName("TIPUSNEV").asString();
      // Every listed document has an empty reference name, not NULL.
      QCOMPARE(list.fieldByName("HIVATKOZASNEV").value(), QVariant(QString("")));
    }
    QCOMPARE(gotNames, names);
    QCOMPARE(gotTypes, typeNames);
    // The grid shows the type and the name only.
    QStringList visible;
    for (int f = 0; f < list.fieldCount(); ++f)
      if (list.fieldDef(f).visible) visible << list.fieldDef(f).labelOrName();
    // Compared in field order, so a reordered or extra visible column fails.
    QCOMPARE(visible, (QStringList{"Típus", "Név"}));
  }

  void newDocumentAppearsOnRefresh() {
    Tdmd d;
    d.OpenDocuments(8, 0);
    QCOMPARE(d.tblDokumentum->recordCount(), 0);
    const int id = d.AddDocument(8, 1, "új.txt", "x");
    // The open list does not see the new document until RefreshDocuments.
    d.RefreshDocuments();
    QCOMPARE(d.tblDokumentum->recordCount(), 1);
    QCOMPARE(d.tblDokumentum->fieldByName("ID_DOKUMENTUM").asInteger(), id);
  }

  void deletedDocumentStaysDeleted() {
    int keep = 0, gone = 0;
    {
      Tdmd d;
      keep = d.AddDocument(9, 1, "marad.txt", "k");
      gone = d.AddDocument(9, 1, "töröl.txt", "g");
      d.DeleteDocument(gone);
      QCOMPARE(CountSeenByDm(QString("ID_DOKUMENTUM = %1").arg(gone)), 0);
    }
    // A module made later (the program started again) finds the same.
    Tdmd again;
    // A new module reads only what reached the database, so the deleted document cannot come from
    // memory.
    again.OpenDocuments(9, 0);
    QCOMPARE(again.tblDokumentum->recordCount(), 1);
    QCOMPARE(again.tblDokumentum->fieldByName("ID_DOKUMENTUM").asInteger(), keep);
    // Asking for a deleted document's content throws rather than returning empty bytes.
    QVERIFY_THROWS_EXCEPTION(EDatabaseError, again.DocumentContent(gone));
  }

  void documentsOfUnsavedClientAreDropped() {
    // The next id from the client generator is given to a stored client, while 1000 higher stands
    // for a client that was never stored.
    const int stored = m_->NextId("GEN_UGYFEL");
    QVERIFY(m_->ExecSql(QString("INSERT INTO UGYFEL (ID_UGYFEL, NEV) VALUES (%1, 'Tárolt Teréz')")
                            .arg(stored)));
    const int unsaved = stored + 1000;
    Tdmd d;
    d.AddDocument(stored, 1, "marad.pdf", "s");
    d.AddDocument(unsaved, 1, "megy1.pdf", "u");
    d.AddDocument(unsaved, 2, "megy2.pdf", "u");
    // Returns how many documents it dropped: none for the stored client, both for the unsaved one.
    QCOMPARE(d.DropDocumentsOfUnsavedClient(stored), 0);
    QCOMPARE(d.DropDocumentsOfUnsavedClient(unsaved), 2);
    QCOMPARE(CountSeenByDm(QString("ID_HIVATKOZAS = %1").arg(stored)), 1);
    QCOMPARE(CountSeenByDm(QString("ID_HIVATKOZAS = %1").arg(unsaved)), 0);
  }

  void tempFileName_data() {
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("expected");
    // The time is inserted as yyyyMMdd_HHmmss before the last dot of the file name, and anything
    // up to the last backslash, slash or drive colon is dropped. In "jelentés.2024.docx" only the
    // last dot counts, and a dot that lies only in the folder adds no extension.
    QTest::newRow("name with extension") << "lelet.pdf" << "lelet_20240305_140709.pdf";
    QTest::newRow("no extension") << "lelet" << "lelet_20240305_140709";
    QTest::newRow("two dots") << "jelentés.2024.docx" << "jelentés.2024_20240305_140709.docx";
    QTest::newRow("Windows path") << "C:\\Iratok\\scan.JPG" << "scan_20240305_140709.JPG";
    QTest::newRow("dot only in the folder") << "D:\\régi.mappa\\levél" << "levél_20240305_140709";
    QTest::newRow("drive and name") << "A:kép.png" << "kép_20240305_140709.png";
    QTest::newRow("slashes") << "/home/gondozo/kép.png" << "kép_20240305_140709.png";
  }
  void tempFileName() {
    QFETCH(QString, name);
    QFETCH(QString, expected);
    const QDateTime when(QDate(2024, 3, 5), QTime(14, 7, 9));
    QCOMPARE(Tdmd::TempFileName(name, when), expected);
  }

  void tempFolderIsBesideTheProgram() {
    // The folder is named Temp and sits in the program's own folder, not the system's temporary
    // one.
    QCOMPARE(Tdmd::TempFolder(), QCoreApplication::applicationDirPath() + "/Temp");
  }
};

QTEST_MAIN(TestUdmd)
#include "tst_udmd.moc"
