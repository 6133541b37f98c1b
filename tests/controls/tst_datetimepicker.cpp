// The plain date picker: its zero date, the time of day it keeps, the tick
// box, and user changes told apart from changes made in code.

#include <QApplication>
#include <QCalendarWidget>
#include <QCheckBox>
#include <QLineEdit>
#include <QSignalSpy>
#include <QtTest>

#include "DateTimePicker.h"

namespace {

class CountingPicker : public TDateTimePicker {
 public:
  using TDateTimePicker::TDateTimePicker;
  int changes = 0;

 protected:
  void Change() override {
    ++changes;
    TDateTimePicker::Change();
  }
};

}  // namespace

class TestDateTimePicker : public QObject {
  Q_OBJECT

 private Q_SLOTS:
  void initTestCase() {
    QLocale::setDefault(QLocale(QLocale::Hungarian, QLocale::Hungary));
  }

  void zeroDateIsTheEarliest() {
    TDateTimePicker picker;
    QCOMPARE(TDateTimePicker::ZeroDate(), QDate(1899, 12, 30));
    QCOMPARE(picker.MinDate(), QDate(1899, 12, 30));
    picker.setDate(QDate(1850, 5, 5));
    QCOMPARE(picker.date(), QDate(1899, 12, 30));
  }

  void showsTheShortDateFormat() {
    TDateTimePicker picker;
    picker.setDate(QDate(2024, 2, 29));
    QCOMPARE(picker.text(), QStringLiteral("2024. 02. 29."));
  }

  void settingTheDateKeepsTheTimeOfDay() {
    TDateTimePicker picker;
    picker.setDateTime(QDateTime(QDate(2020, 1, 1), QTime(18, 38, 57, 640)));
    picker.setDate(QDate(2021, 5, 5));
    QCOMPARE(picker.dateTime(), QDateTime(QDate(2021, 5, 5), QTime(18, 38, 57, 640)));
  }

  void userChangeToldFromCodeChange() {
    CountingPicker picker;
    QSignalSpy edited(&picker, &TDateTimePicker::edited);
    QSignalSpy any(&picker, &QDateTimeEdit::dateTimeChanged);
    picker.setDate(QDate(2023, 3, 10));
    QCOMPARE(any.count(), 1);
    QCOMPARE(edited.count(), 0);
    QCOMPARE(picker.changes, 0);

    picker.setCurrentSection(QDateTimeEdit::DaySection);
    QTest::keyClick(&picker, Qt::Key_Up);
    QCOMPARE(picker.date(), QDate(2023, 3, 11));
    QCOMPARE(edited.count(), 1);
    QCOMPARE(picker.changes, 1);

    QTest::keyClick(&picker, Qt::Key_Down);
    QCOMPARE(picker.date(), QDate(2023, 3, 10));
    QCOMPARE(edited.count(), 2);
  }

  void tickBox() {
    CountingPicker picker;
    picker.resize(160, 26);
    picker.setShowCheckbox(true);
    picker.setChecked(false);  // in code: not a user change
    QVERIFY(!picker.Checked());
    QCOMPARE(picker.changes, 0);
    picker.show();
    QVERIFY(QTest::qWaitForWindowExposed(&picker));

    QTest::mouseClick(picker.checkBox(), Qt::LeftButton);
    QVERIFY(picker.Checked());
    QCOMPARE(picker.changes, 1);

    QTest::mouseClick(picker.checkBox(), Qt::LeftButton);
    QVERIFY(!picker.Checked());
    QCOMPARE(picker.changes, 2);

    // Choosing a date ticks the box again.
    picker.setCurrentSection(QDateTimeEdit::DaySection);
    QTest::keyClick(&picker, Qt::Key_Up);
    QVERIFY(picker.Checked());
    QCOMPARE(picker.changes, 3);
  }

  void calendarPickAndCloseUp() {
    CountingPicker picker;
    picker.setDate(QDate(2024, 2, 10));
    QSignalSpy closed(&picker, &TDateTimePicker::closeUp);
    QSignalSpy edited(&picker, &TDateTimePicker::edited);
    picker.show();
    QVERIFY(QTest::qWaitForWindowExposed(&picker));

    QCalendarWidget* cal = picker.calendarWidget();
    QVERIFY(cal);
    // The drop-down button at the right end opens the calendar.
    QTest::mouseClick(&picker, Qt::LeftButton, {}, QPoint(picker.width() - 6, picker.height() / 2));
    QTRY_VERIFY(cal->isVisible());
    QTest::keyClick(cal->focusWidget() ? cal->focusWidget() : cal, Qt::Key_Right);
    QTest::keyClick(cal->focusWidget() ? cal->focusWidget() : cal, Qt::Key_Return);
    QTRY_VERIFY(!cal->isVisible());
    QCOMPARE(picker.date(), QDate(2024, 2, 11));
    QCOMPARE(closed.count(), 1);
    QCOMPARE(edited.count(), 1);
    QCOMPARE(picker.changes, 1);
  }
};

QTEST_MAIN(TestDateTimePicker)
#include "tst_datetimepicker.moc"
