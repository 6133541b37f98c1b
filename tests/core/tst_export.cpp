// The spreadsheet export of a dataset, read back with libfreexl (an
// independent reader), and its file naming.

#include <QTemporaryDir>
#include <QtTest>

#include "Biztos.h"
#include "DmFixture.h"
#include "Informacio.h"
#include "Rutin.h"
#include "Udm.h"
#include "XlsRead.h"

using xlsread::ReadFirstSheet;
using xlsread::Sheet;

// Exports a dataset to an .xls file and checks it by reading it back with ReadFirstSheet. It also
// checks the rule that turns a chosen name into the written one, and the dialogs around saving.
// initTestCase opens the data module on a copy of an upgraded database, seeds two clients and
// keeps the client dataset open in name order. Every test writes into the one temporary directory
// dir_. A write must leave the dataset's current row and enabled controls as they were; a failed
// one must give an error text and leave any existing file untouched.
class TestExport : public QObject {
  Q_OBJECT
  QTemporaryDir dir_;
  // Owns the data module every test exports through; its client dataset is opened once in
  // initTestCase.
  std::unique_ptr<Tdm> m_;

 private Q_SLOTS:
  void initTestCase() {
    // Set before the module opens; the sheet texts expected below, such as the date '2020. 03.
    // 01.', are written for this locale.
    QLocale::setDefault(QLocale(QLocale::Hungarian, QLocale::Hungary));
    m_ = testdb::openDm(testdb::copyOfUpgraded("export"));
    // Client 1 has a NULL SZULETESINEV to test the empty cell; NEME differs between the two so the
    // 'Nő' text can be checked on client 2.
    QVERIFY(m_->ExecSql("INSERT INTO UGYFEL (ID_UGYFEL, SORSZAM, NEV, SZULETESINEV, BELEPES, "
                        "TAJSZAM, NEME) VALUES (1, 7, 'Őri Ödön', NULL, '2020-03-01', "
                        "'111 111 110', 0)"));
    QVERIFY(m_->ExecSql("INSERT INTO UGYFEL (ID_UGYFEL, SORSZAM, NEV, BELEPES, NEME) "
                        "VALUES (2, 8, 'Űrhajós Éva', '2021-12-31', 1)"));
    rutin::OpenOrRefresh(*m_->cdsUgyfel);
    // byNev puts Őri Ödön before Űrhajós Éva, the row order clientsSheet checks.
    m_->cdsUgyfel->setIndexName("byNev");
  }

  void fileNames_data() {
    // 'lista' gets '.xls'; an existing '.XLS' is kept whatever its case; '.xlsx' is not taken for
    // '.xls', so '.xls' is appended.
    QTest::addColumn<QString>("chosen");
    QTest::addColumn<QString>("written");
    QTest::newRow("no extension") << "lista" << "lista.xls";
    QTest::newRow("upper case kept") << "lista.XLS" << "lista.XLS";
    QTest::newRow("xlsx gets .xls") << "lista.xlsx" << "lista.xlsx.xls";
  }
  void fileNames() {
    QFETCH(QString, chosen);
    QFETCH(QString, written);
    QCOMPARE(Tdm::ExcelFileName(chosen), written);
  }

  void clientsSheet() {
    const QString path = dir_.filePath("gondozottak.xls");
    // Standing on the second client before writing shows the write puts the current row back
    // afterwards.
    QVERIFY(m_->cdsUgyfel->locate("ID_UGYFEL", 2));
    QString error;
    QVERIFY2(m_->WriteExcelFile(*m_->cdsUgyfel, path, &error), qPrintable(error));
    QCOMPARE(m_->cdsUgyfel->fieldByName("ID_UGYFEL").asInteger(), 2);  // row kept
    QVERIFY(!m_->cdsUgyfel->controlsDisabled());

    Sheet s;
    QVERIFY(ReadFirstSheet(path, s));
    QCOMPARE(s.name, QString("Munkalap1"));
    // One header row plus the two seeded clients.
    QCOMPARE(s.rows(), 3);
    // Visible fields only, in field order.
    QStringList labels;
    for (const QVariant& v : s.cells[0]) labels << v.toString();
    QCOMPARE(labels.mid(0, 6), QStringList({"Nyilv.szám", "Név", "Születési név",
                                            "Ellátás kezdete", "Ellátás időtartama",
                                            "Anyja neve"}));
    QVERIFY(!labels.contains("ID_UGYFEL"));
    // Neme may be missing; when present it must come after Életkor.
    QVERIFY(!labels.contains("Neme") || labels.indexOf("Neme") > labels.indexOf("Életkor"));
    const int tajCol = labels.indexOf("TAJ szám");
    // Found by label, since its column depends on which fields are visible.
    QVERIFY(tajCol > 0);
    // Rows in the dataset's order: Őri before Űrhajós.
    QCOMPARE(s.cells[1][0].toDouble(), 7.0);
    QCOMPARE(s.cells[1][1].toString(), QString("Őri Ödön"));
    QVERIFY(s.cells[1][2].isNull());                  // NULL: empty cell, column kept
    QCOMPARE(s.cells[1][3].toString(), QString("2020. 03. 01."));
    QCOMPARE(s.cells[1][tajCol].toString(), QString("111 111 110"));
    QCOMPARE(s.cells[2][1].toString(), QString("Űrhajós Éva"));
    QCOMPARE(s.cells[2][labels.indexOf("Neme")].toString(), QString("Nő"));
  }

  void floatsToThousandthsAndEmptyDataset() {
    // The ALKALMAZOTT and BNO rows carry the ids the NAPLO row below uses.
    QVERIFY(m_->ExecSql("INSERT INTO ALKALMAZOTT (ID_ALKALMAZOTT, NEV) VALUES (1, 'Gondozó')"));
    QVERIFY(m_->ExecSql("INSERT INTO BNO (ID_BNO, KOD, NEV) VALUES (1, 'F20', 'x')"));
    QVERIFY(m_->ExecSql("INSERT INTO NAPLO (ID_UGYFEL, ID_ALKALMAZOTT, ID_BNO, ID_SZOLGALTATAS, "
                        "DATUM, MENNYISEG) VALUES (1, 1, 1, 100, '2021-05-05', 2.34567)"));
    platform::ClientDataSet* n = m_->cdsNaplo;
    // The 2021 window covers the row dated 2021-05-05.
    n->setParam("DATUM1", QDate(2021, 1, 1));
    n->setParam("DATUM2", QDate(2021, 12, 31));
    n->setParam("VANELLATAS1", 0);
    n->setParam("VANELLATAS2", 0);
    rutin::OpenOrRefresh(*n);
    const QString path = dir_.filePath("naplo.xls");
    QVERIFY(m_->WriteExcelFile(*n, path));
    Sheet s;
    QVERIFY(ReadFirstSheet(path, s));
    QCOMPARE(s.rows(), 2);
    QCOMPARE(s.cells[0][2].toString(), QString("Időtartam"));
    // 2.34567 is written rounded to thousandths: 2.346.
    QCOMPARE(s.cells[1][2].toDouble(), 2.346);

    // A 2030 window matches no row, so the sheet holds only the header.
    n->setParam("DATUM1", QDate(2030, 1, 1));
    n->setParam("DATUM2", QDate(2030, 12, 31));
    n->refresh();
    QVERIFY(m_->WriteExcelFile(*n, path));
    QVERIFY(ReadFirstSheet(path, s));
    QCOMPARE(s.rows(), 1);  // the header row only
    n->close();
  }

  void failedWriteKeepsOldFile() {
    const QString path = dir_.filePath("regi.xls");
    QFile old(path);
    QVERIFY(old.open(QIODevice::WriteOnly));
    old.write("old contents");
    old.close();
    // The directory loses its write permission, so no file can be created in it.
    QFile::setPermissions(dir_.path(), QFile::ReadOwner | QFile::ExeOwner);
    QString error;
    const bool written = m_->WriteExcelFile(*m_->cdsUgyfel, path, &error);
    // Restored before any check, so a failing check cannot leave the temporary directory
    // unwritable.
    QFile::setPermissions(dir_.path(), QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    // Root ignores the permission bits, so the failure cannot be provoked.
    if (written) QSKIP("the folder is writable for this user (root)");
    QVERIFY(!error.isEmpty());
    QVERIFY(!m_->cdsUgyfel->controlsDisabled());
    QVERIFY(old.open(QIODevice::ReadOnly));
    // The failed write left the existing file unchanged, byte for byte.
    QCOMPARE(old.readAll(), QByteArray("old contents"));
  }

  void dialogFlow() {
    QStringList shown, asked;
    TformInformacio::interceptor = [&](const QString& t) { shown << t; };
    bool answer = false;
    TformBiztos::interceptor = [&](const QString& q, const QString&) {
      asked << q;
      return answer;
    };
    QString proposed;
    QString choose = dir_.filePath("lista");
    // Records the proposed name and answers with choose; an empty choose is how the test cancels
    // the save dialog.
    m_->askSaveFileName = [&](const QString& p) {
      proposed = p;
      return choose;
    };
    // The chosen 'lista' is written as 'lista.xls', by the rule fileNames checks.
    const QString path = dir_.filePath("lista.xls");
    // Removed so the first export finds no file and asks nothing.
    QFile::remove(path);
    m_->ExportToExcel(*m_->cdsUgyfel, "gondozottak.xls");
    QCOMPARE(proposed, QString("gondozottak.xls"));
    QVERIFY(QFile::exists(path));
    QVERIFY(asked.isEmpty());
    QCOMPARE(shown, QStringList{"A mentés befejeződött!"});

    // An existing file: "no" leaves it alone, "yes" replaces it.
    QFile f(path);
    QVERIFY(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
    f.write("régi");
    f.close();
    shown.clear();
    // answer is false: the file is kept and no completion text is shown.
    m_->ExportToExcel(*m_->cdsUgyfel, "gondozottak.xls");
    QCOMPARE(asked, QStringList{"A megadott fájl létezik. Felülírja?"});
    QVERIFY(shown.isEmpty());
    QVERIFY(f.open(QIODevice::ReadOnly));
    QCOMPARE(f.readAll(), QString("régi").toUtf8());
    f.close();
    answer = true;
    m_->ExportToExcel(*m_->cdsUgyfel, "gondozottak.xls");
    Sheet s;
    QVERIFY(ReadFirstSheet(path, s));
    QCOMPARE(s.rows(), 3);
    QCOMPARE(shown, QStringList{"A mentés befejeződött!"});

    // Cancelling the save dialog writes and says nothing.
    shown.clear();
    // An empty name from the hook: nothing is written or shown.
    choose.clear();
    m_->ExportToExcel(*m_->cdsUgyfel, "x.xls");
    QVERIFY(shown.isEmpty());
    // Hooks are reset so later tests run without them.
    TformInformacio::interceptor = nullptr;
    TformBiztos::interceptor = nullptr;
    m_->askSaveFileName = nullptr;
  }

  // Without the hooks the program's entry sets (a data module on its own)
  // no dialog is shown: the save dialog chooses nothing and an existing
  // file is not replaced; what the module says goes to showMessage.
  void withoutHooksNothingIsAskedOrReplaced() {
    // The current hooks are saved to be put back at the end.
    const auto info = m_->showInformation;
    const auto confirm = m_->askConfirmation;
    const auto plain = m_->showMessage;
    QStringList plainShown;
    m_->showInformation = nullptr;
    m_->askConfirmation = nullptr;
    m_->showMessage = [&](const QString& t) { plainShown << t; };
    const QString path = dir_.filePath("horog.xls");
    QFile f(path);
    QVERIFY(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
    f.write("régi");
    f.close();

    m_->askSaveFileName = nullptr;
    // With no save-dialog hook no name is chosen, so nothing is written.
    m_->ExportToExcel(*m_->cdsUgyfel, "horog.xls");
    m_->askSaveFileName = [&](const QString&) { return path; };
    // A name is chosen, but the file exists and no confirmation hook answers, so it is not
    // replaced.
    m_->ExportToExcel(*m_->cdsUgyfel, "horog.xls");
    QVERIFY(f.open(QIODevice::ReadOnly));
    QCOMPARE(f.readAll(), QString("régi").toUtf8());
    f.close();
    QVERIFY(plainShown.isEmpty());

    // With the file gone nothing needs confirming; the export writes it and the completion text
    // reaches showMessage.
    QFile::remove(path);
    m_->ExportToExcel(*m_->cdsUgyfel, "horog.xls");
    QVERIFY(QFile::exists(path));
    QCOMPARE(plainShown, QStringList{"A mentés befejeződött!"});

    m_->askSaveFileName = nullptr;
    m_->showInformation = info;
    m_->askConfirmation = confirm;
    m_->showMessage = plain;
  }

  void unwritablePlaceFails() {
    QString error;
    // Missing folders make the write fail with an error text, and the controls are enabled again.
    QVERIFY(!m_->WriteExcelFile(*m_->cdsUgyfel, dir_.filePath("nincs/ilyen/mappa.xls"), &error));
    QVERIFY(!error.isEmpty());
    QVERIFY(!m_->cdsUgyfel->controlsDisabled());
  }
};

// No widget application is needed: hooks and interceptors stand in for every dialog.
QTEST_GUILESS_MAIN(TestExport)
#include "tst_export.moc"
