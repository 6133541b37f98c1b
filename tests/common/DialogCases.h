#pragma once
// Dialogs left in every way a user can, one table of cases per test
// program: Esc (wherever the focus is), the window's close button and Enter
// on a focused "Mégse" mean "Mégse"; Enter in the box that has the focus
// and "Rendben" confirm. Each case says how its caller puts the record in
// place, opens the dialog and finishes afterwards, and which rows of the
// database it may change (see tst_dialogcancel.cpp).

#include <QAbstractButton>
#include <QApplication>
#include <QLineEdit>
#include <QMap>
#include <QSqlQuery>
#include <QSqlRecord>
#include <QStringList>
#include <QtTest>
#include <functional>

#include "ClientDataSet.h"
#include "ModalTest.h"
#include "Udm.h"

namespace dialogcases {

// The rows a statement returns, as text.
inline QString Rows(const QString& sql) {
  QSqlQuery q(dm->database());
  q.setForwardOnly(true);
  if (!q.exec(sql)) return QStringLiteral("error: ") + sql;
  QStringList rows;
  while (q.next()) {
    QStringList cells;
    for (int i = 0; i < q.record().count(); ++i) cells << q.value(i).toString();
    rows << cells.join(u'|');
  }
  return rows.join(u'\n');
}

// Types into a line edit as a user does, replacing what it holds.
inline void Retype(QWidget* dialog, const char* name, const QString& text) {
  auto* edit = child<QLineEdit>(dialog, name);
  edit->setFocus();
  edit->selectAll();
  for (QChar ch : text) {
    if (ch.unicode() < 128)
      QTest::keyClick(edit, char(ch.unicode()));
    else
      QTest::sendKeyEvent(QTest::Click, edit, Qt::Key_unknown, QString(ch), Qt::NoModifier);
  }
}

// What a caller does after a sheet on a dataset row: post and apply on
// "Rendben", cancel otherwise.
inline void Finish(platform::ClientDataSet& ds, bool chosen) {
  if (!chosen) {
    ds.cancel();
    return;
  }
  ds.post();
  QCOMPARE(ds.applyUpdates(-1), 0);
}

// One dialog: how its caller puts the record in place and opens it, what
// "Rendben" needs, what its caller does afterwards, and what of the
// database it may change.
struct Case {
  QDialog* dialog = nullptr;
  const char* cancelButton = "btnCancel";
  const char* okButton = "btnOk";
  std::function<void()> prepare = [] {};
  std::function<bool()> open;
  std::function<void()> fill = [] {};  // types a change, and what "Rendben" needs
  std::function<void(bool chosen)> finish = [](bool) {};
  std::function<QString()> probe = [] { return QString(); };
  bool hasResult = true;      // false for a dialog that answers only by what it writes
  bool okWrites = true;       // "Rendben" stores something
  bool enterConfirms = true;  // Enter in the box with the focus is "Rendben"
};

// The rows of a _data function over the cases: columns "dialog", "how"
// (see Leave) and "chosen" (whether that way means "Rendben").
inline void AddWaysOut(const QMap<QString, Case>& cases) {
  QTest::addColumn<QString>("dialog");
  QTest::addColumn<QString>("how");
  QTest::addColumn<bool>("chosen");
  for (auto it = cases.cbegin(); it != cases.cend(); ++it) {
    const QString& name = it.key();
    const QByteArray n = name.toUtf8();
    QTest::newRow(n + ": Esc") << name << "esc" << false;
    QTest::newRow(n + ": close button") << name << "close" << false;
    QTest::newRow(n + ": Enter on Mégse") << name << "enter cancel" << false;
    if (it->enterConfirms) QTest::newRow(n + ": Enter") << name << "enter" << true;
    QTest::newRow(n + ": Rendben") << name << "ok" << true;
  }
}

// Leaves the case's dialog, which is up, the way `how` names; the dialog
// must be closed afterwards.
inline void Leave(const Case& c, const QString& how) {
  QWidget* focus = QApplication::focusWidget();
  if (!focus || focus->window() != c.dialog) focus = c.dialog;
  if (how == QStringLiteral("esc")) {
    QTest::keyClick(focus, Qt::Key_Escape);
  } else if (how == QStringLiteral("close")) {
    c.dialog->close();
  } else if (how == QStringLiteral("enter cancel")) {
    auto* cancel = child<QAbstractButton>(c.dialog, c.cancelButton);
    cancel->setFocus();
    QTest::keyClick(cancel, Qt::Key_Return);
  } else if (how == QStringLiteral("enter")) {
    QTest::keyClick(focus, Qt::Key_Return);
  } else {
    child<QAbstractButton>(c.dialog, c.okButton)->click();
  }
  QVERIFY2(!c.dialog->isVisible(), "the dialog is closed");
}

}  // namespace dialogcases
