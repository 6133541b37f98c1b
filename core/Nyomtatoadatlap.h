#pragma once
// The printer sheet "NYOMTATÓ ADATLAP": one row of dm->cdsNyomtato. A
// graphic printer is one of the printers installed on the machine (picked
// from the list, BELSOSORSZAM its 1-based place there); a character
// printer is described by its control codes (HP or Epson), its port or
// path and its page length in lines (0: continuous paper, "Folyamatos").
// "Ez legyen a nyomtató neve" in the printer list's context menu copies
// the picked printer's name into the name.
//
// The caller puts the row into insert or edit state first and posts or
// cancels it afterwards. Whichever button closes the sheet, the type, the
// printer picked and the control codes are written into the row, and a
// graphic printer's path and page length are cleared. One instance,
// formNyomtatoAdatlap, made by the printer list.

#include <QDialog>
#include <QStringList>
#include <functional>
#include <memory>

namespace Ui {
class TformNyomtatoAdatlap;
}

class TformNyomtatoAdatlap : public QDialog {
  Q_OBJECT

 public:
  // The installed printers, in the system's order; tests may set their own
  // list (by default the print system is asked).
  static inline std::function<QStringList()> printerNames;

  explicit TformNyomtatoAdatlap(QWidget* parent = nullptr);
  ~TformNyomtatoAdatlap() override;

  // Shows the sheet modally; true when it was closed with "Rendben".
  bool Execute();

 public Q_SLOTS:
  // Shows the group of the chosen type; a printer switched to "Karakteres"
  // for the first time gets HP codes, "LPT1" and 50 lines.
  void radioTipusClick();
  // "Folyamatos": page length 0, its edit disabled.
  void checkFolyamatosClick();
  // "Ez legyen a nyomtató neve".
  void Ezlegyenanyomtatneve1Click();

 private:
  std::unique_ptr<Ui::TformNyomtatoAdatlap> ui;
  bool result_ = false;
};

extern TformNyomtatoAdatlap* formNyomtatoAdatlap;
