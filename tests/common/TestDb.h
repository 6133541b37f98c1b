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

}  // namespace testdb
