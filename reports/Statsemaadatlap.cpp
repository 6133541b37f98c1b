/*
 * The dialog edits the row that dm->cdsStatsema is inserting: the name edit is bound to NEV, and
 * the period radios are preset from IDOSZAKJELZO. ok_ is reset on each Execute and set only by
 * btnOkClick once the name fits. The checked period is written back only after "Rendben"; posting
 * the row is left to the caller.
 */
#include "Statsemaadatlap.h"

#include "ui_Statsemaadatlap.h"

#include <QButtonGroup>

#include "ClientDataSet.h"
#include "DialogPictures.h"
#include "FontSubstitutes.h"
#include "Statisztika.h"
#include "Udm.h"
#include "Uzenet.h"

TformStatsemaAdatlap* formStatsemaAdatlap = nullptr;

using S = QString;

TformStatsemaAdatlap::TformStatsemaAdatlap(QWidget* parent)
    : QDialog(parent, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                          Qt::MSWindowsFixedSizeDialogHint),
      ui(new Ui::TformStatsemaAdatlap) {
  controls::InstallFontSubstitutes();
  ui->setupUi(this);
  setFixedSize(size());
  // The button ids 0–3 are the values stored in IDOSZAKJELZO.
  idoszak_ = new QButtonGroup(this);
  idoszak_->addButton(ui->rgIdoszak_0, 0);
  idoszak_->addButton(ui->rgIdoszak_1, 1);
  idoszak_->addButton(ui->rgIdoszak_2, 2);
  idoszak_->addButton(ui->rgIdoszak_3, 3);
  ui->btnOk->setIcon(QIcon(dialogpictures::Ok(24)));
  ui->btnCancel->setIcon(QIcon(dialogpictures::Cancel(24)));
  connect(ui->btnOk, &QPushButton::clicked, this, &TformStatsemaAdatlap::btnOkClick);
  connect(ui->btnCancel, &QPushButton::clicked, this, &TformStatsemaAdatlap::btnCancelClick);
}

TformStatsemaAdatlap::~TformStatsemaAdatlap() = default;

QString TformStatsemaAdatlap::NameTooLongMessage() {
  return S("A megnevezés legfeljebb %1 karakter lehet!").arg(TformStatisztika::MaxSchemaNameLength);
}

bool TformStatsemaAdatlap::Execute() {
  ok_ = false;
  platform::ClientDataSet& schemas = *dm->cdsStatsema;
  ui->editNev->setDataSet(&schemas);
  ui->editNev->setDataField(S("NEV"));
  const int kind = schemas.fieldByName(S("IDOSZAKJELZO")).asInteger();
  // A stored value with no matching button leaves the radios as they were.
  if (QAbstractButton* b = idoszak_->button(kind)) b->setChecked(true);
  ui->editNev->setFocus();
  exec();
  // checkedId is -1 when nothing is checked, and std::max turns that into 0.
  if (ok_) schemas.fieldByName(S("IDOSZAKJELZO")).setValue(std::max(idoszak_->checkedId(), 0));
  return ok_;
}

void TformStatsemaAdatlap::btnOkClick() {
  // The length check reads the NEV field, not the edit's text, and is measured against
  // TformStatisztika::MaxSchemaNameLength.
  if (dm->cdsStatsema->fieldByName(S("NEV")).asString().size() >
      TformStatisztika::MaxSchemaNameLength) {
    uzenet::Inform(NameTooLongMessage());
    ui->editNev->setFocus();
    return;
  }
  ok_ = true;
  accept();
}

void TformStatsemaAdatlap::btnCancelClick() { reject(); }
