/*
 * Runs the care entry sheet over the current row of dm's diary dataset. Execute narrows the shared
 * worker and service lists and sets the row's subsidy flag. It then lays the form out for day care
 * or home care, binds the controls to the row and shows the dialog. On return it unbinds them and
 * restores both lists. Editing the date filters the service list again; on confirm CheckInput runs
 * FailedCheck's ordered checks, moves the focus to the failing control and rewrites the subsidy
 * flag for the client finally chosen.
 */
#include "Naploadatlap.h"

#include "ui_Naploadatlap.h"

#include <QMenu>

#include "FontSubstitutes.h"
#include "Rutin.h"
#include "Udm.h"
#include "OkCancel.h"
#include "FormPlacement.h"
#include "Uzenet.h"

TformNaploAdatlap* formNaploAdatlap = nullptr;

namespace {

using platform::ClientDataSet;

platform::Field RowField(const char* name) {
  return dm->cdsNaplo->fieldByName(QString::fromLatin1(name));
}

// The client's own subsidy flag; 1 when the client is not found or has
// none.
int ClientSubsidyFlag(int clientId) {
  platform::SqlParams p;
  p.set(QStringLiteral("UGYFEL"), clientId, QMetaType::Int);
  return dm->SelectValueParams(
               QStringLiteral("SELECT TAMOGATAS FROM UGYFEL WHERE ID_UGYFEL = :UGYFEL"), p, 1)
      .toInt();
}

}  // namespace

QString TformNaploAdatlap::ServiceFilterOn(const QDate& date) {
  // A null DATUM1 or DATUM2 leaves that side open. For example, a service starting before the
  // entry's date with no end date passes.
  const QString d = rutin::DateToSqlText(date);
  return QStringLiteral("(DATUM2 IS NULL OR DATUM2 >= '") + d +
         QStringLiteral("') AND (DATUM1 IS NULL OR DATUM1 <= '") + d + QStringLiteral("')");
}

TformNaploAdatlap::TformNaploAdatlap(QWidget* parent)
    : QDialog(parent, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                          Qt::MSWindowsFixedSizeDialogHint),
      ui(new Ui::TformNaploAdatlap) {
  controls::InstallFontSubstitutes();
  ui->setupUi(this);
  setFixedSize(size());

  // The worker combo's context menu lifts the current-worker filter. Execute restores the caller's
  // filter when the sheet closes.
  auto* menu = new QMenu(this);
  menu->setObjectName(QStringLiteral("pmAlkalmazott"));
  QAction* all = menu->addAction(QStringLiteral("Minden alkalmazott listázása"));
  all->setObjectName(QStringLiteral("Mindenalkalmazottlistzsa1"));
  connect(all, &QAction::triggered, this, &TformNaploAdatlap::Mindenalkalmazottlistzsa1Click);
  connect(ui->comboAlkalmazott, &QWidget::customContextMenuRequested, this,
          [this, menu](const QPoint& pos) {
            menu->popup(ui->comboAlkalmazott->mapToGlobal(pos));
          });

  // The OK and Cancel buttons write result_, with CheckInput as the condition for OK.
  SetUpOkCancel(this, ui->btnOk, ui->btnCancel, &result_, [this] { return CheckInput(); });
  // A new date filters the service list to that date.
  connect(ui->dtpDatum, &TDateTimePicker::edited, this, &TformNaploAdatlap::dtpDatumChange);
}

TformNaploAdatlap::~TformNaploAdatlap() = default;

// The controls follow the diary's row only while the sheet is open.
void TformNaploAdatlap::Bind(bool on) {
  // Bind(false) clears the list sources as well as the data bindings, so no control refers to dm's
  // datasets between uses.
  ClientDataSet* row = on ? dm->cdsNaplo : nullptr;
  ui->comboUgyfel->setListSource(on ? dm->cdsUgyfel : nullptr, QStringLiteral("ID_UGYFEL"),
                                 QStringLiteral("NEV;SZULETESIIDO"));
  ui->DBLookupComboBox2->setListSource(on ? dm->cdsBNO : nullptr, QStringLiteral("ID_BNO"),
                                       QStringLiteral("KOD;NEV"), 1);
  ui->comboSzolgaltatas->setListSource(on ? dm->cdsSzolgaltatas : nullptr,
                                       QStringLiteral("ID_SZOLGALTATAS"), QStringLiteral("NEV"));
  ui->comboAlkalmazott->setListSource(on ? dm->cdsAlkalmazott : nullptr,
                                      QStringLiteral("ID_ALKALMAZOTT"), QStringLiteral("NEV"));
  ui->comboUgyfel->setDataSet(row);
  ui->comboUgyfel->setDataField(QStringLiteral("ID_UGYFEL"));
  ui->DBLookupComboBox2->setDataSet(row);
  ui->DBLookupComboBox2->setDataField(QStringLiteral("ID_BNO"));
  ui->comboSzolgaltatas->setDataSet(row);
  ui->comboSzolgaltatas->setDataField(QStringLiteral("ID_SZOLGALTATAS"));
  ui->comboAlkalmazott->setDataSet(row);
  ui->comboAlkalmazott->setDataField(QStringLiteral("ID_ALKALMAZOTT"));
  ui->dtpDatum->setDataSet(row);
  ui->dtpDatum->setDataField(QStringLiteral("DATUM"));
  ui->DBNumericEdit1->setDataSet(row);
  ui->DBNumericEdit1->setDataField(QStringLiteral("MENNYISEG"));
  ui->DBMemo1->setDataSet(row);
  ui->DBMemo1->setDataField(QStringLiteral("COMMENT"));
}

void TformNaploAdatlap::SetServiceFilter() {
  ClientDataSet& services = *dm->cdsSzolgaltatas;
  // The filter is switched off before its text changes and on again after, so the new condition
  // takes effect.
  services.setFiltered(false);
  services.setFilter(ServiceFilterOn(RowField("DATUM").asDate()));
  services.setFiltered(true);
}

void TformNaploAdatlap::LayoutForMode(bool dayCare) {
  // Home care: client on the first row, date, duration and worker on the
  // third. Day care: the date moves left of the client, the third row
  // (duration and worker) goes.
  const int shrink = 52;
  ui->labelUgyfel->move(dayCare ? 152 : 20, ui->labelUgyfel->y());
  ui->comboUgyfel->setGeometry(dayCare ? 152 : 20, ui->comboUgyfel->y(), dayCare ? 441 : 573,
                               ui->comboUgyfel->height());
  ui->labelDatum->move(ui->labelDatum->x(), dayCare ? 20 : 124);
  ui->dtpDatum->move(ui->dtpDatum->x(), dayCare ? 36 : 140);
  for (QWidget* w : {static_cast<QWidget*>(ui->labelIdotartam), static_cast<QWidget*>(ui->DBNumericEdit1),
                     static_cast<QWidget*>(ui->labelAlkalmazott), static_cast<QWidget*>(ui->comboAlkalmazott)})
    w->setVisible(!dayCare);
  // Three heights shrink by the same 52 in day care: the dialog from 309 to 257, the page set from
  // 245 to 193, and the buttons' top from 264 to 212.
  const int groupHeight = 196 - (dayCare ? shrink : 0);
  ui->gbGondozas->resize(ui->gbGondozas->width(), groupHeight);
  ui->DBMemo1->resize(ui->DBMemo1->width(), groupHeight);
  ui->pages->resize(ui->pages->width(), 245 - (dayCare ? shrink : 0));
  ui->btnOk->move(ui->btnOk->x(), 264 - (dayCare ? shrink : 0));
  ui->btnCancel->move(ui->btnCancel->x(), 264 - (dayCare ? shrink : 0));
  setFixedSize(width(), 309 - (dayCare ? shrink : 0));
}

bool TformNaploAdatlap::Execute(int fixedClientId) {
  result_ = false;
  dayCare_ = dm->Options().dayCare;

  // Current workers only, unless the entry's own worker has left: then
  // every worker, so that the name still shows.
  ClientDataSet& workers = *dm->cdsAlkalmazott;
  if (!workers.isActive()) workers.open();
  // The worker list is shared (the diary's filter combo, the reference
  // data): it is given back as it was when the sheet closes.
  const QString workersFilter = workers.filter();
  const bool workersFiltered = workers.isFiltered();
  // For the sheet's lifetime, the current-worker filter replaces whatever filter the caller had
  // set.
  workers.setFiltered(false);
  workers.setFilter(CurrentWorkersFilter());
  workers.setFiltered(true);
  const platform::Field worker = RowField("ID_ALKALMAZOTT");
  // A row without a worker, such as a new entry, keeps the current-only list.
  if (!worker.isNull()) {
    platform::SqlParams p;
    p.set(QStringLiteral("ALKALMAZOTT"), worker.asInteger(), QMetaType::Int);
    if (dm->SelectValueParams(QStringLiteral("SELECT COALESCE(STATUS,0) FROM ALKALMAZOTT "
                                             "WHERE ID_ALKALMAZOTT = :ALKALMAZOTT"),
                              p, 0)
            .toInt() == 1)
      workers.setFiltered(false);
  }

  ui->comboUgyfel->setEnabled(fixedClientId == 0);
  ui->labelUgyfel->setEnabled(fixedClientId == 0);
  ui->pages->setCurrentIndex(0);

  // Set from the row's client before binding. CheckInput sets it again for the final client.
  RowField("TAMOGATAS").setValue(ClientSubsidyFlag(RowField("ID_UGYFEL").asInteger()));
  SetServiceFilter();

  LayoutForMode(dayCare_);
  if (dayCare_) {
    // One visit, by the fixed worker of the day care.
    RowField("MENNYISEG").setValue(1);
    RowField("ID_ALKALMAZOTT").setValue(1);
  }
  Bind(true);

  CenterOnScreen(this);
  ui->comboSzolgaltatas->setFocus();

  exec();

  // Unbinding comes first. Then the service filter is cleared entirely, while the worker filter
  // text and its on/off state saved on entry come back.
  Bind(false);
  ClientDataSet& services = *dm->cdsSzolgaltatas;
  services.setFilter(QString());
  services.setFiltered(false);
  workers.setFiltered(false);
  workers.setFilter(workersFilter);
  workers.setFiltered(workersFiltered);
  return result_;
}

QString TformNaploAdatlap::FailedCheck(QWidget** focus) {
  QWidget* dummy = nullptr;
  // dummy gives the checks a target for the focus when the caller passes none.
  QWidget*& to = focus ? *focus : dummy;
  const platform::Field service = RowField("ID_SZOLGALTATAS");
  // Null and 0 both count as no service. Being first, it is reported before any date problem.
  if (service.isNull() || service.asInteger() == 0) {
    to = ui->comboSzolgaltatas;
    return QStringLiteral("Kérem adja meg a szolgáltatást!");
  }
  const QDate date = RowField("DATUM").asDate();
  if (!dm->IsServiceValidOn(service.asInteger(), date)) {
    to = ui->dtpDatum;
    return QStringLiteral("A szolgáltatás nem aktív az adott időpontban!");
  }
  if (!dm->IsClientActiveOn(date, RowField("ID_UGYFEL").asInteger())) {
    to = ui->dtpDatum;
    return QStringLiteral("Az ellátott nem aktív a dátumon!");
  }
  const platform::Field worker = RowField("ID_ALKALMAZOTT");
  // In day care Execute writes worker 1, so the worker check applies only to home care.
  if (!dm->Options().dayCare && (worker.isNull() || worker.asInteger() == 0)) {
    to = ui->comboAlkalmazott;
    return QStringLiteral("Kérem adja meg az alkalmazottat!");
  }
  return QString();
}

bool TformNaploAdatlap::CheckInput() {
  QWidget* focus = nullptr;
  const QString failed = FailedCheck(&focus);
  if (!failed.isEmpty()) {
    uzenet::Inform(failed);
    if (focus) focus->setFocus();
    return false;
  }
  // The flag stored with the entry is that of the client it is stored
  // for, also when the client was changed on the sheet.
  RowField("TAMOGATAS").setValue(ClientSubsidyFlag(RowField("ID_UGYFEL").asInteger()));
  return true;
}

// Lifts the filter only until the sheet closes, when Execute puts the saved filter back.
void TformNaploAdatlap::Mindenalkalmazottlistzsa1Click() { dm->cdsAlkalmazott->setFiltered(false); }

void TformNaploAdatlap::dtpDatumChange() { SetServiceFilter(); }
