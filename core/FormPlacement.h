#pragma once
// Where the program's windows open.

class QWidget;

// Sizes the window to its contents and centres it on the desktop.
void CenterOnScreen(QWidget* w);
