// The plain date picker: its zero date, the time of day it keeps, the tick
// box, and user changes told apart from changes made in code.

#include <QApplication>
#include <QCalendarWidget>
#include <QCheckBox>
#include <QDialog>
#include <QLabel>
#include <QLineEdit>
#include <QVBoxLayout>
#include <QSignalSpy>
#include <QTabBar>
#include <QTabWidget>
#include <QtTest>

#include "DataErrors.h"
#include "DateTimePicker.h"
#include "DateTyping.h"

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

// A picker with its label and a control after it, in a window of its own.
struct LabelledPicker {
  QDialog host;
  CountingPicker* picker = new CountingPicker(&host);
  QLineEdit* next = new QLineEdit(&host);

  explicit LabelledPicker(const QString& label) {
    auto* caption = new QLabel(label, &host);
    caption->setBuddy(picker);
    auto* layout = new QVBoxLayout(&host);
    layout->addWidget(caption);
    layout->addWidget(picker);
    layout->addWidget(next);
  }
  // Shows the window active, the picker entered with Tab (its first part
  // in front).
  bool ShowFocused() {
    host.show();
    QApplication::setActiveWindow(&host);
    if (!QTest::qWaitForWindowActive(&host)) return false;
    picker->setFocus(Qt::TabFocusReason);
    return picker->hasFocus();
  }
};

}  // namespace

class TestDateTimePicker : public QObject {
  Q_OBJECT

 private Q_SLOTS:
  void initTestCase() {
    QLocale::setDefault(QLocale(QLocale::Hungarian, QLocale::Hungary));
  }

  // A date typed part by part, with ".", "-", "/", blanks or Tab between
  // the parts or nothing, is the date the picker holds: a complete part
  // moves on by itself and a separator or Tab right after it does not skip
  // the next part; an impossible date, or one outside the picker's range,
  // is refused with a message naming the field and never turned into
  // another date (the picker keeps the date it had), and nothing typed
  // falls into the next control.
  void typedDatesAreTheDatesStored_data() {
    QTest::addColumn<int>("row");
    const auto& cases = datetyping::Cases();
    for (int i = 0; i < int(cases.size()); ++i) QTest::newRow(cases[size_t(i)].name) << i;
  }
  void typedDatesAreTheDatesStored() {
    QFETCH(int, row);
    const datetyping::Case& c = datetyping::Cases()[size_t(row)];
    LabelledPicker form(QStringLiteral("Születési dátum:"));
    CountingPicker* picker = form.picker;
    QLineEdit* next = form.next;
    picker->setDateTime(QDateTime(datetyping::Start(), QTime(18, 38, 57)));
    QVERIFY(form.ShowFocused());
    DataErrors told;
    datetyping::Type(QString::fromLatin1(c.keys));
    datetyping::Leave(picker);
    QCOMPARE(next->text(), QString());  // nothing fell into the next control
    switch (datetyping::Expected(c, picker->MinDate(), picker->maximumDate())) {
      case datetyping::Outcome::Stored:
        QCOMPARE(told.messages, QStringList());
        QCOMPARE(picker->dateTime(),
                 QDateTime(QDate(c.year, c.month, c.day), QTime(18, 38, 57)));
        QCOMPARE(picker->changes > 0, QDate(c.year, c.month, c.day) != datetyping::Start());
        QCOMPARE(QApplication::focusWidget(), static_cast<QWidget*>(next));
        break;
      case datetyping::Outcome::Impossible:
        QCOMPARE(told.messages, QStringList{QStringLiteral("Születési dátum: %1 nem létező dátum!")
                                                .arg(datetyping::Shown(c))});
        QCOMPARE(picker->date(), datetyping::Start());
        QCOMPARE(picker->changes, 0);
        break;
      case datetyping::Outcome::OutOfRange:
        QCOMPARE(told.messages,
                 QStringList{QStringLiteral("Születési dátum: a megadott dátum (%1) nem esik "
                                            "1899. 12. 30. és 9999. 12. 31. közé!")
                                 .arg(datetyping::Shown(c))});
        QCOMPARE(picker->date(), datetyping::Start());
        QCOMPARE(picker->changes, 0);
        break;
    }
    QCOMPARE(picker->text(), picker->date().toString(QStringLiteral("yyyy. MM. dd.")));
  }

  // The month picker ("yyyy MMMM") takes its two parts the same way.
  void typedMonths_data() {
    QTest::addColumn<int>("row");
    const auto& cases = datetyping::MonthCases();
    for (int i = 0; i < int(cases.size()); ++i) QTest::newRow(cases[size_t(i)].name) << i;
  }
  void typedMonths() {
    QFETCH(int, row);
    const datetyping::MonthCase& c = datetyping::MonthCases()[size_t(row)];
    LabelledPicker form(QStringLiteral("Hónap:"));
    CountingPicker* picker = form.picker;
    QLineEdit* next = form.next;
    picker->setDisplayFormat(QStringLiteral("yyyy MMMM"));
    picker->setDate(datetyping::Start());
    QVERIFY(form.ShowFocused());
    DataErrors told;
    datetyping::Type(QString::fromLatin1(c.keys));
    datetyping::Leave(picker);
    QCOMPARE(next->text(), QString());
    if (c.month != 0) {
      QCOMPARE(picker->date(), QDate(c.year, c.month, datetyping::Start().day()));
      QCOMPARE(told.messages, QStringList());
    } else {
      QCOMPARE(picker->date(), datetyping::Start());
      QCOMPARE(told.messages, QStringList{QStringLiteral("Hónap: 2025. 13. nem létező dátum!")});
    }
  }

  // A date being typed when its page is turned away (a click on another
  // tab, Ctrl+Tab) is taken as typed, or refused with a message, as when
  // the clerk leaves the picker any other way; closing the window drops it.
  void aDateBeingTypedWhenItsPageTurns_data() {
    QTest::addColumn<QString>("keys");
    QTest::addColumn<QDate>("taken");  // invalid: refused
    QTest::newRow("a one-digit day") << QStringLiteral("2025.02.1") << QDate(2025, 2, 1);
    QTest::newRow("a one-digit month") << QStringLiteral("2025.1") << QDate(2025, 1, 4);
    QTest::newRow("the year only") << QStringLiteral("2024") << QDate(2024, 3, 4);
    QTest::newRow("before the earliest") << QStringLiteral("1899.1") << QDate();
  }
  void aDateBeingTypedWhenItsPageTurns() {
    QFETCH(QString, keys);
    QFETCH(QDate, taken);
    QDialog host;
    auto* pages = new QTabWidget(&host);
    auto* first = new QWidget;
    auto* caption = new QLabel(QStringLiteral("Születési dátum:"), first);
    auto* picker = new CountingPicker(first);
    caption->setBuddy(picker);
    auto* firstLayout = new QVBoxLayout(first);
    firstLayout->addWidget(caption);
    firstLayout->addWidget(picker);
    auto* second = new QWidget;
    (new QVBoxLayout(second))->addWidget(new QLineEdit(second));
    pages->addTab(first, QStringLiteral("Általános"));
    pages->addTab(second, QStringLiteral("Egyéb"));
    (new QVBoxLayout(&host))->addWidget(pages);
    picker->setDate(datetyping::Start());
    host.show();
    QApplication::setActiveWindow(&host);
    QVERIFY(QTest::qWaitForWindowActive(&host));
    picker->setFocus(Qt::TabFocusReason);
    QVERIFY(picker->hasFocus());
    DataErrors told;
    datetyping::Type(keys);
    QCOMPARE(picker->date(), datetyping::Start());  // still being typed
    // the other tab clicked
    QTabBar* tabs = pages->tabBar();
    QTest::mouseClick(tabs, Qt::LeftButton, {}, tabs->tabRect(1).center());
    QCOMPARE(pages->currentIndex(), 1);
    QCOMPARE(picker->date(), taken.isValid() ? taken : datetyping::Start());
    QCOMPARE(told.messages.size(), taken.isValid() ? 0 : 1);
    QCOMPARE(picker->text(), picker->date().toString(QStringLiteral("yyyy. MM. dd.")));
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
