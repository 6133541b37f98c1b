/*
 * Paints prepared pages by scaling the painter once to layout units (1/720 inch) and converting
 * each item's millimetres with kUnitsPerMm. Fonts from the metrics module and line widths in
 * points therefore come out at the same size on any device. paintPage draws the items in list
 * order, so later items cover earlier ones. renderPage runs paintPage on a white image of the
 * paper's size.
 */
#include "Render.h"

#include <QFontMetricsF>
#include <QPainter>

#include <cmath>

#include "Metrics.h"

namespace platform::report {

namespace {

void drawFrame(QPainter& p, const QRectF& r, const FrameStyle& f) {
  if (!f.any()) return;
  QPen pen(f.color);
  // Widths are in points and ten layout units make a point, so a 0.5 pt border is a 5 unit pen.
  pen.setWidthF(f.width * metrics::kUnitsPerPoint);
  pen.setCapStyle(Qt::SquareCap);
  p.setPen(pen);
  if (f.top) p.drawLine(r.topLeft(), r.topRight());
  if (f.bottom) p.drawLine(r.bottomLeft(), r.bottomRight());
  if (f.left) p.drawLine(r.topLeft(), r.bottomLeft());
  if (f.right) p.drawLine(r.topRight(), r.bottomRight());
}

void drawText(QPainter& p, const QRectF& r, const PreparedItem& it) {
  if (it.lines.isEmpty()) return;
  const double k = metrics::kUnitsPerMm;
  const QFont f = metrics::font(it.style);
  const QFontMetricsF fm(f);
  p.save();
  // Text may run up to 0.5 mm past the left and right edges and 0.2 mm past the top and bottom
  // before it is cut.
  p.setClipRect(r.adjusted(-0.5 * k, -0.2 * k, 0.5 * k, 0.2 * k));
  p.setFont(f);
  p.setPen(it.style.color);
  const double lh = it.lineHeight * k;
  const double pad = it.padding * k, padTop = it.paddingTop * k;
  const double textHeight = double(it.lines.size()) * lh;
  double y = r.top() + padTop;
  // Centred text ignores paddingTop: two 4 mm lines in a 10 mm cell start 1 mm below its top.
  if (it.style.valign == VAlign::Center) y = r.top() + (r.height() - textHeight) / 2;
  else if (it.style.valign == VAlign::Bottom) y = r.bottom() - padTop - textHeight;
  for (int i = 0; i < it.lines.size(); ++i) {
    const QString& line = it.lines[i];
    const double w = fm.horizontalAdvance(line);
    double x = r.left() + pad;
    if (it.style.halign == HAlign::Right) x = r.right() - pad - w;
    else if (it.style.halign == HAlign::Center) x = r.left() + (r.width() - w) / 2;
    // y is the top of the line, but drawText takes the baseline, so the ascent is added.
    p.drawText(QPointF(x, y + i * lh + fm.ascent()), line);
  }
  p.restore();
}

}  // namespace

void paintPage(QPainter& p, const PreparedPage& page, double dpiX, double dpiY) {
  p.save();
  p.setRenderHint(QPainter::Antialiasing, true);
  p.setRenderHint(QPainter::TextAntialiasing, true);
  p.setRenderHint(QPainter::SmoothPixmapTransform, true);
  // One layout unit becomes dpi/720 device dots: at 300 dpi a millimetre (28.35 units) is about
  // 11.8 dots.
  p.scale(dpiX / metrics::kUnitsPerInch, dpiY / metrics::kUnitsPerInch);
  const double k = metrics::kUnitsPerMm;
  for (const PreparedItem& it : page.items) {
    const QRectF r(it.rect.left() * k, it.rect.top() * k, it.rect.width() * k,
                   it.rect.height() * k);
    switch (it.kind) {
      case PreparedItem::Kind::Text:
        // The fill goes first and the frame last, so borders stay on top of the background and the
        // text.
        if (it.fill.isValid()) p.fillRect(r, it.fill);
        drawText(p, r, it);
        drawFrame(p, r, it.frame);
        break;
      case PreparedItem::Kind::Rect:
        if (it.fill.isValid()) p.fillRect(r, it.fill);
        drawFrame(p, r, it.frame);
        break;
      case PreparedItem::Kind::Line: {
        QPen pen(it.color);
        pen.setWidthF(it.lineWidth * metrics::kUnitsPerPoint);
        p.setPen(pen);
        p.drawLine(r.topLeft(), r.bottomRight());
        break;
      }
      case PreparedItem::Kind::Image: {
        if (it.image.isNull()) break;
        QRectF target = r;
        if (it.keepAspect && it.image.width() > 0 && it.image.height() > 0) {
          // The image is scaled to fit inside the rect with its proportions kept, then centred in
          // the space left over.
          const QSizeF s = QSizeF(it.image.size()).scaled(r.size(), Qt::KeepAspectRatio);
          target = QRectF(r.left() + (r.width() - s.width()) / 2,
                          r.top() + (r.height() - s.height()) / 2, s.width(), s.height());
        }
        p.drawImage(target, it.image);
        break;
      }
    }
  }
  p.restore();
}

QImage renderPage(const PreparedPage& page, double dpi, QImage::Format format) {
  // A 210 mm wide page at 150 dpi is 210 / 25.4 × 150 = 1240.2, so 1240 pixels, and never less
  // than one.
  const int w = std::max(1, int(std::lround(page.size.width() / 25.4 * dpi)));
  const int h = std::max(1, int(std::lround(page.size.height() / 25.4 * dpi)));
  QImage img(w, h, format);
  const int dpm = int(std::lround(dpi / 0.0254));
  img.setDotsPerMeterX(dpm);
  img.setDotsPerMeterY(dpm);
  // A new QImage holds undefined pixels, so the page is made white before painting.
  img.fill(Qt::white);
  QPainter p(&img);
  paintPage(p, page, dpi, dpi);
  p.end();
  return img;
}

}  // namespace platform::report
