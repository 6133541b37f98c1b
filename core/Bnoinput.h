#pragma once
// The BNO code picker "BNO KÓD VÁLASZTÁS": the codes of dm->cdsBNO, sorted by
// code or name and searched by the sort column (typing in the grid goes to
// the search box). "Rendben" (Enter, a double click) takes the current
// code, " Új BNO kód" adds one on its sheet and keeps the picker open, Esc
// and "Mégse" close it without a choice.
//
// Afterwards dm->cdsBNO lists every code, sorted by code ("byKod"), on the
// code chosen. One instance, formBNOInput, made at start-up.

#include <QDialog>
#include <memory>

namespace Ui {
class TformBNOInput;
}

class TformBNOInput : public QDialog {
  Q_OBJECT

 public:
  explicit TformBNOInput(QWidget* parent = nullptr);
  ~TformBNOInput() override;

  // clientId 0 lists every code, another only that client's codes. True
  // when the user pressed "Rendben".
  bool Execute(int clientId);

 public Q_SLOTS:
  void comboSorrendChange();
  void keresMezoChange();
  // " Új BNO kód": a new code on its sheet.
  void Button1Click();

 private:
  std::unique_ptr<Ui::TformBNOInput> ui;
  bool result_ = false;
};

extern TformBNOInput* formBNOInput;
