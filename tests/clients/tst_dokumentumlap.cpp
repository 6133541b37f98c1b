// The documents page of the client data sheet, driven as a user would,
// against a real database: adding a file with and without a chosen type
// (and making a type on the way), the type chooser and the type sheet,
// files that cannot be read and stores the database refuses, opening into
// the Temp folder through the opener, saving a copy, deleting, the type
// filter, and the page inside the client data sheet.

#include <QAbstractButton>
#include <QApplication>
#include <QComboBox>
#include <QDir>
#include <QGroupBox>
#include <QLineEdit>
#include <QRegularExpression>
#include <QTabWidget>
#include <QTemporaryDir>
#include <QTimer>
#include <QtTest>
#include <functional>

#include "Biztos.h"
#include "DBControl.h"
#include "DataErrors.h"
#include "DBComboFilter.h"
#include "DBComboList.h"
#include "DBGrid.h"
#include "DmFixture.h"
#include "Dokumentumadatlap.h"
#include "Dokumentumlap.h"
#include "Dokumentumtipusadatlap.h"
#include "Dokumentumtipusinput.h"
#include "Informacio.h"
#include "Pleasewait.h"
#include "Udm.h"
#include "ModalTest.h"
#include "Udmd.h"
#include "Ugyfeladatlap.h"

namespace {

// Returns "<unreadable>" when the file cannot be opened, so a failed comparison shows that marker
// rather than an empty value.
QByteArray ReadFile(const QString& path) {
  QFile f(path);
  return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray("<unreadable>");
}

}  // namespace

// One document page, shown and reused by every test, is driven against a copy of the database.
// Message box texts, questions and whether the busy window was up are captured through the
// interceptors.
class TestDokumentumLap : public QObject {
  Q_OBJECT
  QTemporaryDir dir_;
  std::unique_ptr<Tdm> m_;
  // The same page serves every test; init prepares it again for client_.
  std::unique_ptr<TDokumentumLap> page_;
  QStringList messages_;
  QStringList questions_;
  bool answer_ = true;
  // Whether the busy window was on the screen when each message came.
  QList<bool> busyAtMessage_;
  // The client every test's documents belong to, taken from GEN_UGYFEL in initTestCase.
  int client_ = 0;

  // Truncates on open, so writing an existing name replaces the old content.
  QString WriteTempFile(const QString& name, const QByteArray& content) {
    const QString path = dir_.filePath(name);
    QFile f(path);
    f.open(QIODevice::WriteOnly | QIODevice::Truncate);
    f.write(content);
    return path;
  }
  // The where text is pasted into the query; for example, Count("1 = 1") counts every document.
  int Count(const QString& where) {
    return m_->SelectValue("SELECT COUNT(*) FROM DOKUMENTUM WHERE " + where, -1).toInt();
  }
  // The documents data set that the page lists.
  platform::ClientDataSet& List() { return *dmd->tblDokumentum; }
  // The page's type filter combo.
  TDBComboFilter* PageCombo() { return child<TDBComboFilter>(page_.get(), "comboDokumentumtipus"); }

 private Q_SLOTS:
  void initTestCase() {
    QVERIFY(dir_.isValid());
    // Opened documents go into the test's own folder, not beside the program.
    Tdmd::SetTempFolder(dir_.filePath("Temp"));
    m_ = testdb::openDm(testdb::copyOfUpgraded("dokumentumlap"), &messages_);
    // Starting the generator at 10 keeps program-made types above the two fixed ids 1 and 2.
    // addWithAllTypesAsksForTypeAndMakesOne checks that its type is above 10.
    QVERIFY(m_->ExecSql("SET GENERATOR GEN_DOKUMENTUMTIPUS TO 10"));
    QVERIFY(m_->ExecSql("INSERT INTO DOKUMENTUMTIPUS (ID_DOKUMENTUMTIPUS, NEV, JELZO) VALUES (1, 'Lelet', 1)"));
    QVERIFY(m_->ExecSql("INSERT INTO DOKUMENTUMTIPUS (ID_DOKUMENTUMTIPUS, NEV, JELZO) VALUES (2, 'Zárójelentés', 1)"));
    m_->cdsDokumentumtipus->refresh();
    client_ = m_->NextId("GEN_UGYFEL");
    QVERIFY(m_->ExecSql(QString("INSERT INTO UGYFEL (ID_UGYFEL, NEV) VALUES (%1, 'Dokumentum Dóra')").arg(client_)));

    // The busy window exists before the interceptor that reads its visibility is installed.
    formPleaseWait = new TformPleaseWait;
    TformInformacio::interceptor = [this](const QString& t) {
      messages_ << t;
      busyAtMessage_ << formPleaseWait->isVisible();
    };
    TformBiztos::interceptor = [this](const QString& q, const QString& d) {
      questions_ << q + "|" + d;
      return answer_;
    };
    // dmd is created before the page, which lists dmd->tblDokumentum.
    dmd = new Tdmd;
    page_ = std::make_unique<TDokumentumLap>();
    page_->resize(640, 360);
    page_->show();
  }
  void cleanupTestCase() {
    // Tears down in reverse order of creation. Every hook a test may have set is reset.
    Tdmd::SetTempFolder(QString());
    page_.reset();
    delete dmd;
    delete formPleaseWait;
    formPleaseWait = nullptr;
    TformInformacio::interceptor = nullptr;
    TformBiztos::interceptor = nullptr;
    TDokumentumLap::opener = nullptr;
    TDokumentumLap::askSaveFileName = nullptr;
    TformDokumentumAdatlap::askOpenFileName = nullptr;
  }
  void init() {
    // Each test starts with no documents, no captured texts and questions answered yes. Prepare
    // then lets the page read the emptied table.
    m_->ExecSql("DELETE FROM DOKUMENTUM");
    messages_.clear();
    questions_.clear();
    busyAtMessage_.clear();
    answer_ = true;
    page_->Prepare(client_);
  }

  // ---- adding -----------------------------------------------------------

  void addWithTypeChosen_data() {
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QString>("stored");
    QTest::newRow("name left empty: the file's name") << "" << "vizsgálat.pdf";
    QTest::newRow("name typed first is kept") << "Saját megnevezés.pdf" << "Saját megnevezés.pdf";
  }
  void addWithTypeChosen() {
    QFETCH(QString, typed);
    QFETCH(QString, stored);
    const QByteArray content("%PDF-1.4 \x00\x01\x02 vizsgálat", 30);
    const QString file = WriteTempFile("vizsgálat.pdf", content);
    // Choosing "Lelet" on the page first makes the add dialog open with that type, without the
    // type chooser; the group's title follows the filter.
    QVERIFY(pick(PageCombo(), "Lelet"));
    QCOMPARE(child<QGroupBox>(page_.get(), "group1")->title(), QString(" Lelet "));
    TformDokumentumAdatlap::askOpenFileName = [file](QWidget*, const QString&) { return file; };
    bool seen = false;
    whenModal("TformDokumentumAdatlap", [&](QWidget* d) {
      seen = true;
      QCOMPARE(d->windowTitle(), QString("DOKUMENTUM HOZZÁADÁSA"));
      QCOMPARE(child<TDBComboList>(d, "comboDokumentumtipus")->currentText(), QString("Lelet"));
      // A name typed before the file is chosen must survive the choice. Left empty, it is filled
      // with the file's name, as in the first row.
      if (!typed.isEmpty()) typeText(child<QLineEdit>(d, "editNev"), typed);
      click(d, "btnSelectFile");
      // The path is shown with the platform's separators.
      QCOMPARE(child<QLineEdit>(d, "editFilenev")->text(), QDir::toNativeSeparators(file));
      QCOMPARE(child<QLineEdit>(d, "editNev")->text(), stored);
      screenshot(d, "dokumentumadatlap");
      click(d, "BitBtn5");
    });
    click(page_.get(), "btnNewKep");
    QVERIFY(seen);
    QCOMPARE(messages_, QStringList());
    QCOMPARE(List().recordCount(), 1);
    QCOMPARE(List().fieldByName("NEV").asString(), stored);
    const int id = List().fieldByName("ID_DOKUMENTUM").asInteger();
    // The stored content is compared byte for byte, including its zero bytes.
    QCOMPARE(dmd->DocumentContent(id), content);
    QCOMPARE(Count(QString("ID_DOKUMENTUM = %1 AND TIPUS = 1 AND ID_HIVATKOZAS = %2").arg(id).arg(client_)), 1);
    QCOMPARE(PageCombo()->currentText(), QString("Lelet"));
    QVERIFY(!formPleaseWait->isVisible());
    screenshot(page_.get(), "dokumentumlap");
  }

  // With "every type" selected, the new button first asks for a type. Within the chooser, the
  // new-type button opens the type sheet. The handlers are armed before the click that opens each
  // window, innermost first.
  void addWithAllTypesAsksForTypeAndMakesOne() {
    const QString file = WriteTempFile("kép.png", "PNG");
    TformDokumentumAdatlap::askOpenFileName = [file](QWidget*, const QString&) { return file; };
    QCOMPARE(PageCombo()->currentIndex(), 0);  // "-- minden dokumentumtípus --"
    const int entries = PageCombo()->count();
    int newType = 0;
    whenModal("TformDokumentumtipusInput", [&](QWidget* chooser) {
      QCOMPARE(chooser->windowTitle(), QString("DOKUMENTUMTÍPUS VÁLASZTÁS"));
      whenModal("TformDokumentumtipusAdatlap", [&](QWidget* sheet) {
        typeText(child<QLineEdit>(sheet, "editNev"), "Ambuláns lap");
        screenshot(sheet, "dokumentumtipusadatlap");
        click(sheet, "btnOk");
      });
      click(chooser, "btnDokuemntumTipusUj");
      // The new type is stored and current.
      newType = m_->cdsDokumentumtipus->fieldByName("ID_DOKUMENTUMTIPUS").asInteger();
      QCOMPARE(m_->cdsDokumentumtipus->fieldByName("NEV").asString(), QString("Ambuláns lap"));
      QCOMPARE(m_->SelectValue(QString("SELECT NEV FROM DOKUMENTUMTIPUS WHERE JELZO = 1 AND "
                                       "ID_DOKUMENTUMTIPUS = %1").arg(newType), "").toString(),
               QString("Ambuláns lap"));
      screenshot(chooser, "dokumentumtipusinput");
      whenModal("TformDokumentumAdatlap", [&](QWidget* d) {
        QCOMPARE(child<TDBComboList>(d, "comboDokumentumtipus")->currentText(), QString("Ambuláns lap"));
        click(d, "btnSelectFile");
        click(d, "BitBtn5");
      });
      // Rendben in the chooser leads on to the add dialog armed above, with the new type already
      // chosen in it.
      click(chooser, "btnRendben");
    });
    click(page_.get(), "btnNewKep");
    QVERIFY(newType > 10);
    QCOMPARE(messages_, QStringList());
    QCOMPARE(Count(QString("TIPUS = %1 AND NEV = 'kép.png'").arg(newType)), 1);
    // The page lists the new type and keeps "every type".
    QCOMPARE(PageCombo()->count(), entries + 1);
    QCOMPARE(PageCombo()->currentIndex(), 0);
    QCOMPARE(List().fieldByName("TIPUSNEV").asString(), QString("Ambuláns lap"));
    // The new type is removed again so that tests after this one find only the two types made in
    // initTestCase.
    QVERIFY(m_->ExecSql(QString("DELETE FROM DOKUMENTUMTIPUS WHERE ID_DOKUMENTUMTIPUS = %1").arg(newType)));
    m_->cdsDokumentumtipus->refresh();
  }

  void chooserCancelledAddsNothing() {
    // Cancelling the chooser must not open the add dialog or store anything.
    whenModal("TformDokumentumtipusInput", [&](QWidget* chooser) { click(chooser, "btnMegse"); });
    click(page_.get(), "btnNewKep");
    QCOMPARE(Count("1 = 1"), 0);
  }

  void chooserRefusesAnEmptyList() {
    TformDokumentumtipusInput chooser;
    bool stayed = false;
    whenModal("TformDokumentumtipusInput", [&](QWidget* d) {
      click(d, "btnRendben");
      stayed = d->isVisible();
      click(d, "btnMegse");
    });
    // Family 2 has no types. Rendben is refused with NoChoiceMessage and the chooser stays until
    // Mégse is pressed.
    QVERIFY(!chooser.Execute(2));  // a family without types
    QVERIFY(stayed);
    QCOMPARE(messages_, QStringList{TformDokumentumtipusInput::NoChoiceMessage});
    // Back to the client family.
    m_->cdsDokumentumtipus->close();
    // The type data set is put back to family 1, which every other test uses.
    m_->cdsDokumentumtipus->setParam("JELZO", 1, QMetaType::Short);
    m_->cdsDokumentumtipus->open();
  }

  void typeSheetGuards() {
    TformDokumentumtipusInput chooser;
    const int before = m_->SelectValue("SELECT COUNT(*) FROM DOKUMENTUMTIPUS", -1).toInt();
    bool stayed = false;
    whenModal("TformDokumentumtipusInput", [&](QWidget* d) {
      whenModal("TformDokumentumtipusAdatlap", [&](QWidget* sheet) {
        // OK without a name is refused with NoNameMessage and the sheet stays open. A name is then
        // typed and cancelled.
        click(sheet, "btnOk");  // no name
        stayed = sheet->isVisible();
        typeText(child<QLineEdit>(sheet, "editNev"), "Elvetett");
        click(sheet, "btnCancel");
      });
      click(d, "btnDokuemntumTipusUj");
      click(d, "btnMegse");
    });
    QVERIFY(!chooser.Execute(1));
    QVERIFY(stayed);
    QCOMPARE(messages_, QStringList{TformDokumentumtipusAdatlap::NoNameMessage});
    QCOMPARE(m_->SelectValue("SELECT COUNT(*) FROM DOKUMENTUMTIPUS", -1).toInt(), before);
    // The cancelled type must leave no row in the table, no pending update and no record in the
    // cached data set.
    QVERIFY(!m_->cdsDokumentumtipus->updatesPending());
    QVERIFY(!m_->cdsDokumentumtipus->locate("NEV", "Elvetett"));
  }

  // The tool buttons are tab stops: Enter on " Új típus" makes a type and
  // Enter on the file button picks a file, as Space does. Neither may
  // choose the current type or close the dialog instead.
  void enterOnAToolButtonDoesItsOwnAction() {
    TformDokumentumtipusInput chooser;
    bool sheetShown = false, chooserStayed = false;
    whenModal("TformDokumentumtipusInput", [&](QWidget* d) {
      whenModal("TformDokumentumtipusAdatlap", [&](QWidget* sheet) {
        sheetShown = true;
        click(sheet, "btnCancel");
      });
      auto* button = child<QWidget>(d, "btnDokuemntumTipusUj");
      // A Tab from the grid must land on the new-type button, so the button is a tab stop.
      pressOn(child<QWidget>(d, "grid"), Qt::Key_Tab);
      QCOMPARE(QApplication::focusWidget(), button);
      QTest::keyClick(button, Qt::Key_Return);
      chooserStayed = d->isVisible();
      click(d, "btnMegse");
    });
    QVERIFY(!chooser.Execute(1));
    QVERIFY(sheetShown);
    QVERIFY(chooserStayed);

    const QString file = WriteTempFile("beutaló.pdf", "B");
    TformDokumentumAdatlap::askOpenFileName = [file](QWidget*, const QString&) { return file; };
    TformDokumentumAdatlap dialog;
    QString chosen;
    whenModal("TformDokumentumAdatlap", [&](QWidget* d) {
      auto* button = child<QWidget>(d, "btnSelectFile");
      button->setFocus();
      // Keypad Enter on the file button picks the file just as Space would. BitBtn4 then cancels,
      // so nothing is stored.
      QTest::keyClick(button, Qt::Key_Enter, Qt::KeypadModifier);
      chosen = child<QLineEdit>(d, "editFilenev")->text();
      click(d, "BitBtn4");
    });
    QVERIFY(!dialog.Execute(client_, 1, QString()));
    QCOMPARE(chosen, QDir::toNativeSeparators(file));
    QCOMPARE(Count("1 = 1"), 0);
    QCOMPARE(messages_, QStringList());
  }

  // ---- files that cannot be stored ----------------------------------------

  void fileThatCannotBeReadIsRefused_data() {
    QTest::addColumn<QString>("path");
    QTest::addColumn<bool>("busyShown");
    // A missing file and a folder are refused while the dialog is still up.
    QTest::newRow("missing file") << dir_.filePath("nincs ilyen.pdf") << false;
    QTest::newRow("a folder") << dir_.path() << false;
    // Passes the check, but reading it fails: the busy window has been up.
    QTest::newRow("reading fails") << "/proc/self/mem" << true;
  }
  void fileThatCannotBeReadIsRefused() {
    QFETCH(QString, path);
    QFETCH(bool, busyShown);
    if (busyShown && !QFile::exists(path)) QSKIP("no file whose reading fails here");
    TformDokumentumAdatlap::askOpenFileName = [path](QWidget*, const QString&) { return path; };
    bool cameBack = false;
    whenModal("TformDokumentumAdatlap", [&](QWidget* d) {
      typeText(child<QLineEdit>(d, "editNev"), "rossz.pdf");
      click(d, "btnSelectFile");
      // A read failure is found only after the dialog has closed. The dialog then comes back for
      // another try, which BitBtn4 gives up.
      if (busyShown) {
        // Store fails after the dialog closed; it comes back for another try.
        whenModal("TformDokumentumAdatlap", [&](QWidget* again) {
          cameBack = true;
          click(again, "BitBtn4");
        });
        click(d, "BitBtn5");
      } else {
        // The other two rows are refused on BitBtn5 while the dialog stays, so cameBack is its
        // visibility.
        click(d, "BitBtn5");
        cameBack = d->isVisible();
        click(d, "BitBtn4");
      }
    });
    TformDokumentumAdatlap dialog;
    QVERIFY(!dialog.Execute(client_, 1, QString()));
    QVERIFY(cameBack);
    QCOMPARE(messages_.size(), 1);
    QVERIFY2(messages_[0].startsWith(TformDokumentumAdatlap::UnreadableMessage), qPrintable(messages_[0]));
    // In every row, the single message comes after the busy window has gone.
    QCOMPARE(busyAtMessage_, QList<bool>{false});
    QVERIFY(!formPleaseWait->isVisible());
    QCOMPARE(Count("1 = 1"), 0);
  }

  void noFileChosenIsRefused() {
    bool stayed = false;
    whenModal("TformDokumentumAdatlap", [&](QWidget* d) {
      typeText(child<QLineEdit>(d, "editNev"), "semmi.pdf");
      // Confirming without choosing a file is refused with NoFileMessage while the dialog stays.
      click(d, "BitBtn5");
      stayed = d->isVisible();
      click(d, "BitBtn4");
    });
    TformDokumentumAdatlap dialog;
    QVERIFY(!dialog.Execute(client_, 1, QString()));
    QVERIFY(stayed);
    QCOMPARE(messages_, QStringList{TformDokumentumAdatlap::NoFileMessage});
    QCOMPARE(Count("1 = 1"), 0);
  }

  // A file whose name is longer than the name column (250): the program
  // does not put it into "Megnevezés", neither when the file is chosen nor
  // when "Rendben" finds the name empty; the user is told as when typing
  // too much, and the dialog stays for a shorter name. Nothing is stored
  // cut short (the name carries the extension opening relies on).
  void fileNameLongerThanTheNameColumn() {
    // 247 + 4 = 251 characters, one more than the 250-character name column.
    const QString longName = QString(247, u'a') + QStringLiteral(".pdf");
    const QString file = WriteTempFile(longName, "%PDF-1.4 hosszú");
    QVERIFY(QFile::exists(file));
    TformDokumentumAdatlap::askOpenFileName = [file](QWidget*, const QString&) { return file; };
    // Collects the too-long messages, which are expected twice: once on choosing the file and once
    // on Rendben with the name still empty.
    DataErrors told;
    const QString tooLong = platform::TooLongText(QStringLiteral("Megnevezés"), 250);
    QString nameAfterChoosing, nameAfterOk;
    QStringList toldAfterChoosing;
    bool stayed = false;
    whenModal("TformDokumentumAdatlap", [&](QWidget* d) {
      auto* name = child<QLineEdit>(d, "editNev");
      click(d, "btnSelectFile");
      nameAfterChoosing = name->text();
      toldAfterChoosing = told.messages;
      click(d, "BitBtn5");
      stayed = d->isVisible();
      nameAfterOk = name->text();
      // If the first Rendben closed the dialog, nothing more is typed, and the check of stayed
      // then fails.
      if (!stayed) return;
      typeText(name, QStringLiteral("Lelet.pdf"));
      click(d, "BitBtn5");
    });
    TformDokumentumAdatlap dialog;
    const bool stored = dialog.Execute(client_, 1, QString());
    QCOMPARE(nameAfterChoosing, QString());
    QCOMPARE(toldAfterChoosing, QStringList{tooLong});
    QVERIFY(stayed);
    QCOMPARE(nameAfterOk, QString());
    QCOMPARE(told.messages, (QStringList{tooLong, tooLong}));
    QVERIFY(stored);
    QCOMPARE(messages_, QStringList());
    QCOMPARE(Count("1 = 1"), 1);
    QCOMPARE(m_->SelectValue("SELECT NEV FROM DOKUMENTUM", QVariant()).toString(),
             QStringLiteral("Lelet.pdf"));
  }

  void storeRefusedByTheDatabase() {
    // The check constraint makes the database refuse exactly this name.
    QVERIFY(m_->ExecSql("ALTER TABLE DOKUMENTUM ADD CONSTRAINT CHK_DOKUMENTUM_TESZT CHECK (NEV <> 'tilos.txt')"));
    const QString file = WriteTempFile("tilos.txt", "x");
    TformDokumentumAdatlap::askOpenFileName = [file](QWidget*, const QString&) { return file; };
    bool cameBack = false;
    whenModal("TformDokumentumAdatlap", [&](QWidget* d) {
      click(d, "btnSelectFile");
      whenModal("TformDokumentumAdatlap", [&](QWidget* again) {
        cameBack = true;
        // What was given is still there.
        QCOMPARE(child<QLineEdit>(again, "editNev")->text(), QString("tilos.txt"));
        click(again, "BitBtn4");
      });
      click(d, "BitBtn5");
    });
    TformDokumentumAdatlap dialog;
    const bool stored = dialog.Execute(client_, 1, QString());
    // The constraint is dropped before the checks, so a failing check cannot leave it behind for
    // later tests.
    m_->ExecSql("ALTER TABLE DOKUMENTUM DROP CONSTRAINT CHK_DOKUMENTUM_TESZT");
    QVERIFY(!stored);
    QVERIFY(cameBack);
    QCOMPARE(messages_.size(), 1);
    QVERIFY2(messages_[0].startsWith(TformDokumentumAdatlap::SaveFailed), qPrintable(messages_[0]));
    // The refusal message carries the database's error text, which names the constraint.
    QVERIFY(messages_[0].contains("CHK_DOKUMENTUM_TESZT"));
    QCOMPARE(busyAtMessage_, QList<bool>{false});
    QVERIFY(!formPleaseWait->isVisible());
    QCOMPARE(Count("1 = 1"), 0);
  }

  // ---- opening and saving ----------------------------------------------------

  void openWritesIntoTempAndCallsTheOpener_data() {
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("pattern");
    // A copy is named after the document, an underscore, an 8-digit date, an underscore and a
    // 6-digit time, with the extension kept when there is one.
    QTest::newRow("with extension") << "lelet.pdf" << "^lelet_\\d{8}_\\d{6}\\.pdf$";
    QTest::newRow("without extension") << "lelet" << "^lelet_\\d{8}_\\d{6}$";
  }
  void openWritesIntoTempAndCallsTheOpener() {
    QFETCH(QString, name);
    QFETCH(QString, pattern);
    const QByteArray content = QByteArray("megnyitandó \x00\xff", 16);
    dmd->AddDocument(client_, 1, name, content);
    dmd->RefreshDocuments();
    // The first open makes the folder.
    QDir(Tdmd::TempFolder()).removeRecursively();
    QStringList opened;
    bool busyWhileOpening = false;
    TDokumentumLap::opener = [&](const QString& path) {
      opened << path;
      busyWhileOpening = formPleaseWait->isVisible();
      return true;
    };
    const QDateTime before = QDateTime::currentDateTime().addSecs(-1);
    click(page_.get(), "btnDokumentumMegnyitas");
    TDokumentumLap::opener = nullptr;
    QCOMPARE(opened.size(), 1);
    const QFileInfo info(opened[0]);
    QCOMPARE(info.absolutePath(), QFileInfo(Tdmd::TempFolder()).absoluteFilePath());
    QVERIFY2(QRegularExpression(pattern).match(info.fileName()).hasMatch(), qPrintable(info.fileName()));
    // Skips "lelet_" (6 characters) and reads the 15-character "yyyyMMdd_HHmmss" stamp.
    const QDateTime stamp = QDateTime::fromString(info.fileName().mid(6, 15), "yyyyMMdd_HHmmss");
    // The stamp has whole seconds, so the lower bound drops the milliseconds: a "before" of
    // 10:00:04.700 becomes 10:00:04.000.
    QVERIFY(stamp >= before.addMSecs(-before.time().msec()) && stamp <= QDateTime::currentDateTime());
    QCOMPARE(ReadFile(opened[0]), content);
    // The busy window is up while the opener runs and gone once it returns.
    QVERIFY(busyWhileOpening);
    QVERIFY(!formPleaseWait->isVisible());
    QCOMPARE(messages_, QStringList());
  }

  void openerFailureIsReported() {
    dmd->AddDocument(client_, 1, "ismeretlen.xyz", "?");
    dmd->RefreshDocuments();
    // An opener that reports failure must produce OpenFailed, shown after the busy window has
    // gone.
    TDokumentumLap::opener = [](const QString&) { return false; };
    click(page_.get(), "btnDokumentumMegnyitas");
    TDokumentumLap::opener = nullptr;
    QCOMPARE(messages_.size(), 1);
    QVERIFY(messages_[0].startsWith(TDokumentumLap::OpenFailed));
    QCOMPARE(busyAtMessage_, QList<bool>{false});
    QVERIFY(!formPleaseWait->isVisible());
  }

  void openingTwiceInOneSecondReplacesTheCopy() {
    const int first = dmd->AddDocument(client_, 1, "azonos.txt", "első");
    const int second = dmd->AddDocument(client_, 1, "azonos.txt", "második");
    const QDateTime when(QDate(2024, 3, 5), QTime(14, 7, 9));
    // Two documents written under the same name and time get one path; the second write replaces
    // the first copy.
    const QString a = dmd->WriteToTemp(first, "azonos.txt", when);
    const QString b = dmd->WriteToTemp(second, "azonos.txt", when);
    QCOMPARE(a, b);
    QCOMPARE(QFileInfo(b).fileName(), QString("azonos_20240305_140709.txt"));
    QCOMPARE(ReadFile(b), QByteArray("második"));
  }

  void saveWritesTheChosenFile() {
    // The stored name carries a Windows path. The proposed save name is only its file part.
    dmd->AddDocument(client_, 2, "C:\\Iratok\\zárójelentés.doc", "új tartalom");
    dmd->RefreshDocuments();
    // The target starts out longer than the new content, so the exact comparison shows it is
    // truncated, not overwritten in place.
    const QString target = WriteTempFile("mentett.doc", "régi tartalom, hosszabb");
    QString proposed;
    TDokumentumLap::askSaveFileName = [&](QWidget*, const QString& p) {
      proposed = p;
      return target;
    };
    click(page_.get(), "BitBtn6");
    QCOMPARE(proposed, QString("zárójelentés.doc"));
    QCOMPARE(ReadFile(target), QByteArray("új tartalom"));
    QCOMPARE(messages_, QStringList{TDokumentumLap::SaveDone});
    // The Temp folder exists after saving too.
    QVERIFY(QFileInfo(Tdmd::TempFolder()).isDir());

    // Cancelling the dialog writes nothing and says nothing.
    messages_.clear();
    // An empty name means the save dialog was cancelled. The target, freshly rewritten with
    // "marad", must keep that content.
    TDokumentumLap::askSaveFileName = [](QWidget*, const QString&) { return QString(); };
    WriteTempFile("mentett.doc", "marad");
    click(page_.get(), "BitBtn6");
    TDokumentumLap::askSaveFileName = nullptr;
    QCOMPARE(ReadFile(target), QByteArray("marad"));
    QCOMPARE(messages_, QStringList());
  }

  // ---- deleting and the type filter -----------------------------------------

  void deleteAsksFirst_data() {
    QTest::addColumn<bool>("answer");
    QTest::addColumn<int>("left");
    // Two documents are added. Answering no leaves both, and answering yes leaves one.
    QTest::newRow("no") << false << 2;
    QTest::newRow("yes") << true << 1;
  }
  void deleteAsksFirst() {
    QFETCH(bool, answer);
    QFETCH(int, left);
    dmd->AddDocument(client_, 1, "a.txt", "a");
    const int id = dmd->AddDocument(client_, 1, "b.txt", "b");
    dmd->RefreshDocuments();
    QVERIFY(List().locate("ID_DOKUMENTUM", id));
    answer_ = answer;
    click(page_.get(), "btnDelKep");
    // The interceptor joins the question and its detail with "|"; the detail is the document's
    // name.
    QCOMPARE(questions_, QStringList{QString(TDokumentumLap::DeleteQuestion) + "|b.txt"});
    QCOMPARE(List().recordCount(), left);
    QCOMPARE(Count(QString("ID_DOKUMENTUM = %1").arg(id)), answer ? 0 : 1);
  }

  // One page serves client after client: the second client's page lists,
  // adds and deletes that client's documents only, from every type again.
  void secondClientOnTheSamePage() {
    const int other = m_->NextId("GEN_UGYFEL");
    QVERIFY(m_->ExecSql(QString("INSERT INTO UGYFEL (ID_UGYFEL, NEV) VALUES (%1, 'Második Mária')").arg(other)));
    dmd->AddDocument(client_, 1, "első lelet.pdf", "1");
    dmd->AddDocument(client_, 2, "első zárójelentés.doc", "2");
    dmd->AddDocument(other, 2, "második zárójelentés.doc", "3");
    const QString file = WriteTempFile("második lelet.pdf", "4");
    TformDokumentumAdatlap::askOpenFileName = [file](QWidget*, const QString&) { return file; };
    const auto add = [this] {
      whenModal("TformDokumentumAdatlap", [](QWidget* d) {
        click(d, "btnSelectFile");
        click(d, "BitBtn5");
      });
      click(page_.get(), "btnNewKep");
    };
    const auto names = [this] {
      QStringList out;
      for (List().first(); !List().eof(); List().next()) out << List().fieldByName("NEV").asString();
      return out;
    };

    page_->Prepare(client_);
    QVERIFY(pick(PageCombo(), "Lelet"));
    QCOMPARE(names(), QStringList{"első lelet.pdf"});

    // Preparing the page for another client resets the filter to every type, and the group's title
    // with it.
    page_->Prepare(other);
    QCOMPARE(PageCombo()->currentText(), QString(TDokumentumLap::AllTypesText));
    QCOMPARE(child<QGroupBox>(page_.get(), "group1")->title(), QString(" Minden dokumentum "));
    QCOMPARE(names(), QStringList{"második zárójelentés.doc"});
    QVERIFY(pick(PageCombo(), "Lelet"));  // straight to the add dialog, as a Lelet
    add();
    QCOMPARE(names(), QStringList{"második lelet.pdf"});
    QVERIFY(pick(PageCombo(), TDokumentumLap::AllTypesText));
    QVERIFY(List().locate("NEV", "második zárójelentés.doc"));
    click(page_.get(), "btnDelKep");
    QCOMPARE(questions_, QStringList{QString(TDokumentumLap::DeleteQuestion) + "|második zárójelentés.doc"});
    QCOMPARE(names(), QStringList{"második lelet.pdf"});

    QCOMPARE(messages_, QStringList());
    // After the add and the delete, client_ still has its 2 documents and the other client has
    // only the new one.
    QCOMPARE(Count(QString("ID_HIVATKOZAS = %1").arg(client_)), 2);
    QCOMPARE(Count(QString("ID_HIVATKOZAS = %1").arg(other)), 1);
    QCOMPARE(Count(QString("ID_HIVATKOZAS = %1 AND TIPUS = 1 AND NEV = 'második lelet.pdf'").arg(other)), 1);
    QCOMPARE(Count("1 = 1"), 3);
  }

  void typeFilter_data() {
    QTest::addColumn<QString>("entry");
    QTest::addColumn<QString>("title");
    QTest::addColumn<bool>("typeColumn");
    QTest::addColumn<int>("nameWidth");
    QTest::addColumn<QStringList>("names");
    // Every type shows the type column with the name 41 wide. A single type hides that column and
    // widens the name to 61.
    QTest::newRow("every type") << TDokumentumLap::AllTypesText << " Minden dokumentum " << true << 41
                                << QStringList{"ápolási.pdf", "lelet.pdf", "záró.doc"};
    QTest::newRow("Lelet") << "Lelet" << " Lelet " << false << 61
                           << QStringList{"ápolási.pdf", "lelet.pdf"};
    QTest::newRow("Zárójelentés") << "Zárójelentés" << " Zárójelentés " << false << 61
                                  << QStringList{"záró.doc"};
  }
  void typeFilter() {
    QFETCH(QString, entry);
    QFETCH(QString, title);
    QFETCH(bool, typeColumn);
    QFETCH(int, nameWidth);
    QFETCH(QStringList, names);
    dmd->AddDocument(client_, 1, "lelet.pdf", "1");
    dmd->AddDocument(client_, 2, "záró.doc", "2");
    dmd->AddDocument(client_, 1, "ápolási.pdf", "3");
    // This document belongs to another id and must never be listed.
    dmd->AddDocument(client_ + 1, 1, "másé.pdf", "4");
    page_->Prepare(client_);
    if (entry != TDokumentumLap::AllTypesText) QVERIFY(pick(PageCombo(), entry));
    QCOMPARE(child<QGroupBox>(page_.get(), "group1")->title(), title);
    QCOMPARE(List().fieldByName("TIPUSNEV").isVisible(), typeColumn);
    QCOMPARE(List().fieldByName("NEV").def().displayWidth, nameWidth);
    auto* grid = child<platform::DBGrid>(page_.get(), "dbgrd1");
    QCOMPARE(grid->model()->rowCount(), names.size());
    QStringList shown;
    // The name column is looked up through the grid's model rather than assumed to match the field
    // index.
    const int nameColumn = grid->dataSetModel()->columnOfField(List().fieldIndex("NEV"));
    for (int r = 0; r < grid->model()->rowCount(); ++r)
      shown << grid->model()->index(r, nameColumn).data().toString();
    QCOMPARE(shown, names);
  }

  // ---- inside the client data sheet -------------------------------------------

  void pageOfTheClientDataSheet() {
    dmd->AddDocument(client_, 1, "lelet.pdf", "1");
    dmd->AddDocument(client_, 2, "zárójelentés.doc", "2");
    // The install is undone at the end by clearing createDocumentsPage and prepareDocumentsPage.
    TDokumentumLap::InstallIntoClientSheet();
    platform::ClientDataSet& opcio = *m_->cdsOpcio;
    // Document handling is switched on in OPCIO and applied, so the client sheet has the documents
    // tab; it is switched off again afterwards.
    opcio.edit();
    opcio.fieldByName("DOKUMENTUMKEZELES").setValue(1);
    opcio.post();
    QCOMPARE(opcio.applyUpdates(), 0);
    platform::ClientDataSet& client = *m_->cdsUgyfel;
    client.refresh();
    QVERIFY(client.locate("ID_UGYFEL", client_));
    // The client row is put into edit, the state the client sheet is opened in, and cancelled
    // after.
    client.edit();
    TformUgyfelAdatlap sheet;
    int rows = -1;
    whenModal("TformUgyfelAdatlap", [&](QWidget* d) {
      auto* pages = child<QTabWidget>(d, "pages");
      auto* page = d->findChild<TDokumentumLap*>();
      QVERIFY(page);
      // The page sits inside the tab's widget, so the tab is found through its parent.
      const int tab = pages->indexOf(page->parentWidget());
      QVERIFY(tab >= 0);
      QVERIFY(pages->isTabVisible(tab));
      pages->setCurrentIndex(tab);
      rows = child<platform::DBGrid>(page, "dbgrd1")->model()->rowCount();
      screenshot(d, "ugyfeladatlap-dokumentumok");
      click(d, "btnCancel");
    });
    QVERIFY(!sheet.Execute());
    client.cancel();
    opcio.edit();
    opcio.fieldByName("DOKUMENTUMKEZELES").setValue(0);
    opcio.post();
    opcio.applyUpdates();
    QCOMPARE(rows, 2);
    TformUgyfelAdatlap::createDocumentsPage = nullptr;
    TformUgyfelAdatlap::prepareDocumentsPage = nullptr;
  }

  // A type whose name has an "&" heads the list with its name as typed,
  // the "&" no shortcut mark.
  void typeNameShownAsTyped() {
    QVERIFY(m_->ExecSql("INSERT INTO DOKUMENTUMTIPUS (ID_DOKUMENTUMTIPUS, NEV, JELZO) VALUES "
                        "(3, 'Orvosi & ápolói', 1)"));
    m_->cdsDokumentumtipus->refresh();
    page_->Prepare(client_);
    QVERIFY(pick(PageCombo(), "Orvosi & ápolói"));
    const QString title = child<QGroupBox>(page_.get(), "group1")->title();
    // drawnCaption gives the caption as painted. An empty mnemonic means the "&" gives no
    // shortcut.
    QCOMPARE(drawnCaption(title), QString(" Orvosi & ápolói "));
    QVERIFY(QKeySequence::mnemonic(title).isEmpty());
    screenshot(page_.get(), "dokumentumlap-tipus");
    // The type is removed again so that no other test sees it.
    QVERIFY(m_->ExecSql("DELETE FROM DOKUMENTUMTIPUS WHERE ID_DOKUMENTUMTIPUS = 3"));
    m_->cdsDokumentumtipus->refresh();
  }
};

QTEST_MAIN(TestDokumentumLap)
#include "tst_dokumentumlap.moc"
