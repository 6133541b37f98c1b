#pragma once
// The login dialog: the user is picked by name from the program users
// (DOLGOZO) and types the password, which must equal the stored one
// exactly. A successful login records the user in dm (CurrentUserId,
// CurrentUserName); loading and applying the rights is the caller's work.
// A wrong password is answered with "Sikertelen bejelentkezés!" and the
// dialog stays open; there is no limit on attempts. One instance,
// formBejelentkezes, made at start-up; the main window shows it at its
// first activation and for "Felhasználó váltás".

#include <QDialog>
#include <memory>

namespace Ui {
class TformBejelentkezes;
}

class TformBejelentkezes : public QDialog {
  Q_OBJECT

 public:
  static constexpr const char* FailedText = "Sikertelen bejelentkezés!";

  explicit TformBejelentkezes(QWidget* parent = nullptr);
  ~TformBejelentkezes() override;

  // Shows the dialog modally with the users freshly read; true when a user
  // logged in. Cancelling leaves dm's user as it was.
  bool Execute();

 public Q_SLOTS:
  // " Belépés" (also Enter): checks the password of the chosen user.
  void bBelepesClick();
  // " Mégse" (also Esc).
  void BitBtn2Click();

 private:
  std::unique_ptr<Ui::TformBejelentkezes> ui;
  bool result_ = false;
  // The user the check accepted (0 and empty when no row matched).
  int userId_ = 0;
};

extern TformBejelentkezes* formBejelentkezes;
