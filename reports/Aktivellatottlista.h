#pragma once
// The list of active clients "AKTÍV ELLÁTOTTAK LISTÁJA": for every day of
// a period the clients in care on that day (admitted on or before it, not
// left before it), one line per client and day, by day and within a day
// by name in Hungarian alphabetical order, into dml->cdsAktivEllatottak. The form has no grid: each of its
// two outputs builds the list anew behind the progress window, which
// counts the days -
//   " Mentés XLS-be"  the list as a spreadsheet ("aktivellatottak.xls");
//   " Nyomtatás"      report 10, with the period as its condition.
// The register number shows as the options say (as a number, or as text
// when register numbers are textual). A period that ends before it starts
// is refused with a message.
//
// The main window opens it ("Aktív ellátottak listája"). One instance,
// formAktivEllatottLista, made at start-up.

#include <QDate>
#include <QDialog>
#include <memory>

namespace Ui {
class TformAktivEllatottLista;
}

class TformAktivEllatottLista : public QDialog {
  Q_OBJECT

 public:
  static constexpr const char* BadPeriodText = "Az időszak vége nem lehet korábbi a kezdeténél!";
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

  // Builds the list for the period of the pickers; false (the user has
  // been told why) when the period is wrong or the database failed.
  bool GenerateActiveClients();
  bool GenerateActiveClients(const QDate& from, const QDate& to);

  // The condition line of the printout: "Időszak : <start> - <end>".
  static QString PeriodText(const QDate& from, const QDate& to);

 public Q_SLOTS:
  void btnMasolatClick();
  void BitBtn1Click();
  void btnCloseClick();

 private:
  std::unique_ptr<Ui::TformAktivEllatottLista> ui;
};

extern TformAktivEllatottLista* formAktivEllatottLista;
