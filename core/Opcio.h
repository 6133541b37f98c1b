#pragma once
// The options dialog "BEÁLLÍTÁSOK": the single options row (dm->cdsOpcio:
// default country, the service's own locality, the clients' initial sort
// order, textual register numbers, the multi-client chooser, the type of
// care), and the printer name kept in settings.ini, all written on
// "Rendben" and dropped on "Mégse". Its maintenance page opens the SQL
// console, re-stores the diagnosis code of every care-diary row from the
// clients' diagnosis-code periods, and opens the editor of user-defined
// lists. One instance, formOpcio, made at start-up.

#include <QDialog>
#include <QStringList>
#include <functional>
#include <memory>

namespace Ui {
class TformOpcio;
}
class QButtonGroup;

class TformOpcio : public QDialog {
  Q_OBJECT

 public:
  static constexpr const char* DefaultPrinterText = "-- alapértelmezett nyomtató --";
  static constexpr const char* RestoreQuestion =
      "Újra tárolja a BNO kódokat a megadottak szerint?";
  static constexpr const char* PrinterSaveFailed =
      "A nyomtató beállítása nem menthető a settings.ini fájlba:";

  // "Dinamikus nyomtatványok": opens the editor of user-defined lists
  // (TformLista::Execute); set by the program's start-up. Unset, the
  // button does nothing.
  static inline std::function<void()> OpenListEditor;
  // The names of the installed printers, in the system's order. Unset,
  // the print system is asked (tests set it).
  static inline std::function<QStringList()> PrinterNames;

  explicit TformOpcio(QWidget* parent = nullptr);
  ~TformOpcio() override;

  // The whole edit of the options, modal; writes on "Rendben" (the printer
  // name first: when settings.ini cannot be written the reason is shown
  // and the dialog stays open).
  void Execute();

 public Q_SLOTS:
  // "Adatbázis lekérdezés": the SQL console.
  void Button1Click();
  // "Minden gondozott BNO kódjának újratárolása a gondozásoknál": asks,
  // then re-stores the code of every care-diary row from every client's
  // periods as the database holds them (Tdm::RestoreAllDiaryCodes).
  void Button2Click();
  // "Dinamikus nyomtatványok".
  void Button3Click();
  // The user picked a country.
  void DBLookupComboBox1Change(int id);

 private:
  // What " Rendben" checks (and takes over) before the dialog closes; false
  // (the user has been told why) keeps it open.
  bool CheckInput();
  void FillPrinters();
  std::unique_ptr<Ui::TformOpcio> ui;
  QButtonGroup* tipus_ = nullptr;
  bool ok_ = false;
};

extern TformOpcio* formOpcio;
