/*
 * Enters one day's care for every client, on a grid built by the EntryWindow base. Execute asks
 * for the day, stores it in EntryDate, loads the grid and shows it. SetParams and Loaded are
 * EntryWindow overrides: the first passes the date to the dataset, the second records which
 * clients already had ticks in the service columns. SaveDay collects the ticked cells and the
 * clients whose rows are to be replaced, and hands both to SaveGroupEntry with the columns'
 * service ids.
 */
#include "Gondozascsoportosnapiadatlap.h"

#include "ui_Gondozascsoportosnapiadatlap.h"

#include "Formatter.h"
#include "Idoszakinput.h"
#include "Udml.h"

TformGondozasCsoportosNapiAdatlap* formGondozasCsoportosNapiAdatlap = nullptr;

using platform::ClientDataSet;
namespace cs = csoportosnaplo;

namespace {

QString S(const char* text) { return QString::fromUtf8(text); }

}  // namespace

TformGondozasCsoportosNapiAdatlap::TformGondozasCsoportosNapiAdatlap(QWidget* parent)
    : EntryWindow(parent, kRegistrySection), ui(new Ui::TformGondozasCsoportosNapiAdatlap) {
  ui->setupUi(this);
  // the client's name and TAJ number stay in view
  SetUpWindow(ui->grid, ui->imageIgen, ui->imageNem, ui->btnOk, ui->btnCancel, 2);
}

TformGondozasCsoportosNapiAdatlap::~TformGondozasCsoportosNapiAdatlap() = default;

ClientDataSet* TformGondozasCsoportosNapiAdatlap::dataSet() const {
  return dml ? dml->cdsCsoportosNaploNapi : nullptr;
}

void TformGondozasCsoportosNapiAdatlap::Execute() {
  // Nothing opens when the period chooser is missing or cancelled; the chooser's first date
  // becomes the day.
  if (!formIdoszakInput || !formIdoszakInput->Execute(TformIdoszakInput::OneDay)) return;
  EntryDate = formIdoszakInput->pickerDatum1->date();
  ui->labelDatum->setText(platform::formatter::formatDate(S("ddddd"), EntryDate));
  LoadDay();
  ShowModal();
}

void TformGondozasCsoportosNapiAdatlap::LoadDay() { LoadGrid(S("byNev"), S("R_UGYFEL > 0")); }

void TformGondozasCsoportosNapiAdatlap::SetParams(ClientDataSet& ds) {
  ds.setParam(S("P_DATUM"), EntryDate, QMetaType::QDate);
}

// Header rows are skipped. A client is recorded when any column that has a service (id not 0)
// holds a non-zero flag. Example: with column ids 5, 0, 7 and flags 0, 1, 0, only column 2 is
// ticked, and it has no service, so the client is not recorded.
void TformGondozasCsoportosNapiAdatlap::Loaded(ClientDataSet& ds) {
  clientsWithRows_.clear();
  const int client = ds.fieldIndex(S("R_UGYFEL"));
  const auto flags = cs::FlagFieldIndexes(ds);
  for (int pos = 0; pos < ds.recordCount(); ++pos) {
    if (cs::IsHeaderRow(ds, pos)) continue;
    for (int n = 0; n < cs::kServiceColumns; ++n)
      if (ServiceIds[size_t(n)] != 0 && ds.valueAt(pos, flags[size_t(n)]).toInt() != 0) {
        clientsWithRows_.insert(ds.valueAt(pos, client).toInt());
        break;
      }
  }
}

// A client gets a scope when it had ticks at load or has a tick now, so unticking every cell of a
// client still clears its stored rows. Example: client 12 had a tick at load and has none now,
// which gives no cells but the scope {12, day, day}. A client with neither gets no scope, and its
// rows stay untouched. Each scope spans only EntryDate.
bool TformGondozasCsoportosNapiAdatlap::SaveDay(QString* error) {
  ClientDataSet* grid = dataSet();
  if (!grid || !grid->isActive()) {
    if (error) *error = S("Nincs betöltve a nap.");
    return false;
  }
  ClientDataSet& ds = *grid;
  QList<cs::Scope> scopes;
  QList<cs::Cell> cells;
  QSet<int> written;
  const int clientField = ds.fieldIndex(S("R_UGYFEL"));
  const auto flags = cs::FlagFieldIndexes(ds);
  for (int pos = 0; pos < ds.recordCount(); ++pos) {
    if (cs::IsHeaderRow(ds, pos)) continue;
    const int client = ds.valueAt(pos, clientField).toInt();
    bool touched = clientsWithRows_.contains(client);
    for (int n = 0; n < cs::kServiceColumns; ++n) {
      const int service = ServiceIds[size_t(n)];
      if (service == 0 || ds.valueAt(pos, flags[size_t(n)]).toInt() <= 0) continue;
      cells << cs::Cell{client, EntryDate, service};
      written.insert(client);
      touched = true;
    }
    if (touched) scopes << cs::Scope{client, EntryDate, EntryDate};
  }
  const bool ok = cs::SaveGroupEntry(ServiceIds, scopes, cells, error);
  // After a successful save the clients with ticks become the new baseline, so a later save in the
  // same window still clears a client unticked in between. After a refused save the old set stays.
  if (ok) clientsWithRows_ = written;
  return ok;
}
