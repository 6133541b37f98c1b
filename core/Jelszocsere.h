#pragma once
// The password change "JELSZÓCSERE" of the current row of dm->cdsDolgozo:
// the old password must match the stored one exactly and the new one must
// be typed twice alike; then it is put into JELSZO. Posting and applying
// the row is left to whoever opened the form, as with the data sheets.
// One instance, formJelszocsere, made at start-up.

#include <QDialog>
#include <memory>

namespace Ui {
class TformJelszocsere;
}

class TformJelszocsere : public QDialog {
  Q_OBJECT

 public:
  static constexpr const char* OldMismatchText = "A megadott régi jelszó nem egyezik!";
  static constexpr const char* ConfirmMismatchText = "A jelszó megerősítése nem egyezik! ";

  explicit TformJelszocsere(QWidget* parent = nullptr);
  ~TformJelszocsere() override;

  // Shows the form modally with empty edits; true when the new password
  // was put into the row (which is then in edit mode).
  bool Execute();

 private:
  // What " Rendben" checks (and takes over) before the sheet closes; false
  // (the user has been told why) keeps it open.
  bool CheckInput();
  std::unique_ptr<Ui::TformJelszocsere> ui;
  bool result_ = false;
};

extern TformJelszocsere* formJelszocsere;
