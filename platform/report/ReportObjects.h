#pragma once
// The objects of a loaded report template: pages, bands and what lies on
// the bands (memos, lines, frames, pictures, subreports, rich text). The
// program finds them by name (Report::findObject) and changes texts,
// visibility, widths and column layouts before preparing the report.
//
// All positions and sizes are in millimetres; a band object's position is
// relative to the band's top-left corner (the page's left margin).

#include <QColor>
#include <QImage>
#include <QRectF>
#include <QString>
#include <QStringList>

#include <memory>
#include <vector>

class QTextDocument;

namespace platform::report {

class Band;
class DataBand;
class ReportPage;

// Where a piece of a shared file was pulled into a template by <include>
// (FORMAT.md, "House style"): the file and line of the <include>, the
// piece's name and the file that holds it. Messages about the objects of a
// piece name all of these.
struct IncludeSite {
  QString file;       // the file holding the <include>
  int line = 0;       // its line there
  QString piece;      // the piece's name
  QString pieceFile;  // the file holding the piece
  std::shared_ptr<const IncludeSite> outer;  // when that file was included in turn
};

enum class ObjectKind { Page, Band, Memo, Line, Rect, Picture, Subreport, Rich };

enum class HAlign { Left, Center, Right, Justify };
enum class VAlign { Top, Center, Bottom };

// Font and text layout of a memo.
struct TextStyle {
  QString fontFamily = QStringLiteral("Arial");
  double fontSize = 10;  // points
  bool bold = false;
  bool italic = false;
  bool underline = false;
  QColor color = Qt::black;
  HAlign halign = HAlign::Left;
  VAlign valign = VAlign::Top;
  bool wordWrap = true;

  bool operator==(const TextStyle&) const = default;
};

// Borders drawn around a memo or a frame object.
struct FrameStyle {
  bool left = false, top = false, right = false, bottom = false;
  double width = 0.5;  // points
  QColor color = Qt::black;
  bool any() const { return left || top || right || bottom; }
  bool operator==(const FrameStyle&) const = default;
};

class ReportObject {
 public:
  virtual ~ReportObject() = default;
  ReportObject(const ReportObject&) = delete;
  ReportObject& operator=(const ReportObject&) = delete;

  ObjectKind kind() const { return kind_; }
  const QString& name() const { return name_; }
  // Where the object is written in its template (for messages); for the
  // objects of an included piece the line is in the piece's file, and
  // includeSite() tells where the piece was included (else null).
  int sourceLine() const { return line_; }
  const IncludeSite* includeSite() const { return site_.get(); }

  bool isVisible() const { return visible_; }
  void setVisible(bool on) { visible_ = on; }

  double left() const { return rect_.left(); }
  double top() const { return rect_.top(); }
  double width() const { return rect_.width(); }
  double height() const { return rect_.height(); }
  QRectF geometry() const { return rect_; }
  void setLeft(double mm) { rect_.moveLeft(mm); }
  void setTop(double mm) { rect_.moveTop(mm); }
  void setWidth(double mm) { rect_.setWidth(mm); }
  void setHeight(double mm) { rect_.setHeight(mm); }
  void setGeometry(const QRectF& mm) { rect_ = mm; }

  // The band the object lies on (null for pages and top-level bands'
  // own parent).
  Band* parentBand() const { return parent_; }

 protected:
  ReportObject(ObjectKind kind, const QString& name, int line)
      : kind_(kind), name_(name), line_(line) {}

 private:
  friend class TemplateReader;
  ObjectKind kind_;
  QString name_;
  int line_;
  bool visible_ = true;
  QRectF rect_;
  Band* parent_ = nullptr;
  std::shared_ptr<const IncludeSite> site_;
};

// A text with [expressions].
class MemoObject : public ReportObject {
 public:
  enum class Stretch { None, Actual, ToBand };

  MemoObject(const QString& name, int line) : ReportObject(ObjectKind::Memo, name, line) {}

  const QString& text() const { return text_; }
  // Text with [expressions], as in a template.
  void setText(const QString& text) {
    text_ = text;
    plain_ = false;
  }
  // The text as lines (split at line breaks); setLines replaces the text.
  QStringList lines() const;
  void setLines(const QStringList& lines) { setText(lines.join(u'\n')); }
  // Text printed as it is: square brackets in it are not expressions (for
  // texts a user typed, such as names in a list's conditions).
  void setPlainText(const QString& text) {
    text_ = text;
    plain_ = true;
  }
  void setPlainLines(const QStringList& lines) { setPlainText(lines.join(u'\n')); }
  bool isPlainText() const { return plain_; }

  TextStyle style;
  FrameStyle frame;
  QColor fill;              // invalid: transparent
  QString displayFormat;    // numeric or date picture of the expressions
  bool hideZeros = false;   // numeric expressions equal to 0 print nothing
  Stretch stretch = Stretch::None;
  double padding = 0.5;     // mm between frame and text, left and right
  double paddingTop = 0.2;  // mm above and below the text

 private:
  QString text_;
  bool plain_ = false;
};

class LineObject : public ReportObject {
 public:
  LineObject(const QString& name, int line) : ReportObject(ObjectKind::Line, name, line) {}
  double lineWidth = 0.5;  // points
  QColor color = Qt::black;
  bool stretchToBand = false;  // a vertical line grows with its band
};

class RectObject : public ReportObject {
 public:
  RectObject(const QString& name, int line) : ReportObject(ObjectKind::Rect, name, line) {}
  FrameStyle frame;
  QColor fill;
  bool stretchToBand = false;
};

class PictureObject : public ReportObject {
 public:
  PictureObject(const QString& name, int line)
      : ReportObject(ObjectKind::Picture, name, line) {}
  QImage image;
  bool keepAspect = true;
  // Loads the picture; false when the file cannot be read as an image.
  bool loadFromFile(const QString& path);
};

// The bands of another (subreport) page printed inside this rectangle; the
// band that holds it grows with what they print.
class SubreportObject : public ReportObject {
 public:
  SubreportObject(const QString& name, int line)
      : ReportObject(ObjectKind::Subreport, name, line) {}
  QString pageName;
  ReportPage* page = nullptr;
};

// Formatted text read from an RTF file; [expressions] in it are filled when
// the report is prepared. Grows with its text and breaks across pages when
// its band allows splitting.
class RichObject : public ReportObject {
 public:
  RichObject(const QString& name, int line);
  ~RichObject() override;

  // Reads an RTF file; throws ReportError when it cannot be read.
  void loadFromFile(const QString& path);
  void setRtf(const QByteArray& rtf);
  // Plain text, one paragraph a line (before filling).
  QString plainText() const;
  const QString& sourceFile() const { return sourceFile_; }
  const QByteArray& rtf() const { return rtf_; }
  bool isEmpty() const { return rtf_.isEmpty(); }

 private:
  QByteArray rtf_;
  QString sourceFile_;
};

enum class BandType {
  ReportTitle,
  PageHeader,
  ColumnHeader,
  Data,
  Header,        // before the rows of a data band
  Footer,        // after the rows of a data band
  GroupHeader,
  GroupFooter,
  Child,
  Summary,
  PageFooter,
};

class Band : public ReportObject {
 public:
  Band(BandType type, const QString& name, int line)
      : ReportObject(ObjectKind::Band, name, line), type_(type) {}
  BandType bandType() const { return type_; }

  const std::vector<ReportObject*>& objects() const { return objects_; }
  Band* child() const { return child_; }
  ReportPage* page() const { return page_; }

  bool startNewPage = false;     // begin a new page before printing
  bool allowSplit = false;       // may break across pages
  bool printOnFirstPage = true;  // page header and footer
  bool printOnLastPage = true;
  bool reprintOnNewPage = false; // data header and group header
  bool hideIfEmpty = false;      // not printed when none of its memos prints text
  TextStyle textStyle;           // the font its objects inherit

 private:
  friend class TemplateReader;
  BandType type_;
  std::vector<ReportObject*> objects_;
  Band* child_ = nullptr;
  ReportPage* page_ = nullptr;
};

// A group of rows with the same value of an expression; its header prints
// before the first row of each group, its footer after the last.
struct Group {
  QString name;
  QString condition;
  int line = 0;
  std::shared_ptr<const IncludeSite> site;  // null unless from an included piece
  Band* header = nullptr;  // may be null
  Band* footer = nullptr;  // may be null
};

// Prints once for each row of a bound dataset (or rowCount times without a
// dataset). Bands nested in it (details) print after each of its rows.
class DataBand : public Band {
 public:
  DataBand(const QString& name, int line) : Band(BandType::Data, name, line) {}

  const QString& dataSetName() const { return dataSet_; }
  void setDataSetName(const QString& name) { dataSet_ = name; }

  // Several rows side by side: columnCount rows across, each columnWidth
  // wide, then the next line.
  int columnCount() const { return columns_; }
  void setColumnCount(int n) { columns_ = n < 1 ? 1 : n; }
  double columnWidth() const { return columnWidth_; }
  void setColumnWidth(double mm) { columnWidth_ = mm; }

  int rowCount = 1;    // without a dataset
  QString filter;      // rows for which the expression is false are skipped
  Band* header = nullptr;
  Band* footer = nullptr;
  std::vector<Group*> groups;        // outermost first
  std::vector<DataBand*> details;    // printed after each row, in order

 private:
  QString dataSet_;
  int columns_ = 1;
  double columnWidth_ = 0;
};

class ReportPage : public ReportObject {
 public:
  ReportPage(const QString& name, int line) : ReportObject(ObjectKind::Page, name, line) {}

  double paperWidth = 210;
  double paperHeight = 297;
  double leftMargin = 10, topMargin = 10, rightMargin = 10, bottomMargin = 10;
  // Printed only inside subreport objects.
  bool isSubreport = false;

  double bodyWidth() const { return paperWidth - leftMargin - rightMargin; }

  Band* reportTitle = nullptr;
  Band* pageHeader = nullptr;
  Band* columnHeader = nullptr;
  std::vector<DataBand*> dataBands;  // top level, in order
  Band* summary = nullptr;
  Band* pageFooter = nullptr;
};

}  // namespace platform::report
