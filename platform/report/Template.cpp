/*
 * Reads an XML report template into a Template object. TemplateReader::read first rewrites the
 * designer-style '<' in expressions with escapeReferences, then walks <report>, its <variables>
 * and <page> elements, and each page's bands, groups and objects through recursive read* methods
 * that share one QXmlStreamReader. Each element's attributes go through beginAttributes, the typed
 * getters (attr, number, integer, boolean, color, fontAttributes, frameAttributes) and
 * endAttributes, which rejects any attribute never read and any required one that is missing.
 * Objects are created by make, which gives ownership to the template and registers their names;
 * every error goes through fail, which throws with the file, line and object. An <include> splices
 * a named piece from a shared file with its ${...} parameters filled, and subreport pages are
 * resolved only after the whole tree is read.
 */
#include "Template.h"

#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>
#include <QXmlStreamReader>

#include <cctype>
#include <cmath>

#include "Expression.h"
#include "Report.h"

namespace platform::report {

// The shared pieces file an <include> reads when it has no file attribute; a relative name is
// resolved against the template's directory.
const char* const kHouseStyleFile = "hazstilus.xml";

namespace {

// The element names readBandElement hands to readObject; readObject treats any name other than the
// first five as rich.
bool isObjectElement(QStringView n) {
  return n == u"memo" || n == u"line" || n == u"rect" || n == u"picture" ||
         n == u"subreport" || n == u"rich";
}

// Bytes that may form a name inside a reference: ASCII letters and digits, '_', '#' (as in Page#),
// and every byte of a multibyte UTF-8 sequence, since each of those is 0x80 or above.
bool isNameByte(char c) {
  const auto u = static_cast<unsigned char>(c);
  return std::isalnum(u) || c == '_' || c == '#' || u >= 0x80;  // UTF-8 letters too
}

// Length of a field or variable reference written in angle brackets at i
// (<frdsNaplo."DATUM">, <Sorszam>, <Page#>), or 0.
int referenceLength(const QByteArray& s, int i) {
  // p starts just past the '<'; blanks are allowed after '<', around the dot and before '>'.
  int p = i + 1;
  auto blanks = [&] {
    while (p < s.size() && (s[p] == ' ' || s[p] == '\t')) ++p;
  };
  blanks();
  const int start = p;
  while (p < s.size() && isNameByte(s[p])) ++p;
  // A name is required and must not start with a digit, so "<5>" is not a reference.
  if (p == start || std::isdigit(static_cast<unsigned char>(s[start]))) return 0;
  blanks();
  // The optional field part follows a dot: either a quoted field, which must end at the same quote
  // on the same line without crossing an angle bracket, or a bare name.
  if (p < s.size() && s[p] == '.') {
    ++p;
    blanks();
    if (p < s.size() && (s[p] == '"' || s[p] == '\'')) {
      const char q = s[p++];
      while (p < s.size() && s[p] != q && s[p] != '\n' && s[p] != '<' && s[p] != '>') ++p;
      if (p >= s.size() || s[p] != q) return 0;
      ++p;
    } else {
      const int f = p;
      while (p < s.size() && isNameByte(s[p])) ++p;
      if (p == f) return 0;
    }
    blanks();
  }
  // The length covers both brackets: for <frdsNaplo."DATUM"> at i = 0 the name ends at the dot at
  // 10, the quoted field runs from 11 to 17, '>' is at 18, and the result is 18 - 0 + 1 = 19.
  if (p < s.size() && s[p] == '>') return p - i + 1;
  return 0;
}

// True when the '<' at i can begin markup (a tag, an end tag, a comment);
// "< 5", "<=" and "<>" cannot.
bool startsTag(const QByteArray& s, int i) {
  // A '<' that is the last byte cannot begin markup.
  if (i + 1 >= s.size()) return false;
  const char n = s[i + 1];
  return std::isalpha(static_cast<unsigned char>(n)) || n == '_' || n == ':' || n == '/' ||
         n == '!' || n == '?' || static_cast<unsigned char>(n) >= 0x80;
}

// Expressions are written the way report designers write them, with
// references in angle brackets: [SUM(<frdsNaplo."MENNYISEG">)] in a memo's
// text, condition='<frdsNaplo."UGYFELNEV">'. XML allows no '<' there, so
// before parsing such a '<' is turned into "&lt;": inside attribute values
// always, in text when it starts a reference inside square brackets opened
// on the same line (or when it cannot begin markup, as in "a <= b").
// Line numbers do not change.
QByteArray escapeReferences(const QByteArray& in) {
  QByteArray out;
  out.reserve(in.size() + 64);
  // The states follow just enough of XML to know where a '<' is markup: text between tags, the
  // inside of a tag with its quoted values, and comments, CDATA sections and instructions or
  // declarations, whose bodies are copied untouched.
  enum { Text, Tag, Comment, CData, Instruction } state = Text;
  char quote = 0;
  // depth counts the '[' opened in text and not yet closed on the current line; a '<' in text is
  // escaped only while depth is positive.
  int depth = 0;
  for (int i = 0; i < in.size(); ++i) {
    const char c = in[i];
    switch (state) {
      case Text:
        if (c == '<') {
          // Comments and CDATA are tested before the general "<!" and "<?" case, because both also
          // begin with "<!".
          if (in.mid(i, 4) == "<!--") state = Comment;
          else if (in.mid(i, 9) == "<![CDATA[") state = CData;
          else if (in.mid(i, 2) == "<?" || in.mid(i, 2) == "<!") state = Instruction;
          else if (depth > 0 && (referenceLength(in, i) > 0 || !startsTag(in, i))) {
            out += "&lt;";
            // continue skips the copy at the end of the loop, so only the escape is written for
            // this '<'.
            continue;
          } else {
            state = Tag;
            // A real tag ends all bracket counting, so a '[' left open before a tag does not carry
            // into the text after it.
            depth = 0;
          }
        } else if (c == '[') {
          ++depth;
        } else if (c == ']') {
          depth = std::max(0, depth - 1);
        } else if (c == '\n') {
          // A newline closes every open bracket, so a stray '[' affects only its own line.
          depth = 0;
        }
        break;
      case Tag:
        // Inside a quoted attribute value every '<' is escaped, whatever follows it; the value
        // ends only at the same quote character that opened it.
        if (quote) {
          if (c == quote) quote = 0;
          else if (c == '<') {
            out += "&lt;";
            continue;
          }
        } else if (c == '"' || c == '\'') {
          quote = c;
        } else if (c == '>') {
          state = Text;
        }
        break;
      case Comment:
        // The test looks at the output, which in this state matches the input byte for byte, so
        // "-->" ends the comment; CDATA likewise ends at "]]>".
        if (c == '>' && out.endsWith("--")) state = Text;
        break;
      case CData:
        if (c == '>' && out.endsWith("]]")) state = Text;
        break;
      case Instruction:
        if (c == '>') state = Text;
        break;
    }
    // Each byte is copied one for one except an escaped '<', and no newline is added or removed,
    // so the XML reader's line numbers match the file.
    out += c;
  }
  return out;
}

}  // namespace

QString dedentText(const QString& text) {
  // Only text starting with a line break (content written on the lines after the opening tag) is
  // changed; any other text is returned as it is.
  if (!text.startsWith(u'\n') && !text.startsWith(u"\r\n")) return text;
  QString body = text;
  body.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
  // CRLF has already become LF, so dropping one character removes the leading line break in both
  // forms.
  body.remove(0, 1);
  QStringList lines = body.split(u'\n');
  // a last line of blanks only is the indentation of the closing tag
  if (!lines.isEmpty() && lines.last().trimmed().isEmpty()) lines.removeLast();
  // common is the smallest count of leading blanks and tabs over the non-blank lines, -1 while
  // none has been seen; a tab counts as one, like a space.
  int common = -1;
  for (const QString& l : lines) {
    if (l.trimmed().isEmpty()) continue;
    int n = 0;
    while (n < l.size() && (l[n] == u' ' || l[n] == u'\t')) ++n;
    common = common < 0 ? n : std::min(common, n);
  }
  // Lines "    A" and "      B" give common 4 and the result "A\n  B"; blank lines shorter than
  // common become empty through the min.
  if (common > 0)
    for (QString& l : lines) l = l.mid(std::min<qsizetype>(common, l.size()));
  return lines.join(u'\n');
}

std::unique_ptr<Template> TemplateReader::read(const QByteArray& data, const QString& fileName) {
  auto t = std::make_unique<Template>();
  t->fileName = fileName;
  // The template's absolute directory; relative names of pictures, rich text and include files are
  // later taken from a directory rather than from the working directory.
  t->baseDir = QFileInfo(fileName).absolutePath();
  const QByteArray text = escapeReferences(data);
  QXmlStreamReader xml(text);
  TemplateReader r(xml, *t);
  bool root = false;
  // Only the first start element is handled: readReport consumes it to its end tag and the loop
  // stops, so nothing after the root is examined.
  while (!xml.atEnd()) {
    xml.readNext();
    if (xml.isStartElement()) {
      r.currentLine_ = int(xml.lineNumber());
      r.currentObject_ = QStringLiteral("<%1>").arg(xml.name());
      if (xml.name() != u"report") r.fail(QStringLiteral("a sablon gyökéreleme <report> legyen"));
      root = true;
      r.readReport();
      break;
    }
  }
  // With an empty reason, fail reports the XML reader's own error when it has one.
  if (xml.hasError()) r.fail(QString());
  // Reached when the input holds no element at all.
  if (!root) throw ReportError(QStringLiteral("üres sablon"), fileName);

  // subreports name their pages
  for (const auto& o : t->objects) {
    if (o->kind() != ObjectKind::Subreport) continue;
    auto* s = static_cast<SubreportObject*>(o.get());
    const IncludeSite* site = s->includeSite();
    // A subreport that came from an <include> reports its errors against the piece file and its
    // include chain.
    const QString file = site ? site->pieceFile : fileName;
    ReportObject* target = t->byName.value(s->pageName.toUpper());
    if (!target || target->kind() != ObjectKind::Page)
      throw locatedError(QStringLiteral("nincs ilyen oldal: %1").arg(s->pageName), site, file,
                         s->sourceLine(), s->name());
    auto* p = static_cast<ReportPage*>(target);
    if (!p->isSubreport)
      throw locatedError(QStringLiteral("a(z) %1 oldal nem alriport-oldal (subreport=\"true\")")
                             .arg(s->pageName),
                         site, file, s->sourceLine(), s->name());
    s->page = p;
  }
  return t;
}

// ------------------------------------------------------------- attributes

void TemplateReader::beginAttributes() {
  // Every attribute of the current element starts as pending; each getter that reads one removes
  // it, so endAttributes can name the ones never read, which are misspelt or unknown.
  pendingAttributes_.clear();
  missingAttributes_.clear();
  for (const QXmlStreamAttribute& a : xml_.attributes())
    pendingAttributes_ << a.name().toString();
  currentLine_ = int(xml_.lineNumber());
  const QString name = xml_.attributes().value(QStringLiteral("name")).toString();
  // currentObject_ is the element's name attribute, or "<tag>" when it has none; fail puts it in
  // every message.
  currentObject_ = name.isEmpty() ? QStringLiteral("<%1>").arg(xml_.name()) : name;
}

// has only tests presence and does not mark the attribute as read; attr does that.
bool TemplateReader::has(const char* name) const {
  return xml_.attributes().hasAttribute(QLatin1StringView(name));
}

QString TemplateReader::attr(const char* name, const QString& def) {
  const QLatin1StringView n(name);
  // The name is marked as read even when absent; def is returned only when the attribute is
  // absent, so a present but empty value comes back empty.
  pendingAttributes_.removeAll(QString(n));
  if (!xml_.attributes().hasAttribute(n)) return def;
  return xml_.attributes().value(n).toString();
}

double TemplateReader::number(const char* name, double def, bool required) {
  // An absent required attribute is recorded rather than failed at once, so endAttributes can
  // report it together with the other missing ones.
  if (!has(name)) {
    if (required) missingAttributes_ << QString(QLatin1StringView(name));
    return def;
  }
  QString v = attr(name).trimmed();
  // A decimal comma is accepted: "12,5" reads as 12.5; NaN, infinity and any magnitude above
  // MaxSize, in either sign, fail.
  v.replace(u',', u'.');
  bool ok = false;
  const double d = v.toDouble(&ok);
  if (!ok || !std::isfinite(d))
    fail(QStringLiteral("%1=\"%2\": nem szám").arg(QLatin1StringView(name), attr(name)));
  if (std::abs(d) > MaxSize)
    fail(QStringLiteral("%1=\"%2\": túl nagy érték (legfeljebb %3)")
             .arg(QLatin1StringView(name), attr(name), QString::number(MaxSize)));
  return d;
}

int TemplateReader::integer(const char* name, int def, int max) {
  if (!has(name)) return def;
  bool ok = false;
  // The value must be a whole number, so "2.0" fails; a value above max fails as well.
  const int v = attr(name).trimmed().toInt(&ok);
  if (!ok)
    fail(QStringLiteral("%1=\"%2\": nem egész szám").arg(QLatin1StringView(name), attr(name)));
  if (v > max)
    fail(QStringLiteral("%1=\"%2\": túl nagy érték (legfeljebb %3)")
             .arg(QLatin1StringView(name), attr(name), QString::number(max)));
  return v;
}

bool TemplateReader::boolean(const char* name, bool def) {
  if (!has(name)) return def;
  // Case and surrounding blanks are ignored; any word outside the two lists fails, and fail always
  // throws, so the function never falls off its end.
  const QString v = attr(name).trimmed().toLower();
  if (v == u"true" || v == u"1" || v == u"yes" || v == u"igen") return true;
  if (v == u"false" || v == u"0" || v == u"no" || v == u"nem") return false;
  fail(QStringLiteral("%1=\"%2\": true vagy false legyen").arg(QLatin1StringView(name), v));
}

QColor TemplateReader::color(const char* name, const QColor& def) {
  if (!has(name)) return def;
  const QString v = attr(name).trimmed();
  // "none" and "transparent" give an invalid QColor, meaning no colour: text and frame colours
  // turn it into black, while fills keep it as an empty fill.
  if (v.compare(u"none", Qt::CaseInsensitive) == 0 ||
      v.compare(u"transparent", Qt::CaseInsensitive) == 0)
    return QColor();
  // Anything else goes through QColor::fromString, so colour names and "#rrggbb" forms are both
  // accepted.
  const QColor c = QColor::fromString(v);
  if (!c.isValid())
    fail(QStringLiteral("%1=\"%2\": ismeretlen szín").arg(QLatin1StringView(name), v));
  return c;
}

TextStyle TemplateReader::fontAttributes(const TextStyle& inherited) {
  // Starts from the inherited style, so each level (report, page, band, memo) changes only what it
  // names.
  TextStyle s = inherited;
  if (has("fontName")) s.fontFamily = attr("fontName").trimmed();
  s.fontSize = number("fontSize", s.fontSize);
  // The positive check runs whether or not fontSize was written, so it also applies to the
  // inherited size.
  if (s.fontSize <= 0) fail(QStringLiteral("fontSize: pozitív szám legyen"));
  if (has("fontStyle")) {
    // A fontStyle replaces all three flags instead of adding to them: fontStyle="italic" under a
    // bold parent gives italic only; words may be split by commas or blanks.
    s.bold = s.italic = s.underline = false;
    const QStringList words =
        attr("fontStyle").toLower().split(QRegularExpression(QStringLiteral("[\\s,]+")),
                                          Qt::SkipEmptyParts);
    for (const QString& w : words) {
      if (w == u"bold") s.bold = true;
      else if (w == u"italic") s.italic = true;
      else if (w == u"underline") s.underline = true;
      else if (w != u"regular")
        fail(QStringLiteral("fontStyle: ismeretlen betűstílus: %1 (bold, italic, underline, "
                            "regular)")
                 .arg(w));
    }
  }
  s.color = color("textColor", s.color);
  if (!s.color.isValid()) s.color = Qt::black;
  if (has("align")) {
    const QString a = attr("align").trimmed().toLower();
    if (a == u"left") s.halign = HAlign::Left;
    else if (a == u"center") s.halign = HAlign::Center;
    else if (a == u"right") s.halign = HAlign::Right;
    else if (a == u"justify") s.halign = HAlign::Justify;
    else fail(QStringLiteral("align=\"%1\": left, center, right vagy justify").arg(a));
  }
  if (has("valign")) {
    const QString a = attr("valign").trimmed().toLower();
    if (a == u"top") s.valign = VAlign::Top;
    else if (a == u"center") s.valign = VAlign::Center;
    else if (a == u"bottom") s.valign = VAlign::Bottom;
    else fail(QStringLiteral("valign=\"%1\": top, center vagy bottom").arg(a));
  }
  s.wordWrap = boolean("wordWrap", s.wordWrap);
  return s;
}

FrameStyle TemplateReader::frameAttributes(const FrameStyle& def) {
  // def is kept when there is no frame attribute; a frame attribute replaces it completely and its
  // words add sides: "left, top" draws two, "none" draws none.
  FrameStyle f = def;
  if (has("frame")) {
    f.left = f.top = f.right = f.bottom = false;
    const QStringList words =
        attr("frame").toLower().split(QRegularExpression(QStringLiteral("[\\s,]+")),
                                      Qt::SkipEmptyParts);
    for (const QString& w : words) {
      if (w == u"all") f.left = f.top = f.right = f.bottom = true;
      else if (w == u"left") f.left = true;
      else if (w == u"top") f.top = true;
      else if (w == u"right") f.right = true;
      else if (w == u"bottom") f.bottom = true;
      else if (w != u"none")
        fail(QStringLiteral("frame: ismeretlen oldal: %1 (all, none, left, top, right, bottom)")
                 .arg(w));
    }
  }
  f.width = number("frameWidth", f.width);
  f.color = color("frameColor", f.color);
  if (!f.color.isValid()) f.color = Qt::black;
  return f;
}

void TemplateReader::geometry(ReportObject* o, bool sizeRequired) {
  // left and top default to 0; width and height are required unless sizeRequired is false (as for
  // lines), and a negative size fails.
  const double l = number("left", 0), tp = number("top", 0);
  const double w = number("width", 0, sizeRequired), h = number("height", 0, sizeRequired);
  if (w < 0 || h < 0) fail(QStringLiteral("negatív méret"));
  o->setGeometry(QRectF(l, tp, w, h));
}

void TemplateReader::endAttributes() {
  // a misspelt name is the likelier fault when a required one is missing too
  if (!pendingAttributes_.isEmpty())
    fail(QStringLiteral("ismeretlen tulajdonság: %1").arg(pendingAttributes_.join(u", ")));
  if (!missingAttributes_.isEmpty())
    fail(QStringLiteral("hiányzik a(z) %1 tulajdonság").arg(missingAttributes_.join(u", ")));
}

// Never returns: both branches throw; a line of 0 or more overrides currentLine_.
void TemplateReader::fail(const QString& reason, int line) const {
  // a broken XML text shows up as a missing element first: name the real fault
  if (xml_.hasError() && xml_.error() != QXmlStreamReader::UnexpectedElementError)
    throw locatedError(QStringLiteral("hibás XML: %1").arg(xml_.errorString()), site_.get(),
                       fileName_, int(xml_.lineNumber()), QString());
  // The message carries the include site when the element came from a piece, so it can name the
  // chain of includes.
  throw locatedError(reason, site_.get(), fileName_, line >= 0 ? line : currentLine_,
                     currentObject_);
}

void TemplateReader::skipElement() { xml_.skipCurrentElement(); }

template <class T, class... A>
T* TemplateReader::make(A&&... args) {
  // The object gets the reader's current include site (empty outside pieces), ownership moves into
  // the template's object list, and the raw pointer stays valid for as long as the template lives.
  auto obj = std::make_unique<T>(std::forward<A>(args)...);
  T* raw = obj.get();
  raw->site_ = site_;
  t_.objects.push_back(std::move(obj));
  registerName(raw);
  return raw;
}

void TemplateReader::registerName(ReportObject* o) {
  // Unnamed objects are not registered; names must be unique ignoring case across pages, bands and
  // objects of the whole template, included pieces too, since they share t_.
  if (o->name().isEmpty()) return;
  const QString key = o->name().toUpper();
  if (ReportObject* other = t_.byName.value(key)) {
    const IncludeSite* where = other->includeSite();
    // The error is placed at the new object's line and names where the earlier one stands, with
    // its piece file when it came from an include.
    fail(where ? QStringLiteral("a név már foglalt (%1, %2. sor)")
                     .arg(where->pieceFile).arg(other->sourceLine())
               : QStringLiteral("a név már foglalt (%1. sor)").arg(other->sourceLine()),
         o->sourceLine());
  }
  t_.byName.insert(key, o);
}

// ------------------------------------------------------------- elements

void TemplateReader::readReport() {
  beginAttributes();
  // The report's font attributes become the style every page inherits; name and description are
  // read only so that endAttributes accepts them.
  TextStyle style = fontAttributes(TextStyle());
  attr("name");
  attr("description");
  endAttributes();
  while (xml_.readNextStartElement()) {
    currentLine_ = int(xml_.lineNumber());
    currentObject_ = QStringLiteral("<%1>").arg(xml_.name());
    if (xml_.name() == u"variables") readVariables();
    else if (xml_.name() == u"page") readPage(style);
    else fail(QStringLiteral("ismeretlen elem a <report> alatt: <%1>").arg(xml_.name()));
  }
  // When the XML itself is broken, read reports the reader's error instead of this one.
  if (t_.pages.empty() && !xml_.hasError())
    throw ReportError(QStringLiteral("a sablonban nincs oldal (<page>)"), t_.fileName);
}

void TemplateReader::readVariables() {
  // <variables> takes no attributes of its own.
  beginAttributes();
  endAttributes();
  while (xml_.readNextStartElement()) {
    if (xml_.name() != u"variable") {
      currentLine_ = int(xml_.lineNumber());
      fail(QStringLiteral("ismeretlen elem a <variables> alatt: <%1>").arg(xml_.name()));
    }
    beginAttributes();
    const QString name = attr("name").trimmed();
    if (name.isEmpty()) fail(QStringLiteral("a változónak nincs neve"));
    // The value stays a string, or a null QVariant when no value attribute is given.
    const QVariant value = has("value") ? QVariant(attr("value")) : QVariant();
    endAttributes();
    // Variables are keyed upper-cased, so "Osszeg" and "OSSZEG" clash; the name as written is kept
    // with the value.
    if (t_.variables.contains(name.toUpper()))
      fail(QStringLiteral("a változó kétszer szerepel: %1").arg(name));
    t_.variables.insert(name.toUpper(), {name, value});
    // Any content of a <variable> is skipped.
    skipElement();
  }
}

void TemplateReader::readPage(const TextStyle& inherited) {
  beginAttributes();
  const int line = currentLine_;
  auto* page = make<ReportPage>(attr("name"), line);
  // paper sets a known portrait size in millimetres; paperWidth and paperHeight, read after it,
  // can override either side.
  if (has("paper")) {
    const QString p = attr("paper").trimmed().toUpper();
    if (p == u"A4") { page->paperWidth = 210; page->paperHeight = 297; }
    else if (p == u"A3") { page->paperWidth = 297; page->paperHeight = 420; }
    else if (p == u"A5") { page->paperWidth = 148; page->paperHeight = 210; }
    else fail(QStringLiteral("paper=\"%1\": A4, A3 vagy A5 (más méret: paperWidth, "
                             "paperHeight)").arg(p));
  }
  page->paperWidth = number("paperWidth", page->paperWidth);
  page->paperHeight = number("paperHeight", page->paperHeight);
  // orientation only puts the two sides in order: landscape A4 is 297 wide and 210 high, whichever
  // order the sides were given in.
  if (has("orientation")) {
    const QString o = attr("orientation").trimmed().toLower();
    const double a = std::min(page->paperWidth, page->paperHeight);
    const double b = std::max(page->paperWidth, page->paperHeight);
    if (o == u"portrait") { page->paperWidth = a; page->paperHeight = b; }
    else if (o == u"landscape") { page->paperWidth = b; page->paperHeight = a; }
    else fail(QStringLiteral("orientation=\"%1\": portrait vagy landscape").arg(o));
  }
  // margins sets all four margins (default 10), and each side-specific attribute overrides it.
  const double m = number("margins", 10);
  page->leftMargin = number("leftMargin", m);
  page->topMargin = number("topMargin", m);
  page->rightMargin = number("rightMargin", m);
  page->bottomMargin = number("bottomMargin", m);
  page->isSubreport = boolean("subreport", false);
  const TextStyle style = fontAttributes(inherited);
  endAttributes();
  // paperHeight 210 with topMargin 100 and bottomMargin 110 leaves 0, which fails; the error
  // points at the <page> line.
  if (page->paperWidth <= 0 || page->paperHeight <= 0 || page->bodyWidth() <= 0 ||
      page->paperHeight - page->topMargin - page->bottomMargin <= 0)
    fail(QStringLiteral("a papírméret és a margók nem adnak nyomtatható területet"), line);
  // Pages are listed in file order, and only after their size has passed the check.
  t_.pages.push_back(page);

  while (xml_.readNextStartElement()) readPageElement(page, style);
}

// Returns the band it read, so readInclude can tell which bands a piece gave the page; an include
// at page level returns nullptr.
Band* TemplateReader::readPageElement(ReportPage* page, const TextStyle& style) {
  currentLine_ = int(xml_.lineNumber());
  currentObject_ = QStringLiteral("<%1>").arg(xml_.name());
  // Each of these bands may appear at most once per page.
  auto single = [&](Band*& slot, BandType type) {
    if (slot) fail(QStringLiteral("az oldalon már van <%1>").arg(xml_.name()));
    slot = readBand(type, page, nullptr, style);
    return slot;
  };
  const QStringView n = xml_.name();
  if (n == u"reportTitle") return single(page->reportTitle, BandType::ReportTitle);
  if (n == u"pageHeader") return single(page->pageHeader, BandType::PageHeader);
  if (n == u"columnHeader") return single(page->columnHeader, BandType::ColumnHeader);
  if (n == u"summary") return single(page->summary, BandType::Summary);
  if (n == u"pageFooter") return single(page->pageFooter, BandType::PageFooter);
  // A group yields the innermost data band it wraps, so both data and group add a data band to the
  // page's list.
  if (n == u"data") {
    page->dataBands.push_back(readData(page, nullptr, style, {}));
    return page->dataBands.back();
  }
  if (n == u"group") {
    page->dataBands.push_back(readGroup(page, nullptr, style, {}));
    return page->dataBands.back();
  }
  if (n == u"include") {
    readInclude(page, nullptr, style);
    return nullptr;
  }
  // fail throws, so no return is needed after it.
  fail(QStringLiteral("ismeretlen elem az oldalon: <%1> (sávok: reportTitle, pageHeader, "
                      "columnHeader, data, group, summary, pageFooter; include)")
           .arg(n));
}

namespace {

// One more band or group inside the ones being read, for as long as it is
// read.
struct Nesting {
  // The counter rises on construction and falls on destruction, including while a fail exception
  // unwinds, so the depth stays right.
  explicit Nesting(int& depth) : depth_(++depth) {}
  ~Nesting() { --depth_; }
  int& depth_;
};

}  // namespace

void TemplateReader::checkNesting() const {
  // Called after the Nesting guard is made, so the element being read is counted.
  if (nesting_ > MaxBandNesting)
    fail(QStringLiteral("a sávok túl mélyen ágyazódnak egymásba (legfeljebb %1)")
             .arg(MaxBandNesting));
}

Band* TemplateReader::readBand(BandType type, ReportPage* page, Band* parent,
                               const TextStyle& inherited) {
  const Nesting nested(nesting_);
  beginAttributes();
  checkNesting();
  auto* band = make<Band>(type, attr("name"), currentLine_);
  // A band spans the page's body width; only its height is given, and it is required.
  band->setGeometry(QRectF(0, 0, page->bodyWidth(), number("height", 0, true)));
  band->setVisible(boolean("visible", true));
  band->startNewPage = boolean("startNewPage", false);
  band->allowSplit = boolean("allowSplit", false);
  band->printOnFirstPage = boolean("printOnFirstPage", true);
  band->printOnLastPage = boolean("printOnLastPage", true);
  // a table's header (the header of a data band) is printed again on every
  // page the table runs on, unless the template says otherwise
  band->reprintOnNewPage = boolean("reprintOnNewPage", type == BandType::Header);
  band->hideIfEmpty = boolean("hideIfEmpty", false);
  // page_ and parent_ are set directly on the band; parent is nullptr for bands that stand on the
  // page itself.
  band->page_ = page;
  band->parent_ = parent;
  const TextStyle style = fontAttributes(inherited);
  endAttributes();
  // The band's children are read with the band's own style, which becomes their inherited style.
  readBandContent(band, page, style);
  return band;
}

DataBand* TemplateReader::readData(ReportPage* page, Band* parent, const TextStyle& inherited,
                                   std::vector<Group*> groups) {
  const Nesting nested(nesting_);
  beginAttributes();
  checkNesting();
  auto* band = make<DataBand>(attr("name"), currentLine_);
  band->setGeometry(QRectF(0, 0, page->bodyWidth(), number("height", 0, true)));
  band->setVisible(boolean("visible", true));
  band->startNewPage = boolean("startNewPage", false);
  band->allowSplit = boolean("allowSplit", false);
  // groups holds the enclosing groups, outermost first and innermost last, as readGroup builds the
  // list.
  band->setDataSetName(attr("dataSet").trimmed());
  band->rowCount = integer("rowCount", 1, MaxRowCount);
  band->setColumnCount(integer("columns", 1, MaxColumns));
  band->setColumnWidth(number("columnWidth", 0));
  band->filter = attr("filter").trimmed();
  // The filter is parsed only to check its syntax at load time; the result is dropped, and a parse
  // error becomes a located failure.
  if (!band->filter.isEmpty()) {
    try {
      expr::parse(band->filter);
    } catch (const expr::ExprError& e) {
      fail(QStringLiteral("filter: %1").arg(e.message()));
    }
  }
  band->page_ = page;
  band->parent_ = parent;
  band->groups = std::move(groups);
  const TextStyle style = fontAttributes(inherited);
  endAttributes();
  readBandContent(band, page, style);
  return band;
}

// Returns the data band the group wraps (directly or through an inner group), not the group, which
// the template's groups list owns.
DataBand* TemplateReader::readGroup(ReportPage* page, Band* parent, const TextStyle& inherited,
                                    std::vector<Group*> outer) {
  const Nesting nested(nesting_);
  beginAttributes();
  checkNesting();
  auto g = std::make_unique<Group>();
  g->name = attr("name");
  g->line = currentLine_;
  g->site = site_;
  g->condition = attr("condition").trimmed();
  // A condition written in brackets, "[X]", is unwrapped to "X", the form in which expressions
  // appear in memo text.
  if (g->condition.startsWith(u'[') && g->condition.endsWith(u']'))
    g->condition = g->condition.mid(1, g->condition.size() - 2);
  if (g->condition.isEmpty()) fail(QStringLiteral("a csoportnak nincs feltétele (condition)"));
  try {
    expr::parse(g->condition);
  } catch (const expr::ExprError& e) {
    fail(QStringLiteral("condition: %1").arg(e.message()));
  }
  const TextStyle style = fontAttributes(inherited);
  endAttributes();
  // Saved because reading the children overwrites currentLine_ and currentObject_, and the
  // missing-data error must point at the group itself.
  const int groupLine = g->line;
  const QString groupObject = currentObject_;
  Group* group = g.get();
  t_.groups.push_back(std::move(g));
  // outer is a copy, so appending this group does not change the caller's list; the data band
  // inside receives every enclosing group down to this one.
  outer.push_back(group);

  DataBand* data = nullptr;
  // Order is enforced: a header before the data band, a footer after it, and exactly one data band
  // or inner group.
  while (xml_.readNextStartElement()) {
    currentLine_ = int(xml_.lineNumber());
    currentObject_ = QStringLiteral("<%1>").arg(xml_.name());
    const QStringView n = xml_.name();
    if (n == u"groupHeader" || n == u"groupFooter") {
      const bool header = n == u"groupHeader";
      Band*& slot = header ? group->header : group->footer;
      if (slot) fail(QStringLiteral("a csoportnak már van <%1> sávja").arg(n));
      if (header && data) fail(QStringLiteral("a <groupHeader> az adatsáv előtt álljon"));
      if (!header && !data) fail(QStringLiteral("a <groupFooter> az adatsáv után álljon"));
      // Group headers and footers get the group's parent band as their parent, since a group is
      // not a band.
      slot = readBand(header ? BandType::GroupHeader : BandType::GroupFooter, page, parent,
                      style);
    } else if (n == u"data" || n == u"group") {
      if (data) fail(QStringLiteral("egy csoportban egy adatsáv (vagy belső csoport) lehet"));
      data = n == u"data" ? readData(page, parent, style, outer)
                          : readGroup(page, parent, style, outer);
    } else {
      fail(QStringLiteral("ismeretlen elem a csoportban: <%1> (groupHeader, data, group, "
                          "groupFooter)")
               .arg(n));
    }
  }
  if (!data) {
    currentObject_ = groupObject;
    fail(QStringLiteral("a csoportban nincs adatsáv (<data>)"), groupLine);
  }
  return data;
}

void TemplateReader::readBandContent(Band* band, ReportPage* page, const TextStyle& style) {
  // The style is stored on the band so that content written inside an <include> can later be read
  // with it.
  band->textStyle = style;
  while (xml_.readNextStartElement()) readBandElement(band, page, style);
}

void TemplateReader::readBandElement(Band* band, ReportPage* page, const TextStyle& style) {
  // Only data bands accept header, footer and nested data or groups; every band accepts objects,
  // one child band and includes.
  auto* data = band->bandType() == BandType::Data ? static_cast<DataBand*>(band) : nullptr;
  currentLine_ = int(xml_.lineNumber());
  currentObject_ = QStringLiteral("<%1>").arg(xml_.name());
  const QStringView n = xml_.name();
  if (isObjectElement(n)) {
    band->objects_.push_back(readObject(band, style));
  } else if (n == u"child") {
    if (band->child_) fail(QStringLiteral("egy sávnak egy <child> sávja lehet"));
    // The child band's parent is this band.
    band->child_ = readBand(BandType::Child, page, band, style);
  } else if (data && (n == u"header" || n == u"footer")) {
    Band*& slot = n == u"header" ? data->header : data->footer;
    if (slot) fail(QStringLiteral("az adatsávnak már van <%1> sávja").arg(n));
    slot = readBand(n == u"header" ? BandType::Header : BandType::Footer, page, band, style);
  } else if (data && n == u"data") {
    // Nested data bands and groups start with an empty group list: the groups enclosing the outer
    // band are not passed down.
    data->details.push_back(readData(page, band, style, {}));
  } else if (data && n == u"group") {
    data->details.push_back(readGroup(page, band, style, {}));
  } else if (n == u"include") {
    readInclude(page, band, style);
  } else {
    fail(QStringLiteral("ismeretlen elem a sávban: <%1>").arg(n));
  }
}

ReportObject* TemplateReader::readObject(Band* band, const TextStyle& inherited) {
  // Reads one object element; a memo is the only one with content, all the others must be empty.
  beginAttributes();
  const QStringView n = xml_.name();
  const int line = currentLine_;
  ReportObject* obj = nullptr;
  bool hasContent = false;
  if (n == u"memo") {
    auto* m = make<MemoObject>(attr("name"), line);
    geometry(m);
    m->style = fontAttributes(inherited);
    m->frame = frameAttributes(FrameStyle());
    m->fill = color("fill", QColor());
    m->displayFormat = attr("format");
    m->hideZeros = boolean("hideZeros", false);
    // Padding defaults come from the memo itself.
    m->padding = number("padding", m->padding);
    m->paddingTop = number("paddingTop", m->paddingTop);
    if (has("stretch")) {
      const QString s = attr("stretch").trimmed().toLower();
      if (s == u"none" || s == u"false") m->stretch = MemoObject::Stretch::None;
      else if (s == u"actual" || s == u"true") m->stretch = MemoObject::Stretch::Actual;
      else if (s == u"band") m->stretch = MemoObject::Stretch::ToBand;
      else fail(QStringLiteral("stretch=\"%1\": none, actual vagy band").arg(s));
    }
    // Presence is recorded here because setText is called even when the attribute is absent, and
    // the conflict with element content must still be found.
    const bool textAttr = has("text");
    m->setText(attr("text"));
    m->setVisible(boolean("visible", true));
    // Attributes are checked before the element text is read, since reading the text moves the
    // reader past the start element and its attributes.
    endAttributes();
    // ErrorOnUnexpectedElement turns any child element inside a memo into a reader error.
    const QString content = xml_.readElementText(QXmlStreamReader::ErrorOnUnexpectedElement);
    if (xml_.hasError()) fail(QStringLiteral("a memó szövegében nem lehet elem"));
    // Content of blanks only leaves the text attribute in place.
    if (!content.trimmed().isEmpty()) {
      if (textAttr) fail(QStringLiteral("a szöveg vagy a text tulajdonságban, vagy az elem "
                                        "tartalmában álljon, nem mindkettőben"));
      m->setText(dedentText(content));
    }
    hasContent = true;
    try {
      // The text is compiled only to check it; an error names the memo and points at its start
      // line.
      expr::compileText(m->text());
    } catch (const expr::ExprError& e) {
      currentObject_ = m->name().isEmpty() ? QStringLiteral("<memo>") : m->name();
      fail(e.message(), line);
    }
    obj = m;
  } else if (n == u"line") {
    auto* l = make<LineObject>(attr("name"), line);
    // A line may leave out width and height.
    geometry(l, false);
    l->lineWidth = number("lineWidth", l->lineWidth);
    l->color = color("color", l->color);
    l->stretchToBand = boolean("stretchToBand", false);
    l->setVisible(boolean("visible", true));
    obj = l;
  } else if (n == u"rect") {
    auto* r = make<RectObject>(attr("name"), line);
    geometry(r);
    // A rectangle's frame defaults to all four sides, unlike a memo's.
    FrameStyle all;
    all.left = all.top = all.right = all.bottom = true;
    r->frame = frameAttributes(all);
    r->fill = color("fill", QColor());
    r->stretchToBand = boolean("stretchToBand", false);
    r->setVisible(boolean("visible", true));
    obj = r;
  } else if (n == u"picture") {
    auto* p = make<PictureObject>(attr("name"), line);
    geometry(p);
    p->keepAspect = boolean("keepAspect", true);
    p->setVisible(boolean("visible", true));
    const QString file = attr("file");
    if (!file.isEmpty()) {
      // A relative picture path is taken from baseDir_, which inside an included piece is the
      // piece file's directory.
      const QString path = QFileInfo(file).isAbsolute() ? file : baseDir_ + u'/' + file;
      if (!p->loadFromFile(path)) fail(QStringLiteral("a kép nem olvasható: %1").arg(file));
    }
    obj = p;
  } else if (n == u"subreport") {
    auto* s = make<SubreportObject>(attr("name"), line);
    geometry(s);
    s->pageName = attr("page").trimmed();
    if (s->pageName.isEmpty()) fail(QStringLiteral("az alriportnak nincs oldala (page)"));
    s->setVisible(boolean("visible", true));
    obj = s;
  } else {  // rich
    auto* r = make<RichObject>(attr("name"), line);
    geometry(r);
    r->setVisible(boolean("visible", true));
    const QString file = attr("file");
    if (!file.isEmpty()) {
      const QString path = QFileInfo(file).isAbsolute() ? file : baseDir_ + u'/' + file;
      try {
        // A rich text load error is rethrown with this object's file, line and name.
        r->loadFromFile(path);
      } catch (const ReportError& e) {
        fail(e.reason());
      }
    }
    obj = r;
  }
  // For every object but a memo the attribute check runs here, after all getters, and any child
  // element fails.
  if (!hasContent) {
    endAttributes();
    if (xml_.readNextStartElement())
      fail(QStringLiteral("a(z) <%1> objektumnak nem lehet tartalma").arg(n));
  }
  obj->parent_ = band;
  return obj;
}

// ------------------------------------------------------------- <include>

namespace {

QString xmlEscaped(const QString& v) {
  // Values may land inside attribute values in either quote, so both quotes are escaped, and line
  // breaks and tabs become character references, so XML attribute normalisation does not turn them
  // into spaces.
  QString out = v.toHtmlEscaped();  // & < > "
  out.replace(u'\'', QStringLiteral("&#39;"));
  out.replace(u'\n', QStringLiteral("&#10;"));
  out.replace(u'\r', QStringLiteral("&#13;"));
  out.replace(u'\t', QStringLiteral("&#9;"));
  return out;
}

// A number as a template writes it (no exponent, no trailing zeros).
QString millimetres(double v) {
  // Rounds to three places, then drops trailing zeros and a bare point: 190 gives "190.000" and
  // then "190", and 62.5 gives "62.5".
  QString t = QString::number(v, 'f', 3);
  while (t.endsWith(u'0')) t.chop(1);
  if (t.endsWith(u'.')) t.chop(1);
  return t;
}

}  // namespace

void TemplateReader::readInclude(ReportPage* page, Band* band, const TextStyle& style) {
  beginAttributes();
  const int line = currentLine_;
  const QString pieceName = attr("piece").trimmed();
  const QString file = attr("file", QLatin1StringView(kHouseStyleFile)).trimmed();
  // every other attribute is a parameter of the piece (names ignore case)
  QHash<QString, QPair<QString, QString>> given;  // lower-case name → (name, value)
  // Every attribute besides piece and file is a parameter; its lower-cased name keeps the name as
  // written for messages.
  for (const QString& a : std::as_const(pendingAttributes_))
    given.insert(a.toLower(), {a, xml_.attributes().value(a).toString()});
  // Cleared so that endAttributes does not reject the parameters as unknown attributes.
  pendingAttributes_.clear();
  endAttributes();
  currentObject_ = QStringLiteral("<include piece=\"%1\">").arg(pieceName);
  if (pieceName.isEmpty()) {
    currentObject_ = QStringLiteral("<include>");
    fail(QStringLiteral("hiányzik a piece tulajdonság (a beillesztendő rész neve)"));
  }
  // At most 8 includes may nest, which also stops a piece that includes itself.
  if (includeDepth_ >= 8) fail(QStringLiteral("a beillesztések túl mélyen ágyazódnak egymásba"));

  const bool absolute = QFileInfo(file).isAbsolute();
  const QString path = absolute ? file : baseDir_ + u'/' + file;
  const QString dir = QFileInfo(fileName_).path();
  // shown is the file name as written, with the template's directory before it when relative;
  // messages and the inner reader use it as the piece's file name.
  const QString shown = absolute || dir == u"." || dir.isEmpty() ? file : dir + u'/' + file;
  QFile f(path);
  if (!f.open(QIODevice::ReadOnly))
    fail(QStringLiteral("a közös sablonrészek fájlja nem olvasható: %1").arg(shown));

  // The site links to the outer include's site, so an error deep inside pieces can show the whole
  // chain of includes.
  auto site = std::make_shared<IncludeSite>();
  site->file = fileName_;
  site->line = line;
  site->piece = pieceName;
  site->pieceFile = shown;
  site->outer = site_;
  auto pieceFail = [&](const QString& reason, int atLine, const QString& object) {
    throw locatedError(reason, site.get(), shown, atLine, object);
  };

  // Pieces are escaped like templates, so they can hold references in angle brackets too.
  QString text = QString::fromUtf8(escapeReferences(f.readAll()));

  // where the piece's content lies in the shared file, and its parameters
  qsizetype from = -1, to = -1;
  int pieceIndex = -1;
  QStringList declared;
  QStringList names;
  {
    QXmlStreamReader scan(text);
    if (scan.readNextStartElement()) {
      if (scan.name() != u"pieces")
        pieceFail(QStringLiteral("a közös fájl gyökéreleme <pieces> legyen"),
                  int(scan.lineNumber()), QStringLiteral("<%1>").arg(scan.name()));
      int index = 0;
      while (scan.readNextStartElement()) {
        if (scan.name() != u"piece")
          pieceFail(QStringLiteral("a <pieces> alatt csak <piece> állhat"), int(scan.lineNumber()),
                    QStringLiteral("<%1>").arg(scan.name()));
        const QString name = scan.attributes().value(QStringLiteral("name")).toString().trimmed();
        names << name;
        // The first piece whose name matches ignoring case is used and later ones are ignored; all
        // names are collected for the error message.
        if (pieceIndex < 0 && name.compare(pieceName, Qt::CaseInsensitive) == 0) {
          pieceIndex = index;
          declared = scan.attributes()
                         .value(QStringLiteral("parameters"))
                         .toString()
                         .split(QRegularExpression(QStringLiteral("[\\s,]+")), Qt::SkipEmptyParts);
          // After its start tag has been read, the offset lies just past that tag's '>'.
          from = scan.characterOffset();
          scan.skipCurrentElement();
          const qsizetype end = scan.characterOffset();
          // to is the last "</" before the end of the element, which is the start of </piece>.
          to = text.lastIndexOf(u"</", end - 1);
          if (to < from) to = from;  // <piece name="x"/>
        } else {
          scan.skipCurrentElement();
        }
        ++index;
      }
    }
    if (scan.hasError())
      pieceFail(QStringLiteral("hibás XML: %1").arg(scan.errorString()), int(scan.lineNumber()),
                QString());
  }
  // The message lists every piece name found in the file.
  if (pieceIndex < 0)
    fail(QStringLiteral("nincs ilyen rész a(z) %1 fájlban (van: %2)")
             .arg(shown, names.join(QStringLiteral(", "))));

  // parameters: the declared ones must be given; the page's body width is
  // known to every piece as pageWidth
  QHash<QString, QString> values;  // lower-case name → value
  // Every piece knows pageWidth, the page's body width; a pageWidth given on the <include>
  // replaces it, as it is inserted afterwards.
  values.insert(QStringLiteral("pagewidth"), millimetres(page->bodyWidth()));
  QStringList declaredLower;
  for (const QString& d : declared) declaredLower << d.toLower();
  // Each given parameter must be declared by the piece, ignoring case, except pageWidth.
  for (auto it = given.cbegin(); it != given.cend(); ++it) {
    if (!declaredLower.contains(it.key()) && it.key() != u"pagewidth")
      fail(QStringLiteral("ismeretlen paraméter: %1 (a(z) %2 rész paraméterei: %3)")
               .arg(it.value().first, pieceName,
                    declared.isEmpty() ? QStringLiteral("nincs") : declared.join(u", ")));
    values.insert(it.key(), it.value().second);
  }
  // And each declared parameter must be given.
  for (const QString& d : declared)
    if (!given.contains(d.toLower()))
      fail(QStringLiteral("hiányzik a(z) %1 paraméter").arg(d));

  // ${name} in the piece: the parameter's value, written as XML text;
  // ${name-60}, ${name/2}: a number worked out from a numeric one
  static const QRegularExpression placeholder(QStringLiteral(
      "\\$\\{\\s*([A-Za-z_][A-Za-z0-9_]*)\\s*(?:([-+*/])\\s*([0-9]+(?:[.,][0-9]+)?)\\s*)?\\}"));
  // Only the piece's own content is filled; placeholders elsewhere in the shared file are left
  // alone.
  const QString body = text.mid(from, to - from);
  QString filled;
  qsizetype last = 0;
  for (auto m = placeholder.globalMatch(body); m.hasNext();) {
    const QRegularExpressionMatch hit = m.next();
    const QString key = hit.captured(1).toLower();
    // The line counts newlines from the top of the shared file, so the message points into that
    // file.
    const int hitLine = int(text.left(from + hit.capturedStart()).count(u'\n')) + 1;
    const QString pieceObject = QStringLiteral("<piece name=\"%1\">").arg(pieceName);
    // Only pageWidth and the given (and so declared) parameters can be used.
    if (!values.contains(key))
      pieceFail(QStringLiteral("a rész nem sorolja fel ezt a paramétert: %1 (parameters)")
                    .arg(hit.captured(0)),
                hitLine, pieceObject);
    QString value = values.value(key);
    // With pageWidth 190, ${pageWidth-60} gives 130 and ${pageWidth/3} gives 63.333; the parameter
    // must be a number, a decimal comma allowed.
    if (!hit.captured(2).isEmpty()) {
      bool ok = false;
      double a = QString(value).replace(u',', u'.').trimmed().toDouble(&ok);
      const double b = hit.captured(3).replace(u',', u'.').toDouble();
      if (!ok)
        pieceFail(QStringLiteral("%1: a(z) %2 paraméter nem szám: %3")
                      .arg(hit.captured(0), hit.captured(1), value),
                  hitLine, pieceObject);
      const QChar op = hit.captured(2).at(0);
      if (op == u'/' && b == 0)
        pieceFail(QStringLiteral("%1: osztás nullával").arg(hit.captured(0)), hitLine, pieceObject);
      a = op == u'+' ? a + b : op == u'-' ? a - b : op == u'*' ? a * b : a / b;
      value = millimetres(a);
    }
    filled += body.mid(last, hit.capturedStart() - last);
    filled += xmlEscaped(value);
    last = hit.capturedEnd();
  }
  filled += body.mid(last);
  // The rest of the shared file is kept around the filled piece, so the inner reader's line
  // numbers count from the top of that file.
  const QByteArray pieceText = (text.left(from) + filled + text.mid(to)).toUtf8();

  // the piece's elements, read as if they stood here
  QXmlStreamReader inner(pieceText);
  // The inner reader writes into the same template, so its objects and names join the same lists,
  // while its file name, base directory, include site and depth are the piece's.
  TemplateReader r(inner, t_);
  r.fileName_ = shown;
  r.baseDir_ = QFileInfo(path).absolutePath();
  r.site_ = site;
  r.includeDepth_ = includeDepth_ + 1;
  std::vector<Band*> made;
  // The root was already checked by the scan above.
  inner.readNextStartElement();  // <pieces>
  // Pieces are counted in the same order as in the scan, so pieceIndex finds the same element.
  for (int index = 0; inner.readNextStartElement(); ++index) {
    if (index != pieceIndex) {
      inner.skipCurrentElement();
      continue;
    }
    while (inner.readNextStartElement()) {
      // Inside a band the piece's children are read as band elements; on a page they are page
      // elements, and the bands they make are collected.
      if (band) {
        r.readBandElement(band, page, style);
      } else if (Band* b = r.readPageElement(page, style)) {
        made.push_back(b);
      }
    }
    break;
  }
  if (inner.hasError()) r.fail(QString());

  // objects written inside <include> go on the band the piece makes
  while (xml_.readNextStartElement()) {
    currentLine_ = int(xml_.lineNumber());
    currentObject_ = QStringLiteral("<include piece=\"%1\">").arg(pieceName);
    // Allowed only when the include stands on a page and the piece gave exactly one band.
    if (band || made.size() != 1)
      fail(QStringLiteral("az <include> elemben csak akkor állhat tartalom, ha a rész egyetlen "
                          "sávot ad az oldalnak"));
    // The band's own style is used, so these objects inherit what the piece set on it.
    readBandElement(made.front(), page, made.front()->textStyle);
  }
}

}  // namespace platform::report
