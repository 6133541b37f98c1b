#pragma once
// The reference-data hub "TÖRZSADATOK, BEÁLLÍTÁSOK ": employees, services,
// BNO codes, countries, localities and age ranges, each on a page of its
// own chosen in the tree at the left. Every page lists its shared dataset
// of dm with buttons for a new row, changing the current row and deleting
// it; new and changed rows are edited on the data sheets (Helysegadatlap,
// Orszagadatlap, ...) and written to the database at once. The services
// page also moves a service up or down in the printed order.
//
// Keys: Esc closes; the numeric keypad's plus adds, its minus deletes and
// Enter modifies on the page shown.
//
// A row the database refuses is not dropped: the user is told the
// database's reason and the sheet comes back with what was typed, until it
// is saved or given up with "Mégse".
//
// One instance, formTorzsadat, made at start-up; the chosen page is kept
// between openings.

#include <QDialog>
#include <QString>
#include <functional>
#include <memory>

namespace Ui {
class TformTorzsadat;
}
namespace platform {
class ClientDataSet;
class DBGrid;
}

class TformTorzsadat : public QDialog {
  Q_OBJECT

 public:
  // Pages in the order of the tree.
  enum Page { Alkalmazott, Szolgaltatas, BNO, Orszag, Helyseg, Eletkor, PageCount };

  // Refusals and confirmations of the delete buttons.
  static constexpr const char* AlkalmazottRefusal = "Az alkalmazott nem törölhető!";
  static constexpr const char* SzolgaltatasRefusal = "A szolgáltatás nem törölhető!";
  static constexpr const char* BnoRefusal = "A BNO kód nem törölhető!";
  static constexpr const char* OrszagRefusal = "Az ország nem törölhető!";
  static constexpr const char* AlkalmazottQuestion = "Biztos, hogy törli az alkalmazottat?";
  static constexpr const char* SzolgaltatasQuestion = "Biztos, hogy törli a szolgáltatást?";
  static constexpr const char* BnoQuestion = "Biztos, hogy törli a BNO kódot?";
  static constexpr const char* OrszagQuestion = "Biztosan törli az országot?";
  static constexpr const char* HelysegQuestion = "Biztos, hogy törli a helységet?";
  static constexpr const char* EletkorQuestion = "Biztos, hogy törli?";

  explicit TformTorzsadat(QWidget* parent = nullptr);
  ~TformTorzsadat() override;

  // Focuses the tree, shows the page chosen last (the employees the first
  // time) and shows the window modally.
  int Execute();
  // Shows the page of the remembered index.
  void ShowPage();
  // The remembered page index (0..5).
  int PageIndex() const { return index_; }

  // The country page's operations.
  void NewCountry();
  void ModifyCountry();
  void DeleteCountry();
  // A new BNO code on its sheet; the BNO picker's " Új BNO kód" uses it too.
  void NewBno();

  // Runs a data sheet until the row it edits (in insert or edit state) is
  // written to the database or the sheet is given up; true when written.
  // A row that cannot be posted or that the database refuses brings the
  // sheet back after the reason was shown; giving up then undoes every
  // pending change of the dataset. beforeApply runs after the row is
  // posted and may change other rows, which are written in the same
  // transaction. With refreshAfter the dataset is read again and a new row
  // is found again, so it is the current row.
  static bool SaveOnSheet(platform::ClientDataSet& ds, const std::function<bool()>& sheet,
                          bool refreshAfter, const std::function<void()>& beforeApply = {});

 public Q_SLOTS:
  void TreeView1Change();
  void btnCloseClick();
  // Employees.
  void BitBtn7Click();
  void BitBtn8Click();
  void BitBtn9Click();
  // Services.
  void BitBtn10Click();
  void BitBtn11Click();
  void BitBtn12Click();
  void btnFelArkatClick();
  void btnLeArkatClick();
  // BNO codes.
  void BitBtn4Click();
  void BitBtn5Click();
  void BitBtn6Click();
  // Localities.
  void BitBtn28Click();
  void BitBtn29Click();
  void BitBtn30Click();
  // Age ranges.
  void BitBtn13Click();
  void BitBtn14Click();
  void BitBtn15Click();

 protected:
  void showEvent(QShowEvent* event) override;

 private:
  struct Kind;
  const Kind& kind(int page) const;
  void NewRow(int page);
  void ModifyRow(int page);
  void DeleteRow(int page);
  void MoveService(bool up);
  platform::DBGrid* gridOf(int page) const;

  std::unique_ptr<Ui::TformTorzsadat> ui;
  int index_ = 0;
};

extern TformTorzsadat* formTorzsadat;
