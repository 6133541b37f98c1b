#pragma once
// The care and event diary's figures of a period read straight from the
// care rows, for tests of the diary's procedure and its printouts to check
// against:
//
//   const carerows::Totals t = carerows::Of(db, QDate(2024, 1, 1), QDate(2024, 6, 30));
//   QVERIFY2(t.error.isEmpty(), qPrintable(t.error));
//
// The diary takes the care rows of the period whose client, code and
// worker exist. Their minutes go to the diary's columns 5..12 by the
// services' column number of the period's kind (the quarterly one before
// 2016, column 12 then staying empty; the half-yearly one from 2016); their
// events are counted when the service exists.

#include <QDate>
#include <QList>
#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>
#include <QString>

namespace carerows {

struct Totals {
  QList<double> columns = QList<double>(8, 0.0);  // the minutes of columns 5..12
  double minutes = 0;                              // the minutes of the columns together
  qint64 events = 0;
  int workers = 0;  // the workers of the care rows
  QString error;    // the database's message when a statement failed
};

inline Totals Of(const QSqlDatabase& db, const QDate& from, const QDate& to) {
  const bool quarterly = from.year() < 2016;
  const int lastColumn = quarterly ? 11 : 12;
  const QString rows = QStringLiteral(
                           "FROM NAPLO N JOIN UGYFEL U ON U.ID_UGYFEL = N.ID_UGYFEL "
                           "JOIN BNO B ON B.ID_BNO = N.ID_BNO "
                           "JOIN ALKALMAZOTT A ON A.ID_ALKALMAZOTT = N.ID_ALKALMAZOTT ") +
                       QStringLiteral("%1 WHERE N.DATUM BETWEEN '%2' AND '%3'");
  const QString period = from.toString(Qt::ISODate), end = to.toString(Qt::ISODate);
  Totals out;
  QSqlQuery q(db);
  q.setForwardOnly(true);
  if (!q.exec(QStringLiteral("SELECT %1, SUM(N.MENNYISEG), COUNT(*) ")
                  .arg(quarterly ? QStringLiteral("S.NEGYEDEVES_OSZLOPINDEX")
                                 : QStringLiteral("S.FELEVES_OSZLOPINDEX")) +
              rows.arg(QStringLiteral("JOIN SZOLGALTATAS S ON S.ID_SZOLGALTATAS = N.ID_SZOLGALTATAS"),
                       period, end) +
              QStringLiteral(" GROUP BY 1"))) {
    out.error = q.lastError().text();
    return out;
  }
  while (q.next()) {
    const int k = q.value(0).toInt();
    out.events += q.value(2).toLongLong();
    if (k < 5 || k > lastColumn) continue;
    out.columns[k - 5] += q.value(1).toDouble();
    out.minutes += q.value(1).toDouble();
  }
  if (!q.exec(QStringLiteral("SELECT COUNT(DISTINCT N.ID_ALKALMAZOTT) ") +
              rows.arg(QString(), period, end)) ||
      !q.next()) {
    out.error = q.lastError().text();
    return out;
  }
  out.workers = q.value(0).toInt();
  return out;
}

}  // namespace carerows
