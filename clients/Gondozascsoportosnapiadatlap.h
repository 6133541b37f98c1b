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
// The window's size is kept under "\formGondozasCsoportosNapiAdatlap\Form"
// and restored at the next opening.
//
// One instance, formGondozasCsoportosNapiAdatlap, made at start-up.

#include <QDate>
#include <QDialog>
#include <QSet>
#include <memory>

#include "ClientDataSet.h"
#include "Csoportosnaplo.h"

namespace Ui {
class TformGondozasCsoportosNapiAdatlap;
}
namespace platform {
class DBGrid;
}

class TformGondozasCsoportosNapiAdatlap : public QDialog {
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
  void ToggleService(int n);
  // Writes the day; false (database unchanged, *error = the database's
  // message) when the database refused it.
  bool SaveDay(QString* error = nullptr);

  // The grid's dataset (the per-day procedure joined with the clients).
  platform::ClientDataSet* dataSet() const { return cds_.get(); }

  // The day being entered.
  QDate EntryDate;
  // The service behind each column, from the grid's header row; 0 for a
  // column without a service.
  csoportosnaplo::ServiceIds ServiceIds{};

 protected:
  void done(int result) override;

 private Q_SLOTS:
  void btnOkClick();
  void btnCancelClick();

 private:
  bool eventFilter(QObject* watched, QEvent* event) override;
  void gridKeyPress(int key);
  void FormClose();

  std::unique_ptr<Ui::TformGondozasCsoportosNapiAdatlap> ui;
  std::unique_ptr<platform::ClientDataSet> cds_;
  // Clients that had care rows of the columns' services when loaded.
  QSet<int> clientsWithRows_;
};

extern TformGondozasCsoportosNapiAdatlap* formGondozasCsoportosNapiAdatlap;
