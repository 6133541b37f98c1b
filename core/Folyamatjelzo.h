#pragma once
// The progress window: a text and a bar, shown without blocking by
// StartProgress, advanced by StepProgress (optionally with a counter
// "text (3/120)" in the label), closed by the caller (close() or Close())
// when done. One instance, formFolyamatjelzo, made at start-up.

#include <QDialog>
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
  // One step forward; with showCounter the label reads "text (step/max)".
  // Pending events are let through, so the window keeps painting.
  void StepProgress(bool showCounter);
  void Close() { close(); }

 private:
  std::unique_ptr<Ui::TformFolyamatjelzo> ui;
  QString text_;
  int step_ = 1;
};

extern TformFolyamatjelzo* formFolyamatjelzo;
