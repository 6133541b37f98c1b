#pragma once
// The yes/no confirmation: a question, optionally with a second line that
// names its object (a name, a date, a file), and the buttons "Igen" (Enter)
// and "Nem" (Esc). Execute returns true only when "Igen" was chosen in that
// call. One instance, formBiztos, made at start-up.
//
// The question and the detail line are shown whole, the dialog centred on
// the screen: a text wider than its label widens the dialog as far as the
// screen lets it, one wider still is broken into lines that fit and the
// dialog grows by the lines added (as the message box does); the next
// call starts again from the design size.
//
// Tests and callers that must not block: while TformBiztos::interceptor is
// set, Execute asks it instead of showing the dialog and returns its answer;
// it gets the question and the detail line (empty for the one-line form):
//   TformBiztos::interceptor = [](const QString& q, const QString&) {
//     return q == "Biztos, hogy törli?";
//   };
// Reset it to nullptr when done.

#include <QDialog>
#include <QString>
#include <functional>
#include <memory>

namespace Ui {
class TformBiztos;
}

class TformBiztos : public QDialog {
  Q_OBJECT

 public:
  // When set, Execute returns its answer instead of showing the dialog.
  static inline std::function<bool(const QString& question, const QString& detail)>
      interceptor;

  explicit TformBiztos(QWidget* parent = nullptr);
  ~TformBiztos() override;

  bool Execute(const QString& question);
  bool Execute(const QString& question, const QString& detail);

 private Q_SLOTS:
  void b_igenClick();

 private:
  std::unique_ptr<Ui::TformBiztos> ui;
  bool ask(const QString& question, const QString& detail, bool twoLines);

  bool answer_ = false;
  int questionHeight_ = 0;  // the labels' design heights: one line each
  int detailHeight_ = 0;
};

extern TformBiztos* formBiztos;
