#include "FocusStyle.h"

#include <QApplication>
#include <QPainter>
#include <QPen>
#include <QProxyStyle>
#include <QStyleOption>

namespace focusstyle {

namespace {

class Style : public QProxyStyle {
 public:
  // Over a new instance of the style named (the one the platform, or the
  // user's -style, gave the application).
  explicit Style(const QString& base) : QProxyStyle(base) {}

  void drawControl(ControlElement element, const QStyleOption* option, QPainter* painter,
                   const QWidget* widget) const override {
    QProxyStyle::drawControl(element, option, painter, widget);
    if (element == CE_PushButton && (option->state & State_HasFocus))
      DrawFocusFrame(option, painter);
  }

  void drawComplexControl(ComplexControl control, const QStyleOptionComplex* option,
                          QPainter* painter, const QWidget* widget) const override {
    QProxyStyle::drawComplexControl(control, option, painter, widget);
    if (control == CC_ToolButton && (option->state & State_HasFocus))
      DrawFocusFrame(option, painter);
  }

 private:
  // A frame in the selection colour, two pixels wide, three pixels inside
  // the button's edge: clear of the default button's own outline and of
  // the caption.
  static void DrawFocusFrame(const QStyleOption* option, QPainter* painter) {
    const QRect frame = option->rect.adjusted(3, 3, -3, -3);
    if (frame.width() < 4 || frame.height() < 4) return;
    painter->save();
    painter->setRenderHint(QPainter::Antialiasing, true);
    QPen pen(option->palette.color(QPalette::Active, QPalette::Highlight), 2);
    painter->setPen(pen);
    painter->setBrush(Qt::NoBrush);
    painter->drawRoundedRect(QRectF(frame).adjusted(1, 1, -1, -1), 2, 2);
    painter->restore();
  }
};

}  // namespace

void Install(QApplication&) { QApplication::setStyle(new Style(QApplication::style()->name())); }

}  // namespace focusstyle
