#include "Udm.h"

#include <QApplication>
#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFileDialog>
#include <QFile>
#include <QFileInfo>
#include <QMessageBox>
#include <QRegularExpression>
#include <QSqlError>
#include <QSqlQuery>
#include <QSqlRecord>

#include "Biztos.h"
#include "ReadCommitted.h"
#include "Transaction.h"
#include "DatabaseError.h"
#include "Formatter.h"
#include "Informacio.h"
#include "IniFile.h"
#include "XlsWriter.h"
#include "Rutin.h"

Tdm* dm = nullptr;

namespace {
QString g_settingsPath;
int g_connectionSerial = 0;
}  // namespace

static void initUpgradeScripts() { Q_INIT_RESOURCE(upgrade); }

Tdm::Tdm(QObject* parent) : QObject(parent) {
  initUpgradeScripts();
  setObjectName(QStringLiteral("dm"));
  connectionName_ = g_connectionSerial == 0
                        ? QStringLiteral("IBConnection")
                        : QStringLiteral("IBConnection%1").arg(g_connectionSerial);
  ++g_connectionSerial;
  CreateDataSets();
}

Tdm::~Tdm() {
  {
    QSqlDatabase db = QSqlDatabase::database(connectionName_, false);
    if (db.isValid()) db.close();
  }
  QSqlDatabase::removeDatabase(connectionName_);
  if (dm == this) dm = nullptr;
}

QSqlDatabase Tdm::database() const {
  return QSqlDatabase::database(connectionName_, false);
}

void Tdm::message(const QString& text) {
  if (showMessage) {
    showMessage(text);
    return;
  }
  if (qobject_cast<QApplication*>(QCoreApplication::instance()))
    QMessageBox::information(nullptr, QCoreApplication::applicationName(), text);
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
  if (!ini.exists()) return;
  DbLocation = ini.readString(QStringLiteral("Database"), QStringLiteral("DBPath"));
  PrinterNameSetting = ini.readString(QStringLiteral("LocalSettings"),
                                      QStringLiteral("PrinterName"),
                                      QStringLiteral("0"));
}

bool Tdm::SavePrinterName(QString* error) {
  platform::IniFile ini(SettingsPath());
  return ini.writeString(QStringLiteral("LocalSettings"), QStringLiteral("PrinterName"),
                         PrinterNameSetting, error);
}

// ---------------------------------------------------------------- start-up

void Tdm::databaseBeforeConnect() {
  if (DbLocation.isEmpty()) LoadSettings();
}

void Tdm::Open() {
  Connect();
  databaseAfterConnect();
  OpenStoredDataSets();
  DataModuleCreate();
}

void Tdm::Connect() {
  databaseBeforeConnect();
  QSqlDatabase db = QSqlDatabase::contains(connectionName_)
                        ? QSqlDatabase::database(connectionName_, false)
                        : QSqlDatabase::addDatabase(QStringLiteral("QIBASE"),
                                                    connectionName_);
  if (!db.isValid())
    throw EDatabaseError(QStringLiteral("A Firebird adatbázis-meghajtó (QIBASE) nem érhető el."));
  db.setDatabaseName(DbLocation);
  // The server takes the credentials from the usual Firebird variables; the
  // embedded engine needs none.
  const QString user = qEnvironmentVariable("ISC_USER", QStringLiteral("SYSDBA"));
  db.setUserName(user);
  db.setPassword(qEnvironmentVariable("ISC_PASSWORD"));
  db.setConnectOptions(QStringLiteral("ISC_DPB_LC_CTYPE=UTF8"));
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
  static const char* const orders[] = {"byNev", "bySzuletesinev", "bySzulonev", "byTAJ",
                                       "byBelepes"};
  const platform::Field order = cdsOpcio->fieldByName(QStringLiteral("RADEZIDTT_SORREND"));
  const int n = (cdsOpcio->isEmpty() || order.isNull()) ? 0 : order.asInteger();
  cdsUgyfel->setIndexName(QString::fromLatin1(n >= 1 && n <= 4 ? orders[n] : orders[0]));
}

void Tdm::LoadUserRights(int userId) {
  cdsJogosultsag->setParam(QStringLiteral("ID_DOLGOZO"), userId);
  rutin::OpenOrRefresh(*cdsJogosultsag);
  cdsStatsema->setParam(QStringLiteral("ID_DOLGOZO"), userId);
  rutin::OpenOrRefresh(*cdsStatsema);
  cdsOpcio->close();
  cdsOpcio->open();
  cdsOpcio->refresh();
}

// ---------------------------------------------------------------- upgrade

int Tdm::SchemaVersion() {
  const int count =
      SelectValue(QStringLiteral("SELECT COUNT(*) FROM RDB$GENERATORS WHERE "
                                 "RDB$GENERATOR_NAME = 'DB_VERSION'"),
                  0)
          .toInt();
  if (count == 0) return 0;
  return SelectValue(QStringLiteral("SELECT GEN_ID(DB_VERSION,0) FROM RDB$DATABASE"), 0)
      .toInt();
}

static QString readResource(const QString& path) {
  QFile f(path);
  if (!f.open(QIODevice::ReadOnly)) return QString();
  return QString::fromUtf8(f.readAll());
}

QString Tdm::UpgradeScript(int step) {
  const QString raw =
      readResource(QStringLiteral(":/upgrade/step%1.sql").arg(step, 2, 10, QLatin1Char('0')));
  // Procedures are kept in files of their own; a step names the ones it
  // writes, "@PROC" for the current text and "@STUB" for the stand-in that
  // an earlier schema can still compile.
  QString out;
  const QStringList lines = raw.split(u'\n');
  for (const QString& line : lines) {
    const QString t = line.trimmed();
    if (t.startsWith(QStringLiteral("@PROC ")) || t.startsWith(QStringLiteral("@STUB "))) {
      const QString name = t.mid(6).trimmed();
      const bool stub = t.startsWith(QStringLiteral("@STUB"));
      out += readResource(QStringLiteral(":/upgrade/procs/%1%2.sql")
                              .arg(name, stub ? QStringLiteral(".stub") : QString()));
      out += u'\n';
    } else {
      out += line;
      out += u'\n';
    }
  }
  return out;
}

void Tdm::databaseAfterConnect() {
  const int before = SchemaVersion();
  UpgradeSchema();
  if (before != CurrentSchemaVersion && SchemaVersion() == CurrentSchemaVersion &&
      !ExternalFunctionsWork())
    message(QStringLiteral(
        "Az adatbázis-kiszolgáló nem engedi a külső függvények (UDF) használatát, "
        "ezért a gondozási és eseménynapló nem készíthető el. Kérje meg a "
        "rendszergazdát, hogy a kiszolgáló firebird.conf fájljában állítsa be: "
        "UdfAccess = Restrict UDF, majd indítsa újra a kiszolgálót, és "
        "hozza létre újra az adatbázis eljárásait."));
}

void Tdm::UpgradeSchema(int lastStep) {
  int version = SchemaVersion();
  if (version == 0) {
    ExecSql(QStringLiteral("CREATE GENERATOR DB_VERSION"));
    ExecSql(QStringLiteral("SET GENERATOR DB_VERSION TO 1"));
    version = 1;
  }
  for (int k = 1; k <= lastStep && k <= UpgradeSteps; ++k) {
    if (version != k) continue;
    const QString script = UpgradeScript(k);
    if (k == 2)
      ExecSql(script.trimmed());
    else
      ExecScript(script);
    ExecSql(QStringLiteral("SET GENERATOR DB_VERSION TO %1").arg(k + 1));
    version = k + 1;
  }
}

bool Tdm::ExternalFunctionsWork() {
  // The library's substr takes the first and the last position.
  QSqlQuery q(database());
  return q.exec(QStringLiteral("SELECT SUBSTR('abcd', 2, 3) FROM RDB$DATABASE")) &&
         q.next() && q.value(0).toString() == QStringLiteral("bc");
}

static QString trimControls(const QString& s) {
  qsizetype b = 0, e = s.size();
  while (b < e && s[b].unicode() <= 32) ++b;
  while (e > b && s[e - 1].unicode() <= 32) --e;
  return s.mid(b, e - b);
}

static void splitInto(const QString& scriptIn, QStringList& out) {
  QString script = scriptIn;
  script.replace(QStringLiteral("SET TERM !! ;"), QStringLiteral("SET TERM !!;"));
  script.replace(QStringLiteral("SET TERM ; !!"), QStringLiteral("SET TERM ;!!"));
  const QString open = QStringLiteral("SET TERM !!;");
  const QString close = QStringLiteral("SET TERM ;!!");
  const qsizetype at = script.indexOf(open);
  QString head, tail;
  if (at >= 0) {
    head = trimControls(script.left(at));
    tail = trimControls(script.mid(at + open.size()));
  } else {
    head = script;
  }
  // The head is cut at every semicolon; the scripts keep semicolons out of
  // the literals of their plain statements.
  QString statement;
  for (QChar c : head) {
    if (c == u';') {
      const QString s = trimControls(statement);
      if (!s.isEmpty()) out.append(s);
      statement.clear();
    } else {
      statement += c;
    }
  }
  const QString last = trimControls(statement);
  if (!last.isEmpty()) out.append(last);

  if (tail.isEmpty()) return;
  // One block: a procedure or trigger ending with "!!".
  const qsizetype end = tail.indexOf(QStringLiteral("!!"));
  const QString block = trimControls(end >= 0 ? tail.left(end) : tail);
  if (!block.isEmpty()) out.append(block);
  const qsizetype restAt = tail.indexOf(close);
  if (restAt >= 0) {
    const QString rest = trimControls(tail.mid(restAt + close.size()));
    if (!rest.isEmpty()) splitInto(rest, out);
  }
}

QStringList Tdm::SplitScript(const QString& script) {
  QStringList out;
  splitInto(script, out);
  return out;
}

void Tdm::ExecScript(const QString& script) {
  for (const QString& statement : SplitScript(script)) ExecSql(statement);
}

// ---------------------------------------------------------------- SQL helpers

int Tdm::NextId(const QString& generator) { return NextId(database(), generator); }

int Tdm::NextId(const QSqlDatabase& db, const QString& generator) {
  static const QRegularExpression name(QStringLiteral("^[A-Za-z][A-Za-z0-9_$]*$"));
  if (!name.match(generator).hasMatch())
    throw EDatabaseError(QStringLiteral("Érvénytelen generátornév: ") + generator);
  QSqlQuery q(db);
  q.setForwardOnly(true);
  if (!q.exec(QStringLiteral("SELECT GEN_ID(%1, 1) FROM RDB$DATABASE").arg(generator)) ||
      !q.next())
    throw EDatabaseError(q.lastError().text());
  return q.value(0).toInt();
}

Tdm::OptionsRow Tdm::Options() const {
  OptionsRow o;
  if (!cdsOpcio || !cdsOpcio->isActive() || cdsOpcio->isEmpty()) return o;
  auto f = [this](const char* n) { return cdsOpcio->fieldByName(QString::fromLatin1(n)); };
  o.defaultCountry = f("ALAPORSZAG").asInteger();
  o.clientOrder = f("RADEZIDTT_SORREND").asInteger();
  o.locality = f("HELYSEG").asString();
  o.careType = f("ELLATAS_TIPUS").asInteger();
  o.textualRegisterNumbers = f("SZOVEGES_NYILVSZAM").asInteger() == 1;
  o.multiClientEntry = f("MULTIUGYFEL").asInteger() == 1;
  o.dayCare = f("NAPPALI").asInteger() == 1;
  o.documents = f("DOKUMENTUMKEZELES").asInteger() == 1;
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
  if (!platform::prepareWithParams(q, sql, params, &error))
    throw EDatabaseError(platform::DatabaseErrorText(error));
  if (!q.exec())
    throw EDatabaseError(platform::DatabaseErrorText(q.lastError().text(), sql, params));
  if (!q.next()) {
    // No row, or a row the database could not give (an error of the fetch).
    if (q.lastError().isValid())
      throw EDatabaseError(platform::DatabaseErrorText(q.lastError().text(), sql, params));
    return def;
  }
  if (q.isNull(0)) return def;
  return q.value(0);
}

bool Tdm::SelectRow(const QString& sql, QVariantList& values, int count) {
  QSqlQuery q(database());
  q.setForwardOnly(true);
  if (!q.exec(sql)) throw EDatabaseError(platform::DatabaseErrorText(q.lastError().text(), sql));
  if (!q.next()) {
    if (q.lastError().isValid())
      throw EDatabaseError(platform::DatabaseErrorText(q.lastError().text(), sql));
    return false;
  }
  while (values.size() < count) values.append(QVariant());
  for (int i = 0; i < count; ++i) values[i] = q.isNull(i) ? QVariant() : q.value(i);
  return true;
}

QString Tdm::RunReadCommitted(const QString& sql, const platform::SqlParams& params,
                              int attempts) {
  const QSqlDatabase db = database();
  // The statement runs beside the driver's transactions, not inside them.
  if (platform::Transaction::isOpen(db))
    throw EDatabaseError(QStringLiteral("Az utasítás nem futhat egy még nyitott tranzakció "
                                        "mellett: ") + sql);
  QString error;
  QElapsedTimer waited;
  waited.start();
  for (int attempt = 0; attempt < attempts; ++attempt) {
    const platform::ReadCommittedResult r =
        platform::ExecReadCommitted(db, sql, params, LockWaitSeconds);
    if (r.outcome == platform::ReadCommittedResult::Done) return QString();
    // No transaction at all (the connection is gone): the caller hears it.
    if (r.outcome == platform::ReadCommittedResult::NotStarted)
      throw EDatabaseError(platform::DatabaseErrorText(r.error));
    error = platform::DatabaseErrorText(r.error, sql, params);
    // A lost connection does not come back by trying again. A row another
    // workstation changed is tried again at once (it has committed by
    // now, or holds the row still) until the wait is used up.
    if (r.connectionLost) break;
    if (r.conflict && waited.elapsed() >= LockWaitSeconds * 1000) break;
  }
  return error.isEmpty() ? QStringLiteral("?") : error;
}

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
  return QStringLiteral("%1.KEZDET DESC NULLS LAST, %1.VEGE DESC NULLS FIRST, %1.ID_BNO").arg(alias);
}

bool Tdm::RestoreDiaryCodes(int clientId, int bnoId, const QVariant& start, const QVariant& end) {
  const auto bound = [](const QVariant& v, const QDate& open) {
    const QDate d = v.toDate();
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

int Tdm::RestoreAllDiaryCodes() {
  struct Period {
    int client, code;
    QVariant start, end;
  };
  // Read whole before the first write: the periods of clients that exist,
  // with codes that exist.
  std::vector<Period> periods;
  {
    QSqlQuery q(database());
    q.setForwardOnly(true);
    if (!q.exec(QStringLiteral("SELECT U.ID_UGYFEL, U.ID_BNO, U.KEZDET, U.VEGE FROM UGYFELBNO U "
                               "JOIN UGYFEL C ON C.ID_UGYFEL = U.ID_UGYFEL JOIN BNO B ON "
                               "B.ID_BNO = U.ID_BNO ORDER BY U.ID_UGYFEL, ") +
                PeriodOrder(QStringLiteral("U"))))
      throw EDatabaseError(q.lastError().text());
    while (q.next())
      periods.push_back({q.value(0).toInt(), q.value(1).toInt(), q.value(2), q.value(3)});
  }
  int written = 0;
  for (const Period& p : periods)
    if (RestoreDiaryCodes(p.client, p.code, p.start, p.end)) ++written;
  return written;
}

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

QString Tdm::FileVersionText(const QString& fileName, bool leadingZeros) {
  const QFileInfo asked(fileName);
  const QFileInfo self(QCoreApplication::applicationFilePath());
  if (!fileName.isEmpty() && asked.canonicalFilePath() != self.canonicalFilePath())
    return QString();
  const QStringList parts = QStringLiteral(RADEZID_VERSION).split(u'.');
  QStringList out;
  for (const QString& p : parts)
    out << (leadingZeros ? QStringLiteral("%1").arg(p.toInt(), 3, 10, QLatin1Char('0'))
                         : QString::number(p.toInt()));
  return out.join(u'.');
}

// ---------------------------------------------------------------- datasets

Tdm::ClientDataSet* Tdm::NewDataSet(const QString& name) {
  auto* ds = new ClientDataSet(name, this);
  ds->setConnectionName(connectionName_);
  dataSets_.append(ds);
  return ds;
}

void Tdm::CreateDataSets() {
  using platform::FieldDef;
  auto S = [](const char* s) { return QString::fromUtf8(s); };

  cdsMegye = NewDataSet(S("cdsMegye"));
  cdsMegye->setCommandText(S("SELECT * FROM MEGYE ORDER BY NEV"));
  cdsMegye->addField(FieldDef::int16(S("ID_MEGYE")).hidden().required());
  cdsMegye->addField(FieldDef::text(S("NEV"), 30).label(S("Megye megnevezés")));

  cdsJogosultsag = NewDataSet(S("cdsJogosultsag"));
  cdsJogosultsag->setCommandText(S(
      "SELECT J.ID_DOLGOZO, J.ID_MUVELET, J.JOG, M.LEIRAS, M.TIPUS FROM JOGOSULTSAG J, "
      "MUVELET M WHERE ID_DOLGOZO = :ID_DOLGOZO AND J.ID_MUVELET = M.ID_MUVELET ORDER BY M.LEIRAS"));
  cdsJogosultsag->setParam(S("ID_DOLGOZO"), QVariant(), QMetaType::Int);
  cdsJogosultsag->addField(FieldDef::int32(S("ID_DOLGOZO")).hidden().key());
  cdsJogosultsag->addField(FieldDef::int32(S("ID_MUVELET")).hidden().key());
  cdsJogosultsag->addField(FieldDef::text(S("LEIRAS"), 50).label(S("Művelet leírása")).notWrittenBack());
  cdsJogosultsag->addField(FieldDef::text(S("JOGSZOV"), 5).calculated().label(S("Jog")));
  cdsJogosultsag->addField(FieldDef::int16(S("JOG")).hidden());
  cdsJogosultsag->addField(FieldDef::int16(S("TIPUS")).hidden().notWrittenBack());
  cdsJogosultsag->setUpdateTableName(S("JOGOSULTSAG"));

  cdsOpcio = NewDataSet(S("cdsOpcio"));
  cdsOpcio->setCommandText(S("SELECT * FROM OPCIO"));
  cdsOpcio->addField(FieldDef::int32(S("ID_OPCIO")).required().key());
  cdsOpcio->addField(FieldDef::int32(S("ALAPORSZAG")));
  cdsOpcio->addField(FieldDef::int16(S("RADEZIDTT_SORREND")));
  cdsOpcio->addField(FieldDef::text(S("HELYSEG"), 40));
  cdsOpcio->addField(FieldDef::int16(S("ELLATAS_TIPUS")));
  cdsOpcio->addField(FieldDef::int16(S("SZOVEGES_NYILVSZAM")));
  cdsOpcio->addField(FieldDef::int16(S("MULTIUGYFEL")));
  cdsOpcio->addField(FieldDef::int32(S("NAPPALI")).hidden());
  cdsOpcio->addField(FieldDef::int32(S("DOKUMENTUMKEZELES")).hidden());

  cdsUgyfel = NewDataSet(S("cdsUgyfel"));
  cdsUgyfel->setCommandText(S(
      "SELECT * FROM UGYFEL U WHERE (:BNO = 0 OR (SELECT COUNT(*) FROM UGYFELBNO WHERE "
      "ID_BNO = :BNO AND ID_UGYFEL = U.ID_UGYFEL) > 0) ORDER BY NEV"));
  cdsUgyfel->setParam(S("BNO"), QVariant(), QMetaType::Int);
  cdsUgyfel->addField(FieldDef::int32(S("ID_UGYFEL")).hidden().key());
  cdsUgyfel->addField(FieldDef::int32(S("SORSZAM")).label(S("Nyilv.szám")).width(8));
  cdsUgyfel->addField(FieldDef::text(S("NYILVANTARTASI_SZAM"), 10).label(S("Nyilv.szám")).hidden());
  cdsUgyfel->addField(FieldDef::text(S("NEV"), 40).label(S("Név")));
  cdsUgyfel->addField(FieldDef::text(S("SZULETESINEV"), 40).label(S("Születési név")));
  cdsUgyfel->addField(FieldDef::date(S("BELEPES")).label(S("Ellátás kezdete")).format(S("yyyy.MM.dd.")));
  cdsUgyfel->addField(FieldDef::int32(S("ELLATAS_IDOTARTAMA")).calculated()
                          .label(S("Ellátás időtartama")).format(S("#0 nap")));
  cdsUgyfel->addField(FieldDef::text(S("SZULONEV"), 40).label(S("Anyja neve")));
  cdsUgyfel->addField(FieldDef::text(S("SZULETESIHELY"), 40).label(S("Születési hely")));
  cdsUgyfel->addField(FieldDef::date(S("SZULETESIIDO")).label(S("Születési dátum")));
  cdsUgyfel->addField(FieldDef::text(S("TAJSZAM"), 12).label(S("TAJ szám")));
  cdsUgyfel->addField(FieldDef::text(S("HOZZATARTOZO_NEV"), 40).label(S("Hozzátartozó neve")));
  cdsUgyfel->addField(FieldDef::text(S("IRSZAM"), 10).label(S("Ir. szám")));
  cdsUgyfel->addField(FieldDef::text(S("HELYSEG"), 30).label(S("Helység")));
  cdsUgyfel->addField(FieldDef::text(S("CIM"), 40).label(S("Utca, házszám")));
  cdsUgyfel->addField(FieldDef::text(S("ALLAMPOLGARSAG"), 30).label(S("Állampolgárság")));
  cdsUgyfel->addField(FieldDef::text(S("COMMENT"), 200).label(S("Megjegyzés")));
  cdsUgyfel->addField(FieldDef::date(S("KILEPES")).label(S("Ellátás vége")));
  cdsUgyfel->addField(FieldDef::text(S("HOZZATARTOZO_IRSZAM"), 10).hidden());
  cdsUgyfel->addField(FieldDef::text(S("HOZZATARTOZO_HELYSEG"), 30).hidden());
  cdsUgyfel->addField(FieldDef::text(S("HOZZATARTOZO_CIM"), 40).hidden());
  cdsUgyfel->addField(FieldDef::text(S("TARTOZKODAS"), 60).hidden());
  cdsUgyfel->addField(FieldDef::int16(S("NEME")).hidden());
  cdsUgyfel->addField(FieldDef::int16(S("ELETKOR")).label(S("Életkor")).notWrittenBack());
  cdsUgyfel->addField(FieldDef::int16(S("UJBELEPO")).hidden().notWrittenBack());
  cdsUgyfel->addField(FieldDef::text(S("NEMESZOV"), 5).calculated().label(S("Neme")));
  cdsUgyfel->addField(FieldDef::text(S("UJBELEPOSZOV"), 4).calculated().label(S("Státusz")));
  cdsUgyfel->addField(FieldDef::int16(S("TAMOGATAS")).label(S("Támogatásnál figyelembe vehető"))
                          .format(S("igen; ;nem")));
  cdsUgyfel->addIndex(S("byNev"), S("NEV;TAJSZAM"));
  cdsUgyfel->addIndex(S("bySzuletesinev"), S("SZULETESINEV;NEV"));
  cdsUgyfel->addIndex(S("bySzulonev"), S("SZULONEV;NEV"));
  cdsUgyfel->addIndex(S("byTAJ"), S("TAJSZAM;NEV"));
  cdsUgyfel->addIndex(S("byBelepes"), S("BELEPES;NEV;SZULETESIIDO"));
  cdsUgyfel->addIndex(S("bySorszam"), S("SORSZAM;NEV"));
  cdsUgyfel->addIndex(S("byNyilvantartasiSzam"), S("NYILVANTARTASI_SZAM;NEV"));
  cdsUgyfel->setIndexName(S("byBelepes"));
  cdsUgyfel->setUpdateTableName(S("UGYFEL"));
  cdsUgyfel->setOnCalcFields([this](ClientDataSet& ds) { cdsUgyfelCalcFields(ds); });

  // Created in declaration order first: the locality look-ups refer to the
  // country list declared after them.
  cdsHelyseg = NewDataSet(S("cdsHelyseg"));
  cdsBNO = NewDataSet(S("cdsBNO"));
  cdsUgyfelBNO = NewDataSet(S("cdsUgyfelBNO"));
  cdsSzolgaltatas = NewDataSet(S("cdsSzolgaltatas"));
  cdsAlkalmazott = NewDataSet(S("cdsAlkalmazott"));
  cdsNaplo = NewDataSet(S("cdsNaplo"));
  cdsOrszag = NewDataSet(S("cdsOrszag"));

  cdsHelyseg->setCommandText(S("SELECT * FROM HELYSEG"));
  cdsHelyseg->addField(FieldDef::int16(S("ID_HELYSEG")).hidden().key());
  cdsHelyseg->addField(FieldDef::text(S("IRSZAM"), 10).label(S("Ir.szám")));
  cdsHelyseg->addField(FieldDef::text(S("HELYSEG"), 40).label(S("Helység")).required());
  cdsHelyseg->addField(FieldDef::int16(S("ID_MEGYE")).hidden());
  cdsHelyseg->addField(FieldDef::text(S("MEGYENEV"), 30)
                           .lookup(cdsMegye, S("ID_MEGYE"), S("ID_MEGYE"), S("NEV"))
                           .label(S("Megye")));
  cdsHelyseg->addField(FieldDef::int16(S("ID_ORSZAG")).hidden());
  cdsHelyseg->addField(FieldDef::text(S("ORSZAGNEV"), 30)
                           .lookup(cdsOrszag, S("ID_ORSZAG"), S("ID_ORSZAG"), S("NEV"))
                           .label(S("Ország")));
  cdsHelyseg->addIndex(S("byIrszam"), S("IRSZAM;HELYSEG"));
  cdsHelyseg->addIndex(S("byHelyseg"), S("HELYSEG;IRSZAM"));
  cdsHelyseg->setOnFilterRecord([this](ClientDataSet& ds) { return cdsHelysegFilterRecord(ds); });

  cdsBNO->setCommandText(S(
      "SELECT * FROM BNO B WHERE (:UGYFEL = 0 OR (SELECT COUNT(*) FROM UGYFELBNO WHERE "
      "ID_UGYFEL = :UGYFEL AND ID_BNO = B.ID_BNO) > 0) ORDER BY KOD"));
  cdsBNO->setParam(S("UGYFEL"), QVariant(), QMetaType::Int);
  cdsBNO->addField(FieldDef::int16(S("ID_BNO")).hidden().key());
  cdsBNO->addField(FieldDef::text(S("KOD"), 4).label(S("Kód")));
  cdsBNO->addField(FieldDef::text(S("NEV"), 120).label(S("Megnevezés")));
  cdsBNO->addField(FieldDef::text(S("BNOSZOVEG"), 300).calculated());
  cdsBNO->addIndex(S("byKod"), S("KOD;NEV"));
  cdsBNO->addIndex(S("byNev"), S("NEV;KOD"));
  cdsBNO->setIndexName(S("byKod"));
  cdsBNO->setUpdateTableName(S("BNO"));
  cdsBNO->setOnCalcFields([this](ClientDataSet& ds) { cdsBNOCalcFields(ds); });

  cdsUgyfelBNO->setCommandText(S(
      "SELECT U.*, B.KOD AS BNOKOD, B.NEV AS BNONEV FROM UGYFELBNO U, BNO B WHERE "
      "U.ID_UGYFEL = :UGYFEL AND U.ID_BNO = B.ID_BNO ORDER BY ") + PeriodOrder(S("U")));
  cdsUgyfelBNO->setParam(S("UGYFEL"), QVariant(), QMetaType::Int);
  cdsUgyfelBNO->addField(FieldDef::int32(S("ID_UGYFEL")).hidden().required().key());
  cdsUgyfelBNO->addField(FieldDef::int16(S("ID_BNO")).hidden().required().key());
  cdsUgyfelBNO->addField(FieldDef::text(S("BNOKOD"), 4).label(S("Kód")).notWrittenBack());
  cdsUgyfelBNO->addField(FieldDef::text(S("BNONEV"), 120).label(S("Megnevezés")).width(40).notWrittenBack());
  cdsUgyfelBNO->addField(FieldDef::date(S("KEZDET")).label(S("Kez. Kezdete")));
  cdsUgyfelBNO->addField(FieldDef::date(S("VEGE")).label(S("Kez. Vége")));
  cdsUgyfelBNO->setUpdateTableName(S("UGYFELBNO"));

  cdsSzolgaltatas->setCommandText(S("SELECT * FROM SZOLGALTATAS"));
  cdsSzolgaltatas->addField(FieldDef::int16(S("ID_SZOLGALTATAS")).hidden().key());
  cdsSzolgaltatas->addField(FieldDef::text(S("NEV"), 40).label(S("Megnevezés")));
  cdsSzolgaltatas->addField(FieldDef::int16(S("SORREND")).hidden());
  cdsSzolgaltatas->addField(FieldDef::text(S("RIPORT_NEV"), 50).hidden());
  cdsSzolgaltatas->addField(FieldDef::int16(S("NEGYEDEVES_OSZLOPINDEX")).hidden());
  cdsSzolgaltatas->addField(FieldDef::int16(S("FELEVES_OSZLOPINDEX")).hidden());
  cdsSzolgaltatas->addField(FieldDef::date(S("DATUM1")).hidden());
  cdsSzolgaltatas->addField(FieldDef::date(S("DATUM2")).hidden());
  cdsSzolgaltatas->addIndex(S("bySorrend"), S("SORREND"));
  cdsSzolgaltatas->addIndex(S("byNev"), S("NEV"));
  cdsSzolgaltatas->setIndexName(S("bySorrend"));

  cdsAlkalmazott->setCommandText(S("SELECT * FROM ALKALMAZOTT ORDER BY NEV"));
  cdsAlkalmazott->addField(FieldDef::int32(S("ID_ALKALMAZOTT")).hidden().key());
  cdsAlkalmazott->addField(FieldDef::text(S("NEV"), 40).label(S("Megnevezés")));
  cdsAlkalmazott->addField(FieldDef::int16(S("STATUS")).hidden());
  cdsAlkalmazott->addField(FieldDef::text(S("STATUSSZOV"), 20).calculated().label(S("Állapot")).width(9));
  cdsAlkalmazott->setOnCalcFields([this](ClientDataSet& ds) { cdsAlkalmazottCalcFields(ds); });

  cdsNaplo->setCommandText(S(
      "SELECT N.*, U.NEV AS NEVORIG, U.SZULETESIIDO, B.KOD AS BNOKOD, B.NEV AS BNONEV, "
      "SZ.NEV AS SZOLGALTATASNEV, A.NEV AS ALKALMAZOTTNEV FROM NAPLO N, UGYFEL U, BNO B, "
      "SZOLGALTATAS SZ, ALKALMAZOTT A WHERE N.ID_UGYFEL = U.ID_UGYFEL AND N.ID_BNO = "
      "B.ID_BNO AND N.ID_SZOLGALTATAS = SZ.ID_SZOLGALTATAS AND N.ID_ALKALMAZOTT = "
      "A.ID_ALKALMAZOTT AND N.DATUM >= :DATUM1 AND N.DATUM <= :DATUM2 AND (:VANELLATAS1 = 0 "
      "OR U.BELEPES >= :ELLATAS1) AND (:VANELLATAS2 = 0 OR U.BELEPES <= :ELLATAS2) ORDER BY "
      "DATUM, ID_NAPLO"));
  cdsNaplo->setParam(S("DATUM1"), QVariant(), QMetaType::QDate);
  cdsNaplo->setParam(S("DATUM2"), QVariant(), QMetaType::QDate);
  cdsNaplo->setParam(S("VANELLATAS1"), QVariant(), QMetaType::Int);
  cdsNaplo->setParam(S("ELLATAS1"), QVariant(), QMetaType::QDate);
  cdsNaplo->setParam(S("VANELLATAS2"), QVariant(), QMetaType::Int);
  cdsNaplo->setParam(S("ELLATAS2"), QVariant(), QMetaType::QDate);
  cdsNaplo->addField(FieldDef::int32(S("ID_NAPLO")).hidden().key());
  cdsNaplo->addField(FieldDef::int32(S("ID_UGYFEL")).hidden().required());
  cdsNaplo->addField(FieldDef::int32(S("ID_ALKALMAZOTT")).hidden().required());
  cdsNaplo->addField(FieldDef::int16(S("ID_BNO")).hidden().required());
  cdsNaplo->addField(FieldDef::int16(S("ID_SZOLGALTATAS")).hidden().required());
  cdsNaplo->addField(FieldDef::date(S("DATUM")).label(S("Dátum")).format(S("yyyy.MM.dd.")));
  cdsNaplo->addField(FieldDef::text(S("UGYFELNEV"), 40).calculated().label(S("Radezidtt neve")).width(30));
  cdsNaplo->addField(FieldDef::float64(S("MENNYISEG")).label(S("Időtartam")).format(S("#0 perc")));
  cdsNaplo->addField(FieldDef::text(S("SZOLGALTATASNEV"), 40).label(S("Szolgáltatás")).notWrittenBack());
  cdsNaplo->addField(FieldDef::text(S("BNOKOD"), 4).label(S("BNO kód")).notWrittenBack());
  cdsNaplo->addField(FieldDef::text(S("BNONEV"), 120).label(S("BNO név")).notWrittenBack());
  cdsNaplo->addField(FieldDef::date(S("SZULETESIIDO")).label(S("Születési idő")).notWrittenBack());
  cdsNaplo->addField(FieldDef::text(S("ALKALMAZOTTNEV"), 40).label(S("Alkalmazott")).notWrittenBack());
  cdsNaplo->addField(FieldDef::text(S("COMMENT"), 250).label(S("Megjegyzés")));
  cdsNaplo->addField(FieldDef::int16(S("TAMOGATAS")).hidden());
  cdsNaplo->addField(FieldDef::text(S("NEVORIG"), 40).hidden().notWrittenBack());
  cdsNaplo->addIndex(S("byDatum"), QString());
  cdsNaplo->addIndex(S("byUgyfel"), S("DATUM;UGYFELNEV"));
  cdsNaplo->addIndex(S("byBNOKod"), S("BNOKOD;DATUM"));
  cdsNaplo->addIndex(S("byBNONev"), S("BNONEV;DATUM"));
  cdsNaplo->addIndex(S("bySzolgaltatas"), S("SZOLGALTATASNEV;DATUM"));
  cdsNaplo->addIndex(S("byAlkalmazott"), S("ALKALMAZOTTNEV;DATUM"));
  cdsNaplo->setIndexName(S("byDatum"));
  cdsNaplo->setUpdateTableName(S("NAPLO"));
  cdsNaplo->setOnCalcFields([this](ClientDataSet& ds) { cdsNaploCalcFields(ds); });
  cdsNaplo->setOnFilterRecord([this](ClientDataSet& ds) { return cdsNaploFilterRecord(ds); });
  // The names on a date are read once per fetch of the diary.
  connect(cdsNaplo, &ClientDataSet::beforeFetch, this, [this] { nameChangesLoaded_ = false; });

  cdsOrszag->setCommandText(S("SELECT * FROM ORSZAG ORDER BY NEV"));
  cdsOrszag->addField(FieldDef::int16(S("ID_ORSZAG")).hidden().key());
  cdsOrszag->addField(FieldDef::text(S("NEV"), 30).label(S("Megnevezés")));

  cdsStat = NewDataSet(S("cdsStat"));
  cdsStat->addIndex(S("byNev"), S("NEV"));
  cdsStat->addIndex(S("byNev2"), S("NEV;NEV2"));

  cdsNyomtato = NewDataSet(S("cdsNyomtato"));
  cdsNyomtato->setCommandText(S("SELECT * FROM NYOMTATO ORDER BY NEV"));
  cdsNyomtato->addField(FieldDef::int32(S("ID_NYOMTATO")).hidden().key());
  cdsNyomtato->addField(FieldDef::int16(S("ALAPERTELMEZETT")).label(S("Alap")).format(S("Igen; ;Nem")).width(4).hidden());
  cdsNyomtato->addField(FieldDef::text(S("ALAPSZOV"), 4).calculated().label(S("Alap")));
  cdsNyomtato->addField(FieldDef::text(S("NEV"), 60).label(S("Nyomtató neve")).width(40));
  cdsNyomtato->addField(FieldDef::int16(S("TIPUS")).label(S("Típus")).format(S("Karakteres; ;Grafikus")));
  cdsNyomtato->addField(FieldDef::int16(S("VEZERLOKOD")).label(S("Vezérlő")).format(S("EPSON; ;HP")).width(7));
  cdsNyomtato->addField(FieldDef::text(S("UTVONAL"), 30).label(S("Útvonal")));
  cdsNyomtato->addField(FieldDef::int32(S("SOROKSZAMA")).label(S("Lap mérete")).format(S("#0 sor")));
  cdsNyomtato->addField(FieldDef::int16(S("BELSOSORSZAM")).hidden());

  cdsEletkorTartomany = NewDataSet(S("cdsEletkorTartomany"));
  cdsEletkorTartomany->setCommandText(S("SELECT * FROM ELETKOR_TARTOMANY ORDER BY ELETKOR_TOL"));
  cdsEletkorTartomany->addField(FieldDef::int32(S("ID_ELETKOR_TARTOMANY")).hidden().key());
  cdsEletkorTartomany->addField(FieldDef::text(S("NEV"), 30).label(S("Megnevezés")).width(20));
  cdsEletkorTartomany->addField(FieldDef::int16(S("ELETKOR_TOL")).label(S("Tól")));
  cdsEletkorTartomany->addField(FieldDef::int16(S("ELETKOR_IG")).label(S("Ig")));

  cdsLista = NewDataSet(S("cdsLista"));
  // Lists and their rows in the order they were made (ids ascend so), the
  // order the list results are computed and printed in.
  cdsLista->setCommandText(S("SELECT * FROM LISTA ORDER BY ID_LISTA"));
  cdsLista->addField(FieldDef::int16(S("ID_LISTA")).hidden().key());
  cdsLista->addField(FieldDef::text(S("NEV"), 50).label(S("Megnevezés")).width(70));

  cdsListaTetel = NewDataSet(S("cdsListaTetel"));
  cdsListaTetel->setCommandText(
      S("SELECT * FROM LISTATETEL WHERE ID_LISTA = :LISTA ORDER BY ID_LISTATETEL"));
  cdsListaTetel->setParam(S("LISTA"), QVariant(), QMetaType::Short);
  cdsListaTetel->addField(FieldDef::int32(S("ID_LISTATETEL")).hidden().key());
  cdsListaTetel->addField(FieldDef::int16(S("ID_LISTA")).hidden());
  cdsListaTetel->addField(FieldDef::text(S("SORTIPUS"), 20).calculated().label(S("Sortípusa")).width(15));
  cdsListaTetel->addField(FieldDef::text(S("NEV"), 200).label(S("Megnevezés")).width(36));
  cdsListaTetel->addField(FieldDef::int16(S("TIPUS")).hidden());
  cdsListaTetel->addField(FieldDef::text(S("SQL"), 1000).hidden());
  cdsListaTetel->addField(FieldDef::text(S("FORMATUM"), 10));
  cdsListaTetel->setOnCalcFields([this](ClientDataSet& ds) { cdsListaTetelCalcFields(ds); });

  cdsDolgozo = NewDataSet(S("cdsDolgozo"));
  cdsDolgozo->setTableName(S("DOLGOZO"));
  cdsDolgozo->addField(FieldDef::int32(S("ID_DOLGOZO")).hidden().key());
  cdsDolgozo->addField(FieldDef::text(S("NEV"), 40).label(S("Dolgozó neve")));
  cdsDolgozo->addField(FieldDef::text(S("IRSZAM"), 10).label(S("Ir.szám")));
  cdsDolgozo->addField(FieldDef::text(S("HELYSEGNEV"), 40).label(S("Helység")));
  cdsDolgozo->addField(FieldDef::text(S("POSTACIM"), 40).label(S("Cím")));
  cdsDolgozo->addField(FieldDef::text(S("TELEFON"), 14).label(S("Telefon")));
  cdsDolgozo->addField(FieldDef::text(S("MOBIL"), 14).label(S("Mobil")));
  cdsDolgozo->addField(FieldDef::text(S("COMMENT"), 200).label(S("Megejegyzés")));
  cdsDolgozo->addField(FieldDef::text(S("JELSZO"), 20).hidden());
  cdsDolgozo->addIndex(S("byNev"), S("NEV"));
  cdsDolgozo->addIndex(S("byVaros"), S("HELYSEGNEV"));
  cdsDolgozo->addIndex(S("byCim"), S("POSTACIM"));
  cdsDolgozo->setIndexName(S("byNev"));

  cdsStatsema = NewDataSet(S("cdsStatsema"));
  cdsStatsema->setCommandText(S(
      "SELECT * FROM STATSEMA WHERE ID_MUVELET IN (SELECT ID_MUVELET FROM JOGOSULTSAG WHERE "
      "ID_DOLGOZO = :ID_DOLGOZO  AND JOG = 1)"));
  cdsStatsema->setParam(S("ID_DOLGOZO"), QVariant(), QMetaType::Int);
  cdsStatsema->addField(FieldDef::int32(S("ID_STATSEMA")).hidden().key());
  cdsStatsema->addField(FieldDef::text(S("NEV"), 60).label(S("Megnevezés")).width(30));
  cdsStatsema->addField(FieldDef::int16(S("IDOSZAKJELZO")).hidden());
  cdsStatsema->addField(FieldDef::text(S("IDOSZAK"), 20).calculated().label(S("Időszak tipus")).width(13));
  cdsStatsema->setOnCalcFields([this](ClientDataSet& ds) { cdsStatsemaCalcFields(ds); });

  cdsStattetel = NewDataSet(S("cdsStattetel"));
  cdsStattetel->setCommandText(S("SELECT * FROM STATTETEL WHERE ID_STATSEMA = :SEMA"));
  cdsStattetel->setParam(S("SEMA"), QVariant(), QMetaType::Int);
  cdsStattetel->addField(FieldDef::int32(S("ID_STATTETEL")).required().key());
  cdsStattetel->addField(FieldDef::int32(S("ID_STATSEMA")));
  cdsStattetel->addField(FieldDef::int32(S("SZUROTIPUS")));
  cdsStattetel->addField(FieldDef::int32(S("SZUROERTEK")));
  cdsStattetel->addField(FieldDef::text(S("SZUROSZOVEG"), 60));

  cdsUgyfeltam = NewDataSet(S("cdsUgyfeltam"));
  cdsUgyfeltam->setCommandText(S("SELECT * FROM UGYFELTAMOGATAS WHERE ID_UGYFEL = :UGYFEL"));
  cdsUgyfeltam->setParam(S("UGYFEL"), QVariant(), QMetaType::Int);
  cdsUgyfeltam->addField(FieldDef::int32(S("ID_UGYFEL")).hidden().required().key());
  cdsUgyfeltam->addField(FieldDef::int16(S("TAMOGATAS")).hidden().required().key());
  cdsUgyfeltam->addField(FieldDef::date(S("KEZDET")).label(S("Kezdete")).required().key());
  cdsUgyfeltam->addField(FieldDef::date(S("VEGE")).label(S("Vége")));
  cdsUgyfeltam->addField(FieldDef::text(S("TAMOGATASSZOV"), 10).calculated().label(S("Támogatható")));
  cdsUgyfeltam->setOnCalcFields([this](ClientDataSet& ds) { cdsUgyfeltamCalcFields(ds); });

  cdsUgyfelArchivum = NewDataSet(S("cdsUgyfelArchivum"));
  cdsUgyfelArchivum->setCommandText(S(
      "SELECT * FROM ARCHIVUM WHERE TABLA = 1 AND ID_HIVATKOZAS = :UGYFEL"));
  cdsUgyfelArchivum->setParam(S("UGYFEL"), QVariant(), QMetaType::Int);
  cdsUgyfelArchivum->addField(FieldDef::text(S("INFORMACIONEV"), 20).calculated().hidden());
  cdsUgyfelArchivum->addField(FieldDef::date(S("DATUM")).label(S("Dátum")));
  cdsUgyfelArchivum->addField(FieldDef::int32(S("ID_ARCHIVUM")).hidden().required().key());
  cdsUgyfelArchivum->addField(FieldDef::int16(S("TABLA")).hidden().required());
  cdsUgyfelArchivum->addField(FieldDef::int32(S("ID_HIVATKOZAS")).hidden().required());
  cdsUgyfelArchivum->addField(FieldDef::int16(S("INFORMACIO")).hidden());
  cdsUgyfelArchivum->addField(FieldDef::text(S("ERTEK"), 100).label(S("Érvényes név")).width(55));
  cdsUgyfelArchivum->addField(FieldDef::time(S("IDOPONT")).hidden());
  cdsUgyfelArchivum->setOnCalcFields([this](ClientDataSet& ds) { cdsUgyfelArchivumCalcFields(ds); });

  cdsDokumentumtipus = NewDataSet(S("cdsDokumentumtipus"));
  cdsDokumentumtipus->setCommandText(S("SELECT * FROM DOKUMENTUMTIPUS WHERE JELZO = :JELZO"));
  cdsDokumentumtipus->setParam(S("JELZO"), 1, QMetaType::Short);
  cdsDokumentumtipus->addField(FieldDef::int32(S("ID_DOKUMENTUMTIPUS")).hidden().key());
  cdsDokumentumtipus->addField(FieldDef::text(S("NEV"), 50).label(S("Megnevezés")));
  cdsDokumentumtipus->addField(FieldDef::int16(S("JELZO")).hidden());
  cdsDokumentumtipus->addIndex(S("byNev"), S("NEV"));
  cdsDokumentumtipus->setIndexName(S("byNev"));

  cdsUgyfel2 = NewDataSet(S("cdsUgyfel2"));
  cdsUgyfel2->setCommandText(S("SELECT * FROM UGYFEL2 U ORDER BY NEV"));
  cdsUgyfel2->addField(FieldDef::int32(S("ID_UGYFEL2")).hidden().required().key());
  cdsUgyfel2->addField(FieldDef::int32(S("SORSZAM")).label(S("Nyilv.szám")).width(8));
  cdsUgyfel2->addField(FieldDef::text(S("NEV"), 40).label(S("Név")));
  cdsUgyfel2->addField(FieldDef::text(S("SZULETESINEV"), 40).label(S("Születési név")));
  cdsUgyfel2->addField(FieldDef::text(S("SZULONEV"), 40).label(S("Anyja neve")));
  cdsUgyfel2->addField(FieldDef::text(S("SZULETESIHELY"), 40).label(S("Születési hely")));
  cdsUgyfel2->addField(FieldDef::date(S("SZULETESIIDO")).label(S("Születési dátum")));
  cdsUgyfel2->addField(FieldDef::text(S("TAJSZAM"), 12).label(S("TAJ szám")));
  cdsUgyfel2->addField(FieldDef::text(S("HOZZATARTOZO_NEV"), 40).label(S("Hozzátartozó neve")));
  cdsUgyfel2->addField(FieldDef::text(S("IRSZAM"), 10).label(S("Ir. szám")));
  cdsUgyfel2->addField(FieldDef::text(S("HELYSEG"), 30).label(S("Helység")));
  cdsUgyfel2->addField(FieldDef::text(S("CIM"), 40).label(S("Utca, házszám")));
  cdsUgyfel2->addField(FieldDef::text(S("ALLAMPOLGARSAG"), 30).label(S("Állampolgárság")));
  cdsUgyfel2->addField(FieldDef::text(S("COMMENT"), 200).label(S("Megjegyzés")));
  cdsUgyfel2->addField(FieldDef::text(S("HOZZATARTOZO_IRSZAM"), 10).hidden());
  cdsUgyfel2->addField(FieldDef::text(S("HOZZATARTOZO_HELYSEG"), 30).hidden());
  cdsUgyfel2->addField(FieldDef::text(S("HOZZATARTOZO_CIM"), 40).hidden());
  cdsUgyfel2->addField(FieldDef::text(S("TARTOZKODAS"), 60).hidden());
  cdsUgyfel2->addField(FieldDef::int16(S("NEME")).hidden());
  cdsUgyfel2->addField(FieldDef::decimal(S("ELETKOR"), 15).label(S("Életkor")).width(10).notWrittenBack());
  cdsUgyfel2->addField(FieldDef::text(S("NEMESZOV"), 5).calculated().label(S("Neme")));
  cdsUgyfel2->addIndex(S("byNev"), S("NEV;TAJSZAM"));
  cdsUgyfel2->addIndex(S("bySzuletesinev"), S("SZULETESINEV;NEV"));
  cdsUgyfel2->addIndex(S("bySzulonev"), S("SZULONEV;NEV"));
  cdsUgyfel2->addIndex(S("byTAJ"), S("TAJSZAM;NEV"));
  cdsUgyfel2->addIndex(S("bySorszam"), S("SORSZAM;NEV"));
  cdsUgyfel2->setUpdateTableName(S("UGYFEL2"));
  cdsUgyfel2->setOnCalcFields([this](ClientDataSet& ds) { cdsUgyfel2CalcFields(ds); });

  // The current client's codes follow the client list. While code walks
  // the list with the controls switched off, the reload waits until they
  // are switched on again.
  connect(cdsUgyfel, &ClientDataSet::afterScroll, this, &Tdm::cdsUgyfelAfterScroll);
  connect(cdsUgyfel, &ClientDataSet::afterRefresh, this, &Tdm::cdsUgyfelAfterScroll);
  auto catchUp = [this] {
    if (clientCodesPending_ && !cdsUgyfel->controlsDisabled()) ReloadClientCodes();
  };
  connect(cdsUgyfel, &ClientDataSet::dataReset, this, catchUp);
  connect(cdsUgyfel, &ClientDataSet::currentRowChanged, this, catchUp);
}

void Tdm::OpenStoredDataSets() {
  for (ClientDataSet* ds : {cdsMegye, cdsJogosultsag, cdsOpcio, cdsUgyfel, cdsHelyseg, cdsBNO,
                            cdsUgyfelBNO, cdsSzolgaltatas, cdsAlkalmazott, cdsOrszag, cdsNyomtato,
                            cdsEletkorTartomany, cdsLista, cdsListaTetel, cdsDolgozo, cdsStatsema,
                            cdsStattetel, cdsDokumentumtipus})
    ds->open();
}

// ---------------------------------------------------------------- handlers

void Tdm::cdsUgyfelAfterScroll() {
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
  const QVariant id = (cdsUgyfel->isActive() && !cdsUgyfel->isEmpty())
                          ? cdsUgyfel->fieldByName(QStringLiteral("ID_UGYFEL")).value()
                          : QVariant();
  cdsUgyfelBNO->setParam(QStringLiteral("UGYFEL"), id, QMetaType::Int);
  rutin::OpenOrRefresh(*cdsUgyfelBNO);
}

void Tdm::cdsUgyfelCalcFields(ClientDataSet& ds) {
  const QDate zero(1899, 12, 30);
  const platform::Field kilepes = ds.fieldByName(QStringLiteral("KILEPES"));
  const platform::Field belepes = ds.fieldByName(QStringLiteral("BELEPES"));
  const QDate end = kilepes.isNull() ? QDate::currentDate() : kilepes.asDate();
  const QDate start = belepes.isNull() ? zero : belepes.asDate();
  const qint64 days = start.daysTo(end) + 1;
  ds.fieldByName(QStringLiteral("ELLATAS_IDOTARTAMA")).setValue(days < 0 ? 0 : days);
  ds.fieldByName(QStringLiteral("UJBELEPOSZOV"))
      .setValue(ds.fieldByName(QStringLiteral("UJBELEPO")).asInteger() == 1
                    ? QStringLiteral("Új")
                    : QStringLiteral("Régi"));
  ds.fieldByName(QStringLiteral("NEMESZOV"))
      .setValue(ds.fieldByName(QStringLiteral("NEME")).asInteger() != 0 ? QStringLiteral("Nő")
                                                                         : QStringLiteral("Férfi"));
}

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
  const int v = t.isNull() ? 0 : t.asInteger();
  ds.fieldByName(QStringLiteral("IDOSZAK"))
      .setValue(v >= 0 && v <= 3 ? QString::fromUtf8(texts[v]) : QString());
}

void Tdm::cdsUgyfeltamCalcFields(ClientDataSet& ds) {
  ds.fieldByName(QStringLiteral("TAMOGATASSZOV"))
      .setValue(ds.fieldByName(QStringLiteral("TAMOGATAS")).asInteger() == 1
                    ? QStringLiteral("Igen")
                    : QStringLiteral("Nem"));
}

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
  if (!nameChangesLoaded_) {
    nameChanges_.clear();
    QSqlQuery q(database());
    q.setForwardOnly(true);
    if (!q.exec(QStringLiteral(
            "SELECT ID_HIVATKOZAS, DATUM, ERTEK FROM ARCHIVUM WHERE TABLA = 1 AND "
            "INFORMACIO = 1 AND IDOPONT > '00:00:00' AND DATUM IS NOT NULL "
            "ORDER BY ID_HIVATKOZAS, DATUM, IDOPONT")))
      throw EDatabaseError(q.lastError().text());
    while (q.next())
      nameChanges_[q.value(0).toInt()].append(
          NameChange{q.value(1).toDate(), q.value(2).toString()});
    nameChangesLoaded_ = true;
  }
  const auto it = nameChanges_.constFind(clientId);
  if (it == nameChanges_.constEnd() || !date.isValid()) return currentName;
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
  ds.field(name).setValue(NameOnDate(ds.field(client).asInteger(), ds.field(current).asString(),
                                     date.isNull() ? QDate() : date.asDate()));
}

// ---------------------------------------------------------------- export

QString Tdm::ExcelFileName(const QString& chosen) {
  if (chosen.right(4).toUpper() == QStringLiteral(".XLS")) return chosen;
  return chosen + QStringLiteral(".xls");
}

bool Tdm::WriteExcelFile(ClientDataSet& ds, const QString& path, QString* error) {
  using platform::FieldType;
  platform::XlsWriter xls(QStringLiteral("Munkalap1"));
  std::vector<int> columns;
  for (int f = 0; f < ds.fieldCount(); ++f)
    if (ds.fieldDef(f).visible) columns.push_back(f);

  // Row 1 of a sheet: the labels, and the columns' widths.
  const auto header = [&] {
    for (size_t c = 0; c < columns.size(); ++c) {
      const platform::FieldDef& def = ds.fieldDef(columns[c]);
      xls.setText(0, int(c), def.labelOrName());
      switch (def.type) {
        case FieldType::Int32:
        case FieldType::Int64:
        case FieldType::Double:
        case FieldType::Decimal:
        case FieldType::Date:
        case FieldType::DateTime:
          xls.setColumnWidth(int(c), 3000);
          break;
        default:
          xls.setColumnWidth(int(c), def.effectiveDisplayWidth() * 300);
      }
    }
  };
  header();

  const platform::Bookmark where = ds.bookmark();
  ds.disableControls();
  // A sheet of the format holds 65,536 rows: longer data (the active
  // clients of a month run to hundreds of thousands of rows) goes on in
  // "Munkalap2", "Munkalap3" ..., each again with the labels in row 1.
  int row = 1;
  for (int pos = 0; pos < ds.recordCount(); ++pos, ++row) {
    if (row >= platform::XlsWriter::kMaxRows) {
      xls.addSheet(QStringLiteral("Munkalap%1").arg(xls.sheetCount() + 1));
      header();
      row = 1;
    }
    for (size_t c = 0; c < columns.size(); ++c) {
      const int f = columns[c];
      const QVariant v = ds.valueAt(pos, f);
      if (v.isNull() || !v.isValid()) continue;
      switch (ds.fieldDef(f).type) {
        case FieldType::Int16:
        case FieldType::Int32:
        case FieldType::Int64:
          xls.setNumber(row, int(c), v.toDouble());
          break;
        case FieldType::Double:
        case FieldType::Decimal:
          xls.setNumber(row, int(c), platform::formatter::roundHalfAway(v.toDouble(), 3));
          break;
        case FieldType::Date:
          xls.setText(row, int(c), v.toDate().toString(platform::formatter::shortDateFormat()));
          break;
        case FieldType::DateTime:
          xls.setText(row, int(c), v.toDateTime().date().toString(platform::formatter::shortDateFormat()));
          break;
        default:
          xls.setText(row, int(c), v.toString());
      }
    }
  }
  if (!where.isNull()) ds.gotoBookmark(where);
  ds.enableControls();
  return xls.save(path, error);
}

void Tdm::ExportToExcel(ClientDataSet& ds, const QString& proposedName) {
  QString chosen;
  if (askSaveFileName)
    chosen = askSaveFileName(proposedName);
  else
    chosen = QFileDialog::getSaveFileName(nullptr, QString(), proposedName,
                                          QStringLiteral("Excel fájlok (*.xls)"), nullptr,
                                          QFileDialog::DontConfirmOverwrite);
  if (chosen.isEmpty()) return;
  const QString path = ExcelFileName(chosen);
  if (QFile::exists(path) &&
      !Confirm(QStringLiteral("A megadott fájl létezik. Felülírja?")))
    return;
  QString error;
  if (!WriteExcelFile(ds, path, &error)) {
    Inform(QStringLiteral("A mentés nem sikerült: ") + error);
    return;
  }
  Inform(QStringLiteral("A mentés befejeződött!"));
}

// ---------------------------------------------------------------- dialogs

void Tdm::Inform(const QString& text) {
  if (TformInformacio::interceptor) {
    TformInformacio::interceptor(text);
    return;
  }
  if (formInformacio)
    formInformacio->ShowText(text);
  else
    message(text);
}

bool Tdm::Confirm(const QString& question) {
  if (TformBiztos::interceptor) return TformBiztos::interceptor(question, QString());
  if (formBiztos) return formBiztos->Execute(question);
  return QMessageBox::question(nullptr, QCoreApplication::applicationName(), question,
                               QMessageBox::Yes | QMessageBox::No) == QMessageBox::Yes;
}
