#include "NumericCaption.h"

#include <QContextMenuEvent>
#include <QFocusEvent>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPalette>

TNumericCaption::TNumericCaption(QWidget* parent) : TNumericEdit(parent) {
  setReadOnly(true);
  setFocusPolicy(Qt::NoFocus);
  setContextMenuPolicy(Qt::NoContextMenu);
  setCursor(Qt::ArrowCursor);
  QPalette pal = palette();
  pal.setColor(QPalette::Base, pal.color(QPalette::ToolTipBase));
  pal.setColor(QPalette::Text, pal.color(QPalette::ToolTipText));
  setPalette(pal);
}

TNumericCaption::~TNumericCaption() = default;

void TNumericCaption::paintEvent(QPaintEvent* event) {
  // Whatever text was put in, the caption shows its number.
  ErtekBeallit(Ertek());
  TNumericEdit::paintEvent(event);
}

// Focus given in code shows no caret and selects nothing, and the keys that
// then arrive neither edit nor read the text.
void TNumericCaption::focusInEvent(QFocusEvent* event) { event->ignore(); }
void TNumericCaption::focusOutEvent(QFocusEvent* event) { event->ignore(); }
void TNumericCaption::keyPressEvent(QKeyEvent* event) { event->ignore(); }

void TNumericCaption::mousePressEvent(QMouseEvent* event) { event->ignore(); }
void TNumericCaption::mouseMoveEvent(QMouseEvent* event) { event->ignore(); }
void TNumericCaption::mouseReleaseEvent(QMouseEvent* event) { event->ignore(); }
void TNumericCaption::mouseDoubleClickEvent(QMouseEvent* event) { event->ignore(); }
void TNumericCaption::contextMenuEvent(QContextMenuEvent* event) { event->ignore(); }
