#pragma once
// A window a click opens does not take the second click of a double click
// that began before it was shown.
//
// A double click on a button that opens a window (" Új lista" opening the
// list sheet) delivers its first click to the button; the window opens at
// once, under the pointer, and the second press, the double click and the
// release then arrive at whatever control of the new window lies under the
// pointer (" Új sor"), which takes them for a click of its own. For each
// window (dialog or main window, not pop-ups) shown after a mouse press,
// a press that arrives at it as that double click's second one (the same
// button, within the double-click interval of the first press's time and
// the double-click distance of its place) is swallowed, together with the
// double click and the release that follow it. Any other press reaches the
// window as usual, and after it the window is like any other.
//
// Installed once for the whole program where the application starts
// (alkalmazas::SetUp); the events are watched as the window system
// delivers them to the windows.

class QCoreApplication;

namespace freshwindowclicks {

// Installs the watch on the application (once: alkalmazas::SetUp does).
void Install(QCoreApplication& app);

}  // namespace freshwindowclicks
