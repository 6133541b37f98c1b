/*
 * Tdm is the data module behind the program's datasets. It owns one named Firebird (QIBASE)
 * connection, reads the database location and printer name from an ini file, and gives SQL helpers
 * that return a single value or row or run a statement in its own read-committed transaction with
 * retries. It also holds the calculated-field and filter handlers of the datasets, writes diary
 * diagnosis codes back from client code periods, and exports datasets to Excel sheets. Open must
 * run first and goes in this order: connect, after-connect hook, stored datasets, then
 * DataModuleCreate. Dialogs go through optional callbacks; without them, messages go to qWarning
 * and confirmations count as no.
 */
#include "Udm.h"

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>
#include <QSqlError>
#include <QSqlQuery>
#include <QSqlRecord>

#include "DatabaseError.h"
#include "ReadCommitted.h"
#include "Transaction.h"
#include "Formatter.h"
#include "IniFile.h"
#include "XlsWriter.h"
#include "Rutin.h"

// Global instance; the destructor clears it only when it still points at the instance being
// destroyed.
Tdm* dm = nullptr;

namespace {
// Set by SetSettingsPath; while it is empty, SettingsPath uses settings.ini beside the executable.
QString g_settingsPath;
// Counts instances so each gets its own connection name: the first is "IBConnection", the second
// "IBConnection1", the third "IBConnection2".
int g_connectionSerial = 0;
}  // namespace

// Registers the compiled "upgrade" resources. Q_INIT_RESOURCE cannot be used inside a namespace,
// so it runs from this file-scope function.
static void initUpgradeScripts() { Q_INIT_RESOURCE(upgrade); }

Tdm::Tdm(QObject* parent) : QObject(parent) {
  initUpgradeScripts();
  setObjectName(QStringLiteral("dm"));
  // Only the name is chosen here; the connection itself is added and opened later by Connect.
  connectionName_ = g_connectionSerial == 0
                        ? QStringLiteral("IBConnection")
                        : QStringLiteral("IBConnection%1").arg(g_connectionSerial);
  ++g_connectionSerial;
  // The datasets exist from construction on, but nothing is read until Open.
  CreateDataSets();
}

Tdm::~Tdm() {
  {
    // The handle lives in its own block, so it is released before removeDatabase; otherwise Qt
    // reports the connection as still in use.
    QSqlDatabase db = QSqlDatabase::database(connectionName_, false);
    if (db.isValid()) db.close();
  }
  QSqlDatabase::removeDatabase(connectionName_);
  if (dm == this) dm = nullptr;
}

QSqlDatabase Tdm::database() const {
  return QSqlDatabase::database(connectionName_, false);
}

// Without a showMessage callback the text is only logged.
void Tdm::message(const QString& text) {
  if (showMessage)
    showMessage(text);
  else
    qWarning("%s", qPrintable(text));
}

// ---------------------------------------------------------------- settings

QString Tdm::SettingsPath() {
  if (!g_settingsPath.isEmpty()) return g_settingsPath;
  return QDir(QCoreApplication::applicationDirPath())
      .filePath(QStringLiteral("settings.ini"));
}

void Tdm::SetSettingsPath(const QString& path) { g_settingsPath = path; }

void Tdm::LoadSettings() {
  platform::IniFile ini(SettingsPath());
  // A missing file leaves DbLocation and PrinterNameSetting as they were.
  if (!ini.exists()) return;
  DbLocation = ini.readString(QStringLiteral("Database"), QStringLiteral("DBPath"));
  // "0" is used when the key is absent.
  PrinterNameSetting = ini.readString(QStringLiteral("LocalSettings"),
                                      QStringLiteral("PrinterName"),
                                      QStringLiteral("0"));
}

// Writes only the printer name; the result and the reason (through error) come from the ini
// writer.
bool Tdm::SavePrinterName(QString* error) {
  platform::IniFile ini(SettingsPath());
  return ini.writeString(QStringLiteral("LocalSettings"), QStringLiteral("PrinterName"),
                         PrinterNameSetting, error);
}

// ---------------------------------------------------------------- start-up

void Tdm::databaseBeforeConnect() {
  // Settings are read only when no location is set yet, so a location given before Connect is
  // kept.
  if (DbLocation.isEmpty()) LoadSettings();
}

// DataModuleCreate comes last because it reads open datasets (cdsOpcio, cdsBNO, cdsUgyfel). An
// exception from any step skips every later step.
void Tdm::Open() {
  Connect();
  databaseAfterConnect();
  OpenStoredDataSets();
  DataModuleCreate();
}

void Tdm::Connect() {
  databaseBeforeConnect();
  // On reconnect the existing connection of this name is reused instead of adding a second one.
  QSqlDatabase db = QSqlDatabase::contains(connectionName_)
                        ? QSqlDatabase::database(connectionName_, false)
                        : QSqlDatabase::addDatabase(QStringLiteral("QIBASE"),
                                                    connectionName_);
  // The handle is invalid when the QIBASE driver plugin cannot be loaded.
  if (!db.isValid())
    throw EDatabaseError(QStringLiteral("A Firebird adatbázis-meghajtó (QIBASE) nem érhető el."));
  db.setDatabaseName(DbLocation);
  // The server takes the credentials from the usual Firebird variables; the
  // embedded engine needs none.
  const QString user = qEnvironmentVariable("ISC_USER", QStringLiteral("SYSDBA"));
  db.setUserName(user);
  // The password is empty when ISC_PASSWORD is not set.
  db.setPassword(qEnvironmentVariable("ISC_PASSWORD"));
  db.setConnectOptions(QStringLiteral("ISC_DPB_LC_CTYPE=UTF8"));
  // A blank location is refused without trying to open. The thrown text is the driver's error, or
  // the settings.ini hint when the driver gave none.
  if (DbLocation.trimmed().isEmpty() || !db.open()) {
    QString text = db.lastError().text().trimmed();
    if (text.isEmpty())
      text = QStringLiteral("Nincs megadva az adatbázis helye (settings.ini, Database/DBPath).");
    throw EDatabaseError(text);
  }
}

void Tdm::DataModuleCreate() {
  cdsBNO->setParam(QStringLiteral("UGYFEL"), 0);
  rutin::OpenOrRefresh(*cdsBNO);
  cdsUgyfel->setParam(QStringLiteral("BNO"), 0);
  rutin::OpenOrRefresh(*cdsUgyfel);
  // A database without an options row gets one (ID 1) written at once. If the database refuses it,
  // the reason is shown and the pending insert is undone, so no unsaved row is left in cdsOpcio.
  if (cdsOpcio->isEmpty()) {
    cdsOpcio->append();
    cdsOpcio->fieldByName(QStringLiteral("ID_OPCIO")).setValue(1);
    cdsOpcio->fieldByName(QStringLiteral("ALAPORSZAG")).setValue(1);
    cdsOpcio->fieldByName(QStringLiteral("RADEZIDTT_SORREND")).setValue(0);
    cdsOpcio->post();
    if (cdsOpcio->applyUpdates(-1) != 0) {
      message(cdsOpcio->lastError());
      cdsOpcio->cancelUpdates();
    }
  }
  // The client index depends on the options, so it is set only after cdsOpcio surely has a row.
  cdsUgyfel->setIndexName(rutin::ClientOptionIndex());
}

// Loads the rights and statistic schemes of the given user, then closes, reopens and refreshes
// cdsOpcio so the options are read again.
void Tdm::LoadUserRights(int userId) {
  cdsJogosultsag->setParam(QStringLiteral("ID_DOLGOZO"), userId);
  rutin::OpenOrRefresh(*cdsJogosultsag);
  cdsStatsema->setParam(QStringLiteral("ID_DOLGOZO"), userId);
  rutin::OpenOrRefresh(*cdsStatsema);
  cdsOpcio->close();
  cdsOpcio->open();
  cdsOpcio->refresh();
}

// ---------------------------------------------------------------- SQL helpers

int Tdm::NextId(const QString& generator) { return NextId(database(), generator); }

int Tdm::NextId(const QSqlDatabase& db, const QString& generator) {
  // The generator name is pasted into the SQL text, so it must be a letter followed by letters,
  // digits, "_" or "$". For example, "GEN_X1" passes, while a name containing a space or ";" is
  // thrown out before any query runs.
  static const QRegularExpression name(QStringLiteral("^[A-Za-z][A-Za-z0-9_$]*$"));
  if (!name.match(generator).hasMatch())
    throw EDatabaseError(QStringLiteral("Érvénytelen generátornév: ") + generator);
  QSqlQuery q(db);
  q.setForwardOnly(true);
  // GEN_ID(name, 1) advances the generator and returns the new value; RDB$DATABASE has exactly one
  // row, so exactly one value comes back.
  if (!q.exec(QStringLiteral("SELECT GEN_ID(%1, 1) FROM RDB$DATABASE").arg(generator)) ||
      !q.next())
    throw EDatabaseError(platform::DatabaseErrorText(q.lastError()));
  return q.value(0).toInt();
}

// A missing, closed or empty cdsOpcio gives the OptionsRow defaults.
Tdm::OptionsRow Tdm::Options() const {
  OptionsRow o;
  if (!cdsOpcio || !cdsOpcio->isActive() || cdsOpcio->isEmpty()) return o;
  auto f = [this](const char* n) { return cdsOpcio->fieldByName(QString::fromLatin1(n)); };
  o.defaultCountry = f("ALAPORSZAG").asInteger();
  o.clientOrder = f("RADEZIDTT_SORREND").asInteger();
  o.locality = f("HELYSEG").asString();
  o.careType = f("ELLATAS_TIPUS").asInteger();
  // The flags are true only for exactly 1; the raw integers of two of them are kept as well.
  o.textualRegisterNumbers = f("SZOVEGES_NYILVSZAM").asInteger() == 1;
  o.multiClientEntry = f("MULTIUGYFEL").asInteger() == 1;
  o.dayCare = f("NAPPALI").asInteger() == 1;
  o.documents = f("DOKUMENTUMKEZELES").asInteger() == 1;
  o.textualRegisterNumbersValue = f("SZOVEGES_NYILVSZAM").asInteger();
  o.dayCareValue = f("NAPPALI").asInteger();
  return o;
}

QVariant Tdm::SelectValue(const QString& sql, const QVariant& def) {
  return SelectValueParams(sql, platform::SqlParams(), def);
}

QVariant Tdm::SelectValueParams(const QString& sql,
                                const platform::SqlParams& params,
                                const QVariant& def) {
  QSqlQuery q(database());
  q.setForwardOnly(true);
  QString error;
  // A statement that cannot be prepared, or whose parameters cannot be bound, is thrown with the
  // reason.
  if (!platform::prepareWithParams(q, sql, params, &error))
    throw EDatabaseError(platform::DatabaseErrorText(error));
  if (!q.exec())
    throw EDatabaseError(platform::DatabaseErrorText(q.lastError().text(), sql, params,
                                                     platform::DatabaseFaultOf(q.lastError())));
  // An empty result returns def; a failed fetch throws, so an error is never mistaken for a
  // missing row.
  if (!q.next()) {
    // No row, or a row the database could not give (an error of the fetch).
    if (q.lastError().isValid())
      throw EDatabaseError(platform::DatabaseErrorText(q.lastError().text(), sql, params,
                                                     platform::DatabaseFaultOf(q.lastError())));
    return def;
  }
  // A NULL in the first column also gives def.
  if (q.isNull(0)) return def;
  return q.value(0);
}

// Reads the first row's first count columns into values, growing values to count but never
// shrinking it; NULLs become invalid QVariants. Returns false and leaves values untouched when
// there is no row.
bool Tdm::SelectRow(const QString& sql, QVariantList& values, int count) {
  QSqlQuery q(database());
  q.setForwardOnly(true);
  if (!q.exec(sql)) throw EDatabaseError(platform::DatabaseErrorText(q.lastError(), sql));
  if (!q.next()) {
    if (q.lastError().isValid())
      throw EDatabaseError(platform::DatabaseErrorText(q.lastError(), sql));
    return false;
  }
  while (values.size() < count) values.append(QVariant());
  for (int i = 0; i < count; ++i) values[i] = q.isNull(i) ? QVariant() : q.value(i);
  return true;
}

QString Tdm::RunReadCommitted(const QString& sql, const platform::SqlParams& params,
                              int attempts) {
  // Runs the statement in its own read-committed transaction and returns an empty string on
  // success, or otherwise the last error text.
  const QSqlDatabase db = database();
  // The statement runs beside the driver's transactions, not inside them.
  if (platform::Transaction::isOpen(db))
    throw EDatabaseError(QStringLiteral("Az utasítás nem futhat egy még nyitott tranzakció "
                                        "mellett: ") + sql);
  QString error;
  QElapsedTimer waited;
  waited.start();
  // With attempts of zero or less the loop never runs and "?" is returned.
  for (int attempt = 0; attempt < attempts; ++attempt) {
    const platform::ReadCommittedResult r =
        platform::ExecReadCommitted(db, sql, params, LockWaitSeconds);
    if (r.outcome == platform::ReadCommittedResult::Done) return QString();
    // No transaction at all (the connection is gone): the caller hears it.
    if (r.outcome == platform::ReadCommittedResult::NotStarted)
      throw EDatabaseError(platform::DatabaseErrorText(r.error, QString(), {}, nullptr, r.fault));
    // Only the error of the last attempt is kept for the caller.
    error = platform::DatabaseErrorText(r.error, sql, params, r.fault);
    // A lost connection does not come back by trying again. A row another
    // workstation changed is tried again at once (it has committed by
    // now, or holds the row still) until the wait is used up.
    if (r.connectionLost) break;
    // A conflict stops being retried once LockWaitSeconds have passed since the first attempt;
    // with 5 seconds that is 5000 ms. Any other failure is tried again until the attempts are used
    // up.
    if (r.conflict && waited.elapsed() >= LockWaitSeconds * 1000) break;
  }
  // "?" makes sure a failure whose error text is empty is never read as success.
  return error.isEmpty() ? QStringLiteral("?") : error;
}

// Success is an empty result; on failure ExecSql reports only the statement, while ExecSqlParams
// also adds the reason.
bool Tdm::ExecSql(const QString& sql) {
  if (RunReadCommitted(sql, platform::SqlParams(), ExecSqlAttempts).isEmpty()) return true;
  message(QStringLiteral("Nincs végrehajtva: ") + sql);
  return false;
}

bool Tdm::ExecSqlParams(const QString& sql, const platform::SqlParams& params) {
  const QString error = RunReadCommitted(sql, params, ExecSqlParamsAttempts);
  if (error.isEmpty()) return true;
  message(QStringLiteral("Nincs végrehajtva: ") + sql + QStringLiteral("\n\n") + error);
  return false;
}

// ------------------------------------------------- diagnosis-code re-store

QString Tdm::PeriodOrder(const QString& alias) {
  // Newest start first, periods without a start last; for equal starts, open-ended periods (NULL
  // end) come first; ID_BNO breaks remaining ties.
  return QStringLiteral("%1.KEZDET DESC NULLS LAST, %1.VEGE DESC NULLS FIRST, %1.ID_BNO").arg(alias);
}

// Sets the code on every diary row of the client dated within the period. The EXISTS clause leaves
// the rows unchanged when the code is not in BNO.
bool Tdm::RestoreDiaryCodes(int clientId, int bnoId, const QVariant& start, const QVariant& end) {
  const auto bound = [](const QVariant& v, const QDate& open) {
    const QDate d = v.toDate();
    // A NULL or invalid bound, or the 1899-12-30 date, counts as open and is replaced by the fixed
    // outer date given for that side.
    return (v.isNull() || !d.isValid() || d == QDate(1899, 12, 30)) ? open : d;
  };
  platform::SqlParams params;
  params.set(QStringLiteral("P_BNO"), bnoId, QMetaType::Int);
  params.set(QStringLiteral("P_UGYFEL"), clientId, QMetaType::Int);
  params.set(QStringLiteral("P_DATUM1"), bound(start, QDate(2000, 1, 1)), QMetaType::QDate);
  params.set(QStringLiteral("P_DATUM2"), bound(end, QDate(2099, 1, 1)), QMetaType::QDate);
  return ExecSqlParams(
      QStringLiteral("UPDATE NAPLO SET ID_BNO = :P_BNO WHERE ID_UGYFEL = :P_UGYFEL AND DATUM "
                     "BETWEEN :P_DATUM1 AND :P_DATUM2 AND EXISTS (SELECT 1 FROM BNO WHERE "
                     "ID_BNO = :P_BNO)"),
      params);
}

// Returns how many periods were written; a failed period is reported through message and simply
// not counted.
int Tdm::RestoreAllDiaryCodes() {
  struct Period {
    int client, code;
    QVariant start, end;
  };
  // Read whole before the first write: the periods of clients that exist,
  // with codes that exist.
  std::vector<Period> periods;
  {
    // The query's block ends before the first write, so every write runs on its own with no read
    // still open.
    QSqlQuery q(database());
    q.setForwardOnly(true);
    if (!q.exec(QStringLiteral("SELECT U.ID_UGYFEL, U.ID_BNO, U.KEZDET, U.VEGE FROM UGYFELBNO U "
                               "JOIN UGYFEL C ON C.ID_UGYFEL = U.ID_UGYFEL JOIN BNO B ON "
                               "B.ID_BNO = U.ID_BNO ORDER BY U.ID_UGYFEL, ") +
                PeriodOrder(QStringLiteral("U"))))
      throw EDatabaseError(platform::DatabaseErrorText(q.lastError()));
    while (q.next())
      periods.push_back({q.value(0).toInt(), q.value(1).toInt(), q.value(2), q.value(3)});
  }
  int written = 0;
  // Each client's periods are written newest first. Where periods overlap, the diary rows end up
  // with the code of the period written last in PeriodOrder.
  for (const Period& p : periods)
    if (RestoreDiaryCodes(p.client, p.code, p.start, p.end)) ++written;
  return written;
}

// ---------------------------------------------------- newest diagnosis code

QString Tdm::NewestDiagnosisCodeSql() {
  // FIRST 1 with PeriodOrder picks the code of the client's newest period.
  return QStringLiteral("SELECT FIRST 1 U.ID_BNO FROM UGYFELBNO U WHERE U.ID_UGYFEL = :UGYFEL "
                        "ORDER BY ") +
         PeriodOrder(QStringLiteral("U"));
}

int Tdm::NewestDiagnosisCode(int clientId) {
  platform::SqlParams p;
  p.set(QStringLiteral("UGYFEL"), clientId, QMetaType::Int);
  // Gives 0 when the client has no period.
  return SelectValueParams(NewestDiagnosisCodeSql(), p, 0).toInt();
}

// Both bounds are inclusive and a NULL bound is open. No matching row gives the default 0, which
// means not valid.
bool Tdm::IsServiceValidOn(int serviceId, const QDate& date) {
  platform::SqlParams p;
  p.set(QStringLiteral("SZOLGALTATAS"), serviceId, QMetaType::Int);
  p.set(QStringLiteral("DATUM"), date, QMetaType::QDate);
  return SelectValueParams(
             QStringLiteral(
                 "SELECT ID_SZOLGALTATAS FROM SZOLGALTATAS WHERE ID_SZOLGALTATAS = "
                 ":SZOLGALTATAS AND (:DATUM >= DATUM1 OR (DATUM1 IS NULL))  AND "
                 "(:DATUM <= DATUM2 OR (DATUM2 IS NULL))"),
             p, 0)
             .toInt() != 0;
}

// Active when entered on or before the date and either not left or left on or after it.
bool Tdm::IsClientActiveOn(const QDate& date, int clientId) {
  platform::SqlParams p;
  p.set(QStringLiteral("P_DATUM"), date, QMetaType::QDate);
  p.set(QStringLiteral("P_UGYFEL"), clientId, QMetaType::Int);
  return SelectValueParams(
             QStringLiteral("select count(*) from ugyfel u where belepes <= :p_datum "
                            "and ((kilepes is null) or (kilepes >= :p_datum)) and "
                            "id_ugyfel = :p_ugyfel"),
             p, 0)
             .toInt() != 0;
}

// Only the running program's own version is known: an empty name or a path with the same canonical
// path as the executable. Any other file, including one that does not exist (empty canonical
// path), gives an empty string.
QString Tdm::FileVersionText(const QString& fileName, bool leadingZeros) {
  const QFileInfo asked(fileName);
  const QFileInfo self(QCoreApplication::applicationFilePath());
  if (!fileName.isEmpty() && asked.canonicalFilePath() != self.canonicalFilePath())
    return QString();
  // Each dot-separated part is read as a number: a part "7" becomes "007" with leading zeros and
  // "7" without; a non-numeric part becomes 0.
  const QStringList parts = QStringLiteral(RADEZID_VERSION).split(u'.');
  QStringList out;
  for (const QString& p : parts)
    out << (leadingZeros ? QStringLiteral("%1").arg(p.toInt(), 3, 10, QLatin1Char('0'))
                         : QString::number(p.toInt()));
  return out.join(u'.');
}

// ---------------------------------------------------------------- handlers

void Tdm::cdsUgyfelAfterScroll() {
  // While controls are disabled, as during a bulk pass over the client list, the client's codes
  // are only marked pending instead of being reloaded on every row.
  if (cdsUgyfel->controlsDisabled()) {
    clientCodesPending_ = true;
    return;
  }
  ReloadClientCodes();
}

void Tdm::ReloadClientCodes() {
  // Codes being edited on the client sheet are not thrown away by a move
  // of the client list; they follow once they are saved or given up.
  if (cdsUgyfelBNO->isEditing() || cdsUgyfelBNO->changeCount() > 0) {
    clientCodesPending_ = true;
    return;
  }
  clientCodesPending_ = false;
  // A closed or empty client list binds NULL, which loads the codes of no client.
  const QVariant id = (cdsUgyfel->isActive() && !cdsUgyfel->isEmpty())
                          ? cdsUgyfel->fieldByName(QStringLiteral("ID_UGYFEL")).value()
                          : QVariant();
  cdsUgyfelBNO->setParam(QStringLiteral("UGYFEL"), id, QMetaType::Int);
  rutin::OpenOrRefresh(*cdsUgyfelBNO);
}

// Entry and exit on the same day give 1 day; an exit before the entry would go negative and is
// stored as 0. Without an exit date the count runs to today.
void Tdm::cdsUgyfelCalcFields(ClientDataSet& ds) {
  // Runs for every client at each fetch: the fields are looked up once and
  // today's date is read from the clock at most once a second.
  static const int kilepesF = cdsUgyfel->fieldIndex(QStringLiteral("KILEPES"));
  static const int belepesF = cdsUgyfel->fieldIndex(QStringLiteral("BELEPES"));
  static const int idotartamF = cdsUgyfel->fieldIndex(QStringLiteral("ELLATAS_IDOTARTAMA"));
  static const int ujbelepoF = cdsUgyfel->fieldIndex(QStringLiteral("UJBELEPO"));
  static const int ujbelepoSzovF = cdsUgyfel->fieldIndex(QStringLiteral("UJBELEPOSZOV"));
  static const int nemeF = cdsUgyfel->fieldIndex(QStringLiteral("NEME"));
  static const int nemeSzovF = cdsUgyfel->fieldIndex(QStringLiteral("NEMESZOV"));
  static QElapsedTimer todayRead;
  static QDate today;
  // The clock is read again only after more than 1000 ms, so one fetch of many rows sees one date.
  if (!todayRead.isValid() || todayRead.elapsed() > 1000) {
    today = QDate::currentDate();
    todayRead.start();
  }
  const QDate zero(1899, 12, 30);
  const platform::Field kilepes = ds.field(kilepesF);
  const platform::Field belepes = ds.field(belepesF);
  const QDate end = kilepes.isNull() ? today : kilepes.asDate();
  const QDate start = belepes.isNull() ? zero : belepes.asDate();
  const qint64 days = start.daysTo(end) + 1;
  ds.field(idotartamF).setValue(days < 0 ? 0 : days);
  ds.field(ujbelepoSzovF)
      .setValue(ds.field(ujbelepoF).asInteger() == 1 ? QStringLiteral("Új")
                                                     : QStringLiteral("Régi"));
  ds.field(nemeSzovF).setValue(ds.field(nemeF).asInteger() != 0 ? QStringLiteral("Nő")
                                                                 : QStringLiteral("Férfi"));
}

// Each filter applies only when its flag is on; with both off every row passes.
bool Tdm::cdsHelysegFilterRecord(ClientDataSet& ds) {
  if (HelysegFilterCounty &&
      ds.fieldByName(QStringLiteral("ID_MEGYE")).asInteger() != HelysegFilterCountyId)
    return false;
  if (HelysegFilterCountry &&
      ds.fieldByName(QStringLiteral("ID_ORSZAG")).asInteger() != HelysegFilterCountryId)
    return false;
  return true;
}

bool Tdm::cdsNaploFilterRecord(ClientDataSet& ds) {
  // Runs for every row of a year: the fields are looked up once.
  static const int client = cdsNaplo->fieldIndex(QStringLiteral("ID_UGYFEL"));
  static const int bno = cdsNaplo->fieldIndex(QStringLiteral("ID_BNO"));
  static const int service = cdsNaplo->fieldIndex(QStringLiteral("ID_SZOLGALTATAS"));
  static const int employee = cdsNaplo->fieldIndex(QStringLiteral("ID_ALKALMAZOTT"));
  // Every enabled filter must match; the first one that fails rejects the row.
  if (NaploFilterClient && ds.field(client).asInteger() != NaploFilterClientId) return false;
  if (NaploFilterBno && ds.field(bno).asInteger() != NaploFilterBnoId) return false;
  if (NaploFilterService && ds.field(service).asInteger() != NaploFilterServiceId)
    return false;
  if (NaploFilterEmployee && ds.field(employee).asInteger() != NaploFilterEmployeeId)
    return false;
  return true;
}

void Tdm::cdsBNOCalcFields(ClientDataSet& ds) {
  ds.fieldByName(QStringLiteral("BNOSZOVEG"))
      .setValue(ds.fieldByName(QStringLiteral("KOD")).asString() + QStringLiteral(" - ") +
                ds.fieldByName(QStringLiteral("NEV")).asString());
}

// A TIPUS that is NULL or 0 gives "Tagoló sor", 1 gives "Számított sor", and any other value gives
// an empty text.
void Tdm::cdsListaTetelCalcFields(ClientDataSet& ds) {
  const platform::Field t = ds.fieldByName(QStringLiteral("TIPUS"));
  QString text;
  if (t.isNull() || t.asInteger() == 0)
    text = QStringLiteral("Tagoló sor");
  else if (t.asInteger() == 1)
    text = QStringLiteral("Számított sor");
  ds.fieldByName(QStringLiteral("SORTIPUS")).setValue(text);
}

void Tdm::cdsStatsemaCalcFields(ClientDataSet& ds) {
  const platform::Field t = ds.fieldByName(QStringLiteral("IDOSZAKJELZO"));
  static const char* const texts[] = {"Aktuális év", "Aktuális hónap", "Aktuális hét",
                                      "Aktuális nap"};
  // NULL counts as 0; a value outside 0..3 gives an empty text.
  const int v = t.isNull() ? 0 : t.asInteger();
  ds.fieldByName(QStringLiteral("IDOSZAK"))
      .setValue(v >= 0 && v <= 3 ? QString::fromUtf8(texts[v]) : QString());
}

// Only 1 gives "Igen"; every other value, NULL included, gives "Nem".
void Tdm::cdsUgyfeltamCalcFields(ClientDataSet& ds) {
  ds.fieldByName(QStringLiteral("TAMOGATASSZOV"))
      .setValue(ds.fieldByName(QStringLiteral("TAMOGATAS")).asInteger() == 1
                    ? QStringLiteral("Igen")
                    : QStringLiteral("Nem"));
}

// A STATUS of 1 gives "Megszűnt"; anything else gives "Aktív".
void Tdm::cdsAlkalmazottCalcFields(ClientDataSet& ds) {
  ds.fieldByName(QStringLiteral("STATUSSZOV"))
      .setValue(ds.fieldByName(QStringLiteral("STATUS")).asInteger() == 1
                    ? QStringLiteral("Megszűnt")
                    : QStringLiteral("Aktív"));
}

void Tdm::cdsUgyfelArchivumCalcFields(ClientDataSet& ds) {
  ds.fieldByName(QStringLiteral("INFORMACIONEV"))
      .setValue(ds.fieldByName(QStringLiteral("INFORMACIO")).asInteger() == 1
                    ? QStringLiteral("Név változás")
                    : QString());
}

// Same rule as the client list: a NEME of 0 gives "Férfi", any other value "Nő".
void Tdm::cdsUgyfel2CalcFields(ClientDataSet& ds) {
  ds.fieldByName(QStringLiteral("NEMESZOV"))
      .setValue(ds.fieldByName(QStringLiteral("NEME")).asInteger() != 0 ? QStringLiteral("Nő")
                                                                         : QStringLiteral("Férfi"));
}

// The name valid on a date is the oldest name replaced on or after that
// date (replacements stamped exactly at midnight do not count), or the
// current name; the same rule as the database's GET_ARCHIVUMBEJEGYZES,
// worked out in memory from one read of the name changes instead of one
// query per diary row.
QString Tdm::NameOnDate(int clientId, const QString& currentName, const QDate& date) {
  // The name changes are read on the first call only; later changes in ARCHIVUM are not seen while
  // nameChangesLoaded_ stays true.
  if (!nameChangesLoaded_) {
    nameChanges_.clear();
    QSqlQuery q(database());
    q.setForwardOnly(true);
    if (!q.exec(QStringLiteral(
            "SELECT ID_HIVATKOZAS, DATUM, ERTEK FROM ARCHIVUM WHERE TABLA = 1 AND "
            "INFORMACIO = 1 AND IDOPONT > '00:00:00' AND DATUM IS NOT NULL "
            "ORDER BY ID_HIVATKOZAS, DATUM, IDOPONT")))
      throw EDatabaseError(platform::DatabaseErrorText(q.lastError()));
    // The ORDER BY groups changes per client from oldest to newest, which the loop below depends
    // on.
    while (q.next())
      nameChanges_[q.value(0).toInt()].append(
          NameChange{q.value(1).toDate(), q.value(2).toString()});
    nameChangesLoaded_ = true;
  }
  const auto it = nameChanges_.constFind(clientId);
  if (it == nameChanges_.constEnd() || !date.isValid()) return currentName;
  // Suppose changes dated day 10 (old name A) and day 20 (old name B). A date of day 5 gives A,
  // day 15 gives B, and day 25 gives the current name.
  for (const NameChange& c : *it)
    if (c.date >= date) return c.oldName;
  return currentName;
}

void Tdm::cdsNaploCalcFields(ClientDataSet& ds) {
  // Runs for every row of a year: the fields are looked up once.
  static const int current = cdsNaplo->fieldIndex(QStringLiteral("NEVORIG"));
  static const int datum = cdsNaplo->fieldIndex(QStringLiteral("DATUM"));
  static const int client = cdsNaplo->fieldIndex(QStringLiteral("ID_UGYFEL"));
  static const int name = cdsNaplo->fieldIndex(QStringLiteral("UGYFELNEV"));
  const platform::Field date = ds.field(datum);
  // A NULL diary date passes an invalid date, which keeps the current name.
  ds.field(name).setValue(NameOnDate(ds.field(client).asInteger(), ds.field(current).asString(),
                                     date.isNull() ? QDate() : date.asDate()));
}

// ---------------------------------------------------------------- export

QString Tdm::ExcelFileName(const QString& chosen) {
  // The check ignores case, so "lista.XLS" stays as it is, "lista" becomes "lista.xls", and
  // "lista.xlsx" becomes "lista.xlsx.xls".
  if (chosen.right(4).toUpper() == QStringLiteral(".XLS")) return chosen;
  return chosen + QStringLiteral(".xls");
}

// Only visible fields become columns. Each column keeps its dataset field index, so Add expects
// values indexed like the dataset's fields.
Tdm::ExcelRows::ExcelRows(const ClientDataSet& columnsOf)
    : ds_(columnsOf), xls_(std::make_unique<platform::XlsWriter>(QStringLiteral("Munkalap1"))) {
  for (int f = 0; f < ds_.fieldCount(); ++f)
    if (ds_.fieldDef(f).visible) columns_.push_back({f, ds_.fieldDef(f).type});
  Header();
}

Tdm::ExcelRows::~ExcelRows() = default;

// Row 1 of a sheet: the labels, and the columns' widths.
void Tdm::ExcelRows::Header() {
  using platform::FieldType;
  // Numeric and date columns get a fixed width of 3000; other columns get their display width
  // times 300.
  for (size_t c = 0; c < columns_.size(); ++c) {
    const platform::FieldDef& def = ds_.fieldDef(columns_[c].field);
    xls_->setText(0, int(c), def.labelOrName());
    switch (def.type) {
      case FieldType::Int32:
      case FieldType::Int64:
      case FieldType::Double:
      case FieldType::Decimal:
      case FieldType::Date:
      case FieldType::DateTime:
        xls_->setColumnWidth(int(c), 3000);
        break;
      default:
        xls_->setColumnWidth(int(c), def.effectiveDisplayWidth() * 300);
    }
  }
}

void Tdm::ExcelRows::Add(const QVariantList& values) {
  using platform::FieldType;
  // A sheet of the format holds 65,536 rows: longer data (the active
  // clients of a month run to hundreds of thousands of rows) goes on in
  // "Munkalap2", "Munkalap3" ..., each again with the labels in row 1.
  if (row_ >= platform::XlsWriter::kMaxRows) {
    xls_->addSheet(QStringLiteral("Munkalap%1").arg(xls_->sheetCount() + 1));
    Header();
    row_ = 1;
  }
  for (size_t c = 0; c < columns_.size(); ++c) {
    const QVariant v = values.value(columns_[c].field);
    // A missing or NULL value leaves the cell empty.
    if (v.isNull() || !v.isValid()) continue;
    switch (columns_[c].type) {
      case FieldType::Int16:
      case FieldType::Int32:
      case FieldType::Int64:
        xls_->setNumber(row_, int(c), v.toDouble());
        break;
      case FieldType::Double:
      case FieldType::Decimal:
        // Rounded to 3 decimals, halves away from zero: 0.0625 gives 0.063 and -0.0625 gives
        // -0.063.
        xls_->setNumber(row_, int(c), platform::formatter::roundHalfAway(v.toDouble(), 3));
        break;
      case FieldType::Date:
        xls_->setText(row_, int(c), v.toDate().toString(platform::formatter::shortDateFormat()));
        break;
      // Date-times are written as the date only, as text in the short date format.
      case FieldType::DateTime:
        xls_->setText(row_, int(c),
                      v.toDateTime().date().toString(platform::formatter::shortDateFormat()));
        break;
      default:
        xls_->setText(row_, int(c), v.toString());
    }
  }
  // row_ is the position on the current sheet; rows_ counts rows over all sheets.
  ++row_;
  ++rows_;
}

bool Tdm::ExcelRows::Save(const QString& path, QString* error) const {
  return xls_->save(path, error);
}

bool Tdm::WriteExcelFile(ClientDataSet& ds, const QString& path, QString* error) {
  ExcelRows rows(ds);
  const platform::Bookmark where = ds.bookmark();
  // Disabling controls keeps bound views still. For cdsUgyfel it also only marks the client codes
  // pending instead of reloading them.
  ds.disableControls();
  QVariantList values;
  for (int pos = 0; pos < ds.recordCount(); ++pos) {
    values.clear();
    // Every field is passed, invisible ones too, because ExcelRows picks its columns by dataset
    // field index.
    for (int f = 0; f < ds.fieldCount(); ++f) values << ds.valueAt(pos, f);
    rows.Add(values);
  }
  if (!where.isNull()) ds.gotoBookmark(where);
  ds.enableControls();
  // The file is written only after all rows are gathered; on failure the reason is left in error.
  return rows.Save(path, error);
}

void Tdm::ExportToExcel(ClientDataSet& ds, const QString& proposedName) {
  ExportToExcel([this, &ds](const QString& path, QString* error) {
    return WriteExcelFile(ds, path, error);
  }, proposedName);
}

void Tdm::ExportToExcel(const std::function<bool(const QString& path, QString* error)>& write,
                        const QString& proposedName) {
  // Without a file-name callback, or when the user gives no name, nothing is exported.
  const QString chosen = askSaveFileName ? askSaveFileName(proposedName) : QString();
  if (chosen.isEmpty()) return;
  const QString path = ExcelFileName(chosen);
  // An existing file is replaced only after a yes; without askConfirmation the answer is no, so
  // the file stays.
  if (QFile::exists(path) &&
      !Confirm(QStringLiteral("A megadott fájl létezik. Felülírja?")))
    return;
  QString error;
  // The writer's reason is shown after a fixed prefix; success gets its own notice.
  if (!write(path, &error)) {
    Inform(QStringLiteral("A mentés nem sikerült: ") + error);
    return;
  }
  Inform(QStringLiteral("A mentés befejeződött!"));
}

// ---------------------------------------------------------------- dialogs

void Tdm::Inform(const QString& text) {
  if (showInformation)
    showInformation(text);
  else
    message(text);
}

// Without a callback the question is logged and treated as declined.
bool Tdm::Confirm(const QString& question) {
  if (askConfirmation) return askConfirmation(question);
  qWarning("not asked, taken as no: %s", qPrintable(question));
  return false;
}
