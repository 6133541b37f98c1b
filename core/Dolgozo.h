#pragma once
// The user register "Felhasználó nyilvántartás": the program's users
// (dm->cdsDolgozo), sorted by name, locality or address and searched by the
// sort column (typing in the grid goes to the search box). " Új
// felhasználó", " Módosítás" and " Törlés" work on the user sheet; a user
// who has documents (BIZONYLAT) cannot be deleted. " Jogosultságok" opens
// the rights editor on the current user: afterwards dm->cdsJogosultsag
// holds that user's rights, so the main window loads the logged-in user's
// rights again when the register closes.
//
// Keys: the numeric keypad's plus adds and its minus deletes while the
// search box does not have the focus; Enter modifies wherever the focus
// is; Esc closes. One instance, formDolgozo, made at start-up.

#include <QDialog>
#include <memory>

namespace Ui {
class TformDolgozo;
}
class ListKeys;

class TformDolgozo : public QDialog {
  Q_OBJECT

 public:
  static constexpr const char* CannotDeleteText = "A felhasználó nem törölhető!";
  static constexpr const char* DeleteQuestion = "Biztos, hogy törli az felhasználót?";

  explicit TformDolgozo(QWidget* parent = nullptr);
  ~TformDolgozo() override;

  // Shows the register modally, sorted by name with an empty search box.
  void Execute();

  // The register's operations (buttons and keys).
  void NewUser();
  void ModifyUser();
  void DeleteUser();

 public Q_SLOTS:
  void comboSorrendChange();
  void editKeresChange();
  // " Jogosultságok".
  void BitBtn1Click();

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  std::unique_ptr<Ui::TformDolgozo> ui;
  ListKeys* keys_ = nullptr;
};

extern TformDolgozo* formDolgozo;
