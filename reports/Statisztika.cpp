/*
 * The general query dialog. Its controls are turned into statisztika::Filters and then into a
 * statement for dm->cdsStat, which is read and shaped, shown in the result window and closed
 * again. The same controls can be saved as a schema, with one row in dm->cdsStatsema and one
 * filter row per set control in dm->cdsStattetel, all inside one transaction. Loading a schema
 * replays those filter rows onto the controls. Execute either shows the form, or loads a saved
 * schema and runs it at once. Both ways start from ResetControls, so a loaded schema only changes
 * the controls it has rows for.
 */
#include "Statisztika.h"

#include "ui_Statisztika.h"

#include <QButtonGroup>
#include <QRadioButton>
#include <QRegularExpression>
#include <QScopeGuard>
#include <QStyle>

#include "ClientDataSet.h"
#include "DialogPictures.h"
#include "FontSubstitutes.h"
#include "Fomenu.h"
#include "Formatter.h"
#include "Pleasewait.h"
#include "Rutin.h"
#include "Statisztikaeredmeny.h"
#include "Statsemaadatlap.h"
#include "Statsemainput.h"
#include "Transaction.h"
#include "Udm.h"
#include "FormInstance.h"
#include "OkCancel.h"
#include "Uzenet.h"

TformStatisztika* formStatisztika = nullptr;

namespace {

using platform::ClientDataSet;
using S = QString;

// Saved care-start bounds are written as text in this format, and ReadSavedDate reads them back.
QString ShortDate(const QDate& d) { return d.toString(platform::formatter::shortDateFormat()); }

// An already open dataset is left alone, so it keeps its rows and its current position.
void OpenIfClosed(ClientDataSet& ds) {
  if (!ds.isActive()) ds.open();
}

// The radio buttons <group>_0 … <group>_10 as one group whose ids are the
// breakdown kinds.
QButtonGroup* RadioGroup(QWidget* box) {
  // The buttons are found by the name "<box name>_i" for i from 0 up to BreakdownCount - 1. Each
  // button's id is its index, so checkedId() gives the breakdown kind directly. The group is a
  // child of the box, so it is freed together with it.
  auto* group = new QButtonGroup(box);
  for (int i = 0; i < statisztika::BreakdownCount; ++i)
    group->addButton(box->findChild<QRadioButton*>(box->objectName() + S("_%1").arg(i)), i);
  return group;
}

void SetIndex(QButtonGroup* group, int index) {
  // An id with no button, such as a saved value that is out of range, leaves the current choice
  // unchanged.
  if (QAbstractButton* b = group->button(index)) b->setChecked(true);
}

}  // namespace

TformStatisztika::TformStatisztika(QWidget* parent)
    : QDialog(parent, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                          Qt::MSWindowsFixedSizeDialogHint),
      ui(new Ui::TformStatisztika) {
  controls::InstallFontSubstitutes();
  ui->setupUi(this);
  // Fixes the dialog at the size it has after setupUi.
  setFixedSize(size());
  bontas1_ = RadioGroup(ui->radioBontas1);
  bontas2_ = RadioGroup(ui->radioBontas2);
  ui->btnOk->setIcon(QIcon(dialogpictures::Ok(24)));
  ui->btnCancel->setIcon(QIcon(dialogpictures::Cancel(24)));
  ui->BitBtn5->setIcon(style()->standardIcon(QStyle::SP_DialogSaveButton));
  ui->BitBtn6->setIcon(style()->standardIcon(QStyle::SP_DialogOpenButton));
  ui->BitBtn5->setIconSize(QSize(24, 24));
  ui->BitBtn6->setIconSize(QSize(24, 24));

  const struct {
    TDBComboFilter* combo;
    const char* id;
  } combos[] = {{ui->comboUgyfel, "ID_UGYFEL"},
                {ui->comboBNO, "ID_BNO"},
                {ui->comboSzolgaltatas, "ID_SZOLGALTATAS"},
                {ui->comboAlkalmazott, "ID_ALKALMAZOTT"}};
  // Each filter combo shows the NEV field and reports the id field named here through selectID().
  for (const auto& c : combos) {
    c.combo->setDataField(S("NEV"));
    c.combo->setNameID(QString::fromLatin1(c.id));
  }

  connect(ui->btnOk, &QPushButton::clicked, this, &TformStatisztika::btnOkClick);
  connect(ui->btnCancel, &QPushButton::clicked, this, &TformStatisztika::btnCancelClick);
  connect(ui->checkBontas, &QCheckBox::clicked, this, &TformStatisztika::checkBontasClick);
  connect(ui->BitBtn5, &QPushButton::clicked, this, &TformStatisztika::BitBtn5Click);
  connect(ui->BitBtn6, &QPushButton::clicked, this, &TformStatisztika::BitBtn6Click);
}

TformStatisztika::~TformStatisztika() = default;

TformStatisztikaEredmeny* TformStatisztika::Results() {
  return GlobalOrOwn(formStatisztikaEredmeny, ownResults_, this);
}

TformStatsemaAdatlap* TformStatisztika::SchemaSheet() {
  return GlobalOrOwn(formStatsemaAdatlap, ownSheet_, this);
}

TformStatsemaInput* TformStatisztika::SchemaList() {
  return GlobalOrOwn(formStatsemaInput, ownList_, this);
}

void TformStatisztika::InstallIntoMainWindow() {
  // The formStatisztika global is checked when the item is clicked, not when it is registered.
  TformFomenu::SetOpener(TformFomenu::Item::ltalnoslekrdezs1, [] {
    if (formStatisztika) formStatisztika->Execute(0);
  });
  TformFomenu::SetSavedQueryOpener([](int schemaId) {
    if (formStatisztika) formStatisztika->Execute(schemaId);
  });
}

// ------------------------------------------------------------- opening

void TformStatisztika::ResetControls() {
  // The default period is the current calendar year. The care-start pickers are unchecked, so they
  // do not narrow the query.
  const QDate today = QDate::currentDate();
  ui->pickerDatum1->setDate(rutin::YearStart(today));
  ui->pickerDatum2->setDate(rutin::YearEnd(today));
  ui->pickerEllatas1->setDate(rutin::YearStart(today));
  ui->pickerEllatas2->setDate(rutin::YearEnd(today));
  ui->pickerEllatas1->setChecked(false);
  ui->pickerEllatas2->setChecked(false);

  const struct {
    TDBComboFilter* combo;
    ClientDataSet* ds;
  } combos[] = {{ui->comboAlkalmazott, dm->cdsAlkalmazott},
                {ui->comboUgyfel, dm->cdsUgyfel},
                {ui->comboBNO, dm->cdsBNO},
                {ui->comboSzolgaltatas, dm->cdsSzolgaltatas}};
  // Each lookup dataset is opened if needed, attached and loaded, and its combo is set to id 0.
  // SaveFilters and the query treat 0 as no client, code, service or worker being chosen.
  for (const auto& c : combos) {
    OpenIfClosed(*c.ds);
    c.combo->setDataSet(c.ds);
    c.combo->load();
    c.combo->IDBeallit(0);
  }

  ui->comboStatusz->setCurrentIndex(0);
  SetIndex(bontas1_, statisztika::Client);
  SetIndex(bontas2_, statisztika::Client);
  ui->checkBontas->setChecked(false);
  // setChecked does not emit clicked(), so the enabled state of the second breakdown group has to
  // be updated by hand.
  checkBontasClick();
  ui->editEletkor1->ErtekBeallit(0);
  ui->editEletkor2->ErtekBeallit(0);
  ui->comboNeme->setCurrentIndex(0);
  ui->comboTamogatas->setCurrentIndex(0);
  ui->pc->setCurrentIndex(0);
  ui->pickerDatum1->setFocus();
  // Puts back the plain caption, since LoadSchema sets one that carries the schema's name and
  // period.
  Results()->setWindowTitle(S("LEKÉRDEZÉS EREDMÉNYE"));
}

void TformStatisztika::Execute(int schemaId) {
  // The rest only happens when the reset went through without a failure.
  const bool ready = uzenet::Guarded([this] { ResetControls(); });
  // A saved schema runs without the form being shown; RunQuery opens the result window by itself.
  if (ready && schemaId != 0) {
    uzenet::Guarded([&] {
      ClientDataSet& schemas = *dm->cdsStatsema;
      // The menu may be older than the database: a schema deleted
      // meanwhile is not replaced by another one.
      rutin::OpenOrRefresh(schemas);
      // The exact locate also makes the schema the current row of dm->cdsStatsema, which is the
      // row LoadSchema reads.
      if (!schemas.locate(S("ID_STATSEMA"), schemaId, dm->LocateExact)) {
        uzenet::Inform(S("A mentett lekérdezés már nem létezik."));
        return;
      }
      LoadSchema();
      RunQuery();
    });
  } else if (ready) {
    // Modal: each "Tovább" runs inside this call through btnOkClick until the dialog is closed.
    exec();
  }
  // Schemas may have been saved or deleted meanwhile.
  if (formFomenu) uzenet::Guarded([] { formFomenu->BuildSavedQueryMenu(); });
}

void TformStatisztika::checkBontasClick() {
  ui->radioBontas2->setEnabled(ui->checkBontas->isChecked());
}

void TformStatisztika::btnCancelClick() { reject(); }

void TformStatisztika::btnOkClick() {
  // Nothing is run when the typed numbers are rejected.
  if (!TypedNumbersAccepted(this)) return;
  uzenet::Guarded([this] { RunQuery(); });
}

// ------------------------------------------------------------- running

statisztika::Filters TformStatisztika::CurrentFilters() {
  // An index or checkedId of -1, meaning nothing is selected, is clamped to 0.
  statisztika::Filters f;
  f.periodStart = ui->pickerDatum1->date();
  f.periodEnd = ui->pickerDatum2->date();
  f.careFromOn = ui->pickerEllatas1->Checked();
  f.careFrom = ui->pickerEllatas1->date();
  f.careToOn = ui->pickerEllatas2->Checked();
  f.careTo = ui->pickerEllatas2->date();
  f.ageFrom = statisztika::WholeYears(ui->editEletkor1->Ertek());
  f.ageTo = statisztika::WholeYears(ui->editEletkor2->Ertek());
  f.status = std::max(ui->comboStatusz->currentIndex(), 0);
  f.statusText = ui->comboStatusz->currentText();
  f.clientId = ui->comboUgyfel->selectID();
  f.clientText = ui->comboUgyfel->currentText();
  f.sex = std::max(ui->comboNeme->currentIndex(), 0);
  f.sexText = ui->comboNeme->currentText();
  f.bnoId = ui->comboBNO->selectID();
  f.bnoText = ui->comboBNO->currentText();
  f.subsidy = std::max(ui->comboTamogatas->currentIndex(), 0);
  f.subsidyText = ui->comboTamogatas->currentText();
  f.serviceId = ui->comboSzolgaltatas->selectID();
  f.serviceText = ui->comboSzolgaltatas->currentText();
  f.workerId = ui->comboAlkalmazott->selectID();
  f.workerText = ui->comboAlkalmazott->currentText();
  f.breakdown1 = std::max(bontas1_->checkedId(), 0);
  f.secondChecked = ui->checkBontas->isChecked();
  f.breakdown2 = std::max(bontas2_->checkedId(), 0);
  return f;
}

void TformStatisztika::BuildSql() {
  // The count of affected clients and the command text both come from one set of filters.
  // SecondBreakdown and FilterDescription keep what was built, for the result window to use.
  const statisztika::Query q = statisztika::BuildQuery(CurrentFilters());
  SecondBreakdown = q.secondBreakdown;
  FilterDescription = q.filterDescription;
  Results()->AffectedClientCount = dm->SelectValue(q.countSql, 0).toInt();
  dm->cdsStat->setCommandText(q.sql);
}

void TformStatisztika::RunQuery() {
  // cdsStat is closed when this method leaves, by any path, after the result window has returned.
  ClientDataSet& result = *dm->cdsStat;
  // The result lives only while the result window shows it.
  const auto closeResult = qScopeGuard([&result] { result.close(); });
  {
    BusyWindow busy;
    // The dataset is closed first so that the new command text and index take effect when it is
    // opened again.
    result.close();
    // The order of an earlier run may name a column this one lacks.
    result.setIndexName(QString());
    // The affected clients and the rows are one snapshot of the records,
    // read in one read transaction ended before the result window waits.
    platform::Transaction reading(dm->database());
    BuildSql();
    result.open();
    // The read transaction ends right after the rows are read, and the column shaping works on
    // rows already in memory.
    rutin::EndReading(reading);
    const statisztika::Filters f = CurrentFilters();
    statisztika::ShapeColumns(result, f.breakdown1, SecondBreakdown, f.breakdown2);
  }
  // The inner block has ended, so the busy window is closed and the transaction object is
  // destroyed before the result window waits for the user.
  result.setIndexName(SecondBreakdown ? S("byNev2") : S("byNev"));
  Results()->Execute();
}

// ------------------------------------------------------ saved schemas

void TformStatisztika::BitBtn5Click() {
  // The same check of the typed numbers as for "Tovább".
  if (!TypedNumbersAccepted(this)) return;
  uzenet::Guarded([this] { SaveSchema(); });
}

void TformStatisztika::SaveSchema() {
  ClientDataSet& schemas = *dm->cdsStatsema;
  OpenIfClosed(schemas);
  // The id is taken from the generator before the dialog, so a cancelled dialog uses up one value.
  const int id = dm->NextId(S("GEN_STATSEMA"));
  schemas.append();
  schemas.fieldByName(S("ID_STATSEMA")).setValue(id);
  // Period kind 0, which LoadSchema reads as the current calendar year.
  schemas.fieldByName(S("IDOSZAKJELZO")).setValue(0);
  if (!SchemaSheet()->Execute()) {
    // The generator's value is spent; nothing is written.
    schemas.cancel();
    return;
  }
  schemas.post();

  BusyWindow busy;
  ClientDataSet& items = *dm->cdsStattetel;
  bool written = false;
  // Declared before tr, so it runs after tr has been destroyed. It runs on every path but returns
  // at once once written is set. written turns true only after the commit, so a failing
  // applyUpdates, SaveFilters or commit all lead to the datasets being reread or emptied.
  const auto undo = qScopeGuard([&] {
    if (written) return;
    // The rows merged into the datasets were rolled back with the
    // transaction: the datasets are read again. The user is told of the
    // failure itself; a second one here would only hide it.
    try {
      if (schemas.isActive()) {
        schemas.cancelUpdates();
        schemas.refresh();
      }
      if (items.isActive()) {
        items.cancelUpdates();
        items.close();
      }
    } catch (...) {
    }
  });
  platform::Transaction tr(dm->database());
  // applyUpdates returns a nonzero count when the schema row was not stored; the exception then
  // leaves through the undo guard.
  if (schemas.applyUpdates() != 0)
    throw platform::DataSetError(S("A séma nem került mentésre!\n") + schemas.lastError());
  SaveFilters(id);
  tr.commit();
  written = true;
}

void TformStatisztika::SaveFilters(int schemaId) {
  // Ages are saved as whole years, but only when the typed value is above 0.
  const int ageFrom = statisztika::WholeYears(ui->editEletkor1->Ertek());
  const int ageTo = statisztika::WholeYears(ui->editEletkor2->Ertek());
  if (ui->editEletkor1->Ertek() > 0) AddFilterItem(schemaId, AgeFrom, ageFrom, S(""));
  if (ui->editEletkor2->Ertek() > 0) AddFilterItem(schemaId, AgeTo, ageTo, S(""));
  // Status and sex are saved whenever an item is selected, even index 0. Subsidy is saved only
  // from index 1, so its first item is never stored.
  if (ui->comboStatusz->currentIndex() >= 0)
    AddFilterItem(schemaId, StatusFilter, ui->comboStatusz->currentIndex(), S(""));
  if (ui->comboUgyfel->selectID() > 0)
    AddFilterItem(schemaId, ClientFilter, ui->comboUgyfel->selectID(), S(""));
  if (ui->comboNeme->currentIndex() >= 0)
    AddFilterItem(schemaId, SexFilter, ui->comboNeme->currentIndex(), S(""));
  if (ui->comboBNO->selectID() > 0)
    AddFilterItem(schemaId, BnoFilter, ui->comboBNO->selectID(), S(""));
  if (ui->comboTamogatas->currentIndex() > 0)
    AddFilterItem(schemaId, SubsidyFilter, ui->comboTamogatas->currentIndex(), S(""));
  if (ui->comboSzolgaltatas->selectID() > 0)
    AddFilterItem(schemaId, ServiceFilter, ui->comboSzolgaltatas->selectID(), S(""));
  if (ui->comboAlkalmazott->selectID() > 0)
    AddFilterItem(schemaId, WorkerFilter, ui->comboAlkalmazott->selectID(), S(""));
  // The first breakdown is always saved. The second is saved only when its checkbox is on, and
  // loading that row also turns the checkbox on.
  AddFilterItem(schemaId, Breakdown1, std::max(bontas1_->checkedId(), 0), S(""));
  if (ui->checkBontas->isChecked())
    AddFilterItem(schemaId, Breakdown2, std::max(bontas2_->checkedId(), 0), S(""));
  if (ui->pickerEllatas1->Checked())
    AddFilterItem(schemaId, CareStartFrom, 0, ShortDate(ui->pickerEllatas1->date()));
  if (ui->pickerEllatas2->Checked())
    AddFilterItem(schemaId, CareStartTo, 0, ShortDate(ui->pickerEllatas2->date()));
}

void TformStatisztika::AddFilterItem(int schemaId, int type, int value, const QString& text) {
  ClientDataSet& items = *dm->cdsStattetel;
  // An open dataset is reused whatever SEMA it was opened with; each row names its own schema
  // through ID_STATSEMA.
  if (!items.isActive()) {
    items.setParam(S("SEMA"), schemaId);
    items.open();
  }
  items.append();
  items.fieldByName(S("ID_STATSEMA")).setValue(schemaId);
  items.fieldByName(S("ID_STATTETEL")).setValue(dm->NextId(S("GEN_STATTETEL")));
  items.fieldByName(S("SZUROTIPUS")).setValue(type);
  items.fieldByName(S("SZUROERTEK")).setValue(value);
  items.fieldByName(S("SZUROSZOVEG")).setValue(text);
  items.post();
  // Each row is sent at once. A failure throws, and SaveSchema's undo guard then clears the rows
  // of this run.
  if (items.applyUpdates() != 0)
    throw platform::DataSetError(S("A séma szűrői nem kerültek mentésre!\n") + items.lastError());
}

void TformStatisztika::BitBtn6Click() {
  uzenet::Guarded([this] {
    // LoadSchema reads whichever row is current in dm->cdsStatsema once the list dialog is
    // accepted.
    if (SchemaList()->Execute()) LoadSchema();
  });
}

void TformStatisztika::LoadSchema() {
  // Cleared here, so only the dates this load could not read are reported.
  skipped_.clear();
  {
    BusyWindow busy;
    ClientDataSet& schemas = *dm->cdsStatsema;
    ClientDataSet& items = *dm->cdsStattetel;
    items.close();
    // The filter rows are reread for the current schema, or for id 0 when there are no schemas at
    // all.
    items.setParam(S("SEMA"), schemas.isEmpty()
                                  ? 0
                                  : schemas.fieldByName(S("ID_STATSEMA")).asInteger());
    rutin::OpenOrRefresh(items);

    const QDate today = QDate::currentDate();
    // The saved period kind is turned into dates around today: 0 gives the year, 1 the month, 2
    // the week and 3 today itself. Any other value leaves the pickers as they are.
    switch (schemas.isEmpty() ? 0 : schemas.fieldByName(S("IDOSZAKJELZO")).asInteger()) {
      case 0:
        ui->pickerDatum1->setDate(rutin::YearStart(today));
        ui->pickerDatum2->setDate(rutin::YearEnd(today));
        break;
      case 1:
        ui->pickerDatum1->setDate(rutin::MonthStart(today));
        ui->pickerDatum2->setDate(rutin::MonthEnd(today));
        break;
      case 2:
        ui->pickerDatum1->setDate(rutin::WeekStart(today));
        ui->pickerDatum2->setDate(rutin::WeekEnd(today));
        break;
      case 3:
        ui->pickerDatum1->setDate(today);
        ui->pickerDatum2->setDate(today);
        break;
      default:
        break;
    }
    const QString name = schemas.isEmpty() ? QString() : schemas.fieldByName(S("NEV")).asString();
    // For a schema named X over the year, the caption reads "LEKÉRDEZÉS EREDMÉNY - X ( <first day>
    // - <last day> ) ", with both days in the short-date format.
    Results()->setWindowTitle(S("LEKÉRDEZÉS EREDMÉNY - ") + name + S(" ( ") +
                              ShortDate(ui->pickerDatum1->date()) + S(" - ") +
                              ShortDate(ui->pickerDatum2->date()) + S(" ) "));

    // The rows are applied in the dataset's order. Controls with no row keep the value they had
    // before.
    for (items.first(); !items.eof(); items.next())
      ApplyFilterItem(items.fieldByName(S("SZUROTIPUS")).asInteger(),
                      items.fieldByName(S("SZUROERTEK")).asInteger(),
                      items.fieldByName(S("SZUROSZOVEG")).asString());
  }
  // Told once the busy window is gone; the rest of the schema is loaded.
  for (const QString& text : std::as_const(skipped_))
    uzenet::Inform(S("A mentett ellátáskezdet nem olvasható dátumként, ezért kimarad: ") + text);
}

QDate TformStatisztika::ReadSavedDate(const QString& text) {
  // Year, month and day in this order, separated by dots (with or without
  // blanks), dashes or slashes, a closing dot optional.
  static const QRegularExpression form(
      S(R"(^\s*(\d{4})\s*[.\-/]\s*(\d{1,2})\s*[.\-/]\s*(\d{1,2})\s*\.?\s*$)"));
  // For example, "2018. 01. 05." gives 2018, 1 and 5, so January 5, 2018. "2018.13.01" matches the
  // pattern, but QDate rejects month 13, so the result is invalid. "18.01.05" does not match at
  // all, because the year needs four digits.
  const QRegularExpressionMatch m = form.match(text);
  if (!m.hasMatch()) return QDate();
  return QDate(m.captured(1).toInt(), m.captured(2).toInt(), m.captured(3).toInt());
}

void TformStatisztika::ApplyCareStart(bool from, const QString& text) {
  TDateTimePicker* picker = from ? ui->pickerEllatas1 : ui->pickerEllatas2;
  const QDate date = ReadSavedDate(text);
  // An unreadable date only skips this bound: the picker keeps its state and the text is reported
  // after loading.
  if (!date.isValid()) {
    skipped_ << text;
    return;
  }
  picker->setChecked(true);
  picker->setDate(date);
}

void TformStatisztika::ApplyFilterItem(int type, int value, const QString& text) {
  const auto setItem = [](QComboBox* combo, int index) {
    // A saved index beyond the combo's items is ignored, and the combo keeps its selection.
    if (index >= 0 && index < combo->count()) combo->setCurrentIndex(index);
  };
  switch (type) {
    case AgeFrom: ui->editEletkor1->ErtekBeallit(value); break;
    case AgeTo: ui->editEletkor2->ErtekBeallit(value); break;
    case StatusFilter: setItem(ui->comboStatusz, value); break;
    case ClientFilter: ui->comboUgyfel->IDBeallit(value); break;
    case SexFilter: setItem(ui->comboNeme, value); break;
    case BnoFilter: ui->comboBNO->IDBeallit(value); break;
    case SubsidyFilter: setItem(ui->comboTamogatas, value); break;
    case ServiceFilter: ui->comboSzolgaltatas->IDBeallit(value); break;
    case WorkerFilter: ui->comboAlkalmazott->IDBeallit(value); break;
    case Breakdown1: SetIndex(bontas1_, value); break;
    case Breakdown2:
      SetIndex(bontas2_, value);
      ui->checkBontas->setChecked(true);
      // As in ResetControls, the group's enabled state has to follow the checkbox by hand.
      checkBontasClick();
      break;
    case CareStartFrom: ApplyCareStart(true, text); break;
    case CareStartTo: ApplyCareStart(false, text); break;
    default: break;  // a type the program does not know
  }
}
