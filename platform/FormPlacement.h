#pragma once
// Where the program's windows open: centred on the desktop (the screen of
// the window's parent, or the primary screen), never larger than the
// screen's free area as far as their layout lets them shrink. The forms of
// every folder and the report preview use it.

#include <QRect>

class QWidget;

// The screen area a window opens in (its parent's screen, or the primary
// one), without the task bars; empty when there is no screen.
QRect ScreenArea(const QWidget* w);

// Centres the window on the desktop at its present size.
void CenterOnScreen(QWidget* w);

// Sizes the window to its contents, then centres it on the desktop.
void FitAndCenterOnScreen(QWidget* w);
