#pragma once
// "GONDOZÁSOK CSOPORTOS RÖGZÍTÉSE" per client (day-care mode): for one
// client and one month a grid lists the days of the month against the
// services valid over the whole month (up to 12 columns); Space or Enter on
// a service cell ticks or unticks it, and "Rendben" writes the month: the
// client's care rows of the columns' services in the month are replaced by
// one row per ticked cell (worker 1, quantity 1, the client's latest
// diagnosis code and subsidy flag). Rows of services without a column (a
// service valid only for part of the month, a 13th service) are kept. The
// whole save is one transaction; "A rögzítés sikerült!" comes only after
// it committed, otherwise the database's message is shown and the window
// stays open with its ticks.
//
// After each client, saved or not, the next client of the same month is
// asked for, until the client picker is cancelled.
//
// The date column stays in place while the service columns scroll. The
// window's size is kept under "\formGondozasCsoportosUgyfelAdatlap\Form"
// and restored at the next opening.
//
// One instance, formGondozasCsoportosUgyfelAdatlap, made at start-up.

#include <QDate>
#include <functional>
#include <memory>

#include "ClientDataSet.h"
#include "Csoportosnaplo.h"

namespace Ui {
class TformGondozasCsoportosUgyfelAdatlap;
}

class TformGondozasCsoportosUgyfelAdatlap : public csoportosnaplo::EntryWindow {
  Q_OBJECT

 public:
  static constexpr const char* kRegistrySection = "\\formGondozasCsoportosUgyfelAdatlap\\Form";

  // The single-client picker: true when a client was chosen, and then
  // dm->cdsUgyfel stands on that client. The program sets it to
  // TformUgyfelInput::Execute of formUgyfelInput; while it is unset no
  // client can be chosen and Execute ends at once.
  static inline std::function<bool()> clientPicker;

  explicit TformGondozasCsoportosUgyfelAdatlap(QWidget* parent = nullptr);
  ~TformGondozasCsoportosUgyfelAdatlap() override;

  // Asks the month (unless samePeriod: then the period chooser's dates
  // stand), then the client, loads the grid and shows the window modally;
  // then asks the next client for the same month, until the picker
  // returns false. The main window calls it with false.
  void Execute(bool samePeriod);

  // (Re)opens the grid for ClientId, PeriodStart and PeriodEnd and titles
  // the service columns.
  void LoadServiceGrid();
  // Flips flag n (1..12) of the current day row.
  void ToggleServiceCell(int n) { ToggleCell(n); }
  // Writes the client's month; false (database unchanged, *error = the
  // database's message) when the database refused it.
  bool SaveGroupEntries(QString* error = nullptr);

  // The grid's dataset: dml's cdsCsoportosNaploUgyfel (the per-client
  // procedure).
  platform::ClientDataSet* dataSet() const override;

  int ClientId = 0;
  QDate PeriodStart;
  QDate PeriodEnd;

 protected:
  void SetParams(platform::ClientDataSet& ds) override;
  bool Save(QString* error) override { return SaveGroupEntries(error); }

 private:
  std::unique_ptr<Ui::TformGondozasCsoportosUgyfelAdatlap> ui;
};

extern TformGondozasCsoportosUgyfelAdatlap* formGondozasCsoportosUgyfelAdatlap;
