/*
 * The user sheet binds its data-aware edits and memo to dm->cdsDolgozo on each Execute, runs
 * modally, and returns result_, which SetUpOkCancel is given to set from the buttons. The locality
 * name can come from two places: a locality picked in formHelysegInput, which copies both postcode
 * and name, or the typed postcode when the user leaves it, looked up in dm->cdsHelyseg. Both write
 * only while the user row is in insert or edit mode.
 */
#include "Dolgozoadatlap.h"

#include "ui_Dolgozoadatlap.h"

#include <QFocusEvent>

#include "FontSubstitutes.h"
#include "Helyseginput.h"
#include "Udm.h"
#include "OkCancel.h"

TformDolgozoAdatlap* formDolgozoAdatlap = nullptr;

TformDolgozoAdatlap::TformDolgozoAdatlap(QWidget* parent)
    : QDialog(parent, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                          Qt::MSWindowsFixedSizeDialogHint),
      ui(new Ui::TformDolgozoAdatlap) {
  controls::InstallFontSubstitutes();
  ui->setupUi(this);
  // The dialog keeps the size the form was designed with.
  setFixedSize(size());

  SetUpOkCancel(this, ui->btnOk, ui->btnCancel, &result_);
  connect(ui->btnSelectIrszamAlap, &QAbstractButton::clicked, this,
          &TformDolgozoAdatlap::btnSelectIrszamAlapClick);
  // Focus leaving the postcode reaches eventFilter, which calls editIrszamExit.
  ui->editIrszam->installEventFilter(this);
}

TformDolgozoAdatlap::~TformDolgozoAdatlap() = default;

bool TformDolgozoAdatlap::Execute() {
  platform::ClientDataSet* users = dm->cdsDolgozo;
  for (platform::DBEdit* e : {static_cast<platform::DBEdit*>(ui->DBText1), ui->editNev,
                              ui->editIrszam, ui->editVaros, ui->editCim, ui->DBEdit5,
                              ui->DBEdit6})
    e->setDataSet(users);
  ui->DBMemo1->setDataSet(users);

  // Reset before each showing, so a sheet closed without " Rendben" returns false.
  result_ = false;
  ui->PageControl1->setCurrentIndex(0);
  ui->editNev->setFocus();
  exec();
  return result_;
}

bool TformDolgozoAdatlap::eventFilter(QObject* watched, QEvent* event) {
  // Leaving the postcode for another control of the sheet (not for the
  // locality picker's window).
  if (watched == ui->editIrszam && event->type() == QEvent::FocusOut) {
    const Qt::FocusReason reason = static_cast<QFocusEvent*>(event)->reason();
    if (reason != Qt::ActiveWindowFocusReason && reason != Qt::PopupFocusReason) editIrszamExit();
  }
  return QDialog::eventFilter(watched, event);
}

void TformDolgozoAdatlap::btnSelectIrszamAlapClick() {
  if (!formHelysegInput->Execute()) return;
  platform::ClientDataSet& places = *dm->cdsHelyseg;
  platform::ClientDataSet& users = *dm->cdsDolgozo;
  // With an empty locality list, or a row not in insert or edit mode, nothing is written.
  if (places.isEmpty() || !users.isEditing()) return;
  users.fieldByName(QStringLiteral("IRSZAM"))
      .setValue(places.fieldByName(QStringLiteral("IRSZAM")).value());
  users.fieldByName(QStringLiteral("HELYSEGNEV"))
      .setValue(places.fieldByName(QStringLiteral("HELYSEG")).value());
}

void TformDolgozoAdatlap::editIrszamExit() {
  platform::ClientDataSet& places = *dm->cdsHelyseg;
  platform::ClientDataSet& users = *dm->cdsDolgozo;
  if (!places.isActive() || !users.isEditing()) return;
  // With no exact match the locality name stays as it was and the typed postcode is kept.
  if (!places.locate(QStringLiteral("IRSZAM"), ui->editIrszam->text(), dm->LocateExact)) return;
  users.fieldByName(QStringLiteral("HELYSEGNEV"))
      .setValue(places.fieldByName(QStringLiteral("HELYSEG")).value());
}
