/*
 * Builds the controls' test database from an SQL script in a temporary folder, then opens it under
 * a named connection. close releases that connection.
 */
#include "ControlsDb.h"

#include <QSqlError>

#include "TestDb.h"

namespace controlsdb {

namespace {
const char* const kScript = R"SQL(
CREATE TABLE DOLGOZO (
  ID_DOLGOZO INTEGER NOT NULL PRIMARY KEY,
  NEV VARCHAR(40),
  AKTIV SMALLINT
);
CREATE TABLE NAPLO (
  ID_NAPLO INTEGER NOT NULL PRIMARY KEY,
  DATUM DATE,
  KILEPES DATE,
  IDOPONT TIMESTAMP,
  MENNYISEG INTEGER,
  PERC DOUBLE PRECISION,
  MEGJEGYZES VARCHAR(40)
);
INSERT INTO DOLGOZO VALUES (7, 'Kovács Anna', 1);
INSERT INTO DOLGOZO VALUES (3, 'Szabó Béla', 0);
INSERT INTO DOLGOZO VALUES (12, NULL, 1);
INSERT INTO DOLGOZO VALUES (5, 'Ábrahám Éva', 1);
INSERT INTO DOLGOZO VALUES (9, 'Tóth Ödön', 0);
INSERT INTO DOLGOZO VALUES (4, 'Zsigmond Ágota', 1);
INSERT INTO NAPLO VALUES (1, '2023-03-10', NULL, '2023-03-10 08:30:00', 30, 10.5, 'reggel');
INSERT INTO NAPLO VALUES (2, '2023-04-01', '1899-12-30', NULL, NULL, NULL, NULL);
INSERT INTO NAPLO VALUES (3, '1850-06-15', '2024-02-29', '2024-02-29 17:45:00', 120, 2.25, 'este');
)SQL";
}  // namespace

bool Fixture::init(const QString& name, QString* error) {
  // The temporary folder could not be created, so there is nowhere to put the file.
  if (!dir_.isValid()) {
    if (error) *error = QStringLiteral("no temporary folder");
    return false;
  }
  name_ = name;
  const QString file = dir_.filePath(QStringLiteral("controls.fdb"));
  // On failure, createDatabase has already filled *error, so it is passed on unchanged.
  if (!testdb::createDatabase(file, QString::fromUtf8(kScript), error)) return false;
  const QSqlDatabase db = testdb::open(file, name);
  if (!db.isOpen() && error) *error = db.lastError().text();
  return db.isOpen();
}

void Fixture::close() {
  {
    QSqlDatabase db = QSqlDatabase::database(name_, false);
    if (db.isValid()) db.close();
  }
  QSqlDatabase::removeDatabase(name_);
}

}  // namespace controlsdb
