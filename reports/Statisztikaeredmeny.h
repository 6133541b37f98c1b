#pragma once
// The result window of the general query, "LEKÉRDEZÉS EREDMÉNYE": the rows
// the query opened in dm->cdsStat, with the number of rows, the total time
// in minutes and in hours and minutes, and the number of distinct clients
// of the whole selection under the grid. The search box (and typing into
// the grid) finds a row by its name; " Mentés" writes the visible columns
// to a spreadsheet ("statisztika.xls"), " Nyomtatás" prints them through
// the statistics report with the filters of the query. Nothing in the
// database changes.
//
// Its caption is set by the query form: "LEKÉRDEZÉS EREDMÉNYE", or the
// saved schema's name and period.
//
// One instance, formStatisztikaEredmeny, made at start-up.

#include <QDialog>
#include <QString>
#include <QVariantList>
#include <memory>

namespace Ui {
class TformStatisztikaEredmeny;
}

class TformStatisztikaEredmeny : public QDialog {
  Q_OBJECT

 public:
  explicit TformStatisztikaEredmeny(QWidget* parent = nullptr);
  ~TformStatisztikaEredmeny() override;

  // Fills the totals from the open result and shows the window modally.
  void Execute();

  // The four values the statistics report reads: a second breakdown, the
  // total time as text, the filters of the query, the clients of the whole
  // selection (as "Érintett személyek száma" shows them).
  QVariantList PrintValues() const;

  // Distinct clients of the whole selection; set by the query form before
  // the window opens.
  int AffectedClientCount = 0;

 public Q_SLOTS:
  void editKeresChange();
  void gridKeyPress(QChar key);
  void btnMasolatClick();
  void btnPrintClick();
  void btnCloseClick();

 private:
  std::unique_ptr<Ui::TformStatisztikaEredmeny> ui;
};

extern TformStatisztikaEredmeny* formStatisztikaEredmeny;
