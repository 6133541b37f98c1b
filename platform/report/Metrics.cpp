#include "Metrics.h"

#include <QFontMetricsF>
#include <QImage>
#include <QTextLayout>

#include <QHash>

#include <cmath>
#include <memory>

namespace platform::report::metrics {

namespace {

// Fonts and their metrics by style: a report measures the same few fonts
// for every row, and building them each time costs more than the rest.
struct Measured {
  QFont font;
  QFontMetricsF fm;
  explicit Measured(const QFont& f) : font(f), fm(f) {}
};

const Measured& measured(const TextStyle& s) {
  static QHash<QString, std::shared_ptr<Measured>> cache;
  const QString key = QStringLiteral("%1|%2|%3%4%5")
                          .arg(s.fontFamily)
                          .arg(s.fontSize)
                          .arg(int(s.bold))
                          .arg(int(s.italic))
                          .arg(int(s.underline));
  auto it = cache.constFind(key);
  if (it == cache.constEnd()) {
    if (cache.size() > 256) cache.clear();
    it = cache.insert(key, std::make_shared<Measured>(font(s)));
  }
  return **it;
}

}  // namespace

QFont font(const TextStyle& s) {
  QFont f(s.fontFamily);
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
  const Measured& m = measured(style);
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
    if (!style.wordWrap || para.isEmpty() || fm.horizontalAdvance(para) <= width) {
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

double textWidth(const QString& text, const TextStyle& style) {
  return unitsToMm(measured(style).fm.horizontalAdvance(text));
}

double ascent(const TextStyle& style) { return unitsToMm(measured(style).fm.ascent()); }

double lineHeight(const TextStyle& style) { return unitsToMm(measured(style).fm.lineSpacing()); }

}  // namespace platform::report::metrics
