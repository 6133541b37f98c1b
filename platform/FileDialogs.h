#pragma once
// The program's file dialogs: where an export, a list or a document is
// saved, and which template or file is opened. Always Qt's own dialog, not
// the desktop's native one (which speaks the machine's language, not the
// program's), and Hungarian throughout: its labels and buttons through
// Qt's Hungarian translations (loaded at start-up), the kinds, sizes and
// dates of the files the way the program writes them ("Mappa",
// "xls fájl", "12,5 KB", "2024. 12. 13. 14:05"), whatever the machine's
// locale.

#include <QString>

class QWidget;

namespace platform {

// Asks for the name of a file to write; empty when the user cancels.
// filter: "Excel fájlok (*.xls)"; an empty title leaves Qt's own
// ("Mentés másként"). With confirmOverwrite the dialog asks before a file
// already there is chosen.
QString askSaveFileName(QWidget* parent, const QString& title, const QString& proposed,
                        const QString& filter = QString(), bool confirmOverwrite = true);

// Asks for a file to read; empty when the user cancels.
QString askOpenFileName(QWidget* parent, const QString& title, const QString& current,
                        const QString& filter = QString());

}  // namespace platform
