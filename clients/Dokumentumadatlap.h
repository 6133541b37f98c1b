#pragma once
// The add-document dialog, "DOKUMENTUM HOZZÁADÁSA": a file chosen with the
// file button, the name the document is listed under ("Megnevezés"; the
// file's name with its extension when left empty) and its type. " Rendben"
// checks that a readable file is chosen and that a type is given, then
// the file is read and stored for the client through dmd, committed at
// once, and the documents list of dmd is read again on the new document.
//
// While the file is read and stored the busy window is shown; it is closed
// whatever happens. A file that cannot be read, or a store the database
// refuses, is reported and nothing is stored.
//
// One instance, formDokumentumAdatlap, made at start-up.

#include <QDialog>
#include <QString>
#include <functional>
#include <memory>

namespace Ui {
class TformDokumentumAdatlap;
}

class TformDokumentumAdatlap : public QDialog {
  Q_OBJECT

 public:
  static constexpr const char* NoFileMessage = "Nem lett kiválasztva a csatolni kívánt dokumentum!";
  static constexpr const char* UnreadableMessage = "A dokumentum nem olvasható be!";
  static constexpr const char* NoTypeMessage = "Nem lett dokumentumtípus kiválasztva!";
  static constexpr const char* SaveFailed = "A dokumentum nem került mentésre!";

  // The file chooser; returns the chosen path or an empty text. Unset: the
  // desktop's open-file dialog. Tests set it.
  static inline std::function<QString(QWidget* parent, const QString& current)> askOpenFileName;

  explicit TformDokumentumAdatlap(QWidget* parent = nullptr);
  ~TformDokumentumAdatlap() override;

  // Adds one document for the client with the type preselected; fileName,
  // when given, is proposed as the file. True when it was stored.
  bool Execute(int clientId, int typeId, const QString& fileName);

  // The type chosen in the dialog.
  int ChosenType() const { return chosenType_; }
  // The id of the document the last Execute stored (0: none).
  int StoredId() const { return storedId_; }

 private Q_SLOTS:
  void btnSelectFileClick();
  void comboDokumentumtipusChange();
  void BitBtn5Click();
  void BitBtn4Click();

 private:
  // Reads the file and stores it; false (the user told why) on failure.
  bool Store();
  // "Megnevezés" := the file's name with its extension, when it fits the
  // column; otherwise the user is told and the name stays as it was.
  bool FillNameFromFile(const QString& path);
  std::unique_ptr<Ui::TformDokumentumAdatlap> ui;
  bool ok_ = false;
  int clientId_ = 0;
  int chosenType_ = 0;
  int storedId_ = 0;
};

extern TformDokumentumAdatlap* formDokumentumAdatlap;
