#pragma once
// The list of user-defined lists "LISTÁK" (dm->cdsLista): the service's
// administrator defines report lines in SQL here, without a new program
// version. " Új lista" and " Módosítás" open the list sheet
// (Listateteladatlap); what was done there - the name and every row added,
// changed or deleted - is written on its "Rendben" in one transaction, or
// dropped altogether on "Mégse". " Törlés" deletes the list after a
// question (its rows stay in their table: the quarterly report reads the
// rows of list 1 by the list's id). Esc closes.
//
// Opened from the options dialog's "Dinamikus nyomtatványok". One instance,
// formLista, made at start-up.

#include <QDialog>
#include <memory>

namespace Ui {
class TformLista;
}

class TformLista : public QDialog {
  Q_OBJECT

 public:
  static constexpr const char* DeleteQuestion = "Biztos, hogy törölni kívánja a lisát?";

  explicit TformLista(QWidget* parent = nullptr);
  ~TformLista() override;

  void Execute();

 public Q_SLOTS:
  void BitBtn10Click();  // new list
  void BitBtn11Click();  // modify
  void BitBtn12Click();  // delete
  void btnCloseClick();

 private:
  // The list sheet for the current row of cdsLista (in insert or edit
  // state), then the list and its rows saved or dropped.
  void EditList(int listId);

  std::unique_ptr<Ui::TformLista> ui;
};

extern TformLista* formLista;
