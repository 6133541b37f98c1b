/*
 * Paints the dialog pictures into square, transparent pixmaps with QPainter. Every coordinate is a
 * fraction of size, so each picture scales to any size. Information and Question share sign, a
 * disc in the banner colour with a navy outline and a bold white character. Document, Ok and
 * Cancel draw their own strokes on the same transparent blank.
 */
#include "DialogPictures.h"

#include <QFont>
#include <QPainter>
#include <QPainterPath>

namespace dialogpictures {

namespace {

const QColor kBanner(122, 150, 223);
const QColor kNavy(0, 0, 128);

QPixmap blank(int size) {
  QPixmap pm(size, size);
  // A new QPixmap's contents are undefined, so it is cleared to transparent first.
  pm.fill(Qt::transparent);
  return pm;
}

// A disc with a white sign written on it.
QPixmap sign(int size, const QColor& disc, const QString& text) {
  QPixmap pm = blank(size);
  QPainter p(&pm);
  p.setRenderHint(QPainter::Antialiasing);
  // The disc is inset 6% on every side: at size 96 the margin is 5.76 and the disc 84.48 across.
  const qreal m = size * 0.06;
  const QRectF r(m, m, size - 2 * m, size - 2 * m);
  // The outline is a fortieth of the size, at least 1: 2.4 at size 96, 1 at size 32.
  p.setPen(QPen(kNavy, qMax(1.0, size / 40.0)));
  p.setBrush(disc);
  p.drawEllipse(r);
  QFont f(QStringLiteral("DejaVu Serif"));
  f.setBold(true);
  // The character is 62% of the size, about 60 pixels at 96.
  f.setPixelSize(qRound(size * 0.62));
  p.setFont(f);
  p.setPen(Qt::white);
  p.drawText(r, Qt::AlignCenter, text);
  return pm;
}

}  // namespace

QPixmap Information(int size) { return sign(size, kBanner, QStringLiteral("i")); }

QPixmap Question(int size) { return sign(size, kBanner, QStringLiteral("?")); }

QPixmap Document(int size) {
  QPixmap pm = blank(size);
  QPainter p(&pm);
  p.setRenderHint(QPainter::Antialiasing);
  // The page is 72% wide and 90% tall, centred; the fold takes 30% of its width, about 20.7 pixels
  // at size 96.
  const qreal w = size * 0.72, h = size * 0.9, x = (size - w) / 2, y = (size - h) / 2;
  const qreal fold = w * 0.3;
  QPainterPath page;
  page.moveTo(x, y);
  page.lineTo(x + w - fold, y);
  page.lineTo(x + w, y + fold);
  page.lineTo(x + w, y + h);
  page.lineTo(x, y + h);
  page.closeSubpath();
  p.setPen(QPen(kNavy, 1));
  p.setBrush(Qt::white);
  p.drawPath(page);
  // These two lines draw the inner edges of the folded corner, which the outline path cuts off.
  p.drawLine(QPointF(x + w - fold, y), QPointF(x + w - fold, y + fold));
  p.drawLine(QPointF(x + w - fold, y + fold), QPointF(x + w, y + fold));
  return pm;
}

QPixmap Ok(int size) {
  QPixmap pm = blank(size);
  QPainter p(&pm);
  p.setRenderHint(QPainter::Antialiasing);
  // The stroke is a seventh of the size (about 13.7 at 96), with round caps and joins.
  p.setPen(QPen(QColor(0, 128, 0), size / 7.0, Qt::SolidLine, Qt::RoundCap,
                Qt::RoundJoin));
  p.drawPolyline(QPolygonF({QPointF(size * 0.15, size * 0.55),
                            QPointF(size * 0.4, size * 0.8),
                            QPointF(size * 0.85, size * 0.22)}));
  return pm;
}

QPixmap Cancel(int size) {
  QPixmap pm = blank(size);
  QPainter p(&pm);
  p.setRenderHint(QPainter::Antialiasing);
  p.setPen(QPen(QColor(192, 0, 0), size / 7.0, Qt::SolidLine, Qt::RoundCap));
  p.drawLine(QPointF(size * 0.2, size * 0.2), QPointF(size * 0.8, size * 0.8));
  p.drawLine(QPointF(size * 0.8, size * 0.2), QPointF(size * 0.2, size * 0.8));
  return pm;
}

}  // namespace dialogpictures
