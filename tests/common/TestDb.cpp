/*
 * Builds and fills Firebird test databases by running scripts through the isql tool, and opens Qt
 * connections on them as SYSDBA. OtherWorkstation holds a second connection on the program's
 * database file. It remembers the program's attachment number, so it can count through the
 * monitoring tables how many transactions the program keeps open. After the program reconnects,
 * programReconnected must be called so that the number stays current.
 */
#include "TestDb.h"

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QSqlError>
#include <QSqlQuery>
#include <QStandardPaths>
#include <QTemporaryFile>

namespace testdb {

QString sourceDir() { return QStringLiteral(RADEZID_SOURCE_DIR); }

// Looks for isql-fb first, then isql, and feeds the script from a temporary file in UTF8. A run
// fails on a non-zero exit, or when the merged output contains "Statement failed", because an
// error in batch mode still lets the later statements run; the whole output then goes to *error.
static bool runIsql(const QStringList& args, const QString& script,
                    QString* error) {
  QString isql = QStandardPaths::findExecutable(QStringLiteral("isql-fb"));
  if (isql.isEmpty()) isql = QStandardPaths::findExecutable(QStringLiteral("isql"));
  if (isql.isEmpty()) {
    if (error) *error = QStringLiteral("isql-fb not found");
    return false;
  }
  QTemporaryFile tmp(QDir::tempPath() + QStringLiteral("/radezid-XXXXXX.sql"));
  if (!tmp.open()) return false;
  tmp.write(script.toUtf8());
  tmp.flush();
  QProcess p;
  p.setProcessChannelMode(QProcess::MergedChannels);
  QStringList all = args;
  all << QStringLiteral("-q") << QStringLiteral("-b") << QStringLiteral("-ch")
      << QStringLiteral("UTF8") << QStringLiteral("-i") << tmp.fileName();
  p.start(isql, all);
  p.waitForFinished(120000);
  const QString out = QString::fromUtf8(p.readAll());
  if (p.exitStatus() != QProcess::NormalExit || p.exitCode() != 0 ||
      out.contains(QStringLiteral("Statement failed"))) {
    if (error) *error = out;
    return false;
  }
  return true;
}

// Any old file is removed first, since CREATE DATABASE fails on an existing file. isql gets no
// database argument here, because the script itself creates and connects to the database.
bool createDatabase(const QString& file, const QString& scriptText,
                    QString* error) {
  QFile::remove(file);
  QString script = QStringLiteral(
                       "SET SQL DIALECT 3;\nCREATE DATABASE '%1' USER 'SYSDBA' "
                       "DEFAULT CHARACTER SET WIN1250;\n")
                       .arg(file);
  script += scriptText;
  script += QStringLiteral("\nCOMMIT;\n");
  return runIsql({QStringLiteral("-user"), QStringLiteral("SYSDBA")}, script,
                 error);
}

bool createStartingDatabase(const QString& file, QString* error) {
  QFile f(sourceDir() + QStringLiteral("/db/radezid_v1.sql"));
  if (!f.open(QIODevice::ReadOnly)) {
    if (error) *error = QStringLiteral("db/radezid_v1.sql missing");
    return false;
  }
  return createDatabase(file, QString::fromUtf8(f.readAll()), error);
}

// The file is given to isql as the database to connect to; the appended COMMIT keeps the script's
// work.
bool runScript(const QString& file, const QString& scriptText,
               QString* error) {
  return runIsql({QStringLiteral("-user"), QStringLiteral("SYSDBA"), file},
                 scriptText + QStringLiteral("\nCOMMIT;\n"), error);
}

// The result of open() is not checked here; callers learn it from isOpen() or lastError(). The
// connection stays registered under connectionName until it is removed with
// QSqlDatabase::removeDatabase.
QSqlDatabase open(const QString& file, const QString& connectionName) {
  QSqlDatabase db =
      QSqlDatabase::addDatabase(QStringLiteral("QIBASE"), connectionName);
  db.setDatabaseName(file);
  db.setUserName(QStringLiteral("SYSDBA"));
  db.setConnectOptions(QStringLiteral("ISC_DPB_LC_CTYPE=UTF8"));
  db.open();
  return db;
}

// CURRENT_CONNECTION of a connection, as MON$ATTACHMENTS names it.
static QString attachmentOf(const QSqlDatabase& db) {
  QSqlQuery q(db);
  if (!q.exec(QStringLiteral("SELECT CURRENT_CONNECTION FROM RDB$DATABASE")) || !q.next())
    return {};
  return q.value(0).toString();
}

// Opens its own connection on the same file. program_ is read through the program's connection and
// stays empty if that query fails.
OtherWorkstation::OtherWorkstation(const QSqlDatabase& program, const QString& connectionName)
    : name_(connectionName),
      db_(open(program.databaseName(), connectionName)),
      program_(attachmentOf(program)) {}

OtherWorkstation::~OtherWorkstation() {
  db_.close();
  // Drops this copy of the connection before removing it by name, so that Qt does not find the
  // connection still in use.
  db_ = QSqlDatabase();
  QSqlDatabase::removeDatabase(name_);
}

QString OtherWorkstation::errorText() const { return db_.lastError().text(); }

QString OtherWorkstation::save(const QString& sql) {
  QSqlQuery q(db_);
  return q.exec(sql) ? QStringLiteral("saved") : q.lastError().text();
}

int OtherWorkstation::programsOpenTransactions() {
  QSqlQuery q(db_);
  // If the attachment number is empty, the statement is incomplete; it then fails and -1 is
  // returned.
  if (!q.exec(QStringLiteral("SELECT COUNT(*) FROM MON$TRANSACTIONS WHERE MON$ATTACHMENT_ID = ") +
              program_) ||
      !q.next())
    return -1;
  return q.value(0).toInt();
}

void OtherWorkstation::programReconnected(const QSqlDatabase& program) {
  program_ = attachmentOf(program);
}

}  // namespace testdb
