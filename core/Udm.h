#pragma once
// The central data module: the one database connection, the settings read
// from settings.ini, the schema upgrade run at every connect, the shared
// datasets, and the small set of SQL helpers every form uses. Its code lies
// in Udm.cpp (connection, settings, SQL helpers, handlers, export),
// UdmUpgrade.cpp (upgrade) and UdmDataSets.cpp (the datasets).

#include <QDate>
#include <QHash>
#include <QList>
#include <QObject>
#include <QSqlDatabase>
#include <QString>
#include <QVariant>
#include <QStringList>
#include <QVariantList>
#include <functional>
#include <stdexcept>

#include "ClientDataSet.h"
#include "SqlParams.h"

#include <memory>
#include <vector>

namespace platform {
class XlsWriter;
}

// A database error that reaches the caller (a failing query, a connection
// that cannot be opened). The message is the driver's.
class EDatabaseError : public std::runtime_error {
 public:
  explicit EDatabaseError(const QString& message)
      : std::runtime_error(message.toStdString()), message_(message) {}
  QString message() const { return message_; }

 private:
  QString message_;
};

class Tdm : public QObject {
  Q_OBJECT
 public:
  using ClientDataSet = platform::ClientDataSet;

  static constexpr int CurrentSchemaVersion = 40;
  static constexpr int UpgradeSteps = 39;

  explicit Tdm(QObject* parent = nullptr);
  ~Tdm() override;

  // Locate option sets: a key (exact) and the lists' search boxes (partial,
  // case-insensitive).
  const platform::LocateOptions LocateExact = platform::LocateOptions::exact();
  const platform::LocateOptions LocateSearch = platform::LocateOptions::search();

  // Program-wide state read and written by the forms.
  bool HelysegFilterCounty = false;
  int HelysegFilterCountyId = 0;
  int CurrentUserId = 0;
  QString CurrentUserName;
  QString PrinterNameSetting;
  QString DbLocation;
  bool HelysegFilterCountry = false;
  int HelysegFilterCountryId = 0;
  bool NaploFilterClient = false;
  int NaploFilterClientId = 0;
  bool NaploFilterBno = false;
  int NaploFilterBnoId = 0;
  bool NaploFilterEmployee = false;
  int NaploFilterEmployeeId = 0;
  bool NaploFilterService = false;
  int NaploFilterServiceId = 0;

  // The shared datasets, in the order they are declared (and opened).
  ClientDataSet* cdsMegye = nullptr;
  ClientDataSet* cdsJogosultsag = nullptr;
  ClientDataSet* cdsOpcio = nullptr;
  ClientDataSet* cdsUgyfel = nullptr;
  ClientDataSet* cdsHelyseg = nullptr;
  ClientDataSet* cdsBNO = nullptr;
  ClientDataSet* cdsUgyfelBNO = nullptr;
  ClientDataSet* cdsSzolgaltatas = nullptr;
  ClientDataSet* cdsAlkalmazott = nullptr;
  ClientDataSet* cdsNaplo = nullptr;
  ClientDataSet* cdsOrszag = nullptr;
  ClientDataSet* cdsStat = nullptr;
  ClientDataSet* cdsNyomtato = nullptr;
  ClientDataSet* cdsEletkorTartomany = nullptr;
  ClientDataSet* cdsLista = nullptr;
  ClientDataSet* cdsListaTetel = nullptr;
  ClientDataSet* cdsDolgozo = nullptr;
  ClientDataSet* cdsStatsema = nullptr;
  ClientDataSet* cdsStattetel = nullptr;
  ClientDataSet* cdsUgyfeltam = nullptr;
  ClientDataSet* cdsUgyfelArchivum = nullptr;
  ClientDataSet* cdsDokumentumtipus = nullptr;
  ClientDataSet* cdsUgyfel2 = nullptr;
  // Every dataset above, in declaration order.
  QList<ClientDataSet*> DataSets() const { return dataSets_; }

  // Loads the rights and saved queries of a user, and the options again.
  void LoadUserRights(int userId);

  // Handlers of the shared datasets.
  void cdsUgyfelAfterScroll();
  void cdsUgyfelCalcFields(ClientDataSet& ds);
  bool cdsHelysegFilterRecord(ClientDataSet& ds);
  bool cdsNaploFilterRecord(ClientDataSet& ds);
  void cdsBNOCalcFields(ClientDataSet& ds);
  void cdsListaTetelCalcFields(ClientDataSet& ds);
  void cdsStatsemaCalcFields(ClientDataSet& ds);
  void cdsUgyfeltamCalcFields(ClientDataSet& ds);
  void cdsAlkalmazottCalcFields(ClientDataSet& ds);
  void cdsNaploCalcFields(ClientDataSet& ds);
  void cdsUgyfelArchivumCalcFields(ClientDataSet& ds);
  void cdsUgyfel2CalcFields(ClientDataSet& ds);

  // The connection; valid once Open() succeeded.
  QSqlDatabase database() const;
  QString connectionName() const { return connectionName_; }

  // Settings file beside the executable (tests may point elsewhere).
  static QString SettingsPath();
  static void SetSettingsPath(const QString& path);
  // Reads DBPath and PrinterName from the settings file (UTF-8 or the
  // Windows program's code page 1250, quotes taken off).
  void LoadSettings();
  // Writes PrinterNameSetting as PrinterName, in the file's own encoding;
  // false when the file could not be written (*error says why; the old
  // file stays as it was).
  bool SavePrinterName(QString* error = nullptr);

  // Start-up: connect (settings are loaded first when DbLocation is empty),
  // upgrade the schema, then make sure the options row exists. Throws
  // EDatabaseError with the driver's message when the database cannot be
  // reached.
  void Open();
  // Opens the connection only (no upgrade, no options row).
  void Connect();
  void databaseBeforeConnect();
  void databaseAfterConnect();
  void DataModuleCreate();

  // Schema upgrade.
  int SchemaVersion();
  // Runs the upgrade steps from the database's version up to lastStep.
  void UpgradeSchema(int lastStep = UpgradeSteps);
  void ExecScript(const QString& script);
  // The statements a script consists of, in the order ExecScript runs them.
  static QStringList SplitScript(const QString& script);
  static QString UpgradeScript(int step);  // steps 1..39
  // At every connect to a database of the current version, before any
  // dataset opens: the stored procedures of which this build carries a
  // later revision are written again (one that calls another is tried again
  // once that one is written), and the indexes of upgrade/indexes.sql that
  // are missing are made. A failure is reported through the message hook
  // and tried again at the next connect. A procedure's text carries its
  // revision as a comment "/* revision N */" in its body (none: revision 1);
  // a change to a procedure raises it. A placeholder of the early upgrade
  // steps is revision 0, so any real text replaces it. A stored text of the
  // same or a higher revision is left as it is.
  void KeepObjectsCurrent();
  QStringList OutdatedProcedures();
  static int ProcedureRevision(const QString& text);
  // A procedure text (whole statement or stored body) that does nothing: an
  // empty block, or one that only exits.
  static bool IsPlaceholderProcedure(const QString& text);
  QStringList MissingIndexes();  // their CREATE INDEX statements
  // False when the server refuses the external functions the upgrade
  // declares (UdfAccess is off on the server).
  bool ExternalFunctionsWork();

  // SQL helpers. The select helpers throw EDatabaseError on failure.
  QVariant SelectValue(const QString& sql, const QVariant& def);
  QVariant SelectValueParams(const QString& sql,
                             const platform::SqlParams& params,
                             const QVariant& def);
  // Copies the first count columns of the first row into values; returns
  // false (values untouched) when there is no row.
  bool SelectRow(const QString& sql, QVariantList& values, int count);
  // Each statement runs in a read-committed transaction of its own (see
  // platform/ReadCommitted.h) and is retried after a rollback; a statement
  // that never succeeds is reported to the user. The result tells whether
  // it ran. A row another workstation holds is waited for, and the
  // statement tried again, for LockWaitSeconds in all. Throws EDatabaseError when no
  // transaction can be started (the connection is gone) or when a
  // transaction guard of the program is open on the connection.
  bool ExecSql(const QString& sql);
  bool ExecSqlParams(const QString& sql, const platform::SqlParams& params);
  static constexpr int ExecSqlAttempts = 100;
  static constexpr int ExecSqlParamsAttempts = 3;
  static constexpr int LockWaitSeconds = 10;

  // The diagnosis-code re-store of the care diary, one period of one
  // client: every diary row of the client dated within the period gets the
  // period's code. An open bound (NULL, or the zero date 1899-12-30 an
  // empty date reads as) counts as 2000-01-01 for the start and 2099-01-01
  // for the end. A code no longer in the code list writes nothing: the
  // diary and every report show only rows whose code exists. Runs in a
  // transaction of its own; true when the statement ran.
  bool RestoreDiaryCodes(int clientId, int bnoId, const QVariant& start, const QVariant& end);
  // The same for every client, from the periods as the database holds them
  // (nothing read from a dataset that may be loading or stand elsewhere).
  // A client's periods are written in PeriodOrder, so where they overlap
  // the period listed last decides. Returns the number of periods written.
  int RestoreAllDiaryCodes();
  // The order of a client's diagnosis-code periods (alias of UGYFELBNO:
  // U): the newest start first, an open start last; among equal starts the
  // open or later end first, then the code. The client sheet's list and
  // the re-store of all clients share it.
  static QString PeriodOrder(const QString& alias);

  // Spreadsheet export of a dataset's visible fields: asks for the file
  // name (proposing the given one), confirms an overwrite, writes the file
  // and tells the user it is done.
  void ExportToExcel(ClientDataSet& ds, const QString& proposedName);
  // The same for rows made elsewhere: `write` writes the file at the path
  // chosen (false with *error set when it cannot).
  void ExportToExcel(const std::function<bool(const QString& path, QString* error)>& write,
                     const QString& proposedName);
  // The file part of the export: row 1 the display labels, the rows from
  // row 2 on. The old file is replaced only by a complete new one; on
  // failure the dataset is left as it was and *error says why.
  bool WriteExcelFile(ClientDataSet& ds, const QString& path, QString* error = nullptr);

  // A spreadsheet laid out as WriteExcelFile lays out a dataset (the
  // display labels of its visible fields in row 1 with their widths,
  // numbers as numbers, dates in the short date style, a further sheet
  // after every 65,535 rows), for rows given one at a time instead of held
  // in the dataset: a long list need not be in memory twice.
  class ExcelRows {
   public:
    explicit ExcelRows(const ClientDataSet& columnsOf);
    ~ExcelRows();
    ExcelRows(const ExcelRows&) = delete;
    ExcelRows& operator=(const ExcelRows&) = delete;
    // One row: a value for every field of the dataset, hidden ones too.
    void Add(const QVariantList& values);
    qint64 Rows() const { return rows_; }
    // Writes the file (all or nothing, see WriteExcelFile).
    bool Save(const QString& path, QString* error = nullptr) const;

   private:
    void Header();
    struct Column {
      int field;
      platform::FieldType type;
    };
    const ClientDataSet& ds_;
    std::vector<Column> columns_;
    std::unique_ptr<platform::XlsWriter> xls_;
    int row_ = 1;
    qint64 rows_ = 0;
  };
  // The name the export writes to for the name chosen in the save dialog.
  static QString ExcelFileName(const QString& chosen);

  // The next value of a generator (GEN_UGYFEL, GEN_WORK …), taken at once
  // and never given out again. Throws EDatabaseError on failure.
  int NextId(const QString& generator);
  static int NextId(const QSqlDatabase& db, const QString& generator);

  // The options row (OPCIO, ID_OPCIO 1) as cdsOpcio holds it; every field
  // zero or empty when there is no row.
  struct OptionsRow {
    int defaultCountry = 0;      // ALAPORSZAG
    int clientOrder = 0;         // RADEZIDTT_SORREND
    QString locality;            // HELYSEG
    int careType = 0;            // ELLATAS_TIPUS
    bool textualRegisterNumbers = false;  // SZOVEGES_NYILVSZAM = 1
    bool multiClientEntry = false;        // MULTIUGYFEL = 1
    bool dayCare = false;                 // NAPPALI = 1
    bool documents = false;               // DOKUMENTUMKEZELES = 1
    // The two switches as stored, for the places that tell 1, 0 and any
    // other value apart (1 on, 0 off, another value neither).
    int textualRegisterNumbersValue = 0;  // SZOVEGES_NYILVSZAM
    int dayCareValue = 0;                 // NAPPALI
  };
  OptionsRow Options() const;

  // The client's newest diagnosis code (of the period that starts last);
  // 0 when the client has none. Throws EDatabaseError on failure.
  int NewestDiagnosisCode(int clientId);
  // Its statement (parameter :UGYFEL), for a save that prepares it once and
  // runs it for many clients.
  static QString NewestDiagnosisCodeSql();

  bool IsServiceValidOn(int serviceId, const QDate& date);
  bool IsClientActiveOn(const QDate& date, int clientId);
  // The version compiled into the program for its own file; empty for any
  // other file.
  QString FileVersionText(const QString& fileName, bool leadingZeros);

  // What the module shows and asks the user goes through these hooks; the
  // program's entry sets them to its dialogs (uzenet::ConnectDataModule),
  // the module itself includes none. Unset (a test that does not set
  // them), a message is written to the console, a question is answered
  // "no" and the save dialog chooses nothing.
  //
  // The plain message box (start-up notices, a statement that never ran).
  std::function<void(const QString&)> showMessage;
  // The program's message box (what an export says when it is done).
  std::function<void(const QString&)> showInformation;
  // The yes/no question (an export over an existing file).
  std::function<bool(const QString& question)> askConfirmation;
  // The save dialog of the export.
  std::function<QString(const QString& proposed)> askSaveFileName;
  // Shows a message through showMessage.
  void message(const QString& text);

 private:
  // Through showInformation (else message) and askConfirmation.
  void Inform(const QString& text);
  bool Confirm(const QString& question);
  // The datasets (UdmDataSets.cpp): all made, then each declared.
  void CreateDataSets();
  ClientDataSet* NewDataSet(const QString& name);
  void DeclareMegye();
  void DeclareJogosultsag();
  void DeclareOpcio();
  void DeclareUgyfel();
  void DeclareHelyseg();
  void DeclareBNO();
  void DeclareUgyfelBNO();
  void DeclareSzolgaltatas();
  void DeclareAlkalmazott();
  void DeclareNaplo();
  void DeclareOrszag();
  void DeclareStat();
  void DeclareNyomtato();
  void DeclareEletkorTartomany();
  void DeclareLista();
  void DeclareListaTetel();
  void DeclareDolgozo();
  void DeclareStatsema();
  void DeclareStattetel();
  void DeclareUgyfeltam();
  void DeclareUgyfelArchivum();
  void DeclareDokumentumtipus();
  void DeclareUgyfel2();
  void OpenStoredDataSets();
  void ReloadClientCodes();
  QString NameOnDate(int clientId, const QString& currentName, const QDate& date);
  // Runs the statement up to attempts times; empty when it ran, else the
  // reason of the last failure.
  QString RunReadCommitted(const QString& sql, const platform::SqlParams& params, int attempts);
  QString connectionName_;
  QList<ClientDataSet*> dataSets_;
  bool clientCodesPending_ = false;
  // Name changes of clients, oldest first, for the diary's names on a date;
  // loaded once per fetch of the diary.
  struct NameChange {
    QDate date;
    QString oldName;
  };
  QHash<int, QList<NameChange>> nameChanges_;
  bool nameChangesLoaded_ = false;
};

extern Tdm* dm;
