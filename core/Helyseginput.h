#pragma once
// The locality picker "HELYSÉG VÁLASZTÁS": the localities of dm->cdsHelyseg,
// narrowed by county and country, sorted by postcode or name, searched by
// the sort column (typing in the grid goes to the search box). "Rendben"
// (Enter, a double click) takes the current locality; "Új helység" (or the
// numeric keypad's plus outside the search box) adds one on its sheet and
// keeps the picker open. Esc and "Mégse" close it without a choice.
//
// Whichever way it closes, dm->cdsHelyseg is left unfiltered, sorted by
// name ("byHelyseg") and on the row that was current, so the caller reads
// IRSZAM, HELYSEG and the rest from it. One instance, formHelysegInput,
// made at start-up.

#include <QDialog>
#include <memory>

namespace Ui {
class TformHelysegInput;
}

class TformHelysegInput : public QDialog {
  Q_OBJECT

 public:
  explicit TformHelysegInput(QWidget* parent = nullptr);
  ~TformHelysegInput() override;

  // True when the user pressed "Rendben".
  bool Execute();

 public Q_SLOTS:
  void comboSorrendChange();
  void keresMezoChange();
  void comboMegyeChange();
  void comboOrszagChange();
  // "Új helység": a new locality on its sheet.
  void Button1Click();

 private:
  std::unique_ptr<Ui::TformHelysegInput> ui;
  bool result_ = false;
};

extern TformHelysegInput* formHelysegInput;
