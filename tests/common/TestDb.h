#pragma once
// Test databases: real Firebird files made with the embedded engine in a
// temporary folder.

#include <QSqlDatabase>
#include <QString>

namespace testdb {

// Folder of the project's sources (db/ scripts and the like).
QString sourceDir();

// Creates an empty database file (WIN1250 default character set) and runs
// the given script text in it with isql. Returns false with isql's output
// in *error.
bool createDatabase(const QString& file, const QString& scriptText = {},
                    QString* error = nullptr);

// Creates a database from the project's version-1 starting schema.
bool createStartingDatabase(const QString& file, QString* error = nullptr);

// Runs a script in an existing database with isql.
bool runScript(const QString& file, const QString& scriptText,
               QString* error = nullptr);

// Opens a connection of the Firebird driver on the file (UTF8 client set).
QSqlDatabase open(const QString& file, const QString& connectionName);

// A second connection to the test database the program's connection
// `program` is open on, as another workstation holds one: it saves while
// the program reads, and watches what the program's connection keeps open.
// Closed and removed with the object.
class OtherWorkstation {
 public:
  OtherWorkstation(const QSqlDatabase& program, const QString& connectionName);
  ~OtherWorkstation();
  OtherWorkstation(const OtherWorkstation&) = delete;
  OtherWorkstation& operator=(const OtherWorkstation&) = delete;

  bool isOpen() const { return db_.isOpen(); }
  QString errorText() const;
  QSqlDatabase& db() { return db_; }

  // Runs one statement, committed at once: "saved", or the database's
  // error text.
  QString save(const QString& sql);

  // The transactions the program's connection has open, as the server
  // lists them; -1 when unreadable.
  int programsOpenTransactions();

  // The program's connection as the server names it (CURRENT_CONNECTION);
  // noted again after the program's connection was opened anew.
  QString programAttachment() const { return program_; }
  void programReconnected(const QSqlDatabase& program);

 private:
  QString name_;
  QSqlDatabase db_;
  QString program_;
};

}  // namespace testdb
