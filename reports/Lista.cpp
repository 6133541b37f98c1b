/*
 * Runs the dialog of user-defined lists over dm->cdsLista. New appends a row whose id comes from
 * the generator GEN_LISTA, and Modify puts the current row in edit state; both pass that id to
 * EditList. EditList opens the list sheet, then either posts the list and applies its cached
 * changes and those of its rows in one transaction, or cancels both. Either way the dataset is
 * refreshed and the cursor placed back on that id.
 */
#include "Lista.h"

#include "ui_Lista.h"

#include "ClientDataSet.h"
#include "FontSubstitutes.h"
#include "FormPlacement.h"
#include "Listateteladatlap.h"
#include "Rutin.h"
#include "Transaction.h"
#include "Udm.h"
#include "Uzenet.h"

using platform::ClientDataSet;

// The one instance; the destructor clears it only when it points at this object.
TformLista* formLista = nullptr;

namespace {
QString S(const char* s) { return QString::fromUtf8(s); }
}  // namespace

TformLista::TformLista(QWidget* parent)
    : QDialog(parent, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                          Qt::WindowCloseButtonHint | Qt::MSWindowsFixedSizeDialogHint),
      ui(new Ui::TformLista) {
  controls::InstallFontSubstitutes();
  ui->setupUi(this);
  setObjectName(S("formLista"));
  ui->gridLista->setSelectionBehavior(QAbstractItemView::SelectRows);
  connect(ui->BitBtn10, &QPushButton::clicked, this, &TformLista::BitBtn10Click);
  connect(ui->BitBtn11, &QPushButton::clicked, this, &TformLista::BitBtn11Click);
  connect(ui->BitBtn12, &QPushButton::clicked, this, &TformLista::BitBtn12Click);
  connect(ui->btnClose, &QPushButton::clicked, this, &TformLista::btnCloseClick);
}

TformLista::~TformLista() {
  if (formLista == this) formLista = nullptr;
}

void TformLista::Execute() {
  // An opening error is caught and told by Guarded, and the dialog still opens.
  uzenet::Guarded([] { rutin::OpenOrRefresh(*dm->cdsLista); });
  if (ui->gridLista->dataSet() != dm->cdsLista) ui->gridLista->setDataSet(dm->cdsLista);
  CenterOnScreen(this);
  ui->gridLista->setFocus();
  exec();
}

void TformLista::EditList(int listId) {
  ClientDataSet& lista = *dm->cdsLista;
  ClientDataSet& sorok = *dm->cdsListaTetel;
  if (!formListaTetelAdatlap) formListaTetelAdatlap = new TformListaTetelAdatlap(this);
  bool confirmed = false;
  uzenet::Guarded([&] { confirmed = formListaTetelAdatlap->Execute(listId); });
  if (!confirmed) {
    lista.cancel();
    sorok.cancelUpdates();
  } else {
    // The list and its rows together, or neither.
    const bool saved = uzenet::Guarded([&] {
      lista.post();
      // The transaction starts after post, and an error in either applyUpdates throws before
      // commit is reached.
      platform::Transaction tr(dm->database());
      if (lista.applyUpdates(-1) != 0) throw platform::DataSetError(lista.lastError());
      if (sorok.applyUpdates(-1) != 0) throw platform::DataSetError(sorok.lastError());
      tr.commit();
    });
    // When saving failed, the cached changes of the list and of its rows are all dropped.
    if (!saved) {
      lista.cancel();
      lista.cancelUpdates();
      sorok.cancelUpdates();
    }
  }
  uzenet::Guarded([&] {
    rutin::OpenOrRefresh(lista);
    // The cursor returns to the edited or new list by its id.
    lista.locate(S("ID_LISTA"), listId, dm->LocateExact);
  });
}

void TformLista::BitBtn10Click() {
  ClientDataSet& lista = *dm->cdsLista;
  int id = 0;
  if (!uzenet::Guarded([&] {
        if (!lista.isActive()) lista.open();
        // The id is set before the sheet opens, so EditList can find the row again; any failure
        // here cancels the half-made row.
        id = dm->NextId(S("GEN_LISTA"));
        lista.append();
        lista.fieldByName(S("ID_LISTA")).setValue(id);
      })) {
    lista.cancel();
    return;
  }
  EditList(id);
}

void TformLista::BitBtn11Click() {
  ClientDataSet& lista = *dm->cdsLista;
  if (!lista.isActive() || lista.isEmpty()) return;
  const int id = lista.fieldByName(S("ID_LISTA")).asInteger();
  lista.edit();
  EditList(id);
}

void TformLista::BitBtn12Click() {
  ClientDataSet& lista = *dm->cdsLista;
  if (!lista.isActive() || lista.isEmpty()) return;
  if (!uzenet::Confirm(S(DeleteQuestion), lista.fieldByName(S("NEV")).asString())) return;
  uzenet::Guarded([&] {
    lista.deleteRecord();
    // A failed delete is taken back out of the cache and its error shown; the refresh below runs
    // either way.
    if (lista.applyUpdates(-1) != 0) {
      const QString why = lista.lastError();
      lista.cancelUpdates();
      uzenet::Inform(why);
    }
    rutin::OpenOrRefresh(lista);
  });
}

void TformLista::btnCloseClick() { close(); }
