// The .xls writer, checked by reading its files back with libfreexl.

#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <QtTest>

#include <freexl.h>

#include <csignal>
#ifdef Q_OS_UNIX
#include <sys/resource.h>
#endif

#include "XlsWriter.h"

using platform::XlsWriter;

namespace {

// An open workbook in freexl, closed on leaving scope.
struct Book {
  // Stays null when freexl_open fails; the destructor closes only a non-null handle.
  const void* handle = nullptr;
  int openResult;
  // The path goes through QFile::encodeName so freexl receives the name in the local file system's
  // encoding.
  explicit Book(const QString& path)
      : openResult(freexl_open(QFile::encodeName(path).constData(), &handle)) {}
  ~Book() {
    if (handle) freexl_close(handle);
  }
  // Copying is deleted so that two objects never close the same handle.
  Book(const Book&) = delete;
  Book& operator=(const Book&) = delete;

  // dimensions() and cell() act on the active worksheet, so tests call select() before either.
  bool select(int sheet) { return freexl_select_active_worksheet(handle, sheet) == FREEXL_OK; }
  QString sheetName(int sheet) const {
    const char* name = nullptr;
    // "<error>" can never equal an expected sheet name, so a failed lookup makes the comparison
    // fail and shows in its output.
    if (freexl_get_worksheet_name(handle, sheet, &name) != FREEXL_OK || !name) return "<error>";
    return QString::fromUtf8(name);
  }
  unsigned info(unsigned short what) const {
    unsigned v = 0;
    // On failure this returns ~0u, which matches none of the counts the tests expect.
    return freexl_get_info(handle, what, &v) == FREEXL_OK ? v : ~0u;
  }
  QPair<unsigned, unsigned> dimensions() const {
    unsigned rows = 0;
    unsigned short cols = 0;
    if (freexl_worksheet_dimensions(handle, &rows, &cols) != FREEXL_OK) return {~0u, ~0u};
    return {rows, cols};
  }
  // Text as QString, numbers as double, an empty cell as an invalid
  // QVariant; a read error or any other type as the string "<type N>".
  QVariant cell(int row, int col) const {
    FreeXL_CellValue v;
    if (freexl_get_cell_value(handle, row, col, &v) != FREEXL_OK) return QStringLiteral("<error>");
    switch (v.type) {
      case FREEXL_CELL_NULL: return {};
      // Integers are turned into double, so a whole number the writer stores in either form reads
      // back as Double 42.0 and compares as a number.
      case FREEXL_CELL_INT: return double(v.value.int_value);
      case FREEXL_CELL_DOUBLE: return v.value.double_value;
      case FREEXL_CELL_TEXT:
      // Inline text and text from the shared string table both come back as QString.
      case FREEXL_CELL_SST_TEXT: return QString::fromUtf8(v.value.text_value);
      default: return QStringLiteral("<type %1>").arg(v.type);
    }
  }
};

// Compares like the reader's values: texts by text, numbers exactly.
bool same(const QVariant& got, const QVariant& want) {
  // An invalid expected value means the cell must be empty.
  if (!want.isValid()) return !got.isValid();
  // Text "42" and the number 42 differ here because their types differ.
  if (got.typeId() != want.typeId()) return false;
  // Numbers must match bit for bit, so 2.346 or 1e-300 must be written without rounding.
  if (want.typeId() == QMetaType::Double) return got.toDouble() == want.toDouble();
  return got.toString() == want.toString();
}

QByteArray readAll(const QString& path) {
  QFile f(path);
  // An unreadable file gives an empty array, which then fails any comparison with real content.
  return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

bool writeAll(const QString& path, const QByteArray& data) {
  QFile f(path);
  // True only if the file opened and every byte was written.
  return f.open(QIODevice::WriteOnly) && f.write(data) == data.size();
}

// Little-endian 16-bit value: le16(0x007D) gives the two bytes 7D 00.
QByteArray le16(quint16 v) { return QByteArray(1, char(v & 0xFF)) + char(v >> 8); }

// Values of the large sheet, one place to build and check them.
QVariant bigValue(int r, int c) {
  // Column 0 holds text and every other column holds numbers; largeSheet() uses this function both
  // to write and to check.
  if (c == 0) {
    // Longer than a record; the most that fits in two from a record's start.
    if (r == 100) return QString(8221, QChar(0x0151));
    if (r == 200) return QString(16444, u'a');
    // Odd and even rows use different texts with the row number, so all 20,000 strings are
    // distinct; the long strings of rows 100 and 200 are unique too.
    return r % 2 ? QStringLiteral("Szőke Győző %1").arg(r) : QStringLiteral("Kovács Ödön %1").arg(r);
  }
  // Column 18 holds the integers -10000 through 9999, column 19 holds hundredths (r = 123 gives
  // 1.23), and the rest hold fractions such as r = 2, c = 7 giving 3.2.
  if (c == 18) return double(r - 10000);
  if (c == 19) return r / 100.0;
  return r * 1.1 + c / 7.0;
}

}  // namespace

class TestXlsWriter : public QObject {
  Q_OBJECT

 private slots:
  // path() builds every output file inside dir_, so a failed temporary directory stops the run
  // here.
  void initTestCase() { QVERIFY(dir_.isValid()); }

  void roundTrip_data();
  void roundTrip();
  void laterValueWins();
  void largeSheet();
  void sheetNames_data();
  void sheetNames();
  void severalSheets();
  void columnWidths_data();
  void columnWidths();
  void rejects_data();
  void rejects();
  void saveReplacesExisting();
  void saveFailureKeepsOld_data();
  void saveFailureKeepsOld();

 private:
  QString path(const QString& name) const { return dir_.filePath(name); }
  QTemporaryDir dir_;
};

// One value at (row, col) and a marker text right after it: the value reads
// back as written, the marker stays in its column and the sheet's size
// covers both.
void TestXlsWriter::roundTrip_data() {
  QTest::addColumn<int>("row");
  QTest::addColumn<int>("col");
  QTest::addColumn<QVariant>("value");

  QTest::newRow("hungarian text") << 0 << 0 << QVariant(QStringLiteral("Árvíztűrő tükörfúrógép"));
  QTest::newRow("only letters above latin-1") << 2 << 1 << QVariant(QStringLiteral("ŐŰőű"));
  QTest::newRow("latin-1 text") << 1 << 3 << QVariant(QStringLiteral("Ára: 1 200 Ft, Ödön"));
  QTest::newRow("text with line break") << 0 << 0 << QVariant(QStringLiteral("első sor\nmásodik"));
  // The first string of the table: the most that fits in two records.
  QTest::newRow("wide text over one record") << 3 << 0 << QVariant(QString(8217, QChar(0x0170)));
  QTest::newRow("text over one record") << 0 << 0 << QVariant(QString(16436, u'z'));
  QTest::newRow("integer") << 0 << 0 << QVariant(42.0);
  QTest::newRow("negative integer") << 4 << 2 << QVariant(-15.0);
  QTest::newRow("decimal") << 1 << 1 << QVariant(2.346);
  QTest::newRow("hundredths") << 1 << 1 << QVariant(-1234.56);
  QTest::newRow("integer beyond 2^29") << 0 << 5 << QVariant(123456789012.0);
  QTest::newRow("power of two") << 0 << 0 << QVariant(1099511627776.0);
  QTest::newRow("binary fraction") << 0 << 0 << QVariant(-0.0078125);
  QTest::newRow("tiny") << 0 << 0 << QVariant(1e-300);
  QTest::newRow("zero") << 0 << 0 << QVariant(0.0);
  QTest::newRow("empty cell") << 0 << 2 << QVariant();
  // Row 65535 is the last zero-based row, so the sheet must report 65536 rows.
  QTest::newRow("last row") << 65535 << 0 << QVariant(QStringLiteral("vége"));
  // Column 254 puts the marker in column 255, the last one the writer accepts.
  QTest::newRow("next to last column") << 7 << 254 << QVariant(7.5);
}

void TestXlsWriter::roundTrip() {
  QFETCH(int, row);
  QFETCH(int, col);
  QFETCH(QVariant, value);
  const QString marker = QStringLiteral("után");

  XlsWriter xls;
  // An invalid value matches neither branch, so only the marker is written and the value's cell
  // reads back empty.
  if (value.typeId() == QMetaType::QString) xls.setText(row, col, value.toString());
  if (value.typeId() == QMetaType::Double) xls.setNumber(row, col, value.toDouble());
  xls.setText(row, col + 1, marker);
  const QString file = path("roundtrip.xls");
  QString error;
  QVERIFY2(xls.save(file, &error), qPrintable(error));

  Book book(file);
  QCOMPARE(book.openResult, FREEXL_OK);
  QCOMPARE(book.info(FREEXL_BIFF_VERSION), unsigned(FREEXL_BIFF_VER_8));
  QCOMPARE(book.info(FREEXL_BIFF_SHEET_COUNT), 1u);
  QVERIFY(book.select(0));
  // The marker sits one column to the right, so for row 2, col 1 the sheet must measure 3 rows by
  // 3 columns.
  QCOMPARE(book.dimensions(), qMakePair(unsigned(row + 1), unsigned(col + 2)));
  const QVariant got = book.cell(row, col);
  QVERIFY2(same(got, value), qPrintable(got.toString().left(80)));
  QCOMPARE(book.cell(row, col + 1), QVariant(marker));
  // Nothing may appear to the left of the value, and cell (0,0) must stay empty when the value is
  // on a later row.
  for (int c = 0; c < col; ++c) QVERIFY(!book.cell(row, c).isValid());
  if (row > 0) QVERIFY(!book.cell(0, 0).isValid());
}

void TestXlsWriter::laterValueWins() {
  XlsWriter xls;
  xls.setNumber(0, 0, 1);
  xls.setText(0, 1, QStringLiteral("régi"));
  xls.setNumber(0, 2, 3);
  xls.setText(0, 0, QStringLiteral("új"));  // number replaced by text
  xls.setNumber(0, 1, 2.5);                 // text replaced by number
  // A null QString does not store an empty text: the cell reads back empty.
  xls.setText(0, 2, QString());             // emptied
  xls.setNumber(0, 3, 4);
  const QString file = path("later.xls");
  QVERIFY(xls.save(file));

  Book book(file);
  QCOMPARE(book.openResult, FREEXL_OK);
  QVERIFY(book.select(0));
  QCOMPARE(book.cell(0, 0), QVariant(QStringLiteral("új")));
  QCOMPARE(book.cell(0, 1), QVariant(2.5));
  QVERIFY(!book.cell(0, 2).isValid());
  QCOMPARE(book.cell(0, 3), QVariant(4.0));
  // Column 3 is the rightmost written cell, so the sheet is 1 row by 4 columns even though column
  // 2 is empty.
  QCOMPARE(book.dimensions(), qMakePair(1u, 4u));
  // "régi" was overwritten by a number and column 2 was emptied, so "új" is the only string left
  // in the table.
  QCOMPARE(book.info(FREEXL_BIFF_STRING_COUNT), 1u);  // "régi" is no longer used
}

// 20,000 rows of 20 columns: several MB, so the string table runs over many
// CONTINUE records and the FAT outgrows the header (DIFAT sectors).
void TestXlsWriter::largeSheet() {
  constexpr int kRows = 20000, kCols = 20;
  QElapsedTimer timer;
  timer.start();
  XlsWriter xls;
  for (int r = 0; r < kRows; ++r)
    for (int c = 0; c < kCols; ++c) {
      const QVariant v = bigValue(r, c);
      if (c == 0)
        xls.setText(r, c, v.toString());
      else
        xls.setNumber(r, c, v.toDouble());
    }
  // Column widths are written as well, so the records they add are part of the timed save.
  for (int c = 0; c < kCols; ++c) xls.setColumnWidth(c, 3000);
  const QString file = path("large.xls");
  QVERIFY(xls.save(file));
  const qint64 ms = timer.elapsed();
  // Building and saving all 400,000 cells must take under one second.
  QVERIFY2(ms < 1000, qPrintable(QStringLiteral("%1 ms").arg(ms)));

  Book book(file);
  QCOMPARE(book.openResult, FREEXL_OK);
  // More FAT sectors than the header's 109 places: freexl reached the rest
  // through the DIFAT.
  QVERIFY2(book.info(FREEXL_CFBF_FAT_COUNT) > 109 * 128,
           qPrintable(QString::number(book.info(FREEXL_CFBF_FAT_COUNT))));
  // Every row's column-0 text is distinct (see bigValue), so the table holds exactly one string
  // per row.
  QCOMPARE(book.info(FREEXL_BIFF_STRING_COUNT), unsigned(kRows));
  QVERIFY(book.select(0));
  QCOMPARE(book.dimensions(), qMakePair(unsigned(kRows), unsigned(kCols)));
  int wrong = 0;
  QString first;
  for (int r = 0; r < kRows; ++r)
    for (int c = 0; c < kCols; ++c) {
      const QVariant got = book.cell(r, c);
      // Every mismatch is counted, but wrong++ == 0 holds only on the first one, so only that one
      // is described in the message.
      if (!same(got, bigValue(r, c)) && wrong++ == 0)
        first = QStringLiteral("(%1,%2): %3").arg(r).arg(c).arg(got.toString().left(40));
    }
  QVERIFY2(wrong == 0, qPrintable(QStringLiteral("%1 wrong, first %2").arg(wrong).arg(first)));
}

void TestXlsWriter::sheetNames_data() {
  // A null name leaves setSheetName() uncalled; the empty string "" is not null, so it is passed
  // in and must fall back to the default name.
  QTest::addColumn<QString>("name");  // null: the constructor's default
  QTest::addColumn<QString>("expected");

  QTest::newRow("default") << QString() << "Munkalap1";
  QTest::newRow("letters above latin-1") << "Összesítő" << "Összesítő";
  // Each of '/', '[', ']' and '?' becomes '_', while the space and the accented letters stay.
  QTest::newRow("forbidden characters") << "Bevétel/Kiadás [2024]?" << "Bevétel_Kiadás _2024__";
  // A 40-character name is cut to its first 31 characters.
  QTest::newRow("too long") << QString(40, u'x') << QString(31, u'x');
  QTest::newRow("empty") << "" << "Munkalap1";
}

void TestXlsWriter::sheetNames() {
  QFETCH(QString, name);
  QFETCH(QString, expected);

  XlsWriter xls;
  if (!name.isNull()) xls.setSheetName(name);
  xls.setNumber(0, 0, 1);
  const QString file = path("names.xls");
  QVERIFY(xls.save(file));

  Book book(file);
  QCOMPARE(book.openResult, FREEXL_OK);
  QCOMPARE(book.sheetName(0), expected);
}

// Sheets are found through their offsets in the sheet list; an empty one
// in the middle must not shift the others.
void TestXlsWriter::severalSheets() {
  // The constructor names the first sheet; addSheet returns the new sheet's index, and the set
  // calls that follow write to that newest sheet.
  XlsWriter xls(QStringLiteral("Ügyfelek"));
  xls.setText(0, 0, QStringLiteral("Név"));
  xls.setText(1, 0, QStringLiteral("Kő Ödön"));
  QCOMPARE(xls.addSheet(QStringLiteral("Üres")), 1);
  QCOMPARE(xls.addSheet(QStringLiteral("Díjak")), 2);
  xls.setNumber(2, 1, 1500);
  xls.setText(2, 2, QStringLiteral("Kő Ödön"));  // shared with the first sheet
  const QString file = path("sheets.xls");
  QVERIFY(xls.save(file));

  Book book(file);
  QCOMPARE(book.openResult, FREEXL_OK);
  QCOMPARE(book.info(FREEXL_BIFF_SHEET_COUNT), 3u);
  // The text repeated on sheets 0 and 2 is stored once, so two strings in all.
  QCOMPARE(book.info(FREEXL_BIFF_STRING_COUNT), 2u);
  const QStringList names{"Ügyfelek", "Üres", "Díjak"};
  for (int i = 0; i < 3; ++i) QCOMPARE(book.sheetName(i), names[i]);

  QVERIFY(book.select(0));
  QCOMPARE(book.dimensions(), qMakePair(2u, 1u));
  QCOMPARE(book.cell(1, 0), QVariant(QStringLiteral("Kő Ödön")));
  QVERIFY(book.select(1));
  // A sheet with no cells reports 0 rows and 0 columns.
  QCOMPARE(book.dimensions(), qMakePair(0u, 0u));
  QVERIFY(book.select(2));
  QCOMPARE(book.dimensions(), qMakePair(3u, 3u));
  QCOMPARE(book.cell(2, 1), QVariant(1500.0));
  QCOMPARE(book.cell(2, 2), QVariant(QStringLiteral("Kő Ödön")));
  QVERIFY(!book.cell(0, 0).isValid());
}

// freexl does not report column widths, so the COLINFO records are looked
// for in the bytes: one per column set, in column order, each with its
// width; the file must still read.
void TestXlsWriter::columnWidths_data() {
  QTest::addColumn<QList<QPair<int, int>>>("set");       // (column, width) calls in order
  QTest::addColumn<QList<QPair<int, int>>>("expected");  // (column, width) records

  using L = QList<QPair<int, int>>;
  QTest::newRow("none") << L{} << L{};
  QTest::newRow("one") << L{{0, 3000}} << L{{0, 3000}};
  // 12 * 300 gives 3600; the records come out sorted by column, not in the order of the calls.
  QTest::newRow("out of order") << L{{5, 12 * 300}, {1, 3000}} << L{{1, 3000}, {5, 3600}};
  // Setting a column again replaces its width rather than adding a second record.
  QTest::newRow("set again") << L{{2, 1000}, {2, 2000}} << L{{2, 2000}};
  // A width of 100000 is stored as 65280.
  QTest::newRow("too wide") << L{{255, 100000}} << L{{255, 65280}};
  // A width of -1 removes the earlier setting, so no record is written.
  QTest::newRow("back to default") << L{{3, 3000}, {3, -1}} << L{};
}

void TestXlsWriter::columnWidths() {
  using L = QList<QPair<int, int>>;
  QFETCH(L, set);
  QFETCH(L, expected);

  XlsWriter xls;
  for (const auto& [col, width] : set) xls.setColumnWidth(col, width);
  xls.setText(0, 0, QStringLiteral("fej"));
  // toBytes() builds the file in memory, so the records can be searched without saving.
  const QByteArray bytes = xls.toBytes();
  QVERIFY(!bytes.isEmpty());

  // The record type followed by the length 12; the number of times it occurs must equal the number
  // of expected records.
  const QByteArray header = le16(0x007D) + le16(12);
  QCOMPARE(bytes.count(header), expected.size());
  qsizetype last = -1;
  for (const auto& [col, width] : expected) {
    // The first and last column are the same, followed by the width and the remaining fields
    // exactly as the writer emits them.
    const QByteArray record = header + le16(col) + le16(col) + le16(width) + le16(15) +
                              le16(0) + le16(0);
    const qsizetype at = bytes.indexOf(record);
    // last starts at -1, so a record that is missing (indexOf returns -1) fails, and each later
    // record must lie past the one before it.
    QVERIFY2(at > last, qPrintable(QStringLiteral("column %1").arg(col)));
    last = at;
  }

  const QString file = path("widths.xls");
  // The same bytes are written out and read back to show that the COLINFO records do not break the
  // file.
  QVERIFY(writeAll(file, bytes));
  Book book(file);
  QCOMPARE(book.openResult, FREEXL_OK);
  QVERIFY(book.select(0));
  QCOMPARE(book.cell(0, 0), QVariant(QStringLiteral("fej")));
}

// What cannot be written is reported, and nothing is written.
void TestXlsWriter::rejects_data() {
  QTest::addColumn<int>("row");
  QTest::addColumn<int>("col");
  QTest::addColumn<int>("widthCol");  // -1: no width set
  QTest::addColumn<QString>("secondSheet");
  QTest::addColumn<QString>("errorPart");

  // Positions in the messages are one-based: row 65536 is reported as "65537" and column 256 as
  // "257", while a negative row is reported as given.
  QTest::newRow("row past 65536") << 65536 << 0 << -1 << QString() << "65537";
  QTest::newRow("column past 256") << 0 << 256 << -1 << QString() << "257";
  QTest::newRow("negative row") << -1 << 0 << -1 << QString() << "-1";
  // The width's column is checked like a cell's: column 300 is reported as "301".
  QTest::newRow("width past column 256") << 0 << 0 << 300 << QString() << "301";
  // Sheet names clash without regard to case: "munkalap1" collides with the default "Munkalap1".
  QTest::newRow("same sheet name twice") << 0 << 0 << -1 << "munkalap1" << "munkalap1";
}

void TestXlsWriter::rejects() {
  QFETCH(int, row);
  QFETCH(int, col);
  QFETCH(int, widthCol);
  QFETCH(QString, secondSheet);
  QFETCH(QString, errorPart);

  XlsWriter xls;
  xls.setText(0, 0, QStringLiteral("jó"));
  // An invalid position is not refused here; the error appears only when the bytes are built.
  xls.setNumber(row, col, 1);
  if (widthCol >= 0) xls.setColumnWidth(widthCol, 3000);
  if (!secondSheet.isNull()) xls.addSheet(secondSheet);

  QString error;
  // On failure toBytes returns an empty array and fills in the error.
  QVERIFY(xls.toBytes(&error).isEmpty());
  QVERIFY2(error.contains(errorPart), qPrintable(error));

  const QString file = path("rejected.xls");
  const QByteArray old("a previous file");
  QVERIFY(writeAll(file, old));
  error.clear();
  QVERIFY(!xls.save(file, &error));
  QVERIFY(error.contains(errorPart));
  // A refused save leaves the previous file's bytes exactly as they were.
  QCOMPARE(readAll(file), old);
}

void TestXlsWriter::saveReplacesExisting() {
  // A separate directory, so the listing at the end sees only this test's files.
  QTemporaryDir dir;
  const QString file = dir.filePath("export.xls");
  XlsWriter first;
  // The first file is far larger than the second, so any leftover of it would show when the second
  // one is read back.
  for (int r = 0; r < 500; ++r) first.setText(r, 0, QStringLiteral("régi %1").arg(r));
  QVERIFY(first.save(file));

  XlsWriter second(QStringLiteral("Új"));
  second.setNumber(0, 0, 2.346);
  QVERIFY(second.save(file));

  Book book(file);
  QCOMPARE(book.openResult, FREEXL_OK);
  QCOMPARE(book.sheetName(0), QStringLiteral("Új"));
  QVERIFY(book.select(0));
  QCOMPARE(book.dimensions(), qMakePair(1u, 1u));
  QCOMPARE(book.cell(0, 0), QVariant(2.346));
  // Hidden files are listed too, so no temporary or backup file may remain beside the result.
  QCOMPARE(QDir(dir.path()).entryList(QDir::Files | QDir::Hidden), QStringList{"export.xls"});
}

void TestXlsWriter::saveFailureKeepsOld_data() {
  QTest::addColumn<QString>("how");
  QTest::newRow("read-only folder") << "readonly";
  QTest::newRow("disk full") << "full";
  QTest::newRow("missing folder") << "missing";
}

void TestXlsWriter::saveFailureKeepsOld() {
  QFETCH(QString, how);
  QTemporaryDir dir;
  QString file = dir.filePath("export.xls");
  const QByteArray old("the previous export");
  QVERIFY(writeAll(file, old));

  XlsWriter xls;
  // About 2000 records of at least ten bytes each, which is well past the 16 KB limit used in the
  // "full" case.
  for (int r = 0; r < 2000; ++r) xls.setText(r, 0, QStringLiteral("sor %1").arg(r));

  QString error;
  bool saved = true;
  if (how == "readonly") {
    QFile::setPermissions(dir.path(), QFile::ReadOwner | QFile::ExeOwner);
    // Root can write even without write permission, so the save is tried only when the directory
    // really refuses writes.
    const bool writable = QFileInfo(dir.path()).isWritable();
    if (!writable) saved = xls.save(file, &error);
    // Permissions are restored before QSKIP, which returns at once, so the temporary directory can
    // still be removed.
    QFile::setPermissions(dir.path(), QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    if (writable) QSKIP("folder permissions do not stop this user (root)");
  } else if (how == "full") {
#ifdef Q_OS_UNIX
    // The file system refuses data past 16 KB, like a full disk would.
    rlimit saved_limit;
    QVERIFY(getrlimit(RLIMIT_FSIZE, &saved_limit) == 0);
    rlimit small = saved_limit;
    small.rlim_cur = 16 * 1024;
    // SIGXFSZ ends the process by default when the size limit is passed; ignoring it turns the
    // overrun into a write error that save() must report.
    auto* oldHandler = std::signal(SIGXFSZ, SIG_IGN);
    QVERIFY(setrlimit(RLIMIT_FSIZE, &small) == 0);
    saved = xls.save(file, &error);
    // The limit and the handler are put back at once, before any check that could end the test
    // early.
    setrlimit(RLIMIT_FSIZE, &saved_limit);
    std::signal(SIGXFSZ, oldHandler);
#else
    QSKIP("needs a file size limit");
#endif
  } else {
    // The parent folder does not exist, so the target file cannot be created.
    file = dir.filePath("no-such-folder/export.xls");
    saved = xls.save(file, &error);
  }

  QVERIFY(!saved);
  QVERIFY(!error.isEmpty());
  // The target path holds either nothing (the missing folder) or the old content.
  QVERIFY(!QFile::exists(file) || readAll(file) == old);
  QCOMPARE(readAll(dir.filePath("export.xls")), old);
  // A failed save leaves no temporary files in the folder.
  QCOMPARE(QDir(dir.path()).entryList(QDir::Files | QDir::Hidden), QStringList{"export.xls"});
}

QTEST_GUILESS_MAIN(TestXlsWriter)
#include "tst_xlswriter.moc"
