#pragma once
// The client register, "RADEZIDTT NYILVÁNTARTÁS": the list of all clients
// (dm.cdsUgyfel) with a diagnosis-code filter, the sort orders of the
// options, a search box, and the record actions: a new client, changing
// and deleting the current one, the care diary of the current client and
// the spreadsheet export of the list.
//
// Keys (ListKeys): Esc closes; while the search box does not have the
// focus the numeric keypad's plus adds, its minus deletes and Enter
// changes; characters typed in the grid go to the search box.
//
// A client is written as a whole: the data sheet's diagnosis-code
// periods, subsidy periods, archived names and the client row go to the
// database in one transaction (SaveClient). When the database refuses any
// of them nothing is written, the user is shown the database's message and
// the sheet comes back with everything as it was typed, until it is saved
// or given up with "Mégse". The waiting list's admission uses the same
// three steps (AppendNewClient, EditClient).
//
// One instance, formUgyfel, made at start-up.

#include <QDialog>
#include <QPointer>
#include <functional>
#include <memory>

namespace Ui {
class TformUgyfel;
}
class ListKeys;

class TformUgyfel : public QDialog {
  Q_OBJECT

 public:
  // The entries of the order combo are those of rutin::ClientOrderIndex.

  static constexpr const char* DeleteRefusal = "Az ügyfél nem törölhető!";
  static constexpr const char* SaveFailed = "A gondozott adatai nem kerültek mentésre!";
  static constexpr const char* ExportFileName = "gondozottak.xls";

  // The care diary of one client (TformNaplo::Execute with the client's
  // id), wired at start-up; " Gondozások" does nothing while it is unset.
  static inline std::function<void(int clientId)> openCareDiary;

  explicit TformUgyfel(QWidget* parent = nullptr);
  ~TformUgyfel() override;

  // Shows the register modally: unfiltered, in the options' sort order,
  // with an empty search box; on leaving, the list is unfiltered again and
  // sorted as the options say.
  void Execute();

  // Filters the list by the code chosen in the combo (0: every client).
  void ApplyBnoFilter();

  // The record actions of the buttons and keys.
  void NewClient();
  void ModifyClient();
  void DeleteClient();

  // ---- shared with the admission from the waiting list ----------------
  // Appends the new client's row to dm.cdsUgyfel: a new id, today as the
  // start of care, the next register number (numeric numbering only),
  // "Magyar", TAMOGATAS 1, and one diagnosis-code period with the first
  // code of dm.cdsBNO and no dates.
  static void AppendNewClient();
  // Runs the data sheet on the current dm.cdsUgyfel row (appended or in
  // edit state) until it is saved (true) or given up (false; everything
  // the sheet left pending is dropped).
  // alsoSave, when given, runs inside the save's transaction after the
  // client row is written (the waiting list's admission removes the
  // applicant there); false with a reason refuses the whole save.
  static bool EditClient(const std::function<bool(QString* error)>& alsoSave = {});
  // Writes the client in one transaction: the pending code periods, then
  // the subsidy periods and the archived names, then the client row
  // (posted first). True when written. Otherwise nothing is written, every
  // change is pending again, the client row is posted, and the user has
  // been shown the database's message (also left in *error).
  static bool SaveClient(QString* error = nullptr,
                         const std::function<bool(QString* error)>& alsoSave = {});
  // Drops what the data sheet left pending: the code periods, the subsidy
  // periods, the archived names and the client row (an appended client
  // goes away, with the documents added on its sheet), then reloads the
  // codes of the current client.
  static void CancelClient();
  // Reloads dm.cdsUgyfelBNO for the current client.
  static void ReloadClientCodes();

 private Q_SLOTS:
  void btnNewClick();
  void btnModifyClick();
  void btnDeleteClick();
  void btnCloseClick();
  void comboSorrendChange();
  void keresMezoChange();
  void comboBNOChange();
  void BitBtn1Click();
  void RadezidttakadatainakEXCELbementse1Click();

 private:
  bool TextualNumbers() const;
  std::unique_ptr<Ui::TformUgyfel> ui;
  ListKeys* keys_ = nullptr;
};

extern TformUgyfel* formUgyfel;
