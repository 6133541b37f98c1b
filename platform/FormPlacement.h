#pragma once
// Where the program's windows open: centred on the desktop (the screen of
// the window's parent, or the primary screen), never larger than the
// screen's free area as far as their layout lets them shrink, the frame and
// title bar the window manager draws around them included. The forms of
// every folder and the report preview use it.

#include <QMargins>
#include <QRect>

class QWidget;

// The screen area a window opens in (its parent's screen, or the primary
// one), without the task bars; empty when there is no screen.
QRect ScreenArea(const QWidget* w);

// The frame the window manager draws around the window (title bar and
// borders): the window's own once it has been decorated; until then the
// frame of a window of the program decorated before, or, before any, a
// title bar and borders as the style draws them. None for a window without
// a frame, or where there is no window manager.
QMargins FrameMargins(const QWidget* w);

// Centres the window with its frame on the desktop at its present size.
// The frame is known only once the window manager has decorated the
// window: a window shown before any other of the program is placed with
// the estimate and placed again, if need be, as soon as its real frame is
// known.
void CenterOnScreen(QWidget* w);

// Sizes the window to its contents, then centres it on the desktop.
void FitAndCenterOnScreen(QWidget* w);
