#pragma once
// The progress window: a text and a bar, shown by StartProgress (which
// returns at once: the caller does the work), advanced by StepProgress
// (optionally with a counter "text (3/120)" in the label), closed by the
// caller (Close()) when done. While it is up it is the program's one
// window taking input (application-modal), whoever shows it: the window
// that started the work takes no click or key until it is closed.
// The user may give the work up: "Mégse", Esc or the window's close button
// mark it cancelled (the window says so and stays until the caller closes
// it); the caller asks Cancelled() after each step and stops, leaving
// nothing half made. One instance, formFolyamatjelzo, made at start-up.

#include <QDialog>
#include <QElapsedTimer>
#include <QString>
#include <memory>

namespace Ui {
class TformFolyamatjelzo;
}

class TformFolyamatjelzo : public QDialog {
  Q_OBJECT

 public:
  explicit TformFolyamatjelzo(QWidget* parent = nullptr);
  ~TformFolyamatjelzo() override;

  // Title: the text in capitals; label: the text; bar at 0 of `max`. The
  // window is shown and painted at once.
  void StartProgress(const QString& text, int max);
  // One step forward (or `steps` at once); with showCounter the label
  // reads "text (step/max)". Pending events are let through now and then
  // (a few dozen times a second), so the window keeps painting and a
  // click on "Mégse" is taken (input to other windows is not).
  void StepProgress(bool showCounter, int steps = 1);
  // The user gave the work up since the last StartProgress.
  bool Cancelled() const { return cancelled_; }
  void Close();

  // Esc and the window's close button: the work is given up.
  void reject() override;

 private:
  void btnCancelClick();

  std::unique_ptr<Ui::TformFolyamatjelzo> ui;
  QString text_;
  int step_ = 1;
  bool running_ = false;
  bool cancelled_ = false;
  QElapsedTimer sinceEvents_;
};

extern TformFolyamatjelzo* formFolyamatjelzo;
