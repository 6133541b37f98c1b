// The date picker bound to a field: the date it shows for NULL, the zero
// date and dates before MinDate, the tick box standing for an empty date,
// and what a user's change writes (and that it writes nothing while the
// row is not edited, nor when the picker only shows the field).

#include <QCheckBox>
#include <QSignalSpy>
#include <QtTest>

#include "ControlsDb.h"
#include "DBDateTimePicker.h"
#include "NaploDataSet.h"

using platform::ClientDataSet;

namespace {
const QString kConn = QStringLiteral("tst_dbdatetimepicker");
const QDate kZero(1899, 12, 30);

void showPicker(TDBDateTimePicker& picker) {
  picker.resize(170, 26);
  picker.show();
  QVERIFY(QTest::qWaitForWindowExposed(&picker));
  picker.setFocus();
  picker.setCurrentSection(QDateTimeEdit::DaySection);
}
}  // namespace

class TestDBDateTimePicker : public QObject {
  Q_OBJECT

 private:
  controlsdb::Fixture db_;

 private slots:
  void initTestCase() {
    QLocale::setDefault(QLocale(QLocale::Hungarian, QLocale::Hungary));
    QString err;
    QVERIFY2(db_.init(kConn, &err), qPrintable(err));
  }
  void cleanupTestCase() { db_.close(); }

  void showsTheField_data() {
    QTest::addColumn<int>("row");
    QTest::addColumn<QString>("field");
    QTest::addColumn<QDate>("minDate");
    QTest::addColumn<QDateTime>("shown");
    QTest::addColumn<bool>("ticked");
    const QDate noMin;  // the default, the zero date
    QTest::newRow("a date") << 1 << "DATUM" << noMin << QDateTime(QDate(2023, 3, 10), QTime(0, 0)) << true;
    QTest::newRow("NULL") << 1 << "KILEPES" << noMin << QDateTime(kZero, QTime(0, 0)) << false;
    QTest::newRow("the zero date") << 2 << "KILEPES" << noMin << QDateTime(kZero, QTime(0, 0)) << false;
    QTest::newRow("leap day") << 3 << "KILEPES" << noMin << QDateTime(QDate(2024, 2, 29), QTime(0, 0)) << true;
    QTest::newRow("before the zero date") << 3 << "DATUM" << noMin << QDateTime(kZero, QTime(0, 0)) << true;
    QTest::newRow("before MinDate")
        << 1 << "DATUM" << QDate(2024, 1, 1) << QDateTime(QDate(2024, 1, 1), QTime(0, 0)) << true;
    QTest::newRow("date and time") << 3 << "IDOPONT" << noMin << QDateTime(QDate(2024, 2, 29), QTime(17, 45)) << true;
    QTest::newRow("NULL date and time") << 2 << "IDOPONT" << noMin << QDateTime(kZero, QTime(0, 0)) << false;
  }
  void showsTheField() {
    QFETCH(int, row);
    QFETCH(QString, field);
    QFETCH(QDate, minDate);
    QFETCH(QDateTime, shown);
    QFETCH(bool, ticked);
    ClientDataSet ds;
    declareNaplo(ds, kConn);
    ds.open();
    TDBDateTimePicker picker;
    if (minDate.isValid()) picker.setMinDate(minDate);
    picker.setDataSet(&ds);
    picker.setDataField(field);
    picker.setShowCheckbox(true);  // after binding, as a sheet may do
    ds.setRecNo(row);
    QCOMPARE(picker.dateTime(), shown);
    QCOMPARE(picker.Checked(), ticked);
    QCOMPARE(picker.checkBox()->isChecked(), ticked);
  }

  void followsTheCursorWithoutWriting() {
    ClientDataSet ds;
    declareNaplo(ds, kConn);
    TDBDateTimePicker picker;
    picker.setShowCheckbox(true);
    picker.setDataField(QStringLiteral("KILEPES"));
    picker.setDataSet(&ds);
    QSignalSpy edited(&picker, &TDateTimePicker::edited);
    ds.open();
    QVERIFY(!picker.Checked());
    ds.last();
    QCOMPARE(picker.date(), QDate(2024, 2, 29));
    QVERIFY(picker.Checked());
    ds.edit();
    ds.fieldByName("KILEPES").clear();  // set in code
    QVERIFY(!picker.Checked());
    QCOMPARE(picker.date(), kZero);
    QVERIFY(ds.fieldByName("KILEPES").isNull());
    ds.cancel();
    QCOMPARE(picker.date(), QDate(2024, 2, 29));
    QCOMPARE(edited.count(), 0);
    QCOMPARE(ds.changeCount(), 0);
  }

  void tickBoxWritesNullAndTheDate() {
    ClientDataSet ds;
    declareNaplo(ds, kConn);
    ds.open();
    ds.setRecNo(3);
    TDBDateTimePicker picker;
    picker.setDataSet(&ds);
    picker.setDataField(QStringLiteral("KILEPES"));
    picker.setShowCheckbox(true);
    showPicker(picker);
    QSignalSpy edited(&picker, &TDateTimePicker::edited);

    ds.edit();
    QTest::mouseClick(picker.checkBox(), Qt::LeftButton);  // untick: no date
    QVERIFY(!picker.Checked());
    QVERIFY(ds.fieldByName("KILEPES").isNull());
    QTest::mouseClick(picker.checkBox(), Qt::LeftButton);  // tick: the date shown
    QCOMPARE(ds.fieldByName("KILEPES").value(), QVariant(QDate(2024, 2, 29)));
    QTest::mouseClick(picker.checkBox(), Qt::LeftButton);
    QVERIFY(ds.fieldByName("KILEPES").isNull());
    // choosing a date ticks the box and writes the date
    QTest::keyClick(&picker, Qt::Key_Down);
    QVERIFY(picker.Checked());
    QCOMPARE(ds.fieldByName("KILEPES").value(), QVariant(QDate(2024, 2, 28)));
    QCOMPARE(edited.count(), 4);
    ds.post();
    QCOMPARE(ds.fieldByName("KILEPES").asDate(), QDate(2024, 2, 28));

    // a row with the zero date: ticking gives the date shown, never NULL
    ds.setRecNo(2);
    QVERIFY(!picker.Checked());
    ds.edit();
    QTest::mouseClick(picker.checkBox(), Qt::LeftButton);
    QCOMPARE(ds.fieldByName("KILEPES").value(), QVariant(kZero));
    ds.cancel();
  }

  // Enter confirms the sheet the picker is on; it does not choose the date
  // shown: an empty date (NULL or the zero date) stays as it was, with the
  // tick box or without, and so does a date (no edit is reported).
  void enterChoosesNothing_data() {
    QTest::addColumn<int>("row");
    QTest::addColumn<bool>("tickBox");
    QTest::newRow("NULL, tick box") << 1 << true;
    QTest::newRow("NULL, no tick box") << 1 << false;
    QTest::newRow("the zero date, tick box") << 2 << true;
    QTest::newRow("a date, no tick box") << 3 << false;
  }
  void enterChoosesNothing() {
    QFETCH(int, row);
    QFETCH(bool, tickBox);
    ClientDataSet ds;
    declareNaplo(ds, kConn);
    ds.open();
    ds.setRecNo(row);
    const QVariant before = ds.fieldByName("KILEPES").value();
    TDBDateTimePicker picker;
    picker.setDataSet(&ds);
    picker.setDataField(QStringLiteral("KILEPES"));
    picker.setShowCheckbox(tickBox);
    showPicker(picker);
    const bool ticked = picker.Checked();
    QSignalSpy edited(&picker, &TDateTimePicker::edited);

    ds.edit();
    for (Qt::Key key : {Qt::Key_Return, Qt::Key_Enter}) {
      picker.setCurrentSection(QDateTimeEdit::YearSection);
      QTest::keyClick(&picker, key);
      picker.setCurrentSection(QDateTimeEdit::DaySection);
      QTest::keyClick(&picker, key);
    }
    QCOMPARE(edited.count(), 0);
    QCOMPARE(picker.Checked(), ticked);
    QCOMPARE(ds.fieldByName("KILEPES").value(), before);
    ds.cancel();
  }

  void withoutTickBoxTheDateIsWritten() {
    ClientDataSet ds;
    declareNaplo(ds, kConn);
    ds.open();
    TDBDateTimePicker picker;
    picker.setDataSet(&ds);
    picker.setDataField(QStringLiteral("DATUM"));
    showPicker(picker);

    // browsing: the picker moves, the row does not
    QTest::keyClick(&picker, Qt::Key_Up);
    QCOMPARE(picker.date(), QDate(2023, 3, 11));
    QCOMPARE(ds.fieldByName("DATUM").asDate(), QDate(2023, 3, 10));
    QCOMPARE(ds.state(), ClientDataSet::State::Browse);
    ds.next();
    ds.prior();
    QCOMPARE(picker.date(), QDate(2023, 3, 10));

    ds.edit();
    QTest::keyClick(&picker, Qt::Key_Up);
    QCOMPARE(ds.fieldByName("DATUM").asDate(), QDate(2023, 3, 11));
    picker.setCurrentSection(QDateTimeEdit::MonthSection);
    QTest::keyClick(&picker, Qt::Key_Up);
    QCOMPARE(ds.fieldByName("DATUM").asDate(), QDate(2023, 4, 11));
    picker.setDate(QDate(2020, 1, 1));  // in code: not written
    QCOMPARE(ds.fieldByName("DATUM").asDate(), QDate(2023, 4, 11));
    ds.cancel();
    QCOMPARE(picker.date(), QDate(2023, 3, 10));
  }

  void dateTimeFieldKeepsItsTime() {
    ClientDataSet ds;
    declareNaplo(ds, kConn);
    ds.open();
    TDBDateTimePicker picker;
    picker.setDataSet(&ds);
    picker.setDataField(QStringLiteral("IDOPONT"));
    showPicker(picker);
    ds.edit();
    QTest::keyClick(&picker, Qt::Key_Up);
    QCOMPARE(ds.fieldByName("IDOPONT").asDateTime(), QDateTime(QDate(2023, 3, 11), QTime(8, 30)));
    ds.cancel();
  }
};

QTEST_MAIN(TestDBDateTimePicker)
#include "tst_dbdatetimepicker.moc"
