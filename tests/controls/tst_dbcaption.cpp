// The data caption: it shows the field of the current row and cannot be
// edited, focused or clicked into, even while the row is edited.

#include <QLineEdit>
#include <QVBoxLayout>
#include <QtTest>

#include "ControlsDb.h"
#include "DBCaption.h"
#include "NaploDataSet.h"

using platform::ClientDataSet;

namespace {
const QString kConn = QStringLiteral("tst_dbcaption");
}

class TestDBCaption : public QObject {
  Q_OBJECT

 private:
  // One fixture serves every test function: initTestCase creates the database once and
  // cleanupTestCase drops the connection.
  controlsdb::Fixture db_;

 private slots:
  void initTestCase() {
    QString err;
    QVERIFY2(db_.init(kConn, &err), qPrintable(err));
  }
  void cleanupTestCase() { db_.close(); }

  void showsTheFieldAndTakesNoInput() {
    ClientDataSet ds;
    declareNaplo(ds, kConn);
    ds.open();
    QWidget form;
    auto* before = new QLineEdit(&form);
    auto* caption = new TDBCaption(&form);
    auto* after = new QLineEdit(&form);
    auto* layout = new QVBoxLayout(&form);
    layout->addWidget(before);
    layout->addWidget(caption);
    layout->addWidget(after);
    caption->setDataSet(&ds);
    caption->setDataField(QStringLiteral("MEGJEGYZES"));
    QCOMPARE(caption->text(), QStringLiteral("reggel"));
    ds.next();
    // Row 2 has a NULL MEGJEGYZES, which shows as empty text.
    QCOMPARE(caption->text(), QString());
    ds.next();
    QCOMPARE(caption->text(), QStringLiteral("este"));

    form.show();
    QVERIFY(QTest::qWaitForWindowExposed(&form));
    form.activateWindow();
    before->setFocus();
    QTRY_VERIFY(before->hasFocus());
    QTest::keyClick(before, Qt::Key_Tab);  // the caption is not in the tab order
    QVERIFY(after->hasFocus());
    // A click on the caption leaves focus where it was.
    QTest::mouseClick(caption, Qt::LeftButton, {}, QPoint(5, caption->height() / 2));
    QVERIFY(after->hasFocus());

    ds.edit();
    QVERIFY(caption->isReadOnly());
    // While the row is in edit state, typing changes neither the caption nor the field.
    QTest::keyClicks(caption, QStringLiteral("xyz"));
    QCOMPARE(caption->text(), QStringLiteral("este"));
    QCOMPARE(ds.fieldByName("MEGJEGYZES").asString(), QStringLiteral("este"));
    // A value set in code does reach the caption.
    ds.fieldByName("MEGJEGYZES").setValue(QStringLiteral("éjjel"));
    QCOMPARE(caption->text(), QStringLiteral("éjjel"));
    // Cancel discards the in-memory edit, so later tests still see the original row.
    ds.cancel();
  }
};

QTEST_MAIN(TestDBCaption)
#include "tst_dbcaption.moc"
