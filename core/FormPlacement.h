#pragma once
// Where the program's windows open: centred on the desktop (the screen of
// the window's parent, or the primary screen).

class QWidget;

// Centres the window on the desktop at its present size.
void CenterOnScreen(QWidget* w);

// Sizes the window to its contents, then centres it on the desktop.
void FitAndCenterOnScreen(QWidget* w);
