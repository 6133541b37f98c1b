#pragma once
// The saved schemas, "MENTETT STATISZTIKAI SÉMÁK": the schemas the user may
// run (dm->cdsStatsema), by name and kind of period. "Rendben" (Enter, a
// double click) takes the current one, " Séma törlése" deletes it after a
// question, "Mégse" (Esc, the window's close button) leaves without a
// choice.
//
// Deleting removes the schema and, through the database's trigger, its
// operation row with the users' rights to it; its filter rows stay in the
// table, unused (a new schema never takes their ids again).
//
// One instance, formStatsemaInput, made at start-up.

#include <QDialog>
#include <memory>

namespace Ui {
class TformStatsemaInput;
}

class TformStatsemaInput : public QDialog {
  Q_OBJECT

 public:
  explicit TformStatsemaInput(QWidget* parent = nullptr);
  ~TformStatsemaInput() override;

  // Shows the list; true on "Rendben", with dm->cdsStatsema standing on
  // the chosen schema.
  bool Execute();

 public Q_SLOTS:
  void btnOkClick();
  void btnCancelClick();
  void btnTorlesClick();

 private:
  std::unique_ptr<Ui::TformStatsemaInput> ui;
  bool ok_ = false;
};

extern TformStatsemaInput* formStatsemaInput;
