#pragma once
// The result of a user-defined list for a period ("LISTA EREDMÉNY", its
// caption replaced by each run's title): one line per row of the list, in
// the order the rows were made, with the value of the row's query for the
// period written in the row's number format ("#0.00", "#0 Fő" ...).
//
// A row's query gets the parameters P_DATUM1 and P_DATUM2 (the period) and
// LETSZAM, the headcount of personal assistants: the workers with care
// rows of clients in the period, shown in editLetszam, where the user may
// type another one and recompute with "Újraszámol" (nothing is stored).
// The first " / :LETSZAM" of a query is written as a division by the
// headcount itself (with a decimal point, as SQL writes numbers); the
// other :LETSZAM take the headcount rounded to a whole number.
//
// The queries run in a read-only transaction: a list row can read the
// records but never change them. The headcount and all the rows of a run
// read one snapshot of the records (platform::ReadOnlySnapshot), so that
// rows that belong together (new and old clients, and all clients) agree
// whatever other workstations save meanwhile; it ends with the run, before
// the result waits for the user.
//
// An empty query gives 0. A row whose query fails (wrong SQL, a parameter
// the program does not supply, an attempt to write, a first column that
// is no number) shows FailedValueText ("hiba") on screen and on paper
// instead of a figure, and once all rows are done the user is told in one
// message which rows failed and why, so an official report never holds a
// wrong 0 unnoticed. " Nyomtatás" prints the result (report 8).
//
// The quarterly report (Negyedeveskimutatas) is its caller, with list 1.
// One instance, formListaEredmeny, made at start-up.

#include <QDate>
#include <QDialog>
#include <QString>
#include <QStringList>
#include <memory>

namespace Ui {
class TformListaEredmeny;
}
namespace platform {
class ReadOnlySnapshot;
}

class TformListaEredmeny : public QDialog {
  Q_OBJECT

 public:
  static constexpr const char* HeadcountSql =
      "SELECT COUNT(DISTINCT N.ID_ALKALMAZOTT) FROM NAPLO N, UGYFEL U WHERE N.ID_UGYFEL = "
      "U.ID_UGYFEL AND N.DATUM >= :P_DATUM1 AND N.DATUM <= :P_DATUM2 AND N.ID_UGYFEL > 0";

  explicit TformListaEredmeny(QWidget* parent = nullptr);
  ~TformListaEredmeny() override;

  // Runs the list for the period with the period's headcount and shows the
  // result modally. A failing headcount query is told and nothing is shown.
  void Execute(const QString& title, int listId, const QDate& from, const QDate& to);
  // The same without showing the form; false when the headcount query
  // failed (the user has been told).
  bool Run(const QString& title, int listId, const QDate& from, const QDate& to);

  // What a row shows in place of its value when its query cannot be
  // computed (an error of the SQL, a parameter the program does not
  // supply, a statement that tries to write); its ERTEK is empty.
  static constexpr const char* FailedValueText = "hiba";

  // Fills dml->cdsListaEredmeny from the list's rows with the kept period
  // and the headcount in editLetszam, each row's query run in the
  // snapshot. Returns the rows that failed, each "<row>: <reason>", for
  // the caller to tell (FailureText) once its busy window is gone; those
  // rows show FailedValueText, the others are computed as usual.
  QStringList ComputeList(int listId, platform::ReadOnlySnapshot& snapshot);

  // The query of a row as it runs: its first " / :LETSZAM" (exactly so)
  // becomes " / <headcount>", written with a decimal point.
  static QString QueryText(const QString& sql, double headcount);
  // A number as SQL writes it: the shortest form with up to 15 significant
  // digits and a decimal point ("4", "4.5", "0.25").
  static QString SqlNumber(double value);
  // The value's text in the row's format (the plain number without one),
  // thousands grouped.
  static QString ValueText(double value, const QString& format);

  // The message the failed rows are told in.
  static QString FailureText(const QStringList& failures);

  int ListId() const { return listId_; }
  QDate From() const { return from_; }
  QDate To() const { return to_; }

 public Q_SLOTS:
  void BitBtn1Click();  // "Újraszámol"
  void BitBtn2Click();  // " Nyomtatás"
  void btnCloseClick();

 private:
  std::unique_ptr<Ui::TformListaEredmeny> ui;
  int listId_ = 0;
  double letszam_ = 0;  // the headcount of the last computation
  QDate from_;
  QDate to_;
};

extern TformListaEredmeny* formListaEredmeny;
