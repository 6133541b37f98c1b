#pragma once
// Telling the user something, asking a yes/no question, and guarding a
// form's handlers: the one place every form of the program goes through.
//
//   uzenet::Inform("Hiányzó adat: Név");                 // message box
//   if (!uzenet::Confirm("Biztos, hogy törli?")) return;  // Igen / Nem
//   uzenet::ShowMessage("Kész!");                         // plain box
//   void TformX::btnOkClick() { uzenet::Guarded([this] { Save(); }); }
//
// Inform and Confirm use the program's own dialogs (formInformacio,
// formBiztos) and honour their test interceptors; before those exist (at
// start-up, in a test without them) a box of their own is shown.
//
// Every message of the program, its refusals and the failures of the
// database included, goes to the program's message box (Inform).
// ShowMessage is the plain box with one OK button, kept only where the
// program's rules ask for it: the SQL console's "Kész!" and what the data
// module reports through its showMessage hook (a statement that never ran,
// start-up notices). It goes through that hook, so a test collects it
// there.
//
// The data module includes no dialog: the program's entry hooks it to the
// boxes here with ConnectDataModule.
//
// Guarded runs a handler and shows a failure of the database or of the
// dataset layer in the message box instead of letting it leave the handler.
// Whatever still escapes a handler reaches the program-wide handler
// (uzenet::Application::notify), which shows it the same way and lets the
// program carry on.

#include <QApplication>
#include <QString>
#include <exception>
#include <functional>

class Tdm;

namespace uzenet {

// Shows the text in the program's message box; returns when it is closed.
void Inform(const QString& text);

// Asks a yes/no question (with an optional second line naming its object);
// true only when "Igen" was chosen.
bool Confirm(const QString& question);
bool Confirm(const QString& question, const QString& detail);

// The plain message box (one OK button): through dm's showMessage hook when
// there is a dm, else PlainBox.
void ShowMessage(const QString& text);
// The plain box itself (a warning on the console without a GUI).
void PlainBox(const QString& text);

// The save dialog of a spreadsheet export, proposing a file name; no
// question about an existing file (the caller asks). Empty when cancelled.
QString AskSaveFileName(const QString& proposed);

// The text the user is shown for a failure of the database or the dataset
// layer: for the errors a clerk can meet (a read-only database, a row
// another workstation changed or holds, a key there already, a lost
// connection, a full disk) their meaning in Hungarian first and the
// database's words below it; any other message as it is. The one place
// that gives them is platform::DatabaseErrorText; every failure shown
// goes through here.
QString ErrorText(const QString& databaseText);
// For an exception: the database's or the dataset layer's own message as
// above, else a general one with what is known.
QString ErrorText(const std::exception& e);
QString UnknownErrorText();

// Shows a failure of the database in the message box (ErrorText).
void InformError(const QString& databaseText);

// Shows the exception in progress (call from a catch block) in the message
// box. Used by Guarded and by the program-wide handler.
void ShowCurrentException();

// Runs a handler of a form; a failure is shown in the message box instead
// of leaving the handler. True when the handler ran through.
template <typename F>
bool Guarded(F&& handler) {
  try {
    handler();
    return true;
  } catch (...) {
    ShowCurrentException();
  }
  return false;
}

// Hooks the data module's messages, questions and save dialog to the boxes
// here (the program's entry does this once dm exists).
void ConnectDataModule(Tdm& module);

// The program's application object: an exception that escapes an event
// handler is shown in the message box and the event loop goes on, instead
// of ending the program and losing what was open.
class Application : public QApplication {
 public:
  Application(int& argc, char** argv);
  bool notify(QObject* receiver, QEvent* event) override;
};

}  // namespace uzenet
