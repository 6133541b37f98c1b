#pragma once
// The single-client picker: the shared client list dm->cdsUgyfel with a
// diagnosis-code filter, the client register's sort orders, a search box
// and typing in the grid, and " Új gondozott", the register's new client.
// "Rendben" (or Enter, or a double click on a client) chooses the current
// client; afterwards the list is unfiltered, sorted as the options say,
// and stands on the chosen client, whose ID_UGYFEL the caller reads.
//
//   if (formUgyfelInput->Execute()) {
//     const int client = dm->cdsUgyfel->fieldByName("ID_UGYFEL").asInteger();
//   }
//
// One instance, formUgyfelInput, made at start-up.

#include <QDialog>
#include <functional>
#include <memory>

namespace Ui {
class TformUgyfelInput;
}

class TformUgyfelInput : public QDialog {
  Q_OBJECT

 public:
  // " Új gondozott": the client register's new client. When set, this is
  // run; otherwise formUgyfel->NewClient() when the register is part of
  // the program. The picker stays open either way.
  static inline std::function<void()> newClient;

  explicit TformUgyfelInput(QWidget* parent = nullptr);
  ~TformUgyfelInput() override;

  // Shows the picker modally; true when "Rendben" closed it on a
  // non-empty list. "Mégse", Esc and the window's close button give false.
  bool Execute();

  // The BNO parameter of the client list := the code chosen in the combo;
  // the list is read again.
  void ApplyBnoFilter();

 private Q_SLOTS:
  void btnNewClick();
  void comboSorrendChange();
  void keresMezoChange();
  void comboBNOChange();

 private:

  std::unique_ptr<Ui::TformUgyfelInput> ui;
  bool result_ = false;
};

extern TformUgyfelInput* formUgyfelInput;
