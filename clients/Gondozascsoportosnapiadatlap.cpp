#include "Gondozascsoportosnapiadatlap.h"

#include "ui_Gondozascsoportosnapiadatlap.h"

#include <QKeyEvent>

#include "DialogPictures.h"
#include "FontSubstitutes.h"
#include "Formatter.h"
#include "Idoszakinput.h"
#include "Udm.h"
#include "Uzenet.h"

TformGondozasCsoportosNapiAdatlap* formGondozasCsoportosNapiAdatlap = nullptr;

using platform::ClientDataSet;
namespace cs = csoportosnaplo;

namespace {

QString S(const char* text) { return QString::fromUtf8(text); }

using uzenet::Guarded;

}  // namespace

TformGondozasCsoportosNapiAdatlap::TformGondozasCsoportosNapiAdatlap(QWidget* parent)
    : QDialog(parent, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint),
      ui(new Ui::TformGondozasCsoportosNapiAdatlap),
      cds_(std::make_unique<ClientDataSet>()) {
  controls::InstallFontSubstitutes();
  ui->setupUi(this);
  ui->imageIgen->setPixmap(cs::TickPicture());
  ui->imageIgen->hide();
  ui->imageNem->hide();
  ui->btnOk->setIcon(QIcon(dialogpictures::Ok(32)));
  ui->btnCancel->setIcon(QIcon(dialogpictures::Cancel(32)));

  cs::SetUpNapiDataSet(*cds_);
  ui->grid->setDataSet(cds_.get());
  // A cell is ticked, so the current cell is what the selection shows.
  ui->grid->setSelectionBehavior(QAbstractItemView::SelectItems);
  ui->grid->setItemDelegate(new cs::ServiceCellDelegate(ui->imageIgen->pixmap(), ui->grid));
  ui->grid->installEventFilter(this);

  connect(ui->btnOk, &QPushButton::clicked, this, &TformGondozasCsoportosNapiAdatlap::btnOkClick);
  connect(ui->btnCancel, &QPushButton::clicked, this,
          &TformGondozasCsoportosNapiAdatlap::btnCancelClick);
}

TformGondozasCsoportosNapiAdatlap::~TformGondozasCsoportosNapiAdatlap() = default;

void TformGondozasCsoportosNapiAdatlap::Execute() {
  if (!formIdoszakInput || !formIdoszakInput->Execute(TformIdoszakInput::OneDay)) return;
  resize(cs::StoredWindowSize(QString::fromLatin1(kRegistrySection)));
  EntryDate = formIdoszakInput->pickerDatum1->date();
  ui->labelDatum->setText(platform::formatter::formatDate(S("ddddd"), EntryDate));
  LoadDay();
  ui->grid->setFocus();
  exec();
}

void TformGondozasCsoportosNapiAdatlap::LoadDay() {
  cs::ShowBusy();
  ClientDataSet& ds = *cds_;
  ds.disableControls();
  Guarded([&] {
    if (dm) ds.setConnectionName(dm->connectionName());
    ds.close();
    ds.setFiltered(false);
    ds.setFilter(QString());
    ds.setParam(S("P_DATUM"), EntryDate, QMetaType::QDate);
    ds.open();
    ds.setIndexName(S("byNev"));

    // The header row says which service each column stands for.
    ServiceIds = cs::HeaderServiceIds(ds);
    cs::ShowServiceColumns(ds, ServiceIds);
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

    ds.setFilter(S("R_UGYFEL > 0"));
    ds.setFiltered(true);
    ds.first();
  });
  ds.enableControls();
  cs::GoToFirstServiceCell(ui->grid);
  cs::CloseBusy();
}

void TformGondozasCsoportosNapiAdatlap::ToggleService(int n) {
  ClientDataSet& ds = *cds_;
  if (!ds.isActive() || ds.isEmpty()) return;
  const int column = ui->grid->currentIndex().column();
  Guarded([&] { cs::ToggleFlag(ds, n); });
  // The cell stays the current one.
  if (ds.recNo() > 0 && column >= 0)
    ui->grid->setCurrentIndex(ui->grid->model()->index(ds.recNo() - 1, column));
}

bool TformGondozasCsoportosNapiAdatlap::SaveDay(QString* error) {
  ClientDataSet& ds = *cds_;
  if (!ds.isActive()) {
    if (error) *error = S("Nincs betöltve a nap.");
    return false;
  }
  cs::ShowBusy();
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
  if (ok) clientsWithRows_ = written;
  cs::CloseBusy();
  return ok;
}

void TformGondozasCsoportosNapiAdatlap::btnOkClick() {
  if (!uzenet::Confirm(S("Biztosan rögzíti a változásokat?"))) return;
  QString error;
  if (SaveDay(&error)) {
    uzenet::Inform(S("A rögzítés sikerült!"));
    accept();
  } else {
    uzenet::Inform(S("A rögzítés nem sikerült!\n") + error);
  }
}

void TformGondozasCsoportosNapiAdatlap::btnCancelClick() { reject(); }

bool TformGondozasCsoportosNapiAdatlap::eventFilter(QObject* watched, QEvent* event) {
  if (watched == ui->grid && event->type() == QEvent::KeyPress) {
    const int key = static_cast<QKeyEvent*>(event)->key();
    if (key == Qt::Key_Space || key == Qt::Key_Return || key == Qt::Key_Enter) {
      gridKeyPress(key);
      return true;
    }
  }
  return QDialog::eventFilter(watched, event);
}

void TformGondozasCsoportosNapiAdatlap::gridKeyPress(int) {
  const int n = cs::ServiceCellDelegate::ServiceColumn(ui->grid->currentIndex());
  if (n > 0) ToggleService(n);
}

void TformGondozasCsoportosNapiAdatlap::done(int result) {
  FormClose();
  QDialog::done(result);
}

void TformGondozasCsoportosNapiAdatlap::FormClose() {
  cs::StoreWindowSize(QString::fromLatin1(kRegistrySection), size());
}
