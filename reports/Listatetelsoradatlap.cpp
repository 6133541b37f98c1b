/*
 * Runs the row sheet on the current row of dm->cdsListaTetel. Execute binds the caption, format
 * and query boxes to that row's NEV, FORMATUM and SQL fields, so typing writes straight into the
 * row. The kind is copied into the combo and written back to TIPUS only after a confirmed close.
 * btnOkClick and btnCancelClick set confirmed_ before ending exec(), and Execute returns it;
 * posting or cancelling the row is left to the caller.
 */
#include "Listatetelsoradatlap.h"

#include "ui_Listatetelsoradatlap.h"

#include "ClientDataSet.h"
#include "DialogPictures.h"
#include "FontSubstitutes.h"
#include "FormPlacement.h"
#include "Udm.h"

TformListaTetelSorAdatlap* formListaTetelSorAdatlap = nullptr;

namespace {
QString S(const char* s) { return QString::fromUtf8(s); }
}  // namespace

TformListaTetelSorAdatlap::TformListaTetelSorAdatlap(QWidget* parent)
    : QDialog(parent, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                          Qt::WindowCloseButtonHint | Qt::MSWindowsFixedSizeDialogHint),
      ui(new Ui::TformListaTetelSorAdatlap) {
  controls::InstallFontSubstitutes();
  ui->setupUi(this);
  setObjectName(S("formListaTetelSorAdatlap"));
  ui->btnOk->setIcon(QIcon(dialogpictures::Ok(32)));
  ui->btnCancel->setIcon(QIcon(dialogpictures::Cancel(32)));
  QFont mono(S("Courier New"));
  mono.setStyleHint(QFont::TypeWriter);
  mono.setBold(false);
  ui->DBMemo1->setFont(mono);
  connect(ui->btnOk, &QPushButton::clicked, this, &TformListaTetelSorAdatlap::btnOkClick);
  connect(ui->btnCancel, &QPushButton::clicked, this, &TformListaTetelSorAdatlap::btnCancelClick);
}

TformListaTetelSorAdatlap::~TformListaTetelSorAdatlap() {
  // The global pointer is cleared only when it refers to this instance, so another instance's
  // pointer is left alone.
  if (formListaTetelSorAdatlap == this) formListaTetelSorAdatlap = nullptr;
}

bool TformListaTetelSorAdatlap::Execute() {
  platform::ClientDataSet& sorok = *dm->cdsListaTetel;
  // Reset on every call, because the single instance is reused for each row.
  confirmed_ = false;
  ui->editNev->setDataSet(&sorok);
  ui->editNev->setDataField(S("NEV"));
  ui->DBEdit1->setDataSet(&sorok);
  ui->DBEdit1->setDataField(S("FORMATUM"));
  ui->DBMemo1->setDataSet(&sorok);
  ui->DBMemo1->setDataField(S("SQL"));
  const platform::Field tipus = sorok.fieldByName(S("TIPUS"));
  // Only TIPUS 1 selects the second entry; a null TIPUS or any other value selects index 0, so a
  // row holding, say, 3 is stored back as 0 on "Rendben".
  ui->comboTipus->setCurrentIndex(!tipus.isNull() && tipus.asInteger() == 1 ? 1 : 0);
  CenterOnScreen(this);
  ui->editNev->setFocus();
  exec();
  // The combo index itself is stored as the kind, so the order of the combo's entries fixes the
  // stored values 0 and 1.
  if (confirmed_) sorok.fieldByName(S("TIPUS")).setValue(ui->comboTipus->currentIndex());
  return confirmed_;
}

void TformListaTetelSorAdatlap::btnOkClick() {
  // The boxes give up what is still being typed.
  ui->btnOk->setFocus();
  confirmed_ = true;
  accept();
}

void TformListaTetelSorAdatlap::btnCancelClick() {
  confirmed_ = false;
  reject();
}
