// The printouts' house style: the shared pieces of Reports/hazstilus.xml
// (title block with the service's locality and type of care, conditions
// hidden when empty, page footer, closing line) pulled into portrait and
// landscape templates with <include>; what a faulty include or piece says;
// bands hidden when empty; a hidden column closing up.

#include <QDate>
#include <QDir>
#include <QSqlQuery>
#include <QTemporaryDir>
#include <QtTest>

#include "ClientDataSet.h"
#include "Formatter.h"
#include "report/Report.h"
#include "tst_report_data.h"
#include "ModalTest.h"

using namespace platform;
using namespace platform::report;

namespace {

QByteArray xml(const QString& body) {
  return QByteArray("<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n") + body.toUtf8();
}

// Collects the text of every prepared item of the named object, page by page. Pages come in order
// and items in page order, so a footer gives one entry per page.
QStringList textsOf(const Report& r, const QString& object) {
  QStringList out;
  for (const PreparedPage& p : r.preparedPages())
    for (const PreparedItem* it : p.itemsOf(object)) out << it->text();
  return out;
}

// Copies the matching items with their rects and lines, not only their text. Names compare
// case-insensitively, and an object that printed nothing gives an empty list, so callers using
// first() rely on it having printed.
QList<PreparedItem> itemsOf(const Report& r, const QString& object) {
  QList<PreparedItem> out;
  for (const PreparedPage& p : r.preparedPages())
    for (const PreparedItem& it : p.items)
      if (it.objectName.compare(object, Qt::CaseInsensitive) == 0) out << it;
  return out;
}

// Runs the statement on the test database's connection and returns false on failure, so callers
// wrap it in QVERIFY.
bool exec(const QString& sql) {
  QSqlQuery q(QSqlDatabase::database(QLatin1StringView(reporttest::Db::kConn)));
  return q.exec(sql);
}

// With RADEZID_SCREENSHOTS=/some/dir set, the report as a PDF file there
// to look at.
void keepPdf(const Report& r, const QString& name) {
  // An empty path means no directory was given, and then nothing is exported.
  const QString path = screenshotPath(name + QStringLiteral(".pdf"));
  if (!path.isEmpty()) r.exportTo(ExportFormat::Pdf, path);
}

// Formats the date the same way as the footer's "Nyomtatva:" line and the closing line, so
// comparisons with them hold.
QString today() { return QDate::currentDate().toString(formatter::shortDateFormat()); }

// A diary in the house style, with the page's orientation given.
QString diaryTemplate(const QString& orientation) {
  // %1 takes the orientation. The includes name no file, and a template beside hazstilus.xml gets
  // its pieces from there. The memo inside the lablec include is added to the footer band that
  // piece gives.
  return QStringLiteral(R"(
<report fontName="Arial" fontSize="9">
  <page name="Page1" paper="A4" orientation="%1" margins="10">
    <include piece="cim" title="Gondozási napló – próba"/>
    <data name="sorok" dataSet="frdsNaplo" height="5">
      <memo name="dataDatum" width="25" height="5" format="yyyy. MM. dd.">[frdsNaplo."DATUM"]</memo>
      <memo name="dataNev" left="25" width="60" height="5">[frdsNaplo."UGYFELNEV"]</memo>
      <memo name="dataIdo" left="85" width="25" height="5" align="right"
            format="#0 perc">[frdsNaplo."MENNYISEG"]</memo>
    </data>
    <summary name="ReportSummary1" height="6">
      <memo name="memoSum" left="85" width="25" height="6" align="right"
            format="#0 perc">[SUM(frdsNaplo."MENNYISEG")]</memo>
      <include piece="zaras"/>
    </summary>
    <include piece="lablec">
      <memo name="sumIdo" left="70" top="1" width="40" height="5" align="right"
            format="#0.0 perc">[SUM(frdsNaplo."MENNYISEG")]</memo>
    </include>
  </page>
</report>)")
      .arg(orientation);
}

}  // namespace

// Shares one test database and one temporary directory across all tests. Every template is loaded
// under a path in dir_, so its includes find hazstilus.xml and darabok.xml there.
class TstReportHouseStyle : public QObject {
  Q_OBJECT

 private slots:
  void initTestCase();
  void cleanupTestCase();

  void piecesOnPortraitAndLandscapePages_data();
  void piecesOnPortraitAndLandscapePages();
  void faultsNameTheIncludeAndThePiece_data();
  void faultsNameTheIncludeAndThePiece();
  void preparationFaultInAPieceNamesTheInclude();
  void hiddenColumnClosesUp();
  void exampleOfTheFormatPagePrints();

 private:
  // Rewrites darabok.xml, which the fault rows include, with one piece file per row.
  void writePieces(const QString& text);
  // Opened once in initTestCase, and closed in cleanupTestCase through the static close.
  reporttest::Db db_;
  // Holds the copied house style, the pieces file and the exported PDF-less templates' base paths.
  QTemporaryDir dir_;
};

void TstReportHouseStyle::initTestCase() {
  QString error;
  QVERIFY2(db_.init(&error), qPrintable(error));
  // OPCIO holds a single options row; each data row of the house-style test and the format example
  // UPDATE it rather than insert.
  QVERIFY(exec(QStringLiteral("CREATE TABLE OPCIO (ID_OPCIO INTEGER NOT NULL PRIMARY KEY, "
                              "HELYSEG VARCHAR(30), ELLATAS_TIPUS SMALLINT)")));
  QVERIFY(exec(QStringLiteral("INSERT INTO OPCIO VALUES (1, 'Miskolc', 0)")));
  // the house style as the build delivers it, beside the test's templates
  QVERIFY(dir_.isValid());
  // Copied once, since QFile::copy refuses to overwrite an existing file.
  QVERIFY(QFile::copy(QStringLiteral(RADEZID_SOURCE_DIR "/Reports/hazstilus.xml"),
                      dir_.filePath(QStringLiteral("hazstilus.xml"))));
}

void TstReportHouseStyle::cleanupTestCase() { reporttest::Db::close(); }

void TstReportHouseStyle::writePieces(const QString& text) {
  QFile f(dir_.filePath(QStringLiteral("darabok.xml")));
  // QVERIFY here returns only from this helper; the file is closed when f goes out of scope.
  QVERIFY(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
  f.write(xml(text));
}

// ------------------------------------------------------------------------

void TstReportHouseStyle::piecesOnPortraitAndLandscapePages_data() {
  QTest::addColumn<QString>("orientation");
  QTest::addColumn<QString>("locality");
  QTest::addColumn<int>("careType");
  QTest::addColumn<QStringList>("conditions");
  QTest::addColumn<QString>("placeLine");
  QTest::addColumn<QString>("closing");
  // Computed once for all rows, so the expected closing lines match today().
  const QString date = today();
  // Care type 0 is expected to print as Pszichiátriai ellátás, with the locality before it after a
  // dash.
  QTest::newRow("landscape, psychiatric, conditions")
      << "landscape" << "Miskolc" << 0 << QStringList{"Időszak : 2018. 07. 01. - 2018. 07. 31.", "Radezidtt : Őze Áron"}
      << "Miskolc – Pszichiátriai ellátás" << "Miskolc, " + date;
  // Care type 1 prints as Szenvedélybeteg ellátás. An empty list of conditions must hide the
  // conditions memo.
  QTest::newRow("portrait, addiction, no conditions")
      << "portrait" << "Tiszaújváros" << 1 << QStringList{}
      << "Tiszaújváros – Szenvedélybeteg ellátás" << "Tiszaújváros, " + date;
  // Without a locality the place line is the care type alone, and the closing line is the bare
  // date with no "Miskolc, ".
  QTest::newRow("portrait, no locality")
      << "portrait" << "" << 0 << QStringList{"Időszak : 2018"}
      << "Pszichiátriai ellátás" << date;
}

void TstReportHouseStyle::piecesOnPortraitAndLandscapePages() {
  QFETCH(QString, orientation);
  QFETCH(QString, locality);
  QFETCH(int, careType);
  QFETCH(QStringList, conditions);
  QFETCH(QString, placeLine);
  QFETCH(QString, closing);
  // An empty locality is stored as SQL NULL, not as an empty string, so the piece's handling of a
  // missing locality is what gets tested.
  QVERIFY(exec(QStringLiteral("UPDATE OPCIO SET HELYSEG = %1, ELLATAS_TIPUS = %2")
                   .arg(locality.isEmpty() ? QStringLiteral("NULL") : u'\'' + locality + u'\'')
                   .arg(careType)));
  ClientDataSet opcio, naplo;
  reporttest::setUp(opcio, QStringLiteral("SELECT * FROM OPCIO"));
  // enough rows for two pages on either paper
  reporttest::setUp(naplo, QStringLiteral("SELECT N.DATUM, N.UGYFELNEV, N.MENNYISEG FROM NAPLO N, "
                                          "NUMS WHERE NUMS.N <= 12 ORDER BY NUMS.N, N.ID_NAPLO"));

  Report r;
  r.loadFromData(xml(diaryTemplate(orientation)), dir_.filePath(QStringLiteral("naplo.fr3")));
  r.registerDataSet(QStringLiteral("frdsOpcio"), &opcio);
  r.registerDataSet(QStringLiteral("frdsNaplo"), &naplo);
  // memoFeltetel belongs to the included cim piece. It can be reached by name once loaded and must
  // be filled before prepare().
  r.memo(QStringLiteral("memoFeltetel"))->setPlainLines(conditions);
  r.prepare();
  keepPdf(r, QStringLiteral("hazstilus-") + QTest::currentDataTag());

  const bool landscape = orientation == u"landscape";
  // The body is the paper width less two 10 mm margins: 297 - 20 = 277 for landscape and 210 - 20
  // = 190 for portrait.
  const double body = landscape ? 277 : 190;
  const int pages = r.pageCount();
  QVERIFY(pages >= 2);
  for (const PreparedPage& p : r.preparedPages())
    QCOMPARE(p.size, landscape ? QSizeF(297, 210) : QSizeF(210, 297));

  // the title block once, as wide as the page's body
  QCOMPARE(textsOf(r, "memoCim"), QStringList{"Gondozási napló – próba"});
  // The title sits at the margins (10, 10), is 8 mm high and spans the whole body width.
  QCOMPARE(itemsOf(r, "memoCim").first().rect, QRectF(10, 10, body, 8));
  QCOMPARE(textsOf(r, "memoHelyseg"), QStringList{placeLine});
  // the conditions one a line, or nothing at all: the first row follows the
  // title block straight away
  const QList<PreparedItem> cond = itemsOf(r, "memoFeltetel");
  const double firstRow = itemsOf(r, "dataDatum").first().rect.top();
  if (conditions.isEmpty()) {
    QVERIFY(cond.isEmpty());
    // With the conditions hidden, the title block ends 15 mm below the top margin, so the first
    // row starts at 25 mm.
    QCOMPARE(firstRow, 10.0 + 15);
  } else {
    QCOMPARE(cond.size(), 1);
    QCOMPARE(cond.first().lines, conditions);
    QVERIFY(firstRow >= cond.first().rect.bottom());
  }

  // the footer on every page: date of printing, page x / y, and the page's
  // own sum the template put on the footer's band
  QStringList want;
  // For example, two pages expect "1. oldal / 2" and "2. oldal / 2".
  for (int i = 1; i <= pages; ++i) want << QStringLiteral("%1. oldal / %2").arg(i).arg(pages);
  QCOMPARE(textsOf(r, "memoOldal"), want);
  // The page number is right-aligned to the body's right edge, at 10 + 190 = 200 on portrait
  // paper.
  QCOMPARE(itemsOf(r, "memoOldal").first().rect.right(), 10 + body);
  QCOMPARE(textsOf(r, "memoNyomtatva"), QStringList(pages, "Nyomtatva: " + today()));
  QCOMPARE(itemsOf(r, "vonalLab").first().rect.width(), body);
  const QStringList pageSums = textsOf(r, "sumIdo");
  QCOMPARE(pageSums.size(), pages);
  double total = 0;
  // The format "#0.0 perc" gives text such as "123,0 perc". The first space-separated part is
  // taken and its decimal comma made a dot before parsing.
  for (const QString& s : pageSums) total += s.section(u' ', 0, 0).replace(u',', u'.').toDouble();
  const double all = reporttest::column("SELECT SUM(MENNYISEG) * 12 FROM NAPLO").first().toDouble();
  // The per-page sums must add up to the whole total, so no row is counted on two pages or left
  // out. QCOMPARE on doubles compares fuzzily.
  QCOMPARE(total, all);

  // the closing line after the sum, on the last page only
  QCOMPARE(textsOf(r, "memoKelt"), QStringList{closing});
  QCOMPARE(textsOf(r, "memoKeszitette").size(), 1);
  QVERIFY(textsOf(r, "memoKeszitette").first().startsWith("Készítette: …"));
  // The closing line must fall on the last page only, and below the summary's sum.
  QCOMPARE(r.preparedPages().last().itemsOf("memoKelt").size(), 1);
  const PreparedItem kelt = itemsOf(r, "memoKelt").first();
  QVERIFY(kelt.rect.top() > itemsOf(r, "memoSum").first().rect.bottom());
  QCOMPARE(itemsOf(r, "memoKeszitette").first().rect.right(), 10 + body);
}

// ------------------------------------------------------------------------

void TstReportHouseStyle::faultsNameTheIncludeAndThePiece_data() {
  QTest::addColumn<QString>("pieces");
  QTest::addColumn<QString>("page");  // the template's page content, on line 4
  QTest::addColumn<QString>("message");
  const QString pieces = QStringLiteral(R"(
<pieces>
  <piece name="fej" parameters="title">
    <pageHeader name="fejSav" height="6">
      <memo name="fejCim" width="${pageWidth}" height="6">${title}</memo>
    </pageHeader>
  </piece>
  <piece name="ket">
    <pageHeader height="6"/>
    <pageFooter height="6"/>
  </piece>
  <piece name="rossz">
    <summary height="6">
      <memo name="rosszMemo" widht="20" height="6"/>
    </summary>
  </piece>
  <piece name="ismeretlen">
    <summary height="6"><memo width="${szelesseg}" height="6"/></summary>
  </piece>
  <piece name="belso">
    <include file="darabok.xml" piece="rossz"/>
  </piece>
</pieces>)");
  // %D stands for the temporary directory and is replaced in the test. at.arg fills both %1 and %2
  // in one call, while in.arg("%D").arg(n) fills %1 and then %2.
  const QString at = QStringLiteral("%1/t.fr3:4: <include piece=\"%2\">: ");
  const QString in = QStringLiteral("%1/darabok.xml:%2: ");
  // The message lists the file's pieces in their order in the file.
  QTest::newRow("no such piece")
      << pieces << R"(<include file="darabok.xml" piece="lab"/>)"
      << at.arg("%D", "lab") + "nincs ilyen rész a(z) %D/darabok.xml fájlban (van: fej, ket, rossz, ismeretlen, belso)";
  QTest::newRow("parameter missing")
      << pieces << R"(<include file="darabok.xml" piece="fej"/>)"
      << at.arg("%D", "fej") + "hiányzik a(z) title paraméter";
  QTest::newRow("unknown parameter")
      << pieces << R"(<include file="darabok.xml" piece="fej" title="A" cim="B"/>)"
      << at.arg("%D", "fej") + "ismeretlen paraméter: cim (a(z) fej rész paraméterei: title)";
  QTest::newRow("piece uses an undeclared parameter")
      << pieces << R"(<include file="darabok.xml" piece="ismeretlen"/>)"
      << at.arg("%D", "ismeretlen") + in.arg("%D").arg(19) +
             "<piece name=\"ismeretlen\">: a rész nem sorolja fel ezt a paramétert: ${szelesseg} (parameters)";
  QTest::newRow("fault inside the piece")
      << pieces << R"(<include file="darabok.xml" piece="rossz"/>)"
      << at.arg("%D", "rossz") + in.arg("%D").arg(15) + "rosszMemo: ismeretlen tulajdonság: widht";
  QTest::newRow("fault in a piece included by a piece")
      << pieces << R"(<include file="darabok.xml" piece="belso"/>)"
      << at.arg("%D", "belso") + in.arg("%D").arg(22) + "<include piece=\"rossz\">: " +
             in.arg("%D").arg(15) + "rosszMemo: ismeretlen tulajdonság: widht";
  QTest::newRow("objects inside an include of two bands")
      << pieces << R"(<include file="darabok.xml" piece="ket"><memo width="5" height="5"/></include>)"
      << at.arg("%D", "ket") +
             "az <include> elemben csak akkor állhat tartalom, ha a rész egyetlen sávot ad az oldalnak";
  QTest::newRow("band the page already has")
      << pieces << R"(<pageHeader height="5"/><include file="darabok.xml" piece="fej" title="A"/>)"
      << at.arg("%D", "fej") + in.arg("%D").arg(5) + "<pageHeader>: az oldalon már van <pageHeader>";
  QTest::newRow("no such file")
      << pieces << R"(<include file="nincs.xml" piece="fej" title="A"/>)"
      << at.arg("%D", "fej") + "a közös sablonrészek fájlja nem olvasható: %D/nincs.xml";
  // Without a piece name the include is named as a bare <include>, with no piece attribute in the
  // prefix.
  QTest::newRow("no piece named")
      << pieces << R"(<include file="darabok.xml"/>)"
      << "%D/t.fr3:4: <include>: hiányzik a piece tulajdonság (a beillesztendő rész neve)";
}

void TstReportHouseStyle::faultsNameTheIncludeAndThePiece() {
  QFETCH(QString, pieces);
  QFETCH(QString, page);
  QFETCH(QString, message);
  writePieces(pieces);
  Report r;
  try {
    r.loadFromData(xml(QStringLiteral("<report>\n  <page>\n    %1\n  </page>\n</report>").arg(page)),
                   dir_.filePath(QStringLiteral("t.fr3")));
    // Reached only when loading did not throw.
    QFAIL("the template was accepted");
  } catch (const ReportError& e) {
    // The placeholder is swapped for the real directory, since messages carry absolute paths.
    QCOMPARE(e.message(), QString(message).replace(QStringLiteral("%D"), dir_.path()));
  }
}

// frdsOpcio is never registered, so loading succeeds and the fault only shows in prepare(). The
// line inside hazstilus.xml is not fixed by the test.
void TstReportHouseStyle::preparationFaultInAPieceNamesTheInclude() {
  // the options row is not bound: the locality line of the title fails
  Report r;
  r.loadFromData(xml(QStringLiteral("<report>\n  <page>\n    <include piece=\"cim\" title=\"T\"/>\n"
                                    "  </page>\n</report>")),
                 dir_.filePath(QStringLiteral("t.fr3")));
  try {
    r.prepare();
    QFAIL("prepared without the options row");
  } catch (const ReportError& e) {
    const QString start = QStringLiteral("%1/t.fr3:4: <include piece=\"cim\">: %1/hazstilus.xml:")
                              .arg(dir_.path());
    QVERIFY2(e.message().startsWith(start), qPrintable(e.message()));
    QVERIFY2(e.message().contains(QStringLiteral(": memoHelyseg: [")), qPrintable(e.message()));
    QVERIFY2(e.message().endsWith(QStringLiteral("ismeretlen adatkészlet: frdsOpcio")),
             qPrintable(e.message()));
  }
}

void TstReportHouseStyle::hiddenColumnClosesUp() {
  ClientDataSet naplo;
  reporttest::setUp(naplo, QStringLiteral("SELECT * FROM NAPLO ORDER BY ID_NAPLO"));
  Report r;
  r.loadFromData(xml(QStringLiteral(R"(
<report>
  <page paperWidth="120" paperHeight="100" margins="10">
    <columnHeader height="6">
      <rect name="fejKeret" width="100" height="6" frame="bottom"/>
      <memo name="fejNev" width="30" height="6">Név</memo>
      <memo name="fejIdo" left="30" width="20" height="6">Idő</memo>
      <memo name="fejSzolg" left="52" width="20" height="6">Szolgáltatás</memo>
      <memo name="fejMegj" left="72" width="28" height="6">Megjegyzés</memo>
    </columnHeader>
    <data name="sorok" dataSet="frdsNaplo" height="5">
      <memo name="dNev" width="30" height="5">[frdsNaplo."UGYFELNEV"]</memo>
      <memo name="dIdo" left="30" width="20" height="5">[frdsNaplo."MENNYISEG"]</memo>
      <memo name="dSzolg" left="52" width="20" height="5">[frdsNaplo."SZOLGALTATASNEV"]</memo>
      <memo name="dMegj" left="72" width="28" height="5">[frdsNaplo."COMMENT"]</memo>
    </data>
  </page>
</report>)")),
                 QStringLiteral("oszlop.fr3"));
  r.registerDataSet(QStringLiteral("frdsNaplo"), &naplo);
  r.hideColumn(QStringLiteral("fejIdo"));
  r.hideColumn(QStringLiteral("dIdo"));
  // Hiding the same column a second time must change nothing.
  r.hideColumn(QStringLiteral("dIdo"));  // twice is once
  r.prepare();
  QVERIFY(textsOf(r, "fejIdo").isEmpty());
  QVERIFY(textsOf(r, "dIdo").isEmpty());
  // the next column takes the hidden one's place; the last still ends at
  // the page's edge; the frame under the heading is left as it was
  for (const char* name : {"fejSzolg", "dSzolg"}) {
    const QRectF rect = itemsOf(r, name).first().rect;
    // Szolgáltatás moves from 52 to 30, taking the hidden column's left edge, and keeps its width.
    QCOMPARE(rect.left(), 10.0 + 30);
    QCOMPARE(rect.width(), 20.0);
  }
  for (const char* name : {"fejMegj", "dMegj"}) {
    const QRectF rect = itemsOf(r, name).first().rect;
    // Megjegyzés moves by the same 22 mm, from 72 to 50, and widens from 28 to 50 mm so it still
    // ends at 110.
    QCOMPARE(rect.left(), 10.0 + 50);
    QCOMPARE(rect.right(), 10.0 + 100);
  }
  QCOMPARE(textsOf(r, "dMegj"), QStringList{"Gyógyszertár és piac"});
  // The frame spans all columns and is not one of them, so it keeps its full 100 mm.
  QCOMPARE(itemsOf(r, "fejKeret").first().rect, QRectF(10, 10, 100, 6));
  try {
    // Only objects that form a column can be hidden. A band's name is refused, with the template's
    // file name in the message.
    r.hideColumn(QStringLiteral("sorok"));
    QFAIL("a band hidden as a column");
  } catch (const ReportError& e) {
    QCOMPARE(e.message(), QStringLiteral("oszlop.fr3: a sablonban nincs ilyen oszlop: sorok"));
  }
}

// The example a template writer copies from the format's page prints.
void TstReportHouseStyle::exampleOfTheFormatPagePrints() {
  QFile page(QStringLiteral(RADEZID_SOURCE_DIR "/platform/report/FORMAT.md"));
  QVERIFY(page.open(QIODevice::ReadOnly));
  const QString md = QString::fromUtf8(page.readAll());
  // The example is the first xml code block after the House style heading.
  const qsizetype section = md.indexOf(QStringLiteral("\n## House style"));
  QVERIFY(section > 0);
  // Adding 7 skips the fence "```xml\n". If no fence is found, indexOf gives -1 and from becomes
  // 6, which the check on from > 7 catches.
  const qsizetype from = md.indexOf(QStringLiteral("```xml\n"), section) + 7;
  const qsizetype to = md.indexOf(QStringLiteral("```"), from);
  QVERIFY(from > 7 && to > from);

  // Care type 1 should print as Szenvedélybeteg ellátás in the example's place line.
  QVERIFY(exec(QStringLiteral("UPDATE OPCIO SET HELYSEG = 'Miskolc', ELLATAS_TIPUS = 1")));
  ClientDataSet opcio, aktiv;
  reporttest::setUp(opcio, QStringLiteral("SELECT * FROM OPCIO"));
  reporttest::setUp(aktiv, QStringLiteral("SELECT DATUM, UGYFELNEV AS NEV FROM NAPLO ORDER BY ID_NAPLO"));
  Report r;
  // Loaded under a path in dir_, so the example's includes resolve to the copied hazstilus.xml.
  r.loadFromData(md.mid(from, to - from).toUtf8(), dir_.filePath(QStringLiteral("aktiv.fr3")));
  r.registerDataSet(QStringLiteral("frdsOpcio"), &opcio);
  r.registerDataSet(QStringLiteral("frdsAktivEllatottak"), &aktiv);
  r.prepare();
  keepPdf(r, QStringLiteral("hazstilus-pelda"));
  QCOMPARE(r.pageCount(), 1);
  QCOMPARE(textsOf(r, "memoCim"), QStringList{"Aktív ellátottak"});
  QCOMPARE(textsOf(r, "memoHelyseg"), QStringList{"Miskolc – Szenvedélybeteg ellátás"});
  QCOMPARE(textsOf(r, "dataDatum").first(), QStringLiteral("2018. 07. 01."));
  QCOMPARE(textsOf(r, "dataNev").size(), 6);
  // Six diary rows give "Összesen: 6 fő", six names and six row rules.
  QCOMPARE(textsOf(r, "memoDarab"), QStringList{"Összesen: 6 fő"});
  QCOMPARE(textsOf(r, "memoKelt"), QStringList{"Miskolc, " + today()});
  QCOMPARE(textsOf(r, "memoOldal"), QStringList{"1. oldal / 1"});
  // a thin rule under every row
  QCOMPARE(itemsOf(r, "sorVonal").size(), 6);
}

QTEST_MAIN(TstReportHouseStyle)
#include "tst_report_housestyle.moc"
