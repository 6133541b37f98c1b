#pragma once
// Dates typed into a date picker key by key, the way a clerk types them:
// the keys (a Tab written as '\t', a Backspace as '\b') and the year, month
// and day they stand for, which may be no date at all. A part not typed
// keeps the value the picker showed (Start()). Shared by the picker's own
// test and the sweeps over the program's forms and sheets.
//
//   picker->setDate(datetyping::Start());
//   picker->setFocus(Qt::TabFocusReason);      // as Tab brings the clerk in
//   datetyping::Type(QString::fromLatin1(c.keys));
//   datetyping::Leave(picker);                 // Tab to the next control
//   switch (datetyping::Expected(c, picker->MinDate(), picker->maximumDate())) ...

#include <QApplication>
#include <QDate>
#include <QString>
#include <QtTest>
#include <vector>

namespace datetyping {

struct Case {
  const char* name;
  const char* keys;
  int year, month, day;
};

// What the picker shows before the clerk types.
inline QDate Start() { return QDate(2001, 3, 4); }

inline const std::vector<Case>& Cases() {
  static const std::vector<Case> cases = {
      {"year Tab month Tab day", "2025\t02\t14", 2025, 2, 14},
      {"the separator the control shows", "2025.02.14", 2025, 2, 14},
      {"as the control shows it, blanks too", "2025. 02. 14.", 2025, 2, 14},
      {"hyphens, a one-digit month", "2025-2-14", 2025, 2, 14},
      {"slashes", "2025/02/14", 2025, 2, 14},
      {"no separator", "20250214", 2025, 2, 14},
      {"one-digit month and day", "2025.1.5", 2025, 1, 5},
      {"one-digit month and day, Tabs", "2025\t1\t5", 2025, 1, 5},
      {"a one-digit day then a separator", "2025.03.7.", 2025, 3, 7},
      {"a month of two digits from 1", "2025.11.30", 2025, 11, 30},
      {"a one-digit month then Tab", "2025\t1\t14", 2025, 1, 14},
      {"leap day", "2024.02.29", 2024, 2, 29},
      {"the year only", "2025\t", 2025, 3, 4},
      {"year and month", "2025.2", 2025, 2, 4},
      {"the month skipped with a second Tab", "2025\t\t14", 2025, 3, 14},
      {"a digit taken back with Backspace", "2026\b5.02.14", 2025, 2, 14},
      {"impossible day", "20250230", 2025, 2, 30},
      {"impossible day, Tabs", "2025\t02\t30", 2025, 2, 30},
      {"impossible day, separators", "2025.02.30", 2025, 2, 30},
      {"no leap year", "2023.02.29", 2023, 2, 29},
      {"April 31", "2025.04.31", 2025, 4, 31},
      {"month 13", "2025.13.01", 2025, 13, 1},
      {"month 0", "2025.00.10", 2025, 0, 10},
      {"day 0", "2025.02.00", 2025, 2, 0},
      {"the day before the earliest", "1899.12.29", 1899, 12, 29},
      {"the earliest", "1899.12.30", 1899, 12, 30},
      {"a two-digit year", "25.02.14", 25, 2, 14},
  };
  return cases;
}

// The same for a picker of a month ("yyyy MMMM"): the day stays the one
// it showed. A month of 0 stands for a refused one.
struct MonthCase {
  const char* name;
  const char* keys;
  int year, month;
};

inline const std::vector<MonthCase>& MonthCases() {
  static const std::vector<MonthCase> cases = {
      {"Tab between", "2025\t02", 2025, 2},
      {"a separator, one digit", "2025.2", 2025, 2},
      {"no separator", "202511", 2025, 11},
      {"a separator after the month", "2025.11.", 2025, 11},
      {"month 13", "2025.13", 0, 0},
  };
  return cases;
}

// Sends the keys to the widget with the keyboard focus, one by one.
inline void Type(const QString& keys) {
  for (const QChar ch : keys) {
    QWidget* focus = QApplication::focusWidget();
    QVERIFY(focus);
    if (ch == u'\t')
      QTest::keyClick(focus, Qt::Key_Tab);
    else if (ch == u'\b')
      QTest::keyClick(focus, Qt::Key_Backspace);
    else
      QTest::keyClick(focus, ch.toLatin1());
  }
}

// Tab until the next control has the focus, as the clerk goes on (a Tab
// within the picker moves to its next part first).
inline void Leave(QWidget* picker) {
  for (int i = 0; i < 5; ++i) {
    QWidget* focus = QApplication::focusWidget();
    if (!focus || (focus != picker && !picker->isAncestorOf(focus))) return;
    QTest::keyClick(focus, Qt::Key_Tab);
  }
  QFAIL("the picker keeps the focus");
}

enum class Outcome { Stored, Impossible, OutOfRange };

// What a picker taking dates from `earliest` to `latest` does with it.
inline Outcome Expected(const Case& c, const QDate& earliest, const QDate& latest) {
  if (!QDate::isValid(c.year, c.month, c.day)) {
    // A year before year 1 (no date at all) lies outside every range.
    return c.year < 1 && c.month >= 1 && c.month <= 12 && c.day >= 1 && c.day <= 31
               ? Outcome::OutOfRange
               : Outcome::Impossible;
  }
  const QDate d(c.year, c.month, c.day);
  return d < earliest || d > latest ? Outcome::OutOfRange : Outcome::Stored;
}

// The date typed, as the message shows it ("2025. 02. 30.").
inline QString Shown(const Case& c) {
  return QStringLiteral("%1. %2. %3.")
      .arg(c.year, 4, 10, QLatin1Char('0'))
      .arg(c.month, 2, 10, QLatin1Char('0'))
      .arg(c.day, 2, 10, QLatin1Char('0'));
}

}  // namespace datetyping
