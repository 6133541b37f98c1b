#pragma once
// The keys every window of the program shares, set once for the whole
// application by its start-up (alkalmazas::SetUp), so that every form,
// the ones made later included, gets them without doing anything:
//
//  - Enter (Return, or the keypad's Enter) on a push or tool button that
//    has the focus does what a click on it does, exactly as Space does:
//    that button's own action, never the window's default button. Enter
//    in a box keeps the meaning the box or its form gives it (a search
//    box, a grid, a multi-line edit, a picker whose "Rendben" takes Enter
//    in its grid): only a focused button is concerned. Held down, Enter
//    presses the button once: its repeats do nothing there (they would
//    otherwise answer the question the first press opened).
//  - A group of radio buttons is one stop of the Tab chain: its ticked
//    button (the first one that can take the focus while none is ticked).
//    The arrow keys move within the group as usual.

class QApplication;

namespace programkeys {

// Installs the keys on the application (once: alkalmazas::SetUp does).
void Install(QApplication& app);

}  // namespace programkeys
