#include "XlsWriter.h"

#include <QDir>
#include <QSaveFile>

#include "SaveFile.h"
#include <QtEndian>

#include <algorithm>
#include <cmath>
#include <cstring>

// The file is an OLE2 compound file with a single stream, "Workbook". The
// stream holds the workbook globals (fonts, cell styles, the sheet list and
// the shared string table) followed by one substream per sheet. All texts
// go to the shared string table; cells refer to them by index.

namespace platform {
namespace {

enum RecordType : quint16 {
  kBof = 0x0809,
  kEof = 0x000A,
  kCodepage = 0x0042,
  kWindow1 = 0x003D,
  kDateMode = 0x0022,
  kFont = 0x0031,
  kXf = 0x00E0,
  kStyle = 0x0293,
  kBoundSheet = 0x0085,
  kSst = 0x00FC,
  kContinue = 0x003C,
  kExtSst = 0x00FF,
  kDefColWidth = 0x0055,
  kColInfo = 0x007D,
  kDimensions = 0x0200,
  kNumber = 0x0203,
  kRk = 0x027E,
  kLabelSst = 0x00FD,
  kWindow2 = 0x023E,
};

constexpr qsizetype kMaxRecordData = 8224;  // longer data goes on in CONTINUE
constexpr quint16 kCellXf = 15;             // the one cell style: 15 style XFs come first
constexpr int kMaxWidth = 255 * 256;

inline void le16(char* p, quint16 v) { qToLittleEndian(v, p); }
inline void le32(char* p, quint32 v) { qToLittleEndian(v, p); }

// Appends records to a byte array; begin()/end() frame one record and fill
// in its length.
class Records {
 public:
  explicit Records(QByteArray& out) : out_(out) {}

  qsizetype pos() const { return out_.size(); }
  qsizetype recordLength() const { return out_.size() - lengthAt_ - 2; }

  void begin(quint16 type) {
    u16(type);
    lengthAt_ = out_.size();
    u16(0);
  }
  void end() {
    Q_ASSERT(recordLength() <= kMaxRecordData);
    le16(out_.data() + lengthAt_, quint16(recordLength()));
  }

  void u8(quint8 v) { out_.append(char(v)); }
  void u16(quint16 v) {
    char b[2];
    le16(b, v);
    out_.append(b, 2);
  }
  void u32(quint32 v) {
    char b[4];
    le32(b, v);
    out_.append(b, 4);
  }
  void raw(const char* p, qsizetype n) { out_.append(p, n); }

  // n characters of s from `from`, one byte each (all of them <= 0xFF) or
  // UTF-16LE.
  void chars(const QString& s, qsizetype from, qsizetype n, bool wide) {
    if (!wide) {
      out_.append(QStringView(s).mid(from, n).toLatin1());
    } else if constexpr (Q_BYTE_ORDER == Q_LITTLE_ENDIAN) {
      out_.append(reinterpret_cast<const char*>(s.utf16() + from), n * 2);
    } else {
      for (qsizetype i = from; i < from + n; ++i) u16(s.at(i).unicode());
    }
  }

  // A short string with a one-byte length (sheet and font names).
  void shortString(const QString& s, bool wide) {
    u8(quint8(s.size()));
    u8(wide ? 1 : 0);
    chars(s, 0, s.size(), wide);
  }

  // A whole record with fixed-size data, in one append.
  template <size_t N>
  void record(quint16 type, const char (&data)[N]) {
    char b[4 + N];
    le16(b, type);
    le16(b + 2, quint16(N));
    std::memcpy(b + 4, data, N);
    out_.append(b, 4 + N);
  }

  void patch32(qsizetype at, quint32 v) { le32(out_.data() + at, v); }

 private:
  QByteArray& out_;
  qsizetype lengthAt_ = 0;
};

bool needsWide(const QString& s) {
  for (QChar c : s)
    if (c.unicode() > 0xFF) return true;
  return false;
}

// Cuts s to n UTF-16 units without leaving half a surrogate pair.
QString cut(const QString& s, qsizetype n) {
  if (s.size() <= n) return s;
  if (s.at(n - 1).isHighSurrogate()) --n;
  return s.left(n);
}

QString cleanSheetName(QString name, int index) {
  for (qsizetype i = 0; i < name.size(); ++i) {
    const QChar c = name.at(i);
    const bool edgeQuote =
        c == u'\'' && (i == 0 || i == name.size() - 1);
    if (QStringView(u":\\/?*[]").contains(c) || c.unicode() < 0x20 || edgeQuote)
      name[i] = u'_';
  }
  name = cut(name, 31);
  if (name.isEmpty()) name = QStringLiteral("Munkalap%1").arg(index + 1);
  return name;
}

// The 30-bit packed form of a number when it holds the value exactly:
// an integer, an integer/100, or a double whose low 34 bits are zero.
bool packRk(double v, quint32* rk) {
  constexpr double kLimit = 1 << 29;
  if (v == 0 && std::signbit(v)) return false;
  if (v == std::trunc(v) && v >= -kLimit && v < kLimit) {
    *rk = (quint32(qint32(v)) << 2) | 2;
    return true;
  }
  const double h = v * 100;
  if (h == std::trunc(h) && h >= -kLimit && h < kLimit &&
      double(qint32(h)) / 100 == v) {
    *rk = (quint32(qint32(h)) << 2) | 3;
    return true;
  }
  quint64 bits;
  std::memcpy(&bits, &v, 8);
  if ((bits & 0x3FFFFFFFFull) == 0) {
    *rk = quint32(bits >> 32);
    return true;
  }
  return false;
}

void writeBof(Records& r, quint16 kind) {
  char d[16];
  le16(d, 0x0600);  // BIFF8
  le16(d + 2, kind);
  le16(d + 4, 0x0DBB);  // build
  le16(d + 6, 0x07CC);  // year
  le32(d + 8, 0x00000041);
  le32(d + 12, 0x00000006);
  r.record(kBof, d);
}

void writeEof(Records& r) {
  r.begin(kEof);
  r.end();
}

void writeFonts(Records& r) {
  // Index 4 is never used by readers, so five records make fonts 0-3 and 5.
  const QString arial = QStringLiteral("Arial");
  for (int i = 0; i < 5; ++i) {
    r.begin(kFont);
    r.u16(200);     // 10 pt in twips
    r.u16(0);       // not italic, not struck out
    r.u16(0x7FFF);  // automatic colour
    r.u16(400);     // normal weight
    r.u16(0);       // no super/subscript
    r.u8(0);        // no underline
    r.u8(0);        // family
    r.u8(0);        // character set
    r.u8(0);
    r.shortString(arial, false);
    r.end();
  }
}

void writeXfs(Records& r) {
  auto xf = [&](quint16 font, quint16 flags, quint16 used) {
    char d[20] = {};
    le16(d, font);
    le16(d + 2, 0);       // number format: General
    le16(d + 4, flags);   // locked; style XF with no parent, or cell XF of style 0
    d[6] = 0x20;          // general alignment, bottom
    le16(d + 8, used);    // attribute groups this XF sets
    le16(d + 18, 0x20C0); // automatic pattern colours
    r.record(kXf, d);
  };
  xf(0, 0xFFF5, 0x0000);  // the Normal style
  const quint16 outlineFonts[14] = {1, 1, 2, 2, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0};
  for (quint16 f : outlineFonts) xf(f, 0xFFF5, 0xF400);
  xf(0, 0x0001, 0x0000);  // kCellXf
}

// The shared string table: SST continued in CONTINUE records, and EXTSST,
// the index into it. A string that does not fit in what is left of the
// record starts the next one, unless that record is as good as empty (at
// most 8 bytes used); only then is it split, and each remainder starts with
// the one-byte width flag. So a text of up to 8217 wide or 16436 one-byte
// characters never spans more than two records, which is all that some
// readers (libfreexl 1.0) can follow; longer ones span more.
void writeSst(Records& r, const QStringList& texts,
              const std::vector<quint32>& order, quint32 references) {
  const quint32 unique = quint32(order.size());
  const quint32 bucket = std::max<quint32>(8, (unique + 127) / 128);
  std::vector<std::pair<quint32, quint16>> marks;

  r.begin(kSst);
  r.u32(references);
  r.u32(unique);
  for (quint32 i = 0; i < unique; ++i) {
    const QString& s = texts.at(order[i]);
    const bool wide = needsWide(s);
    const qsizetype unit = wide ? 2 : 1;
    const qsizetype whole = 3 + s.size() * unit;
    const bool fresh = r.recordLength() <= 8;
    if (whole > kMaxRecordData - r.recordLength() && !fresh) {
      r.end();
      r.begin(kContinue);
    }
    if (i % bucket == 0)
      marks.emplace_back(quint32(r.pos()), quint16(r.recordLength() + 4));
    r.u16(quint16(s.size()));
    r.u8(wide ? 1 : 0);
    qsizetype done = 0;
    for (;;) {
      const qsizetype n = std::min(s.size() - done,
                                   (kMaxRecordData - r.recordLength()) / unit);
      r.chars(s, done, n, wide);
      done += n;
      if (done == s.size()) break;
      r.end();
      r.begin(kContinue);
      r.u8(wide ? 1 : 0);
    }
  }
  r.end();

  r.begin(kExtSst);
  r.u16(quint16(bucket));
  for (const auto& [at, offset] : marks) {
    r.u32(at);
    r.u16(offset);
    r.u16(0);
  }
  r.end();
}

// Wraps the stream in a compound file of 512-byte sectors: the stream
// first, then one directory sector, then the FAT, then the DIFAT sectors
// the FAT needs once it outgrows the 109 places in the header. The stream
// is padded to 4096 bytes so that it never belongs in the mini stream.
QByteArray compoundFile(const QByteArray& stream) {
  // Unused FAT and DIFAT places are 0xFFFFFFFF (free), set by memset.
  constexpr quint32 kEndOfChain = 0xFFFFFFFE, kFatSector = 0xFFFFFFFD, kDifatSector = 0xFFFFFFFC,
                    kNoEntry = 0xFFFFFFFF;
  constexpr qsizetype kSector = 512;

  const quint32 size = quint32(std::max<qsizetype>(stream.size(), 4096));
  const quint32 streamSectors = (size + kSector - 1) / kSector;
  const quint32 dirSector = streamSectors;
  quint32 fatSectors = 1, difatSectors = 0;
  for (;;) {
    difatSectors = fatSectors > 109 ? (fatSectors - 109 + 126) / 127 : 0;
    if (quint64(fatSectors) * 128 >= quint64(streamSectors) + 1 + fatSectors + difatSectors)
      break;
    ++fatSectors;
  }
  const quint32 firstFat = dirSector + 1;
  const quint32 firstDifat = firstFat + fatSectors;
  const quint32 sectors = firstDifat + difatSectors;

  QByteArray out(kSector * (1 + qsizetype(sectors)), '\0');
  char* const base = out.data();
  auto sector = [&](quint32 i) { return base + kSector * (1 + qsizetype(i)); };

  // Header.
  static const unsigned char kSignature[8] = {0xD0, 0xCF, 0x11, 0xE0,
                                              0xA1, 0xB1, 0x1A, 0xE1};
  std::memcpy(base, kSignature, 8);
  le16(base + 0x18, 0x003E);  // minor version
  le16(base + 0x1A, 0x0003);  // major version: 512-byte sectors
  le16(base + 0x1C, 0xFFFE);  // little-endian
  le16(base + 0x1E, 9);       // sector size 2^9
  le16(base + 0x20, 6);       // mini sector size 2^6
  le32(base + 0x2C, fatSectors);
  le32(base + 0x30, dirSector);
  le32(base + 0x38, 4096);  // mini stream cutoff
  le32(base + 0x3C, kEndOfChain);
  le32(base + 0x44, difatSectors ? firstDifat : kEndOfChain);
  le32(base + 0x48, difatSectors);
  std::memset(base + 0x4C, 0xFF, 109 * 4);
  for (quint32 i = 0; i < std::min<quint32>(fatSectors, 109); ++i)
    le32(base + 0x4C + 4 * i, firstFat + i);

  // The stream; the bytes after it are already zero.
  std::memcpy(sector(0), stream.constData(), stream.size());

  // Directory: the root storage with the stream as its only child, then
  // two unused entries.
  char* dir = sector(dirSector);
  auto entry = [&](char* e, const QString& name, quint8 type, quint32 child,
                   quint32 start, quint32 length) {
    for (qsizetype i = 0; i < name.size(); ++i) le16(e + 2 * i, name.at(i).unicode());
    le16(e + 0x40, quint16((name.size() + 1) * 2));
    e[0x42] = char(type);
    e[0x43] = 1;  // black
    le32(e + 0x44, kNoEntry);
    le32(e + 0x48, kNoEntry);
    le32(e + 0x4C, child);
    le32(e + 0x74, start);
    le32(e + 0x78, length);
  };
  entry(dir, QStringLiteral("Root Entry"), 5, 1, kEndOfChain, 0);
  entry(dir + 128, QStringLiteral("Workbook"), 2, kNoEntry, 0, size);
  for (char* e : {dir + 256, dir + 384}) std::memset(e + 0x44, 0xFF, 12);

  // FAT.
  char* fat = sector(firstFat);
  std::memset(fat, 0xFF, kSector * fatSectors);
  for (quint32 i = 0; i + 1 < streamSectors; ++i) le32(fat + 4 * i, i + 1);
  le32(fat + 4 * (streamSectors - 1), kEndOfChain);
  le32(fat + 4 * dirSector, kEndOfChain);
  for (quint32 i = 0; i < fatSectors; ++i) le32(fat + 4 * (firstFat + i), kFatSector);
  for (quint32 i = 0; i < difatSectors; ++i) le32(fat + 4 * (firstDifat + i), kDifatSector);

  // DIFAT: 127 FAT sector numbers per sector, then the next DIFAT sector.
  for (quint32 d = 0; d < difatSectors; ++d) {
    char* p = sector(firstDifat + d);
    std::memset(p, 0xFF, kSector);
    for (quint32 k = 0; k < 127; ++k) {
      const quint32 f = 109 + d * 127 + k;
      if (f < fatSectors) le32(p + 4 * k, firstFat + f);
    }
    le32(p + 4 * 127, d + 1 < difatSectors ? firstDifat + d + 1 : kEndOfChain);
  }
  return out;
}

}  // namespace

XlsWriter::XlsWriter(const QString& sheetName) { sheets_.push_back({sheetName, {}, {}, {}}); }

int XlsWriter::addSheet(const QString& name) {
  sheets_.push_back({name, {}, {}, {}});
  current_ = int(sheets_.size()) - 1;
  return current_;
}

void XlsWriter::setCurrentSheet(int index) {
  if (index >= 0 && index < sheetCount()) current_ = index;
}

void XlsWriter::setSheetName(const QString& name) { sheets_[current_].name = name; }

void XlsWriter::put(int row, int col, Kind kind, std::uint32_t text, double number) {
  Sheet& s = sheets_[current_];
  if (row < 0 || row >= kMaxRows || col < 0 || col >= kMaxColumns) {
    if (s.addressError.isEmpty()) {
      if (row >= kMaxRows)
        s.addressError = QStringLiteral("row %1 does not fit in an .xls sheet (at most %2 rows)")
                             .arg(row + 1).arg(kMaxRows);
      else if (col >= kMaxColumns)
        s.addressError = QStringLiteral("column %1 does not fit in an .xls sheet (at most %2 columns)")
                             .arg(col + 1).arg(kMaxColumns);
      else
        s.addressError = QStringLiteral("invalid cell address (row %1, column %2)").arg(row).arg(col);
    }
    return;
  }
  s.cells.push_back({number, text, std::uint16_t(row), std::uint8_t(col), kind});
}

void XlsWriter::setNumber(int row, int col, double value) {
  if (std::isfinite(value))
    put(row, col, Kind::Number, 0, value);
  else
    put(row, col, Kind::Empty, 0, 0);
}

void XlsWriter::setText(int row, int col, const QString& text) {
  if (text.isEmpty()) {
    put(row, col, Kind::Empty, 0, 0);
    return;
  }
  const QString t = cut(text, kMaxTextLength);
  auto it = textIndex_.constFind(t);
  if (it == textIndex_.constEnd()) {
    it = textIndex_.insert(t, std::uint32_t(texts_.size()));
    texts_.append(t);
  }
  put(row, col, Kind::Text, *it, 0);
}

void XlsWriter::setColumnWidth(int col, int widthUnits) {
  Sheet& s = sheets_[current_];
  if (col < 0 || col >= kMaxColumns) {
    if (s.addressError.isEmpty())
      s.addressError = QStringLiteral("column %1 does not fit in an .xls sheet (at most %2 columns)")
                           .arg(col + 1).arg(kMaxColumns);
    return;
  }
  if (widthUnits < 0)
    s.widths.erase(col);
  else
    s.widths[col] = std::min(widthUnits, kMaxWidth);
}

QByteArray XlsWriter::toBytes(QString* error) const {
  const QByteArray stream = workbookStream(error);
  return stream.isEmpty() ? QByteArray() : compoundFile(stream);
}

QByteArray XlsWriter::workbookStream(QString* error) const {
  auto fail = [&](const QString& message) {
    if (error) *error = message;
    return QByteArray();
  };

  // Names and addresses first: nothing is written unless all of it fits.
  QStringList names;
  for (int i = 0; i < sheetCount(); ++i) {
    const Sheet& s = sheets_[i];
    const QString name = cleanSheetName(s.name, i);
    if (!s.addressError.isEmpty())
      return fail(QStringLiteral("Sheet \"%1\": %2").arg(name, s.addressError));
    for (const QString& other : std::as_const(names))
      if (other.compare(name, Qt::CaseInsensitive) == 0)
        return fail(QStringLiteral("Two sheets are named \"%1\"").arg(name));
    names.append(name);
  }

  // Cells in row order, the last value set winning, empty ones dropped.
  auto before = [](const Cell& a, const Cell& b) {
    return a.row != b.row ? a.row < b.row : a.col < b.col;
  };
  std::vector<std::vector<Cell>> cells(sheets_.size());
  std::vector<quint32> sstIndex(texts_.size(), UINT32_MAX);
  std::vector<quint32> sstOrder;
  quint32 references = 0;
  qsizetype cellCount = 0;
  for (size_t i = 0; i < sheets_.size(); ++i) {
    std::vector<Cell> sorted = sheets_[i].cells;
    if (!std::is_sorted(sorted.begin(), sorted.end(), before))
      std::stable_sort(sorted.begin(), sorted.end(), before);
    std::vector<Cell>& kept = cells[i];
    kept.reserve(sorted.size());
    for (size_t k = 0; k < sorted.size(); ++k) {
      const Cell& c = sorted[k];
      if (k + 1 < sorted.size() && !before(c, sorted[k + 1])) continue;  // set again later
      if (c.kind == Kind::Empty) continue;
      if (c.kind == Kind::Text) {
        ++references;
        if (sstIndex[c.text] == UINT32_MAX) {
          sstIndex[c.text] = quint32(sstOrder.size());
          sstOrder.push_back(c.text);
        }
      }
      kept.push_back(c);
    }
    cellCount += qsizetype(kept.size());
  }

  QByteArray out;
  qsizetype textBytes = 0;
  for (quint32 t : sstOrder) textBytes += 3 + 2 * texts_.at(t).size();
  out.reserve(4096 + textBytes + cellCount * 18 + qsizetype(sheets_.size()) * 512);
  Records r(out);

  // Workbook globals.
  writeBof(r, 0x0005);
  r.begin(kCodepage);
  r.u16(1200);  // UTF-16
  r.end();
  {
    char d[18] = {};
    le16(d + 4, 0x3000);  // window width and height, in twips
    le16(d + 6, 0x1E00);
    le16(d + 8, 0x0038);  // scroll bars and sheet tabs shown
    le16(d + 14, 1);      // one sheet selected
    le16(d + 16, 600);    // tab bar width ratio (per mille)
    r.record(kWindow1, d);
  }
  r.begin(kDateMode);
  r.u16(0);  // dates count from 1900
  r.end();
  writeFonts(r);
  writeXfs(r);
  r.begin(kStyle);
  r.u16(0x8000);  // built-in style on XF 0
  r.u8(0);        // Normal
  r.u8(0xFF);
  r.end();
  std::vector<qsizetype> sheetOffsetAt;
  for (const QString& name : std::as_const(names)) {
    r.begin(kBoundSheet);
    sheetOffsetAt.push_back(r.pos());
    r.u32(0);  // stream offset of the sheet's BOF, filled in below
    r.u16(0);  // visible worksheet
    r.shortString(name, needsWide(name));
    r.end();
  }
  writeSst(r, texts_, sstOrder, references);
  writeEof(r);

  // One substream per sheet.
  for (size_t i = 0; i < sheets_.size(); ++i) {
    r.patch32(sheetOffsetAt[i], quint32(r.pos()));
    writeBof(r, 0x0010);
    r.begin(kDefColWidth);
    r.u16(8);
    r.end();
    for (const auto& [col, width] : sheets_[i].widths) {
      char d[12] = {};
      le16(d, quint16(col));
      le16(d + 2, quint16(col));
      le16(d + 4, quint16(width));
      le16(d + 6, kCellXf);
      r.record(kColInfo, d);
    }

    const std::vector<Cell>& list = cells[i];
    {
      char d[14] = {};
      if (!list.empty()) {
        quint32 minCol = 255, maxCol = 0;
        for (const Cell& c : list) {
          minCol = std::min<quint32>(minCol, c.col);
          maxCol = std::max<quint32>(maxCol, c.col);
        }
        le32(d, list.front().row);
        le32(d + 4, list.back().row + 1u);
        le16(d + 8, quint16(minCol));
        le16(d + 10, quint16(maxCol + 1));
      }
      r.record(kDimensions, d);
    }

    for (const Cell& c : list) {
      quint32 rk;
      if (c.kind == Kind::Text) {
        char d[10];
        le16(d, c.row);
        le16(d + 2, c.col);
        le16(d + 4, kCellXf);
        le32(d + 6, sstIndex[c.text]);
        r.record(kLabelSst, d);
      } else if (packRk(c.number, &rk)) {
        char d[10];
        le16(d, c.row);
        le16(d + 2, c.col);
        le16(d + 4, kCellXf);
        le32(d + 6, rk);
        r.record(kRk, d);
      } else {
        char d[14];
        le16(d, c.row);
        le16(d + 2, c.col);
        le16(d + 4, kCellXf);
        quint64 bits;
        std::memcpy(&bits, &c.number, 8);
        qToLittleEndian(bits, d + 6);
        r.record(kNumber, d);
      }
    }

    {
      char d[18] = {};
      // Grid, headers, zeros and outline symbols shown; the first sheet is
      // the selected and active one.
      le16(d, i == 0 ? 0x06B6 : 0x00B6);
      le16(d + 6, 64);  // automatic gridline colour
      r.record(kWindow2, d);
    }
    writeEof(r);
  }
  return out;
}

bool XlsWriter::save(const QString& path, QString* error) const {
  const QByteArray bytes = toBytes(error);
  if (bytes.isEmpty()) return false;
  auto fail = [&](const QString& why) {
    if (error) *error = QStringLiteral("%1: %2").arg(QDir::toNativeSeparators(path), why);
    return false;
  };
  QString why;
  if (!WriteFileAtomically(path, bytes, &why)) return fail(why);
  return true;
}

}  // namespace platform
