#pragma once
// The client data sheet, "RADEZIDTT ADATLAP": edits the current row of
// dm.cdsUgyfel, which the caller has appended or put into edit state, and
// on its hidden pages the client's diagnosis-code periods
// (dm.cdsUgyfelBNO), subsidy periods (dm.cdsUgyfeltam), archived names
// (dm.cdsUgyfelArchivum) and, with document handling on, documents.
//
// The sheet never posts or applies the client row: on "Rendben" it fills
// the values its controls do not bind (sex, subsidy flag, leaving date)
// and the caller writes everything (TformUgyfel::SaveClient) or drops it
// (TformUgyfel::CancelClient). The period lists are edited in memory; only
// the two "Újratárol" buttons write at once, into the client's care rows.
//
// Pages: 0 general data, 1 relative, 2 diagnosis codes (shown by the "..."
// beside the code), 3 notes, 4 subsidy periods (the "..." beside the
// subsidy box), 5 archived names (the "..." beside the name), 6 documents
// (only when OPCIO.DOKUMENTUMKEZELES is 1).
//
// The diagnosis-code list is kept newest first: a period added here is
// placed before the first period that starts on or before its start (or
// has no start), so it is the first row and closing the open periods never
// closes it. The first row is the client's current code, shown in the
// combo of page 0.
//
// One instance, formUgyfelAdatlap, made at start-up.

#include <QDialog>
#include <QPointer>
#include <functional>
#include <memory>

namespace Ui {
class TformUgyfelAdatlap;
}
namespace platform {
class DBEdit;
}
class TformUgyfelBNOAdatlap;
class TformUgyfelTamAdatlap;
class TformUgyfelArchivum;

class TformUgyfelAdatlap : public QDialog {
  Q_OBJECT

 public:
  enum Page {
    PageAltalanos = 0,
    PageHozzatartozo = 1,
    PageBNO = 2,
    PageMegjegyzes = 3,
    PageTamogatas = 4,
    PageArchivum = 5,
    PageDokumentum = 6,
  };

  // Messages of the sheet.
  static constexpr const char* TajMessage = "A megadott TAJ szám helytelen!";
  static constexpr const char* KilepesMessage =
      "Az ellátottnak van a kilépés után gondozás felrögzítve!";
  static constexpr const char* SameCodeMessage =
      "Ez a BNO kód már szerepel a gondozott BNO kódjai között!";

  // The locality picker: true when a locality was chosen, and then
  // dm.cdsHelyseg stands on it. The program's TformHelysegInput (one of its
  // own when there is no global instance) unless set otherwise.
  static bool PickLocality();
  static inline std::function<bool()> selectLocality = &PickLocality;
  // The diagnosis-code picker, with a client id (0: every code): true when
  // a code was chosen, and then dm.cdsBNO stands on it. The program's
  // TformBNOInput unless set otherwise.
  static bool PickBno(int clientId);
  static inline std::function<bool(int clientId)> selectBno = &PickBno;
  // The documents page of the documents unit: made once into the sheet's
  // documents tab, then prepared for the client each time the sheet opens
  // with document handling on (connect the documents module, list the
  // client's documents, type filter on "all").
  static inline std::function<QWidget*(QWidget* parent)> createDocumentsPage;
  static inline std::function<void(QWidget* page, int clientId)> prepareDocumentsPage;

  explicit TformUgyfelAdatlap(QWidget* parent = nullptr);
  ~TformUgyfelAdatlap() override;

  // Shows the sheet modally for the current dm.cdsUgyfel row; true when
  // it was closed by an accepted "Rendben".
  bool Execute();

  // Closes the open periods behind the newest one: every later row of
  // dm.cdsUgyfelBNO without an end gets the day before the first row's
  // start. Nothing is closed when the first row has no start.
  void CloseOpenBnoPeriods();

  // Whether a page's tab is shown.
  bool isPageVisible(Page page) const;

 private Q_SLOTS:
  void btnOkClick();
  void btnCancelClick();
  void editIrszamExit();
  void DBEdit8Exit();
  void btnSelectIrszamAlapClick();
  void btnSelectIrszamHTClick();
  void editTAJExit();
  void dbSzuletesiNevEnter();
  void SpeedButton1Click();
  void SpeedButton2Click();
  void SpeedButton3Click();
  void BitBtn1Click();
  void comboBNOChange();
  void dateKilepesTicked(bool on);
  // page "BNO kódok "
  void BitBtn10Click();
  void BitBtn3Click();
  void BitBtn12Click();
  void BitBtn2Click();
  // page "Támogatásnál figyelembe vehető "
  void btnTamNewClick();
  void btnTamModClick();
  void btnTamDelClick();
  void btnTamStoreClick();
  // page "Archívum "
  void BitBtn4Click();
  void BitBtn5Click();

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  void BindControls();
  void ShowPage(Page page);
  void HidePage(Page page);
  void SetPageVisible(Page page, bool visible);
  // The client's id in the edited row.
  int ClientId() const;
  // Sets the page-0 combo to the first period's code (0 with none).
  void SyncComboWithFirstPeriod();
  void PostcodeToLocality(const QString& postcodeField, platform::DBEdit* locality);
  void CopyLocality(const QString& postcodeField, platform::DBEdit* locality);
  TformUgyfelBNOAdatlap* BnoSheet();
  TformUgyfelTamAdatlap* TamSheet();
  TformUgyfelArchivum* ArchivumDialog();

  std::unique_ptr<Ui::TformUgyfelAdatlap> ui;
  bool ok_ = false;
  bool tajMessagePending_ = false;
  QWidget* documentsPage_ = nullptr;
  QPointer<TformUgyfelBNOAdatlap> ownBnoSheet_;
  QPointer<TformUgyfelTamAdatlap> ownTamSheet_;
  QPointer<TformUgyfelArchivum> ownArchivum_;
};

extern TformUgyfelAdatlap* formUgyfelAdatlap;
