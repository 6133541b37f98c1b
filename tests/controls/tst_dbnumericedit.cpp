// The number edit bound to a field: what it shows as the cursor moves, that
// typing writes only while the row is edited, and that showing the field
// never writes a rounded number back.

#include <QSignalSpy>
#include <QtTest>

#include "ControlsDb.h"
#include "DBControl.h"
#include "DBNumericEdit.h"
#include "NaploDataSet.h"

using platform::ClientDataSet;

namespace {
const QString kConn = QStringLiteral("tst_dbnumericedit");

void focusIn(QWidget* w) {
  w->show();
  QVERIFY(QTest::qWaitForWindowExposed(w));
  w->activateWindow();
  w->setFocus(Qt::OtherFocusReason);
  QTRY_VERIFY(w->hasFocus());
}
}  // namespace

class TestDBNumericEdit : public QObject {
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
    QTest::addColumn<QString>("formatum");
    QTest::addColumn<double>("ertek");
    QTest::addColumn<QString>("text");
    QTest::newRow("minutes, rounded for showing") << 1 << "PERC" << "#0 perc" << 10.5 << "11 perc";
    QTest::newRow("NULL shows 0") << 2 << "PERC" << "#0 perc" << 0.0 << "0 perc";
    QTest::newRow("integer, general format") << 3 << "MENNYISEG" << "" << 120.0 << "120";
    QTest::newRow("two decimals") << 3 << "PERC" << "#0.00" << 2.25 << "2,25";
    QTest::newRow("NULL integer") << 2 << "MENNYISEG" << "" << 0.0 << "0";
  }
  void showsTheField() {
    QFETCH(int, row);
    QFETCH(QString, field);
    QFETCH(QString, formatum);
    QFETCH(double, ertek);
    QFETCH(QString, text);
    ClientDataSet ds;
    declareNaplo(ds, kConn);
    ds.open();
    TDBNumericEdit edit;
    edit.setFormatum(formatum);
    edit.setDataSet(&ds);
    edit.setDataField(field);
    ds.setRecNo(row);
    QCOMPARE(edit.Ertek(), ertek);
    QCOMPARE(edit.text(), text);
  }

  void followsTheCursorWithoutWritingBack() {
    ClientDataSet ds;
    declareNaplo(ds, kConn);
    TDBNumericEdit edit;
    edit.setFormatum(QStringLiteral("#0 perc"));
    edit.setDataField(QStringLiteral("PERC"));
    edit.setDataSet(&ds);
    QSignalSpy edited(&edit, &TNumericEdit::ertekEdited);
    ds.open();
    QCOMPARE(edit.Ertek(), 10.5);
    ds.last();
    QCOMPARE(edit.Ertek(), 2.25);
    QCOMPARE(edit.text(), QStringLiteral("2 perc"));
    // while the row is edited, a value set in code shows, and the rounded
    // text is not read back into the field
    ds.edit();
    ds.fieldByName("PERC").setValue(7.5);
    QCOMPARE(edit.text(), QStringLiteral("8 perc"));
    QCOMPARE(edit.Ertek(), 7.5);
    QCOMPARE(ds.fieldByName("PERC").asFloat(), 7.5);
    ds.cancel();
    QCOMPARE(edit.Ertek(), 2.25);
    QCOMPARE(edited.count(), 0);
    // closed: no field, the number is 0 and the text stays
    ds.close();
    QCOMPARE(edit.Ertek(), 0.0);
    QCOMPARE(edit.text(), QStringLiteral("2 perc"));
  }

  void typingWritesOnlyInEditState() {
    ClientDataSet ds;
    declareNaplo(ds, kConn);
    ds.open();
    TDBNumericEdit edit;
    edit.setFormatum(QStringLiteral("#0 perc"));
    edit.setDataSet(&ds);
    edit.setDataField(QStringLiteral("MENNYISEG"));
    focusIn(&edit);  // selects the whole text

    // browsing: the edit takes the number, the row stays as it was
    QTest::keyClicks(&edit, QStringLiteral("45"));
    QCOMPARE(edit.Ertek(), 45.0);
    QCOMPARE(ds.fieldByName("MENNYISEG").asInteger(), 30);
    QCOMPARE(ds.state(), ClientDataSet::State::Browse);
    QTest::keyClick(&edit, Qt::Key_Return);
    QCOMPARE(ds.fieldByName("MENNYISEG").asInteger(), 30);
    ds.next();  // scrolling shows the row's own value again
    ds.prior();
    QCOMPARE(edit.text(), QStringLiteral("30 perc"));

    // editing: every change of the text goes into the field
    ds.edit();
    edit.selectAll();
    QTest::keyClick(&edit, Qt::Key_6);
    QCOMPARE(ds.fieldByName("MENNYISEG").asInteger(), 6);
    QTest::keyClick(&edit, Qt::Key_0);
    QCOMPARE(ds.fieldByName("MENNYISEG").asInteger(), 60);
    QTest::keyClick(&edit, Qt::Key_Return);
    QCOMPARE(edit.text(), QStringLiteral("60 perc"));
    // ErtekBeallit from a form writes as well, as typing does
    edit.ErtekBeallit(90);
    QCOMPARE(ds.fieldByName("MENNYISEG").asInteger(), 90);
    ds.post();
    QCOMPARE(ds.fieldByName("MENNYISEG").asInteger(), 90);
    ds.next();
    QCOMPARE(edit.text(), QStringLiteral("0 perc"));  // NULL
    ds.prior();
    QCOMPARE(edit.text(), QStringLiteral("90 perc"));
  }

  void aNumberTheFieldCannotTake() {
    QStringList messages;
    const auto old = platform::setDataErrorHandler(
        [&](QWidget*, const QString& m) { messages << m; });
    ClientDataSet ds;
    declareNaplo(ds, kConn);
    ds.open();
    TDBNumericEdit edit;
    edit.setDataSet(&ds);
    edit.setDataField(QStringLiteral("MENNYISEG"));
    focusIn(&edit);
    ds.edit();
    edit.selectAll();
    QTest::keyClicks(&edit, QStringLiteral("3000000000"));  // beyond INTEGER
    platform::setDataErrorHandler(old);
    QCOMPARE(messages.size(), 1);
    QCOMPARE(ds.fieldByName("MENNYISEG").asInteger(), 300000000);
    QCOMPARE(edit.Ertek(), 300000000.0);
    ds.cancel();
  }
};

QTEST_MAIN(TestDBNumericEdit)
#include "tst_dbnumericedit.moc"
