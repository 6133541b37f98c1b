#pragma once
// The documents page of the client data sheet: the documents attached to
// the client whose sheet is open, narrowed by a type combo, with
// " Hozzáadás " (add a file), "Törlés " (delete the current document),
// " Megnyitás" (open it with the desktop's program for its file type) and
// " Mentés" (save a copy where the user chooses).
//
// The client data sheet makes the page once and prepares it each time it
// opens with document handling on:
//
//   TDokumentumLap::InstallIntoClientSheet();   // once, at start-up
//
// or by hand:
//
//   auto* page = new TDokumentumLap(tab);
//   page->Prepare(clientId);
//
// Opening writes the document into the Temp folder beside the program
// (Tdmd::TempFileName) and hands the file to the desktop, which starts the
// program in its own process: the records program goes on at once. The
// files are left in Temp.

#include <QString>
#include <QWidget>
#include <functional>
#include <memory>

namespace Ui {
class TDokumentumLap;
}
class TformDokumentumAdatlap;
class TformDokumentumtipusInput;

class TDokumentumLap : public QWidget {
  Q_OBJECT

 public:
  static constexpr const char* AllTypesText = "-- minden dokumentumtípus --";
  static constexpr const char* DeleteQuestion = "Biztosan törli a képet? ";
  static constexpr const char* OpenFailed = "Hiba az alkalmazás megnyitása közben!";
  static constexpr const char* SaveDone = "A mentés sikerült!";

  // Hands a written file to the program of its type; false when there is
  // none. Unset: QDesktopServices::openUrl. Tests set it.
  static inline std::function<bool(const QString& path)> opener;
  // The save dialog; returns the chosen path or an empty text. Unset: the
  // desktop's save-file dialog. Tests set it.
  static inline std::function<QString(QWidget* parent, const QString& proposed)> askSaveFileName;

  // Sets the client data sheet's hooks so that its documents tab holds
  // this page (TformUgyfelAdatlap::createDocumentsPage and
  // prepareDocumentsPage).
  static void InstallIntoClientSheet();

  explicit TDokumentumLap(QWidget* parent = nullptr);
  ~TDokumentumLap() override;

  // Connects dmd when needed, lists the client's documents of every type
  // and reloads the type combo. A connection that fails is reported.
  void Prepare(int clientId);
  int ClientId() const { return clientId_; }

  // The actions of the buttons.
  void AddDocument();
  void DeleteDocument();
  void OpenDocument();
  void SaveDocument();

 private Q_SLOTS:
  void comboDokumentumtipusChange();
  void btnNewKepClick();
  void btnDelKepClick();
  void btnDokumentumMegnyitasClick();
  void BitBtn6Click();

 private:
  TformDokumentumAdatlap* AddDialog();
  TformDokumentumtipusInput* TypeChooser();
  std::unique_ptr<Ui::TDokumentumLap> ui;
  std::unique_ptr<TformDokumentumAdatlap> ownAddDialog_;
  std::unique_ptr<TformDokumentumtipusInput> ownTypeChooser_;
  int clientId_ = 0;
};
