#include "Gondozascsoportosugyfeladatlap.h"

#include "ui_Gondozascsoportosugyfeladatlap.h"

#include <QKeyEvent>

#include "DialogPictures.h"
#include "FontSubstitutes.h"
#include "Idoszakinput.h"
#include "Udm.h"
#include "Uzenet.h"

TformGondozasCsoportosUgyfelAdatlap* formGondozasCsoportosUgyfelAdatlap = nullptr;

using platform::ClientDataSet;
namespace cs = csoportosnaplo;

namespace {

QString S(const char* text) { return QString::fromUtf8(text); }

using uzenet::Guarded;

}  // namespace

TformGondozasCsoportosUgyfelAdatlap::TformGondozasCsoportosUgyfelAdatlap(QWidget* parent)
    : QDialog(parent, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint),
      ui(new Ui::TformGondozasCsoportosUgyfelAdatlap),
      cds_(std::make_unique<ClientDataSet>()) {
  controls::InstallFontSubstitutes();
  ui->setupUi(this);
  ui->imageIgen->setPixmap(cs::TickPicture());
  ui->imageIgen->hide();
  ui->imageNem->hide();
  ui->btnOk->setIcon(QIcon(dialogpictures::Ok(32)));
  ui->btnCancel->setIcon(QIcon(dialogpictures::Cancel(32)));

  cs::SetUpUgyfelDataSet(*cds_);
  ui->grid->setDataSet(cds_.get());
  // A cell is ticked, so the current cell is what the selection shows.
  ui->grid->setSelectionBehavior(QAbstractItemView::SelectItems);
  ui->grid->setItemDelegate(new cs::ServiceCellDelegate(ui->imageIgen->pixmap(), ui->grid));
  ui->grid->installEventFilter(this);

  connect(ui->btnOk, &QPushButton::clicked, this,
          &TformGondozasCsoportosUgyfelAdatlap::btnOkClick);
  connect(ui->btnCancel, &QPushButton::clicked, this,
          &TformGondozasCsoportosUgyfelAdatlap::btnCancelClick);
}

TformGondozasCsoportosUgyfelAdatlap::~TformGondozasCsoportosUgyfelAdatlap() = default;

void TformGondozasCsoportosUgyfelAdatlap::Execute(bool samePeriod) {
  if (!formIdoszakInput) return;
  // One client after the other, for the month chosen first.
  for (bool same = samePeriod;; same = true) {
    if (!same && !formIdoszakInput->Execute(TformIdoszakInput::PickedMonth)) return;
    if (!clientPicker || !clientPicker()) return;
    ClientDataSet& clients = *dm->cdsUgyfel;
    ClientId = clients.fieldByName(S("ID_UGYFEL")).asInteger();
    resize(cs::StoredWindowSize(QString::fromLatin1(kRegistrySection)));
    PeriodStart = formIdoszakInput->pickerDatum1->date();
    PeriodEnd = formIdoszakInput->pickerDatum2->date();
    ui->labelDatum->setText(clients.fieldByName(S("NEV")).asString() + S(" ( ") +
                            clients.fieldByName(S("TAJSZAM")).asString() + S(" ) "));
    LoadServiceGrid();
    ui->grid->setFocus();
    exec();
  }
}

void TformGondozasCsoportosUgyfelAdatlap::LoadServiceGrid() {
  cs::ShowBusy();
  ClientDataSet& ds = *cds_;
  ds.disableControls();
  Guarded([&] {
    if (dm) ds.setConnectionName(dm->connectionName());
    ds.close();
    ds.setFiltered(false);
    ds.setFilter(QString());
    ds.setParam(S("P_UGYFEL"), ClientId, QMetaType::Int);
    ds.setParam(S("P_DATUM1"), PeriodStart, QMetaType::QDate);
    ds.setParam(S("P_DATUM2"), PeriodEnd, QMetaType::QDate);
    ds.open();
    ds.setIndexName(S("byDatum"));
    // The header row says which service each column stands for: those
    // valid over the whole month.
    ServiceIds = cs::HeaderServiceIds(ds);
    cs::ShowServiceColumns(ds, ServiceIds);
    ds.setFilter(S("R_DATUM IS NOT NULL"));
    ds.setFiltered(true);
    ds.first();
  });
  ds.enableControls();
  cs::GoToFirstServiceCell(ui->grid);
  cs::CloseBusy();
}

void TformGondozasCsoportosUgyfelAdatlap::ToggleServiceCell(int n) {
  ClientDataSet& ds = *cds_;
  if (!ds.isActive() || ds.isEmpty()) return;
  const int column = ui->grid->currentIndex().column();
  Guarded([&] { cs::ToggleFlag(ds, n); });
  // The cell stays the current one.
  if (ds.recNo() > 0 && column >= 0)
    ui->grid->setCurrentIndex(ui->grid->model()->index(ds.recNo() - 1, column));
}

bool TformGondozasCsoportosUgyfelAdatlap::SaveGroupEntries(QString* error) {
  ClientDataSet& ds = *cds_;
  if (!ds.isActive()) {
    if (error) *error = S("Nincs betöltve a hónap.");
    return false;
  }
  cs::ShowBusy();
  QList<cs::Cell> cells;
  const int dateField = ds.fieldIndex(S("R_DATUM"));
  const auto flags = cs::FlagFieldIndexes(ds);
  for (int pos = 0; pos < ds.recordCount(); ++pos) {
    if (cs::IsHeaderRow(ds, pos)) continue;
    const QDate day = ds.valueAt(pos, dateField).toDate();
    for (int n = 0; n < cs::kServiceColumns; ++n) {
      const int service = ServiceIds[size_t(n)];
      if (service != 0 && ds.valueAt(pos, flags[size_t(n)]).toInt() > 0)
        cells << cs::Cell{ClientId, day, service};
    }
  }
  const bool ok = cs::SaveGroupEntry(ServiceIds, {cs::Scope{ClientId, PeriodStart, PeriodEnd}},
                                     cells, error);
  cs::CloseBusy();
  return ok;
}

void TformGondozasCsoportosUgyfelAdatlap::btnOkClick() {
  if (!uzenet::Confirm(S("Biztosan rögzíti a változásokat?"))) return;
  QString error;
  if (SaveGroupEntries(&error)) {
    uzenet::Inform(S("A rögzítés sikerült!"));
    accept();
  } else {
    uzenet::Inform(S("A rögzítés nem sikerült!\n") + error);
  }
}

void TformGondozasCsoportosUgyfelAdatlap::btnCancelClick() { reject(); }

bool TformGondozasCsoportosUgyfelAdatlap::eventFilter(QObject* watched, QEvent* event) {
  if (watched == ui->grid && event->type() == QEvent::KeyPress) {
    const int key = static_cast<QKeyEvent*>(event)->key();
    if (key == Qt::Key_Space || key == Qt::Key_Return || key == Qt::Key_Enter) {
      gridKeyPress(key);
      return true;
    }
  }
  return QDialog::eventFilter(watched, event);
}

void TformGondozasCsoportosUgyfelAdatlap::gridKeyPress(int) {
  const int n = cs::ServiceCellDelegate::ServiceColumn(ui->grid->currentIndex());
  if (n > 0) ToggleServiceCell(n);
}

void TformGondozasCsoportosUgyfelAdatlap::done(int result) {
  FormClose();
  QDialog::done(result);
}

void TformGondozasCsoportosUgyfelAdatlap::FormClose() {
  cs::StoreWindowSize(QString::fromLatin1(kRegistrySection), size());
}
