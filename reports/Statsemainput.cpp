/*
 * Lists the saved schemas of dm->cdsStatsema in a grid. Execute opens the dataset if it is closed;
 * when opening fails it returns false without showing the dialog. "Rendben" and activating a grid
 * row both accept, leaving the dataset on the chosen row. Deleting asks first, naming the schema,
 * and then deletes and sends the change in one guarded step.
 */
#include "Statsemainput.h"

#include "ui_Statsemainput.h"

#include "ClientDataSet.h"
#include "DialogPictures.h"
#include "FontSubstitutes.h"
#include "Rutin.h"
#include "Udm.h"
#include "Uzenet.h"

TformStatsemaInput* formStatsemaInput = nullptr;

using S = QString;

TformStatsemaInput::TformStatsemaInput(QWidget* parent)
    : QDialog(parent, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                          Qt::MSWindowsFixedSizeDialogHint),
      ui(new Ui::TformStatsemaInput) {
  controls::InstallFontSubstitutes();
  ui->setupUi(this);
  setFixedSize(size());
  ui->btnOk->setIcon(QIcon(dialogpictures::Ok(24)));
  ui->btnCancel->setIcon(QIcon(dialogpictures::Cancel(24)));
  ui->btnTorles->setIcon(style()->standardIcon(QStyle::SP_TrashIcon));
  connect(ui->btnOk, &QPushButton::clicked, this, &TformStatsemaInput::btnOkClick);
  connect(ui->btnCancel, &QPushButton::clicked, this, &TformStatsemaInput::btnCancelClick);
  connect(ui->btnTorles, &QPushButton::clicked, this, &TformStatsemaInput::btnTorlesClick);
  // Activating a row counts the same as "Rendben".
  connect(ui->gridUgyfel, &platform::DBGrid::rowActivated, this, &TformStatsemaInput::btnOkClick);
}

TformStatsemaInput::~TformStatsemaInput() = default;

bool TformStatsemaInput::Execute() {
  ok_ = false;
  platform::ClientDataSet& schemas = *dm->cdsStatsema;
  // When the guarded open fails, the dialog is not shown and the caller gets false.
  if (!uzenet::Guarded([&] {
        if (!schemas.isActive()) schemas.open();
      }))
    return false;
  ui->gridUgyfel->setDataSet(&schemas);
  ui->gridUgyfel->setFocus();
  exec();
  return ok_;
}

void TformStatsemaInput::btnOkClick() {
  ok_ = true;
  accept();
}

void TformStatsemaInput::btnCancelClick() { reject(); }

void TformStatsemaInput::btnTorlesClick() {
  platform::ClientDataSet& schemas = *dm->cdsStatsema;
  // Nothing happens on a closed or empty list.
  if (!schemas.isActive() || schemas.isEmpty()) return;
  if (!uzenet::Confirm(S("Valóban törli a sémát?"), schemas.fieldByName(S("NEV")).asString()))
    return;
  // The delete and the sending of the change share one guard, so a failure in either is reported
  // the same way.
  uzenet::Guarded([&] {
    schemas.deleteRecord();
    rutin::ApplyOrCancelUpdates(schemas);
  });
  ui->gridUgyfel->setFocus();
}
