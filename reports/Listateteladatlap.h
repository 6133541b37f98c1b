#pragma once
// The list sheet "LISTATÉTEL ADATLAP": the name of the current list (a row
// of dm->cdsLista in insert or edit state) and its rows (dm->cdsListaTetel,
// in the order they were made). Rows are added, changed (on the row sheet,
// Listatetelsoradatlap) and deleted here, but written only when the caller
// saves the list after "Rendben"; "Mégse", Esc and the close button leave
// it to the caller to drop them. Enter in the name box is "Rendben".
// One instance, formListaTetelAdatlap, made at start-up.

#include <QDialog>
#include <memory>

namespace Ui {
class TformListaTetelAdatlap;
}

class TformListaTetelAdatlap : public QDialog {
  Q_OBJECT

 public:
  static constexpr const char* DeleteRowQuestion = "Biztos, hogy törli a sort?";

  explicit TformListaTetelAdatlap(QWidget* parent = nullptr);
  ~TformListaTetelAdatlap() override;

  // Shows the rows of the list (reopening cdsListaTetel for it); true when
  // confirmed with "Rendben".
  bool Execute(int listId);

 public Q_SLOTS:
  void BitBtn10Click();  // new row
  void BitBtn11Click();  // modify row
  void BitBtn12Click();  // delete row
  void btnOkClick();
  void btnCancelClick();

 private:
  std::unique_ptr<Ui::TformListaTetelAdatlap> ui;
  bool confirmed_ = false;
};

extern TformListaTetelAdatlap* formListaTetelAdatlap;
