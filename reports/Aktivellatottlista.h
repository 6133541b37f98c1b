#pragma once
// The list of active clients "AKTÍV ELLÁTOTTAK LISTÁJA": for every day of
// a period the clients in care on that day (admitted on or before it, not
// left before it), one line per client and day, by day and within a day
// by name in Hungarian alphabetical order. The form has no grid: each of
// its two outputs makes the list anew behind the progress window, which
// counts the days and can be given up ("Mégse", Esc, its close button:
// then nothing is written and nothing printed) -
//   " Mentés XLS-be"  the list as a spreadsheet ("aktivellatottak.xls"),
//                     written row by row as it is made;
//   " Nyomtatás"      report 10 over dml->cdsAktivEllatottak, with the
//                     period as its condition.
// The register number shows as the options say (as a number, or as text
// when register numbers are textual). A period that ends before it starts
// is refused with a message, and so is one whose list would be longer
// than an output can hold (MaxExportLines, MaxPrintLines: what a
// workstation's memory holds for it): the lines are counted before any
// is made.
//
// The main window opens it ("Aktív ellátottak listája"). One instance,
// formAktivEllatottLista, made at start-up.

#include <QDate>
#include <QDialog>
#include <functional>
#include <memory>

#include "Udm.h"

namespace Ui {
class TformAktivEllatottLista;
}

class TformAktivEllatottLista : public QDialog {
  Q_OBJECT

 public:
  static constexpr const char* BadPeriodText = "Az időszak vége nem lehet korábbi a kezdeténél!";
  // The longest list each output is made with: a spreadsheet holds its
  // rows in memory until it is written (some 150 bytes a line), a printout
  // its laid-out pages (some 2.5 kilobytes a line, 45 lines a page).
  static constexpr qint64 MaxExportLines = 1000000;
  static constexpr qint64 MaxPrintLines = 100000;
  // The clients in care at any time of the period (:DATUM1 .. :DATUM2).
  static constexpr const char* ClientsSql =
      "select id_ugyfel, sorszam, nyilvantartasi_szam, nev, tajszam, szuletesinev, belepes, "
      "kilepes from ugyfel where belepes <= :datum2 and ((kilepes is null) or (kilepes >= "
      ":datum1))";

  explicit TformAktivEllatottLista(QWidget* parent = nullptr);
  ~TformAktivEllatottLista() override;

  // The register-number column as the options say, the current month,
  // then the form modally.
  void Execute();

  // Builds the list for the printout (into dml->cdsAktivEllatottak) for
  // the period of the pickers; false when there is none: the period is
  // wrong or too long (the user has been told why), the database failed
  // (told too), or the user gave it up in the progress window (the list is
  // left empty).
  bool GenerateActiveClients();
  bool GenerateActiveClients(const QDate& from, const QDate& to);
  // The same for the spreadsheet: the list's rows go straight into
  // `rows`, laid out as the list's visible columns, without the dataset.
  bool GenerateExcelRows(const QDate& from, const QDate& to, Tdm::ExcelRows& rows);

  // How many lines the list of the period has: the days each client of
  // `clients` (admission, leaving date) is in care within it.
  static qint64 LineCount(const QDate& from, const QDate& to,
                          const QList<QPair<QDate, QDate>>& clients);

  // The condition line of the printout: "Időszak : <start> - <end>".
  static QString PeriodText(const QDate& from, const QDate& to);

 public Q_SLOTS:
  void btnMasolatClick();
  void BitBtn1Click();
  void btnCloseClick();

 private:
  // Makes the list and hands each line (the day, then the list's fields
  // from ID_UGYFEL on) to `line`.
  bool Generate(const QDate& from, const QDate& to, qint64 maxLines, const QString& tooLong,
                const std::function<void(const QVariantList& line)>& line);

  std::unique_ptr<Ui::TformAktivEllatottLista> ui;
};

extern TformAktivEllatottLista* formAktivEllatottLista;
