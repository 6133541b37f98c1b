#pragma once
// The busy window "Kérem várjon!": shown without blocking before long work,
// closed by the caller (close() or Close()) when the work is done. It has
// no border and is centred on the screen. One instance, formPleaseWait,
// made at start-up; from then on every report of the program is laid out,
// printed and written to a file behind it (platform::report::Report's
// busy indicator).

#include <QDialog>
#include <memory>

namespace Ui {
class TformPleaseWait;
}

class TformPleaseWait : public QDialog {
  Q_OBJECT

 public:
  explicit TformPleaseWait(QWidget* parent = nullptr);
  ~TformPleaseWait() override;

  // Lets pending events through, shows the window and paints it at once,
  // so it is on the screen before the caller's work blocks the event loop.
  // It runs the event loop for moments only, never until nothing is left
  // to do: another window that keeps the loop busy does not hold it.
  void ShowNow();
  void Close() { close(); }

 private:
  std::unique_ptr<Ui::TformPleaseWait> ui;
};

extern TformPleaseWait* formPleaseWait;

// The busy window on the screen for the span of a block (when the program
// has one): shown at once, closed when the block is left, however it is
// left, so a failure never leaves it on the screen. Spans nest: the window
// closes when the outermost one ends (a report laid out inside a longer
// step leaves it up for the rest of the step).
class BusyWindow {
 public:
  BusyWindow() { Begin(); }
  ~BusyWindow() { End(); }
  BusyWindow(const BusyWindow&) = delete;
  BusyWindow& operator=(const BusyWindow&) = delete;

  // The same for a span that is not a block: each Begin is ended by one
  // End.
  static void Begin();
  static void End();

  // A message or a question that waits for the user within a span (a
  // failure told from inside the work): the busy window, which stays above
  // every window, steps aside for the block, so that it hides nothing the
  // user is to read or answer, and is back for the rest of the span. The
  // program's message boxes (uzenet) do it for every box they show.
  class Aside {
   public:
    Aside();
    ~Aside();
    Aside(const Aside&) = delete;
    Aside& operator=(const Aside&) = delete;

   private:
    bool hidden_ = false;
  };

 private:
  static inline int depth_ = 0;
};
