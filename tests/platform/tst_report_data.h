#pragma once
// The small database behind the report tests: clients, diary rows with
// Hungarian texts, services, minutes per client and service, and a table of
// the numbers 1..300 for long lists. Made once per test program.

#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>
#include <QString>
#include <QTemporaryDir>

#include "ClientDataSet.h"
#include "TestDb.h"

namespace reporttest {

inline QString script() {
  return QStringLiteral(R"SQL(
CREATE TABLE UGYF (ID INTEGER NOT NULL PRIMARY KEY, NEV VARCHAR(40));
CREATE TABLE NAPLO (
  ID_NAPLO INTEGER NOT NULL PRIMARY KEY,
  ID_UGYFEL INTEGER,
  UGYFELNEV VARCHAR(40),
  DATUM DATE,
  MENNYISEG DOUBLE PRECISION,
  SZOLGALTATASNEV VARCHAR(40),
  "COMMENT" VARCHAR(200)
);
CREATE TABLE SZOLG (ID INTEGER NOT NULL PRIMARY KEY, NEV VARCHAR(40), SORREND INTEGER);
CREATE TABLE ORAK (ID_UGYFEL INTEGER NOT NULL, ID_SZOLG INTEGER NOT NULL, PERC INTEGER,
                   PRIMARY KEY (ID_UGYFEL, ID_SZOLG));
CREATE TABLE NUMS (N INTEGER NOT NULL PRIMARY KEY);
INSERT INTO UGYF VALUES (1, 'Őze Áron');
INSERT INTO UGYF VALUES (2, 'Kis Éva');
INSERT INTO UGYF VALUES (3, 'Nagy Ödön');
INSERT INTO UGYF VALUES (4, 'Üres Ürmös');
INSERT INTO NAPLO VALUES (1, 1, 'Őze Áron', '2018-07-01', 30, 'Gondozás', NULL);
INSERT INTO NAPLO VALUES (2, 1, 'Őze Áron', '2018-07-02', 45, 'Bevásárlás', 'Gyógyszertár és piac');
INSERT INTO NAPLO VALUES (3, 2, 'Kis Éva', '2018-07-01', 15, 'Gondozás', NULL);
INSERT INTO NAPLO VALUES (4, 3, 'Nagy Ödön', '2018-07-03', 60, 'Mosás', NULL);
INSERT INTO NAPLO VALUES (5, 3, 'Nagy Ödön', '2018-07-04', 20, 'Gondozás', NULL);
INSERT INTO NAPLO VALUES (6, 3, 'Nagy Ödön', '2018-07-05', 25.5, 'Gondozás', NULL);
INSERT INTO SZOLG VALUES (1, 'Gondozás', 1);
INSERT INTO SZOLG VALUES (2, 'Bevásárlás', 2);
INSERT INTO SZOLG VALUES (3, 'Mosás', 3);
INSERT INTO SZOLG VALUES (4, 'Takarítás', 4);
INSERT INTO ORAK VALUES (1, 1, 30);
INSERT INTO ORAK VALUES (1, 2, 45);
INSERT INTO ORAK VALUES (1, 3, 0);
INSERT INTO ORAK VALUES (1, 4, 0);
INSERT INTO ORAK VALUES (2, 1, 15);
INSERT INTO ORAK VALUES (2, 2, 0);
INSERT INTO ORAK VALUES (2, 3, 0);
INSERT INTO ORAK VALUES (2, 4, 10);
SET TERM ^ ;
EXECUTE BLOCK AS
DECLARE I INTEGER = 1;
BEGIN
  WHILE (I <= 300) DO
  BEGIN
    INSERT INTO NUMS VALUES (:I);
    I = I + 1;
  END
END^
SET TERM ; ^
)SQL");
}

// The database file, made on first use; one connection named kConn.
class Db {
 public:
  static constexpr const char* kConn = "tst_report";

  bool init(QString* error) {
    if (!dir_.isValid()) {
      *error = QStringLiteral("no temporary folder");
      return false;
    }
    const QString file = dir_.filePath(QStringLiteral("report.fdb"));
    if (!testdb::createDatabase(file, script(), error)) return false;
    QSqlDatabase db = testdb::open(file, QLatin1StringView(kConn));
    if (!db.isOpen()) {
      *error = db.lastError().text();
      return false;
    }
    return true;
  }

  static void close() {
    {
      QSqlDatabase db = QSqlDatabase::database(QLatin1StringView(kConn), false);
      if (db.isValid()) db.close();
    }
    QSqlDatabase::removeDatabase(QLatin1StringView(kConn));
  }

 private:
  QTemporaryDir dir_;
};

// A dataset over a statement of the test database.
inline void setUp(platform::ClientDataSet& ds, const QString& sql) {
  ds.setConnectionName(QLatin1StringView(Db::kConn));
  ds.setCommandText(sql);
}

// The first column of every row of a statement, as variants.
inline QVariantList column(const QString& sql) {
  QSqlQuery q(QSqlDatabase::database(QLatin1StringView(Db::kConn)));
  QVariantList out;
  if (!q.exec(sql)) qWarning("%s", qPrintable(q.lastError().text()));
  while (q.next()) out << q.value(0);
  return out;
}

}  // namespace reporttest
