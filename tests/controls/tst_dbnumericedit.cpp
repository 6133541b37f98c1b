// The number edit bound to a field: what it shows as the cursor moves, that
// typing writes only while the row is edited, and that showing the field
// never writes a rounded number back.

#include <QLineEdit>
#include <QSignalSpy>
#include <QVBoxLayout>
#include <QtTest>

#include "ControlsDb.h"
#include "DBControl.h"
#include "DataErrors.h"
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

  // A number typed with decimals is stored as typed and only shown
  // rounded; the rounded text is never read back into the field, neither
  // when the edit is left nor when it is entered and left again.
  void typedDecimalsAreStored_data() {
    QTest::addColumn<QString>("typed");
    QTest::addColumn<double>("stored");
    QTest::addColumn<QString>("shown");
    QTest::newRow("one and a half") << "1,5" << 1.5 << "2 perc";
    QTest::newRow("a doubled comma reads as one") << "1,,5" << 1.5 << "2 perc";
    QTest::newRow("two decimals") << "2,25" << 2.25 << "2 perc";
    QTest::newRow("below one half") << "0,4" << 0.4 << "0 perc";
    QTest::newRow("whole number") << "45" << 45.0 << "45 perc";
  }
  void typedDecimalsAreStored() {
    QFETCH(QString, typed);
    QFETCH(double, stored);
    QFETCH(QString, shown);
    ClientDataSet ds;
    declareNaplo(ds, kConn);
    ds.open();
    QWidget host;
    auto* edit = new TDBNumericEdit(&host);
    auto* other = new QLineEdit(&host);
    auto* layout = new QVBoxLayout(&host);
    layout->addWidget(edit);
    layout->addWidget(other);
    edit->setFormatum(QStringLiteral("#0 perc"));
    edit->setDataSet(&ds);
    edit->setDataField(QStringLiteral("PERC"));
    ds.edit();
    host.show();
    QApplication::setActiveWindow(&host);
    QVERIFY(QTest::qWaitForWindowActive(&host));
    edit->setFocus();
    QCOMPARE(edit->selectedText(), QStringLiteral("11 perc"));  // focus selects all
    QTest::keyClicks(edit, typed);
    QTest::keyClick(edit, Qt::Key_Tab);
    QVERIFY(other->hasFocus());
    QCOMPARE(ds.fieldByName("PERC").asFloat(), stored);
    QCOMPARE(edit->Ertek(), stored);
    QCOMPARE(edit->text(), shown);
    edit->setFocus();
    QTest::keyClick(edit, Qt::Key_Return);
    other->setFocus();
    QCOMPARE(ds.fieldByName("PERC").asFloat(), stored);
    QCOMPARE(edit->Ertek(), stored);
    QCOMPARE(edit->text(), shown);
    ds.post();
    QCOMPARE(ds.fieldByName("PERC").asFloat(), stored);
    ds.cancelUpdates();
  }

  // A typed number beyond what the field's column holds, or beyond the
  // integer range every number of the program is kept in, or a negative
  // number for a field that takes none, is refused at the key that makes
  // it so: the user is told once, naming the field; the text stays as
  // typed, to be corrected (the sheet's OK refuses it again), and the row
  // keeps the number typed before it.
  void numbersBeyondTheFieldRefused_data() {
    QTest::addColumn<bool>("smallint");
    QTest::addColumn<bool>("notNegative");
    QTest::addColumn<QString>("typed");
    QTest::addColumn<double>("stored");
    QTest::addColumn<QString>("message");
    QTest::newRow("floating column: the integer range")
        << false << false << "9999999999" << 999999999.0
        << "Percek: a megadott szám túl nagy, legfeljebb 2\u00a0147\u00a0483\u00a0647 lehet!";
    QTest::newRow("more digits after the refusal: told once")
        << false << false << "999999999999" << 999999999.0
        << "Percek: a megadott szám túl nagy, legfeljebb 2\u00a0147\u00a0483\u00a0647 lehet!";
    QTest::newRow("floating column: below the integer range")
        << false << false << "-9999999999" << -999999999.0
        << "Percek: a megadott szám túl kicsi, legalább -2\u00a0147\u00a0483\u00a0648 lehet!";
    QTest::newRow("SMALLINT column") << true << false << "40000" << 4000.0
                                     << "Percek: a megadott szám túl nagy, legfeljebb 32\u00a0767 lehet!";
    QTest::newRow("a field that takes no negative number")
        << false << true << "-5" << 10.5 << "Percek: a megadott szám nem lehet negatív!";
  }
  void numbersBeyondTheFieldRefused() {
    QFETCH(bool, smallint);
    QFETCH(bool, notNegative);
    QFETCH(QString, typed);
    QFETCH(double, stored);
    QFETCH(QString, message);
    DataErrors told;
    ClientDataSet ds;
    ds.setConnectionName(kConn);
    ds.setCommandText(QStringLiteral("SELECT ID_NAPLO, PERC FROM NAPLO ORDER BY ID_NAPLO"));
    ds.addField(platform::FieldDef::int32("ID_NAPLO").key());
    platform::FieldDef perc =
        (smallint ? platform::FieldDef::int16("PERC") : platform::FieldDef::float64("PERC"))
            .label(QStringLiteral("Percek"));
    if (notNegative) perc.notNegative();
    ds.addField(perc);
    ds.open();
    TDBNumericEdit edit;
    edit.setDataSet(&ds);
    edit.setDataField(QStringLiteral("PERC"));
    focusIn(&edit);
    ds.edit();
    edit.selectAll();
    QTest::keyClicks(&edit, typed);
    QCOMPARE(told.messages, QStringList{message});
    QCOMPARE(ds.fieldByName("PERC").asFloat(), stored);
    QCOMPARE(edit.Ertek(), stored);
    QVERIFY(edit.Refused());
    QCOMPARE(edit.text(), typed);
    QCOMPARE(platform::RefusedInput(&edit), message);
    // Corrected, it is taken and the refusal is gone.
    edit.selectAll();
    QTest::keyClicks(&edit, QStringLiteral("12"));
    QVERIFY(!edit.Refused());
    QCOMPARE(platform::RefusedInput(&edit), QString());
    QCOMPARE(ds.fieldByName("PERC").asFloat(), 12.0);
    QCOMPARE(told.messages.size(), 1);
    ds.cancel();
  }

  void aNumberTheFieldCannotTake() {
    DataErrors told;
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
    QCOMPARE(told.messages.size(), 1);
    QCOMPARE(ds.fieldByName("MENNYISEG").asInteger(), 300000000);
    QCOMPARE(edit.Ertek(), 300000000.0);
    ds.cancel();
  }
};

QTEST_MAIN(TestDBNumericEdit)
#include "tst_dbnumericedit.moc"
