// How the report engine lays every printout out, whatever the template:
// where pages break (a heading keeps the first rows of its group with it, a
// footer and the closing lines keep the last rows, a table's header is
// printed again on each page it runs on, the page footer's sums follow the
// rows that stayed on the page), how a text fits its cell (lines break
// between words, a figure stays on one line, a word or figure wider than
// its cell is written smaller, a cell grows to its text and the table's
// lines grow with it), and how numbers are written (thousands grouped, the
// same decimals throughout a column).
//
// The checks read the prepared pages: which texts lie on which page, where,
// in how many lines and in what size.

#include <QtTest>
#include <algorithm>
#include <map>

#include "ClientDataSet.h"
#include "Formatter.h"
#include "ModalTest.h"
#include "report/Engine.h"
#include "report/Metrics.h"
#include "report/Report.h"
#include "tst_report_data.h"

using namespace platform;
using namespace platform::report;

namespace {

QByteArray xml(const QString& body) {
  return QByteArray("<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n") + body.toUtf8();
}

// The text items of an object on one page, top to bottom.
QList<const PreparedItem*> onPage(const PreparedPage& page, const QString& object) {
  QList<const PreparedItem*> out = page.itemsOf(object);
  std::stable_sort(out.begin(), out.end(), [](const PreparedItem* a, const PreparedItem* b) {
    return a->rect.top() < b->rect.top();
  });
  return out;
}

QList<const PreparedItem*> everywhere(const Report& r, const QString& object) {
  QList<const PreparedItem*> out;
  for (const PreparedPage& p : r.preparedPages()) out << onPage(p, object);
  return out;
}

// With RADEZID_SCREENSHOTS=/some/dir set, the report as a PDF there.
void keepPdf(const Report& r, const QString& name) {
  const QString path = screenshotPath(name + QStringLiteral(".pdf"));
  if (!path.isEmpty()) r.exportTo(ExportFormat::Pdf, path);
}

// Groups of `size` rows (the numbers 1..rows) on a small page (100 x 100 mm,
// 10 mm margins) below a title `title` mm tall: each group with its heading
// (printed again on each new page) and its footer with the group's sum; the
// summary with the grand total and its closing line as a child band; the
// page footer with the sum of the page's rows.
QString groupedTemplate(double title, int size) {
  return QStringLiteral(R"(
<report fontName="Arial" fontSize="8">
  <page name="Page1" paperWidth="100" paperHeight="100" margins="10">
    <reportTitle name="title" height="%1">
      <memo name="cim" width="80" height="%1">Cím</memo>
    </reportTitle>
    <columnHeader name="ch" height="6">
      <memo name="fej" width="80" height="6">Szám</memo>
    </columnHeader>
    <group name="grp" condition='(frdsNums."N" - 1) div %2'>
      <groupHeader name="gh" height="6" reprintOnNewPage="true">
        <memo name="csoport" width="80" height="6">[(frdsNums."N" - 1) div %2 + 1]. csoport</memo>
      </groupHeader>
      <data name="rows" dataSet="frdsNums" height="5">
        <memo name="sor" width="30" height="5" format="0">[frdsNums."N"]</memo>
      </data>
      <groupFooter name="gf" height="6">
        <memo name="csoportOssz" width="80" height="6" format="0">[(frdsNums."N" - 1) div %2 + 1]. összesen: [SUM(frdsNums."N")]</memo>
      </groupFooter>
    </group>
    <summary name="sum" height="6">
      <memo name="mind" width="80" height="6" format="0">Mindösszesen: [SUM(frdsNums."N")]</memo>
      <child name="zaras" height="10">
        <memo name="alairas" top="4" width="80" height="5">Készítette: ……</memo>
      </child>
    </summary>
    <pageFooter name="pf" height="8">
      <memo name="oldalon" width="80" height="6" format="0">Az oldalon: [SUM(frdsNums."N")]</memo>
    </pageFooter>
  </page>
</report>)")
      .arg(title)
      .arg(size);
}

int leadingNumber(const QString& text) {
  int n = 0;
  for (QChar c : text) {
    if (!c.isDigit()) break;
    n = n * 10 + c.digitValue();
  }
  return n;
}

}  // namespace

class TstReportLayout : public QObject {
  Q_OBJECT

 private slots:
  void initTestCase();
  void cleanupTestCase();

  void headingsFootersAndClosingLinesKeepTheirRows_data();
  void headingsFootersAndClosingLinesKeepTheirRows();
  void tableHeaderOnEveryPage();
  void textFitsItsCell_data();
  void textFitsItsCell();
  void cellsOfARowEndTogether();
  void numbersInTheHouseStyle_data();
  void numbersInTheHouseStyle();

 private:
  reporttest::Db db_;
};

void TstReportLayout::initTestCase() {
  QString error;
  QVERIFY2(db_.init(&error), qPrintable(error));
}

void TstReportLayout::cleanupTestCase() { reporttest::Db::close(); }

// ------------------------------------------------------------------------

void TstReportLayout::headingsFootersAndClosingLinesKeepTheirRows_data() {
  QTest::addColumn<double>("title");
  QTest::addColumn<int>("size");
  QTest::addColumn<int>("rows");
  // the title's height moves every break to another place in the groups
  for (int size : {1, 2, 3, 4, 7})
    for (double title = 1; title <= 64; title += 3)
      QTest::addRow("groups of %d, title %g mm", size, title) << title << size << 4 * size + 3;
}

void TstReportLayout::headingsFootersAndClosingLinesKeepTheirRows() {
  QFETCH(double, title);
  QFETCH(int, size);
  QFETCH(int, rows);
  ClientDataSet nums;
  reporttest::setUp(nums, QStringLiteral("SELECT N FROM NUMS WHERE N <= :CNT ORDER BY N"));
  nums.setParam(QStringLiteral("CNT"), rows);
  Report r;
  r.loadFromData(xml(groupedTemplate(title, size)), QStringLiteral("csoportok.fr3"));
  r.registerDataSet(QStringLiteral("frdsNums"), &nums);
  r.prepare();
  const auto groupOf = [size](int n) { return (n - 1) / size + 1; };

  QList<int> all;
  int totalPages = 0;
  for (const PreparedPage& page : r.preparedPages()) {
    const QString where = QStringLiteral("page %1").arg(++totalPages);
    const auto rowsHere = onPage(page, QStringLiteral("sor"));
    const auto headings = onPage(page, QStringLiteral("csoport"));
    const auto footers = onPage(page, QStringLiteral("csoportOssz"));
    int pageSum = 0;
    for (const PreparedItem* row : rowsHere) {
      const int n = row->text().toInt();
      all << n;
      pageSum += n;
      // every row stands under its group's heading on its own page
      const bool headed = std::any_of(headings.begin(), headings.end(), [&](const PreparedItem* h) {
        return leadingNumber(h->text()) == groupOf(n) && h->rect.top() < row->rect.top();
      });
      QVERIFY2(headed, qPrintable(where + QStringLiteral(": row %1 without its heading").arg(n)));
      QVERIFY2(row->rect.bottom() <= 100 - 10 - 8 + 1e-6, qPrintable(where));
    }
    // a heading keeps three rows of its group with it, or all it has left
    for (const PreparedItem* h : headings) {
      const int group = leadingNumber(h->text());
      const int inGroup = std::min(size, rows - (group - 1) * size);
      const int before =
          int(std::count_if(all.begin(), all.end(), [&](int n) { return groupOf(n) == group; })) -
          int(std::count_if(rowsHere.begin(), rowsHere.end(), [&](const PreparedItem* row) {
            return groupOf(row->text().toInt()) == group;
          }));
      const int below =
          int(std::count_if(rowsHere.begin(), rowsHere.end(), [&](const PreparedItem* row) {
            return groupOf(row->text().toInt()) == group && row->rect.top() > h->rect.top();
          }));
      QVERIFY2(
          below >= std::min(Engine::KeepRowsWithHeading, inGroup - before),
          qPrintable(where + QStringLiteral(": heading %1 with %2 rows").arg(group).arg(below)));
    }
    // a footer stays with the last row of its group
    for (const PreparedItem* f : footers) {
      const int group = leadingNumber(f->text());
      const int last = std::min(rows, group * size);
      const bool withLast =
          std::any_of(rowsHere.begin(), rowsHere.end(), [&](const PreparedItem* row) {
            return row->text().toInt() == last && row->rect.top() < f->rect.top();
          });
      QVERIFY2(withLast, qPrintable(where + QStringLiteral(": footer %1 alone").arg(group)));
    }
    // the total and the closing line stay with the last row
    if (!page.itemsOf(QStringLiteral("mind")).isEmpty()) {
      QVERIFY2(!rowsHere.isEmpty() && rowsHere.last()->text().toInt() == rows,
               qPrintable(where + QStringLiteral(": the total without the last row")));
      QCOMPARE(page.itemsOf(QStringLiteral("alairas")).size(), 1);
    }
    // the page footer adds up the rows that stayed on the page
    QCOMPARE(page.itemsOf(QStringLiteral("oldalon")).size(), 1);
    QCOMPARE(page.itemsOf(QStringLiteral("oldalon")).first()->text(),
             QStringLiteral("Az oldalon: %1").arg(pageSum));
  }
  // every row once, in order; every group's footer with its own sum
  QList<int> want;
  for (int n = 1; n <= rows; ++n) want << n;
  QCOMPARE(all, want);
  QStringList sums;
  for (int g = 1; (g - 1) * size < rows; ++g) {
    int sum = 0;
    for (int n = (g - 1) * size + 1; n <= std::min(rows, g * size); ++n) sum += n;
    sums << QStringLiteral("%1. összesen: %2").arg(g).arg(sum);
  }
  QStringList footers;
  for (const PreparedItem* f : everywhere(r, QStringLiteral("csoportOssz"))) footers << f->text();
  QCOMPARE(footers, sums);
  QCOMPARE(everywhere(r, QStringLiteral("alairas")).size(), 1);
  if (QTest::currentDataTag() == QByteArrayLiteral("groups of 3, title 28 mm"))
    keepPdf(r, QStringLiteral("csoportok"));
}

// A table's header comes again on every page the table runs on, and its
// footer stays with its last rows.
void TstReportLayout::tableHeaderOnEveryPage() {
  ClientDataSet nums;
  reporttest::setUp(nums, QStringLiteral("SELECT N FROM NUMS WHERE N <= 21 ORDER BY N"));
  Report r;
  r.loadFromData(xml(QStringLiteral(R"(
<report fontName="Arial" fontSize="8">
  <page name="Page1" paperWidth="100" paperHeight="100" margins="10">
    <data name="rows" dataSet="frdsNums" height="5">
      <header name="fejlec" height="12">
        <memo name="tablaCim" width="80" height="6">3. Esetszám</memo>
        <memo name="fejSzam" top="6" width="80" height="6">Szám</memo>
      </header>
      <memo name="sor" width="30" height="5" format="0">[frdsNums."N"]</memo>
      <footer name="labresz" height="6">
        <memo name="ossz" width="80" height="6" format="0">Összesen: [SUM(frdsNums."N")]</memo>
      </footer>
    </data>
  </page>
</report>)")),
                 QStringLiteral("tabla.fr3"));
  r.registerDataSet(QStringLiteral("frdsNums"), &nums);
  r.prepare();
  keepPdf(r, QStringLiteral("tablafej"));
  // 80 mm: the header and 13 rows; 8 rows and the footer on the second page
  QCOMPARE(r.pageCount(), 2);
  for (const PreparedPage& page : r.preparedPages()) {
    const auto header = onPage(page, QStringLiteral("fejSzam"));
    const auto rows = onPage(page, QStringLiteral("sor"));
    QCOMPARE(header.size(), 1);
    QVERIFY(!rows.isEmpty());
    QVERIFY(header.first()->rect.bottom() <= rows.first()->rect.top() + 1e-6);
  }
  const auto footer = everywhere(r, QStringLiteral("ossz"));
  QCOMPARE(footer.size(), 1);
  QCOMPARE(footer.first()->text(), QStringLiteral("Összesen: 231"));
}

// ------------------------------------------------------------------------

void TstReportLayout::textFitsItsCell_data() {
  QTest::addColumn<QString>("text");
  QTest::addColumn<double>("width");
  QTest::addColumn<QString>("attributes");
  QTest::addColumn<int>("lines");  // -1: any number
  QTest::addColumn<bool>("smaller");
  QTest::newRow("a heading's word wider than its column")
      << "Megkeresés" << 13.9 << "fontStyle=\"bold\"" << 1 << true;
  QTest::newRow("a heading of words")
      << "Hosszú nevű szolgáltatás" << 24.0 << "fontStyle=\"bold\"" << -1 << false;
  QTest::newRow("a total") << "Összesen" << 13.9 << "fontStyle=\"bold\"" << 1 << true;
  QTest::newRow("a word too long even written small")
      << "Készségfejlesztés" << 12.0 << "fontStyle=\"bold\"" << 2 << true;
  QTest::newRow("hours and minutes") << "121 ó 25 p" << 13.9 << "" << 1 << true;
  QTest::newRow("a grand total") << "3 097 ó 15 p" << 14.8 << "fontStyle=\"bold\"" << 1 << true;
  QTest::newRow("a date that may not wrap")
      << "2024. 12. 31." << 16.0 << "wordWrap=\"false\"" << 1 << true;
  QTest::newRow("a long service name")
      << "Pszichoszociális rehabilitációs csoportfoglalkozás" << 30.0 << "" << -1 << false;
  QTest::newRow("a long name in a cell as tall as its row")
      << "Szabadidős közösségi csoportfoglalkozás" << 30.0 << "stretch=\"band\"" << -1 << false;
  QTest::newRow("a name that fits") << "Kis Éva" << 30.0 << "" << 1 << false;
}

// A cell of a row 5 mm tall: the text breaks between words only, a figure
// stays on one line, the font shrinks for what is wider than the cell, and
// the cell (and its row with the lines of its table) grows to the text.
void TstReportLayout::textFitsItsCell() {
  QFETCH(QString, text);
  QFETCH(double, width);
  QFETCH(QString, attributes);
  QFETCH(int, lines);
  QFETCH(bool, smaller);
  Report r;
  r.loadFromData(xml(QStringLiteral(R"(
<report fontName="Arial" fontSize="8">
  <page name="Page1">
    <data name="rows" rowCount="1" height="5">
      <memo name="cella" width="%1" height="5" frame="all" %2>[Szoveg]</memo>
      <memo name="szomszed" left="%1" width="20" height="5" frame="all">1</memo>
      <rect name="vonal" width="120" height="5" frame="bottom" stretchToBand="true"/>
    </data>
    <summary name="sum" height="5">
      <memo name="alatta" width="20" height="5">alatta</memo>
    </summary>
  </page>
</report>)")
                         .arg(width)
                         .arg(attributes)),
                 QStringLiteral("cella.fr3"));
  r.setVariable(QStringLiteral("Szoveg"), text);
  r.prepare();
  keepPdf(
      r, QStringLiteral("cella-") + QString::fromLatin1(QTest::currentDataTag()).replace(' ', '_'));
  const auto cells = everywhere(r, QStringLiteral("cella"));
  QCOMPARE(cells.size(), 1);
  const PreparedItem& cell = *cells.first();
  // every word whole (or divided between its syllables, with a hyphen),
  // none lost, none outside the cell
  QString joined = cell.lines.join(u'\n');
  joined.replace(QStringLiteral("-\n"), QString()).replace(u'\n', u' ');
  QCOMPARE(joined.simplified(), text.simplified());
  if (cell.lines.size() > 1 && !text.contains(u' '))
    QCOMPARE(cell.lines, (QStringList{"Készség-", "fejlesztés"}));
  if (lines >= 0) QCOMPARE(cell.lines.size(), lines);
  for (const QString& line : cell.lines)
    QVERIFY2(metrics::textWidth(line, cell.style) <= width - 2 * cell.padding + 1e-6,
             qPrintable(line));
  QVERIFY(cell.paddingTop + cell.lines.size() * cell.lineHeight <= cell.rect.height() + 1e-6);
  QCOMPARE(cell.style.fontSize < 8.0, smaller);
  QVERIFY(cell.style.fontSize >= 4.0);
  // the row grew with its cell: the neighbour's frame and the row's line
  // reach its foot, and what follows comes under it
  const PreparedItem& next = *everywhere(r, QStringLiteral("szomszed")).first();
  const PreparedItem& rule = *everywhere(r, QStringLiteral("vonal")).first();
  QCOMPARE(next.rect.bottom(), cell.rect.bottom());
  QCOMPARE(rule.rect.bottom(), cell.rect.bottom());
  QVERIFY(everywhere(r, QStringLiteral("alatta")).first()->rect.top() >= cell.rect.bottom() - 1e-6);
}

// Rows printed side by side in columns (a column a service): the cells of
// one line end together at the foot of the tallest, so the columns' lines
// stay straight.
void TstReportLayout::cellsOfARowEndTogether() {
  ClientDataSet szolg;
  reporttest::setUp(szolg, QStringLiteral("SELECT NEV FROM SZOLG ORDER BY SORREND"));
  Report r;
  r.loadFromData(xml(QStringLiteral(R"(
<report fontName="Arial" fontSize="8">
  <page name="Page1">
    <data name="fej" dataSet="frdsSzolg" height="6" columns="4" columnWidth="14">
      <memo name="szolgNev" width="14" height="6" stretch="actual" frame="left">[frdsSzolg."NEV"] és társai</memo>
    </data>
  </page>
</report>)")),
                 QStringLiteral("oszlopok.fr3"));
  r.registerDataSet(QStringLiteral("frdsSzolg"), &szolg);
  r.prepare();
  const auto cells = everywhere(r, QStringLiteral("szolgNev"));
  QCOMPARE(cells.size(), 4);
  double tallest = 0;
  for (const PreparedItem* c : cells) tallest = std::max(tallest, c->rect.bottom());
  for (const PreparedItem* c : cells) {
    QCOMPARE(c->rect.bottom(), tallest);
    QCOMPARE(c->lines.join(u' ').split(u' ').last(), QStringLiteral("társai"));
  }
}

// ------------------------------------------------------------------------

void TstReportLayout::numbersInTheHouseStyle_data() {
  QTest::addColumn<QString>("values");  // SQL of the column's values
  // the memos' attributes: a format, a width (30 mm unless given)
  QTest::addColumn<QString>("attributes");
  QTest::addColumn<QStringList>("rows");
  QTest::addColumn<QString>("total");  // the column's sum
  QTest::newRow("whole numbers without a format")
      << "N * 1000 + 4"
      << "" << QStringList{"1 004", "2 004", "3 004", "4 004"} << "10 016";
  QTest::newRow("averages of one column")
      << "CAST(N AS DOUBLE PRECISION) * 0.85 + 0.45"
      << "format=\"#,##0.##\"" << QStringList{"1,30", "2,15", "3,00", "3,85"} << "10,30";
  QTest::newRow("whole numbers with optional decimals")
      << "N * 1000"
      << "format=\"#,##0.##\"" << QStringList{"1 000", "2 000", "3 000", "4 000"} << "10 000";
  QTest::newRow("fractions without a format")
      << "CAST(N AS DOUBLE PRECISION) / 4"
      << "" << QStringList{"0,25", "0,50", "0,75", "1,00"} << "2,50";
  QTest::newRow("one decimal needed")
      << "CAST(N AS DOUBLE PRECISION) / 2 + 1000"
      << "" << QStringList{"1 000,5", "1 001,0", "1 001,5", "1 002,0"} << "4 005,0";
  QTest::newRow("whole numbers in a narrow column")
      << "N * 10"
      << "width=\"7\"" << QStringList{"10", "20", "30", "40"} << "100";
  QTest::newRow("a register number written as it is")
      << "N + 1028"
      << "format=\"0\"" << QStringList{"1029", "1030", "1031", "1032"} << "4122";
}

// A column's numbers (and its total in the table's footer) in the house
// style: thousands grouped, and one number of decimals throughout the
// column, the most any of them needs.
void TstReportLayout::numbersInTheHouseStyle() {
  QFETCH(QString, values);
  QFETCH(QString, attributes);
  QFETCH(QStringList, rows);
  QFETCH(QString, total);
  if (!attributes.contains(QStringLiteral("width"))) attributes += QStringLiteral(" width=\"30\"");
  ClientDataSet ds;
  reporttest::setUp(
      ds, QStringLiteral("SELECT %1 AS ERTEK FROM NUMS WHERE N <= 4 ORDER BY N").arg(values));
  Report r;
  r.loadFromData(xml(QStringLiteral(R"(
<report fontName="Arial" fontSize="9">
  <page name="Page1">
    <data name="rows" dataSet="frdsErtek" height="5">
      <memo name="ertek" height="5" align="right" %1>[frdsErtek."ERTEK"]</memo>
      <footer name="labresz" height="5">
        <memo name="osszeg" height="5" align="right" %1>[SUM(frdsErtek."ERTEK")]</memo>
      </footer>
    </data>
  </page>
</report>)")
                         .arg(attributes)),
                 QStringLiteral("szamok.fr3"));
  r.registerDataSet(QStringLiteral("frdsErtek"), &ds);
  r.prepare();
  QStringList got;
  for (const PreparedItem* it : everywhere(r, QStringLiteral("ertek"))) {
    got << it->text();
    // a number that fits its cell keeps its size, whatever its column's
    // decimals
    QCOMPARE(it->style.fontSize, 9.0);
  }
  const auto nbsp = [](QStringList l) {
    for (QString& s : l) s.replace(u' ', QChar(0x00A0));
    return l;
  };
  QCOMPARE(got, nbsp(rows));
  QCOMPARE(everywhere(r, QStringLiteral("osszeg")).first()->text(), nbsp({total}).first());
}

QTEST_MAIN(TstReportLayout)
#include "tst_report_layout.moc"
