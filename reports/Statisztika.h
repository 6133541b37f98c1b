#pragma once
// The general query, "ÁLTALÁNOS LEKÉRDEZÉS": the minutes of care of a
// period and the number of clients they went to, narrowed by the clients'
// care start, age, status and sex, one client, code, service or worker and
// the subsidy flag of the diary rows, grouped by one breakdown or two
// nested ones (client, code, service, worker, day, month, year, quarter,
// sex, new/old status, age range). " Tovább" builds the statement (see
// StatisztikaSql.h), opens dm->cdsStat from it and shows the result
// window; the form stays open over any number of runs until "Bezárás" or
// Esc.
//
// The filters can be saved as a named schema (with the kind of period:
// current year, month, week or day) and loaded again; a schema runs also
// straight from the main window's "Mentett lekérdezések" menu:
//
//   formStatisztika->Execute(0);         // the form, for the user to fill
//   formStatisztika->Execute(schemaId);  // the saved query, run at once
//
// Saving writes the schema, its filter rows and (through the database's
// trigger) its operation row in one transaction: all of them or none.
//
// One instance, formStatisztika, made at start-up.

#include <QDialog>
#include <QString>
#include <memory>

#include "StatisztikaSql.h"

namespace Ui {
class TformStatisztika;
}
class QButtonGroup;
class TformStatisztikaEredmeny;
class TformStatsemaAdatlap;
class TformStatsemaInput;

class TformStatisztika : public QDialog {
  Q_OBJECT

 public:
  // The filter rows of a saved schema (STATTETEL.SZUROTIPUS).
  enum FilterType {
    AgeFrom = 1,
    AgeTo = 2,
    StatusFilter = 3,
    ClientFilter = 4,
    SexFilter = 5,
    BnoFilter = 6,
    SubsidyFilter = 7,
    ServiceFilter = 8,
    WorkerFilter = 9,
    Breakdown1 = 10,
    Breakdown2 = 11,
    CareStartFrom = 12,
    CareStartTo = 13,
  };

  explicit TformStatisztika(QWidget* parent = nullptr);
  ~TformStatisztika() override;

  // Resets every control; schemaId 0 shows the form, any other id loads
  // that saved schema and runs it without showing the form. Afterwards the
  // main window's saved-query menu is rebuilt.
  void Execute(int schemaId);

  // Builds the statement into dm->cdsStat's command text, the count of
  // distinct clients into the result window, and the two members below.
  void BuildSql();
  // What the controls hold now.
  statisztika::Filters CurrentFilters();

  // Writes the filter rows of schema id (each row through
  // dm->cdsStattetel).
  void SaveFilters(int schemaId);
  void AddFilterItem(int schemaId, int type, int value, const QString& text);
  // Loads the current row of dm->cdsStatsema: the period around today, the
  // result window's caption, and the saved filters; the controls without a
  // saved row keep their values.
  void LoadSchema();
  void ApplyFilterItem(int type, int value, const QString& text);

  // A care-start date saved as text, in any short-date form the program
  // has written ("2018. 01. 01.", "2018.01.01." …); invalid when the text
  // is no date.
  static QDate ReadSavedDate(const QString& text);
  // The longest schema name whose operation row ("<name> lekerdezese")
  // fits the 50 characters of MUVELET.LEIRAS.
  static constexpr int MaxSchemaNameLength = 50 - 12;

  // Registers the main window's "Általános lekérdezés" item (and the
  // " Lekérdezés " button) and the saved-query items.
  static void InstallIntoMainWindow();

  // Of the last built query: a second breakdown, and the filters as text
  // (one line each, ending in a line feed).
  bool SecondBreakdown = false;
  QString FilterDescription;

 public Q_SLOTS:
  void btnOkClick();
  void btnCancelClick();
  void checkBontasClick();
  void BitBtn5Click();
  void BitBtn6Click();

 private:
  void ResetControls();
  // Runs the query and shows the result; dm->cdsStat is closed afterwards.
  void RunQuery();
  // Saves the filters as a new schema (after its dialog).
  void SaveSchema();
  // The loading of a saved care-start bound; a text that is no date is
  // noted in skipped_.
  void ApplyCareStart(bool from, const QString& text);
  TformStatisztikaEredmeny* Results();
  TformStatsemaAdatlap* SchemaSheet();
  TformStatsemaInput* SchemaList();

  std::unique_ptr<Ui::TformStatisztika> ui;
  QButtonGroup* bontas1_ = nullptr;
  QButtonGroup* bontas2_ = nullptr;
  QStringList skipped_;
  TformStatisztikaEredmeny* ownResults_ = nullptr;
  TformStatsemaAdatlap* ownSheet_ = nullptr;
  TformStatsemaInput* ownList_ = nullptr;
};

extern TformStatisztika* formStatisztika;
