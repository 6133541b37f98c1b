/*
 * Builds a Firebird template database once from an SQL script, then hands each test a fresh file
 * copy of it under a connection name of the test's choosing. init must run first: it checks the
 * temporary folder and has testdb::createDatabase write template.fdb from script(). open copies
 * that file to a new numbered file and opens the copy, and close drops the connection again. Each
 * test changes only its own copy, so the template keeps the script's rows for the next test.
 */
#include "SampleDb.h"

#include <QFile>

#include "TestDb.h"

namespace sampledb {

// The rows are chosen for the tests. Clients 1 and 15 share a name and differ only in TAJSZAM.
// Clients 5 and 14 differ only by an accent. Client 9 has no name, client 3 has no STATUS, and
// clients 3 and 6 share an entry date. The NAPLO rows point at clients 1 and 2, so the database
// refuses to delete those two.
QString script() {
  return QStringLiteral(R"SQL(
CREATE TABLE MEGYE (
  ID_MEGYE SMALLINT NOT NULL PRIMARY KEY,
  NEV VARCHAR(30)
);
CREATE TABLE UGYFEL (
  ID_UGYFEL INTEGER NOT NULL PRIMARY KEY,
  NEV VARCHAR(40),
  TAJSZAM VARCHAR(12),
  BELEPES DATE,
  KILEPES DATE,
  NEME SMALLINT,
  STATUS SMALLINT,
  ID_MEGYE SMALLINT,
  MENNYISEG DOUBLE PRECISION,
  ORSZAG VARCHAR(20) DEFAULT 'Magyarország' NOT NULL,
  "COMMENT" VARCHAR(200)
);
CREATE TABLE NAPLO (
  ID_NAPLO INTEGER NOT NULL PRIMARY KEY,
  ID_UGYFEL INTEGER NOT NULL REFERENCES UGYFEL (ID_UGYFEL),
  DATUM DATE,
  MENNYISEG INTEGER CHECK (MENNYISEG >= 0)
);
INSERT INTO MEGYE VALUES (1, 'Budapest');
INSERT INTO MEGYE VALUES (2, 'Pest');
INSERT INTO MEGYE VALUES (3, 'Győr-Moson-Sopron');
INSERT INTO UGYFEL VALUES (1, 'Pál Péter', '111', '2018-01-10', NULL, 0, 0, 1, 10.5, 'Magyarország', 'idő: 10:30');
INSERT INTO UGYFEL VALUES (2, 'Ödön Ede', '222', '2018-03-01', '2018-06-30', 0, 1, 2, 0, 'Magyarország', NULL);
INSERT INTO UGYFEL VALUES (3, 'Ottó Oszkár', '333', '2018-07-01', NULL, 1, NULL, 1, 2.25, 'Magyarország', NULL);
INSERT INTO UGYFEL VALUES (4, 'Őze Áron', '444', '2017-12-31', '2018-07-01', 1, 2, 3, 100, 'Magyarország', NULL);
INSERT INTO UGYFEL VALUES (5, 'Ábel Anna', '555', '2019-01-01', NULL, 1, 0, NULL, NULL, 'Magyarország', NULL);
INSERT INTO UGYFEL VALUES (6, 'Abonyi Béla', NULL, '2018-07-01', '2018-07-01', 0, 1, 2, 3, 'Ausztria', NULL);
INSERT INTO UGYFEL VALUES (7, 'Utas Ubul', '777', NULL, NULL, 0, 0, 1, 7, 'Magyarország', NULL);
INSERT INTO UGYFEL VALUES (8, 'Üveges Ümit', '888', '2016-05-05', '2018-06-30', 1, 0, 2, 8, 'Magyarország', NULL);
INSERT INTO UGYFEL VALUES (9, NULL, '999', '2018-02-02', NULL, 0, 0, 1, 9, 'Magyarország', NULL);
INSERT INTO UGYFEL VALUES (10, 'Űrhajós Űr', '101', '2018-07-02', NULL, 1, 0, 3, 1, 'Magyarország', NULL);
INSERT INTO UGYFEL VALUES (11, 'Vilma Vera', '102', '2018-01-01', NULL, 1, 0, 1, 11, 'Magyarország', NULL);
INSERT INTO UGYFEL VALUES (12, 'Cseh Csaba', '103', '2018-05-05', NULL, 0, 0, 2, 12, 'Magyarország', NULL);
INSERT INTO UGYFEL VALUES (13, 'Cecei Cecil', '104', '2018-05-06', NULL, 0, 1, 3, 13, 'Magyarország', NULL);
INSERT INTO UGYFEL VALUES (14, 'Abel Anna', '105', '2018-05-07', NULL, 1, 0, 1, 14, 'Magyarország', NULL);
INSERT INTO UGYFEL VALUES (15, 'Pál Péter', '000', '2018-05-08', NULL, 0, 0, 1, 15, 'Magyarország', NULL);
INSERT INTO NAPLO VALUES (1, 1, '2018-07-01', 30);
INSERT INTO NAPLO VALUES (2, 2, '2018-07-02', 45);
)SQL");
}

bool Fixture::init(QString* error) {
  if (!dir_.isValid()) {
    // error may be null; the text is written only when the caller asked for it.
    if (error) *error = QStringLiteral("no temporary folder");
    return false;
  }
  return testdb::createDatabase(templateFile(), script(), error);
}

QString Fixture::templateFile() const { return dir_.filePath(QStringLiteral("template.fdb")); }

QSqlDatabase Fixture::open(const QString& name) {
  // ++copies_ gives every open a new file name within the fixture: the first open makes copy1.fdb,
  // the next copy2.fdb.
  const QString file = dir_.filePath(QStringLiteral("copy%1.fdb").arg(++copies_));
  // QFile::copy refuses to overwrite an existing file, so any file of that name is removed first.
  QFile::remove(file);
  QFile::copy(templateFile(), file);
  // The copy gets owner read and write, so the test's writes are not refused by the permissions it
  // inherited from the template.
  QFile(file).setPermissions(QFile::ReadOwner | QFile::WriteOwner);
  return testdb::open(file, name);
}

void Fixture::close(const QString& name) {
  {
    // The handle lives in its own scope because removeDatabase warns, and cannot release the
    // connection, while a QSqlDatabase for it still exists. Passing false stops database() from
    // opening a connection that is closed.
    QSqlDatabase db = QSqlDatabase::database(name, false);
    if (db.isValid()) db.close();
  }
  QSqlDatabase::removeDatabase(name);
}

}  // namespace sampledb
