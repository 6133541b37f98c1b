/*
 * Runs the care diary dialog over dm's shared diary dataset. Execute sets the period pickers to
 * the current year and loads the four filter combos. It opens the query through ApplyParams and
 * hooks UpdateSums to the dataset's signals before the modal loop. On return it cuts those hooks,
 * clears dm's filter flags, drops unapplied changes and closes the dataset. Period pickers become
 * query parameters and a re-read, while the combos only set dm's filter members and switch the
 * dataset's own filter. New, change and delete go through EditAndSave or Save, which apply each
 * change to the database at once, and the period is then read again.
 */
#include "Naplo.h"

#include "ui_Naplo.h"

#include <QCalendarWidget>

#include "DialogPictures.h"
#include "FontSubstitutes.h"
#include "Formatter.h"
#include "ListKeys.h"
#include "Naploadatlap.h"
#include "Pleasewait.h"
#include "Rutin.h"
#include "Udm.h"
#include "FormInstance.h"
#include "FormPlacement.h"
#include "Uzenet.h"
#include "Ugyfelinput.h"
#include "Ugyfelinputcheck.h"

TformNaplo* formNaplo = nullptr;

namespace {

using platform::ClientDataSet;

// Shown by Save on the line above the dataset's last error.
constexpr const char* kSaveFailed = "A gondozás adatai nem kerültek mentésre!";

// Used by PrintConditions, so the printout shows dates in the platform's short date format.
QString DateText(const QDate& d) { return d.toString(platform::formatter::shortDateFormat()); }

// The calendar of a picker is dropped down.
bool CalendarShown(const TDateTimePicker* picker) {
  const QCalendarWidget* cal = picker->calendarWidget();
  // A picker without a calendar widget counts as closed, so its edits apply at once.
  return cal && cal->isVisible();
}

// The period is read again after an entry is saved, changed or deleted, so
// that what other workstations saved meanwhile shows too; a year takes a
// while, under the busy window.
void ReadAgain(ClientDataSet& diary) {
  BusyWindow busy;
  diary.refresh();
}

}  // namespace

TformNaplo::TformNaplo(QWidget* parent)
    : QDialog(parent, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                          Qt::MSWindowsFixedSizeDialogHint),
      ui(new Ui::TformNaplo) {
  controls::InstallFontSubstitutes();
  ui->setupUi(this);
  // The designer's size is frozen, in line with the fixed-size window hint.
  setFixedSize(size());
  // With no auto-default button, Enter in the grid or the search box does not press a button, and
  // ListKeys can take it instead.
  for (QPushButton* b : {ui->btnNew, ui->btnModify, ui->btnDelete, ui->BitBtn1, ui->btnClose})
    b->setAutoDefault(false);
  ui->btnClose->setIcon(QIcon(dialogpictures::Cancel(32)));
  ui->btnClose->setIconSize(QSize(20, 20));

  // ListKeys calls the same three actions as the New, Modify and Delete buttons.
  keys_ = new ListKeys(this, ui->keresMezo, ui->grid);
  keys_->onAdd = [this] { NewCareEvent(); };
  keys_->onDelete = [this] { DeleteCareEvent(); };
  keys_->onModify = [this] { ModifyCareEvent(); };

  connect(ui->btnNew, &QPushButton::clicked, this, &TformNaplo::btnNewClick);
  connect(ui->btnModify, &QPushButton::clicked, this, &TformNaplo::btnModifyClick);
  connect(ui->btnDelete, &QPushButton::clicked, this, &TformNaplo::btnDeleteClick);
  connect(ui->btnClose, &QPushButton::clicked, this, &TformNaplo::btnCloseClick);
  connect(ui->BitBtn1, &QPushButton::clicked, this, &TformNaplo::BitBtn1Click);
  connect(ui->comboSorrend, &QComboBox::activated, this, &TformNaplo::comboSorrendChange);
  connect(ui->keresMezo, &QLineEdit::textChanged, this, &TformNaplo::keresMezoChange);
  connect(ui->comboUgyfel, &TDBComboBase::changed, this, &TformNaplo::comboUgyfelChange);
  connect(ui->comboBNO, &TDBComboBase::changed, this, &TformNaplo::comboBNOChange);
  connect(ui->comboSzolgaltatas, &TDBComboBase::changed, this,
          &TformNaplo::comboSzolgaltatasChange);
  connect(ui->comboAlkalmazott, &TDBComboBase::changed, this,
          &TformNaplo::comboAlkalmazottChange);
  // An activated grid row opens its entry for change, as the Modify button does.
  connect(ui->grid, &platform::DBGrid::rowActivated, this, &TformNaplo::btnModifyClick);
  // Typing a date or ticking the box reads the diary at once; a date
  // chosen in the dropped-down calendar once, when it closes.
  for (TDateTimePicker* p :
       {ui->pickerDatum1, ui->pickerDatum2, ui->pickerEllatas1, ui->pickerEllatas2}) {
    connect(p, &TDateTimePicker::edited, this, [this, p] { PickerChanged(p); });
    connect(p, &TDateTimePicker::closeUp, this, [this] { uzenet::Guarded([this] { ApplyParams(); }); });
  }
}

TformNaplo::~TformNaplo() = default;

TformNaploAdatlap* TformNaplo::Sheet() {
  return GlobalOrOwn(formNaploAdatlap, ownSheet_, this);
}

TformUgyfelInput* TformNaplo::Picker() {
  return GlobalOrOwn(formUgyfelInput, ownPicker_, this);
}

TformUgyfelInputCheck* TformNaplo::Chooser() {
  return GlobalOrOwn(formUgyfelInputCheck, ownChooser_, this);
}

// ------------------------------------------------------------- opening

void TformNaplo::Execute(int clientId) {
  ClientDataSet& diary = *dm->cdsNaplo;
  QList<QMetaObject::Connection> sums;
  // The setup runs under Guarded, and its result decides whether the dialog is shown at all. The
  // cleanup below runs in either case.
  const bool ready = uzenet::Guarded([&] {
    WorkId = 0;
    if (dm->Options().multiClientEntry)
      WorkId = dm->NextId(QStringLiteral("GEN_WORK"));
    ClientId = clientId;

    // Both ranges start as today's year, bounded by rutin's YearStart and YearEnd. The care-start
    // bounds start unticked, so VANELLATAS1/2 go to the query as 0.
    const QDate today = QDate::currentDate();
    ui->pickerDatum1->setDate(rutin::YearStart(today));
    ui->pickerDatum2->setDate(rutin::YearEnd(today));
    ui->pickerEllatas1->setDate(rutin::YearStart(today));
    ui->pickerEllatas2->setDate(rutin::YearEnd(today));
    ui->pickerEllatas1->setChecked(false);
    ui->pickerEllatas2->setChecked(false);
    // The diary is opened before the combos are loaded, so ApplyFilter below has rows to filter.
    ApplyParams();

    ClientDataSet& clients = *dm->cdsUgyfel;
    if (!clients.isActive()) clients.open();
    ui->comboUgyfel->setDataSet(&clients);
    ui->comboUgyfel->setDataField(QStringLiteral("NEV"));
    ui->comboUgyfel->setNameID(QStringLiteral("ID_UGYFEL"));
    ui->comboUgyfel->load();
    // A given client is selected and its combo locked. With 0 the combo stays free, and
    // ApplyFilter reads ID 0 as no client filter.
    ui->comboUgyfel->IDBeallit(clientId);
    ui->comboUgyfel->setEnabled(clientId == 0);
    ui->labelUgyfel->setEnabled(clientId == 0);
    // The other three combos share one setup, and each starts at ID 0, that is, unfiltered.
    struct {
      TDBComboFilter* combo;
      ClientDataSet* ds;
      const char* id;
    } const lists[] = {{ui->comboBNO, dm->cdsBNO, "ID_BNO"},
                       {ui->comboSzolgaltatas, dm->cdsSzolgaltatas, "ID_SZOLGALTATAS"},
                       {ui->comboAlkalmazott, dm->cdsAlkalmazott, "ID_ALKALMAZOTT"}};
    for (const auto& l : lists) {
      if (!l.ds->isActive()) l.ds->open();
      l.combo->setDataSet(l.ds);
      l.combo->setDataField(QStringLiteral("NEV"));
      l.combo->setNameID(QString::fromLatin1(l.id));
      l.combo->load();
      l.combo->IDBeallit(0);
    }
    // With a fixed client, only the client filter is switched on here.
    ApplyFilter();

    ui->comboSorrend->setCurrentIndex(0);
    // setCurrentIndex does not emit activated, so the handler is called directly. It selects the
    // date order and disables the search box.
    comboSorrendChange();

    const bool dayCare = dm->Options().dayCare;
    // Day care hides the duration and worker columns. UpdateSums checks MENNYISEG's visibility to
    // leave the minutes out of the total.
    diary.fieldByName(QStringLiteral("MENNYISEG")).setVisible(!dayCare);
    diary.fieldByName(QStringLiteral("ALKALMAZOTTNEV")).setVisible(!dayCare);
    ui->grid->setDataSet(&diary);
    // Two frozen columns keep the leftmost grid columns fixed while scrolling sideways.
    ui->grid->setFrozenColumns(2);  // the date and the client stay in view
    diary.first();
  });

  if (ready) {
    // The sums are recounted on reset, on content changes and on row-data changes. The connections
    // are kept so they can be cut on return, since the dataset outlives the dialog.
    for (auto signal : {&ClientDataSet::dataReset, &ClientDataSet::contentChanged})
      sums << connect(&diary, signal, this, &TformNaplo::UpdateSums);
    sums << connect(&diary, &ClientDataSet::rowDataChanged, this, &TformNaplo::UpdateSums);
    UpdateSums();
    CenterOnScreen(this);
    ui->grid->setFocus();
    exec();
  }

  for (const auto& c : sums) disconnect(c);
  uzenet::Guarded([&] {
    // The grid lets go of the dataset before the dataset is cancelled, unfiltered and closed.
    ui->grid->setDataSet(nullptr);
    dm->NaploFilterClient = false;
    dm->NaploFilterBno = false;
    dm->NaploFilterService = false;
    dm->NaploFilterEmployee = false;
    // An open edit and unapplied changes are dropped, so the next Execute starts from what the
    // database holds.
    if (diary.isEditing()) diary.cancel();
    if (diary.isActive() && diary.updatesPending()) diary.cancelUpdates();
    diary.setFiltered(false);
    diary.close();
    if (WorkId > 0)
      dm->ExecSql(QStringLiteral("DELETE FROM TMPUGYFEL WHERE ID_WORK = ") + QString::number(WorkId));
  });
}

void TformNaplo::ApplyParams() {
  ClientDataSet& diary = *dm->cdsNaplo;
  // Both period dates are always sent. Each care-start bound sends its date too, even when
  // unticked, with its VANELLATAS flag at 0.
  diary.setParam(QStringLiteral("DATUM1"), ui->pickerDatum1->date(), QMetaType::QDate);
  diary.setParam(QStringLiteral("DATUM2"), ui->pickerDatum2->date(), QMetaType::QDate);
  diary.setParam(QStringLiteral("VANELLATAS1"), ui->pickerEllatas1->Checked() ? 1 : 0,
                 QMetaType::Int);
  diary.setParam(QStringLiteral("ELLATAS1"), ui->pickerEllatas1->date(), QMetaType::QDate);
  diary.setParam(QStringLiteral("VANELLATAS2"), ui->pickerEllatas2->Checked() ? 1 : 0,
                 QMetaType::Int);
  diary.setParam(QStringLiteral("ELLATAS2"), ui->pickerEllatas2->date(), QMetaType::QDate);
  rutin::OpenOrRefresh(diary);
}

void TformNaplo::ApplyFilter() {
  ClientDataSet& diary = *dm->cdsNaplo;
  // The grid is detached while the four filters change and reattached afterwards, so it follows
  // only the final state.
  diary.disableControls();
  const int client = ui->comboUgyfel->selectID();
  dm->NaploFilterClient = client != 0;
  dm->NaploFilterClientId = client;
  // ClientId follows the combo, so NewCareEvent proposes the filtered client, or asks for one when
  // it is 0.
  ClientId = client;
  dm->NaploFilterBno = ui->comboBNO->selectID() != 0;
  dm->NaploFilterBnoId = ui->comboBNO->selectID();
  dm->NaploFilterService = ui->comboSzolgaltatas->selectID() != 0;
  dm->NaploFilterServiceId = ui->comboSzolgaltatas->selectID();
  dm->NaploFilterEmployee = ui->comboAlkalmazott->selectID() != 0;
  dm->NaploFilterEmployeeId = ui->comboAlkalmazott->selectID();
  // For example, clearing the last set combo makes any false and switches the filter off. Changing
  // one combo while another stays set keeps the filter on and evaluates it again.
  const bool any = dm->NaploFilterClient || dm->NaploFilterBno || dm->NaploFilterService ||
                   dm->NaploFilterEmployee;
  // One pass over the rows: the filter is switched, or evaluated again
  // when it stays on.
  if (any && diary.isFiltered())
    diary.refilter();
  else
    diary.setFiltered(any);
  diary.enableControls();
}

void TformNaplo::PickerChanged(QWidget* picker) {
  // While the calendar is open the change waits for closeUp, which applies it once.
  if (CalendarShown(static_cast<TDateTimePicker*>(picker))) return;
  uzenet::Guarded([this] { ApplyParams(); });
}

void TformNaplo::UpdateSums() {
  ClientDataSet& diary = *dm->cdsNaplo;
  listedCount_ = 0;
  listedMinutes_ = 0;
  if (diary.isActive()) {
    // The count and the minute sum both come from positions 0 to recordCount-1, read through
    // valueAt on the MENNYISEG column.
    listedCount_ = diary.recordCount();
    const int f = diary.fieldIndex(QStringLiteral("MENNYISEG"));
    double sum = 0;
    for (int pos = 0; pos < listedCount_; ++pos) sum += diary.valueAt(pos, f).toDouble();
    listedMinutes_ = sum;
  }
  QString text = QStringLiteral("Összesen: ") +
                 platform::formatter::formatFloat(QStringLiteral("#,##0"), listedCount_) +
                 QStringLiteral(" gondozás");
  // Minutes are added only while MENNYISEG is visible, that is, outside day care.
  if (diary.isActive() && diary.fieldByName(QStringLiteral("MENNYISEG")).isVisible()) {
    int hours = 0, minutes = 0;
    // SplitHours gets the total in hours, for example 150 minutes as 2.5, and fills the hour and
    // minute parts shown in brackets.
    rutin::SplitHours(listedMinutes_ / 60.0, hours, minutes);
    text += QStringLiteral(", ") +
            platform::formatter::formatFloat(QStringLiteral("#,##0"), listedMinutes_) +
            QStringLiteral(" perc (%1 óra %2 perc)").arg(hours).arg(minutes);
  }
  ui->labelOsszesen->setText(text);
}

// ------------------------------------------------------------- records

bool TformNaplo::Save() {
  ClientDataSet& diary = *dm->cdsNaplo;
  // A zero result from applyUpdates counts as success. Anything else is reported with the
  // dataset's last error and gives false.
  if (diary.applyUpdates(-1) == 0) return true;
  uzenet::Inform(QString::fromUtf8(kSaveFailed) + QStringLiteral("\n") + diary.lastError());
  return false;
}

bool TformNaplo::EditAndSave(int fixedClientId, int* client) {
  ClientDataSet& diary = *dm->cdsNaplo;
  // A row changed so that the diary's filter hides it is shown again
  // while it is being corrected; the filter returns afterwards.
  bool unfiltered = false;
  // Every exit goes through done, so a filter lifted below is applied again before returning.
  auto done = [&](bool saved) {
    if (unfiltered) ApplyFilter();
    return saved;
  };
  for (;;) {
    // The sheet works on the current row. False means the user gave the entry up.
    if (!Sheet()->Execute(fixedClientId)) {
      // Given up: what the sheet changed, and a row the database refused,
      // go.
      if (diary.isEditing()) diary.cancel();
      if (diary.updatesPending()) diary.cancelUpdates();
      return done(false);
    }
    // Marked while it is still the current row: once posted, a row the
    // filter hides is no longer current.
    const platform::Bookmark row = diary.bookmark();
    // Read before post, while the row still holds the client chosen on the sheet.
    if (client) *client = diary.fieldByName(QStringLiteral("ID_UGYFEL")).asInteger();
    try {
      diary.post();
    } catch (const platform::DataSetError& e) {
      uzenet::Inform(e.message());
      continue;  // the row is still being edited
    }
    // Success ends the loop. The caller reads the period again afterwards.
    if (Save()) return done(true);
    // Refused: the sheet again, with the row as it was typed.
    if (!diary.gotoBookmark(row)) {
      diary.setFiltered(false);
      unfiltered = true;
      diary.gotoBookmark(row);
    }
    // Back in edit state, so the next round of the sheet shows the same row with its typed values.
    diary.edit();
  }
}

void TformNaplo::NewCareEvent() {
  uzenet::Guarded([this] {
    ClientDataSet& diary = *dm->cdsNaplo;
    // Nothing can be appended while the diary is closed.
    if (!diary.isActive()) return;
    int client = 0;
    // The diary's own ClientId wins. Without one, the multi-client chooser or the single-client
    // picker asks, and the picker's choice is read from the current row of cdsUgyfel.
    if (dm->Options().multiClientEntry) {
      if (ClientId != 0) {
        client = ClientId;
      } else {
        TformUgyfelInputCheck* chooser = Chooser();
        if (!chooser->Execute(WorkId, 0)) return;
        client = chooser->ChosenClientId();
        if (client == 0) return;
        // The chosen client stays the diary's ClientId for later entries and becomes current in
        // the client list.
        ClientId = client;
        dm->cdsUgyfel->locate(QStringLiteral("ID_UGYFEL"), client, dm->LocateExact);
      }
    } else if (ClientId != 0) {
      client = ClientId;
    } else {
      if (!Picker()->Execute()) return;
      client = dm->cdsUgyfel->fieldByName(QStringLiteral("ID_UGYFEL")).asInteger();
    }

    // The client's latest code is proposed.
    const int newest = dm->NewestDiagnosisCode(client);
    ClientDataSet& codes = *dm->cdsBNO;
    // The code list is read with UGYFEL 0 and positioned on the newest code. ID_BNO below takes
    // whatever row is then current, or null when the list is empty.
    codes.setParam(QStringLiteral("UGYFEL"), 0, QMetaType::Int);
    rutin::OpenOrRefresh(codes);
    codes.locate(QStringLiteral("ID_BNO"), newest, dm->LocateExact);

    const QDate today = QDate::currentDate();
    QDate date = today;
    // Today is clamped into the period. For example, a period wholly in the past gives its last
    // day, and one wholly in the future gives its first.
    if (today < ui->pickerDatum1->date())
      date = ui->pickerDatum1->date();
    else if (today > ui->pickerDatum2->date())
      date = ui->pickerDatum2->date();

    diary.append();
    diary.fieldByName(QStringLiteral("DATUM")).setValue(date);
    diary.fieldByName(QStringLiteral("ID_UGYFEL")).setValue(client);
    diary.fieldByName(QStringLiteral("ID_BNO"))
        .setValue(codes.isEmpty() ? QVariant() : codes.fieldByName(QStringLiteral("ID_BNO")).value());
    // The duration starts at 0. Worker and service come from the diary's filter combos, 0 when
    // unset.
    diary.fieldByName(QStringLiteral("MENNYISEG")).setValue(0);
    diary.fieldByName(QStringLiteral("ID_ALKALMAZOTT")).setValue(ui->comboAlkalmazott->selectID());
    diary.fieldByName(QStringLiteral("ID_SZOLGALTATAS")).setValue(ui->comboSzolgaltatas->selectID());

    // The sheet may have stored the entry for another client than the one
    // picked.
    if (!EditAndSave(ClientId, &client)) return;
    // After the re-read the row carries its database key. The client's highest ID_NAPLO is taken
    // to be the new entry.
    ReadAgain(diary);
    // The new row, with its key and names now, becomes the current one.
    platform::SqlParams p;
    p.set(QStringLiteral("UGYFEL"), client, QMetaType::Int);
    const QVariant id = dm->SelectValueParams(
        QStringLiteral("SELECT MAX(ID_NAPLO) FROM NAPLO WHERE ID_UGYFEL = :UGYFEL"), p, QVariant());
    // An empty result leaves the cursor where the re-read put it.
    if (id.isValid()) diary.locate(QStringLiteral("ID_NAPLO"), id, dm->LocateExact);
  });
}

void TformNaplo::ModifyCareEvent() {
  uzenet::Guarded([this] {
    ClientDataSet& diary = *dm->cdsNaplo;
    if (!diary.isActive() || diary.isEmpty()) return;
    diary.edit();
    // fixedClientId 0 leaves the client editable on the sheet. The period is read again whether
    // the entry was saved or given up.
    EditAndSave(0);
    ReadAgain(diary);
  });
}

void TformNaplo::DeleteCareEvent() {
  uzenet::Guarded([this] {
    ClientDataSet& diary = *dm->cdsNaplo;
    if (!diary.isActive() || diary.isEmpty()) return;
    if (!uzenet::Confirm(QStringLiteral("Biztos, hogy törli?"), QString())) return;
    diary.deleteRecord();
    // A deletion the database refused brings the row back.
    if (!Save()) diary.cancelUpdates();
    // Read again after a refusal too, so the list matches the database.
    ReadAgain(diary);
  });
}

QStringList TformNaplo::PrintConditions() const {
  // Six lines in a fixed order: period, care start, client, service, code, worker. A condition not
  // in use stays an empty string, so the positions keep their meaning for the report.
  QStringList v(6);
  v[0] = QStringLiteral("Időszak : ") + DateText(ui->pickerDatum1->date()) + QStringLiteral(" - ") +
         DateText(ui->pickerDatum2->date());
  const bool from = ui->pickerEllatas1->Checked(), to = ui->pickerEllatas2->Checked();
  // The care-start line has three forms, chosen by which bounds are ticked. With none ticked it
  // stays empty.
  if (from && to)
    v[1] = QStringLiteral("Ellátás : ") + DateText(ui->pickerEllatas1->date()) +
           QStringLiteral(" -tól ") + DateText(ui->pickerEllatas2->date()) + QStringLiteral(" -ig");
  else if (from)
    v[1] = QStringLiteral("Ellátás : ") + DateText(ui->pickerEllatas1->date()) + QStringLiteral(" -tól");
  else if (to)
    v[1] = QStringLiteral("Ellátás : ") + DateText(ui->pickerEllatas2->date()) + QStringLiteral(" -ig");
  if (ui->comboUgyfel->selectID() != 0)
    v[2] = QStringLiteral("Radezidtt : ") + ui->comboUgyfel->currentText();
  if (ui->comboSzolgaltatas->selectID() != 0)
    v[3] = QStringLiteral("Szolgáltatás : ") + ui->comboSzolgaltatas->currentText();
  if (ui->comboBNO->selectID() != 0) v[4] = QStringLiteral("BNO : ") + ui->comboBNO->currentText();
  if (ui->comboAlkalmazott->selectID() != 0)
    v[5] = QStringLiteral("Alkalmazott : ") + ui->comboAlkalmazott->currentText();
  return v;
}

// ------------------------------------------------------------- handlers

void TformNaplo::btnNewClick() { NewCareEvent(); }
void TformNaplo::btnModifyClick() { ModifyCareEvent(); }
void TformNaplo::btnDeleteClick() { DeleteCareEvent(); }
void TformNaplo::btnCloseClick() { close(); }

void TformNaplo::BitBtn1Click() {
  if (!printReport) return;
  ClientDataSet& diary = *dm->cdsNaplo;
  const QStringList values = PrintConditions();
  // The grid is detached while the report runs over the diary's rows and reattached afterwards.
  diary.disableControls();
  uzenet::Guarded([&] { printReport(ReportId::CareDiary, values); });
  diary.enableControls();
}

void TformNaplo::comboSorrendChange() {
  // The index names follow the sort combo's entries by position. Entry 0 is the date order.
  static const char* const names[] = {"byDatum", "byUgyfel", "byBNOKod",
                                      "byBNONev", "bySzolgaltatas", "byAlkalmazott"};
  const int index = ui->comboSorrend->currentIndex();
  if (index >= 0 && index < 6)
    uzenet::Guarded([&] { dm->cdsNaplo->setIndexName(QString::fromLatin1(names[index])); });
  ui->keresMezo->clear();
  // Searching needs a text column, and the date order has none, so the box is off for entry 0.
  ui->keresMezo->setEnabled(index > 0);
  ui->labelKeres->setEnabled(index > 0);
}

void TformNaplo::keresMezoChange() {
  // Runs parallel to the index names: the column searched under each order. Entry 0 is never used,
  // because of the guard below.
  static const char* const fields[] = {nullptr, "UGYFELNEV", "BNOKOD",
                                       "BNONEV", "SZOLGALTATASNEV", "ALKALMAZOTTNEV"};
  const int index = ui->comboSorrend->currentIndex();
  ClientDataSet& diary = *dm->cdsNaplo;
  if (index <= 0 || index >= 6 || !diary.isActive()) return;
  diary.locate(QString::fromLatin1(fields[index]), ui->keresMezo->text(), dm->LocateSearch);
}

void TformNaplo::comboUgyfelChange() { uzenet::Guarded([this] { ApplyFilter(); }); }
void TformNaplo::comboBNOChange() { uzenet::Guarded([this] { ApplyFilter(); }); }
void TformNaplo::comboSzolgaltatasChange() { uzenet::Guarded([this] { ApplyFilter(); }); }
void TformNaplo::comboAlkalmazottChange() { uzenet::Guarded([this] { ApplyFilter(); }); }
