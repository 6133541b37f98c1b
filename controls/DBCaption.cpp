/*
 * Turns a platform::DBEdit into a display-only caption. The constructor makes it read-only,
 * unfocusable, without a context menu and with the arrow cursor. Every focus, key, mouse and
 * context-menu handler ignores its event instead of passing it to the edit, so the edit never
 * reacts to it.
 */
#include "DBCaption.h"

#include <QContextMenuEvent>
#include <QFocusEvent>
#include <QKeyEvent>
#include <QMouseEvent>

#include "FontSubstitutes.h"

TDBCaption::TDBCaption(QWidget* parent) : platform::DBEdit(parent) {
  controls::InstallFontSubstitutes();
  setDataReadOnly(true);
  setFocusPolicy(Qt::NoFocus);
  setContextMenuPolicy(Qt::NoContextMenu);
  setCursor(Qt::ArrowCursor);
}

TDBCaption::~TDBCaption() = default;

// Focus given in code shows no caret and selects nothing.
void TDBCaption::focusInEvent(QFocusEvent* event) { event->ignore(); }
void TDBCaption::focusOutEvent(QFocusEvent* event) { event->ignore(); }
void TDBCaption::keyPressEvent(QKeyEvent* event) { event->ignore(); }

void TDBCaption::mousePressEvent(QMouseEvent* event) { event->ignore(); }
void TDBCaption::mouseMoveEvent(QMouseEvent* event) { event->ignore(); }
void TDBCaption::mouseReleaseEvent(QMouseEvent* event) { event->ignore(); }
void TDBCaption::mouseDoubleClickEvent(QMouseEvent* event) { event->ignore(); }
void TDBCaption::contextMenuEvent(QContextMenuEvent* event) { event->ignore(); }
