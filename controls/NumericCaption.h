#pragma once
// TNumericCaption: a number shown like TNumericEdit shows it, which the user
// cannot change: it takes no focus (no caret, no selection), ignores the
// mouse (no caret, no selection, no context menu) and, whenever it paints,
// shows Ertek formatted again, whatever text was put into it. It is
// read-only and has the tool-tip background forms give it.

#include "NumericEdit.h"

class TNumericCaption : public TNumericEdit {
  Q_OBJECT

 public:
  explicit TNumericCaption(QWidget* parent = nullptr);
  ~TNumericCaption() override;

 protected:
  void paintEvent(QPaintEvent* event) override;
  void focusInEvent(QFocusEvent* event) override;
  void focusOutEvent(QFocusEvent* event) override;
  void keyPressEvent(QKeyEvent* event) override;
  void mousePressEvent(QMouseEvent* event) override;
  void mouseMoveEvent(QMouseEvent* event) override;
  void mouseReleaseEvent(QMouseEvent* event) override;
  void mouseDoubleClickEvent(QMouseEvent* event) override;
  void contextMenuEvent(QContextMenuEvent* event) override;
};
