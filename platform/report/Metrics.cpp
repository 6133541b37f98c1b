#include "Metrics.h"

#include "PrintFaces.h"

#include <QFontMetricsF>
#include <QImage>
#include <QTextLayout>

#include <QHash>

#include <algorithm>
#include <cmath>
#include <memory>

namespace platform::report::metrics {

namespace {

// Fonts and their metrics by style: a report measures the same few fonts
// for every row, and building them each time costs more than the rest.
// The widths of the texts measured in one font are kept too: the cells of
// a report repeat the same texts (dates, dashes, numbers, names on every
// page), and shaping a text costs far more than finding it again.
struct Measured {
  QFont font;
  QFontMetricsF fm;
  QHash<QString, qreal> widths;
  explicit Measured(const QFont& f) : font(f), fm(f) {}
  qreal width(const QString& text) {
    auto it = widths.constFind(text);
    if (it != widths.constEnd()) return *it;
    if (widths.size() > 100000) widths.clear();
    return *widths.insert(text, fm.horizontalAdvance(text));
  }
};

struct FontKey {
  QString family;
  double size;
  bool bold, italic, underline;
  bool operator==(const FontKey&) const = default;
};
size_t qHash(const FontKey& k, size_t seed = 0) {
  return qHashMulti(seed, k.family, k.size, k.bold, k.italic, k.underline);
}

Measured& measured(const TextStyle& s) {
  static QHash<FontKey, std::shared_ptr<Measured>> cache;
  // a report measures one style many times in a row
  static FontKey lastKey{QString(), -1, false, false, false};
  static Measured* last = nullptr;
  if (last && s.fontSize == lastKey.size && s.bold == lastKey.bold &&
      s.italic == lastKey.italic && s.underline == lastKey.underline &&
      s.fontFamily == lastKey.family)
    return *last;
  const FontKey key{s.fontFamily, s.fontSize, s.bold, s.italic, s.underline};
  auto it = cache.constFind(key);
  if (it == cache.constEnd()) {
    if (cache.size() > 256) cache.clear();
    it = cache.insert(key, std::make_shared<Measured>(font(s)));
  }
  lastKey = key;
  last = it->get();
  return *last;
}

}  // namespace

QFont font(const TextStyle& s) {
  QFont f = faces::printFont(s.fontFamily);
  f.setPixelSize(std::max(1, int(std::lround(s.fontSize * kUnitsPerPoint))));
  f.setBold(s.bold);
  f.setItalic(s.italic);
  f.setUnderline(s.underline);
  f.setHintingPreference(QFont::PreferNoHinting);
  f.setKerning(true);
  return f;
}

QFont fontInUnits(const QFont& pointFont) {
  QFont f = pointFont;
  const double pt = pointFont.pointSizeF() > 0 ? pointFont.pointSizeF() : 10.0;
  f.setPixelSize(std::max(1, int(std::lround(pt * kUnitsPerPoint))));
  f.setHintingPreference(QFont::PreferNoHinting);
  return f;
}

QPaintDevice* layoutDevice() {
  static QImage* image = [] {
    auto* img = new QImage(8, 8, QImage::Format_ARGB32);
    const int dpm = int(std::lround(kUnitsPerInch / 0.0254));
    img->setDotsPerMeterX(dpm);
    img->setDotsPerMeterY(dpm);
    return img;
  }();
  return image;
}

Wrapped wrap(const QString& text, const TextStyle& style, double widthMm) {
  Wrapped w;
  Measured& m = measured(style);
  const QFont& f = m.font;
  const QFontMetricsF& fm = m.fm;
  w.lineHeight = unitsToMm(fm.lineSpacing());
  w.ascent = unitsToMm(fm.ascent());
  const double width = std::max(1.0, mmToUnits(widthMm));
  QString t = text;
  t.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
  const QStringList paragraphs = t.split(u'\n');
  for (const QString& para : paragraphs) {
    // most texts fit on their line: no layout needed; trailing blanks (of
    // CHAR columns, say) are dropped as at a wrap
    if (!style.wordWrap || para.isEmpty() || m.width(para) <= width) {
      QString line = para;
      while (line.endsWith(u' ')) line.chop(1);
      w.lines << line;
      continue;
    }
    QTextLayout layout(para, f);
    QTextOption opt;
    opt.setWrapMode(QTextOption::WrapAtWordBoundaryOrAnywhere);
    layout.setTextOption(opt);
    layout.setCacheEnabled(true);
    layout.beginLayout();
    for (;;) {
      QTextLine line = layout.createLine();
      if (!line.isValid()) break;
      line.setLineWidth(width);
      QString piece = para.mid(line.textStart(), line.textLength());
      while (piece.endsWith(u' ')) piece.chop(1);
      w.lines << piece;
    }
    layout.endLayout();
  }
  return w;
}

bool isFigure(const QString& text) {
  const QString t = text.trimmed();
  int i = 0;
  while (i < t.size() && (t[i] == u'-' || t[i] == u'+' || t[i] == QChar(0x2212) || t[i] == u'('))
    ++i;
  if (i >= t.size() || !t[i].isDigit()) return false;
  int letters = 0;  // the longest run of letters: a unit, never a word
  for (QChar c : t) {
    letters = c.isLetter() ? letters + 1 : 0;
    if (letters > 5) return false;
  }
  return true;
}

namespace {

// The widest piece of the text that must stay on one line (a word, or a
// whole line when the text may not break), as far as it is wider than
// `width`: a result within the width means everything fits.
double widestPiece(const QString& text, const TextStyle& style, bool oneLine, double width) {
  double widest = 0;
  QString t = text;
  t.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
  for (const QString& para : t.split(u'\n')) {
    // a line that fits holds no word that does not
    const double whole = textWidth(para, style);
    if (whole <= width || oneLine) {
      widest = std::max(widest, whole);
      continue;
    }
    for (const QString& word : para.split(u' ', Qt::SkipEmptyParts))
      widest = std::max(widest, textWidth(word, style));
  }
  return widest;
}

// Where a Hungarian word may be divided at the end of a line: between its
// syllables (of the consonants between two vowels the last goes with the
// second vowel; cs, dz, dzs, gy, ly, ny, sz, ty and zs are one consonant
// each), and after a hyphen of its own; two letters at least on each side.
QList<int> syllableBreaks(const QString& word) {
  static const QString vowels = QStringLiteral("aáeéiíoóöőuúüűAÁEÉIÍOÓÖŐUÚÜŰ");
  static const QStringList digraphs = {QStringLiteral("cs"), QStringLiteral("dz"),
                                       QStringLiteral("gy"), QStringLiteral("ly"),
                                       QStringLiteral("ny"), QStringLiteral("sz"),
                                       QStringLiteral("ty"), QStringLiteral("zs")};
  struct Sound {
    int pos;
    bool vowel;
  };
  QList<Sound> sounds;
  for (int i = 0; i < word.size();) {
    const bool vowel = vowels.contains(word[i]);
    int len = 1;
    if (!vowel) {
      const QString next = word.mid(i, 3).toLower();
      if (next == u"dzs")
        len = 3;
      else if (digraphs.contains(next.left(2)))
        len = 2;
    }
    sounds << Sound{i, vowel};
    i += len;
  }
  QList<int> out;
  int lastVowel = -1;
  for (int k = 0; k < sounds.size(); ++k) {
    if (!sounds[k].vowel) continue;
    if (lastVowel >= 0) {
      const int pos = k - lastVowel == 1 ? sounds[k].pos : sounds[k - 1].pos;
      if (pos >= 2 && word.size() - pos >= 2 && word[pos - 1].isLetter() && word[pos].isLetter())
        out << pos;
    }
    lastVowel = k;
  }
  for (int i = 2; i + 2 <= word.size(); ++i)
    if (word[i - 1] == u'-') out << i;
  std::sort(out.begin(), out.end());
  return out;
}

// A word too wide for the line cut between its syllables into pieces that
// fit, each (but the last) with its hyphen: the longest that fits each
// time. Empty when a piece cannot be made to fit.
QStringList hyphenated(const QString& word, const TextStyle& style, double width) {
  const QList<int> breaks = syllableBreaks(word);
  QStringList pieces;
  int from = 0;
  while (textWidth(word.mid(from), style) > width) {
    QString best;
    int cut = -1;
    for (int b : breaks) {
      if (b <= from) continue;
      QString piece = word.mid(from, b - from);
      if (!piece.endsWith(u'-')) piece += u'-';
      if (textWidth(piece, style) > width) break;
      best = piece;
      cut = b;
    }
    if (cut < 0) return {};
    pieces << best;
    from = cut;
  }
  pieces << word.mid(from);
  return pieces;
}

// The text with every word wider than `width` divided between its
// syllables (the pieces joined by a zero-width space, where the lines may
// break); false when some word cannot be divided so that it fits in at
// most `mostPieces` pieces.
bool hyphenateText(const QString& text, const TextStyle& style, double width, int mostPieces,
                   QString* out) {
  bool fits = true;
  QStringList paragraphs = text.split(u'\n');
  for (QString& para : paragraphs) {
    QStringList words = para.split(u' ');
    for (QString& word : words) {
      if (word.isEmpty() || textWidth(word, style) <= width) continue;
      const QStringList pieces = hyphenated(word, style, width);
      if (pieces.isEmpty() || pieces.size() > mostPieces) fits = false;
      if (!pieces.isEmpty()) word = pieces.join(QChar(0x200B));
    }
    para = words.join(u' ');
  }
  *out = paragraphs.join(u'\n');
  return fits;
}

}  // namespace

Fitted fit(const QString& text, const TextStyle& style, double widthMm) {
  Fitted f;
  f.style = style;
  const double width = std::max(0.0, widthMm);
  // most texts are one line that fits
  if (!text.contains(u'\n') && !text.contains(u'\r') && textWidth(text, style) <= width) {
    QString line = text;
    while (line.endsWith(u' ')) line.chop(1);
    f.wrapped.lines = QStringList{line};
    f.wrapped.lineHeight = lineHeight(style);
    f.wrapped.ascent = ascent(style);
    return f;
  }
  const bool oneLine = !style.wordWrap || isFigure(text);
  QString laid = text;
  double widest = widestPiece(text, style, oneLine, width);
  if (widest > width + 1e-6 && width > 0) {
    // a figure may be written as small as half its size; a word only so
    // far that it can still be read
    const double least = std::min(style.fontSize, oneLine ? std::max(4.0, style.fontSize / 2)
                                                           : std::max(5.0, style.fontSize * 0.6));
    // the width of a text goes with its font size: start where it should
    // fit and step down the little that rounding may still want
    double size = std::floor(style.fontSize * width / widest * 10) / 10;
    size = std::clamp(size, least, style.fontSize);
    for (;;) {
      f.style.fontSize = size;
      widest = widestPiece(text, f.style, oneLine, width);
      if (widest <= width + 1e-6 || size <= least) break;
      size = std::max(least, size - 0.1);
    }
    if (widest > width + 1e-6 && !oneLine) {
      // a word too long even written small is divided between its
      // syllables: in two if it can be, in the largest size its pieces fit
      bool divided = false;
      for (int most : {2, 1000})
        for (double t = std::floor(style.fontSize * 1.6) / 2; t >= least - 1e-9 && !divided;
             t -= 0.5) {
          TextStyle smaller = style;
          smaller.fontSize = t;
          if (hyphenateText(text, smaller, width, most, &laid)) {
            f.style = smaller;
            divided = true;
          }
        }
      if (!divided) hyphenateText(text, f.style, width, 1000, &laid);
    }
  }
  TextStyle layout = f.style;
  // a figure that fits on its line keeps to it; one still too wide at the
  // smallest size is broken rather than run over its neighbours
  if (oneLine && style.wordWrap && widest <= width + 1e-6) layout.wordWrap = false;
  f.wrapped = wrap(laid, layout, widthMm);
  if (laid != text)
    for (QString& line : f.wrapped.lines) line.remove(QChar(0x200B));
  return f;
}

double textWidth(const QString& text, const TextStyle& style) {
  return unitsToMm(measured(style).width(text));
}

double ascent(const TextStyle& style) { return unitsToMm(measured(style).fm.ascent()); }

double lineHeight(const TextStyle& style) { return unitsToMm(measured(style).fm.lineSpacing()); }

}  // namespace platform::report::metrics
