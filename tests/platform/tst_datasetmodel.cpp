// The grid model and the data links over a client dataset.

#include <QAbstractItemModelTester>
#include <QItemSelectionModel>
#include <QSignalSpy>
#include <QtTest>

#include "ClientDataSet.h"
#include "DataLink.h"
#include "DataSetModel.h"
#include "SampleDb.h"

using namespace platform;

namespace {
// The one connection name shared by the dataset and the fixture: init opens it before each test
// and cleanup closes it after, so every test starts with a fresh connection.
const QString kConn = QStringLiteral("tst_model");

// ID_UGYFEL is hidden, so the model shows five columns, and HOSSZ is the last of them. HOSSZ is
// calculated: the callback stores the length of NEV as text. For example, "Pál Péter" has 9
// characters, so column 4 shows "9".
void declareClients(ClientDataSet& ds) {
  ds.setConnectionName(kConn);
  ds.setCommandText(QStringLiteral("SELECT * FROM UGYFEL ORDER BY ID_UGYFEL"));
  ds.addField(FieldDef::int32("ID_UGYFEL").hidden().key());
  ds.addField(FieldDef::text("NEV", 40).label("Név"));
  ds.addField(FieldDef::date("BELEPES").label("Ellátás kezdete").format("yyyy.MM.dd."));
  // The tests show STATUS 0 displayed as "nem" and 1 as "igen". Width 4 comes back through
  // DisplayWidthRole on header column 2.
  ds.addField(FieldDef::int16("STATUS").label("Támogatás").format("igen; ;nem").width(4));
  // With "#0 perc", the stored 10.5 is displayed as "11 perc", while EditRole still returns the
  // raw 10.5.
  ds.addField(FieldDef::float64("MENNYISEG").label("Időtartam").format("#0 perc"));
  ds.addField(FieldDef::text("HOSSZ", 10).calculated().label("Hossz"));
  ds.setOnCalcFields([](ClientDataSet& d) {
    d.fieldByName("HOSSZ").setValue(QString::number(d.fieldByName("NEV").asString().size()));
  });
}
}  // namespace

class TestDataSetModel : public QObject {
  Q_OBJECT

 private:
  // initTestCase prepares the fixture once; init and cleanup then open and close kConn around each
  // test.
  sampledb::Fixture fx_;

 private slots:
  void initTestCase() {
    QString err;
    QVERIFY2(fx_.init(&err), qPrintable(err));
  }
  void init() { QVERIFY(fx_.open(kConn).isOpen()); }
  void cleanup() { sampledb::Fixture::close(kConn); }

  // The tester checks the model's signals and invariants after every dataset change below. A wrong
  // begin/end pairing fails the test even where no QCOMPARE looks.
  void modelUnderTesterThroughDatasetChanges() {
    ClientDataSet ds;
    declareClients(ds);
    ds.addIndex(QStringLiteral("byNev"), QStringLiteral("NEV"));
    DataSetModel model(&ds);
    // The tester is attached while the dataset is closed, so the reset caused by open() is checked
    // as well.
    QAbstractItemModelTester tester(&model, QAbstractItemModelTester::FailureReportingMode::QtTest);
    QCOMPARE(model.rowCount(), 0);
    ds.open();
    QCOMPARE(model.rowCount(), 15);
    QCOMPARE(model.columnCount(), 5);  // the hidden key is no column
    ds.setIndexName(QStringLiteral("byNev"));
    ds.setFilter(QStringLiteral("STATUS = 0"));
    ds.setFiltered(true);
    // After index and filter changes, the model's row count must match the dataset's filtered
    // record count.
    QCOMPARE(model.rowCount(), ds.recordCount());
    ds.edit();
    ds.fieldByName("NEV").setValue(QStringLiteral("Zebulon"));
    ds.post();
    ds.append();
    ds.fieldByName("ID_UGYFEL").setValue(99);
    QCOMPARE(model.rowCount(), ds.recordCount());
    // append adds a row; cancel must remove it again, so the count matches before the delete.
    ds.cancel();
    ds.deleteRecord();
    QCOMPARE(model.rowCount(), ds.recordCount());
    ds.fieldByName("MENNYISEG").setVisible(false);
    QCOMPARE(model.columnCount(), 4);
    // While controls are disabled, the model keeps its old row count and its cells stay readable.
    // The unfiltered rows appear only after enableControls: 15 minus the one deleted gives 14.
    ds.disableControls();
    ds.setFiltered(false);
    QCOMPARE(model.rowCount(), 9);  // views wait for enableControls
    QVERIFY(!model.data(model.index(8, 0)).toString().isNull());
    ds.enableControls();
    QCOMPARE(model.rowCount(), 14);
    ds.cancelUpdates();
    ds.refresh();
    ds.close();
    QCOMPARE(model.rowCount(), 0);
  }

  void headersAndDisplayFormats() {
    ClientDataSet ds;
    declareClients(ds);
    ds.open();
    DataSetModel model(&ds);
    QCOMPARE(model.headerData(0, Qt::Horizontal).toString(), QStringLiteral("Név"));
    // Column 0 has no width() call, so its display width of 40 comes from the NEV text size.
    QCOMPARE(model.headerData(2, Qt::Horizontal, DataSetModel::DisplayWidthRole).toInt(), 4);
    QCOMPARE(model.headerData(0, Qt::Horizontal, DataSetModel::DisplayWidthRole).toInt(), 40);
    // row of client 1: Pál Péter, 2018-01-10, STATUS 0, 10.5 minutes
    QCOMPARE(model.index(0, 0).data().toString(), QStringLiteral("Pál Péter"));
    QCOMPARE(model.index(0, 1).data().toString(), QStringLiteral("2018.01.10."));
    QCOMPARE(model.index(0, 2).data().toString(), QStringLiteral("nem"));
    QCOMPARE(model.index(1, 2).data().toString(), QStringLiteral("igen"));
    QCOMPARE(model.index(0, 3).data().toString(), QStringLiteral("11 perc"));
    QCOMPARE(model.index(0, 3).data(Qt::EditRole).toDouble(), 10.5);
    QCOMPARE(model.index(0, 4).data().toString(), QStringLiteral("9"));
    // Client 9 has a NULL name, which displays as a null QString, not as text.
    QCOMPARE(model.index(8, 0).data().toString(), QString());  // NULL name
    QVERIFY(model.index(0, 3).data(Qt::TextAlignmentRole).value<Qt::Alignment>() & Qt::AlignRight);
    ds.fieldByName("NEV").setDisplayLabel(QStringLiteral("Ügyfél neve"));
    QCOMPARE(model.headerData(0, Qt::Horizontal).toString(), QStringLiteral("Ügyfél neve"));
  }

  void editsChangeTheRowOnly() {
    ClientDataSet ds;
    declareClients(ds);
    ds.open();
    DataSetModel model(&ds);
    QSignalSpy changed(&model, &QAbstractItemModel::dataChanged);
    QSignalSpy reset(&model, &QAbstractItemModel::modelReset);
    // recNo is 1-based, so record 3 is model row 2. The spy must report that row alone, with no
    // model reset.
    ds.setRecNo(3);
    ds.edit();
    ds.fieldByName("NEV").setValue(QStringLiteral("Otto"));
    QVERIFY(changed.count() >= 1);
    QCOMPARE(changed.last().at(0).value<QModelIndex>().row(), 2);
    QCOMPARE(model.index(2, 0).data().toString(), QStringLiteral("Otto"));
    // Editing NEV reruns the calc callback: "Otto" gives length 4.
    QCOMPARE(model.index(2, 4).data().toString(), QStringLiteral("4"));  // recalculated
    QCOMPARE(reset.count(), 0);
  }

  void currentRowFollowsBothWays() {
    ClientDataSet ds;
    declareClients(ds);
    ds.open();
    DataSetModel model(&ds);
    QItemSelectionModel sel(&model);
    model.bindSelectionModel(&sel);
    QSignalSpy rowSpy(&model, &DataSetModel::currentRowChanged);
    QSignalSpy scrolled(&ds, &ClientDataSet::afterScroll);

    // the dataset moves: the model and the selection follow
    QVERIFY(ds.locate(QStringLiteral("ID_UGYFEL"), 6));
    // Rows follow ID order, so client 6 is row 5 and client 10 is row 9.
    QCOMPARE(model.currentRow(), 5);
    QCOMPARE(rowSpy.last().first().toInt(), 5);
    QCOMPARE(sel.currentIndex().row(), 5);

    // the grid moves: the dataset follows
    sel.setCurrentIndex(model.index(9, 1), QItemSelectionModel::ClearAndSelect);
    QCOMPARE(ds.fieldByName("ID_UGYFEL").asInteger(), 10);
    QCOMPARE(model.currentRow(), 9);
    // Both the locate and the selection change scroll the dataset.
    QVERIFY(scrolled.count() >= 2);
    // setCurrentRow is 0-based and recNo is 1-based: row 0 maps to record 1.
    model.setCurrentRow(0);
    QCOMPARE(ds.recNo(), 1);
    QCOMPARE(sel.currentIndex().row(), 0);
  }

  void fieldLinkFollowsTheCurrentValue() {
    ClientDataSet ds;
    declareClients(ds);
    // The link is created before open, so it is inactive until the dataset opens.
    FieldDataLink link(&ds, QStringLiteral("NEV"));
    QSignalSpy values(&link, &FieldDataLink::valueChanged);
    QSignalSpy editing(&link, &DataLink::editingChanged);
    QVERIFY(!link.isActive());
    ds.open();
    QVERIFY(link.isActive());
    QCOMPARE(values.last().first().toString(), QStringLiteral("Pál Péter"));
    ds.next();
    QCOMPARE(values.last().first().toString(), QStringLiteral("Ödön Ede"));

    // a user edit goes in only in edit state, and does not echo back
    QVERIFY(!link.writeValue(QStringLiteral("Más")));
    QCOMPARE(ds.fieldByName("NEV").asString(), QStringLiteral("Ödön Ede"));
    ds.edit();
    QCOMPARE(editing.last().first().toBool(), true);
    const int before = values.count();
    QVERIFY(link.writeValue(QStringLiteral("Ödön Edit")));
    // A value written through the link does not come back to it as valueChanged. A change made in
    // code does.
    QCOMPARE(values.count(), before);
    QCOMPARE(ds.fieldByName("NEV").asString(), QStringLiteral("Ödön Edit"));
    // a programmatic change and a cancel do reach the control
    ds.fieldByName("NEV").setValue(QStringLiteral("Ödön Edina"));
    QCOMPARE(values.last().first().toString(), QStringLiteral("Ödön Edina"));
    ds.cancel();
    QCOMPARE(values.last().first().toString(), QStringLiteral("Ödön Ede"));
    QCOMPARE(editing.last().first().toBool(), false);

    // a calculated field takes no edits
    FieldDataLink calc(&ds, QStringLiteral("HOSSZ"));
    ds.edit();
    // A calculated field stays read-only through a link even in edit state.
    QVERIFY(!calc.canModify());
    QVERIFY(!calc.writeValue(QStringLiteral("1")));
    ds.cancel();

    ds.close();
    // Closing deactivates the link and clears its value to null.
    QVERIFY(!link.isActive());
    QVERIFY(link.value().isNull());
  }
};

QTEST_MAIN(TestDataSetModel)
#include "tst_datasetmodel.moc"
