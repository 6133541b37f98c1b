#pragma once
// The yearly report "ÉVES KIMUTATÁS": one measure of the care records of a
// period (headcount, care minutes, cases or the task indicator), by month,
// broken down by day of the month or by diagnosis code, computed by
// TEvesKimutatasSzamitas and shown in the grid. From the table shown:
//   " Mentés XLS-be"    the table with its total row ("eveskimutatas.xls");
//   " Nyomtatás"        the table without its total row through
//                       Reports/eveskimutatas.fr3 (memoCaption names the
//                       measure, memoBontas the breakdown, memoFeltetel the
//                       period and the subsidy box);
//   " Éves nyomtatvány" the four measures by code for the period, printed
//                       together through Reports/eveskimutatas2.fr3
//                       (memoEv: the year; memoFeltetel as above).
// The printout follows the breakdown, measure, period and subsidy box that
// made the table, not the choices as they stand when the button is
// pressed. A template without one of these memos prints without it. A
// period must lie within one calendar year and must not end before it
// starts. A table (and the four tables of the yearly form with their
// pages) is one snapshot of the database: it is read in one read
// transaction, ended before the form or the preview waits for the user.
//
// The main window opens it ("Éves kimutatás készítése", " Éves kimutatás ")
// through Execute. One instance, fromEvesKimutatas, made at start-up (after
// dm and dmfr; the report datasets frdsEvesKimutatas, frdsEvesKimutatas1 ..
// 4 are this form's tables).
//
// Tests: previewInterceptor, when set, gets each prepared report instead of
// the preview window (return true: handled).

#include <QDialog>
#include <QStringList>
#include <array>
#include <functional>
#include <memory>

#include "Eveskimutatasszamitas.h"

namespace Ui {
class TfromEvesKimutatas;
}
namespace platform {
class ClientDataSet;
class Transaction;
namespace report {
class Report;
}
}  // namespace platform
class QButtonGroup;

class TfromEvesKimutatas : public QDialog {
  Q_OBJECT

 public:
  static inline std::function<bool(platform::report::Report& report)> previewInterceptor;

  static constexpr const char* SablonFile = "Reports\\eveskimutatas.fr3";
  static constexpr const char* SablonFile2 = "Reports\\eveskimutatas2.fr3";

  explicit TfromEvesKimutatas(QWidget* parent = nullptr);
  ~TfromEvesKimutatas() override;

  // Defaults (the current year, by day, headcount, every client), an empty
  // table, then the form modally.
  void Execute();

  // The result table and the four tables of the yearly form.
  platform::ClientDataSet* cdsAdatok = nullptr;
  std::array<platform::ClientDataSet*, 4> cdsAdatokN{};

  // The breakdown and measure of the table shown.
  TEvesKimutatasSzamitas::Bontas TablaBontas() const { return tablaBontas_; }
  TEvesKimutatasSzamitas::Gyujtendo TablaGyujtendo() const { return tablaGyujtendo_; }

 public Q_SLOTS:
  void rgGyujtendoClick();
  void btnOkClick();
  void btnPrintClick();
  void btnMasolatClick();
  void BitBtn1Click();
  void btnCloseClick();

 private:
  TEvesKimutatasSzamitas::Beallitas Valasztas() const;
  // Tells the user why the period cannot be used; true when it can.
  bool IdoszakRendben() const;
  // Prepares a loaded report, ends the read transaction its data was read
  // in (when given) and shows the preview; throws on failure.
  void Mutat(platform::report::Report& report, platform::Transaction* reading = nullptr);

  std::unique_ptr<Ui::TfromEvesKimutatas> ui;
  QButtonGroup* bontas_ = nullptr;
  QButtonGroup* gyujtendo_ = nullptr;
  TEvesKimutatasSzamitas::Bontas tablaBontas_ = TEvesKimutatasSzamitas::Bontas::Napi;
  TEvesKimutatasSzamitas::Gyujtendo tablaGyujtendo_ = TEvesKimutatasSzamitas::Gyujtendo::Letszam;
  QStringList tablaFeltetel_;  // the table's period and subsidy box, as printed
};

extern TfromEvesKimutatas* fromEvesKimutatas;
