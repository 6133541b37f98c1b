#include "Rtf.h"

#include <QColor>
#include <QFile>
#include <QList>
#include <QRegularExpression>
#include <QTextBlock>
#include <QTextBlockFormat>
#include <QTextCharFormat>
#include <QTextCursor>
#include <QTextDocument>
#include <QTextOption>

#include <vector>

#include "PrintFaces.h"
#include "Report.h"
#include "SaveFile.h"

namespace platform::report::rtf {

namespace {

// Upper halves (0x80..0xFF) of the two Windows code pages a Hungarian
// office meets. 0 marks a byte the code page leaves undefined.
const char16_t kCp1250[128] = {
    0x20AC, 0,      0x201A, 0,      0x201E, 0x2026, 0x2020, 0x2021,  // 80
    0,      0x2030, 0x0160, 0x2039, 0x015A, 0x0164, 0x017D, 0x0179,  // 88
    0,      0x2018, 0x2019, 0x201C, 0x201D, 0x2022, 0x2013, 0x2014,  // 90
    0,      0x2122, 0x0161, 0x203A, 0x015B, 0x0165, 0x017E, 0x017A,  // 98
    0x00A0, 0x02C7, 0x02D8, 0x0141, 0x00A4, 0x0104, 0x00A6, 0x00A7,  // A0
    0x00A8, 0x00A9, 0x015E, 0x00AB, 0x00AC, 0x00AD, 0x00AE, 0x017B,  // A8
    0x00B0, 0x00B1, 0x02DB, 0x0142, 0x00B4, 0x00B5, 0x00B6, 0x00B7,  // B0
    0x00B8, 0x0105, 0x015F, 0x00BB, 0x013D, 0x02DD, 0x013E, 0x017C,  // B8
    0x0154, 0x00C1, 0x00C2, 0x0102, 0x00C4, 0x0139, 0x0106, 0x00C7,  // C0
    0x010C, 0x00C9, 0x0118, 0x00CB, 0x011A, 0x00CD, 0x00CE, 0x010E,  // C8
    0x0110, 0x0143, 0x0147, 0x00D3, 0x00D4, 0x0150, 0x00D6, 0x00D7,  // D0
    0x0158, 0x016E, 0x00DA, 0x0170, 0x00DC, 0x00DD, 0x0162, 0x00DF,  // D8
    0x0155, 0x00E1, 0x00E2, 0x0103, 0x00E4, 0x013A, 0x0107, 0x00E7,  // E0
    0x010D, 0x00E9, 0x0119, 0x00EB, 0x011B, 0x00ED, 0x00EE, 0x010F,  // E8
    0x0111, 0x0144, 0x0148, 0x00F3, 0x00F4, 0x0151, 0x00F6, 0x00F7,  // F0
    0x0159, 0x016F, 0x00FA, 0x0171, 0x00FC, 0x00FD, 0x0163, 0x02D9,  // F8
};

// In this code page only 0x80..0x9F differ from Latin-1, so decodeByte maps 0xA0 and above to
// themselves.
const char16_t kCp1252High[32] = {
    0x20AC, 0,      0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021,  // 80
    0x02C6, 0x2030, 0x0160, 0x2039, 0x0152, 0,      0x017D, 0,       // 88
    0,      0x2018, 0x2019, 0x201C, 0x201D, 0x2022, 0x2013, 0x2014,  // 90
    0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0,      0x017E, 0x0178,  // 98
};

// ------------------------------------------------------------------ lexer

struct Token {
  // Open and Close are the group braces, Word is a control word with an optional numeric
  // parameter, Symbol is a backslash and one non-letter, Hex is a \'xx byte, Text is a literal
  // byte, and End is the end of input.
  enum Type { Open, Close, Word, Symbol, Hex, Text, End } type = End;
  QByteArray word;   // Word
  bool hasParam = false;
  int param = 0;
  unsigned char ch = 0;  // Symbol, Hex, Text
  // The range includes the backslash and the delimiting space, so replacing it in fillTemplate
  // removes the whole escape.
  int start = 0, end = 0;  // source bytes [start, end)
};

class Lexer {
 public:
  explicit Lexer(const QByteArray& s) : s_(s) {}

  // Returns one token per call; CR, LF and NUL bytes outside control words are dropped here
  // because RTF gives them no text.
  Token next() {
    for (;;) {
      Token t;
      t.start = p_;
      if (p_ >= s_.size()) {
        t.type = Token::End;
        t.end = p_;
        return t;
      }
      const unsigned char c = uchar(s_[p_]);
      if (c == '{') { t.type = Token::Open; t.end = ++p_; return t; }
      if (c == '}') { t.type = Token::Close; t.end = ++p_; return t; }
      if (c == '\r' || c == '\n' || c == 0) { ++p_; continue; }
      if (c != '\\') {
        t.type = Token::Text;
        t.ch = c;
        t.end = ++p_;
        return t;
      }
      ++p_;
      if (p_ >= s_.size()) { t.type = Token::End; t.end = p_; return t; }
      const unsigned char d = uchar(s_[p_]);
      // A control word is letters followed by an optional signed decimal parameter: "\fs24 " gives
      // word fs with param 24 and consumes the space, and "\li-360" gives param -360.
      if (std::isalpha(d)) {
        const int ws = p_;
        while (p_ < s_.size() && std::isalpha(uchar(s_[p_]))) ++p_;
        t.type = Token::Word;
        t.word = s_.mid(ws, p_ - ws);
        int ps = p_;
        if (p_ < s_.size() && (s_[p_] == '-' || std::isdigit(uchar(s_[p_])))) {
          ++p_;
          while (p_ < s_.size() && std::isdigit(uchar(s_[p_]))) ++p_;
          bool ok = false;
          t.param = s_.mid(ps, p_ - ps).toInt(&ok);
          // A lone "-" with no digits fails toInt, so hasParam stays false but the minus is still
          // consumed.
          t.hasParam = ok;
        }
        if (p_ < s_.size() && s_[p_] == ' ') ++p_;  // the delimiter belongs to the word
        // \binN is followed by N raw bytes that may hold braces or backslashes; jumping over them,
        // clamped to the input's end, keeps them from being read as tokens.
        if (t.word == "bin" && t.hasParam && t.param > 0)
          p_ = std::min<int>(int(s_.size()), p_ + t.param);  // binary data: skipped
        t.end = p_;
        return t;
      }
      // For \'xx, up to two characters are consumed whether or not they are valid hex; invalid hex
      // yields a Symbol '?' instead of a byte.
      if (d == '\'') {
        ++p_;
        const QByteArray hex = s_.mid(p_, 2);
        bool ok = false;
        const int v = hex.toInt(&ok, 16);
        p_ += int(hex.size());
        t.type = ok ? Token::Hex : Token::Symbol;
        t.ch = ok ? uchar(v) : '?';
        t.end = p_;
        return t;
      }
      if (d == '\r' || d == '\n') {  // "\<newline>" is a paragraph mark
        ++p_;
        t.type = Token::Word;
        t.word = "par";
        t.end = p_;
        return t;
      }
      // Any other character after a backslash is a control symbol such as \{ or \~, and
      // specialChar decides what it prints.
      t.type = Token::Symbol;
      t.ch = d;
      t.end = ++p_;
      return t;
    }
  }

 private:
  // This holds a reference, so the byte array must outlive the lexer.
  const QByteArray& s_;
  int p_ = 0;
};

// Destinations whose content is not part of the visible text.
bool isSkippedDestination(const QByteArray& w) {
  // When one of these words appears, the reader marks the current group state as skipped, and
  // everything up to the group's closing brace is dropped with it.
  static const char* const words[] = {
      "stylesheet", "info",      "pict",        "header",      "headerl",    "headerr",
      "headerf",    "footer",    "footerl",     "footerr",     "footerf",    "footnote",
      "fldinst",    "object",    "listtable",   "listoverridetable",         "rsidtbl",
      "generator",  "xmlnstbl",  "themedata",   "colorschememapping",        "latentstyles",
      "datastore",  "shp",       "pn",          "template",    "filetbl",    "revtbl",
      "userprops",  "mmathPr",   "ftnsep",      "ftnsepc",     "ftncn",      "aftnsep",
      "aftnsepc",   "aftncn",    "falt",        "panose",      "bkmkstart",  "bkmkend",
      "annotation", "atnid",     "atnauthor",   "xe",          "tc",         "nonshppict",
      "protusertbl", "pgdsctbl", "defchp",      "defpap",      "wgrffmtfilter",
      "operator",   "author",    "title",       "subject",     "company",    "doccomm",
      "keywords",
  };
  for (const char* s : words)
    if (w == s) return true;
  return false;
}

// A character produced by a control word or symbol, or 0 for none.
char16_t specialChar(const Token& t) {
  if (t.type == Token::Symbol) {
    switch (t.ch) {
      case '\\': return u'\\';
      case '{': return u'{';
      case '}': return u'}';
      case '~': return 0x00A0;
      // \~ is a no-break space and \_ a non-breaking hyphen.
      case '_': return 0x2011;
      default: return 0;
    }
  }
  const QByteArray& w = t.word;
  // \cell becomes a tab and \row ends the paragraph, so a table row comes out as one tab-separated
  // line.
  if (w == "tab" || w == "cell") return u'\t';
  if (w == "line") return 0x2028;
  if (w == "emdash") return 0x2014;
  if (w == "endash") return 0x2013;
  if (w == "lquote") return 0x2018;
  if (w == "rquote") return 0x2019;
  if (w == "ldblquote") return 0x201C;
  if (w == "rdblquote") return 0x201D;
  if (w == "bullet") return 0x2022;
  if (w == "emspace" || w == "enspace" || w == "qmspace") return u' ';
  return 0;
}

bool isParagraphEnd(const QByteArray& w) {
  return w == "par" || w == "sect" || w == "page" || w == "row";
}

// Maps an \fcharset value to a Windows code page; any other value, including a font with no
// charset (-1), uses the document's \ansicpg.
int codePageOfCharset(int charset, int docCodePage) {
  switch (charset) {
    case 238: return 1250;
    case 204: return 1251;
    case 161: return 1253;
    case 162: return 1254;
    case 186: return 1257;
    default: return docCodePage;
  }
}

// ------------------------------------------------------------------ reader

struct CharState {
  bool bold = false, italic = false, underline = false, strike = false;
  // The size is in half points, the unit of \fs; 24 is 12 pt.
  int halfPoints = 24;
  int font = -1;  // -1: the default font
  // This is an index into the colour table; charFormat never applies 0.
  int color = 0;
  bool operator==(const CharState&) const = default;
};

struct ParaState {
  Qt::Alignment align = Qt::AlignLeft;
  // Indents and spacing stay in twips as read and are converted only when the block is written.
  int li = 0, ri = 0, fi = 0, sb = 0, sa = 0;  // twips
  QList<QTextOption::Tab> tabs;
  // The type set by \tqr, \tqc or \tqdec applies to the next \tx or \tb only and then resets to
  // left.
  QTextOption::TabType nextTabType = QTextOption::LeftTab;
};

struct State {
  CharState c;
  ParaState p;
  // A nested group copies its parent's dest, so every group inside a skipped destination is
  // skipped too.
  enum Dest { Text, Skip, FontTable, ColorTable } dest = Text;
  int uc = 1;
};

struct Font {
  QString name;
  int charset = -1;
  faces::Kind kind = faces::Kind::Unknown;  // \froman, \fswiss, \fmodern
};

class Reader {
 public:
  Reader(const QByteArray& s, QTextDocument* doc) : lex_(s), doc_(doc), cursor_(doc) {}

  void run() {
    doc_->clear();
    cursor_ = QTextCursor(doc_);
    stack_.push_back(State());
    int skip = 0;  // fallback characters of a \u still to skip
    for (;;) {
      const Token t = lex_.next();
      if (t.type == Token::End) break;
      // The reference is taken before any push or pop; the Open and Close branches return to the
      // loop without using it, because push_back may reallocate the vector.
      State& st = stack_.back();
      if (t.type == Token::Open) {
        skip = 0;
        stack_.push_back(stack_.back());
        continue;
      }
      if (t.type == Token::Close) {
        skip = 0;
        // A font entry without a trailing ; still gets its name when its group closes. The base
        // state is never popped, so a stray closing brace cannot empty the stack.
        if (stack_.back().dest == State::FontTable) finishFontName();
        if (stack_.size() > 1) stack_.pop_back();
        continue;
      }
      if (skip > 0 && t.type != Token::Open && t.type != Token::Close) {
        --skip;
        continue;
      }
      // This comes after the brace handling, so groups nested in a skipped destination are still
      // counted and its closing brace still pops the state.
      if (st.dest == State::Skip) continue;

      // \* marks a destination a reader may ignore when it does not know the word after it; this
      // reader ignores every such destination.
      if (t.type == Token::Symbol && t.ch == '*') {
        st.dest = State::Skip;  // an optional destination nobody here knows
        continue;
      }
      if (t.type == Token::Word) {
        const QByteArray& w = t.word;
        if (isSkippedDestination(w)) {
          st.dest = State::Skip;
          continue;
        }
        if (st.dest == State::FontTable) {
          fontTableWord(t);
          continue;
        }
        if (st.dest == State::ColorTable) {
          // The components stay until the ; that ends the entry. Any control word marks the entry
          // as set; an entry with none, such as a table's leading ;, is stored as an invalid
          // colour.
          if (w == "red") color_.setRed(t.param);
          else if (w == "green") color_.setGreen(t.param);
          else if (w == "blue") color_.setBlue(t.param);
          colorSet_ = true;
          continue;
        }
        if (w == "fonttbl") { st.dest = State::FontTable; continue; }
        if (w == "colortbl") { st.dest = State::ColorTable; continue; }
        if (w == "u" && t.hasParam) {
          int code = t.param;
          if (code < 0) code += 65536;
          addChar(QChar(char16_t(code)));
          skip = st.uc;
          continue;
        }
        if (const char16_t c = specialChar(t)) {
          addChar(QChar(c));
          continue;
        }
        // \par, \sect, \page and \row all close the paragraph with the paragraph state current at
        // that point.
        if (isParagraphEnd(w)) {
          endParagraph(st.p);
          continue;
        }
        controlWord(st, t);
        continue;
      }
      if (t.type == Token::Symbol) {
        if (const char16_t c = specialChar(t)) addChar(QChar(c));
        continue;  // \- (optional hyphen), \| \: and the like print nothing
      }
      // text and \'xx bytes
      if (st.dest == State::FontTable) {
        if (t.ch == ';') finishFontName();
        else fontName_ += decodeByte(t.ch, docCodePage_);
        continue;
      }
      if (st.dest == State::ColorTable) {
        if (t.ch == ';') {
          colors_ << (colorSet_ ? color_ : QColor());
          color_ = QColor(0, 0, 0);
          colorSet_ = false;
        }
        continue;
      }
      if (t.type == Token::Text && t.ch == '\t') {
        addChar(QChar(u'\t'));
        continue;
      }
      // Every other byte, \'xx included, is decoded with the code page of the font in effect.
      addChar(decodeByte(t.ch, codePageNow(st)));
    }
    // Text after the last paragraph mark still becomes a final paragraph, using the paragraph
    // state of its last character.
    if (!runs_.isEmpty()) endParagraph(para_);
  }

 private:
  struct Run {
    QString text;
    CharState c;
  };

  // Uses the current \f, else \deff; a font missing from the table uses the document's code page.
  int codePageNow(const State& st) const {
    const int f = st.c.font >= 0 ? st.c.font : defaultFont_;
    const auto it = fonts_.constFind(f);
    if (it != fonts_.constEnd()) return codePageOfCharset(it->charset, docCodePage_);
    return docCodePage_;
  }

  void fontTableWord(const Token& t) {
    // \fN starts a new entry: the previous name is finished first, and fonts_[N] is created even
    // if no name or charset follows.
    if (t.word == "f" && t.hasParam) {
      finishFontName();
      fontIndex_ = t.param;
      fonts_[fontIndex_];
    } else if (t.word == "fcharset" && fontIndex_ >= 0) {
      fonts_[fontIndex_].charset = t.param;
    } else if (fontIndex_ >= 0 && (t.word == "froman" || t.word == "fswiss" || t.word == "fmodern")) {
      fonts_[fontIndex_].kind = t.word == "froman"   ? faces::Kind::Serif
                                : t.word == "fswiss" ? faces::Kind::Sans
                                                     : faces::Kind::Mono;
    }
  }

  void finishFontName() {
    // Only the first non-blank name of an entry is kept, trimmed of surrounding spaces.
    if (fontIndex_ >= 0 && !fontName_.trimmed().isEmpty() && fonts_[fontIndex_].name.isEmpty())
      fonts_[fontIndex_].name = fontName_.trimmed();
    fontName_.clear();
  }

  void controlWord(State& st, const Token& t) {
    const QByteArray& w = t.word;
    // A toggle word with no parameter or a nonzero one switches on, so \b sets bold and \b0 clears
    // it.
    const bool on = !t.hasParam || t.param != 0;
    CharState& c = st.c;
    ParaState& p = st.p;
    // \ansicpg with no positive parameter leaves the code page unchanged.
    if (w == "ansicpg") docCodePage_ = t.param > 0 ? t.param : docCodePage_;
    else if (w == "deff") defaultFont_ = t.param;
    else if (w == "uc") st.uc = std::max(0, t.param);
    else if (w == "b") c.bold = on;
    else if (w == "i") c.italic = on;
    else if (w == "ul" || w == "uld" || w == "uldb" || w == "ulw" || w == "uldash" ||
             w == "ulth" || w == "ulwave")
      c.underline = on;
    else if (w == "ulnone") c.underline = false;
    else if (w == "strike") c.strike = on;
    else if (w == "fs") c.halfPoints = t.hasParam && t.param > 0 ? t.param : 24;
    else if (w == "f") c.font = t.param;
    else if (w == "cf") c.color = t.param;
    else if (w == "plain") c = CharState();
    else if (w == "pard") p = ParaState();
    else if (w == "ql") p.align = Qt::AlignLeft;
    else if (w == "qc") p.align = Qt::AlignHCenter;
    else if (w == "qr") p.align = Qt::AlignRight;
    else if (w == "qj") p.align = Qt::AlignJustify;
    else if (w == "li") p.li = t.param;
    else if (w == "ri") p.ri = t.param;
    else if (w == "fi") p.fi = t.param;
    else if (w == "sb") p.sb = t.param;
    else if (w == "sa") p.sa = t.param;
    else if (w == "tqr") p.nextTabType = QTextOption::RightTab;
    else if (w == "tqc") p.nextTabType = QTextOption::CenterTab;
    else if (w == "tqdec") p.nextTabType = QTextOption::DelimiterTab;
    else if (w == "tx" || w == "tb") {
      // The position is converted from twips to pixels, so \tx1440 gives a stop at 96; decimal
      // tabs align on a comma.
      QTextOption::Tab tab(twips(t.param), p.nextTabType,
                           p.nextTabType == QTextOption::DelimiterTab ? QChar(u',') : QChar());
      p.tabs << tab;
      p.nextTabType = QTextOption::LeftTab;
    }
    // everything else (page setup, list levels, revision marks ...) is ignored
  }

  // There are 1440 twips per inch and 96 pixels per inch, so a twip is 1/15 pixel and 720 twips
  // give 48.
  static qreal twips(int tw) { return qreal(tw) / 15.0; }  // 1/96 inch

  void addChar(QChar ch) {
    const CharState& c = stack_.back().c;
    // A new run starts whenever the character state differs from the last run's, so each run has
    // one format.
    if (runs_.isEmpty() || !(runs_.last().c == c)) runs_.push_back(Run{QString(), c});
    runs_.last().text += ch;
    // The paragraph state is recorded at every character, so the final flush in run() uses the
    // state of the last text rather than the base state left after groups close.
    para_ = stack_.back().p;
  }

  QTextCharFormat charFormat(const CharState& c) const {
    QTextCharFormat f;
    const int fi = c.font >= 0 ? c.font : defaultFont_;
    const auto it = fonts_.constFind(fi);
    // the face it is printed in (a word processor's Arial in Liberation
    // Sans ...); without a font of its own the document's default
    if (it != fonts_.constEnd() && !it->name.isEmpty())
      f.setFontFamilies({faces::printFace(it->name, it->kind)});
    // 21 half points, for example, gives 10.5 pt.
    f.setFontPointSize(c.halfPoints / 2.0);
    f.setFontWeight(c.bold ? QFont::Bold : QFont::Normal);
    f.setFontItalic(c.italic);
    f.setFontUnderline(c.underline);
    f.setFontStrikeOut(c.strike);
    // Index 0, an index past the table and an invalid entry all leave the document's default
    // colour.
    if (c.color > 0 && c.color < colors_.size() && colors_[c.color].isValid())
      f.setForeground(colors_[c.color]);
    return f;
  }

  // The paragraph takes the properties in effect at its end.
  void endParagraph(const ParaState& p) {
    QTextBlockFormat bf;
    bf.setAlignment(p.align);
    bf.setLeftMargin(twips(p.li));
    bf.setRightMargin(twips(p.ri));
    bf.setTextIndent(twips(p.fi));
    bf.setTopMargin(twips(p.sb));
    bf.setBottomMargin(twips(p.sa));
    if (!p.tabs.isEmpty()) bf.setTabPositions(p.tabs);
    // A cleared document already holds one empty block, so the first paragraph formats that block
    // instead of inserting a second one after it.
    if (firstBlock_) {
      cursor_.setBlockFormat(bf);
      firstBlock_ = false;
    } else {
      cursor_.insertBlock(bf);
    }
    // an empty paragraph keeps the height of its font
    cursor_.setBlockCharFormat(charFormat(runs_.isEmpty() ? stack_.back().c : runs_.first().c));
    for (const Run& r : runs_) cursor_.insertText(r.text, charFormat(r.c));
    runs_.clear();
  }

  Lexer lex_;
  QTextDocument* doc_;
  QTextCursor cursor_;
  std::vector<State> stack_;
  bool firstBlock_ = true;
  // This code page is used until \ansicpg sets another.
  int docCodePage_ = 1250;
  // The font to use when no \deff is given.
  int defaultFont_ = 0;
  QHash<int, Font> fonts_;
  int fontIndex_ = -1;
  QString fontName_;
  QList<QColor> colors_;
  QColor color_{0, 0, 0};
  bool colorSet_ = false;
  QList<Run> runs_;
  ParaState para_;
};

}  // namespace

// ASCII passes through unchanged. For 1252 only 0x80..0x9F go through its table; any other code
// page is read with the 1250 table. A byte whose entry is 0 comes back as the code unit with the
// same number.
QChar decodeByte(unsigned char b, int codePage) {
  if (b < 0x80) return QChar(char16_t(b));
  if (codePage == 1252) {
    if (b >= 0xA0) return QChar(char16_t(b));
    const char16_t c = kCp1252High[b - 0x80];
    return QChar(c ? c : char16_t(b));
  }
  const char16_t c = kCp1250[b - 0x80];
  return QChar(c ? c : char16_t(b));
}

// A reverse lookup by linear search over the 1250 table. It returns 0 for a character the code
// page cannot encode, and escapeText only uses results of 0x80 and above.
unsigned char encode1250(QChar c) {
  const char16_t u = c.unicode();
  if (u < 0x80) return uchar(u);
  for (int i = 0; i < 128; ++i)
    if (kCp1250[i] == u) return uchar(0x80 + i);
  return 0;
}

void read(const QByteArray& rtf, QTextDocument* doc) {
  Reader r(rtf, doc);
  r.run();
}

QString plainText(const QByteArray& rtfData) {
  QTextDocument doc;
  read(rtfData, &doc);
  QStringList blocks;  // block by block: toPlainText() would turn no-break spaces into spaces
  for (QTextBlock b = doc.begin(); b.isValid(); b = b.next()) blocks << b.text();
  QString t = blocks.join(u'\n');
  // Manual line breaks (\line) also become newlines, so the result has one line per paragraph or
  // break.
  t.replace(QChar(0x2028), u'\n');
  return t;
}

QByteArray escapeText(const QString& text) {
  QByteArray out;
  out.reserve(text.size() + 16);
  for (const QChar ch : text) {
    const char16_t u = ch.unicode();
    if (u == u'\\' || u == u'{' || u == u'}') {
      out += '\\';
      out += char(u);
    } else if (u == u'\n' || u == 0x2028) {
      out += "\\line ";
    } else if (u == u'\t') {
      out += "\\tab ";
    } else if (u == u'\r') {
      continue;
    } else if (u >= 0x20 && u < 0x7F) {
      out += char(u);
    } else {
      out += "\\u";
      out += QByteArray::number(u > 32767 ? int(u) - 65536 : int(u));
      const unsigned char fb = encode1250(ch);
      if (fb >= 0x80) {
        out += "\\'";
        out += QByteArray::number(fb, 16).rightJustified(2, '0');
      } else {
        out += '?';
      }
    }
  }
  return out;
}

QByteArray fillTemplate(const QByteArray& src, const Resolver& resolve) {
  // the visible text with the source bytes of each character
  struct Src {
    int start, end;
  };
  QString text;
  std::vector<Src> where;
  struct G {
    bool skip = false;
    int uc = 1;
  };
  std::vector<G> stack{G()};
  Lexer lex(src);
  int skip = 0;
  int docCodePage = 1250;
  auto add = [&](QChar c, int s, int e) {
    text += c;
    where.push_back({s, e});
  };
  for (;;) {
    const Token t = lex.next();
    if (t.type == Token::End) break;
    if (t.type == Token::Open) {
      skip = 0;
      stack.push_back(stack.back());
      continue;
    }
    if (t.type == Token::Close) {
      skip = 0;
      if (stack.size() > 1) stack.pop_back();
      continue;
    }
    G& g = stack.back();
    if (skip > 0) {
      --skip;
      if (!where.empty()) where.back().end = t.end;  // the fallback goes with its \u
      continue;
    }
    if (g.skip) continue;
    if (t.type == Token::Symbol && t.ch == '*') {
      g.skip = true;
      continue;
    }
    if (t.type == Token::Word) {
      // Font and colour tables are skipped here as well, so their names and semicolons never join
      // the text a placeholder could match.
      if (isSkippedDestination(t.word) || t.word == "fonttbl" || t.word == "colortbl") {
        g.skip = true;
        continue;
      }
      // Every byte is decoded with the document's code page, not per font.
      if (t.word == "ansicpg" && t.param > 0) docCodePage = t.param;
      if (t.word == "uc") g.uc = std::max(0, t.param);
      if (t.word == "u" && t.hasParam) {
        int code = t.param;
        if (code < 0) code += 65536;
        add(QChar(char16_t(code)), t.start, t.end);
        skip = g.uc;
        continue;
      }
      // Paragraph ends become \n in the text, and the pattern excludes \n, so a placeholder cannot
      // span paragraphs.
      if (const char16_t c = specialChar(t)) add(QChar(c), t.start, t.end);
      else if (isParagraphEnd(t.word)) add(QChar(u'\n'), t.start, t.end);
      continue;
    }
    if (t.type == Token::Symbol) {
      if (const char16_t c = specialChar(t)) add(QChar(c), t.start, t.end);
      continue;
    }
    add(decodeByte(t.ch, docCodePage), t.start, t.end);
  }

  struct Edit {
    int start, end;
    QByteArray with;
  };
  std::vector<Edit> edits;
  // A placeholder is [name] with no bracket or newline inside; the name is trimmed before it is
  // resolved.
  static const QRegularExpression placeholder(QStringLiteral("\\[([^\\[\\]\\n]+)\\]"));
  auto it = placeholder.globalMatch(text);
  while (it.hasNext()) {
    const QRegularExpressionMatch m = it.next();
    const std::optional<QString> value = resolve(m.captured(1).trimmed());
    // A name the resolver does not know stays in the output unchanged.
    if (!value) continue;
    QByteArray esc = escapeText(*value);
    if (esc.contains("\\u")) esc = "{\\uc1 " + esc + "}";
    const int first = int(m.capturedStart());
    // The whole value replaces the bytes of the opening bracket, and each other matched character
    // is deleted. Control words between the matched characters belong to no character and stay, so
    // formatting inside a placeholder remains while its text is removed.
    edits.push_back({where[size_t(first)].start, where[size_t(first)].end, esc});
    for (int i = first + 1; i < m.capturedEnd(); ++i)
      edits.push_back({where[size_t(i)].start, where[size_t(i)].end, QByteArray()});
  }
  QByteArray out = src;
  // Edits are applied from the highest offset down, so each replacement leaves the earlier offsets
  // valid; each range belongs to one character, so no two overlap.
  std::sort(edits.begin(), edits.end(), [](const Edit& a, const Edit& b) { return a.start > b.start; });
  for (const Edit& e : edits) out.replace(e.start, e.end - e.start, e.with);
  return out;
}

void fillTemplateFile(const QString& templatePath, const QString& outPath, const Resolver& resolve) {
  QFile in(templatePath);
  if (!in.open(QIODevice::ReadOnly))
    throw ReportError(QStringLiteral("Az RTF sablon nem olvasható: %1 (%2)").arg(templatePath, in.errorString()));
  const QByteArray filled = fillTemplate(in.readAll(), resolve);
  QString why;
  // If the write fails, a ReportError is thrown with the reason the write gave.
  if (!WriteFileAtomically(outPath, filled, &why))
    throw ReportError(QStringLiteral("A fájl mentése nem sikerült: %1 (%2)").arg(outPath, why));
}

}  // namespace platform::report::rtf
