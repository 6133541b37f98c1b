#pragma once
// What the program sets up before its first window: the Hungarian locale
// (dates, numbers, month names), the program's name and publisher (settings
// and message boxes use them), and Qt's own Hungarian translations, so that
// the standard dialogs and menus (file dialogs, the print dialog, the edits'
// context menus, the buttons of message boxes) speak Hungarian too.
// Window titles stay the forms' own captions: no display name is set, which
// the window system would add to every title. A window a click opens does
// not take the second click of a double click (FreshWindowClicks.h).

class QCoreApplication;

namespace alkalmazas {

// Returns false when Qt's Hungarian translations are not installed (Debian:
// qt6-translations-l10n); the program then runs with English standard
// dialogs.
bool SetUp(QCoreApplication& app);

}  // namespace alkalmazas
