#pragma once
// The user sheet "FELHASZNÁLÓ ADATLAP": name, address and contacts of the
// current row of dm->cdsDolgozo, which the caller has put into insert or
// edit mode; the caller posts or cancels the row afterwards. The password
// is not on the sheet. The postcode fills in the locality when it is
// known; the button beside it picks a locality from the list. One
// instance, formDolgozoAdatlap, made at start-up.

#include <QDialog>
#include <memory>

namespace Ui {
class TformDolgozoAdatlap;
}

class TformDolgozoAdatlap : public QDialog {
  Q_OBJECT

 public:
  explicit TformDolgozoAdatlap(QWidget* parent = nullptr);
  ~TformDolgozoAdatlap() override;

  // Shows the sheet modally on the first page with the name in focus;
  // true for " Rendben".
  bool Execute();

 public Q_SLOTS:
  // The locality picker beside the postcode.
  void btnSelectIrszamAlapClick();
  // Leaving the postcode: a postcode of the locality list sets the
  // locality's name.
  void editIrszamExit();

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  std::unique_ptr<Ui::TformDolgozoAdatlap> ui;
  bool result_ = false;
};

extern TformDolgozoAdatlap* formDolgozoAdatlap;
