/*
 * Enters one client's care for a period, day by day, on a grid built by the EntryWindow base.
 * Execute loops: it asks for the month (unless the period stands), then for a client through
 * clientPicker. It then fills ClientId, PeriodStart and PeriodEnd, loads the grid and shows it;
 * SetParams passes those three values to the dataset. SaveGroupEntries turns each ticked cell into
 * a cell dated by its row, and hands them to SaveGroupEntry with one scope spanning the whole
 * period.
 */
#include "Gondozascsoportosugyfeladatlap.h"

#include "ui_Gondozascsoportosugyfeladatlap.h"

#include "Idoszakinput.h"
#include "Udm.h"
#include "Udml.h"

TformGondozasCsoportosUgyfelAdatlap* formGondozasCsoportosUgyfelAdatlap = nullptr;

using platform::ClientDataSet;
namespace cs = csoportosnaplo;

namespace {

QString S(const char* text) { return QString::fromUtf8(text); }

}  // namespace

TformGondozasCsoportosUgyfelAdatlap::TformGondozasCsoportosUgyfelAdatlap(QWidget* parent)
    : EntryWindow(parent, kRegistrySection), ui(new Ui::TformGondozasCsoportosUgyfelAdatlap) {
  ui->setupUi(this);
  // the date stays in view
  SetUpWindow(ui->grid, ui->imageIgen, ui->imageNem, ui->btnOk, ui->btnCancel, 1);
}

TformGondozasCsoportosUgyfelAdatlap::~TformGondozasCsoportosUgyfelAdatlap() = default;

ClientDataSet* TformGondozasCsoportosUgyfelAdatlap::dataSet() const {
  return dml ? dml->cdsCsoportosNaploUgyfel : nullptr;
}

void TformGondozasCsoportosUgyfelAdatlap::Execute(bool samePeriod) {
  if (!formIdoszakInput) return;
  // One client after the other, for the month chosen first.
  for (bool same = samePeriod;; same = true) {
    if (!same && !formIdoszakInput->Execute(TformIdoszakInput::PickedMonth)) return;
    if (!clientPicker || !clientPicker()) return;
    ClientDataSet& clients = *dm->cdsUgyfel;
    // The client is read from dm->cdsUgyfel's current row after the picker returns true. With
    // samePeriod on the first pass, the chooser's last dates are used as they stand.
    ClientId = clients.fieldByName(S("ID_UGYFEL")).asInteger();
    PeriodStart = formIdoszakInput->pickerDatum1->date();
    PeriodEnd = formIdoszakInput->pickerDatum2->date();
    ui->labelDatum->setText(clients.fieldByName(S("NEV")).asString() + S(" ( ") +
                            clients.fieldByName(S("TAJSZAM")).asString() + S(" ) "));
    LoadServiceGrid();
    ShowModal();
  }
}

// The header row says which services the columns stand for: those valid
// over the whole month.
void TformGondozasCsoportosUgyfelAdatlap::LoadServiceGrid() {
  LoadGrid(S("byDatum"), S("R_DATUM IS NOT NULL"));
}

void TformGondozasCsoportosUgyfelAdatlap::SetParams(ClientDataSet& ds) {
  ds.setParam(S("P_UGYFEL"), ClientId, QMetaType::Int);
  ds.setParam(S("P_DATUM1"), PeriodStart, QMetaType::QDate);
  ds.setParam(S("P_DATUM2"), PeriodEnd, QMetaType::QDate);
}

// The scope is always the whole period for ClientId, even with nothing ticked, so an empty grid
// clears the client's rows of the column services in that period. Example: ticks on the 3rd and
// the 10th in a column with service 4 give the two cells {client, 3rd, 4} and {client, 10th, 4}.
bool TformGondozasCsoportosUgyfelAdatlap::SaveGroupEntries(QString* error) {
  ClientDataSet* grid = dataSet();
  if (!grid || !grid->isActive()) {
    if (error) *error = S("Nincs betöltve a hónap.");
    return false;
  }
  ClientDataSet& ds = *grid;
  QList<cs::Cell> cells;
  const int dateField = ds.fieldIndex(S("R_DATUM"));
  const auto flags = cs::FlagFieldIndexes(ds);
  // Header rows are skipped; a cell counts only when its column has a service and its flag is
  // above 0.
  for (int pos = 0; pos < ds.recordCount(); ++pos) {
    if (cs::IsHeaderRow(ds, pos)) continue;
    const QDate day = ds.valueAt(pos, dateField).toDate();
    for (int n = 0; n < cs::kServiceColumns; ++n) {
      const int service = ServiceIds[size_t(n)];
      if (service != 0 && ds.valueAt(pos, flags[size_t(n)]).toInt() > 0)
        cells << cs::Cell{ClientId, day, service};
    }
  }
  return cs::SaveGroupEntry(ServiceIds, {cs::Scope{ClientId, PeriodStart, PeriodEnd}}, cells,
                            error);
}
