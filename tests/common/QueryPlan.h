#pragma once
// The plan the database chooses for a statement, as isql's SET PLAN shows
// it ("PLAN JOIN (U NATURAL, N INDEX (IDX_NAPLO6))"): the statement is
// prepared on the connection's attachment, never run. Named parameters
// (":NAME") are allowed; they stay unbound.
//
//   const QString plan = queryplan::Plan(dm->database(), sql);
//   QVERIFY2(!plan.contains("IDX_NAPLO5"), qPrintable(plan));

#include <QSqlDatabase>
#include <QString>

namespace queryplan {

// The plan text, simplified to single blanks; throws std::runtime_error
// with the server's message when the statement cannot be prepared.
QString Plan(const QSqlDatabase& db, const QString& sql);

}  // namespace queryplan
