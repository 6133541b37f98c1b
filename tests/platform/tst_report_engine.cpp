// The report engine against datasets of a real database: master and detail
// bands walking live datasets, groups with sums, page breaks, growing text,
// variables, display formats, column layouts and subreports, rich text, and
// the messages of faulty templates. The checks read the prepared pages: the
// texts placed, where, and how many pages.

#include <QSignalSpy>
#include <QtTest>

#include <cmath>

#include "ClientDataSet.h"
#include "Formatter.h"
#include "report/Report.h"
#include "tst_report_data.h"

using namespace platform;
using namespace platform::report;
using reporttest::column;

namespace {

QByteArray xml(const char* body) {
  return QByteArray("<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n") + body;
}

// Texts of the items of an object, page after page.
QStringList textsOf(const Report& r, const QString& object) {
  // Walks the prepared pages in order and, within a page, in the order itemsOf gives. An object
  // that never printed yields an empty list, which the checks on hidden memos rely on.
  QStringList out;
  for (const PreparedPage& p : r.preparedPages())
    for (const PreparedItem* it : p.itemsOf(object)) out << it->text();
  return out;
}

// (page index, item) of every item of an object.
QList<QPair<int, PreparedItem>> placed(const Report& r, const QString& object) {
  // Stores each item by value next to its zero-based page index, so the checks can read rect,
  // lines and style after the lookup.
  QList<QPair<int, PreparedItem>> out;
  for (int i = 0; i < r.preparedPages().size(); ++i)
    for (const PreparedItem* it : r.preparedPages()[i].itemsOf(object)) out << qMakePair(i, *it);
  return out;
}

}  // namespace

// Every slot shares the one database that db_ builds in initTestCase, so no slot may change its
// rows.
class TstReportEngine : public QObject {
  Q_OBJECT

 private slots:
  void initTestCase();
  void cleanupTestCase();

  void masterDetailWalksLiveDataSets();
  void groupsWithSums();
  void pageOverflow_data();
  void pageOverflow();
  void stretchingTextGrowsTheBand();
  void longTextBreaksAcrossPages();
  void variables_data();
  void variables();
  void displayFormats_data();
  void displayFormats();
  void repeatedValuesKeepEachMemosFormat();
  void templateErrors_data();
  void templateErrors();
  void runawayBandStops();
  void preparationErrorsNameTheObject();
  void objectsChangedByName();
  void columnLayoutInSubreport();
  void richTextFilledFromVariables();
  void pageNumbers();
  void bindingNamesIgnoreCase();
  void picturesLinesAndFrames();

 private:
  // Holds the temporary folder with the database file for the whole run; close() in
  // cleanupTestCase releases the named connection before the fixture goes.
  reporttest::Db db_;
};

void TstReportEngine::initTestCase() {
  QString error;
  // A failure here stops the whole run and prints the reason init wrote into error.
  QVERIFY2(db_.init(&error), qPrintable(error));
}

// Closes and removes the kConn connection while db_'s folder still exists.
void TstReportEngine::cleanupTestCase() { reporttest::Db::close(); }

// ------------------------------------------------------------------------

void TstReportEngine::masterDetailWalksLiveDataSets() {
  ClientDataSet master(QStringLiteral("cdsUgyf"));
  reporttest::setUp(master, QStringLiteral("SELECT ID, NEV FROM UGYF ORDER BY ID"));
  ClientDataSet detail(QStringLiteral("cdsNaplo"));
  reporttest::setUp(detail, QStringLiteral("SELECT MENNYISEG, DATUM FROM NAPLO "
                                           "WHERE ID_UGYFEL = :UGYFEL ORDER BY DATUM"));
  // Gives :UGYFEL a value before the master moves. UGYF ids run 1 to 4, so 0 matches no diary row
  // until the handler sets a real id.
  detail.setParam(QStringLiteral("UGYFEL"), 0);
  // the data module's chain: the detail follows the master's row
  QList<int> scrolledTo;
  // Rebuilds the master-detail link on each master scroll: sets the detail's parameter to the
  // current client id, then refreshes the detail or opens it the first time. The isEmpty guard
  // keeps an empty master from reading ID.
  connect(&master, &ClientDataSet::afterScroll, this, [&] {
    if (master.isEmpty()) return;
    scrolledTo << master.fieldByName(QStringLiteral("ID")).asInteger();
    detail.setParam(QStringLiteral("UGYFEL"), master.fieldByName(QStringLiteral("ID")).asInteger());
    detail.isActive() ? detail.refresh() : detail.open();
  });
  // Opening the master and moving to row 2 already fires the handler, so the list is cleared
  // afterwards and then records only the scrolls made while the report is prepared.
  master.open();
  master.setRecNo(2);
  scrolledTo.clear();

  Report r;
  r.loadFromData(xml(R"(
<report>
  <page name="Page1">
    <data name="masterUgyf" dataSet="frdsUgyf" height="6">
      <memo name="mNev" width="80" height="6">[frdsUgyf."NEV"]</memo>
      <data name="detailNaplo" dataSet="frdsNaplo" height="5">
        <memo name="dIdo" left="10" width="30" height="5">[frdsNaplo."MENNYISEG"]</memo>
        <footer name="detailFooter" height="5">
          <memo name="dOssz" left="10" width="30" height="5">[SUM(frdsNaplo."MENNYISEG")]</memo>
        </footer>
      </data>
    </data>
  </page>
</report>)"),
                 QStringLiteral("md.fr3"));
  // These names must match the dataSet attributes in the template; the bands find their datasets
  // only through them.
  r.registerDataSet(QStringLiteral("frdsUgyf"), &master);
  r.registerDataSet(QStringLiteral("frdsNaplo"), &detail);
  r.prepare();

  // expected: each client, then its diary rows in date order, then their
  // sum; the diary's numbers all with the one decimal the most precise of
  // them needs (25,5 minutes)
  const auto dIdo = [](double v) { return formatter::formatFloat(QStringLiteral("#,##0.0"), v); };
  QStringList expected;
  // The expected texts are built from the database rather than written out. For client 3, for
  // example, that is its name, then 60, 20 and 25.5 in date order, then their sum 105.5, each
  // passed through dIdo.
  const QVariantList ids = column(QStringLiteral("SELECT ID FROM UGYF ORDER BY ID"));
  const QVariantList names = column(QStringLiteral("SELECT NEV FROM UGYF ORDER BY ID"));
  for (int i = 0; i < ids.size(); ++i) {
    expected << names[i].toString();
    const QVariantList q = column(QStringLiteral("SELECT MENNYISEG FROM NAPLO WHERE ID_UGYFEL = %1 "
                                                 "ORDER BY DATUM").arg(ids[i].toInt()));
    double sum = 0;
    for (const QVariant& v : q) {
      expected << dIdo(v.toDouble());
      sum += v.toDouble();
    }
    // Client 4 has no diary rows, so only its name is expected: the detail footer must not print
    // for an empty detail.
    if (!q.isEmpty()) expected << dIdo(sum);
  }
  QCOMPARE(allTexts(r.preparedPages()), expected);

  // every master row was visited through the dataset, so its handler ran
  QCOMPARE(scrolledTo.mid(0, ids.size()), (QList<int>{1, 2, 3, 4}));
  // the master is back on the row it stood on, and its detail with it
  QCOMPARE(master.recNo(), 2);
  QCOMPARE(scrolledTo.last(), 2);
  QCOMPARE(detail.recordCount(), 1);
}

// The statement sorts by client name, so the group condition changes only where one client's rows
// end and the next begin.
void TstReportEngine::groupsWithSums() {
  ClientDataSet naplo;
  reporttest::setUp(naplo, QStringLiteral("SELECT UGYFELNEV, DATUM, MENNYISEG FROM NAPLO "
                                          "ORDER BY UGYFELNEV, DATUM"));
  Report r;
  r.loadFromData(xml(R"(
<report>
  <page name="Page1">
    <group name="grpUgyfel" condition='<frdsNaplo."UGYFELNEV">'>
      <groupHeader name="gh" height="6">
        <memo name="ghNev" width="80" height="6">[frdsNaplo."UGYFELNEV"]</memo>
      </groupHeader>
      <data name="rows" dataSet="frdsNaplo" height="5">
        <memo name="rowIdo" left="10" width="30" height="5">[frdsNaplo."MENNYISEG"]</memo>
      </data>
      <groupFooter name="gf" height="6">
        <memo name="gfOssz" left="10" width="100" height="6" format="#0.0"
              >[frdsNaplo."UGYFELNEV"]: [SUM(frdsNaplo."MENNYISEG")] / [COUNT()]</memo>
      </groupFooter>
    </group>
    <summary name="sum" height="6">
      <memo name="total" width="60" height="6">[SUM(<frdsNaplo."MENNYISEG">)]</memo>
    </summary>
  </page>
</report>)"),
                 QStringLiteral("groups.fr3"));
  r.registerDataSet(QStringLiteral("frdsNaplo"), &naplo);
  r.prepare();

  // All three lists use the same GROUP BY and ORDER BY, so index i names the same client in each.
  const QVariantList names =
      column(QStringLiteral("SELECT UGYFELNEV FROM NAPLO GROUP BY UGYFELNEV ORDER BY UGYFELNEV"));
  const QVariantList sums = column(
      QStringLiteral("SELECT SUM(MENNYISEG) FROM NAPLO GROUP BY UGYFELNEV ORDER BY UGYFELNEV"));
  const QVariantList counts = column(
      QStringLiteral("SELECT COUNT(*) FROM NAPLO GROUP BY UGYFELNEV ORDER BY UGYFELNEV"));
  // With fewer than three clients, the group checks could pass on too little data; NAPLO holds
  // three different names.
  QVERIFY(names.size() >= 3);
  QCOMPARE(textsOf(r, QStringLiteral("ghNev")).size(), names.size());
  QStringList footers;
  // Builds each footer the way the memo does. The name is text and stays as it is, while both the
  // sum and the count go through #0.0, so Nagy Ödön's 105.5 minutes in 3 rows become 105.5 and 3
  // in that picture.
  for (int i = 0; i < names.size(); ++i)
    footers << names[i].toString() + QStringLiteral(": ") +
                   formatter::formatFloat(QStringLiteral("#0.0"), sums[i].toDouble()) +
                   QStringLiteral(" / ") + formatter::formatFloat(QStringLiteral("#0.0"), counts[i].toDouble());
  // each footer names its own group (it sees the group's last row)
  QCOMPARE(textsOf(r, QStringLiteral("gfOssz")), footers);
  // One header per group, in the same order as the names from the database.
  QCOMPARE(textsOf(r, QStringLiteral("ghNev")), [&] {
    QStringList l;
    for (const QVariant& n : names) l << n.toString();
    return l;
  }());
  // the whole sequence: header, its rows in date order, footer; then the
  // total; the minutes and their total all with the one decimal the most
  // precise of them needs (25,5)
  const auto oneDecimal = [](double v) { return formatter::formatFloat(QStringLiteral("#,##0.0"), v); };
  QStringList expected;
  for (int i = 0; i < names.size(); ++i) {
    expected << names[i].toString();
    // Puts the name straight into the statement; this works because none of the client names holds
    // an apostrophe.
    for (const QVariant& v :
         column(QStringLiteral("SELECT MENNYISEG FROM NAPLO WHERE UGYFELNEV = '%1' ORDER BY DATUM")
                    .arg(names[i].toString())))
      expected << oneDecimal(v.toDouble());
    expected << footers[i];
  }
  // The summary sums all six diary rows: 30 + 45 + 15 + 60 + 20 + 25.5 = 195.5.
  const QString total =
      oneDecimal(column(QStringLiteral("SELECT SUM(MENNYISEG) FROM NAPLO")).first().toDouble());
  expected << total;
  QCOMPARE(allTexts(r.preparedPages()), expected);
  // The summary band prints its total once, after the last group.
  QCOMPARE(textsOf(r, QStringLiteral("total")), QStringList{total});
}

// ------------------------------------------------------------------------

void TstReportEngine::pageOverflow_data() {
  // The counts sit on the page boundaries worked out below: 10 rows fill the first page, 11 spill
  // onto a second, 22 = 10 + 12 fill the second, and 23 start a third. Zero rows must still give
  // one page.
  QTest::addColumn<int>("rows");
  QTest::newRow("none") << 0;
  QTest::newRow("one") << 1;
  QTest::newRow("first page full") << 10;
  QTest::newRow("one more") << 11;
  QTest::newRow("second page full") << 22;
  QTest::newRow("third page begun") << 23;
  QTest::newRow("many") << 250;
}

void TstReportEngine::pageOverflow() {
  QFETCH(int, rows);
  ClientDataSet nums;
  reporttest::setUp(nums, QStringLiteral("SELECT N FROM NUMS WHERE N <= :CNT ORDER BY N"));
  nums.setParam(QStringLiteral("CNT"), rows);
  Report r;
  // 100 mm paper, 10 mm margins: 80 mm less header and footer (10 + 10)
  // leaves 60 mm, twelve 5 mm rows; the title takes two rows' room on page 1
  r.loadFromData(xml(R"(
<report>
  <page name="Page1" paperWidth="100" paperHeight="100" margins="10">
    <reportTitle name="title" height="10">
      <memo name="t" width="80" height="10">Lista</memo>
    </reportTitle>
    <pageHeader name="ph" height="10">
      <memo name="h" width="80" height="10">Fej</memo>
    </pageHeader>
    <data name="rows" dataSet="frdsNums" height="5">
      <memo name="n" width="20" height="5">[frdsNums."N"]</memo>
    </data>
    <pageFooter name="pf" height="10">
      <memo name="f" width="80" height="10">[Page#]</memo>
    </pageFooter>
  </page>
</report>)"),
                 QStringLiteral("overflow.fr3"));
  r.registerDataSet(QStringLiteral("frdsNums"), &nums);
  r.prepare();

  // The first page holds (60 - 10) / 5 = 10 rows, because the title takes 10 mm; every later page
  // holds 60 / 5 = 12.
  const int firstPage = (60 - 10) / 5, otherPages = 60 / 5;
  // Rounds up the rows left after page 1. For 250 rows: 1 + (240 + 11) / 12 = 1 + 20 = 21 pages.
  const int expectedPages =
      rows <= firstPage ? 1 : 1 + (rows - firstPage + otherPages - 1) / otherPages;
  QCOMPARE(r.pageCount(), expectedPages);

  // every row once, in order, none below the footer line
  const auto items = placed(r, QStringLiteral("n"));
  QCOMPARE(items.size(), rows);
  for (int i = 0; i < items.size(); ++i) {
    QCOMPARE(items[i].second.text(), QString::number(i + 1));
    // 100 mm of paper less the 10 mm bottom margin and the 10 mm page footer leaves 80 mm as the
    // lowest row bottom; 1e-6 absorbs floating-point error.
    QVERIFY(items[i].second.rect.bottom() <= 100 - 10 - 10 + 1e-6);
    // Zero-based row i goes to page 0 while i < 10. After that it goes to page 1 + (i - 10) / 12,
    // so i = 22, the 23rd row, lands on page 2.
    const int page = i < firstPage ? 0 : 1 + (i - firstPage) / otherPages;
    QCOMPARE(items[i].first, page);
  }
  // header and footer on each page, the title once
  QCOMPARE(textsOf(r, QStringLiteral("h")).size(), expectedPages);
  QCOMPARE(textsOf(r, QStringLiteral("t")).size(), 1);
  QStringList numbers;
  for (int p = 1; p <= expectedPages; ++p) numbers << QString::number(p);
  QCOMPARE(textsOf(r, QStringLiteral("f")), numbers);
}

// ------------------------------------------------------------------------

void TstReportEngine::stretchingTextGrowsTheBand() {
  // Row 1's COMMENT is NULL and row 2 holds a short text, so the memo is empty on row 1 and long
  // on row 2.
  ClientDataSet naplo;
  reporttest::setUp(naplo, QStringLiteral("SELECT ID_NAPLO, \"COMMENT\" FROM NAPLO WHERE ID_NAPLO <= 2 "
                                          "ORDER BY ID_NAPLO"));
  const QString longText = QStringLiteral(
      "A gondozott lakásán a gondozónő bevásárolt, gyógyszert váltott ki, takarított, "
      "mosott, főzött, és hosszan beszélgetett vele a hét eseményeiről.");
  Report r;
  r.loadFromData(xml(R"(
<report>
  <page name="Page1">
    <data name="rows" dataSet="frdsNaplo" height="10">
      <memo name="szoveg" width="40" height="5" stretch="actual" frame="left">[frdsNaplo."COMMENT"][Extra]</memo>
      <memo name="fix" left="50" width="20" height="5">[frdsNaplo."ID_NAPLO"]</memo>
      <memo name="alatta" top="5" width="40" height="5">alatta</memo>
    </data>
  </page>
</report>)"),
                 QStringLiteral("stretch.fr3"));
  r.registerDataSet(QStringLiteral("frdsNaplo"), &naplo);
  // Declares Extra as empty so the name is known on every row; the getter then replaces it on row
  // 2 only.
  r.setVariable(QStringLiteral("Extra"), QString());
  // The getter reads the dataset's current row, so it depends on the engine having moved the
  // dataset to the row being printed.
  r.setVariableGetter([&](const QString& name, QVariant& v) {
    // the second row gets the long text
    if (name == u"Extra" && naplo.fieldByName(QStringLiteral("ID_NAPLO")).asInteger() == 2)
      v = longText;
  });
  r.prepare();
  const auto text = placed(r, QStringLiteral("szoveg"));
  const auto fix = placed(r, QStringLiteral("fix"));
  const auto below = placed(r, QStringLiteral("alatta"));
  QCOMPARE(text.size(), 2);
  // row 1: a short text keeps the design height, nothing moves
  QCOMPARE(text[0].second.rect.height(), 5.0);
  QCOMPARE(below[0].second.rect.top() - text[0].second.rect.top(), 5.0);
  // row 2: the long text wraps without losing a word and grows
  const PreparedItem& grown = text[1].second;
  // At 40 mm wide, the joined comment and long text need more than two lines.
  QVERIFY(grown.lines.size() > 2);
  // The two bracketed expressions in the memo stand side by side, so "piac" and "A gondozott" meet
  // with no space; the expected string is joined the same way.
  QCOMPARE(grown.lines.join(u' ').simplified(),
           (QStringLiteral("Gyógyszertár és piac") + longText).simplified());
  QVERIFY(grown.rect.height() > 5.0);
  // the object below moves down by the growth, the one beside it does not
  const double growth = grown.rect.height() - 5.0;
  // alatta lies below the stretching memo, so it moves down by exactly that growth.
  QCOMPARE(below[1].second.rect.top() - grown.rect.top(), 5.0 + growth);
  // fix sits beside the memo (left 50), so it keeps its top and its 5 mm height.
  QCOMPARE(fix[1].second.rect.top(), grown.rect.top());
  QCOMPARE(fix[1].second.rect.height(), 5.0);
  // the band grew: nothing overlaps and no line lies outside its item
  QVERIFY(below[1].second.rect.top() >= grown.rect.bottom() - 1e-6);
  // Top and bottom padding plus all wrapped lines must fit inside the grown rectangle.
  QVERIFY(grown.paddingTop * 2 + grown.lines.size() * grown.lineHeight <= grown.rect.height() + 1e-6);
  // the first row's empty text prints its frame only
  QVERIFY(text[0].second.lines.isEmpty());
}

void TstReportEngine::longTextBreaksAcrossPages() {
  QStringList words;
  // 400 distinct words, "szó1" to "szó400", so a word lost or doubled at a page break shows up in
  // the final comparison.
  for (int i = 1; i <= 400; ++i) words << QStringLiteral("szó%1").arg(i);
  Report r;
  r.loadFromData(xml(R"(
<report>
  <page name="Page1" paperWidth="100" paperHeight="100" margins="10">
    <pageHeader name="ph" height="8">
      <memo name="h" width="80" height="8">Fejléc</memo>
    </pageHeader>
    <data name="one" rowCount="1" height="5" allowSplit="true">
      <memo name="long" width="80" height="5" stretch="actual">[Hosszu]</memo>
    </data>
    <summary name="s" height="5"><memo name="vege" width="80" height="5">Vége</memo></summary>
  </page>
</report>)"),
                 QStringLiteral("split.fr3"));
  r.setVariable(QStringLiteral("Hosszu"), words.join(u' '));
  // A single row (rowCount 1) holding the whole text; allowSplit lets its band continue onto the
  // next pages.
  r.prepare();
  const auto parts = placed(r, QStringLiteral("long"));
  // 400 words at 80 mm wide cannot fit on one or two pages of 100 mm paper.
  QVERIFY(r.pageCount() >= 3);
  // The summary may stand alone on the last page, so the text may have one part fewer than there
  // are pages.
  QVERIFY(parts.size() >= r.pageCount() - 1);
  QStringList got;
  for (int i = 0; i < parts.size(); ++i) {
    // Part i is on page i: the text starts on the first page and takes one part per page with no
    // gaps.
    QCOMPARE(parts[i].first, i);
    got << parts[i].second.lines;
    // each part starts under the page header and stays inside the paper's margin
    QVERIFY(parts[i].second.rect.top() >= 10 + 8 - 1e-6);
    QVERIFY(parts[i].second.rect.top() + parts[i].second.paddingTop +
                parts[i].second.lines.size() * parts[i].second.lineHeight <=
            90 + 1e-6);
  }
  // Joining the lines of all parts back together must give exactly the 400 words, in order.
  QCOMPARE(got.join(u' ').split(u' ', Qt::SkipEmptyParts), words);
  QCOMPARE(textsOf(r, QStringLiteral("h")).size(), r.pageCount());
  // The summary prints after the last part, on the last page.
  QCOMPARE(placed(r, QStringLiteral("vege")).last().first, r.pageCount() - 1);
}

// ------------------------------------------------------------------------

void TstReportEngine::variables_data() {
  // An expected value that begins with "!" means prepare() must fail, with a message containing
  // the rest of the value.
  QTest::addColumn<QString>("memo");         // the memo's text
  QTest::addColumn<QVariantMap>("set");      // setVariable
  QTest::addColumn<bool>("getter");          // install the getter below
  QTest::addColumn<QString>("expected");     // text, or "!" + message part

  // The template declares Sorszam without a value and Cim with one, so these rows cover a caller's
  // value, the template's default, a caller's value over the default, and name lookup in any
  // letter case.
  QTest::newRow("set by the caller") << "[Sorszam]" << QVariantMap{{"Sorszam", 17}} << false << "17";
  QTest::newRow("template default") << "[Cim]" << QVariantMap{} << false << "Alapértelmezett";
  QTest::newRow("caller over template") << "[Cim]" << QVariantMap{{"CIM", "Másik"}} << false << "Másik";
  QTest::newRow("name in any case") << "[sorszam]" << QVariantMap{{"SORSZAM", 3}} << false << "3";
  QTest::newRow("angle brackets") << "[<Sorszam>]" << QVariantMap{{"Sorszam", 4}} << false << "4";
  // The getter answers names it knows and overrides a value set with setVariable (TAJSZAM is set
  // to "x" but prints the getter's number). Names it does not know keep their earlier value.
  QTest::newRow("getter supplies an unknown name") << "[NEV]" << QVariantMap{} << true << "Kis Éva";
  QTest::newRow("getter replaces a value") << "[TAJSZAM]" << QVariantMap{{"TAJSZAM", "x"}} << true << "123456788";
  QTest::newRow("getter leaves others") << "[Cim]" << QVariantMap{} << true << "Alapértelmezett";
  // The variable inside an expression: 20 * 2 + 1 = 41.
  QTest::newRow("in an expression") << "[Sorszam * 2 + 1]" << QVariantMap{{"Sorszam", 20}} << false << "41";
  QTest::newRow("text joined") << "[Cim + ' ' + 'vége']" << QVariantMap{} << false << "Alapértelmezett vége";
  // Nincs is neither declared, nor set, nor known to the getter, so preparing must fail.
  QTest::newRow("unknown name") << "[Nincs]" << QVariantMap{} << true << "!ismeretlen változó: Nincs";
}

void TstReportEngine::variables() {
  QFETCH(QString, memo);
  QFETCH(QVariantMap, set);
  QFETCH(bool, getter);
  QFETCH(QString, expected);
  Report r;
  r.loadFromData(xml(R"(
<report>
  <variables>
    <variable name="Sorszam"/>
    <variable name="Cim" value="Alapértelmezett"/>
  </variables>
  <page name="Page1">
    <reportTitle name="title" height="10">
      <memo name="m" width="100" height="10"/>
    </reportTitle>
  </page>
</report>)"),
                 QStringLiteral("vars.fr3"));
  // The text is set after loading, so expressions set by code are what gets evaluated and checked.
  r.memo(QStringLiteral("m"))->setText(memo);
  for (auto it = set.cbegin(); it != set.cend(); ++it) r.setVariable(it.key(), it.value());
  if (getter) {
    // the general report's getter: a field of the client row, if there is one
    r.setVariableGetter([](const QString& name, QVariant& value) {
      static const QVariantMap client{{"NEV", "Kis Éva"}, {"TAJSZAM", "123456788"}};
      if (client.contains(name.toUpper())) value = client.value(name.toUpper());
    });
  }
  if (expected.startsWith(u'!')) {
    try {
      r.prepare();
      QFAIL("prepare() should have failed");
    } catch (const ReportError& e) {
      QVERIFY2(e.message().contains(expected.mid(1)), qPrintable(e.message()));
      QCOMPARE(e.objectName(), QStringLiteral("m"));
      QCOMPARE(e.file(), QStringLiteral("vars.fr3"));
      QCOMPARE(e.line(), 10);
    }
    return;
  }
  r.prepare();
  QCOMPARE(textsOf(r, QStringLiteral("m")), QStringList{expected});
}

void TstReportEngine::displayFormats_data() {
  QTest::addColumn<QString>("text");
  QTest::addColumn<QString>("format");
  QTest::addColumn<bool>("hideZeros");
  QTest::addColumn<QString>("expected");
  // row 2 of the diary: 45 minutes on 2 July 2018
  QTest::newRow("minutes") << "[frdsNaplo.\"MENNYISEG\"]" << "#0 perc" << false << "45 perc";
  QTest::newRow("date picture") << "[frdsNaplo.\"DATUM\"]" << "yyyy.MM.dd." << false << "2018.07.02.";
  QTest::newRow("long month") << "[frdsNaplo.\"DATUM\"]" << "yyyy. mmmm d." << false << "2018. július 2.";
  // With no format of its own, the memo falls back to the DATUM field's format, shortDateFormat.
  QTest::newRow("field's own format") << "[frdsNaplo.\"DATUM\"]" << "" << false << "2018. 07. 02.";
  // 45 / 8 = 5.625, which #0.00 rounds to two decimals.
  QTest::newRow("decimals") << "[frdsNaplo.\"MENNYISEG\" / 8]" << "#0.00" << false << "5,63";
  QTest::newRow("literal around") << "Idő: [frdsNaplo.\"MENNYISEG\"] (perc)" << "#0.0" << false << "Idő: 45,0 (perc)";
  // div is integer division, so 45 div 60 gives 0 and prints as "0 ó".
  QTest::newRow("FormatFloat") << "[FormatFloat('#0 ó', frdsNaplo.\"MENNYISEG\" div 60)]" << "" << false << "0 ó";
  QTest::newRow("FormatDateTime") << "[FormatDateTime(\"yyyy.MM.dd.\", <frdsNaplo.\"DATUM\">)]" << "" << false << "2018.07.02.";
  // 45 - 45 = 0; with hideZeros the memo prints no item at all.
  QTest::newRow("hidden zero") << "[frdsNaplo.\"MENNYISEG\" - 45]" << "#0" << true << "";
  QTest::newRow("zero shown") << "[frdsNaplo.\"MENNYISEG\" - 45]" << "#0" << false << "0";
  QTest::newRow("IIF") << "[IIF(<frdsNaplo.\"MENNYISEG\"> = 0, '-', 'van')]" << "" << false << "van";
  QTest::newRow("text untouched by format") << "[frdsNaplo.\"SZOLGALTATASNEV\"]" << "#0" << false << "Bevásárlás";
  // 45 - 50 = -5 takes the second, negative section, (#0), and prints "(5)".
  QTest::newRow("sections") << "[frdsNaplo.\"MENNYISEG\" - 50]" << "#0;(#0);nulla" << false << "(5)";
}

void TstReportEngine::displayFormats() {
  QFETCH(QString, text);
  QFETCH(QString, format);
  QFETCH(bool, hideZeros);
  QFETCH(QString, expected);
  ClientDataSet naplo;
  // The statement selects every column, while the four addField calls give the fields used here
  // their types. DATUM also gets the display format that the "field's own format" row depends on.
  reporttest::setUp(naplo, QStringLiteral("SELECT * FROM NAPLO WHERE ID_NAPLO = 2"));
  naplo.addField(FieldDef::int32("ID_NAPLO"));
  naplo.addField(FieldDef::date("DATUM").format(formatter::shortDateFormat()));
  naplo.addField(FieldDef::float64("MENNYISEG"));
  naplo.addField(FieldDef::text("SZOLGALTATASNEV", 40));
  Report r;
  r.loadFromData(xml(R"(
<report>
  <page name="Page1">
    <data name="rows" dataSet="frdsNaplo" height="6">
      <memo name="m" width="150" height="6"/>
    </data>
  </page>
</report>)"),
                 QStringLiteral("formats.fr3"));
  r.registerDataSet(QStringLiteral("frdsNaplo"), &naplo);
  MemoObject* m = r.memo(QStringLiteral("m"));
  m->setText(text);
  m->displayFormat = format;
  m->hideZeros = hideZeros;
  r.prepare();
  // An empty expected value means the memo placed no item at all, not an item with an empty text.
  if (expected.isEmpty()) {
    QCOMPARE(textsOf(r, QStringLiteral("m")), QStringList());  // nothing printed
  } else {
    QCOMPARE(textsOf(r, QStringLiteral("m")), QStringList{expected});
  }
}

// Numbers and dates that come again row after row are written by each
// memo with its own format, and a field named in another letter case is
// the same field.
void TstReportEngine::repeatedValuesKeepEachMemosFormat() {
  ClientDataSet naplo;
  // Rows 1, 3 and 5 repeat the date 1 July, so the same value must go through each memo's own
  // picture on every row.
  reporttest::setUp(naplo, QStringLiteral("SELECT * FROM NAPLO WHERE ID_NAPLO IN (1, 3, 5) "
                                          "ORDER BY ID_NAPLO"));
  Report r;
  r.loadFromData(xml(R"(
<report>
  <page name="Page1">
    <data name="rows" dataSet="frdsNaplo" height="6">
      <memo name="perc" width="30" height="6" format="#0 perc">[frdsNaplo."MENNYISEG"]</memo>
      <memo name="tized" left="30" width="30" height="6" format="#0.00">[frdsNaplo."MENNYISEG"]</memo>
      <memo name="kisbetu" left="60" width="30" height="6" format="#0">[frdsNaplo."mennyiseg"]</memo>
      <memo name="nap" left="90" width="30" height="6" format="yyyy.MM.dd.">[frdsNaplo."DATUM"]</memo>
      <memo name="honap" left="120" width="40" height="6" format="yyyy. mmmm d.">[frdsNaplo."DATUM"]</memo>
    </data>
  </page>
</report>)"),
                 QStringLiteral("repeated.fr3"));
  r.registerDataSet(QStringLiteral("frdsNaplo"), &naplo);
  r.prepare();
  // rows 1, 3, 5: 30 min on 1 July, 15 on 1 July, 20 on 4 July 2018
  QCOMPARE(textsOf(r, QStringLiteral("perc")), (QStringList{"30 perc", "15 perc", "20 perc"}));
  QCOMPARE(textsOf(r, QStringLiteral("tized")), (QStringList{"30,00", "15,00", "20,00"}));
  // kisbetu names the field in lower case and still reads MENNYISEG.
  QCOMPARE(textsOf(r, QStringLiteral("kisbetu")), (QStringList{"30", "15", "20"}));
  QCOMPARE(textsOf(r, QStringLiteral("nap")),
           (QStringList{"2018.07.01.", "2018.07.01.", "2018.07.04."}));
  QCOMPARE(textsOf(r, QStringLiteral("honap")),
           (QStringList{"2018. július 1.", "2018. július 1.", "2018. július 4."}));
}

// ------------------------------------------------------------------------

void TstReportEngine::templateErrors_data() {
  // Each row gives a template body, the line the error must name, the object it must name (empty
  // if none), and part of the reason.
  QTest::addColumn<QByteArray>("body");
  QTest::addColumn<int>("line");
  QTest::addColumn<QString>("object");
  QTest::addColumn<QString>("reason");

  QTest::newRow("unclosed bracket") << QByteArray(R"(<report>
  <page name="Page1">
    <reportTitle name="title" height="10">
      <memo name="memoHibas" width="10" height="5">Időszak: [frdsNaplo."DATUM"</memo>
    </reportTitle>
  </page>
</report>)") << 4 << "memoHibas" << "lezáratlan '['";
  QTest::newRow("unknown function") << QByteArray(R"(<report>
  <page name="Page1">
    <summary name="s" height="10">

      <memo name="memoOssz" width="10" height="5">[SZUMMA(frdsNaplo."MENNYISEG")]</memo>
    </summary>
  </page>
</report>)") << 5 << "memoOssz" << "ismeretlen függvény: SZUMMA";
  QTest::newRow("unknown attribute") << QByteArray(R"(<report>
  <page name="Page1">
    <data name="MasterData1" dataSet="frdsNaplo" heigth="5"/>
  </page>
</report>)") << 3 << "MasterData1" << "ismeretlen tulajdonság: heigth";
  QTest::newRow("missing height") << QByteArray(R"(<report>
  <page name="Page1">
    <pageHeader name="PageHeader1">
    </pageHeader>
  </page>
</report>)") << 3 << "PageHeader1" << "hiányzik a(z) height tulajdonság";
  // The width value is not a number, so loading stops at that object.
  QTest::newRow("bad number") << QByteArray(R"(<report>
  <page name="Page1">
    <reportTitle name="t" height="10">
      <line name="vonal" width="1O"/>
    </reportTitle>
  </page>
</report>)") << 4 << "vonal" << "width=\"1O\": nem szám";
  // memo1 and MEMO1 differ only in letter case, which counts as the same name; the reason gives
  // the line of the first one, 4.
  QTest::newRow("duplicate name") << QByteArray(R"(<report>
  <page name="Page1">
    <reportTitle name="t" height="10">
      <memo name="memo1" width="10" height="5">a</memo>
      <memo name="MEMO1" width="10" height="5">b</memo>
    </reportTitle>
  </page>
</report>)") << 5 << "MEMO1" << "a név már foglalt (4. sor)";
  // An unknown element has no name of its own, so the error names it by its tag.
  QTest::newRow("unknown element") << QByteArray(R"(<report>
  <page name="Page1">
    <reportTitle name="t" height="10">
      <memo name="m" width="10" height="5">a</memo>
      <barcode name="kod" width="10" height="5"/>
    </reportTitle>
  </page>
</report>)") << 5 << "<barcode>" << "ismeretlen elem a sávban: <barcode>";
  // A broken tag leaves no object to name, so the object is empty and only the line is checked.
  QTest::newRow("broken XML") << QByteArray(R"(<report>
  <page name="Page1">
    <reportTitle name="t" height="10">
      <memo name="m" width="10" height="5">a</mem>
    </reportTitle>
  </page>
</report>)") << 4 << "" << "hibás XML";
  QTest::newRow("group without data") << QByteArray(R"(<report>
  <page name="Page1">
    <group name="grp" condition='frdsNaplo."UGYFELNEV"'>
      <groupHeader name="gh" height="5"/>
    </group>
  </page>
</report>)") << 3 << "grp" << "a csoportban nincs adatsáv";
  QTest::newRow("subreport page missing") << QByteArray(R"(<report>
  <page name="Page1">
    <reportTitle name="t" height="10">
      <subreport name="subOraszam" width="100" height="5" page="Nincs"/>
    </reportTitle>
  </page>
</report>)") << 4 << "subOraszam" << "nincs ilyen oldal: Nincs";
  QTest::newRow("picture missing") << QByteArray(R"(<report>
  <page name="Page1">
    <pageHeader name="ph" height="10">
      <picture name="logo" width="10" height="5" file="nincs.png"/>
    </pageHeader>
  </page>
</report>)") << 4 << "logo" << "a kép nem olvasható: nincs.png";
  QTest::newRow("bad group condition") << QByteArray(R"(<report>
  <page name="Page1">
    <group name="grpRossz" condition='frdsNaplo."UGYFELNEV" ='>
      <data name="d" dataSet="frdsNaplo" height="5"/>
    </group>
  </page>
</report>)") << 3 << "grpRossz" << "condition: a kifejezés hiányos";
  // Sizes past any paper are refused where they stand, not printed until
  // the memory is gone.
  QTest::newRow("absurd band height") << QByteArray(R"(<report>
  <page name="Page1">
    <data name="MasterData1" rowCount="1" height="99999999999999999999">
      <memo name="m" width="10" height="5">a</memo>
    </data>
  </page>
</report>)") << 3 << "MasterData1" << "height=\"99999999999999999999\": túl nagy";
  QTest::newRow("absurd object width") << QByteArray(R"(<report>
  <page name="Page1">
    <reportTitle name="t" height="10">
      <memo name="memoSzeles" width="1e12" height="5">a</memo>
    </reportTitle>
  </page>
</report>)") << 4 << "memoSzeles" << "width=\"1e12\": túl nagy";
  QTest::newRow("absurd paper") << QByteArray(R"(<report>
  <page name="Page1" paperHeight="100000">
  </page>
</report>)") << 2 << "Page1" << "paperHeight=\"100000\": túl nagy";
  // Bands nested past any sane depth (the loader takes 50 in one another)
  // are refused at the first one too deep, before the stack runs out.
  for (const char* kind : {"child", "data"}) {
    QByteArray body = "<report>\n  <page name=\"Page1\">\n    <reportTitle name=\"t\" height=\"1\">\n";
    // The data variant nests inside an outer data band instead of a report title.
    if (QByteArray(kind) == "data") body = "<report>\n  <page name=\"Page1\">\n    <data name=\"t\" rowCount=\"1\" height=\"1\">\n";
    for (int i = 1; i <= 20000; ++i)
      body += "<" + QByteArray(kind) + " name=\"c" + QByteArray::number(i) + "\" height=\"1\"" +
              (QByteArray(kind) == "data" ? " rowCount=\"1\"" : "") + ">\n";
    for (int i = 20000; i >= 1; --i) body += "</" + QByteArray(kind) + ">\n";
    // Closes the outer band, whichever kind it was.
    body += QByteArray(kind) == "data" ? "</data>\n" : "</reportTitle>\n";
    body += "  </page>\n</report>\n";
    QTest::newRow(qPrintable(QStringLiteral("20000 nested %1 bands").arg(kind)))
        << body << 3 + 50 << "c50" << "túl mélyen";
  }
}

void TstReportEngine::templateErrors() {
  QFETCH(QByteArray, body);
  QFETCH(int, line);
  QFETCH(QString, object);
  QFETCH(QString, reason);
  // the same through a file, as the program loads templates
  QTemporaryDir dir;
  // The body goes through a real file, so the error must name the full path given to load().
  const QString path = dir.filePath(QStringLiteral("hibas.fr3"));
  {
    QFile f(path);
    QVERIFY(f.open(QIODevice::WriteOnly));
    f.write(body);
  }
  Report r;
  try {
    r.load(path);
    QFAIL("load() should have failed");
  } catch (const ReportError& e) {
    QCOMPARE(e.file(), path);
    QCOMPARE(e.line(), line);
    QCOMPARE(e.objectName(), object);
    QVERIFY2(e.reason().contains(reason), qPrintable(e.reason()));
    // the message names all three
    QVERIFY(e.message().startsWith(path + u':' + QString::number(line)));
    if (!object.isEmpty()) QVERIFY(e.message().contains(object));
  }
  // A failed load leaves no report loaded.
  QVERIFY(!r.isLoaded());
}

// A band that would fill more pages than any printout of the program has
// (here a 9999 mm band split on pages of 8 mm: 1250 pages) stops with the
// band named, instead of running until the memory is gone.
void TstReportEngine::runawayBandStops() {
  // 10 mm of paper with 1 mm margins leaves 8 mm per page. A 9999 mm band needs 9999 / 8 ≈ 1249.9,
  // so 1250 pages, past the limit of 1000 that the reason names.
  Report r;
  r.loadFromData(xml(R"(<report>
  <page name="Page1" paperWidth="50" paperHeight="10" margins="1">
    <data name="hosszu" rowCount="1" height="9999" allowSplit="true">
      <memo name="m" width="10" height="5">a</memo>
    </data>
  </page>
</report>)"),
                 QStringLiteral("Reports/hosszu.fr3"));
  try {
    r.prepare();
    QFAIL("a band of 1250 pages was printed");
  } catch (const ReportError& e) {
    QCOMPARE(e.file(), QStringLiteral("Reports/hosszu.fr3"));
    QCOMPARE(e.line(), 4);  // under the XML declaration
    QCOMPARE(e.objectName(), QStringLiteral("hosszu"));
    QVERIFY2(e.reason().contains(QStringLiteral("1000 oldal")), qPrintable(e.reason()));
  }
  // A preparation that stops keeps no pages.
  QCOMPARE(r.pageCount(), 0);
}

void TstReportEngine::preparationErrorsNameTheObject() {
  ClientDataSet naplo;
  reporttest::setUp(naplo, QStringLiteral("SELECT * FROM NAPLO"));
  const QByteArray body = xml(R"(<report>
  <page name="Page1">
    <data name="MasterData1" dataSet="frdsNaplo" height="5">
      <memo name="memoJo" width="10" height="5">[frdsNaplo."DATUM"]</memo>
      <memo name="memoRossz" left="20" width="10" height="5">[frdsNaplo."NINCSILYEN"]</memo>
    </data>
    <data name="MasterData2" dataSet="frdsNincs" height="5"/>
  </page>
</report>)");
  Report r;
  r.loadFromData(body, QStringLiteral("Reports/naplo.fr3"));
  r.registerDataSet(QStringLiteral("frdsNaplo"), &naplo);
  try {
    r.prepare();
    QFAIL("unknown field accepted");
  } catch (const ReportError& e) {
    // The full message reads file:line: object: expression: reason.
    QCOMPARE(e.message(), QStringLiteral("Reports/naplo.fr3:6: memoRossz: [frdsNaplo.\"NINCSILYEN\"]: "
                                         "ismeretlen mező: frdsNaplo.\"NINCSILYEN\""));
  }
  // A hidden memo is not evaluated, so the next prepare gets as far as MasterData2 and its missing
  // dataset.
  r.memo(QStringLiteral("memoRossz"))->setVisible(false);
  try {
    r.prepare();
    QFAIL("unknown dataset accepted");
  } catch (const ReportError& e) {
    QCOMPARE(e.message(), QStringLiteral("Reports/naplo.fr3:8: MasterData2: ismeretlen adatkészlet: frdsNincs"));
  }
  // a dataset that fails to open reports the database's reason at the band
  ClientDataSet broken;
  reporttest::setUp(broken, QStringLiteral("SELECT * FROM NINCS_ILYEN_TABLA"));
  // The name now resolves to a dataset, but that dataset's table does not exist, so the database's
  // reason appears at the band's line.
  r.registerDataSet(QStringLiteral("frdsNincs"), &broken);
  try {
    r.prepare();
    QFAIL("failing dataset accepted");
  } catch (const ReportError& e) {
    QCOMPARE(e.line(), 8);
    QCOMPARE(e.objectName(), QStringLiteral("MasterData2"));
    QVERIFY2(e.reason().contains(QStringLiteral("NINCS_ILYEN_TABLA")), qPrintable(e.reason()));
  }
  // text set by the program is checked when the report is prepared
  r.findObject(QStringLiteral("MasterData2"))->setVisible(false);
  r.memo(QStringLiteral("memoJo"))->setText(QStringLiteral("[1 +]"));
  try {
    r.prepare();
    QFAIL("broken expression accepted");
  } catch (const ReportError& e) {
    QCOMPARE(e.line(), 5);
    QCOMPARE(e.objectName(), QStringLiteral("memoJo"));
  }
  // asking for an object that is not there
  try {
    // memo() throws for an unknown name, whereas findObject returns nullptr.
    r.memo(QStringLiteral("memoNincs"));
    QFAIL("missing object found");
  } catch (const ReportError& e) {
    QVERIFY(e.message().contains(QStringLiteral("memoNincs")));
  }
  try {
    // Asking memo() for a band throws, with the band's own line, 4.
    r.memo(QStringLiteral("MasterData1"));
    QFAIL("band taken for a memo");
  } catch (const ReportError& e) {
    QCOMPARE(e.line(), 4);
  }
}

// ------------------------------------------------------------------------

void TstReportEngine::objectsChangedByName() {
  Report r;
  r.loadFromData(xml(R"(
<report>
  <page name="Page1">
    <reportTitle name="title" height="10">
      <memo name="memoFeltetel" width="100" height="5" stretch="actual">eredeti</memo>
      <child name="childFeltetel" height="5">
        <memo name="memoChild" width="100" height="5">gyerek</memo>
      </child>
    </reportTitle>
    <data name="MasterData1" rowCount="3" height="5">
      <memo name="memoSorszam" width="20" height="5">[Line#]</memo>
      <memo name="memoNYILVANTARTASI_SZAM" left="20" width="20" height="5">N[Line#]</memo>
      <memo name="memoNev" left="40" width="30" height="5">név</memo>
    </data>
  </page>
</report>)"),
                 QStringLiteral("objects.fr3"));
  // names are found whatever their case
  QVERIFY(r.findObject(QStringLiteral("MEMOFELTETEL")) == r.findObject(QStringLiteral("memoFeltetel")));
  // findObject returns nullptr for a name that does not exist.
  QVERIFY(r.findObject(QStringLiteral("nincs")) == nullptr);
  QCOMPARE(r.findObject(QStringLiteral("childFeltetel"))->kind(), ObjectKind::Band);

  // report 7 fills the condition memo line by line
  const QStringList lines{QStringLiteral("Időszak : 2018. 01. 01. - 2018. 12. 31."),
                          QStringLiteral("Radezidtt : Kis Éva"),
                          QStringLiteral("Szolgáltatás : Gondozás")};
  // setLines stores the three lines as given, and lines() returns the same list.
  r.memo(QStringLiteral("memoFeltetel"))->setLines(lines);
  QCOMPARE(r.memo(QStringLiteral("memoFeltetel"))->lines(), lines);
  // report 10 swaps the register-number columns; report 4 hides a child band
  r.findObject(QStringLiteral("memoSorszam"))->setVisible(false);
  r.findObject(QStringLiteral("childFeltetel"))->setVisible(false);
  r.findObject(QStringLiteral("memoNev"))->setWidth(55);
  r.prepare();
  // The placed item's text is the lines joined with newlines, while its lines list keeps them one
  // by one.
  QCOMPARE(textsOf(r, QStringLiteral("memoFeltetel")), QStringList{lines.join(u'\n')});
  QCOMPARE(placed(r, QStringLiteral("memoFeltetel")).first().second.lines, lines);
  QVERIFY(textsOf(r, QStringLiteral("memoSorszam")).isEmpty());
  QVERIFY(textsOf(r, QStringLiteral("memoChild")).isEmpty());
  // [Line#] counts the rows of the data band, so the three rows print N1, N2 and N3.
  QCOMPARE(textsOf(r, QStringLiteral("memoNYILVANTARTASI_SZAM")),
           (QStringList{QStringLiteral("N1"), QStringLiteral("N2"), QStringLiteral("N3")}));
  QCOMPARE(placed(r, QStringLiteral("memoNev")).first().second.rect.width(), 55.0);

  // a user's text with brackets prints as typed when set as plain text
  r.memo(QStringLiteral("memoFeltetel"))->setPlainLines({QStringLiteral("Lista : [2018] vég"), lines[1], lines[2]});
  r.prepare();
  QCOMPARE(placed(r, QStringLiteral("memoFeltetel")).first().second.lines.first(),
           QStringLiteral("Lista : [2018] vég"));
  // Puts back the lines set through setLines before the reverse case.
  r.memo(QStringLiteral("memoFeltetel"))->setLines(lines);

  // and the other way round
  r.findObject(QStringLiteral("memoSorszam"))->setVisible(true);
  r.findObject(QStringLiteral("memoNYILVANTARTASI_SZAM"))->setVisible(false);
  r.findObject(QStringLiteral("childFeltetel"))->setVisible(true);
  r.prepare();
  QCOMPARE(textsOf(r, QStringLiteral("memoSorszam")),
           (QStringList{QStringLiteral("1"), QStringLiteral("2"), QStringLiteral("3")}));
  QVERIFY(textsOf(r, QStringLiteral("memoNYILVANTARTASI_SZAM")).isEmpty());
  QCOMPARE(textsOf(r, QStringLiteral("memoChild")), QStringList{QStringLiteral("gyerek")});
  // the child prints right under its band, which grew by the second line
  const PreparedItem cond = placed(r, QStringLiteral("memoFeltetel")).first().second;
  const PreparedItem child = placed(r, QStringLiteral("memoChild")).first().second;
  // Three lines need more than the title band's 10 mm, so the memo grew past it.
  QVERIFY(cond.rect.height() > 10.0);
  // The child starts at the later of the band's design bottom (memo top + 10) and the grown memo's
  // bottom.
  QCOMPARE(child.rect.top(), std::max(cond.rect.top() + 10.0, cond.rect.bottom()));
}

void TstReportEngine::columnLayoutInSubreport() {
  // report 2's layout: one column per service across the subreport's width
  ClientDataSet szolg;
  reporttest::setUp(szolg, QStringLiteral("SELECT ID, NEV FROM SZOLG ORDER BY SORREND"));
  ClientDataSet ugyf;
  reporttest::setUp(ugyf, QStringLiteral("SELECT ID, NEV FROM UGYF WHERE ID <= 2 ORDER BY ID"));
  ClientDataSet orak;
  reporttest::setUp(orak, QStringLiteral("SELECT O.PERC FROM ORAK O JOIN SZOLG S ON S.ID = O.ID_SZOLG "
                                         "WHERE O.ID_UGYFEL = :U ORDER BY S.SORREND"));
  orak.setParam(QStringLiteral("U"), 0);
  // Each client scroll points the minutes dataset at that client and refreshes it, or opens it the
  // first time.
  connect(&ugyf, &ClientDataSet::afterScroll, this, [&] {
    if (ugyf.isEmpty()) return;
    orak.setParam(QStringLiteral("U"), ugyf.fieldByName(QStringLiteral("ID")).asInteger());
    orak.isActive() ? orak.refresh() : orak.open();
  });
  Report r;
  r.loadFromData(xml(R"(
<report>
  <page name="Page1" paperWidth="297" paperHeight="210" margins="10">
    <columnHeader name="ch" height="6">
      <memo name="fejNev" width="60" height="6">Név</memo>
      <subreport name="subSzolgaltatas" left="60" width="200" height="6" page="pageSzolgaltatas"/>
    </columnHeader>
    <data name="masterUgyfel" dataSet="frdsUgyf" height="6">
      <memo name="nev" width="60" height="6">[frdsUgyf."NEV"]</memo>
      <subreport name="subOraszam" left="60" width="200" height="6" page="pageOraszam"/>
    </data>
  </page>
  <page name="pageSzolgaltatas" subreport="true">
    <data name="masterSzolgaltatas" dataSet="frdsSzolg" height="6">
      <memo name="memoSzolgaltatas" width="50" height="6" frame="all">[frdsSzolg."NEV"]</memo>
    </data>
  </page>
  <page name="pageOraszam" subreport="true">
    <data name="masterOraszam" dataSet="frdsOrak" height="6">
      <memo name="memoOraszam" width="50" height="6" align="right" format="#0 p" hideZeros="true"
            >[frdsOrak."PERC"]</memo>
    </data>
  </page>
</report>)"),
                 QStringLiteral("oraszam.fr3"));
  r.registerDataSet(QStringLiteral("frdsSzolg"), &szolg);
  r.registerDataSet(QStringLiteral("frdsUgyf"), &ugyf);
  r.registerDataSet(QStringLiteral("frdsOrak"), &orak);
  // Opened only to count the services; there are four, so each column gets 200 / 4 = 50 mm.
  szolg.open();
  const int n = szolg.recordCount();
  QCOMPARE(n, 4);
  // the engine's column layout of a (band, memo, subreport) triple
  for (const auto& triple : {std::array<const char*, 3>{"masterOraszam", "memoOraszam", "subOraszam"},
                             std::array<const char*, 3>{"masterSzolgaltatas", "memoSzolgaltatas",
                                                        "subSzolgaltatas"}}) {
    DataBand* band = r.dataBand(QLatin1StringView(triple[0]));
    const double w = r.subreport(QLatin1StringView(triple[2]))->width() / n;
    band->setColumnCount(n);
    band->setColumnWidth(w);
    r.memo(QLatin1StringView(triple[1]))->setWidth(w);
  }
  QCOMPARE(r.dataBand(QStringLiteral("masterOraszam"))->columnCount(), 4);
  QCOMPARE(r.dataBand(QStringLiteral("masterOraszam"))->columnWidth(), 50.0);
  r.prepare();
  QCOMPARE(r.pageCount(), 1);

  // the headers: one column per service, side by side from the subreport's left edge
  const auto heads = placed(r, QStringLiteral("memoSzolgaltatas"));
  QCOMPARE(heads.size(), n);
  const QVariantList serviceNames = column(QStringLiteral("SELECT NEV FROM SZOLG ORDER BY SORREND"));
  for (int i = 0; i < n; ++i) {
    QCOMPARE(heads[i].second.text(), serviceNames[i].toString());
    // Column i starts at the 10 mm margin plus the subreport's left of 60 plus 50 mm per column,
    // so the fourth service is at 220.
    QCOMPARE(heads[i].second.rect.left(), 10 + 60 + 50.0 * i);
    QCOMPARE(heads[i].second.rect.width(), 50.0);
    QCOMPARE(heads[i].second.rect.top(), heads[0].second.rect.top());
  }
  // the minutes of each client in its own row, zeros left blank, in the service's column
  const auto cells = placed(r, QStringLiteral("memoOraszam"));
  const auto names = placed(r, QStringLiteral("nev"));
  QCOMPARE(names.size(), 2);
  QStringList got;
  for (const auto& c : cells) {
    // Column index from the left edge: (170 - 70) / 50 = 2, with rounding against floating-point
    // error.
    const int col = int(std::lround((c.second.rect.left() - 70) / 50.0));
    // A cell above the second client's name belongs to the first client, and any other cell to the
    // second.
    const int row = c.second.rect.top() < names[1].second.rect.top() - 1e-6 ? 1 : 2;
    got << QStringLiteral("%1/%2:%3").arg(row).arg(col).arg(c.second.text());
    // A cell never sits above the name of its own row.
    QVERIFY(c.second.rect.top() >= names[row - 1].second.rect.top() - 1e-6);
  }
  // Zero minutes are hidden (hideZeros), so only non-zero cells are expected: client 1 has 30, 45,
  // 0 and 0, giving "1/0:30 p" and "1/1:45 p"; client 2 has 15, 0, 0 and 10, giving "2/0:15 p" and
  // "2/3:10 p".
  QStringList want;
  for (int u = 1; u <= 2; ++u) {
    const QVariantList perc = column(QStringLiteral("SELECT O.PERC FROM ORAK O JOIN SZOLG S ON S.ID = "
                                                    "O.ID_SZOLG WHERE O.ID_UGYFEL = %1 ORDER BY S.SORREND")
                                         .arg(u));
    for (int i = 0; i < perc.size(); ++i)
      if (perc[i].toInt() != 0) want << QStringLiteral("%1/%2:%3 p").arg(u).arg(i).arg(perc[i].toInt());
  }
  // The comparison also depends on the order in which placed() lists the cells.
  QCOMPARE(got, want);
}

void TstReportEngine::richTextFilledFromVariables() {
  // the agreement form: a rich-text view whose text names client columns
  const QByteArray rtf =
      "{\\rtf1\\ansi\\ansicpg1250\\deff0{\\fonttbl{\\f0\\fswiss\\fcharset238 Arial;}}"
      "\\pard\\qc\\b\\fs32 MEG\\'c1LLAPOD\\'c1S\\b0\\par"
      "\\pard\\fs22 N\\'e9v: {\\b [NEV]}\\tab TAJ: [TAJSZAM]\\par\n"
      "Sz\\u252?let\\'e9si id\\'f5: [SZULETESIIDO]\\par"
      "[Ez nem v\\'e1ltoz\\'f3]\\par}";
  Report r;
  r.loadFromData(xml(R"(
<report>
  <variables><variable name="Sorszam"/></variables>
  <page name="Page1">
    <reportTitle name="title" height="20" allowSplit="true">
      <rich name="richSzoveg" width="150" height="10"/>
    </reportTitle>
  </page>
</report>)"),
                 QStringLiteral("altalanos.fr3"));
  QTemporaryDir dir;
  const QString path = dir.filePath(QStringLiteral("megallapodas.rtf"));
  {
    QFile f(path);
    QVERIFY(f.open(QIODevice::WriteOnly));
    f.write(rtf);
  }
  // Loading the file into the view also records its path, which sourceFile() returns.
  r.rich(QStringLiteral("richSzoveg"))->loadFromFile(path);
  QCOMPARE(r.rich(QStringLiteral("richSzoveg"))->sourceFile(), path);
  // Answers three names whatever their case; a date value must come out in the engine's default
  // date format.
  r.setVariableGetter([](const QString& name, QVariant& value) {
    const QString n = name.toUpper();
    if (n == u"NEV") value = QStringLiteral("Őze Áron");
    else if (n == u"TAJSZAM") value = QStringLiteral("123456788");
    else if (n == u"SZULETESIIDO") value = QDate(1940, 3, 5);
  });
  r.prepare();
  // The view prints in several items; splitting and rejoining on spaces makes the check
  // independent of where they break.
  const QStringList words = textsOf(r, QStringLiteral("richSzoveg")).join(u' ').split(u' ', Qt::SkipEmptyParts);
  const QString joined = words.join(u' ');
  QVERIFY2(joined.startsWith(QStringLiteral("MEGÁLLAPODÁS Név: Őze Áron TAJ: 123456788 Születési idő: "
                                             "1940. 03. 05.")),
           qPrintable(joined));
  // not an expression: stays as written
  QVERIFY2(joined.endsWith(QStringLiteral("[Ez nem változó]")), qPrintable(joined));
  // the name keeps the bold of its placeholder; the title is bold and larger
  const auto items = placed(r, QStringLiteral("richSzoveg"));
  bool boldName = false, plainLabel = false;
  double titleSize = 0, bodySize = 0, titleCenter = 0;
  // Finds the item holding the client's name, the one starting with the Név label, and the title
  // item, to read their style and position.
  for (const auto& it : items) {
    if (it.second.text().contains(QStringLiteral("Áron"))) boldName = it.second.style.bold;
    if (it.second.text().startsWith(QStringLiteral("Név"))) {
      plainLabel = !it.second.style.bold;
      bodySize = it.second.style.fontSize;
    }
    if (it.second.text().contains(QStringLiteral("MEGÁLLAPODÁS"))) {
      titleSize = it.second.style.fontSize;
      titleCenter = it.second.rect.center().x();
    }
  }
  QVERIFY(boldName);
  QVERIFY(plainLabel);
  // RTF sizes are in half-points, so \fs32 is 16 pt and \fs22 is 11 pt.
  QCOMPARE(titleSize, 16.0);
  QCOMPARE(bodySize, 11.0);
  // The view starts at 10 mm, so the middle of its 150 mm is at 10 + 75 = 85.
  QVERIFY(std::abs(titleCenter - (10 + 75)) < 1.0);  // centred in the 150 mm view
  // the tab moves the TAJ label right of the name
  double nameRight = 0, tajLeft = 0;
  for (const auto& it : items) {
    if (it.second.text().contains(QStringLiteral("Áron"))) nameRight = it.second.rect.right();
    if (it.second.text().startsWith(QStringLiteral("TAJ"))) tajLeft = it.second.rect.left();
  }
  QVERIFY(tajLeft > nameRight);

  // a placeholder nobody answers (no variable, no dataset, no field) stays
  // on the printout as written, where the reader sees it
  r.setVariableGetter([](const QString& name, QVariant& value) {
    if (name.toUpper() == u"TAJSZAM") value = QStringLiteral("123456788");
  });
  {
    QFile f(path);
    QVERIFY(f.open(QIODevice::WriteOnly));
    f.write("{\\rtf1\\ansi N\\'e9v: [NEV], TAJ: [TAJSZAM], [frdsNincs.\"NEV\"] [Sorszam]/[Page#]\\par}");
  }
  r.rich(QStringLiteral("richSzoveg"))->loadFromFile(path);
  r.prepare();
  QCOMPARE(textsOf(r, QStringLiteral("richSzoveg")).join(u' ').simplified(),
           QStringLiteral("Név: [NEV], TAJ: 123456788, [frdsNincs.\"NEV\"] /1"));

  // a placeholder that is answered but cannot be worked out is an error
  // naming the view
  {
    QFile f(path);
    QVERIFY(f.open(QIODevice::WriteOnly));
    // TAJSZAM is answered, but dividing it by 0 fails, and the error names the view and quotes the
    // expression.
    f.write("{\\rtf1 [TAJSZAM / 0]\\par}");
  }
  r.rich(QStringLiteral("richSzoveg"))->loadFromFile(path);
  try {
    r.prepare();
    QFAIL("a division by zero accepted");
  } catch (const ReportError& e) {
    QCOMPARE(e.objectName(), QStringLiteral("richSzoveg"));
    QVERIFY2(e.reason().contains(QStringLiteral("TAJSZAM / 0")), qPrintable(e.reason()));
  }
}

void TstReportEngine::pageNumbers() {
  ClientDataSet nums;
  reporttest::setUp(nums, QStringLiteral("SELECT N FROM NUMS WHERE N <= 30 ORDER BY N"));
  Report r;
  r.loadFromData(xml(R"(
<report>
  <page name="Page1" paperWidth="100" paperHeight="60" margins="5">
    <data name="rows" dataSet="frdsNums" height="5">
      <memo name="n" width="20" height="5">[frdsNums."N"]</memo>
    </data>
    <pageFooter name="pf" height="5">
      <memo name="oldal" width="90" height="5" align="right">[Page#]. oldal / [TotalPages#]</memo>
    </pageFooter>
  </page>
</report>)"),
                 QStringLiteral("pages.fr3"));
  r.registerDataSet(QStringLiteral("frdsNums"), &nums);
  r.prepare();
  // 60 mm of paper less two 5 mm margins and the 5 mm footer leaves 45 mm, so 9 rows of 5 mm fit
  // on a page.
  const int perPage = int((60 - 10 - 5) / 5);
  // 30 rows at 9 per page round up to 4 pages, so each footer reads "p. oldal / 4" and
  // [TotalPages#] must be known on every page.
  const int pages = (30 + perPage - 1) / perPage;
  QCOMPARE(r.pageCount(), pages);
  QStringList want;
  for (int p = 1; p <= pages; ++p) want << QStringLiteral("%1. oldal / %2").arg(p).arg(pages);
  QCOMPARE(textsOf(r, QStringLiteral("oldal")), want);
}

void TstReportEngine::bindingNamesIgnoreCase() {
  ClientDataSet ugyf;
  reporttest::setUp(ugyf, QStringLiteral("SELECT NEV FROM UGYF ORDER BY ID"));
  DataBindings shared;
  // Names in the shared bindings are found in any letter case.
  shared.add(QStringLiteral("frdsUgyfel"), &ugyf);
  QCOMPARE(shared.find(QStringLiteral("FRDSUGYFEL")), &ugyf);
  Report r;
  r.loadFromData(xml(R"(
<report>
  <page name="Page1">
    <data name="d" dataSet="FRDSugyfel" height="5">
      <memo name="m" width="50" height="5">[frdsUGYFEL."nev"]</memo>
    </data>
  </page>
</report>)"),
                 QStringLiteral("case.fr3"));
  // The template spells the dataset and the field in other cases than the binding and the column,
  // and still reads every client.
  r.setBindings(&shared);
  r.prepare();
  QStringList want;
  for (const QVariant& v : column(QStringLiteral("SELECT NEV FROM UGYF ORDER BY ID"))) want << v.toString();
  QCOMPARE(textsOf(r, QStringLiteral("m")), want);
  // the report's own registration wins over the shared one
  ClientDataSet other;
  reporttest::setUp(other, QStringLiteral("SELECT NEV FROM UGYF WHERE ID = 3"));
  // The report's own registration, even under another spelling, comes before the shared binding;
  // the single row is id 3, the third name in id order.
  r.registerDataSet(QStringLiteral("FrdsUgyfel"), &other);
  r.prepare();
  QCOMPARE(textsOf(r, QStringLiteral("m")), QStringList{want[2]});
}

void TstReportEngine::picturesLinesAndFrames() {
  QTemporaryDir dir;
  QImage logo(20, 10, QImage::Format_RGB32);
  logo.fill(Qt::red);
  // The picture is saved next to the template, which names it by file name only.
  QVERIFY(logo.save(dir.filePath(QStringLiteral("logo.png"))));
  const QString path = dir.filePath(QStringLiteral("kepes.fr3"));
  {
    QFile f(path);
    QVERIFY(f.open(QIODevice::WriteOnly));
    f.write(xml(R"(
<report>
  <page name="Page1" margins="10">
    <pageHeader name="ph" height="25">
      <picture name="logo" left="5" top="2" width="40" height="20" file="logo.png"/>
    </pageHeader>
    <data name="rows" rowCount="2" height="8">
      <rect name="keret" width="100" height="8" stretchToBand="true"/>
      <line name="oszlopVonal" left="30" width="0" height="8" stretchToBand="true" lineWidth="1"/>
      <memo name="szoveg" left="30" width="20" height="8" stretch="actual">[IIF(<Line#> < 2, 'rövid', 'egy kettő három négy öt hat hét nyolc')]</memo>
    </data>
  </page>
</report>)"));
  }
  Report r;
  // Loading by path lets the picture's file name resolve next to the template.
  r.load(path);  // the picture is found beside the template
  r.prepare();
  const auto pic = placed(r, QStringLiteral("logo"));
  QCOMPARE(pic.size(), 1);
  QCOMPARE(pic[0].second.kind, PreparedItem::Kind::Image);
  // The 10 mm margin plus the picture's left of 5 and top of 2 gives (15, 12), at the design size
  // of 40 by 20 mm.
  QCOMPARE(pic[0].second.rect, QRectF(15, 12, 40, 20));
  // The image keeps its own 20 by 10 pixels however large it is drawn.
  QCOMPARE(pic[0].second.image.size(), QSize(20, 10));
  QCOMPARE(pic[0].second.image.pixelColor(3, 3), QColor(Qt::red));
  // frames and lines follow their band's height, row by row
  const auto frames = placed(r, QStringLiteral("keret"));
  const auto lines = placed(r, QStringLiteral("oszlopVonal"));
  const auto texts = placed(r, QStringLiteral("szoveg"));
  // [Line#] is 1 on the first row, so it prints the short word; the second row's eight words wrap
  // in 20 mm and the text grows past 8 mm.
  QCOMPARE(frames.size(), 2);
  // (8 mm hold one line of any font the machine may put in Arial's place)
  QCOMPARE(frames[0].second.rect.height(), 8.0);
  QVERIFY(texts[1].second.rect.height() > 8.0);
  // The frame and the line stretch to the grown band, so both match the text's height on row 2.
  QCOMPARE(frames[1].second.rect.height(), texts[1].second.rect.height());
  QCOMPARE(lines[1].second.kind, PreparedItem::Kind::Line);
  QCOMPARE(lines[1].second.rect.height(), texts[1].second.rect.height());
  // A width of 0 makes the line vertical.
  QCOMPARE(lines[1].second.rect.width(), 0.0);
  // The second row's frame starts where the first row's ends.
  QCOMPARE(frames[1].second.rect.top(), frames[0].second.rect.bottom());
}

// Runs every private slot in declaration order; the moc include is needed because the Q_OBJECT
// class is declared in this file.
QTEST_MAIN(TstReportEngine)
#include "tst_report_engine.moc"
