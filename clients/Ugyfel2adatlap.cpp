/*
 * Runs the waiting-list data sheet on the current row of dm->cdsUgyfel2. Execute binds the edits
 * to that row's fields, ticks the sex from NEME, shows the general page and blocks in exec; NEME
 * is written back from the radio buttons only after OK. An event filter on four edits turns
 * leaving a postcode or TAJ field, and entering the birth-name field, into handlers that call the
 * ugyfelcim helpers on this data set. OK closes once TypedNumbersAccepted agrees and Mégse simply
 * closes; posting or cancelling the row is left to the caller.
 */
#include "Ugyfel2adatlap.h"

#include "ui_Ugyfel2adatlap.h"

#include <QFocusEvent>
#include <QTimer>

#include "DialogPictures.h"
#include "FontSubstitutes.h"
#include "OkCancel.h"
#include "Rutin.h"
#include "Udm.h"
#include "Ugyfelcim.h"
#include "Ugyfeladatlap.h"
#include "Uzenet.h"

TformUgyfel2Adatlap* formUgyfel2Adatlap = nullptr;

using platform::ClientDataSet;

TformUgyfel2Adatlap::TformUgyfel2Adatlap(QWidget* parent)
    : QDialog(parent, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                          Qt::MSWindowsFixedSizeDialogHint),
      ui(new Ui::TformUgyfel2Adatlap) {
  controls::InstallFontSubstitutes();
  ui->setupUi(this);
  setFixedSize(size());
  ui->btnOk->setIcon(QIcon(dialogpictures::Ok(32)));
  ui->btnCancel->setIcon(QIcon(dialogpictures::Cancel(32)));

  connect(ui->btnOk, &QPushButton::clicked, this, &TformUgyfel2Adatlap::btnOkClick);
  connect(ui->btnCancel, &QPushButton::clicked, this, &TformUgyfel2Adatlap::btnCancelClick);
  connect(ui->btnSelectIrszamAlap, &QToolButton::clicked, this,
          &TformUgyfel2Adatlap::btnSelectIrszamAlapClick);
  connect(ui->btnSelectIrszamHT, &QToolButton::clicked, this,
          &TformUgyfel2Adatlap::btnSelectIrszamHTClick);

  // The birth-name edit is watched for getting the focus, the other three for losing it; each
  // event goes to this dialog's eventFilter.
  ui->editIrszam->installEventFilter(this);
  ui->DBEdit8->installEventFilter(this);
  ui->editTAJ->installEventFilter(this);
  ui->dbSzuletesiNev->installEventFilter(this);
}

TformUgyfel2Adatlap::~TformUgyfel2Adatlap() = default;

// Called by every Execute before the sheet is shown, so the edits follow dm->cdsUgyfel2 as it
// stands at that moment.
void TformUgyfel2Adatlap::BindControls() {
  ClientDataSet* entry = dm->cdsUgyfel2;
  const struct {
    platform::DBEdit* edit;
    const char* field;
  } edits[] = {
      {ui->editNyilvszam, "SORSZAM"},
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
    e.edit->setDataSet(entry);
    e.edit->setDataField(QString::fromLatin1(e.field));
  }
  ui->dateSzuletesiido->setDataSet(entry);
  ui->dateSzuletesiido->setDataField(QStringLiteral("SZULETESIIDO"));
  ui->memoComment->setDataSet(entry);
  ui->memoComment->setDataField(QStringLiteral("COMMENT"));
}

bool TformUgyfel2Adatlap::Execute() {
  // ok_ is reset first, so a sheet closed with Esc or Mégse reports false.
  ok_ = false;
  BindControls();
  ClientDataSet& entry = *dm->cdsUgyfel2;
  // The button to tick is ticked (a ticked radio button cannot be unticked
  // on its own: its group would be left without a choice).
  const bool woman = entry.fieldByName(QStringLiteral("NEME")).asInteger() != 0;
  (woman ? ui->radioNeme2 : ui->radioNeme1)->setChecked(true);
  ui->pages->setCurrentIndex(PageAltalanos);
  ui->editNev->setFocus();
  exec();
  // NEME is written only when the row is kept; e.g. "Nő" ticked gives 1. On Mégse the radio
  // buttons are not read.
  if (ok_) entry.fieldByName(QStringLiteral("NEME")).setValue(ui->radioNeme1->isChecked() ? 0 : 1);
  return ok_;
}

void TformUgyfel2Adatlap::btnOkClick() {
  // When TypedNumbersAccepted refuses, the sheet stays open and ok_ stays false.
  if (!TypedNumbersAccepted(this)) return;
  ok_ = true;
  accept();
}

void TformUgyfel2Adatlap::btnCancelClick() { reject(); }

// ---------------------------------------------------------- field handlers

bool TformUgyfel2Adatlap::eventFilter(QObject* watched, QEvent* event) {
  if (event->type() == QEvent::FocusOut) {
    // Leaving a field for another control of the sheet; a window that
    // merely loses the focus (a message box, the sheet closing) is not.
    const Qt::FocusReason reason = static_cast<QFocusEvent*>(event)->reason();
    if (reason != Qt::ActiveWindowFocusReason && reason != Qt::PopupFocusReason) {
      if (watched == ui->editIrszam) editIrszamExit();
      else if (watched == ui->DBEdit8) DBEdit8Exit();
      else if (watched == ui->editTAJ) editTAJExit();
    }
  } else if (event->type() == QEvent::FocusIn && watched == ui->dbSzuletesiNev) {
    dbSzuletesiNevEnter();
  }
  // The event is always passed on, so the edits still get their normal focus handling.
  return QDialog::eventFilter(watched, event);
}

// Both postcode fields use this: the given postcode field of the waiting-list row fills the given
// locality edit.
void TformUgyfel2Adatlap::PostcodeToLocality(const QString& postcodeField,
                                             platform::DBEdit* locality) {
  ugyfelcim::PostcodeToLocality(*dm->cdsUgyfel2, postcodeField, locality);
}

void TformUgyfel2Adatlap::editIrszamExit() {
  PostcodeToLocality(QStringLiteral("IRSZAM"), ui->editHelyseg);
}

void TformUgyfel2Adatlap::DBEdit8Exit() {
  PostcodeToLocality(QStringLiteral("HOZZATARTOZO_IRSZAM"), ui->editHTHelyseg);
}

void TformUgyfel2Adatlap::CopyLocality(const QString& postcodeField, platform::DBEdit* locality) {
  // the locality picker the client sheet uses
  ugyfelcim::CopyLocality(*dm->cdsUgyfel2, TformUgyfelAdatlap::selectLocality, postcodeField,
                          locality);
}

void TformUgyfel2Adatlap::btnSelectIrszamAlapClick() {
  CopyLocality(QStringLiteral("IRSZAM"), ui->editHelyseg);
}

void TformUgyfel2Adatlap::btnSelectIrszamHTClick() {
  CopyLocality(QStringLiteral("HOZZATARTOZO_IRSZAM"), ui->editHTHelyseg);
}

// An empty TAJ is allowed; only a nonempty one that IsValidTaj rejects is reported.
// tajMessagePending_ stops a second report from being queued while one is waiting, e.g. when the
// focus moves on again before the timer fires.
void TformUgyfel2Adatlap::editTAJExit() {
  const QString taj = ui->editTAJ->text();
  if (taj.isEmpty() || rutin::IsValidTaj(taj) || tajMessagePending_) return;
  // Told once the focus has settled, and the focus is taken back then.
  tajMessagePending_ = true;
  QTimer::singleShot(0, this, [this] {
    tajMessagePending_ = false;
    // The flag is cleared even when the sheet has closed in the meantime, so the next Execute can
    // report again; a closed sheet shows nothing.
    if (!isVisible()) return;
    uzenet::Inform(QString::fromUtf8(TajMessage));
    // The wrong value stays in the row; only the focus returns to the field.
    ui->editTAJ->setFocus(Qt::OtherFocusReason);
  });
}

void TformUgyfel2Adatlap::dbSzuletesiNevEnter() {
  // The row and the edit's current text are handed over; whether the name is copied is decided in
  // BirthNameFromName.
  ugyfelcim::BirthNameFromName(*dm->cdsUgyfel2, ui->dbSzuletesiNev->text());
}
