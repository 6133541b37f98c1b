#pragma once
// TDBCaption: a field's text shown like a data-aware edit that the user
// cannot touch: it takes no focus (no caret, no selection, not in the tab
// order) and ignores the mouse (no caret, no selection, no context menu).
// It is always read-only and follows the dataset as a platform::DBEdit
// does.
//
//   captionNev->setDataSet(dm->cdsUgyfel);
//   captionNev->setDataField(QStringLiteral("NEV"));

#include "DBEdit.h"

class TDBCaption : public platform::DBEdit {
  Q_OBJECT

 public:
  explicit TDBCaption(QWidget* parent = nullptr);
  ~TDBCaption() override;

 protected:
  void focusInEvent(QFocusEvent* event) override;
  void focusOutEvent(QFocusEvent* event) override;
  void keyPressEvent(QKeyEvent* event) override;
  void mousePressEvent(QMouseEvent* event) override;
  void mouseMoveEvent(QMouseEvent* event) override;
  void mouseReleaseEvent(QMouseEvent* event) override;
  void mouseDoubleClickEvent(QMouseEvent* event) override;
  void contextMenuEvent(QContextMenuEvent* event) override;
};
