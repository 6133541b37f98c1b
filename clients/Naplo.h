#pragma once
// The care diary, "GONDOZÁSOK": the care events of a period (dm's diary
// dataset cdsNaplo), narrowed by the clients' care-start dates and by four
// filter combos (client, code, service, worker), sorted and searched; new
// entries, changes and deletions go through the care entry sheet and are
// written at once. The main window opens it for all clients, the client
// register for one.
//
//   formNaplo->Execute(0);          // every client
//   formNaplo->Execute(clientId);   // one client, the client combo fixed
//
// A row the database refuses is not dropped: the user is shown the
// database's message and the entry sheet comes back with the row as it
// was typed, until it is written or given up with "Mégse" (a refused
// deletion leaves the row in the list).
//
// Keys (ListKeys): Esc closes; while the search box does not have the
// focus the numeric keypad's plus adds, its minus deletes and Enter
// changes; characters typed in the grid go to the search box.
//
// One instance, formNaplo, made at start-up.

#include <QDialog>
#include <QStringList>
#include <functional>
#include <memory>

#include "ReportIds.h"

namespace Ui {
class TformNaplo;
}
class ListKeys;
class TformNaploAdatlap;
class TformUgyfelInput;
class TformUgyfelInputCheck;

class TformNaplo : public QDialog {
  Q_OBJECT

 public:
  // " Nyomtatás": hands the diary's report (ReportId::CareDiary) and the
  // six condition lines (empty ones included) to the print dialog; wired at
  // start-up to TformNyomtatasBeallit::PrintReport.
  // The button does nothing while it is unset.
  static inline std::function<void(ReportId report, const QStringList& values)> printReport;

  explicit TformNaplo(QWidget* parent = nullptr);
  ~TformNaplo() override;

  // Shows the diary modally; clientId 0 for every client, else the diary
  // of that client with the client combo fixed. Afterwards the diary
  // dataset is unfiltered and closed, dm's four filter flags are off and
  // the work rows of the multi-client mode are deleted.
  void Execute(int clientId);

  // The query's parameters from the pickers; the diary is read again.
  void ApplyParams();
  // The four combos into dm's filter members and ClientId.
  void ApplyFilter();

  void NewCareEvent();
  void ModifyCareEvent();
  void DeleteCareEvent();

  // The six condition lines of the printout, as the pickers and combos
  // stand.
  QStringList PrintConditions() const;

  // The number of rows listed and the sum of their duration in minutes.
  int ListedCount() const { return listedCount_; }
  double ListedMinutes() const { return listedMinutes_; }

  // The diary's current client (0: none) and the work id of the
  // multi-client mode (0: none).
  int ClientId = 0;
  int WorkId = 0;

 private Q_SLOTS:
  void btnNewClick();
  void btnModifyClick();
  void btnDeleteClick();
  void btnCloseClick();
  void BitBtn1Click();
  void comboSorrendChange();
  void keresMezoChange();
  void comboUgyfelChange();
  void comboBNOChange();
  void comboSzolgaltatasChange();
  void comboAlkalmazottChange();

 private:
  // Runs the entry sheet on the row being edited until it is written
  // (true) or given up (false; the row's changes are dropped). *client,
  // when given, receives the client the row was written for.
  bool EditAndSave(int fixedClientId, int* client = nullptr);
  // Applies the diary's pending changes; a refusal is shown to the user.
  bool Save();
  void UpdateSums();
  void PickerChanged(QWidget* picker);
  TformNaploAdatlap* Sheet();
  TformUgyfelInput* Picker();
  TformUgyfelInputCheck* Chooser();

  std::unique_ptr<Ui::TformNaplo> ui;
  ListKeys* keys_ = nullptr;
  TformNaploAdatlap* ownSheet_ = nullptr;
  TformUgyfelInput* ownPicker_ = nullptr;
  TformUgyfelInputCheck* ownChooser_ = nullptr;
  int listedCount_ = 0;
  double listedMinutes_ = 0;
};

extern TformNaplo* formNaplo;
