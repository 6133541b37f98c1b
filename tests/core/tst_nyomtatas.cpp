// The print dialog driven as a user would (destination, printer, format,
// template chooser, "Tovább" / "Bezárás"), the report catalogue, the fills
// per report id, the messages of failed printouts, and the care diary's
// printout (report 7) from Reports/naplo.fr3 over a real database.

#include <QButtonGroup>
#include <QComboBox>
#include <QApplication>
#include <QPrintPreviewWidget>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QRegularExpression>
#include <QScopeGuard>
#include <QSqlQuery>
#include <QTemporaryDir>
#include <QTimer>
#include <QToolButton>
#include <QtTest>

#include "Ablaknev.h"
#include "DBComboFilter.h"
#include "DmFixture.h"
#include "Informacio.h"
#include "Nyomtatasbeallit.h"
#include "Pleasewait.h"
#include "Rutin.h"
#include "Udm.h"
#include "ModalTest.h"
#include "PdfText.h"
#include "Udmfr.h"
#include "Udml.h"
#include "report/Report.h"
#include "report/ReportPreview.h"

using platform::ClientDataSet;
using platform::report::PreparedPages;
using platform::report::Report;

namespace {

// Texts placed by one template object, page after page.
QStringList textsOf(const PreparedPages& pages, const QString& object) {
  // Collects in page order the text of every item placed by the named object; a page without it
  // adds nothing, so the size counts how many times the object printed.
  QStringList out;
  for (const auto& p : pages)
    for (const auto* it : p.itemsOf(object)) out << it->text();
  return out;
}

// The first number of a text, its thousands grouped or not ("1 410 perc").
int firstNumber(const QString& text) {
  static const QRegularExpression re(QStringLiteral("(\\d+(?:\u00a0\\d{3})*)"));
  const auto m = re.match(text);
  return m.hasMatch() ? m.captured(1).remove(QChar(0x00a0)).toInt() : -1;
}

// A whole number with its thousands grouped, as the printouts write it.
QString grouped(int n) {
  QString digits = QString::number(n);
  for (qsizetype i = digits.size() - 3; i > 0; i -= 3) digits.insert(i, QChar(0x00a0));
  return digits;
}

// Today's date in the printouts' style, for memoKelt and memoNyomtatva.
QString today() { return QDate::currentDate().toString("yyyy. MM. dd."); }

// Creates the parent folders and overwrites the file; a failed open is recorded as a test failure
// and returns from this helper only.
void writeFile(const QString& path, const QByteArray& data) {
  QDir().mkpath(QFileInfo(path).absolutePath());
  QFile f(path);
  QVERIFY(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
  f.write(data);
}

}  // namespace

// Drives the print dialog through the globals it uses (formNyomtatasBeallit, dml, dmfr), with the
// interceptors set in initTestCase catching both the messages and the report at output.
class TestNyomtatas : public QObject {
  Q_OBJECT
  std::unique_ptr<Tdm> m_;
  // The list data module, built on m_ and reached through the global dml.
  std::unique_ptr<Tdml> l_;
  // Reached through the global dmfr.
  std::unique_ptr<Tdmfr> fr_;
  // The one print dialog every test reuses, reached through formNyomtatasBeallit.
  std::unique_ptr<TformNyomtatasBeallit> form_;
  // Set as the program folder; the copied templates and the templates the tests write go under its
  // Reports folder, and it is removed when the test object goes.
  QTemporaryDir dir_;
  // The interceptor appends every message here; init empties it.
  QStringList messages_;

  // What reached the output: the prepared pages, the destination, and a
  // look at the report before it goes.
  int outputs_ = 0;
  // -1 until a report reaches the output interceptor.
  int destination_ = -1;
  PreparedPages pages_;
  // The interceptor returns its negation; tests that read a written file or a preview window set
  // it, and init turns it off.
  bool passOutput_ = false;
  // Called inside the output interceptor with the laid-out report, to read band columns and widths
  // that the pages do not show.
  std::function<void(Report&)> inspect_;
  // Set inside the whenModal lambda, so it is true only if the dialog came on screen.
  bool dialogSeen_ = false;

  bool exec(const QString& sql) { return m_->ExecSql(sql); }

  // The controls of the print dialog.
  template <class T>
  static T* child(const char* name) {
    // Finds a control of the print dialog by object name; static so that lambdas capturing nothing
    // can call it.
    return ::child<T>(formNyomtatasBeallit, QString::fromLatin1(name));
  }

  // Calls the dialog for a report; `user` acts on it once it is on the
  // screen and must leave it with a button or a key.
  bool printReport(int id, const QVariantList& values, std::function<void()> user) {
    // Reset first, so a report stopped before its dialog shows leaves it false.
    dialogSeen_ = false;
    // Registered before PrintReport, whose dialog blocks until `user` closes it.
    whenModal([this, user](QWidget*) {
      dialogSeen_ = true;
      user();
    }, formNyomtatasBeallit);
    return formNyomtatasBeallit->PrintReport(ReportId(id), values);
  }
  static void click(const char* button) { ::click(formNyomtatasBeallit, button); }
  // "bRendben" is the button the tests press to go on with the printout.
  static void goOn() { click("bRendben"); }

  // The diary's dataset as the diary leaves it: the period of 2024, the
  // client filter on or off.
  void openDiary(int client) {
    // Parameters are set before OpenOrRefresh so the dataset opens on all of 2024 with both
    // VANELLATAS flags 0; the client filter comes after, with client 0 meaning no filter, and
    // "byDatum" gives the date order that careDiaryPrintout checks.
    ClientDataSet& ds = *m_->cdsNaplo;
    ds.setParam("DATUM1", QDate(2024, 1, 1));
    ds.setParam("DATUM2", QDate(2024, 12, 31));
    ds.setParam("VANELLATAS1", 0);
    ds.setParam("ELLATAS1", QDate(2024, 1, 1));
    ds.setParam("VANELLATAS2", 0);
    ds.setParam("ELLATAS2", QDate(2024, 12, 31));
    rutin::OpenOrRefresh(ds);
    m_->NaploFilterClient = client != 0;
    m_->NaploFilterClientId = client;
    ds.setFiltered(client != 0);
    ds.setIndexName("byDatum");
  }
  // Sets the field on every OPCIO row and reopens cdsOpcio so the change is seen; callers set the
  // option back themselves.
  void setOption(const char* field, int value) {
    QVERIFY(exec(QStringLiteral("UPDATE OPCIO SET %1 = %2").arg(QLatin1String(field)).arg(value)));
    rutin::OpenOrRefresh(*m_->cdsOpcio);
  }

 private Q_SLOTS:
  // Builds the data the printouts are checked against and sets the hooks; an error message raised
  // during setup fails the whole run at the end.
  void initTestCase() {
    QVERIFY(dir_.isValid());
    m_ = testdb::openDm(testdb::copyOfUpgraded("nyomtatas"), &messages_);
    QVERIFY(exec("INSERT INTO BNO (ID_BNO, KOD, NEV) VALUES (1, 'F20', 'Paranoid schizophrenia')"));
    QVERIFY(exec("INSERT INTO UGYFEL (ID_UGYFEL, NEV, TAJSZAM, BELEPES, NEME, SZULETESIIDO) VALUES "
                 "(1, 'Ábel Ödön', '123456788', '2024-01-01', 0, '1948-05-17')"));
    QVERIFY(exec("INSERT INTO UGYFEL (ID_UGYFEL, NEV, BELEPES, NEME, SZULETESIIDO) VALUES "
                 "(2, 'Zentai Ágnes', '2024-01-01', 1, '1952-11-03')"));
    QVERIFY(exec("UPDATE OPCIO SET HELYSEG = 'Miskolc', ELLATAS_TIPUS = 0"));
    rutin::OpenOrRefresh(*m_->cdsOpcio);
    QVERIFY(exec("INSERT INTO ALKALMAZOTT (ID_ALKALMAZOTT, NEV, STATUS) VALUES (1, 'Kovács Anna', 0)"));
    // 30 days of client 1 from 1 January (10, 11, ... 39 minutes), 15 days
    // of client 2 from 1 March (45 minutes each), one row of 2023.
    const QString row = QStringLiteral(
        "INSERT INTO NAPLO (ID_UGYFEL, ID_ALKALMAZOTT, ID_BNO, ID_SZOLGALTATAS, DATUM, MENNYISEG, "
        "COMMENT) VALUES (%1, 1, 1, %2, '%3', %4, %5)");
    // Client 1: 30 days from 2024-01-01 with services 100, 101, 102 in turn and 10 + i minutes,
    // 735 in all; only the first row has a comment. Client 2 below adds 15 × 45 = 675, so 2024
    // holds 45 rows and 1410 minutes.
    for (int i = 0; i < 30; ++i)
      QVERIFY(exec(row.arg(1).arg(100 + i % 3).arg(QDate(2024, 1, 1).addDays(i).toString(Qt::ISODate))
                       .arg(10 + i).arg(i == 0 ? "'első látogatás'" : "NULL")));
    // Client 2 from 2024-03-01 to 2024-03-15, the last date of the diary for both rows of
    // careDiaryPrintout.
    for (int i = 0; i < 15; ++i)
      QVERIFY(exec(row.arg(2).arg(103).arg(QDate(2024, 3, 1).addDays(i).toString(Qt::ISODate))
                       .arg(45).arg("NULL")));
    // A 2023 row of 999 minutes, outside the period; it would show in any total if the period were
    // not applied.
    QVERIFY(exec(row.arg(1).arg(100).arg("2023-12-31").arg(999).arg("NULL")));
    // TIPUS 1 marks "Epson LX", the printer the tests reach with Down in the printer combo and use
    // as a character printer; neither is default until a test sets ALAPERTELMEZETT.
    QVERIFY(exec("INSERT INTO NYOMTATO (ID_NYOMTATO, NEV, TIPUS, ALAPERTELMEZETT) VALUES "
                 "(1, 'Epson LX', 1, 0)"));
    QVERIFY(exec("INSERT INTO NYOMTATO (ID_NYOMTATO, NEV, TIPUS, ALAPERTELMEZETT) VALUES "
                 "(2, 'HP Laser', 0, 0)"));

    // The globals are set before DataModuleCreate and before the dialog is built.
    l_ = std::make_unique<Tdml>(m_.get());
    dml = l_.get();
    fr_ = std::make_unique<Tdmfr>();
    dmfr = fr_.get();
    dml->DataModuleCreate();
    form_ = std::make_unique<TformNyomtatasBeallit>();
    formNyomtatasBeallit = form_.get();

    // The program's folder: the diary's template as the build delivers it.
    TformNyomtatasBeallit::programDir = dir_.path();
    QDir().mkpath(dir_.filePath("Reports"));
    // Only these two files are copied; every other template is either absent, as report 1 expects,
    // or written by its test.
    for (const char* file : {"naplo.fr3", "hazstilus.xml"})
      QVERIFY(QFile::copy(QStringLiteral(RADEZID_SOURCE_DIR "/Reports/") + QLatin1String(file),
                          dir_.filePath(QStringLiteral("Reports/") + QLatin1String(file))));

    TformInformacio::interceptor = [this](const QString& t) { messages_ << t; };
    // Counts each output, keeps its destination and pages and lets inspect_ look at the report.
    TformNyomtatasBeallit::outputInterceptor = [this](Report& r, int destination) {
      ++outputs_;
      destination_ = destination;
      pages_ = r.preparedPages();
      if (inspect_) inspect_(r);
      return !passOutput_;
    };
    // Anything shown while setting up fails the run here, with the texts joined as the message.
    QVERIFY2(messages_.isEmpty(), qPrintable(messages_.join('\n')));
  }

  // Resets the per-test record of output and messages, so each test sees only what it caused.
  void init() {
    messages_.clear();
    outputs_ = 0;
    destination_ = -1;
    pages_.clear();
    passOutput_ = false;
    inspect_ = nullptr;
  }

  // Clears every static hook before the objects their lambdas capture are destroyed, then frees
  // the dialog before the data modules.
  void cleanupTestCase() {
    TformInformacio::interceptor = nullptr;
    TformNyomtatasBeallit::outputInterceptor = nullptr;
    TformNyomtatasBeallit::openFileInterceptor = nullptr;
    TformNyomtatasBeallit::programDir.clear();
    Report::setFileNameProvider(nullptr);
    form_.reset();
    fr_.reset();
    l_.reset();
  }

  // ---------------------------------------------------------------- dialog

  void closingRunsNothing_data() {
    QTest::addColumn<bool>("escape");
    QTest::newRow("Bezárás") << false;
    QTest::newRow("Esc") << true;
  }
  void closingRunsNothing() {
    QFETCH(bool, escape);
    openDiary(0);
    // Six null values: report 7 needs six, as failuresAreShown's "6 érték kell" row shows.
    const bool result = printReport(7, QVariantList(6), [escape] {
      if (escape)
        QTest::keyClick(formNyomtatasBeallit, Qt::Key_Escape);
      else
        click("bMegse");
    });
    QVERIFY(dialogSeen_);
    QVERIFY(!result);
    QCOMPARE(outputs_, 0);
    QVERIFY(messages_.isEmpty());
  }

  // The print dialog shows and closes the busy window only through spans of
  // its own (the report engine's, while pages are laid out): a span its
  // caller holds is left as it is, whichever report it prints, and the
  // window goes once that span ends.
  void busyWindowOnlyThroughSpans_data() {
    QTest::addColumn<int>("id");
    for (const ReportInfo& r : Reports())
      QTest::newRow(qPrintable(QString::number(int(r.id)))) << int(r.id);
  }
  void busyWindowOnlyThroughSpans() {
    QFETCH(int, id);
    openDiary(0);
    TformPleaseWait window;
    // The global busy window points at this local one; the scope guard clears it even when a
    // QVERIFY returns early.
    formPleaseWait = &window;
    const auto unset = qScopeGuard([] { formPleaseWait = nullptr; });
    bool upAfterwards = false;
    {
      // The caller's span shows the window; the print dialog must not hide it (upAfterwards) and
      // it goes only when this span ends.
      BusyWindow callers;
      QVERIFY(window.isVisible());
      // Each report gets exactly its required count of values, so it reaches the dialog, which is
      // then closed.
      printReport(id, QVariantList(RequiredValues(ReportId(id))), [] { click("bMegse"); });
      QVERIFY(dialogSeen_);
      upAfterwards = window.isVisible();
    }
    QVERIFY(upAfterwards);
    QVERIFY(!window.isVisible());
    QVERIFY2(messages_.isEmpty(), qPrintable(messages_.join('\n')));
  }

  void reportTemplateHidesTheChooser() {
    openDiary(0);
    int height = 0, chooser = 0, rendbenTop = 0;
    bool chooserShown = true;
    QString banner;
    printReport(7, QVariantList(6), [&] {
      height = formNyomtatasBeallit->height();
      chooser = child<QGroupBox>("groupSablon")->height();
      chooserShown = child<QGroupBox>("groupSablon")->isVisible();
      rendbenTop = child<QPushButton>("bRendben")->y();
      banner = child<TAblaknev>("dokumentumNeve")->Text();
      click("bMegse");
    });
    QCOMPARE(banner, QString("Gondozási napló"));
    QVERIFY(!chooserShown);
    // Hiding the chooser shrinks the dialog and lifts "bRendben" by its height plus 8: with a
    // 60-pixel chooser, 377 becomes 309 and 326 becomes 258.
    QCOMPARE(height, 377 - (chooser + 8));
    QCOMPARE(rendbenTop, 326 - (chooser + 8));
    // back at design size for the next call
    QCOMPARE(formNyomtatasBeallit->height(), 377);
    QCOMPARE(child<QPushButton>("bRendben")->y(), 326);
  }

  void richTextTemplateChooser() {
    QString fileAtStart, filter, rtfFilter, afterChoosing, afterPrinter, characterFilter;
    bool chooserShown = false;
    int height = 0;
    // Records the file filter offered and returns masik.rtf as the chosen file, so no file dialog
    // opens.
    TformNyomtatasBeallit::openFileInterceptor = [&](const QString&, const QString& f) {
      filter = f;
      return dir_.filePath("masik.rtf");
    };
    printReport(6, {}, [&] {
      height = formNyomtatasBeallit->height();
      chooserShown = child<QGroupBox>("groupSablon")->isVisible();
      fileAtStart = child<QLineEdit>("editAllomany")->text();
      click("speedSablon");
      rtfFilter = filter;
      afterChoosing = child<QLineEdit>("editAllomany")->text();
      // another printer puts the catalogue's template back
      auto* combo = child<TDBComboFilter>("comboNyomtato");
      combo->setFocus();
      QTest::keyClick(combo, Qt::Key_Down);
      afterPrinter = child<QLineEdit>("editAllomany")->text();
      // a character printer is given text templates
      click("speedSablon");
      characterFilter = filter;
      click("bMegse");
    });
    TformNyomtatasBeallit::openFileInterceptor = nullptr;
    QVERIFY(chooserShown);
    QCOMPARE(height, 377);
    // The catalogue's path, backslashes included, as the box shows it at the start.
    QCOMPARE(fileAtStart, QString("Reports\\Sablon\\megallapodas.rtf"));
    QCOMPARE(rtfFilter, QString("RTF fájlok (*.rtf)"));
    QCOMPARE(characterFilter, QString("txt fájlok (*.txt)"));
    QCOMPARE(afterChoosing, QFileInfo(dir_.filePath("masik.rtf")).absoluteFilePath());
    QCOMPARE(afterPrinter, fileAtStart);
  }

  // A keyboard user tabs to the template button: Enter there opens the
  // chooser, as Space does; it must not run the report as "Tovább".
  void enterOnTheTemplateButtonOpensTheChooser_data() {
    QTest::addColumn<int>("key");
    QTest::newRow("Enter") << int(Qt::Key_Return);
    QTest::newRow("keypad Enter") << int(Qt::Key_Enter);
  }
  void enterOnTheTemplateButtonOpensTheChooser() {
    QFETCH(int, key);
    int asked = 0;
    TformNyomtatasBeallit::openFileInterceptor = [&](const QString&, const QString&) {
      ++asked;
      return dir_.filePath("masik.rtf");
    };
    bool stayed = false;
    QString chosen;
    const bool result = printReport(6, {}, [&] {
      // from the template's box, Tab goes on to its button
      auto* button = child<QToolButton>("speedSablon");
      // Tab from the template's box must land on "speedSablon" before the key is pressed on it.
      pressOn(child<QLineEdit>("editAllomany"), Qt::Key_Tab);
      QCOMPARE(QApplication::focusWidget(), static_cast<QWidget*>(button));
      // Keypad Enter is sent with KeypadModifier, as the keypad delivers it.
      QTest::keyClick(button, Qt::Key(key), key == Qt::Key_Enter ? Qt::KeypadModifier : Qt::NoModifier);
      stayed = formNyomtatasBeallit->isVisible();
      chosen = child<QLineEdit>("editAllomany")->text();
      click("bMegse");
    });
    TformNyomtatasBeallit::openFileInterceptor = nullptr;
    // The chooser opened once, the dialog stayed, and nothing went to output.
    QCOMPARE(asked, 1);
    QVERIFY(stayed);
    QCOMPARE(chosen, QFileInfo(dir_.filePath("masik.rtf")).absoluteFilePath());
    QVERIFY(!result);
    QCOMPARE(outputs_, 0);
    QVERIFY(messages_.isEmpty());
  }

  // The one dialog serves report after report: what the user set for one
  // (destination, format, printer, template) is gone at the next.
  void nextReportStartsAfresh() {
    // Makes "HP Laser" the default printer for both calls, so the second can show that a choice
    // made in the first is dropped.
    QVERIFY(exec("UPDATE NYOMTATO SET ALAPERTELMEZETT = CASE WHEN ID_NYOMTATO = 2 THEN 1 ELSE 0 END"));
    TformNyomtatasBeallit::openFileInterceptor = [this](const QString&, const QString&) {
      return dir_.filePath("masik.rtf");
    };
    // Every setting changed and the dialog left with Escape, so nothing but the changes could
    // carry over.
    printReport(6, {}, [&] {
      pick(child<TDBComboFilter>("comboNyomtato"), "Epson LX");
      click("speedSablon");
      click("radioFajl");
      pick(child<QComboBox>("comboFormatum"), "RTF dokumentum");
      QTest::keyClick(formNyomtatasBeallit, Qt::Key_Escape);
    });
    TformNyomtatasBeallit::openFileInterceptor = nullptr;
    int destination = -1;
    QString printer, format, file;
    bool formatShown = true;
    const bool result = printReport(6, {}, [&] {
      destination = formNyomtatasBeallit->destination();
      printer = child<TDBComboFilter>("comboNyomtato")->currentText();
      format = child<QComboBox>("comboFormatum")->currentText();
      formatShown = !child<QComboBox>("comboFormatum")->isHidden();
      file = child<QLineEdit>("editAllomany")->text();
      click("bMegse");
    });
    // Clears the default before the checks, so a failing compare cannot leave it set for later
    // tests.
    QVERIFY(exec("UPDATE NYOMTATO SET ALAPERTELMEZETT = 0"));
    QVERIFY(!result);
    // The second call is back on the screen destination, the default printer, PDF with the format
    // combo hidden, and the catalogue's template.
    QCOMPARE(destination, int(TformNyomtatasBeallit::Screen));
    QCOMPARE(printer, QString("HP Laser"));
    QCOMPARE(format, QString("PDF dokumentum"));
    QVERIFY(!formatShown);
    QCOMPARE(file, QString("Reports\\Sablon\\megallapodas.rtf"));
    QCOMPARE(outputs_, 0);
  }

  void defaultPrinterIsPreselected_data() {
    QTest::addColumn<int>("defaultPrinter");
    QTest::addColumn<QString>("shown");
    QTest::newRow("none") << 0 << "-- alapértelmezett nyomtató --";
    QTest::newRow("the laser printer") << 2 << "HP Laser";
  }
  void defaultPrinterIsPreselected() {
    QFETCH(int, defaultPrinter);
    QFETCH(QString, shown);
    // The CASE sets at most one default: id 0 matches no printer, so the "none" row has no default
    // at all.
    QVERIFY(exec(QStringLiteral("UPDATE NYOMTATO SET ALAPERTELMEZETT = CASE WHEN ID_NYOMTATO = %1 "
                                "THEN 1 ELSE 0 END").arg(defaultPrinter)));
    QString text;
    int entries = 0;
    printReport(7, QVariantList(6), [&] {
      text = child<TDBComboFilter>("comboNyomtato")->currentText();
      entries = child<TDBComboFilter>("comboNyomtato")->count();
      click("bMegse");
    });
    QVERIFY(exec("UPDATE NYOMTATO SET ALAPERTELMEZETT = 0"));
    QCOMPARE(text, shown);
    // Three entries: the two printers and the entry shown when none is default.
    QCOMPARE(entries, 3);
  }

  void fileDestinationShowsTheFormats() {
    bool printerShown = true, formatShown = false, formatShownOnScreen = true;
    QString label, format;
    printReport(7, QVariantList(6), [&] {
      formatShownOnScreen = !child<QComboBox>("comboFormatum")->isHidden();
      // A format left from earlier; choosing the screen and then the file again must put PDF back.
      child<QComboBox>("comboFormatum")->setCurrentIndex(3);  // left from an earlier pick
      click("radioFajl");
      printerShown = !child<TDBComboFilter>("comboNyomtato")->isHidden();
      formatShown = !child<QComboBox>("comboFormatum")->isHidden();
      label = child<QLabel>("labelNyomtato")->text();
      click("radioKepernyo");  // the screen puts PDF back
      click("radioFajl");
      format = child<QComboBox>("comboFormatum")->currentText();
      click("bMegse");
    });
    QVERIFY(!formatShownOnScreen);
    QVERIFY(!printerShown);
    QVERIFY(formatShown);
    QCOMPARE(label, QString(" Formátum "));
    QCOMPARE(format, QString("PDF dokumentum"));
  }

  void exportWritesTheChosenFormat_data() {
    QTest::addColumn<int>("formatIndex");
    QTest::addColumn<bool>("characterPrinter");
    QTest::addColumn<QByteArray>("start");
    QTest::newRow("PDF") << 0 << false << QByteArray("%PDF");
    QTest::newRow("RTF, character printer in the hidden combo") << 5 << true << QByteArray("{\\rtf");
  }
  void exportWritesTheChosenFormat() {
    QFETCH(int, formatIndex);
    QFETCH(bool, characterPrinter);
    QFETCH(QByteArray, start);
    openDiary(0);
    // No extension is given; the dialog's suggested name must start with "naplo.".
    const QString path = dir_.filePath(QStringLiteral("naplo%1").arg(formatIndex));
    QString suggested;
    Report::setFileNameProvider([&](platform::report::ExportFormat, const QString& s, QWidget*) {
      suggested = s;
      return path;
    });
    // Lets the report go on to write the file that is read back below.
    passOutput_ = true;
    const bool result = printReport(7, {"Időszak : 2024. 01. 01. - 2024. 12. 31.", "", "", "", "", ""}, [&] {
      if (characterPrinter) {
        auto* combo = child<TDBComboFilter>("comboNyomtato");
        combo->setFocus();
        // Down selects "Epson LX"; the file destination hides the printer combo, yet the RTF is
        // still written.
        QTest::keyClick(combo, Qt::Key_Down);  // "Epson LX"
      }
      click("radioFajl");
      child<QComboBox>("comboFormatum")->setCurrentIndex(formatIndex);
      goOn();
    });
    Report::setFileNameProvider(nullptr);
    QVERIFY(result);
    QVERIFY2(messages_.isEmpty(), qPrintable(messages_.join('\n')));
    QCOMPARE(destination_, int(TformNyomtatasBeallit::File));
    QVERIFY(suggested.startsWith("naplo."));
    QFile f(path);
    QVERIFY(f.open(QIODevice::ReadOnly));
    // The first 8 bytes must begin with the format's mark: "%PDF" or "{\rtf".
    QVERIFY(f.read(8).startsWith(start));
  }

  // ---------------------------------------------------------------- failures shown

  void failuresAreShown_data() {
    QTest::addColumn<int>("id");
    QTest::addColumn<int>("values");
    QTest::addColumn<bool>("characterPrinter");
    QTest::addColumn<QString>("expected");
    // Report 1's template is not among the files copied into the program folder, so the message
    // names it.
    QTest::newRow("missing template names the file") << 1 << 1 << false
                                                     << "Reports/gondozasreszletes.fr3";
    QTest::newRow("no catalogue row") << 99 << 0 << false << "99. nyomtatvány nem szerepel";
    QTest::newRow("too few values") << 7 << 2 << false << "6 érték kell, de csak 2 érkezett";
    // A character printer cannot show report 7 on the screen; the message names the printer.
    QTest::newRow("character printer for the screen") << 7 << 6 << true << "Epson LX";
  }
  void failuresAreShown() {
    QFETCH(int, id);
    QFETCH(int, values);
    QFETCH(bool, characterPrinter);
    QFETCH(QString, expected);
    openDiary(0);
    const bool result = printReport(id, QVariantList(values), [&] {
      if (characterPrinter) {
        auto* combo = child<TDBComboFilter>("comboNyomtato");
        combo->setFocus();
        QTest::keyClick(combo, Qt::Key_Down);
      }
      goOn();
    });
    // True because the user pressed go on, even though nothing reached output and one message was
    // shown.
    QVERIFY(result);  // the user went on
    QCOMPARE(outputs_, 0);
    QCOMPARE(messages_.size(), 1);
    QVERIFY2(messages_.first().contains(expected), qPrintable(messages_.first()));
  }

  // The catalogue holds exactly the reports the program names by id, each
  // with its template among those the build delivers; each report that
  // reads values refuses fewer than it reads, naming the count.
  void catalogueHoldsEveryReport() {
    // Each catalogue row's file, with backslashes turned to slashes, must exist in the source
    // tree, and the ids in id order must equal Reports() mapped by CatalogueId in its own order.
    QSqlQuery q(m_->database());
    QVERIFY(q.exec(QStringLiteral(
        "SELECT ID_NYOMTATVANY, ALLOMANY FROM NYOMTATVANY ORDER BY ID_NYOMTATVANY")));
    QList<int> catalogue;
    while (q.next()) {
      catalogue << q.value(0).toInt();
      const QString file = q.value(1).toString().replace(u'\\', u'/');
      QVERIFY2(QFile::exists(QStringLiteral(RADEZID_SOURCE_DIR "/") + file), qPrintable(file));
    }
    QList<int> named;
    for (const ReportInfo& r : Reports()) named << CatalogueId(r.id);
    QCOMPARE(catalogue, named);
  }
  void tooFewValuesForEveryReport_data() {
    QTest::addColumn<int>("id");
    QTest::addColumn<int>("values");
    for (const ReportInfo& r : Reports())
      if (r.values > 0)
        QTest::newRow(qPrintable(QString::number(int(r.id)))) << int(r.id) << r.values;
  }
  void tooFewValuesForEveryReport() {
    QFETCH(int, id);
    QFETCH(int, values);
    QCOMPARE(RequiredValues(ReportId(id)), values);
    const bool result = printReport(id, QVariantList(values - 1), [] { goOn(); });
    QVERIFY(result);
    QCOMPARE(outputs_, 0);
    // For report 7 with 5 values: "A(z) 7. nyomtatványhoz 6 érték kell, de csak 5 érkezett."
    QCOMPARE(messages_, QStringList{QStringLiteral("A(z) %1. nyomtatványhoz %2 érték kell, de csak "
                                                   "%3 érkezett.")
                                        .arg(id)
                                        .arg(values)
                                        .arg(values - 1)});
  }

  void templateFaultsAreShown_data() {
    QTest::addColumn<QByteArray>("memo");
    QTest::addColumn<QString>("expected");
    // The template lacks memoNYILVANTARTASI_SZAM, the object report 10 fills, and the message must
    // name it.
    QTest::newRow("object the report fills is missing")
        << QByteArray(R"(<memo name="memoSorszam" width="20" height="5">[frdsAktivEllatottak."SORSZAM"]</memo>)")
        << "memoNYILVANTARTASI_SZAM";
    QTest::newRow("broken expression, with its line")
        << QByteArray(R"(<memo name="memoSorszam" width="20" height="5">[frdsAktivEllatottak."SORSZAM" db]</memo>
<memo name="memoNYILVANTARTASI_SZAM" width="20" height="5"/>)")
        << "aktivellatott.fr3:6: memoSorszam";
  }
  void templateFaultsAreShown() {
    QFETCH(QByteArray, memo);
    QFETCH(QString, expected);
    writeFile(dir_.filePath("Reports/aktivellatott.fr3"),
              "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<report>\n<page name=\"Page1\">\n"
              "<reportTitle name=\"t\" height=\"10\"><memo name=\"memoFeltetel\" width=\"100\" height=\"5\"/></reportTitle>\n"
              "<data name=\"MasterData1\" dataSet=\"frdsAktivEllatottak\" height=\"5\">\n" +
                  memo + "\n</data>\n</page>\n</report>\n");
    // Report 10 takes one value.
    const bool result = printReport(10, {"2024. 03. 01."}, [] { goOn(); });
    QVERIFY(result);
    QCOMPARE(outputs_, 0);
    QCOMPARE(messages_.size(), 1);
    QVERIFY2(messages_.first().contains(expected), qPrintable(messages_.first()));
  }

  // ---------------------------------------------------------------- fills by id

  void eventDiaryFigures_data() {
    QTest::addColumn<double>("days");
    QTest::addColumn<double>("average");
    QTest::addColumn<QString>("daysText");
    QTest::addColumn<QString>("averageText");
    // the house style of numbers: thousands grouped, averages with two
    // decimals always (a column of averages reads "2,50" under "1,25")
    QTest::newRow("rounded up; two decimals") << 7.6 << 2.5 << "8" << "2,50";
    // 0.5 rounds away from zero to "1", and 1.2345 to "1,23".
    QTest::newRow("half away from zero") << 0.5 << 1.2345 << "1" << "1,23";
    QTest::newRow("whole numbers") << 12.0 << 3.1 << "12" << "3,10";
    QTest::newRow("thousands grouped") << 5247.0 << 11740.0 << "5 247" << "11 740,00";
  }
  void eventDiaryFigures() {
    QFETCH(double, days);
    QFETCH(double, average);
    QFETCH(QString, daysText);
    QFETCH(QString, averageText);
    QByteArray memos;
    // The template is written with just the title's memos that report 17 fills, each empty, so
    // every printed text comes from the fill.
    for (const char* n : {"labelIdoszak", "memoOsszNapszam", "memoOsszAtlag", "memoOsszTamogatasNapszam",
                          "memoOsszTamogatasAtlag", "memoOsszNemTamogatasNapszam",
                          "memoOsszNemTamogatasAtlag", "memoOsszEllatott",
                          "memoOsszNemTamogatasEllatott", "memoOsszTamogatasEllatott", "memoSumNapok",
                          "memoSumRadezid", "memoSumUj", "memoSumKilep", "memoSumVarakozo"})
      memos += QByteArray("<memo name=\"") + n + "\" width=\"50\" height=\"5\"/>\n";
    writeFile(dir_.filePath("Reports/esemenynaplo_2020.fr3"),
              "<report><page name=\"Page1\"><reportTitle name=\"t\" height=\"90\">\n" + memos +
                  "</reportTitle></page></report>");
    // Fifteen slots; those not set stay null. v[1] fills memoSumNapok, v[5]
    // memoOsszTamogatasAtlag, v[11] memoSumUj, v[14] memoSumVarakozo.
    QVariantList v(15);
    v[0] = "2024. I. félév";
    v[1] = 182;
    v[2] = days;
    v[3] = average;
    v[5] = 1.25;
    v[11] = 3;
    v[14] = 0;
    const bool result = printReport(17, v, [] { goOn(); });
    QVERIFY(result);
    QVERIFY2(messages_.isEmpty(), qPrintable(messages_.join('\n')));
    // The expected texts are written with ordinary spaces and turned into U+00A0 before comparing.
    const QChar group(0x00A0);  // the thousands' separator: a space that does not break
    QCOMPARE(textsOf(pages_, "memoOsszNapszam"), QStringList{QString(daysText).replace(u' ', group)});
    QCOMPARE(textsOf(pages_, "memoOsszAtlag"), QStringList{QString(averageText).replace(u' ', group)});
    QCOMPARE(textsOf(pages_, "labelIdoszak"), QStringList{"2024. I. félév"});
    QCOMPARE(textsOf(pages_, "memoSumNapok"), QStringList{"182"});
    QCOMPARE(textsOf(pages_, "memoOsszTamogatasAtlag"), QStringList{"1,25"});
    QCOMPARE(textsOf(pages_, "memoSumUj"), QStringList{"3"});
    QCOMPARE(textsOf(pages_, "memoSumVarakozo"), QStringList{"0"});
  }

  void serviceColumnsFillTheSubreports() {
    QByteArray xml = "<report><page name=\"Page1\"><reportTitle name=\"t\" height=\"40\">\n"
                     "<memo name=\"labelIdoszak\" width=\"100\" height=\"5\"/>\n"
                     "<memo name=\"labelIdoszak2\" top=\"5\" width=\"100\" height=\"5\"/>\n";
    // Name part and width of each subreport; their tops go 18, 26 and 34 as top += 8 runs from 10.
    const QList<QPair<QByteArray, int>> triples = {{"Oraszam", 240}, {"Szolgaltatas", 180}, {"Ossz", 120}};
    int top = 10;
    for (const auto& t : triples)
      xml += "<subreport name=\"sub" + t.first + "\" top=\"" + QByteArray::number(top += 8) +
             "\" width=\"" + QByteArray::number(t.second) + "\" height=\"6\" page=\"page" + t.first + "\"/>\n";
    xml += "</reportTitle></page>\n";
    for (const auto& t : triples)
      xml += "<page name=\"page" + t.first + "\" subreport=\"true\"><data name=\"master" + t.first +
             "\" dataSet=\"frdsSzolgaltatas\" height=\"6\"><memo name=\"memo" + t.first +
             "\" width=\"10\" height=\"6\">[frdsSzolgaltatas.\"NEV\"]</memo></data></page>\n";
    xml += "</report>";
    writeFile(dir_.filePath("Reports/gondozasevesossz.fr3"), xml);
    // n is the number of services; each subreport's data band must get one column per service.
    rutin::OpenOrRefresh(*dml->cdsSzolgaltatas);
    const int n = dml->cdsSzolgaltatas->recordCount();
    QVERIFY(n >= 2);
    QList<int> columns;
    QList<double> bandWidths, memoWidths;
    inspect_ = [&](Report& r) {
      for (const auto& t : triples) {
        columns << r.dataBand("master" + t.first)->columnCount();
        bandWidths << r.dataBand("master" + t.first)->columnWidth();
        memoWidths << r.findObject("memo" + t.first)->width();
      }
    };
    const bool result = printReport(2, {"2024. év", "január - december"}, [] { goOn(); });
    QVERIFY(result);
    QVERIFY2(messages_.isEmpty(), qPrintable(messages_.join('\n')));
    QCOMPARE(columns, QList<int>({n, n, n}));
    for (int i = 0; i < 3; ++i) {
      // Each column width is the subreport's width split n ways: with n = 4 the widths are 60, 45
      // and 30, and each memo takes its column's width.
      QCOMPARE(bandWidths[i], triples[i].second / double(n));
      QCOMPARE(memoWidths[i], bandWidths[i]);
    }
    QCOMPARE(textsOf(pages_, "labelIdoszak2"), QStringList{"január - december"});
    // every service printed once, side by side
    QCOMPARE(textsOf(pages_, "memoOraszam").size(), n);
  }

  void agreementFromTheRichTextTemplate() {
    // The template writes its accented letters as RTF hex escapes under code page 1250; bracketed
    // names are placeholders that the checks below find filled from client 1's row.
    writeFile(dir_.filePath("Reports/Sablon/megallapodas.rtf"),
              "{\\rtf1\\ansi\\ansicpg1250\\deff0{\\fonttbl{\\f0 Arial;}}\\f0\\fs22 "
              "Meg\\'e1llapod\\'e1s\\par N\\'e9v: [NEV]\\par TAJ sz\\'e1m: [TAJSZAM]\\par "
              "Els\\'f5 k\\'f3d: [BNO_KOD]\\par}");
    // The data for the placeholders: client 1's row, whose BNO is F20.
    dml->cdsRadezidttAdatok->setParam("UGYFEL", 1);
    rutin::OpenOrRefresh(*dml->cdsRadezidttAdatok);
    const bool result = printReport(6, {}, [] { goOn(); });
    QVERIFY(result);
    QVERIFY2(messages_.isEmpty(), qPrintable(messages_.join('\n')));
    const QString all = platform::report::allTexts(pages_).join('\n');
    QVERIFY2(all.contains("Név: Ábel Ödön"), qPrintable(all));
    QVERIFY(all.contains("TAJ szám: 123456788"));
    QVERIFY(all.contains("Első kód: F20"));
  }

  // ---------------------------------------------------------------- report 7

  void careDiaryPrintout_data() {
    QTest::addColumn<int>("client");
    QTest::addColumn<QVariantList>("values");
    QTest::addColumn<QStringList>("conditions");
    QTest::addColumn<int>("pages");
    QTest::addColumn<QString>("firstName");
    const QString period = "Időszak : 2024. 01. 01. - 2024. 12. 31.";
    // 45 rows fill two pages; client 2's 15 rows fill one.
    QTest::newRow("all clients")
        << 0 << QVariantList{period, "", "", "", "", ""} << QStringList{period} << 2 << "Ábel Ödön";
    // Empty slots leave no line: only slots 0 and 2 appear, in slot order.
    QTest::newRow("one client: slots 0 and 2 only")
        << 2 << QVariantList{period, "", "Radezidtt : Zentai Ágnes", "", "", ""}
        << QStringList{period, "Radezidtt : Zentai Ágnes"} << 1 << "Zentai Ágnes";
    QTest::newRow("every condition, in slot order")
        << 2
        << QVariantList{period, "Ellátás : 2024. 12. 31. -ig", "Radezidtt : Zentai Ágnes",
                        "Szolgáltatás : Gondozás", "BNO : Paranoid schizophrenia",
                        "Alkalmazott : Kovács Anna"}
        << QStringList{period, "Ellátás : 2024. 12. 31. -ig", "Radezidtt : Zentai Ágnes",
                       "Szolgáltatás : Gondozás", "BNO : Paranoid schizophrenia",
                       "Alkalmazott : Kovács Anna"}
        << 1 << "Zentai Ágnes";
  }
  void careDiaryPrintout() {
    QFETCH(int, client);
    QFETCH(QVariantList, values);
    QFETCH(QStringList, conditions);
    QFETCH(int, pages);
    QFETCH(QString, firstName);
    openDiary(client);
    // The counts are taken with SQL and must match the dataset: 45 rows and 1410 minutes for all
    // clients, 15 rows and 675 minutes for client 2.
    const QString where = client ? QStringLiteral(" AND ID_UGYFEL = %1").arg(client) : QString();
    const int rows = m_->SelectValue("SELECT COUNT(*) FROM NAPLO WHERE DATUM BETWEEN '2024-01-01' AND "
                                     "'2024-12-31'" + where, -1).toInt();
    const int minutes = m_->SelectValue("SELECT SUM(MENNYISEG) FROM NAPLO WHERE DATUM BETWEEN "
                                        "'2024-01-01' AND '2024-12-31'" + where, -1).toInt();
    QCOMPARE(m_->cdsNaplo->recordCount(), rows);

    const bool result = printReport(7, values, [] { goOn(); });
    QVERIFY(result);
    QVERIFY2(messages_.isEmpty(), qPrintable(messages_.join('\n')));
    QCOMPARE(outputs_, 1);
    QCOMPARE(destination_, int(TformNyomtatasBeallit::Screen));

    QCOMPARE(pages_.size(), pages);
    QCOMPARE(pages_.first().items.isEmpty(), false);
    // the condition lines, once, under the title of the first page
    const auto conditionItems = pages_.first().itemsOf("memoFeltetel");
    QCOMPARE(conditionItems.size(), 1);
    QCOMPARE(conditionItems.first()->lines, conditions);
    QCOMPARE(textsOf(pages_, "memoFeltetel").size(), 1);
    QCOMPARE(textsOf(pages_, "memoCim"), QStringList{"Gondozási napló"});

    // one line per diary row, in the diary's order
    const QStringList dates = textsOf(pages_, "dataDatum");
    QCOMPARE(dates.size(), rows);
    // Sorted by date: all clients start on 1 January, client 2 on 1 March; both end on 15 March,
    // client 2's last day.
    QCOMPARE(dates.first(), client ? QString("2024. 03. 01.") : QString("2024. 01. 01."));
    QCOMPARE(dates.last(), QString("2024. 03. 15."));
    QCOMPARE(textsOf(pages_, "dataUgyfel").first(), firstName);
    // the birth date beside the name, in the same date style
    QCOMPARE(textsOf(pages_, "dataSzuletes").first(), client ? QString("1952. 11. 03.") : QString("1948. 05. 17."));
    QCOMPARE(textsOf(pages_, "dataSzuletes").size(), rows);
    QCOMPARE(textsOf(pages_, "dataBno").first(), QString("F20"));
    QCOMPARE(textsOf(pages_, "dataAlkalmazott").first(), QString("Kovács Anna"));
    // Client 1's first row has 10 + 0 minutes; client 2's rows have 45 each.
    QCOMPARE(textsOf(pages_, "dataIdo").first(), client ? QString("45 perc") : QString("10 perc"));
    if (!client) QCOMPARE(textsOf(pages_, "dataMegjegyzes").first(), QString("első látogatás"));

    // the sums: per page in the footer, in all at the end
    QCOMPARE(textsOf(pages_, "memoSum"), QStringList{QStringLiteral("Összesen: %1 perc (%2 óra %3 perc)")
                                                        .arg(grouped(minutes)).arg(minutes / 60).arg(minutes % 60)});
    QCOMPARE(textsOf(pages_, "memoAlkalom"), QStringList{QStringLiteral("Alkalmak száma: %1").arg(rows)});
    // One footer sum per page; their first numbers must add up to the total minutes.
    const QStringList pageSums = textsOf(pages_, "sumIdo");
    QCOMPARE(pageSums.size(), pages);
    int total = 0;
    for (const QString& s : pageSums) total += firstNumber(s);
    QCOMPARE(total, minutes);
    QCOMPARE(textsOf(pages_, "memoOldal").last(), QStringLiteral("%1. oldal / %1").arg(pages));

    // the house style: the place and type of care under the title, a thin
    // rule under every row, room under the header's rule, and the closing
    // line with the place, the date and the signature
    QCOMPARE(textsOf(pages_, "memoHelyseg"), QStringList{"Miskolc – Pszichiátriai ellátás"});
    int rules = 0;
    // Counts the row rules: items of sorVonal framed at the bottom but not the top, one per diary
    // row across all pages.
    for (const auto& p : pages_) rules += int(std::count_if(p.items.cbegin(), p.items.cend(), [](const auto& it) {
      return it.objectName == "sorVonal" && it.frame.bottom && !it.frame.top;
    }));
    QCOMPARE(rules, rows);
    double headerRule = -1, firstRow = -1;
    for (const auto& it : pages_.first().items) {
      if (it.objectName == "fejKeret") headerRule = it.rect.bottom();
      if (it.objectName == "dataDatum" && firstRow < 0) firstRow = it.rect.top();
    }
    QVERIFY(headerRule > 0);
    // The first row's top must sit at least 1.5 units below the bottom of the header frame
    // fejKeret.
    QVERIFY2(firstRow - headerRule >= 1.5, qPrintable(QString::number(firstRow - headerRule)));
    QCOMPARE(textsOf(pages_, "memoKelt"), QStringList{"Miskolc, " + today()});
    QCOMPARE(pages_.last().itemsOf("memoKeszitette").size(), 1);
    // The print date appears once on each page.
    QCOMPARE(textsOf(pages_, "memoNyomtatva"), QStringList(pages, "Nyomtatva: " + today()));
  }

  void careDiaryInDayCareHasNoTimes() {
    openDiary(0);
    // Day care on; it is set back right after the printout, before any check can return and leave
    // it on for later tests.
    setOption("NAPPALI", 1);
    const bool result = printReport(7, {"Időszak : 2024", "", "", "", "", ""}, [] { goOn(); });
    setOption("NAPPALI", 0);
    QVERIFY(result);
    QVERIFY2(messages_.isEmpty(), qPrintable(messages_.join('\n')));
    for (const char* hidden : {"memoIdo", "dataIdo", "sumIdo", "memoSum"})
      QVERIFY2(textsOf(pages_, hidden).isEmpty(), hidden);
    QCOMPARE(textsOf(pages_, "dataDatum").size(), m_->cdsNaplo->recordCount());
    QCOMPARE(textsOf(pages_, "memoAlkalom").size(), 1);
    // no gap where the time column was: the worker's column takes its
    // place and the comments still reach the right margin (297 - 10 mm)
    const auto left = [this](const char* object) { return pages_.first().itemsOf(object).first()->rect.left(); };
    const auto right = [this](const char* object) { return pages_.first().itemsOf(object).first()->rect.right(); };
    QCOMPARE(left("fejAlkalmazott"), right("fejSzolgaltatas"));
    QCOMPARE(left("dataAlkalmazott"), right("dataSzolgaltatas"));
    QCOMPARE(left("dataAlkalmazott"), left("fejAlkalmazott"));
    // 287 is the right margin, 297 - 10 mm.
    QCOMPARE(right("fejMegjegyzes"), 287.0);
    QCOMPARE(right("dataMegjegyzes"), 287.0);
    QCOMPARE(textsOf(pages_, "memoKelt"), QStringList{"Miskolc, " + today()});

    // the next printout in the home-care mode has its time column again
    const bool again = printReport(7, {"Időszak : 2024", "", "", "", "", ""}, [] { goOn(); });
    QVERIFY(again);
    QCOMPARE(textsOf(pages_, "dataIdo").size(), m_->cdsNaplo->recordCount());
    QCOMPARE(left("dataIdo"), right("dataSzolgaltatas"));
    QVERIFY(left("fejAlkalmazott") > right("memoIdo"));
  }

  // The diary saved as a PDF file through the dialog and read back as text.
  void careDiaryAsPdf_data() {
    QTest::addColumn<bool>("dayCare");
    QTest::newRow("home care") << false;
    QTest::newRow("day care") << true;
  }
  void careDiaryAsPdf() {
    QFETCH(bool, dayCare);
    // The PDF is read back through pdftotext; without it the test fails with this message.
    QVERIFY2(pdftext::Available(), "pdftotext (poppler-utils) is not installed");
    openDiary(0);
    setOption("NAPPALI", dayCare ? 1 : 0);
    const QString path = dir_.filePath(dayCare ? "naplo-nappali.pdf" : "naplo.pdf");
    Report::setFileNameProvider([&](platform::report::ExportFormat, const QString&, QWidget*) { return path; });
    passOutput_ = true;
    const bool result = printReport(7, {"Időszak : 2024. 01. 01. - 2024. 12. 31.", "", "", "", "", ""}, [] {
      click("radioFajl");
      goOn();
    });
    Report::setFileNameProvider(nullptr);
    setOption("NAPPALI", 0);
    QVERIFY(result);
    QVERIFY2(messages_.isEmpty(), qPrintable(messages_.join('\n')));
    keepFile(path);

    QString error;
    // "-layout" keeps each row's columns on one line, which the row pattern below relies on.
    QString text = pdftext::Run(path, {"-layout"}, &error);
    QVERIFY2(error.isEmpty(), qPrintable(error));
    // No-break spaces become ordinary ones, so "1 410" matches as written below.
    text.replace(QChar(0x00a0), ' ');
    // pdftotext ends each page with a form feed; empty parts are skipped, so two pages give two
    // parts.
    const QStringList pages = text.split('\f', Qt::SkipEmptyParts);
    QCOMPARE(pages.size(), 2);
    QVERIFY(text.contains("Gondozási napló"));
    QVERIFY(text.contains("Miskolc – Pszichiátriai ellátás"));
    QVERIFY(text.contains("Időszak : 2024. 01. 01. - 2024. 12. 31."));
    // every row once, with its date, name and birth date on one line
    static const QRegularExpression rowLine("^\\s*2024\\. \\d\\d\\. \\d\\d\\.\\s+(Ábel Ödön|Zentai Ágnes)\\s+(\\d{4}\\. \\d\\d\\. \\d\\d\\.)\\s+F20",
                                            QRegularExpression::MultilineOption);
    int rows = 0;
    for (auto m = rowLine.globalMatch(text); m.hasNext(); ++rows) {
      const auto hit = m.next();
      QCOMPARE(hit.captured(2), hit.captured(1) == "Ábel Ödön" ? QString("1948. 05. 17.") : QString("1952. 11. 03."));
    }
    // 30 rows of client 1 and 15 of client 2.
    QCOMPARE(rows, 45);
    QVERIFY2(text.contains(QRegularExpression("2024\\. 01\\. 01\\..*Kovács Anna\\s+első látogatás")), qPrintable(text));
    QVERIFY(text.contains("Alkalmak száma: 45"));
    QVERIFY(text.contains("Miskolc, " + today()));
    QVERIFY(text.contains("Készítette: …"));
    QVERIFY(pages.last().contains("2. oldal / 2"));
    if (dayCare) {
      QVERIFY(!text.contains("perc"));
      QVERIFY(!text.contains("Időtartam"));
    } else {
      // 1410 minutes is 23 hours and 30 minutes; in day care neither "perc" nor the "Időtartam"
      // heading may appear.
      QVERIFY(text.contains("Összesen: 1 410 perc (23 óra 30 perc)"));
      QVERIFY(text.contains(QRegularExpression("Megkeresés\\s+10 perc\\s+Kovács Anna\\s+első látogatás")));
      QVERIFY(text.contains(QRegularExpression("Az oldalon: \\d")));
    }
  }

  void careDiaryInThePreviewWindow() {
    openDiary(0);
    // Lets the report reach the preview window, which the onModal handler reads and closes with
    // "btnClose".
    passOutput_ = true;
    QString previewClass;
    int previewPages = -1;
    onModal<platform::report::ReportPreview>([&](platform::report::ReportPreview* preview) {
      previewClass = preview->metaObject()->className();
      previewPages = preview->view()->pageCount();
      preview->button("btnClose")->click();
    });
    const bool result = printReport(7, {"Időszak : 2024", "", "", "", "", ""}, [] { goOn(); });
    QVERIFY(result);
    QVERIFY2(messages_.isEmpty(), qPrintable(messages_.join('\n')));
    QCOMPARE(previewClass, QString("platform::report::ReportPreview"));
    // The whole diary gives two pages in the preview.
    QCOMPARE(previewPages, 2);
  }

  void careDiaryOnThePrinter() {
    // Filtered to client 1, whose 30 rows are all that go to the printer.
    openDiary(1);
    const bool result = printReport(7, {"Időszak : 2024", "", "", "", "", ""}, [] {
      click("radioNyomtato");
      goOn();
    });
    QVERIFY(result);
    QCOMPARE(destination_, int(TformNyomtatasBeallit::Printer));
    QCOMPARE(textsOf(pages_, "dataDatum").size(), 30);
  }
};

QTEST_MAIN(TestNyomtatas)
#include "tst_nyomtatas.moc"
