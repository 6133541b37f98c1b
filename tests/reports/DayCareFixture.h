#pragma once
// What the day-care launchers' tests share: answering the client picker
// and the month chooser as a user would, and the main window's item of
// each day-care report. Built on LauncherFixture.h.

#include <QLineEdit>

#include "LauncherFixture.h"
#include "Nappaliinditok.h"

namespace launchertest {

// Answers the client picker: types the start of the name (when given) into
// the search box and leaves the picker with `how`.
enum class Pick { Rendben, Esc, Megse, CloseButton };
inline void answerPicker(const QString& name, Pick how = Pick::Rendben) {
  whenModal("TformUgyfelInput", [=](QDialog* d) {
    if (!name.isEmpty()) typeText(child<QLineEdit>(d, "keresMezo"), name);
    switch (how) {
      case Pick::Rendben:
        QTest::mouseClick(child<QAbstractButton>(d, "btnOk"), Qt::LeftButton);
        break;
      case Pick::Esc:
        QTest::keyClick(d, Qt::Key_Escape);
        break;
      case Pick::Megse:
        QTest::mouseClick(child<QAbstractButton>(d, "btnCancel"), Qt::LeftButton);
        break;
      case Pick::CloseButton:
        d->close();
        break;
    }
  });
}

// Answers the month chooser (mode 5): the year typed into the month
// picker, the month stepped to with the arrow keys, then `how`.
inline void answerMonth(int year, int month, Leave how = Leave::Enter) {
  whenModal("TformIdoszakInput", [=](QDialog* d) {
    TDateTimePicker* p = formIdoszakInput->dtpDatum;
    p->setFocus();
    p->setSelectedSection(QDateTimeEdit::YearSection);
    QTest::keyClicks(p, QString::number(year));
    p->setSelectedSection(QDateTimeEdit::MonthSection);
    while (p->date().month() < month) QTest::keyClick(p, Qt::Key_Up);
    while (p->date().month() > month) QTest::keyClick(p, Qt::Key_Down);
    QCOMPARE(p->date().year(), year);
    QCOMPARE(p->date().month(), month);
    switch (how) {
      case Leave::Enter: QTest::keyClick(p, Qt::Key_Return); break;
      case Leave::Esc: QTest::keyClick(p, Qt::Key_Escape); break;
      case Leave::Rendben:
        QTest::mouseClick(child<QAbstractButton>(d, "btnOk"), Qt::LeftButton);
        break;
      case Leave::Megse:
        QTest::mouseClick(child<QAbstractButton>(d, "btnCancel"), Qt::LeftButton);
        break;
      case Leave::CloseButton: d->close(); break;
    }
  });
}

inline const char* itemOf(riportinditok::DayCareReport r) {
  switch (r) {
    case riportinditok::DayCareReport::MonthlyDiary: return "Nappalielltsbanrszeslkltogatsisesemnynaplja1";
    case riportinditok::DayCareReport::YearlyDiary: return "Nappalielltsbanrszeslkltogatsisesemnynapljahavi1";
    case riportinditok::DayCareReport::YearlySummary: return "Nappalielltsbanrszeslkltogatsisesemnynapljaves1";
    case riportinditok::DayCareReport::MonthlySheet: return "Havisszestlap1";
  }
  return "";
}

}  // namespace launchertest
