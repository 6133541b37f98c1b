#pragma once
// The waiting-list sheet, "VÁRÓLISTA ADATLAP": edits the current row of
// dm->cdsUgyfel2, which the caller has appended or put into edit state; the
// caller posts and applies the row, or cancels it.
//
// Pages: 0 general data (register number, names, TAJ, birth, citizenship,
// address, sex), 1 the relative, 2 notes. The field handlers are those of
// the client sheet: a postcode fills the locality on leaving the field, the
// "..." buttons pick a locality (postcode and name), a wrong TAJ number is
// reported on leaving its field (the focus goes back; the value may stay),
// and an empty birth name takes the name on entering it. "Rendben" checks
// nothing and closes with OK, after which NEME holds the sex ticked (0
// "Férfi", 1 "Nő").
//
// One instance, formUgyfel2Adatlap, made at start-up.

#include <QDialog>
#include <memory>

namespace Ui {
class TformUgyfel2Adatlap;
}
namespace platform {
class DBEdit;
}

class TformUgyfel2Adatlap : public QDialog {
  Q_OBJECT

 public:
  enum Page { PageAltalanos = 0, PageHozzatartozo = 1, PageMegjegyzes = 2 };

  static constexpr const char* TajMessage = "A megadott TAJ szám helytelen!";

  explicit TformUgyfel2Adatlap(QWidget* parent = nullptr);
  ~TformUgyfel2Adatlap() override;

  // Shows the sheet modally for the current dm->cdsUgyfel2 row; true when
  // "Rendben" closed it.
  bool Execute();

 private Q_SLOTS:
  void btnOkClick();
  void btnCancelClick();
  void editIrszamExit();
  void DBEdit8Exit();
  void btnSelectIrszamAlapClick();
  void btnSelectIrszamHTClick();
  void editTAJExit();
  void dbSzuletesiNevEnter();

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  void BindControls();
  void PostcodeToLocality(const QString& postcodeField, platform::DBEdit* locality);
  void CopyLocality(const QString& postcodeField, platform::DBEdit* locality);

  std::unique_ptr<Ui::TformUgyfel2Adatlap> ui;
  bool ok_ = false;
  bool tajMessagePending_ = false;
};

extern TformUgyfel2Adatlap* formUgyfel2Adatlap;
