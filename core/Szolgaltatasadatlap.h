#pragma once
// The service sheet "SZOLGÁLTATÁS ADATLAP": the name of the current row of
// dm->cdsSzolgaltatas and the period it may be recorded in (DATUM1 -
// DATUM2, either end open when its date is unticked; written on "Rendben"
// only). The button beside the name opens the print settings of the same
// row (Szolgaltatasnevadatlap); what is set there is saved or dropped
// together with the service. "Rendben" refuses a period that ends before
// it starts.
//
// The caller puts the row into insert or edit state, runs Execute and then
// posts and applies the row or cancels it: the sheet's controls write into
// the row as the user types, and the sheet neither posts nor cancels.
// "Rendben" (Enter) and "Mégse" (Esc) close it. One instance, formSzolgaltatasAdatlap,
// made at start-up.

#include <QDialog>
#include <memory>

namespace Ui {
class TformSzolgaltatasAdatlap;
}

class TformSzolgaltatasAdatlap : public QDialog {
  Q_OBJECT

 public:
  static constexpr const char* BadPeriodText =
      "A szolgáltatás érvényességének vége nem lehet korábbi a kezdeténél!";

  explicit TformSzolgaltatasAdatlap(QWidget* parent = nullptr);
  ~TformSzolgaltatasAdatlap() override;

  // Shows the sheet modally; true when it was closed with "Rendben".
  bool Execute();

 public Q_SLOTS:
  // The button beside the name: the print settings of the row.
  void SpeedButton1Click();

 private:
  // What " Rendben" checks (and takes over) before the sheet closes; false
  // (the user has been told why) keeps it open.
  bool CheckInput();
  std::unique_ptr<Ui::TformSzolgaltatasAdatlap> ui;
  bool result_ = false;
};

extern TformSzolgaltatasAdatlap* formSzolgaltatasAdatlap;
