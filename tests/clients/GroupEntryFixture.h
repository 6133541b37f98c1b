#pragma once
// What the tests of the two group-entry forms share: a database with a
// small day-care month and the care rows read back as text. (Modal
// windows and widgets: ModalTest.h.)
//
// The month (March 2021), worked out by hand:
//
//   services  id  name                 SORREND  valid
//             1   Étkeztetés           2        always
//             2   Foglalkoztatás       1        always
//             3   Tanácsadás           2        always (same SORREND as 1:
//                                                the lower id comes first)
//             4   Csoportfoglalkozás   3        until 2021-03-09
//             5   Kirándulás           4        from 2021-03-15
//
//   On 2021-03-10 the columns are 2, 1, 3; over the whole of March too.
//
//   clients   id  name           TAJ        TAMOGATAS  latest BNO
//             1   Kovács Anna    111111110  1          9 (7 is older)
//             2   Bíró Béla      123456788  0          5
//             3   Ács Cecília    (none)     NULL       none
//
//   care rows (date, client, service, worker, quantity, comment)
//             2021-03-10  1  2  5  30  'eredeti'
//             2021-03-10  1  4  5  30  'megtartandó'   (service not valid)
//             2021-03-10  2  3  6  1   -               (twice)
//             2021-03-10  2  1  6  1   -
//             2021-03-11  1  2  5  30  'másnap'
//             2021-03-20  1  5  5  1   'kirándulás'    (no column in March)
//             2021-04-01  1  2  5  1   'április'

#include <QApplication>
#include <QHeaderView>
#include <QPushButton>
#include <QScrollBar>
#include <QSqlError>
#include <QTableView>
#include <QSqlQuery>
#include <QSqlRecord>
#include <QStringList>
#include <QtTest>

#include "DBGrid.h"
#include "Idoszakinput.h"
#include "ModalTest.h"
#include "Udm.h"
#include "Ugyfelinput.h"

namespace groupentry {

inline QStringList SeedStatements() {
  return {
      "DELETE FROM NAPLO",
      "DELETE FROM UGYFELBNO",
      "DELETE FROM SZOLGALTATAS",
      "DELETE FROM UGYFEL",
      "INSERT INTO SZOLGALTATAS (ID_SZOLGALTATAS, NEV, SORREND) VALUES (1, 'Étkeztetés', 2)",
      "INSERT INTO SZOLGALTATAS (ID_SZOLGALTATAS, NEV, SORREND) VALUES (2, 'Foglalkoztatás', 1)",
      "INSERT INTO SZOLGALTATAS (ID_SZOLGALTATAS, NEV, SORREND) VALUES (3, 'Tanácsadás', 2)",
      "INSERT INTO SZOLGALTATAS (ID_SZOLGALTATAS, NEV, SORREND, DATUM2) "
      "VALUES (4, 'Csoportfoglalkozás', 3, '2021-03-09')",
      "INSERT INTO SZOLGALTATAS (ID_SZOLGALTATAS, NEV, SORREND, DATUM1) "
      "VALUES (5, 'Kirándulás', 4, '2021-03-15')",
      "INSERT INTO UGYFEL (ID_UGYFEL, NEV, TAJSZAM, TAMOGATAS, BELEPES) "
      "VALUES (1, 'Kovács Anna', '111111110', 1, '2020-01-01')",
      "INSERT INTO UGYFEL (ID_UGYFEL, NEV, TAJSZAM, TAMOGATAS, BELEPES) "
      "VALUES (2, 'Bíró Béla', '123456788', 0, '2020-01-01')",
      "INSERT INTO UGYFEL (ID_UGYFEL, NEV, TAJSZAM, TAMOGATAS, BELEPES) "
      "VALUES (3, 'Ács Cecília', NULL, NULL, '2020-01-01')",
      "INSERT INTO UGYFELBNO (ID_UGYFEL, ID_BNO, KEZDET) VALUES (1, 7, '2020-01-01')",
      "INSERT INTO UGYFELBNO (ID_UGYFEL, ID_BNO, KEZDET) VALUES (1, 9, '2021-01-01')",
      "INSERT INTO UGYFELBNO (ID_UGYFEL, ID_BNO, KEZDET) VALUES (2, 5, '2019-05-01')",
      "INSERT INTO NAPLO (DATUM, ID_UGYFEL, ID_SZOLGALTATAS, ID_ALKALMAZOTT, ID_BNO, MENNYISEG, "
      "COMMENT) VALUES ('2021-03-10', 1, 2, 5, 7, 30, 'eredeti')",
      "INSERT INTO NAPLO (DATUM, ID_UGYFEL, ID_SZOLGALTATAS, ID_ALKALMAZOTT, ID_BNO, MENNYISEG, "
      "COMMENT) VALUES ('2021-03-10', 1, 4, 5, 7, 30, 'megtartandó')",
      "INSERT INTO NAPLO (DATUM, ID_UGYFEL, ID_SZOLGALTATAS, ID_ALKALMAZOTT, ID_BNO, MENNYISEG) "
      "VALUES ('2021-03-10', 2, 3, 6, 5, 1)",
      "INSERT INTO NAPLO (DATUM, ID_UGYFEL, ID_SZOLGALTATAS, ID_ALKALMAZOTT, ID_BNO, MENNYISEG) "
      "VALUES ('2021-03-10', 2, 3, 6, 5, 1)",
      "INSERT INTO NAPLO (DATUM, ID_UGYFEL, ID_SZOLGALTATAS, ID_ALKALMAZOTT, ID_BNO, MENNYISEG) "
      "VALUES ('2021-03-10', 2, 1, 6, 5, 1)",
      "INSERT INTO NAPLO (DATUM, ID_UGYFEL, ID_SZOLGALTATAS, ID_ALKALMAZOTT, ID_BNO, MENNYISEG, "
      "COMMENT) VALUES ('2021-03-11', 1, 2, 5, 7, 30, 'másnap')",
      "INSERT INTO NAPLO (DATUM, ID_UGYFEL, ID_SZOLGALTATAS, ID_ALKALMAZOTT, ID_BNO, MENNYISEG, "
      "COMMENT) VALUES ('2021-03-20', 1, 5, 5, 7, 1, 'kirándulás')",
      "INSERT INTO NAPLO (DATUM, ID_UGYFEL, ID_SZOLGALTATAS, ID_ALKALMAZOTT, ID_BNO, MENNYISEG, "
      "COMMENT) VALUES ('2021-04-01', 1, 2, 5, 7, 1, 'április')",
  };
}

// The group entries opened as the main window opens them, the program's
// choosers answered: the day chosen in the period chooser; or the month,
// then the client in the client picker (after the client's window the
// picker asks for the next client, and is given up).
inline void AnswerTheDay(const QDate& day) {
  whenModal([day](QWidget* chooser) {
    formIdoszakInput->pickerDatum1->setDate(day);
    QTest::mouseClick(child<QPushButton>(chooser, "btnOk"), Qt::LeftButton);
  }, formIdoszakInput);
}
inline void AnswerTheMonthAndClient(const QDate& month, int client) {
  whenModal([month](QWidget* chooser) {
    formIdoszakInput->dtpDatum->setDate(month);
    QTest::mouseClick(child<QPushButton>(chooser, "btnOk"), Qt::LeftButton);
  }, formIdoszakInput);
  whenModal([client](QWidget* picker) {
    QVERIFY(dm->cdsUgyfel->locate(QStringLiteral("ID_UGYFEL"), client));
    QTest::mouseClick(child<QPushButton>(picker, "btnOk"), Qt::LeftButton);
    whenModal([](QWidget* next) { modaltest::closeWindow(next); }, formUgyfelInput);
  }, formUgyfelInput);
}

// Runs statements on dm's connection, each in a transaction of its own; the first failure
// is returned as text (empty when all ran).
inline QString Run(const QStringList& statements) {
  QSqlDatabase db = dm->database();
  for (const QString& sql : statements) {
    QSqlQuery q(db);
    if (!q.exec(sql)) return sql + QStringLiteral(": ") + q.lastError().text();
  }
  return QString();
}

// The care rows as "date|client|service|worker|bno|quantity|subsidy|comment"
// in date, client, service order; withId puts ID_NAPLO in front.
inline QStringList NaploRows(bool withId = false, const QString& where = QString()) {
  QSqlQuery q(dm->database());
  q.setForwardOnly(true);
  const QString sql =
      QStringLiteral("SELECT ID_NAPLO, DATUM, ID_UGYFEL, ID_SZOLGALTATAS, ID_ALKALMAZOTT, ID_BNO, "
                     "MENNYISEG, TAMOGATAS, COMMENT FROM NAPLO %1 "
                     "ORDER BY DATUM, ID_UGYFEL, ID_SZOLGALTATAS, ID_NAPLO")
          .arg(where.isEmpty() ? QString() : QStringLiteral("WHERE ") + where);
  if (!q.exec(sql)) return {QStringLiteral("error: ") + q.lastError().text()};
  QStringList rows;
  while (q.next()) {
    QStringList cells;
    for (int i = withId ? 0 : 1; i < q.record().count(); ++i) {
      const QVariant v = q.value(i);
      if (v.isNull())
        cells << QStringLiteral("-");
      else if (v.typeId() == QMetaType::QDate)
        cells << v.toDate().toString(Qt::ISODate);
      else if (v.typeId() == QMetaType::Double)
        cells << QString::number(v.toDouble());
      else
        cells << v.toString();
    }
    rows << cells.join(u'|');
  }
  return rows;
}

// Eight more services valid all month, so that the grids have more columns
// than their windows are wide for (11 on 10 March, 12 on 20 March).
inline QStringList ManyServices() {
  const QStringList names{"Egészségügyi alapellátás", "Mentális gondozás", "Háztartási segítség",
                          "Pszichoterápia", "Szabadidős program", "Hivatalos ügyek intézése",
                          "Gyógytorna", "Művészetterápia"};
  QStringList sql;
  for (int i = 0; i < names.size(); ++i)
    sql << QStringLiteral("INSERT INTO SZOLGALTATAS (ID_SZOLGALTATAS, NEV, SORREND) VALUES "
                          "(%1, '%2', %3)")
               .arg(6 + i)
               .arg(names[i])
               .arg(10 + i);
  return sql;
}

// Moves the current cell with the Right key to the last column of a grid
// too narrow for all its columns, and checks what the user sees there: the
// grid has scrolled, the last column lies wholly right of the fixed ones,
// and the first `frozen` columns still show at the grid's left edge, level
// with the current row.
inline void MoveToTheLastColumnKeepingTheFixedOnes(platform::DBGrid* g, int frozen) {
  QAbstractItemModel* m = g->model();
  const int last = m->columnCount() - 1;
  QVERIFY2(g->columnViewportPosition(last) + g->columnWidth(last) > g->viewport()->width(),
           "the grid is wide enough for all its columns");
  g->setFocus();
  for (int i = 0; i < m->columnCount() && g->currentIndex().column() < last; ++i)
    QTest::keyClick(g, Qt::Key_Right);
  QCOMPARE(g->currentIndex().column(), last);
  QVERIFY(g->horizontalScrollBar()->value() > 0);
  const QRect cell = g->visualRect(g->currentIndex());
  QVERIFY(cell.left() >= g->frozenWidth());
  QVERIFY(cell.right() < g->viewport()->width());

  QTableView* fixed = g->frozenView();
  QVERIFY(fixed && fixed->isVisible());
  int width = 0;
  for (int c = 0; c < frozen; ++c) width += g->columnWidth(c);
  QCOMPARE(fixed->width(), width);
  QCOMPARE(fixed->x(), g->frameWidth());
  for (int c = 0; c < m->columnCount(); ++c) QCOMPARE(fixed->isColumnHidden(c), c >= frozen);
  const int row = g->currentIndex().row();
  for (int c = 0; c < frozen; ++c) {
    const QPoint p = fixed->visualRect(m->index(row, c)).center();
    QVERIFY(fixed->viewport()->rect().contains(p));
    QCOMPARE(fixed->indexAt(p), m->index(row, c));
    QCOMPARE(p.y(), cell.center().y());  // level with the row
    // what is on the screen there is the fixed columns' view
    QCOMPARE(g->childAt(fixed->viewport()->mapTo(g, p)), fixed->viewport());
  }
}

}  // namespace groupentry
