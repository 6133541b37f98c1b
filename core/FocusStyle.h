#pragma once
// The look every window of the program shares, set once for the whole
// application by its start-up (alkalmazas::SetUp): the platform's own
// style, with one addition. A push or tool button that has the keyboard
// focus shows it with a frame inside its edge, the default button
// included (the style alone draws a focused default button like an
// unfocused one), so the user can see which button Enter presses.

class QApplication;

namespace focusstyle {

// Puts the style on the application (once: alkalmazas::SetUp does).
void Install(QApplication& app);

}  // namespace focusstyle
