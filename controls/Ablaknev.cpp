#include "Ablaknev.h"

#include <QFontInfo>
#include <QPainter>
#include <cstdlib>

#include "FontSubstitutes.h"

QFont TAblaknev::BannerFont() {
  controls::InstallFontSubstitutes();
  QFont f(QStringLiteral("Arial Black"));
  f.setPointSize(14);
  // Arial Black is a black face of its own; its substitute needs the
  // weight asked for.
  f.setWeight(QFont::Black);
  f.setItalic(true);
  return f;
}

TAblaknev::TAblaknev(QWidget* parent)
    : QWidget(parent), text_(QStringLiteral("Proba")) {
  controls::InstallFontSubstitutes();
  resize(100, 32);
}

TAblaknev::~TAblaknev() = default;

void TAblaknev::setText(const QString& text) {
  if (text == text_) return;
  text_ = text;
  update();
}

QSize TAblaknev::sizeHint() const { return {100, 32}; }

void TAblaknev::paintEvent(QPaintEvent*) {
  const int w = width();
  const int h = height();
  QPainter p(this);
  p.setRenderHint(QPainter::Antialiasing, true);
  p.setPen(Qt::NoPen);
  p.setBrush(BannerColor());
  // A circle of diameter h at the right end and the bar up to its centre.
  p.drawEllipse(QRectF(w - h, 0, h, h));
  p.setRenderHint(QPainter::Antialiasing, false);
  p.fillRect(QRect(0, 0, w - h / 2, h), BannerColor());

  const QFont font = BannerFont();
  const int fontHeight = QFontInfo(font).pixelSize();
  const int top = h / 2 - std::abs(fontHeight) / 2 - 4;
  p.setFont(font);
  p.setPen(Qt::black);
  // The top of the text's line is at `top`, as with a text written at
  // that point; no clipping but the control's own edge.
  p.drawText(QPoint(10, top + QFontMetrics(font).ascent()), text_);
}
