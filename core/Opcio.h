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

  // "Dinamikus nyomtatványok": opens the editor of user-defined lists
  // (TformLista::Execute); set by the program's start-up. Unset, the
  // button does nothing.
  static inline std::function<void()> OpenListEditor;
  // The names of the installed printers, in the system's order. Unset,
  // the print system is asked (tests set it).
  static inline std::function<QStringList()> PrinterNames;

  explicit TformOpcio(QWidget* parent = nullptr);
  ~TformOpcio() override;

  // The whole edit of the options, modal; writes on "Rendben".
  void Execute();

  // Re-stores ID_BNO of every care-diary row from the diagnosis-code
  // periods of every client. A client's periods are taken newest start
  // first, each writing its code onto the client's diary rows dated within
  // it (an open start counts as 2000-01-01, an open end as 2099-01-01), so
  // where periods overlap the one with the earliest start decides. Diary
  // rows outside every period keep their code. Each statement runs in a
  // transaction of its own. Returns the number of periods written.
  static int RestoreDiagnosisCodes();

 public Q_SLOTS:
  // "Adatbázis lekérdezés": the SQL console.
  void Button1Click();
  // "Minden gondozott BNO kódjának újratárolása a gondozásoknál".
  void Button2Click();
  // "Dinamikus nyomtatványok".
  void Button3Click();
  // The user picked a country.
  void DBLookupComboBox1Change(int id);

 private:
  void FillPrinters();
  std::unique_ptr<Ui::TformOpcio> ui;
  QButtonGroup* tipus_ = nullptr;
  bool ok_ = false;
};

extern TformOpcio* formOpcio;
