#pragma once
// The rights editor "JOGOSULTSÁGOK BEÁLLÍTÁSA": the operations of one user
// (dm->cdsJogosultsag, opened by the caller for that user) with a mark for
// each right, granted or not. Enter, Space or a double click on a row
// flips the right and writes it to the database at once. Operations of
// kind 1 are listed in blue, those of kind 2 in red. Esc and " Bezárás"
// close. One instance, formJogosultsag, made at start-up.

#include <QDialog>
#include <QPixmap>
#include <memory>

namespace Ui {
class TformJogosultsag;
}

class TformJogosultsag : public QDialog {
  Q_OBJECT

 public:
  explicit TformJogosultsag(QWidget* parent = nullptr);
  ~TformJogosultsag() override;

  // Shows the rights of the user for whom the caller opened
  // dm->cdsJogosultsag, from the first row, modally.
  void Execute();

  // Flips JOG of the current row (0 → 1, anything else → 0) and writes it
  // to the database; a change the database refuses is shown and undone.
  void ToggleRight();

  // The marks of the rights column (granted, not granted).
  QPixmap imageIgen() const;
  QPixmap imageNem() const;

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  std::unique_ptr<Ui::TformJogosultsag> ui;
  // A double click toggles only when its first click was a click on a data
  // cell: a click on a cell arms it, any press or a title click disarms it.
  bool dblClickArmed_ = false;
};

extern TformJogosultsag* formJogosultsag;
