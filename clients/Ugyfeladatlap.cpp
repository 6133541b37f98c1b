/*
 * Runs the client data sheet on the current row of dm->cdsUgyfel together with its lists: the
 * diagnosis-code periods (dm->cdsUgyfelBNO), the subsidy periods (dm->cdsUgyfeltam) and the
 * archived names (dm->cdsUgyfelArchivum). Execute binds the controls, reopens the subsidy and
 * archive lists for the client unless they hold pending changes of that same client, hides the
 * optional pages, shows the documents page only when the options and both hooks allow, and then
 * blocks in exec. NEME, TAMOGATAS and KILEPES are written back only after OK; writing the client
 * and its lists is left to the caller. The two re-store buttons update the diary table through dm
 * directly.
 */
#include "Ugyfeladatlap.h"

#include "ui_Ugyfeladatlap.h"

#include <QApplication>
#include <QCheckBox>
#include <QFocusEvent>
#include <QTabBar>
#include <QTimer>

#include "Bnoinput.h"
#include "DialogPictures.h"
#include "FontSubstitutes.h"
#include "Helyseginput.h"
#include "Rutin.h"
#include "Udm.h"
#include "Ugyfelcim.h"
#include "FormInstance.h"
#include "OkCancel.h"
#include "Ugyfelarchivum.h"
#include "Ugyfelbnoadatlap.h"
#include "Ugyfelrutin.h"
#include "Uzenet.h"
#include "Ugyfeltamadatlap.h"

TformUgyfelAdatlap* formUgyfelAdatlap = nullptr;

using platform::ClientDataSet;
using platform::Field;
using uzenet::Confirm;
using uzenet::Inform;

namespace {

// Turns the UTF-8 message texts, which hold accented letters, into QString.
QString S(const char* text) { return QString::fromUtf8(text); }

// The bounds a re-store uses for a period's dates: an empty start is
// 2000-01-01, an empty end 2099-01-01.
QDate BoundOr(const QVariant& v, const QDate& open) {
  // Null, invalid and the zero date all count as open; e.g. a subsidy row with a start but no end
  // updates every diary day from that start up to the 2099-01-01 bound.
  if (ugyfelrutin::IsNull(v)) return open;
  const QDate d = v.toDate();
  return (!d.isValid() || d == ugyfelrutin::ZeroDate()) ? open : d;
}

}  // namespace

TformUgyfelAdatlap::TformUgyfelAdatlap(QWidget* parent)
    : QDialog(parent, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                          Qt::MSWindowsFixedSizeDialogHint),
      ui(new Ui::TformUgyfelAdatlap) {
  controls::InstallFontSubstitutes();
  ui->setupUi(this);
  setFixedSize(size());
  ui->btnOk->setIcon(QIcon(dialogpictures::Ok(32)));
  ui->btnCancel->setIcon(QIcon(dialogpictures::Cancel(32)));
  // The leaving date gets a tick box; after OK an unticked box clears KILEPES.
  ui->dateKilepes->setShowCheckbox(true);

  // Each handler shows a failure of the database instead of losing it.
  auto on = [this](QAbstractButton* button, void (TformUgyfelAdatlap::*handler)()) {
    connect(button, &QAbstractButton::clicked, this,
            [this, handler] { uzenet::Guarded([this, handler] { (this->*handler)(); }); });
  };
  on(ui->btnOk, &TformUgyfelAdatlap::btnOkClick);
  on(ui->btnCancel, &TformUgyfelAdatlap::btnCancelClick);
  on(ui->btnSelectIrszamAlap, &TformUgyfelAdatlap::btnSelectIrszamAlapClick);
  on(ui->btnSelectIrszamHT, &TformUgyfelAdatlap::btnSelectIrszamHTClick);
  on(ui->SpeedButton1, &TformUgyfelAdatlap::SpeedButton1Click);
  on(ui->SpeedButton2, &TformUgyfelAdatlap::SpeedButton2Click);
  on(ui->SpeedButton3, &TformUgyfelAdatlap::SpeedButton3Click);
  on(ui->BitBtn1, &TformUgyfelAdatlap::BitBtn1Click);
  on(ui->BitBtn10, &TformUgyfelAdatlap::BitBtn10Click);
  on(ui->BitBtn3, &TformUgyfelAdatlap::BitBtn3Click);
  on(ui->BitBtn12, &TformUgyfelAdatlap::BitBtn12Click);
  on(ui->BitBtn2, &TformUgyfelAdatlap::BitBtn2Click);
  on(ui->btnTamNew, &TformUgyfelAdatlap::btnTamNewClick);
  on(ui->btnTamMod, &TformUgyfelAdatlap::btnTamModClick);
  on(ui->btnTamDel, &TformUgyfelAdatlap::btnTamDelClick);
  on(ui->btnTamStore, &TformUgyfelAdatlap::btnTamStoreClick);
  on(ui->BitBtn4, &TformUgyfelAdatlap::BitBtn4Click);
  on(ui->BitBtn5, &TformUgyfelAdatlap::BitBtn5Click);
  connect(ui->comboBNO, &TDBComboBase::changed, this,
          [this] { uzenet::Guarded([this] { comboBNOChange(); }); });
  // After the picker's own handling of the tick box.
  connect(ui->dateKilepes->checkBox(), &QCheckBox::clicked, this,
          &TformUgyfelAdatlap::dateKilepesTicked);
  // Activating a code row opens that period's sheet, and activating a subsidy row opens its sheet,
  // as their buttons do.
  connect(ui->gridBNO, &platform::DBGrid::rowActivated, this,
          [this] { uzenet::Guarded([this] { BitBtn3Click(); }); });
  connect(ui->gridTamogatas, &platform::DBGrid::rowActivated, this,
          [this] { uzenet::Guarded([this] { btnTamModClick(); }); });

  ui->editIrszam->installEventFilter(this);
  ui->DBEdit8->installEventFilter(this);
  ui->editTAJ->installEventFilter(this);
  ui->dbSzuletesiNev->installEventFilter(this);
}

TformUgyfelAdatlap::~TformUgyfelAdatlap() = default;

// ----------------------------------------------------------------- showing

void TformUgyfelAdatlap::BindControls() {
  // Runs on every Execute. The register-number edit is not bound here, because Execute binds it to
  // the field the options choose.
  ClientDataSet* client = dm->cdsUgyfel;
  const struct {
    platform::DBEdit* edit;
    const char* field;
  } edits[] = {
      {ui->editNev, "NEV"},
      {ui->editTAJ, "TAJSZAM"},
      {ui->dbSzuletesiNev, "SZULETESINEV"},
      {ui->editSzulonev, "SZULONEV"},
      {ui->editSzuletesihely, "SZULETESIHELY"},
      {ui->editAllampolgarsag, "ALLAMPOLGARSAG"},
      {ui->editIrszam, "IRSZAM"},
      {ui->editHelyseg, "HELYSEG"},
      {ui->editCim, "CIM"},
      {ui->editHTNev, "HOZZATARTOZO_NEV"},
      {ui->DBEdit8, "HOZZATARTOZO_IRSZAM"},
      {ui->editHTHelyseg, "HOZZATARTOZO_HELYSEG"},
      {ui->editHTCim, "HOZZATARTOZO_CIM"},
      {ui->editTartozkodas, "TARTOZKODAS"},
  };
  for (const auto& e : edits) {
    e.edit->setDataSet(client);
    e.edit->setDataField(QString::fromLatin1(e.field));
  }
  ui->dateSzuletesiido->setDataSet(client);
  ui->dateSzuletesiido->setDataField(QStringLiteral("SZULETESIIDO"));
  ui->dateBelepes->setDataSet(client);
  ui->dateBelepes->setDataField(QStringLiteral("BELEPES"));
  ui->dateKilepes->setDataSet(client);
  ui->dateKilepes->setDataField(QStringLiteral("KILEPES"));
  ui->memoComment->setDataSet(client);
  ui->memoComment->setDataField(QStringLiteral("COMMENT"));
  ui->comboBNO->setDataSet(dm->cdsBNO);
  ui->comboBNO->setDataField(QStringLiteral("BNOSZOVEG"));
  ui->comboBNO->setNameID(QStringLiteral("ID_BNO"));
  // Dates of the lists are shown whole in the short date format.
  for (ClientDataSet* list : {dm->cdsUgyfelBNO, dm->cdsUgyfeltam, dm->cdsUgyfelArchivum})
    for (int f = 0; f < list->fieldCount(); ++f)
      if (list->fieldDef(f).type == platform::FieldType::Date && list->fieldDef(f).displayWidth == 0)
        list->field(f).setDisplayWidth(13);
  ui->gridBNO->setDataSet(dm->cdsUgyfelBNO);
  ui->gridTamogatas->setDataSet(dm->cdsUgyfeltam);
  ui->gridArchivum->setDataSet(dm->cdsUgyfelArchivum);
}

bool TformUgyfelAdatlap::Execute() {
  // ok_ is reset first, so Esc or Mégse reports false.
  ok_ = false;
  BindControls();
  ClientDataSet& client = *dm->cdsUgyfel;
  ClientDataSet& codes = *dm->cdsUgyfelBNO;
  // The codes list is put on its first row, the newest period, which comboBNOChange treats as the
  // client's current code.
  codes.first();

  // The button that stands for the row is ticked, which unticks the other
  // (a ticked radio button cannot be unticked by itself).
  const bool woman = client.fieldByName(QStringLiteral("NEME")).asInteger() != 0;
  (woman ? ui->radioNeme2 : ui->radioNeme1)->setChecked(true);
  // Only TAMOGATAS 1 ticks the box; any other value leaves it unticked.
  ui->checkTamogatas->setChecked(client.fieldByName(QStringLiteral("TAMOGATAS")).asInteger() == 1);
  // The leaving date's tick box follows the field: ticked for a date that
  // is not the empty one.
  ui->pages->setCurrentIndex(PageAltalanos);

  // The client's subsidy periods and archived names. Changes still pending
  // for this client (the sheet shown again after a refused save) are kept.
  const QVariant id = client.fieldByName(QStringLiteral("ID_UGYFEL")).value();
  for (ClientDataSet* ds : {dm->cdsUgyfeltam, dm->cdsUgyfelArchivum}) {
    // Example: after a refused save the sheet is shown again for the same client; its pending
    // subsidy rows are kept and the list is not reopened. Pending rows of another client are
    // dropped before the list is reopened for this one.
    const bool same = ugyfelrutin::SameValue(ds->param(QStringLiteral("UGYFEL")), id);
    if (ds->isActive() && ds->updatesPending()) {
      if (same) continue;
      ds->cancelUpdates();
    }
    ds->setParam(QStringLiteral("UGYFEL"), id, QMetaType::Int);
    rutin::OpenOrRefresh(*ds);
  }

  ui->editNev->setFocus();
  // The combo is loaded before it is set to the first period's code.
  ui->comboBNO->load();
  SyncComboWithFirstPeriod();

  // The code, subsidy and archive pages start hidden on each Execute; only their buttons show
  // them.
  HidePage(PageBNO);
  HidePage(PageTamogatas);
  // With textual numbering the register edit shows NYILVANTARTASI_SZAM, otherwise SORSZAM.
  const bool textual = dm->Options().textualRegisterNumbers;
  ui->editNyilvszam->setDataSet(&client);
  ui->editNyilvszam->setDataField(textual ? QStringLiteral("NYILVANTARTASI_SZAM")
                                          : QStringLiteral("SORSZAM"));
  HidePage(PageArchivum);

  // The documents page is created once, on the first Execute that wants it, and prepared with this
  // client's id every time; if the factory returns null the page stays hidden.
  const bool documents =
      dm->Options().documents && createDocumentsPage && prepareDocumentsPage;
  if (documents) {
    if (!documentsPage_) {
      documentsPage_ = createDocumentsPage(ui->tabDokumentum);
      if (documentsPage_) ui->tabDokumentum->layout()->addWidget(documentsPage_);
    }
    SetPageVisible(PageDokumentum, documentsPage_ != nullptr);
    if (documentsPage_) prepareDocumentsPage(documentsPage_, id.toInt());
  } else {
    SetPageVisible(PageDokumentum, false);
  }

  exec();

  // After OK only: an unticked leaving box clears KILEPES, and a ticked box over an empty date
  // stores today.
  if (ok_) {
    client.fieldByName(QStringLiteral("NEME")).setValue(ui->radioNeme1->isChecked() ? 0 : 1);
    client.fieldByName(QStringLiteral("TAMOGATAS")).setValue(ui->checkTamogatas->isChecked() ? 1 : 0);
    Field kilepes = client.fieldByName(QStringLiteral("KILEPES"));
    if (!ui->dateKilepes->Checked())
      kilepes.clear();
    else if (ugyfelrutin::IsEmptyDate(kilepes))
      kilepes.setValue(QDate::currentDate());
  }
  return ok_;
}

bool TformUgyfelAdatlap::isPageVisible(Page page) const {
  return ui->pages->isTabVisible(page);
}

void TformUgyfelAdatlap::ShowPage(Page page) {
  SetPageVisible(page, true);
  ui->pages->setCurrentIndex(page);
}

void TformUgyfelAdatlap::HidePage(Page page) { SetPageVisible(page, false); }

// Only a change is passed on: the tab bar forgets a pending re-layout of
// its tabs when told a tab's visibility again unchanged, and the next
// client's sheet would keep a gap where the pages just hidden were.
void TformUgyfelAdatlap::SetPageVisible(Page page, bool visible) {
  if (ui->pages->isTabVisible(page) == visible) return;
  ui->pages->setTabVisible(page, visible);
  ui->pages->tabBar()->updateGeometry();
}

// Read from the client row as it stands, so an appended client gives the id set at its append.
int TformUgyfelAdatlap::ClientId() const {
  return dm->cdsUgyfel->fieldByName(QStringLiteral("ID_UGYFEL")).asInteger();
}

void TformUgyfelAdatlap::SyncComboWithFirstPeriod() {
  ClientDataSet& codes = *dm->cdsUgyfelBNO;
  // With no period the combo is set to 0; otherwise it gets the ID_BNO of row 0, read by position
  // without moving the current row.
  const int bno = codes.isEmpty() ? 0 : codes.valueAt(0, codes.fieldIndex(QStringLiteral("ID_BNO"))).toInt();
  ui->comboBNO->IDBeallit(bno);
}

// ------------------------------------------------------------ OK, cancel

void TformUgyfelAdatlap::btnOkClick() {
  if (!TypedNumbersAccepted(this)) return;
  // With a leaving date ticked, OK is refused while the diary holds entries of this client after
  // that date; e.g. leaving on the 10th with an entry on the 12th counts 1 and shows the message.
  // A zero date is taken as today.
  if (ui->dateKilepes->Checked()) {
    QDate leaving = ui->dateKilepes->date();
    if (leaving == ugyfelrutin::ZeroDate()) leaving = QDate::currentDate();
    platform::SqlParams params;
    params.set(QStringLiteral("P_DATUM"), leaving, QMetaType::QDate);
    params.set(QStringLiteral("P_UGYFEL"), ClientId(), QMetaType::Int);
    const int n = dm->SelectValueParams(
                        QStringLiteral("select count(*) from naplo n where datum > :p_datum and "
                                       "id_ugyfel = :p_ugyfel"),
                        params, 0)
                      .toInt();
    if (n > 0) {
      Inform(S(KilepesMessage));
      return;
    }
  }
  ok_ = true;
  accept();
}

void TformUgyfelAdatlap::btnCancelClick() { reject(); }

void TformUgyfelAdatlap::dateKilepesTicked(bool on) {
  // Ticking the box of an empty leaving date proposes today instead of
  // the empty date.
  ClientDataSet& client = *dm->cdsUgyfel;
  // Acts only while the client row is being edited; unticking changes nothing here, and OK clears
  // the field later.
  if (!on || !client.isEditing()) return;
  Field kilepes = client.fieldByName(QStringLiteral("KILEPES"));
  if (ugyfelrutin::IsEmptyDate(kilepes)) kilepes.setValue(QDate::currentDate());
}

// ---------------------------------------------------------- field handlers

bool TformUgyfelAdatlap::eventFilter(QObject* watched, QEvent* event) {
  if (event->type() == QEvent::FocusOut) {
    // Leaving a field for another control of the sheet; a window that
    // merely loses the focus (a message box, the sheet closing) is not.
    const Qt::FocusReason reason = static_cast<QFocusEvent*>(event)->reason();
    // Focus moved by window activation or a popup is ignored, so a message box does not trigger
    // the handlers again.
    if (reason != Qt::ActiveWindowFocusReason && reason != Qt::PopupFocusReason) {
      if (watched == ui->editIrszam) editIrszamExit();
      else if (watched == ui->DBEdit8) DBEdit8Exit();
      else if (watched == ui->editTAJ) editTAJExit();
    }
  } else if (event->type() == QEvent::FocusIn && watched == ui->dbSzuletesiNev) {
    dbSzuletesiNevEnter();
  }
  return QDialog::eventFilter(watched, event);
}

// The given postcode field of the client row fills the given locality edit.
void TformUgyfelAdatlap::PostcodeToLocality(const QString& postcodeField,
                                            platform::DBEdit* locality) {
  ugyfelcim::PostcodeToLocality(*dm->cdsUgyfel, postcodeField, locality);
}

void TformUgyfelAdatlap::editIrszamExit() {
  PostcodeToLocality(QStringLiteral("IRSZAM"), ui->editHelyseg);
}

void TformUgyfelAdatlap::DBEdit8Exit() {
  PostcodeToLocality(QStringLiteral("HOZZATARTOZO_IRSZAM"), ui->editHTHelyseg);
}

void TformUgyfelAdatlap::CopyLocality(const QString& postcodeField, platform::DBEdit* locality) {
  ugyfelcim::CopyLocality(*dm->cdsUgyfel, selectLocality, postcodeField, locality);
}

void TformUgyfelAdatlap::btnSelectIrszamAlapClick() {
  CopyLocality(QStringLiteral("IRSZAM"), ui->editHelyseg);
}

void TformUgyfelAdatlap::btnSelectIrszamHTClick() {
  CopyLocality(QStringLiteral("HOZZATARTOZO_IRSZAM"), ui->editHTHelyseg);
}

void TformUgyfelAdatlap::editTAJExit() {
  const QString taj = ui->editTAJ->text();
  // An empty TAJ is allowed; tajMessagePending_ keeps a second report from being queued while one
  // waits.
  if (taj.isEmpty() || rutin::IsValidTaj(taj) || tajMessagePending_) return;
  // Told once the focus has settled, and the focus is taken back then.
  tajMessagePending_ = true;
  QTimer::singleShot(0, this, [this] {
    tajMessagePending_ = false;
    // A sheet closed before the timer fires shows nothing, but the flag is still cleared for the
    // next Execute.
    if (!isVisible()) return;
    Inform(S(TajMessage));
    ui->editTAJ->setFocus(Qt::OtherFocusReason);
  });
}

void TformUgyfelAdatlap::dbSzuletesiNevEnter() {
  ugyfelcim::BirthNameFromName(*dm->cdsUgyfel, ui->dbSzuletesiNev->text());
}

// ------------------------------------------------------------ hidden pages

void TformUgyfelAdatlap::SpeedButton1Click() { ShowPage(PageBNO); }

// Opens the subsidy list only if Execute has not; an open list is not reloaded, so pending rows
// survive.
void TformUgyfelAdatlap::SpeedButton2Click() {
  ShowPage(PageTamogatas);
  ClientDataSet& tam = *dm->cdsUgyfeltam;
  if (!tam.isActive()) {
    tam.setParam(QStringLiteral("UGYFEL"), ClientId(), QMetaType::Int);
    tam.open();
  }
}

void TformUgyfelAdatlap::SpeedButton3Click() { ShowPage(PageArchivum); }

// The page is hidden again and the general page shown.
void TformUgyfelAdatlap::BitBtn1Click() {
  HidePage(PageBNO);
  ui->pages->setCurrentIndex(PageAltalanos);
}

// ---------------------------------------------------------- code periods

void TformUgyfelAdatlap::comboBNOChange() {
  // Choosing a code in the combo rewrites the code of the newest period (row 0) in place, or, with
  // no period, makes a first one without dates. Example: periods A (row 0) and B; choosing B is
  // refused as an older period's code, and choosing C rewrites row 0 to C.
  ClientDataSet& codes = *dm->cdsUgyfelBNO;
  const int chosen = ui->comboBNO->selectID();
  // An id of zero or less means nothing was chosen.
  if (chosen <= 0) return;
  codes.first();
  if (!codes.isEmpty() && codes.fieldByName(QStringLiteral("ID_BNO")).asInteger() == chosen) return;
  // A client has at most one period per code: choosing the code of an
  // older period would make a second one.
  if (!codes.isEmpty() &&
      !ugyfelrutin::IsNull(codes.lookup(QStringLiteral("ID_BNO"), {chosen}, QStringLiteral("ID_BNO")))) {
    Inform(S(SameCodeMessage));
    SyncComboWithFirstPeriod();
    return;
  }
  ClientDataSet& bno = *dm->cdsBNO;
  // The code's KOD and NEV are copied from dm->cdsBNO, so it must be found there; otherwise
  // nothing is written.
  if (!bno.locate(QStringLiteral("ID_BNO"), chosen, dm->LocateExact)) return;
  if (codes.isEmpty()) {
    // No period yet: the code becomes the client's first, with no dates.
    codes.append();
    codes.fieldByName(QStringLiteral("ID_UGYFEL")).setValue(ClientId());
  } else {
    codes.edit();
  }
  codes.fieldByName(QStringLiteral("ID_BNO")).setValue(chosen);
  codes.fieldByName(QStringLiteral("BNOKOD")).setValue(bno.fieldByName(QStringLiteral("KOD")).value());
  codes.fieldByName(QStringLiteral("BNONEV")).setValue(bno.fieldByName(QStringLiteral("NEV")).value());
  codes.post();
}

// Every older period still open (VEGE null) is ended on the day before the first row's start; e.g.
// a start on the 10th closes them on the 9th. Periods that already have an end keep it, and the
// current row is restored by bookmark afterwards.
void TformUgyfelAdatlap::CloseOpenBnoPeriods() {
  ClientDataSet& codes = *dm->cdsUgyfelBNO;
  if (codes.isEmpty()) return;
  const platform::Bookmark where = codes.bookmark();
  codes.first();
  const Field kezdet = codes.fieldByName(QStringLiteral("KEZDET"));
  // A newest period without a start gives no day to close the others on.
  if (!ugyfelrutin::IsEmptyDate(kezdet)) {
    const QDate end = kezdet.asDate().addDays(-1);
    codes.next();
    while (!codes.eof()) {
      Field vege = codes.fieldByName(QStringLiteral("VEGE"));
      if (vege.isNull()) {
        codes.edit();
        vege.setValue(end);
        codes.post();
      }
      codes.next();
    }
  }
  codes.gotoBookmark(where);
}

void TformUgyfelAdatlap::BitBtn10Click() {
  // Nothing happens when no picker is wired or it is given up; the chosen code is then the current
  // row of dm->cdsBNO.
  if (!selectBno || !selectBno(0)) return;
  ClientDataSet& bno = *dm->cdsBNO;
  if (bno.isEmpty()) return;
  const int chosen = bno.fieldByName(QStringLiteral("ID_BNO")).asInteger();
  ClientDataSet& codes = *dm->cdsUgyfelBNO;
  // The code's period is already there: it becomes the current row.
  if (codes.locate(QStringLiteral("ID_BNO"), chosen, dm->LocateExact)) return;

  // Newest first: before the first period that starts today or earlier,
  // or has no start.
  const QDate today = QDate::currentDate();
  const int kezdetField = codes.fieldIndex(QStringLiteral("KEZDET"));
  // Example: periods starting next month, then last year. The future one is skipped, place becomes
  // 1 and the new period goes before last year's; with only future periods it is appended at the
  // end. setRecNo takes a one-based number, hence place + 1.
  int place = -1;
  for (int pos = 0; pos < codes.recordCount() && place < 0; ++pos) {
    const QVariant k = codes.valueAt(pos, kezdetField);
    if (ugyfelrutin::IsNull(k) || k.toDate() <= today) place = pos;
  }
  if (place < 0) {
    codes.append();
  } else {
    codes.setRecNo(place + 1);
    codes.insert();
  }
  codes.fieldByName(QStringLiteral("ID_UGYFEL")).setValue(ClientId());
  codes.fieldByName(QStringLiteral("ID_BNO")).setValue(chosen);
  codes.fieldByName(QStringLiteral("BNOKOD")).setValue(bno.fieldByName(QStringLiteral("KOD")).value());
  codes.fieldByName(QStringLiteral("BNONEV")).setValue(bno.fieldByName(QStringLiteral("NEV")).value());
  codes.fieldByName(QStringLiteral("KEZDET")).setValue(today);
  codes.post();
  // The open periods after row 0 are closed against row 0's start, which is today when the new
  // period went first.
  CloseOpenBnoPeriods();
  SyncComboWithFirstPeriod();
}

// The edit may have changed the period's start, so open older periods are closed again after the
// post; Mégse cancels the edit.
void TformUgyfelAdatlap::BitBtn3Click() {
  ClientDataSet& codes = *dm->cdsUgyfelBNO;
  if (codes.isEmpty()) return;
  codes.edit();
  if (BnoSheet()->Execute()) {
    codes.post();
    CloseOpenBnoPeriods();
  } else {
    codes.cancel();
  }
}

void TformUgyfelAdatlap::BitBtn12Click() {
  ClientDataSet& codes = *dm->cdsUgyfelBNO;
  if (codes.isEmpty()) return;
  if (!Confirm(S("Biztos, hogy törli?"), codes.fieldByName(QStringLiteral("BNONEV")).asString()))
    return;
  // The deleted period may have been row 0, so the combo follows the new first row.
  codes.deleteRecord();
  SyncComboWithFirstPeriod();
}

void TformUgyfelAdatlap::BitBtn2Click() {
  if (!Confirm(S("Újra tárolja a BNO kódokat a megadottak szerint?"))) return;
  // Each period hands its code and raw start and end, empty ones included, to
  // dm->RestoreDiaryCodes.
  ClientDataSet& codes = *dm->cdsUgyfelBNO;
  const int bnoField = codes.fieldIndex(QStringLiteral("ID_BNO"));
  const int startField = codes.fieldIndex(QStringLiteral("KEZDET"));
  const int endField = codes.fieldIndex(QStringLiteral("VEGE"));
  // The periods as they stand on the sheet, newest first, so where they
  // overlap the older one is written last.
  for (int pos = 0; pos < codes.recordCount(); ++pos)
    dm->RestoreDiaryCodes(ClientId(), codes.valueAt(pos, bnoField).toInt(),
                          codes.valueAt(pos, startField), codes.valueAt(pos, endField));
}

// -------------------------------------------------------- subsidy periods

void TformUgyfelAdatlap::btnTamNewClick() {
  ClientDataSet& tam = *dm->cdsUgyfeltam;
  // Opening goes through the page button, which also shows the subsidy page and sets the client
  // parameter.
  if (!tam.isActive()) SpeedButton2Click();
  tam.append();
  tam.fieldByName(QStringLiteral("ID_UGYFEL")).setValue(ClientId());
  if (!TamSheet()->Execute()) {
    tam.cancel();
    return;
  }
  // A post the data set refuses is cancelled, so no half-made row stays in the list, and its
  // message is shown.
  try {
    tam.post();
  } catch (const platform::DataSetError& e) {
    tam.cancel();
    Inform(e.message());
  }
}

void TformUgyfelAdatlap::btnTamModClick() {
  ClientDataSet& tam = *dm->cdsUgyfeltam;
  if (!tam.isActive() || tam.isEmpty()) return;
  tam.edit();
  if (!TamSheet()->Execute()) {
    tam.cancel();
    return;
  }
  try {
    tam.post();
  } catch (const platform::DataSetError& e) {
    tam.cancel();
    Inform(e.message());
  }
}

void TformUgyfelAdatlap::btnTamDelClick() {
  ClientDataSet& tam = *dm->cdsUgyfeltam;
  if (!tam.isActive() || tam.isEmpty()) return;
  // The confirmation names no row; "-" stands in its place.
  if (!Confirm(S("Biztos, hogy törli?"), QStringLiteral("-"))) return;
  tam.deleteRecord();
}

void TformUgyfelAdatlap::btnTamStoreClick() {
  if (!Confirm(S("Újra tárolja a megadottak szerint?"))) return;
  ClientDataSet& tam = *dm->cdsUgyfeltam;
  // The question is asked first; a closed list then has nothing to store.
  if (!tam.isActive()) return;
  const int flagField = tam.fieldIndex(QStringLiteral("TAMOGATAS"));
  const int startField = tam.fieldIndex(QStringLiteral("KEZDET"));
  const int endField = tam.fieldIndex(QStringLiteral("VEGE"));
  // One UPDATE per subsidy row sets TAMOGATAS on the client's diary days between the row's bounds;
  // where rows overlap, the later row in the list sets the value last.
  for (int pos = 0; pos < tam.recordCount(); ++pos) {
    platform::SqlParams params;
    params.set(QStringLiteral("P_TAMOGATAS"), tam.valueAt(pos, flagField).toInt(), QMetaType::Int);
    params.set(QStringLiteral("P_UGYFEL"), ClientId(), QMetaType::Int);
    params.set(QStringLiteral("P_DATUM1"), BoundOr(tam.valueAt(pos, startField), QDate(2000, 1, 1)),
               QMetaType::QDate);
    params.set(QStringLiteral("P_DATUM2"), BoundOr(tam.valueAt(pos, endField), QDate(2099, 1, 1)),
               QMetaType::QDate);
    dm->ExecSqlParams(QStringLiteral("UPDATE NAPLO SET TAMOGATAS = :P_TAMOGATAS WHERE ID_UGYFEL = "
                                     ":P_UGYFEL AND DATUM BETWEEN :P_DATUM1 AND :P_DATUM2"),
                      params);
  }
}

// ---------------------------------------------------------- archived names

void TformUgyfelAdatlap::BitBtn4Click() { ArchivumDialog()->Execute(); }

void TformUgyfelAdatlap::BitBtn5Click() {
  ClientDataSet& archive = *dm->cdsUgyfelArchivum;
  // An unopened or empty archive list has nothing to delete.
  if (!archive.isActive() || archive.isEmpty()) return;
  if (!Confirm(S("Biztos, hogy törli?"), archive.fieldByName(QStringLiteral("ERTEK")).asString()))
    return;
  archive.deleteRecord();
}

// ------------------------------------------------------------ small sheets

TformUgyfelBNOAdatlap* TformUgyfelAdatlap::BnoSheet() {
  return GlobalOrOwn(formUgyfelBNOAdatlap, ownBnoSheet_, this);
}

TformUgyfelTamAdatlap* TformUgyfelAdatlap::TamSheet() {
  return GlobalOrOwn(formUgyfelTamAdatlap, ownTamSheet_, this);
}

TformUgyfelArchivum* TformUgyfelAdatlap::ArchivumDialog() {
  return GlobalOrOwn(formUgyfelArchivum, ownArchivum_, this);
}

// The picker made at start-up is used when it exists; otherwise a temporary one, parented to the
// active window, lives only for this call.
bool TformUgyfelAdatlap::PickLocality() {
  if (formHelysegInput) return formHelysegInput->Execute();
  TformHelysegInput picker(QApplication::activeWindow());
  return picker.Execute();
}

// As PickLocality, with the client id passed to the picker's Execute.
bool TformUgyfelAdatlap::PickBno(int clientId) {
  if (formBNOInput) return formBNOInput->Execute(clientId);
  TformBNOInput picker(QApplication::activeWindow());
  return picker.Execute(clientId);
}
