#include "Udm.h"

#include <QApplication>
#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QMessageBox>
#include <QRegularExpression>
#include <QSqlError>
#include <QSqlQuery>
#include <QSqlRecord>

#include "IniFile.h"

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

void Tdm::SavePrinterName() {
  platform::IniFile ini(SettingsPath());
  ini.writeString(QStringLiteral("LocalSettings"), QStringLiteral("PrinterName"),
                  PrinterNameSetting);
}

// ---------------------------------------------------------------- start-up

void Tdm::databaseBeforeConnect() {
  if (DbLocation.isEmpty()) LoadSettings();
}

void Tdm::Open() {
  Connect();
  databaseAfterConnect();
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
  if (SelectValue(QStringLiteral("SELECT COUNT(*) FROM OPCIO"), 0).toInt() == 0)
    ExecSql(QStringLiteral(
        "INSERT INTO OPCIO (ID_OPCIO, ALAPORSZAG, RADEZIDTT_SORREND) VALUES (1, 1, 0)"));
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
    throw EDatabaseError(error);
  if (!q.exec()) throw EDatabaseError(q.lastError().text());
  if (!q.next() || q.isNull(0)) return def;
  return q.value(0);
}

bool Tdm::SelectRow(const QString& sql, QVariantList& values, int count) {
  QSqlQuery q(database());
  q.setForwardOnly(true);
  if (!q.exec(sql)) throw EDatabaseError(q.lastError().text());
  if (!q.next()) return false;
  while (values.size() < count) values.append(QVariant());
  for (int i = 0; i < count; ++i) values[i] = q.isNull(i) ? QVariant() : q.value(i);
  return true;
}

bool Tdm::ExecSql(const QString& sql) {
  QSqlDatabase db = database();
  for (int attempt = 0; attempt < ExecSqlAttempts; ++attempt) {
    if (!db.transaction())
      throw EDatabaseError(db.lastError().text());
    QSqlQuery q(db);
    if (q.exec(sql)) {
      q.finish();
      if (db.commit()) return true;
    }
    q.finish();
    db.rollback();
  }
  message(QStringLiteral("Nincs végrehajtva: ") + sql);
  return false;
}

bool Tdm::ExecSqlParams(const QString& sql, const platform::SqlParams& params) {
  QSqlDatabase db = database();
  QString error;
  for (int attempt = 0; attempt < ExecSqlParamsAttempts; ++attempt) {
    if (!db.transaction())
      throw EDatabaseError(db.lastError().text());
    QSqlQuery q(db);
    if (platform::prepareWithParams(q, sql, params, &error)) {
      if (q.exec()) {
        q.finish();
        if (db.commit()) return true;
        error = db.lastError().text();
      } else {
        error = q.lastError().text();
      }
    }
    q.finish();
    db.rollback();
  }
  message(QStringLiteral("Nincs végrehajtva: ") + sql + QStringLiteral("\n\n") + error);
  return false;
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
