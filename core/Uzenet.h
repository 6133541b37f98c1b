#pragma once
// Telling the user something, asking a yes/no question, and guarding a
// form's handlers: the one place every form of the program goes through.
//
//   uzenet::Inform("Hiányzó adat: Név");                 // message box
//   if (!uzenet::Confirm("Biztos, hogy törli?")) return;  // Igen / Nem
//   void TformX::btnOkClick() { uzenet::Guarded([this] { Save(); }); }
//
// Inform and Confirm use the program's own dialogs (formInformacio,
// formBiztos) and honour their test interceptors; before those exist (at
// start-up, in a test without them) a box of their own is shown.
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

namespace uzenet {

// Shows the text in the program's message box; returns when it is closed.
void Inform(const QString& text);

// Asks a yes/no question (with an optional second line naming its object);
// true only when "Igen" was chosen.
bool Confirm(const QString& question);
bool Confirm(const QString& question, const QString& detail);

// The text the user is shown for an exception: the database's or the
// dataset layer's own message, else a general one with what is known.
QString ErrorText(const std::exception& e);
QString UnknownErrorText();

// Shows the exception in progress (call from a catch block) in the message
// box. Used by Guarded and by the program-wide handler.
void ShowCurrentException();

// Runs a handler of a form; a failure is shown to the user instead of
// leaving the handler. True when the handler ran through.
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

// The program's application object: an exception that escapes an event
// handler is shown in the message box and the event loop goes on, instead
// of ending the program and losing what was open.
class Application : public QApplication {
 public:
  Application(int& argc, char** argv);
  bool notify(QObject* receiver, QEvent* event) override;
};

}  // namespace uzenet
