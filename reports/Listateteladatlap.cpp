/*
 * Edits one list: its name, bound to the current row of dm->cdsLista, and its rows in
 * dm->cdsListaTetel, which Execute loads for the given list id. New, Modify and Delete work on the
 * rows' cache; New and Modify go through EditRow and the row sheet, which posts or cancels that
 * single row. Nothing is written to the database here: Execute returns whether Rendben was
 * pressed, and its caller applies or cancels the list and its row changes.
 */
#include "Listateteladatlap.h"

#include "ui_Listateteladatlap.h"

#include "ClientDataSet.h"
#include "DialogPictures.h"
#include "FontSubstitutes.h"
#include "FormPlacement.h"
#include "Listatetelsoradatlap.h"
#include "Rutin.h"
#include "Udm.h"
#include "Uzenet.h"

using platform::ClientDataSet;

// The one instance; the destructor clears it only when it points at this object.
TformListaTetelAdatlap* formListaTetelAdatlap = nullptr;

namespace {
QString S(const char* s) { return QString::fromUtf8(s); }

// The row sheet on the current row of cdsListaTetel; the row is posted
// when it was confirmed, else put back as it was.
void EditRow(QWidget* owner) {
  ClientDataSet& sorok = *dm->cdsListaTetel;
  if (!formListaTetelSorAdatlap) formListaTetelSorAdatlap = new TformListaTetelSorAdatlap(owner);
  bool confirmed = false;
  uzenet::Guarded([&] { confirmed = formListaTetelSorAdatlap->Execute(); });
  // A confirmed row whose post fails is cancelled as well, so the row does not stay in insert or
  // edit state.
  if (confirmed && uzenet::Guarded([&] { sorok.post(); })) return;
  sorok.cancel();
}
}  // namespace

TformListaTetelAdatlap::TformListaTetelAdatlap(QWidget* parent)
    : QDialog(parent, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                          Qt::WindowCloseButtonHint | Qt::MSWindowsFixedSizeDialogHint),
      ui(new Ui::TformListaTetelAdatlap) {
  controls::InstallFontSubstitutes();
  ui->setupUi(this);
  setObjectName(S("formListaTetelAdatlap"));
  ui->btnOk->setIcon(QIcon(dialogpictures::Ok(32)));
  ui->btnCancel->setIcon(QIcon(dialogpictures::Cancel(32)));
  ui->gridSorok->setSelectionBehavior(QAbstractItemView::SelectRows);
  connect(ui->BitBtn10, &QPushButton::clicked, this, &TformListaTetelAdatlap::BitBtn10Click);
  connect(ui->BitBtn11, &QPushButton::clicked, this, &TformListaTetelAdatlap::BitBtn11Click);
  connect(ui->BitBtn12, &QPushButton::clicked, this, &TformListaTetelAdatlap::BitBtn12Click);
  connect(ui->btnOk, &QPushButton::clicked, this, &TformListaTetelAdatlap::btnOkClick);
  connect(ui->btnCancel, &QPushButton::clicked, this, &TformListaTetelAdatlap::btnCancelClick);
}

TformListaTetelAdatlap::~TformListaTetelAdatlap() {
  if (formListaTetelAdatlap == this) formListaTetelAdatlap = nullptr;
}

bool TformListaTetelAdatlap::Execute(int listId) {
  // Reset first, so closing the window any other way counts as Mégse.
  confirmed_ = false;
  ClientDataSet& sorok = *dm->cdsListaTetel;
  // Closing before setting the parameter makes the reopen load this list's rows rather than
  // refresh the previous list's.
  sorok.close();
  sorok.setParam(S("LISTA"), listId, QMetaType::Short);
  rutin::OpenOrRefresh(sorok);
  // The name box edits cdsLista's current row, which the caller has put in insert or edit state.
  ui->editNev->setDataSet(dm->cdsLista);
  ui->editNev->setDataField(S("NEV"));
  if (ui->gridSorok->dataSet() != &sorok) ui->gridSorok->setDataSet(&sorok);
  ui->gridSorok->resetColumnWidths();
  CenterOnScreen(this);
  ui->editNev->setFocus();
  exec();
  return confirmed_;
}

void TformListaTetelAdatlap::BitBtn10Click() {
  ClientDataSet& sorok = *dm->cdsListaTetel;
  if (!uzenet::Guarded([&] {
        // The new row is tied to the list being edited through cdsLista's current id; TIPUS starts
        // at 0, which the result form shows without a value.
        const int id = dm->NextId(S("GEN_LISTATETEL"));
        const QVariant lista = dm->cdsLista->fieldByName(S("ID_LISTA")).value();
        sorok.append();
        sorok.fieldByName(S("ID_LISTATETEL")).setValue(id);
        sorok.fieldByName(S("ID_LISTA")).setValue(lista);
        sorok.fieldByName(S("TIPUS")).setValue(0);
      })) {
    // Any failure drops the partly made row.
    sorok.cancel();
    return;
  }
  EditRow(this);
}

void TformListaTetelAdatlap::BitBtn11Click() {
  ClientDataSet& sorok = *dm->cdsListaTetel;
  if (!sorok.isActive() || sorok.isEmpty()) return;
  sorok.edit();
  EditRow(this);
}

void TformListaTetelAdatlap::BitBtn12Click() {
  ClientDataSet& sorok = *dm->cdsListaTetel;
  if (!sorok.isActive() || sorok.isEmpty()) return;
  if (!uzenet::Confirm(S(DeleteRowQuestion), sorok.fieldByName(S("NEV")).asString())) return;
  // The deletion is only cached; it reaches the database when the caller applies the list's
  // changes.
  uzenet::Guarded([&] { sorok.deleteRecord(); });
}

void TformListaTetelAdatlap::btnOkClick() {
  // The name box gives up what is still being typed.
  ui->btnOk->setFocus();
  // accept ends exec in Execute, which returns this flag.
  confirmed_ = true;
  accept();
}

void TformListaTetelAdatlap::btnCancelClick() {
  confirmed_ = false;
  reject();
}
