// The lookup combos over a real dataset: what load lists (the rows a
// filter lets through, in the dataset's order, NULL names left out), the
// "all" entry of the filter combo, IDBeallit with ids present and missing,
// and a user's pick told apart from a selection made in code.

#include <QAbstractItemView>
#include <QApplication>
#include <QSignalSpy>
#include <QtTest>

#include "ClientDataSet.h"
#include "ControlsDb.h"
#include "DBComboFilter.h"
#include "DBComboList.h"
#include "DBNumericEdit.h"

using platform::ClientDataSet;
using platform::DataSetError;
using platform::FieldDef;

namespace {
const QString kConn = QStringLiteral("tst_dbcombos");

// The employees in the order of their ids: 3 Szabó Béla (inactive),
// 4 Zsigmond Ágota, 5 Ábrahám Éva, 7 Kovács Anna, 9 Tóth Ödön (inactive),
// 12 without a name.
void declareEmployees(ClientDataSet& ds) {
  ds.setConnectionName(kConn);
  ds.setCommandText(QStringLiteral("SELECT * FROM DOLGOZO ORDER BY ID_DOLGOZO"));
  ds.addField(FieldDef::int32("ID_DOLGOZO").key());
  ds.addField(FieldDef::text("NEV", 40));
  ds.addField(FieldDef::int16("AKTIV"));
  ds.addIndex(QStringLiteral("byNev"), QStringLiteral("NEV"));
}

template <class Combo>
void bind(Combo& combo, ClientDataSet& ds) {
  combo.setDataSet(&ds);
  combo.setDataField(QStringLiteral("NEV"));
  combo.setNameID(QStringLiteral("ID_DOLGOZO"));
}

QStringList entries(const QComboBox& combo) {
  QStringList list;
  for (int i = 0; i < combo.count(); ++i) list << combo.itemText(i);
  return list;
}

}  // namespace

class TestDBCombos : public QObject {
  Q_OBJECT

 private:
  controlsdb::Fixture db_;

 private slots:
  void initTestCase() {
    QString err;
    QVERIFY2(db_.init(kConn, &err), qPrintable(err));
  }
  void cleanupTestCase() { db_.close(); }

  void listLoadsEveryNamedRow() {
    ClientDataSet ds;
    declareEmployees(ds);
    ds.open();
    QVERIFY(ds.locate(QStringLiteral("ID_DOLGOZO"), 5));
    TDBNumericEdit boundId;  // a control bound to the same rows
    boundId.setDataSet(&ds);
    boundId.setDataField(QStringLiteral("ID_DOLGOZO"));
    QCOMPARE(boundId.Ertek(), 5.0);
    TDBComboList combo;
    QCOMPARE(combo.selectID(), 0);
    QCOMPARE(combo.count(), 0);
    bind(combo, ds);
    combo.load();
    QCOMPARE(entries(combo), (QStringList{"Szabó Béla", "Zsigmond Ágota", "Ábrahám Éva",
                                          "Kovács Anna", "Tóth Ödön"}));
    QCOMPARE(combo.ids(), (QList<int>{3, 4, 5, 7, 9}));  // 12 has no name
    QCOMPARE(combo.currentIndex(), 0);
    QCOMPARE(combo.selectID(), 3);
    // the dataset was walked to its end
    QVERIFY(ds.eof());
    QCOMPARE(ds.recNo(), ds.recordCount());
    QCOMPARE(ds.fieldByName("ID_DOLGOZO").asInteger(), 12);
    QCOMPARE(boundId.Ertek(), 12.0);  // and the bound controls show that row
  }

  void filterLoadsTheFilteredRowsInIndexOrder() {
    ClientDataSet ds;
    declareEmployees(ds);
    ds.open();
    ds.setIndexName(QStringLiteral("byNev"));
    ds.setFilter(QStringLiteral("AKTIV = 1"));
    ds.setFiltered(true);
    TDBComboFilter combo;
    bind(combo, ds);
    combo.load();
    QCOMPARE(entries(combo), (QStringList{"-- minden --", "Ábrahám Éva", "Kovács Anna",
                                          "Zsigmond Ágota"}));
    QCOMPARE(combo.ids(), (QList<int>{0, 5, 7, 4}));
    QCOMPARE(combo.currentIndex(), 0);
    QCOMPARE(combo.selectID(), 0);

    // the list is what load found: a new filter shows at the next load
    ds.setFilter(QStringLiteral("AKTIV = 0"));
    QCOMPARE(combo.count(), 4);
    TDBComboList list;
    bind(list, ds);
    list.load();
    QCOMPARE(entries(list), (QStringList{"Szabó Béla", "Tóth Ödön"}));
    QCOMPARE(list.selectID(), 3);
  }

  void emptyDataset() {
    ClientDataSet ds;
    declareEmployees(ds);
    ds.open();
    ds.setFilter(QStringLiteral("AKTIV = 5"));
    ds.setFiltered(true);
    TDBComboFilter filter;
    bind(filter, ds);
    filter.IDBeallit(7);
    filter.load();
    QCOMPARE(entries(filter), QStringList{"-- minden --"});
    QCOMPARE(filter.currentIndex(), 0);
    QCOMPARE(filter.selectID(), 0);

    TDBComboList list;
    bind(list, ds);
    list.IDBeallit(7);
    list.load();
    QCOMPARE(list.count(), 0);
    QCOMPARE(list.currentIndex(), -1);
    QCOMPARE(list.selectID(), 0);
    // a missing field is no error while there is no row to read it from
    list.setDataField(QStringLiteral("NINCS"));
    list.load();
    QCOMPARE(list.count(), 0);
  }

  void mindenSzoveg() {
    ClientDataSet ds;
    declareEmployees(ds);
    ds.open();
    TDBComboFilter combo;
    QCOMPARE(combo.mindenSzoveg(), QStringLiteral("-- minden --"));
    bind(combo, ds);
    combo.setMindenSzoveg(QStringLiteral("-- minden dolgozó --"));
    combo.load();
    QCOMPARE(combo.itemText(0), QStringLiteral("-- minden dolgozó --"));
    QCOMPARE(combo.ids().first(), 0);
    combo.setMindenSzoveg(QStringLiteral("-- mind --"));
    QCOMPARE(combo.itemText(0), QStringLiteral("-- minden dolgozó --"));  // until the next load
    combo.load();
    QCOMPARE(combo.itemText(0), QStringLiteral("-- mind --"));
    QCOMPARE(combo.count(), 6);
  }

  void idBeallit_data() {
    QTest::addColumn<bool>("filter");
    QTest::addColumn<int>("id");
    QTest::addColumn<int>("index");
    QTest::addColumn<QString>("shown");
    // entries: [-- minden --,] Szabó Béla 3, Zsigmond Ágota 4, Ábrahám Éva 5,
    // Kovács Anna 7, Tóth Ödön 9
    QTest::newRow("list: an id listed") << false << 7 << 3 << "Kovács Anna";
    QTest::newRow("list: the last id") << false << 9 << 4 << "Tóth Ödön";
    QTest::newRow("list: an id of no row") << false << 42 << -1 << "";
    QTest::newRow("list: a row without a name") << false << 12 << -1 << "";
    QTest::newRow("list: 0") << false << 0 << -1 << "";
    QTest::newRow("filter: an id listed") << true << 7 << 4 << "Kovács Anna";
    QTest::newRow("filter: 0 is all") << true << 0 << 0 << "-- minden --";
    QTest::newRow("filter: an id of no row") << true << 42 << -1 << "";
    QTest::newRow("filter: negative id") << true << -1 << -1 << "";
  }
  void idBeallit() {
    QFETCH(bool, filter);
    QFETCH(int, id);
    QFETCH(int, index);
    QFETCH(QString, shown);
    ClientDataSet ds;
    declareEmployees(ds);
    ds.open();
    TDBComboList list;
    TDBComboFilter all;
    TDBComboBase& combo = filter ? static_cast<TDBComboBase&>(all) : list;
    bind(combo, ds);
    combo.load();
    combo.setCurrentIndex(1);
    QSignalSpy changed(&combo, &TDBComboBase::changed);
    combo.IDBeallit(id);
    QCOMPARE(combo.selectID(), id);  // kept even when no entry has it
    QCOMPARE(combo.currentIndex(), index);
    QCOMPARE(combo.currentText(), shown);
    QCOMPARE(changed.count(), 0);
  }

  void idBeallitBeforeLoadOnlyStores() {
    ClientDataSet ds;
    declareEmployees(ds);
    ds.open();
    TDBComboList combo;
    bind(combo, ds);
    combo.IDBeallit(7);
    QCOMPARE(combo.selectID(), 7);
    QCOMPARE(combo.currentIndex(), -1);
    combo.load();
    QCOMPARE(combo.selectID(), 3);  // load selects its first entry
    combo.IDBeallit(7);
    QCOMPARE(combo.currentText(), QStringLiteral("Kovács Anna"));
  }

  void sameIdTwiceSelectsTheFirst() {
    ClientDataSet ds;
    ds.setConnectionName(kConn);
    ds.setCommandText(QStringLiteral(
        "SELECT ID_DOLGOZO, NEV FROM DOLGOZO WHERE ID_DOLGOZO IN (3, 7) "
        "UNION ALL SELECT 7, 'Kovács Anna (másik)' FROM RDB$DATABASE"));
    ds.open();
    ds.setIndexFieldNames(QStringLiteral("NEV"));
    TDBComboList combo;
    bind(combo, ds);
    combo.load();
    QCOMPARE(entries(combo), (QStringList{"Kovács Anna", "Kovács Anna (másik)", "Szabó Béla"}));
    combo.IDBeallit(3);
    combo.IDBeallit(7);
    QCOMPARE(combo.currentIndex(), 0);
  }

  void userPickToldFromCode() {
    ClientDataSet ds;
    declareEmployees(ds);
    ds.open();
    TDBComboFilter combo;
    bind(combo, ds);
    combo.resize(220, 26);
    combo.show();
    QVERIFY(QTest::qWaitForWindowExposed(&combo));
    // the form's handler sees the new id already
    QList<int> seen;
    connect(&combo, &TDBComboBase::changed, &combo, [&] { seen << combo.selectID(); });
    QSignalSpy changed(&combo, &TDBComboBase::changed);

    combo.load();
    combo.IDBeallit(5);
    combo.setCurrentIndex(1);  // in code: selectID does not follow
    QCOMPARE(combo.selectID(), 5);
    QCOMPARE(changed.count(), 0);

    // the arrow key picks the next entry (Zsigmond Ágota, 4)
    combo.setFocus();
    QTest::keyClick(&combo, Qt::Key_Down);
    QCOMPARE(combo.currentIndex(), 2);
    QCOMPARE(combo.selectID(), 4);
    QCOMPARE(changed.count(), 1);
    QCOMPARE(changed.last().first().toInt(), 4);

    // typing an entry's first letters
    QTest::keyClicks(&combo, QStringLiteral("K"));
    QCOMPARE(combo.currentText(), QStringLiteral("Kovács Anna"));
    QCOMPARE(combo.selectID(), 7);
    QCOMPARE(changed.count(), 2);

    // the drop-down list: click the "all" entry
    QTest::mouseClick(&combo, Qt::LeftButton);
    QAbstractItemView* view = combo.view();
    QTRY_VERIFY(view->isVisible());
    // the list ignores a release that comes as fast as a double click
    QTest::qWait(QApplication::doubleClickInterval() + 50);
    const QRect first = view->visualRect(view->model()->index(0, 0));
    QTest::mouseClick(view->viewport(), Qt::LeftButton, {}, first.center());
    QTRY_VERIFY(!view->isVisible());
    QCOMPARE(combo.currentIndex(), 0);
    QCOMPARE(combo.selectID(), 0);
    QCOMPARE(changed.count(), 3);
    QCOMPARE(seen, (QList<int>{4, 7, 0}));

    // code again: no change handler
    combo.IDBeallit(9);
    combo.load();
    QCOMPARE(changed.count(), 3);
  }

  void loadErrorsReachTheCaller() {
    ClientDataSet ds;
    declareEmployees(ds);
    ds.open();
    TDBComboFilter combo;
    bind(combo, ds);
    combo.setDataField(QStringLiteral("NINCS"));
    QVERIFY_THROWS_EXCEPTION(DataSetError, combo.load());
    QCOMPARE(entries(combo), QStringList{"-- minden --"});  // what was added stays

    // an id that is no integer (NULL) stops the load at that row
    ClientDataSet nulls;
    nulls.setConnectionName(kConn);
    nulls.setCommandText(QStringLiteral(
        "SELECT NEV, CASE WHEN ID_DOLGOZO < 5 THEN ID_DOLGOZO END AS ID "
        "FROM DOLGOZO ORDER BY ID_DOLGOZO"));
    nulls.open();
    TDBComboList list;
    list.setDataSet(&nulls);
    list.setDataField(QStringLiteral("NEV"));
    list.setNameID(QStringLiteral("ID"));
    QVERIFY_THROWS_EXCEPTION(DataSetError, list.load());
    QCOMPARE(entries(list), (QStringList{"Szabó Béla", "Zsigmond Ágota"}));
  }
};

QTEST_MAIN(TestDBCombos)
#include "tst_dbcombos.moc"
