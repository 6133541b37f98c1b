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
//    in its grid): only a focused button is concerned.
//  - A key held down presses a button once, and confirms nothing else:
//     - its repeats are told as repeats (QKeyEvent::isAutoRepeat) however
//       the window system sends them: X sends each repeat as a release
//       and a press of the same moment, which Qt does not always see as
//       one, so a window system's key release is held back a moment
//       (kRepeatPairMs) until it is clear that no press of the same
//       moment follows it;
//     - a push or tool button takes no repeat (Enter clicks on the first
//       press, Space on the release after it);
//     - a window that became active after a key went down (a question or a
//       sheet that key's press opened, the window it returned to when the
//       question closed, a drop-down) takes nothing of that key, neither
//       its repeats nor its release, until the key has been released: so
//       a repeat never answers the question, confirms a picker or presses
//       the new window's default button.
//    Within the window where the key went down the repeats go on as usual:
//    a held Enter in a multi-line box adds lines, a held arrow moves on.
//  - Ctrl+Tab and Ctrl+Shift+Tab turn the pages of the page control the
//    focus is in (QTabWidget), from any field of it, also from a drop-down,
//    open or closed (it closes): to the next or previous page whose tab is
//    shown and enabled, round the end; a page whose tab is hidden is never
//    shown, and a page control without a tab row (pages the form itself
//    chooses) keeps its page. With the focus outside any page control, the
//    window's one page control with tabs to choose from, if it has one.
//  - A group of radio buttons is one stop of the Tab chain: its ticked
//    button (the first one that can take the focus while none is ticked).
//    The arrow keys move within the group as usual.

class QApplication;

namespace programkeys {

// How long a key's release from the window system waits for a press of the
// same key and moment (a repeat) before it is delivered, in milliseconds.
inline constexpr int kRepeatPairMs = 40;

// Installs the keys on the application (once: alkalmazas::SetUp does).
void Install(QApplication& app);

}  // namespace programkeys
