#pragma once
// What the program sets up before its first window: the Hungarian locale
// (dates, numbers, month names), the program's name and publisher (settings
// and message boxes use them), and Qt's own Hungarian translations, so that
// the standard dialogs and menus (file dialogs, the print dialog, the edits'
// context menus, the buttons of message boxes) speak Hungarian too.
// Window titles stay the forms' own captions: no display name is set, which
// the window system would add to every title. In a program with windows it
// also sets what every window shares, so each form, a form made later
// included, gets it without doing anything: the keys (ProgramKeys.h: Enter
// on a focused button presses it, a radio group is one Tab stop), the look
// of the focused button (FocusStyle.h), and a window a click opens does not
// take the second click of that double click (FreshWindowClicks.h). The
// program and its test programs both start with it.

class QCoreApplication;

namespace alkalmazas {

// Returns false when Qt's Hungarian translations are not installed (Debian:
// qt6-translations-l10n); the program then runs with English standard
// dialogs.
bool SetUp(QCoreApplication& app);

}  // namespace alkalmazas
