#pragma once
// The waiting list, "VÁRÓLISTA NYILVÁNTARTÁS": the applicants waiting for
// care (dm->cdsUgyfel2) in the sort order of the options, with a search
// box, the record actions on the sheet TformUgyfel2Adatlap, the
// spreadsheet export "varolista.xls" (the grid's context menu) and the
// admission (" Felvétel").
//
// Keys (ListKeys): Esc closes; while the search box does not have the
// focus the numeric keypad's plus adds, its minus deletes and Enter
// changes; characters typed in the grid go to the search box.
//
// Admission turns the current applicant into a new client: the client
// register's new row (TformUgyfel::AppendNewClient) gets the applicant's
// data, the client data sheet is shown, and once the client is stored
// (TformUgyfel::EditClient) the applicant leaves the list. Giving up the
// sheet stores no client and keeps the applicant.
//
// A row the database refuses is never lost silently: the user is told
// why and, for a new or changed entry, gets the sheet back with what was
// typed, to correct it or give it up with "Mégse".
//
// One instance, formUgyfel2, made at start-up.

#include <QDialog>
#include <memory>

namespace Ui {
class TformUgyfel2;
}
class ListKeys;
class TformUgyfel2Adatlap;

class TformUgyfel2 : public QDialog {
  Q_OBJECT

 public:
  // Sort orders of the combo, in its order.
  enum Sorrend { Nev, SzuletesiNev, AnyjaNeve, Taj, NyilvantartasiSzam };

  static constexpr const char* ExportFileName = "varolista.xls";
  static constexpr const char* AdmitQuestion = "Biztosan felveszi a gondozottat?";
  static constexpr const char* DeleteQuestion = "Biztos, hogy törli?";
  static constexpr const char* SaveFailed = "A várólistás adatai nem kerültek mentésre!";
  static constexpr const char* DeleteFailed = "A várólistás nem lett törölve!";

  explicit TformUgyfel2(QWidget* parent = nullptr);
  ~TformUgyfel2() override;

  // Shows the waiting list modally in the options' sort order
  // (OPCIO.RADEZIDTT_SORREND: 0-4; any other value selects no order and the
  // list keeps the order it had).
  void Execute();

  // The record actions of the buttons and keys.
  void NewEntry();
  void ModifyEntry();
  void DeleteEntry();
  // " Felvétel": the current applicant becomes a client.
  void AdmitEntry();
  // Opens or refreshes dm->cdsUgyfel2.
  void RefreshList();

 private Q_SLOTS:
  void btnNewClick();
  void btnModifyClick();
  void btnDeleteClick();
  void btnCloseClick();
  void BitBtn1Click();
  void comboSorrendChange();
  void keresMezoChange();
  void RadezidttakadatainakEXCELbementse1Click();

 private:
  TformUgyfel2Adatlap* Sheet();
  // Runs the sheet on the appended or edited row until it is stored (true)
  // or given up (false; the row's change is dropped).
  bool EditEntry();
  // Copies the current applicant into the appended client row.
  static void CopyApplicantToClient();

  std::unique_ptr<Ui::TformUgyfel2> ui;
  std::unique_ptr<TformUgyfel2Adatlap> ownSheet_;
  ListKeys* keys_ = nullptr;
};

extern TformUgyfel2* formUgyfel2;
