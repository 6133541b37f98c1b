// Output of a prepared report: PDF, XLS (read back with libfreexl), HTML,
// RTF, JPEG and BMP files, printing on a PDF printer, and the preview
// window with its export buttons. The report is the care-diary sample
// template over a few pages of diary rows.

#include <QDir>
#include <QPrintPreviewWidget>
#include <QPrinter>
#include <QPushButton>
#include <QRegularExpression>
#include <QtTest>

#include "ClientDataSet.h"
#include "Formatter.h"
#include "report/Render.h"
#include "report/Report.h"
#include "report/ReportPreview.h"
#include "report/Rtf.h"
#include "tst_report_data.h"
#include "ModalTest.h"
#include "PdfText.h"
#include "XlsRead.h"

using namespace platform;
using namespace platform::report;
using reporttest::column;

// Registering ExportFormat as a metatype lets the data-driven tests use it as a QTest column type
// in addColumn and QFETCH.
Q_DECLARE_METATYPE(platform::report::ExportFormat)

namespace {

// A file that cannot be opened yields an empty array, so the later signature and page-count checks
// fail instead of the test aborting.
QByteArray readAll(const QString& path) {
  QFile f(path);
  return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

// Page objects of a PDF file (not the page tree nodes).
int pdfPages(const QByteArray& pdf) {
  // The negative lookahead rejects "/Type /Pages", so tree nodes are not counted alongside leaf
  // pages.
  static const QRegularExpression page(QStringLiteral("/Type\\s*/Page(?![a-zA-Z])"));
  // Latin-1 maps each byte to one character, so binary streams inside the PDF cannot break the
  // decoding before the regex runs.
  return int(QString::fromLatin1(pdf).count(page));
}

// The cells of the first sheet of an .xls file as text ("" when empty);
// numbers as "#<value>".
QList<QStringList> xlsCells(const QString& path, QString* error) {
  xlsread::Sheet sheet;
  QList<QStringList> rows;
  if (!xlsread::ReadFirstSheet(path, sheet, error)) return rows;
  for (const QList<QVariant>& cells : sheet.cells) {
    QStringList row;
    for (const QVariant& v : cells)
      row << (v.typeId() == QMetaType::Double ? u'#' + xlsread::CellText(v) : xlsread::CellText(v));
    rows << row;
  }
  return rows;
}

}  // namespace

// QtTest runs these private slots in declaration order, and each *_data slot supplies the rows for
// the slot of the same name; all tests share the report prepared once in initTestCase.
class TstReportExport : public QObject {
  Q_OBJECT

 private slots:
  void initTestCase();
  void cleanupTestCase();

  void preparedAsExpected();
  void pdf_data();
  void pdf();
  void printOnPdfPrinter();
  void xls();
  void html();
  void rtf();
  void images_data();
  void images();
  void failuresAreReported_data();
  void failuresAreReported();
  void previewWindow();
  void pageImage();

 private:
  // Every output lands in the temporary directory, which QTemporaryDir removes with its contents
  // when the fixture is destroyed.
  QString tmp(const QString& name) const { return dir_.filePath(name); }

  reporttest::Db db_;
  QTemporaryDir dir_;
  // Dataset behind "frdsNaplo", shared by report_ and by the reports built in pdf().
  ClientDataSet naplo_;
  Report report_;
  // Condition lines written into memoFeltetel, kept so pdf() can fill its own report the same way
  // and check them in the output.
  QStringList conditions_;
};

// 120 diary rows of five clients, 25 each, with dates from 2 January 2018
static const char* kRows =
    "SELECT N AS ID_NAPLO, 'Ügyfél ' || ((N - 1) / 25 + 1) AS UGYFELNEV, "
    "DATEADD(N DAY TO DATE '2018-01-01') AS DATUM, CAST(N * 5 AS DOUBLE PRECISION) AS MENNYISEG, "
    "CASE MOD(N, 3) WHEN 0 THEN 'Bevásárlás' ELSE 'Gondozás' END AS SZOLGALTATASNEV, "
    "CAST(NULL AS VARCHAR(200)) AS \"COMMENT\" FROM NUMS WHERE N <= 120 ORDER BY N";

// Builds the shared state in order: database, then dataset, then template, dataset binding and
// memo lines, and only then prepare, which reads them all.
void TstReportExport::initTestCase() {
  QString error;
  QVERIFY2(db_.init(&error), qPrintable(error));
  QVERIFY(dir_.isValid());
  reporttest::setUp(naplo_, QString::fromUtf8(kRows));
  naplo_.open();
  // 120 rows are expected: with 25 per client, N = 26 gives (26 - 1) / 25 + 1 = client 2, and so
  // on up to client 5.
  QCOMPARE(naplo_.recordCount(), 120);

  report_.load(QStringLiteral(REPORT_TEST_TEMPLATES "/naplo_teszt.fr3"));
  report_.registerDataSet(QStringLiteral("frdsNaplo"), &naplo_);
  conditions_ = QStringList{QStringLiteral("Időszak : 2018. 01. 01. - 2018. 12. 31."),
                            QStringLiteral("Szolgáltatás : Gondozás")};
  report_.memo(QStringLiteral("memoFeltetel"))->setLines(conditions_);
  report_.prepare();
  // At least three pages are needed, because printOnPdfPrinter prints the range 2 to 3.
  QVERIFY(report_.pageCount() >= 3);
}

// The dataset is closed before the database it reads from.
void TstReportExport::cleanupTestCase() {
  naplo_.close();
  reporttest::Db::close();
}

void TstReportExport::preparedAsExpected() {
  const PreparedPages& pages = report_.preparedPages();
  // every row once, the group sums from the database
  int rows = 0;
  QStringList sums;
  for (const PreparedPage& p : pages) {
    // Each printed diary row contributes exactly one dataDatum item, so the count across all pages
    // must equal the row count.
    rows += int(p.itemsOf(QStringLiteral("dataDatum")).size());
    for (const PreparedItem* it : p.itemsOf(QStringLiteral("sumIdo"))) sums << it->text();
  }
  QCOMPARE(rows, 120);
  QStringList want;
  // Each (N - 1) / 25 group is one client, e.g. group 0 is N = 1..25 with sum 5 * 325 = 1625;
  // later groups have larger sums, so ordering by the sum keeps client order.
  for (const QVariant& v : column(QStringLiteral("SELECT SUM(N * 5) FROM NUMS WHERE N <= 120 "
                                                 "GROUP BY (N - 1) / 25 ORDER BY 1")))
    want << formatter::formatFloat(QStringLiteral("#0 perc"), v.toDouble());
  QCOMPARE(sums, want);
  // the group header comes back on each page the group runs on
  QCOMPARE(pages[1].itemsOf(QStringLiteral("memoUgyfel")).first()->rect.top(),
           10 + 6.0 + 1.0);
}

// The text of a PDF file as pdftotext lays it out, one string a page.
QStringList pdfText(const QString& path) {
  // qFatal stops the whole run, since without pdftotext no PDF text check can be made.
  if (!pdftext::Available()) qFatal("pdftotext (poppler-utils) is not installed");
  return pdftext::Pages(path);
}

// The boxes of a PDF file's pages, "width x height" in points.
QStringList mediaBoxes(const QByteArray& pdf) {
  // Only boxes with a 0 0 origin match; sizes are rounded, so an A4 box of 595.28 x 841.89 reads
  // as "595 x 842".
  static const QRegularExpression box(
      QStringLiteral("/MediaBox\\s*\\[\\s*0\\s+0\\s+([\\d.]+)\\s+([\\d.]+)\\s*\\]"));
  QStringList out;
  for (auto m = box.globalMatch(QString::fromLatin1(pdf)); m.hasNext();) {
    const auto hit = m.next();
    out << QStringLiteral("%1 x %2").arg(qRound(hit.captured(1).toDouble())).arg(qRound(hit.captured(2).toDouble()));
  }
  return out;
}

void TstReportExport::pdf_data() {
  QTest::addColumn<QString>("orientation");
  QTest::addColumn<QString>("box");
  QTest::newRow("portrait") << "portrait" << "595 x 842";
  QTest::newRow("landscape") << "landscape" << "842 x 595";
}

void TstReportExport::pdf() {
  QFETCH(QString, orientation);
  QFETCH(QString, box);
  // the sample template, on the page the row asks for
  QFile file(QStringLiteral(REPORT_TEST_TEMPLATES "/naplo_teszt.fr3"));
  QVERIFY(file.open(QIODevice::ReadOnly));
  QString xml = QString::fromUtf8(file.readAll());
  // The template must contain the portrait attribute; otherwise the replace below would do nothing
  // and the landscape row would silently test portrait.
  QVERIFY(xml.contains(QStringLiteral("orientation=\"portrait\"")));
  xml.replace(QStringLiteral("orientation=\"portrait\""), QStringLiteral("orientation=\"%1\"").arg(orientation));
  Report report;
  report.loadFromData(xml.toUtf8(), file.fileName());
  report.registerDataSet(QStringLiteral("frdsNaplo"), &naplo_);
  report.memo(QStringLiteral("memoFeltetel"))->setLines(conditions_);
  report.prepare();

  const QString path = tmp(QStringLiteral("naplo-%1.pdf").arg(orientation));
  QCOMPARE(report.exportTo(ExportFormat::Pdf, path), QStringList{path});
  const QByteArray pdf = readAll(path);
  QVERIFY(pdf.startsWith("%PDF-"));
  QVERIFY(pdf.trimmed().endsWith("%%EOF"));
  QCOMPARE(pdfPages(pdf), report.pageCount());
  // One media box per page is expected, every one of them the size given by the row.
  QCOMPARE(mediaBoxes(pdf), QStringList(report.pageCount(), box));

  // read back: the Hungarian letters, every row in order, the sums
  const QStringList pages = pdfText(path);
  QCOMPARE(pages.size(), report.pageCount());
  const QString text = pages.join(u'\n');
  QVERIFY2(pages.first().contains(QStringLiteral("Gondozási napló")), qPrintable(pages.first()));
  for (const QString& c : conditions_) QVERIFY2(text.contains(c), qPrintable(c));
  for (const char* word : {"Dátum", "Szolgáltatás", "Megjegyzés", "Ügyfél 1", "Ügyfél 5", "Bevásárlás"})
    QVERIFY2(text.contains(QString::fromUtf8(word)), word);
  // Multiline mode anchors each match to one text line, which holds date, service and "<minutes>
  // perc" in that order.
  static const QRegularExpression row(
      QStringLiteral("^\\s*(2018\\.\\d\\d\\.\\d\\d\\.)\\s+(Gondozás|Bevásárlás)\\s+(\\d+) perc\\s*$"),
      QRegularExpression::MultilineOption);
  int n = 0;
  for (auto m = row.globalMatch(text); m.hasNext();) {
    const auto hit = m.next();
    ++n;
    // The n-th match must carry the n-th row's date, n days after the base date in kRows, so any
    // dropped, repeated or reordered row fails here.
    QCOMPARE(hit.captured(1), formatter::formatDate(QStringLiteral("yyyy.MM.dd."), QDate(2018, 1, 1).addDays(n)));
    // This mirrors the CASE MOD(N, 3) in kRows: rows 3, 6, 9 and so on are Bevásárlás.
    QCOMPARE(hit.captured(2), n % 3 == 0 ? QStringLiteral("Bevásárlás") : QStringLiteral("Gondozás"));
    // Minutes are N * 5, e.g. the third row shows 15 perc.
    QCOMPARE(hit.captured(3).toInt(), n * 5);
  }
  QCOMPARE(n, 120);
  // each client's sum under its rows, and the total at the end
  const QVariantList sums = column(QStringLiteral("SELECT SUM(N * 5) FROM NUMS WHERE N <= 120 "
                                                  "GROUP BY (N - 1) / 25 ORDER BY MIN(N)"));
  // Each search starts where the previous footer ended, so the group sums must appear in client
  // order and each one after the last.
  qsizetype at = 0;
  for (const QVariant& v : sums) {
    static const QRegularExpression footer(QStringLiteral("Alkalom:\\s+(\\d+)\\s+(\\d+) perc"));
    const auto hit = footer.match(text, at);
    QVERIFY(hit.hasMatch());
    QCOMPARE(hit.captured(2).toInt(), v.toInt());
    at = hit.capturedEnd();
  }
  // The grand total is 5 * (1 + ... + 120) = 5 * 7260 = 36300.
  const int total = column(QStringLiteral("SELECT SUM(N * 5) FROM NUMS WHERE N <= 120")).first().toInt();
  QVERIFY(pages.last().contains(QRegularExpression(QStringLiteral("Összesen:\\s+%1 perc").arg(total))));
  // Each page footer must read "<page>. oldal / <page count>", e.g. "2. oldal / 4" on page 2 of
  // four.
  for (int i = 0; i < pages.size(); ++i)
    QVERIFY(pages[i].contains(QStringLiteral("%1. oldal / %2").arg(i + 1).arg(pages.size())));
}

void TstReportExport::printOnPdfPrinter() {
  // The same printer object is reused below, so the output name and the page range set later apply
  // to the second print only.
  QPrinter printer(QPrinter::HighResolution);
  printer.setOutputFormat(QPrinter::PdfFormat);
  const QString path = tmp(QStringLiteral("nyomtato.pdf"));
  printer.setOutputFileName(path);
  report_.printTo(printer);
  QCOMPARE(pdfPages(readAll(path)), report_.pageCount());
  // a page range prints only those pages
  const QString part = tmp(QStringLiteral("resz.pdf"));
  printer.setOutputFileName(part);
  printer.setPrintRange(QPrinter::PageRange);
  // The range is inclusive, so pages 2 and 3 give two pages.
  printer.setFromTo(2, 3);
  report_.printTo(printer);
  QCOMPARE(pdfPages(readAll(part)), 2);
}

void TstReportExport::xls() {
  const QString path = tmp(QStringLiteral("naplo.xls"));
  // The returned file list is not checked here; a failed write shows up as a read error below.
  report_.exportTo(ExportFormat::Xls, path);
  QString error;
  const QList<QStringList> cells = xlsCells(path, &error);
  QVERIFY2(error.isEmpty(), qPrintable(error));
  QVERIFY(!cells.isEmpty());
  // the title alone in the first row
  QCOMPARE(cells[0].filter(QRegularExpression(QStringLiteral("."))), QStringList{QStringLiteral("Gondozási napló")});

  // each diary row on one sheet row: date, service and minutes, left to right
  const QVariantList dates = column(QStringLiteral("SELECT DATEADD(N DAY TO DATE '2018-01-01') FROM NUMS "
                                                   "WHERE N <= 120 ORDER BY N"));
  int dateColumn = -1, found = 0;
  for (int n = 1; n <= 120; ++n) {
    // The date is formatted with the same pattern the report uses, so it can be matched exactly
    // against the cell text.
    const QString date = formatter::formatDate(QStringLiteral("yyyy.MM.dd."), dates[n - 1].toDate());
    for (const QStringList& row : cells) {
      const int c = int(row.indexOf(date));
      if (c < 0) continue;
      ++found;
      // The first date found fixes the date column, and every later row must use the same column.
      if (dateColumn < 0) dateColumn = c;
      QCOMPARE(c, dateColumn);
      const int s = int(row.indexOf(n % 3 == 0 ? QStringLiteral("Bevásárlás") : QStringLiteral("Gondozás")));
      const int m = int(row.indexOf(formatter::formatFloat(QStringLiteral("#0 perc"), n * 5)));
      // Service must lie right of the date and minutes right of the service; a missing value gives
      // index -1 and fails the check.
      QVERIFY2(s > c && m > s, qPrintable(row.join(u'|')));
    }
  }
  // Each date is unique, so exactly 120 matching rows means no diary row is lost or written twice.
  QCOMPARE(found, 120);
  // a memo that shows a plain number is a number cell: the count of each group
  QStringList counts, want;
  for (const QStringList& row : cells)
    if (row.contains(QStringLiteral("Alkalom:"))) counts << row.filter(QRegularExpression(QStringLiteral("^#")));
  for (const QVariant& v : column(QStringLiteral("SELECT COUNT(*) FROM NUMS WHERE N <= 120 "
                                                 "GROUP BY (N - 1) / 25 ORDER BY (N - 1) / 25")))
    want << u'#' + v.toString();
  QCOMPARE(counts, want);
  // page footers are kept, one per page
  int footers = 0;
  for (const QStringList& row : cells)
    for (const QString& c : row)
      if (c.endsWith(QStringLiteral(". oldal / %1").arg(report_.pageCount()))) ++footers;
  QCOMPARE(footers, report_.pageCount());
}

void TstReportExport::html() {
  const QString path = tmp(QStringLiteral("naplo.html"));
  report_.exportTo(ExportFormat::Html, path);
  const QString html = QString::fromUtf8(readAll(path));
  QVERIFY(html.contains(QStringLiteral("<meta charset=\"utf-8\">")));
  // Each prepared page becomes one element with class "page".
  QCOMPARE(html.count(QStringLiteral("class=\"page\"")), report_.pageCount());
  // Every line of every prepared text must appear HTML-escaped, so characters such as & or < are
  // searched for in their escaped form.
  for (const QString& t : allTexts(report_.preparedPages())) {
    for (const QString& line : t.split(u'\n'))
      QVERIFY2(html.contains(line.toHtmlEscaped()), qPrintable(line));
  }
  // the pages in order
  QVERIFY(html.indexOf(QStringLiteral("1. oldal")) < html.indexOf(QStringLiteral("2. oldal")));
}

void TstReportExport::rtf() {
  const QString path = tmp(QStringLiteral("naplo.rtf"));
  report_.exportTo(ExportFormat::Rtf, path);
  const QByteArray data = readAll(path);
  QVERIFY(data.startsWith("{\\rtf1"));
  // Pages are separated by section breaks, so n pages give n - 1 breaks.
  QCOMPARE(data.count("\\sect\\sectd"), report_.pageCount() - 1);
  // Every byte must be 7-bit, so the Hungarian letters have to be written as RTF escapes.
  for (char c : data) QVERIFY(uchar(c) < 0x80);
  // The RTF is decoded back to plain text so the prepared lines can be compared without the
  // markup.
  const QString text = rtf::plainText(data);
  for (const QString& t : allTexts(report_.preparedPages()))
    for (const QString& line : t.split(u'\n')) QVERIFY2(text.contains(line), qPrintable(line));
}

void TstReportExport::images_data() {
  QTest::addColumn<ExportFormat>("format");
  QTest::addColumn<QString>("name");
  QTest::addColumn<QByteArray>("signature");
  // Each row pairs a format with its file name and the leading bytes that file must start with.
  QTest::newRow("JPEG") << ExportFormat::Jpeg << "naplo.jpg" << QByteArray("\xFF\xD8\xFF");
  QTest::newRow("BMP") << ExportFormat::Bmp << "naplo.bmp" << QByteArray("BM");
}

void TstReportExport::images() {
  QFETCH(ExportFormat, format);
  QFETCH(QString, name);
  QFETCH(QByteArray, signature);
  const QString path = tmp(name);
  const QStringList files = report_.exportTo(format, path);
  // Image formats write one file per page rather than a single file.
  QCOMPARE(files.size(), report_.pageCount());
  const QString base = QFileInfo(path).completeBaseName(), suffix = QFileInfo(path).suffix();
  // A4 at 150 dpi is 210 / 25.4 * 150 = 1240.2, rounded to 1240, by 297 / 25.4 * 150 = 1753.9,
  // rounded to 1754 pixels.
  const QSize a4(qRound(210 / 25.4 * 150), qRound(297 / 25.4 * 150));
  for (int i = 0; i < files.size(); ++i) {
    // Page files are named base_index.suffix counting from 1, e.g. naplo_1.jpg.
    QCOMPARE(files[i], tmp(QStringLiteral("%1_%2.%3").arg(base).arg(i + 1).arg(suffix)));
    QVERIFY(readAll(files[i]).startsWith(signature));
    const QImage img(files[i]);
    QCOMPARE(img.size(), a4);
  }
  // No file exists past the last page, and the requested name itself is never written.
  QVERIFY(!QFile::exists(tmp(QStringLiteral("%1_%2.%3").arg(base).arg(files.size() + 1).arg(suffix))));
  QVERIFY(!QFile::exists(path));
}

void TstReportExport::failuresAreReported_data() {
  QTest::addColumn<ExportFormat>("format");
  QTest::newRow("PDF") << ExportFormat::Pdf;
  QTest::newRow("XLS") << ExportFormat::Xls;
  QTest::newRow("HTML") << ExportFormat::Html;
  QTest::newRow("JPEG") << ExportFormat::Jpeg;
  QTest::newRow("BMP") << ExportFormat::Bmp;
  QTest::newRow("RTF") << ExportFormat::Rtf;
}

void TstReportExport::failuresAreReported() {
  QFETCH(ExportFormat, format);
  // The path runs through directories that do not exist, so every format must fail to write.
  const QString path = tmp(QStringLiteral("nincs/ilyen/mappa/ki.") + exportFormatSuffix(format));
  QVERIFY_THROWS_EXCEPTION(ReportError, report_.exportTo(format, path));
  // A failed export must not create the missing directories.
  QVERIFY(!QDir(tmp(QStringLiteral("nincs"))).exists());
  // a report that was not prepared has nothing to export
  Report empty;
  empty.load(QStringLiteral(REPORT_TEST_TEMPLATES "/naplo_teszt.fr3"));
  // A report that was loaded but never prepared must throw before it writes anything.
  QVERIFY_THROWS_EXCEPTION(ReportError, empty.exportTo(format, tmp(QStringLiteral("ures"))));
}

void TstReportExport::previewWindow() {
  QStringList asked;
  // The provider stands in for the file dialog: it records each suggested name and returns an
  // empty name, meaning cancel, for every format but PDF.
  Report::setFileNameProvider([&](ExportFormat f, const QString& suggested, QWidget*) {
    asked << suggested;
    return f == ExportFormat::Pdf ? tmp(QStringLiteral("elonezet.pdf")) : QString();
  });
  {
    ReportPreview preview(report_);
    preview.show();
    QVERIFY(QTest::qWaitForWindowExposed(&preview));
    // QTRY_COMPARE retries until the timeout, since the view may not hold all its pages yet right
    // after the window is exposed.
    QTRY_COMPARE(preview.view()->pageCount(), report_.pageCount());
    for (const char* name : {"btnPrint", "btnPdf", "btnXls", "btnHtml", "btnJpeg", "btnBmp", "btnRtf",
                             "btnClose"})
      QVERIFY2(preview.button(QLatin1StringView(name)), name);
    QTest::mouseClick(preview.button(QStringLiteral("btnPdf")), Qt::LeftButton);
    QCOMPARE(pdfPages(readAll(tmp(QStringLiteral("elonezet.pdf")))), report_.pageCount());
    // cancelling the file name writes nothing
    QTest::mouseClick(preview.button(QStringLiteral("btnXls")), Qt::LeftButton);
    // The suggested names are the template's base name with the format's suffix.
    QCOMPARE(asked, (QStringList{QStringLiteral("naplo_teszt.pdf"), QStringLiteral("naplo_teszt.xls")}));
    QVERIFY(!QFile::exists(tmp(QStringLiteral("naplo_teszt.xls"))));
    QTest::mouseClick(preview.button(QStringLiteral("btnClose")), Qt::LeftButton);
    QVERIFY(!preview.isVisible());
  }
  // The provider is static and captures asked and this by reference, so it must be cleared before
  // they go out of scope and cannot reach later tests.
  Report::setFileNameProvider(nullptr);
}

void TstReportExport::pageImage() {
  // The page is rendered at 100 dpi, so a millimetre is 100 / 25.4 pixels.
  const QImage img = renderPage(report_.preparedPages().first(), 100);
  QVERIFY(!img.isNull());
  screenshot(img, QStringLiteral("report_page1"));
  // something was drawn in the title's place, and the margins stay white
  const int titleY = qRound((10 + 4) / 25.4 * 100);
  int inked = 0;
  for (int x = 0; x < img.width(); ++x)
    if (qGray(img.pixel(x, titleY)) < 128) ++inked;
  QVERIFY(inked > 10);
  // Column 2 must be pure white down the whole height, so nothing may be drawn at the very left
  // edge.
  for (int y = 0; y < img.height(); ++y) QCOMPARE(qGray(img.pixel(2, y)), 255);
}

QTEST_MAIN(TstReportExport)
#include "tst_report_export.moc"
