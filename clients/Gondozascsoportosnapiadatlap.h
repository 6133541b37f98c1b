#pragma once
// "GONDOZÁSOK CSOPORTOS RÖGZÍTÉSE" per day (day-care mode): for one chosen
// day a grid lists every client against the services valid on that day
// (up to 12 columns); Space or Enter on a service cell ticks or unticks it,
// and "Rendben" writes the day: for the grid's clients, the care rows of
// the columns' services on that day are replaced by one row per ticked
// cell (worker 1, quantity 1, the client's latest diagnosis code and
// subsidy flag). Rows of services without a column are kept. The whole
// save is one transaction; "A rögzítés sikerült!" comes only after it
// committed, otherwise the database's message is shown and the window
// stays open with its ticks.
//
// The client's name and TAJ number stay in place while the service columns
// scroll. The window's size is kept under
// "\formGondozasCsoportosNapiAdatlap\Form" and restored at the next opening.
//
// One instance, formGondozasCsoportosNapiAdatlap, made at start-up.

#include <QDate>
#include <QSet>
#include <memory>

#include "ClientDataSet.h"
#include "Csoportosnaplo.h"

namespace Ui {
class TformGondozasCsoportosNapiAdatlap;
}

class TformGondozasCsoportosNapiAdatlap : public csoportosnaplo::EntryWindow {
  Q_OBJECT

 public:
  static constexpr const char* kRegistrySection = "\\formGondozasCsoportosNapiAdatlap\\Form";

  explicit TformGondozasCsoportosNapiAdatlap(QWidget* parent = nullptr);
  ~TformGondozasCsoportosNapiAdatlap() override;

  // Asks the day (the period chooser, one day, today proposed), then loads
  // the grid and shows the window modally. A cancelled chooser opens
  // nothing.
  void Execute();

  // (Re)opens the grid for EntryDate and titles the service columns.
  void LoadDay();
  // Flips flag n (1..12) of the current client row.
  void ToggleService(int n) { ToggleCell(n); }
  // Writes the day; false (database unchanged, *error = the database's
  // message) when the database refused it.
  bool SaveDay(QString* error = nullptr);

  // The grid's dataset: dml's cdsCsoportosNaploNapi (the per-day procedure
  // joined with the clients).
  platform::ClientDataSet* dataSet() const override;

  // The day being entered.
  QDate EntryDate;

 protected:
  void SetParams(platform::ClientDataSet& ds) override;
  void Loaded(platform::ClientDataSet& ds) override;
  bool Save(QString* error) override { return SaveDay(error); }

 private:
  std::unique_ptr<Ui::TformGondozasCsoportosNapiAdatlap> ui;
  // Clients that had care rows of the columns' services when loaded.
  QSet<int> clientsWithRows_;
};

extern TformGondozasCsoportosNapiAdatlap* formGondozasCsoportosNapiAdatlap;
