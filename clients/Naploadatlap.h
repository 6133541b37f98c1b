#pragma once
// The care entry sheet: edits one care event, the current row of
// dm->cdsNaplo, which the caller has appended or put into edit state. It
// offers the services valid on the entry's date and, as a rule, only the
// workers still employed (both lists are shared datasets of dm, given
// back as they were when the sheet closes); it sets the entry's subsidy flag from the
// entry's client and, in the day-care mode, fixes duration and worker.
// "Rendben" refuses, in this order, an entry without a service, with a
// service or a client not active on the date, and (home care) without a
// worker. The sheet neither posts nor cancels the row: the caller does,
// by the result.
//
//   dm->cdsNaplo->edit();
//   if (formNaploAdatlap->Execute(0)) { post and apply } else { cancel }
//
// One instance, formNaploAdatlap, made at start-up.

#include <QDate>
#include <QDialog>
#include <QString>
#include <memory>

namespace Ui {
class TformNaploAdatlap;
}

class TformNaploAdatlap : public QDialog {
  Q_OBJECT

 public:
  // The worker filter that leaves out those no longer employed.
  static QString CurrentWorkersFilter() {
    return QStringLiteral("(STATUS <> 1) OR (STATUS IS NULL)");
  }
  // The service filter for the entry's date: services valid on it.
  static QString ServiceFilterOn(const QDate& date);

  explicit TformNaploAdatlap(QWidget* parent = nullptr);
  ~TformNaploAdatlap() override;

  // Shows the sheet modally on the current row of dm->cdsNaplo (in insert
  // or edit state). fixedClientId <> 0 fixes the client: its combo is
  // disabled. True when the user confirmed and the checks passed.
  bool Execute(int fixedClientId);

  // The checks of "Rendben" on the row as it stands: the message of the
  // first that fails, empty when all pass.
  QString FailedCheck(QWidget** focus = nullptr);

 private Q_SLOTS:
  void Mindenalkalmazottlistzsa1Click();
  void dtpDatumChange();

 private:
  // What " Rendben" checks (and takes over) before the sheet closes; false
  // (the user has been told why) keeps it open.
  bool CheckInput();
  void Bind(bool on);
  void LayoutForMode(bool dayCare);
  void SetServiceFilter();

  std::unique_ptr<Ui::TformNaploAdatlap> ui;
  bool result_ = false;
  bool dayCare_ = false;
};

extern TformNaploAdatlap* formNaploAdatlap;
