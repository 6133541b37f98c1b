// The rights editor against a real database: rights are flipped with the
// keys and the mouse as a user does, and each flip must be in the database
// at once. The grid's drawing (marks, colours by kind) is checked on the
// rendered grid.

#include <QHeaderView>
#include <QImage>
#include <QLineEdit>
#include <QPushButton>
#include <QtTest>
#include <memory>

#include "ModalTest.h"
#include "ClientDataSet.h"
#include "DBGrid.h"
#include "DmFixture.h"
#include "Informacio.h"
#include "Jogosultsag.h"
#include "Rutin.h"
#include "Udm.h"


namespace {

enum class Action { Space, Enter, DoubleClickCell, DoubleClickTitle, SingleClick };

// Whether the area holds a pixel near the colour (text is antialiased).
bool HasColour(const QImage& image, const QRect& area, const std::function<bool(QColor)>& is) {
  for (int y = area.top(); y <= area.bottom(); ++y)
    for (int x = area.left(); x <= area.right(); ++x)
      if (is(image.pixelColor(x, y))) return true;
  return false;
}
bool Blue(QColor c) { return c.blue() > 180 && c.red() < 80 && c.green() < 80; }
bool Red(QColor c) { return c.red() > 180 && c.green() < 80 && c.blue() < 80; }
bool Green(QColor c) { return c.green() > 100 && c.red() < 60 && c.blue() < 60; }
bool White(QColor c) { return c.red() > 200 && c.green() > 200 && c.blue() > 200; }

}  // namespace

Q_DECLARE_METATYPE(Action)

class TestJogosultsag : public QObject {
  Q_OBJECT

  std::unique_ptr<Tdm> dm_;
  QStringList messages_;  // the plain message box
  QStringList informed_;  // the program's message box
  int user_ = 0;

  int jog(int operation) {
    platform::SqlParams p;
    p.set(QStringLiteral("D"), user_);
    p.set(QStringLiteral("M"), operation);
    return dm->SelectValueParams(QStringLiteral("SELECT JOG FROM JOGOSULTSAG WHERE ID_DOLGOZO = "
                                                ":D AND ID_MUVELET = :M"),
                                 p, -1)
        .toInt();
  }
  platform::DBGrid* grid() { return child<platform::DBGrid>(formJogosultsag, "grid"); }
  // The grid row of an operation.
  int rowOf(const QString& leiras) {
    QAbstractItemModel* m = grid()->model();
    for (int r = 0; r < m->rowCount(); ++r)
      if (m->index(r, 0).data().toString() == leiras) return r;
    return -1;
  }
  void clickCell(int row, int column, bool dbl) {
    const QPoint at = grid()->visualRect(grid()->model()->index(row, column)).center();
    QTest::mouseClick(grid()->viewport(), Qt::LeftButton, {}, at);
    if (dbl) QTest::mouseDClick(grid()->viewport(), Qt::LeftButton, {}, at);
  }
  // Opens the editor on the user's rights (as the register does) and runs
  // body while it is shown.
  void withEditor(const std::function<void()>& body) {
    dm->cdsDolgozo->refresh();
    QVERIFY(dm->cdsDolgozo->locate(QStringLiteral("ID_DOLGOZO"), user_));
    dm->cdsJogosultsag->setParam(QStringLiteral("ID_DOLGOZO"), user_);
    rutin::OpenOrRefresh(*dm->cdsJogosultsag);
    dm->cdsJogosultsag->last();
    bool ran = false;
    whenModal([&](QWidget*) {
      ran = true;
      body();
    }, formJogosultsag);
    formJogosultsag->Execute();
    QVERIFY(ran);
  }

 private Q_SLOTS:
  void initTestCase() {
    dm_ = testdb::openDm(testdb::copyOfUpgraded(QStringLiteral("jogosultsag")), &messages_);
    // Operations of the two coloured kinds; the database gives every user
    // a granted right for each.
    QVERIFY(dm->ExecSql(QStringLiteral(
        "INSERT INTO MUVELET (ID_MUVELET, LEIRAS, TIPUS) VALUES (901, 'AAA kék művelet', 1)")));
    QVERIFY(dm->ExecSql(QStringLiteral(
        "INSERT INTO MUVELET (ID_MUVELET, LEIRAS, TIPUS) VALUES (902, 'AAB piros művelet', 2)")));
    QVERIFY(dm->ExecSql(QStringLiteral("INSERT INTO DOLGOZO (NEV) VALUES ('Teszt Elek')")));
    user_ = dm->SelectValue(QStringLiteral("SELECT ID_DOLGOZO FROM DOLGOZO WHERE NEV = "
                                           "'Teszt Elek'"),
                            0)
                .toInt();
    QVERIFY(user_ > 1);
    QVERIFY(dm->ExecSql(QStringLiteral("UPDATE JOGOSULTSAG SET JOG = 0 WHERE ID_MUVELET = 902")));
    formJogosultsag = new TformJogosultsag;
  }
  void cleanupTestCase() {
    delete formJogosultsag;
    formJogosultsag = nullptr;
    dm_.reset();
    dm = nullptr;
  }
  void init() {
    messages_.clear();
    informed_.clear();
    TformInformacio::interceptor = [this](const QString& t) { informed_ << t; };
  }
  void cleanup() {
    TformInformacio::interceptor = nullptr;
    QCOMPARE(messages_, QStringList());
    QCOMPARE(informed_, QStringList());
  }

  void opensOnTheUsersRights() {
    const int operations =
        dm->SelectValue(QStringLiteral("SELECT COUNT(*) FROM MUVELET"), 0).toInt();
    withEditor([&] {
      QCOMPARE(child<QLineEdit>(formJogosultsag, "DBText1")->text(), QStringLiteral("Teszt Elek"));
      QCOMPARE(grid()->model()->rowCount(), operations);
      // The first row is current, whatever row was before.
      QCOMPARE(dm->cdsJogosultsag->recNo(), 1);
      QCOMPARE(grid()->selectionModel()->currentIndex().row(), 0);
      QCOMPARE(grid()->model()->columnCount(), 2);
      QCOMPARE(grid()->columnWidth(0), 485);
      QCOMPARE(QApplication::focusWidget(), grid());
    });
  }

  void toggle_data() {
    QTest::addColumn<Action>("action");
    QTest::addColumn<bool>("flips");
    QTest::newRow("space") << Action::Space << true;
    QTest::newRow("enter") << Action::Enter << true;
    QTest::newRow("double click on a cell") << Action::DoubleClickCell << true;
    QTest::newRow("double click on the title") << Action::DoubleClickTitle << false;
    QTest::newRow("single click") << Action::SingleClick << false;
  }
  // The flip is in the database while the editor is still open.
  void toggle() {
    QFETCH(Action, action);
    QFETCH(bool, flips);
    const int operation = 5;  // "Felhasználók nyilvántartása"
    const int before = jog(operation);
    QVERIFY(before == 0 || before == 1);
    withEditor([&] {
      const int row = rowOf(QStringLiteral("Felhasználók nyilvántartása"));
      QVERIFY(row >= 0);
      clickCell(row, 0, false);
      QCOMPARE(dm->cdsJogosultsag->fieldByName(QStringLiteral("ID_MUVELET")).asInteger(),
               operation);
      switch (action) {
        case Action::Space: QTest::keyClick(grid(), Qt::Key_Space); break;
        case Action::Enter: QTest::keyClick(grid(), Qt::Key_Return); break;
        case Action::DoubleClickCell: clickCell(row, 1, true); break;
        case Action::DoubleClickTitle: {
          QHeaderView* h = grid()->horizontalHeader();
          const QPoint at(h->sectionViewportPosition(1) + 5, h->height() / 2);
          QTest::mouseClick(h->viewport(), Qt::LeftButton, {}, at);
          QTest::mouseDClick(h->viewport(), Qt::LeftButton, {}, at);
          break;
        }
        case Action::SingleClick: clickCell(row, 1, false); break;
      }
      QCOMPARE(jog(operation), flips ? 1 - before : before);
      QCOMPARE(dm->cdsJogosultsag->fieldByName(QStringLiteral("JOG")).asInteger(),
               flips ? 1 - before : before);
      QVERIFY(!dm->cdsJogosultsag->updatesPending());
    });
  }

  // Two flips give the right back; other users' rights stay.
  void flipTwiceAndOnlyThisUser() {
    const int before = jog(4);
    const int adminBefore = dm->SelectValue(QStringLiteral("SELECT JOG FROM JOGOSULTSAG WHERE "
                                                           "ID_DOLGOZO = 1 AND ID_MUVELET = 4"),
                                            -1)
                                .toInt();
    withEditor([&] {
      clickCell(rowOf(QStringLiteral("Gondozottak nyilvántartása")), 0, false);
      QTest::keyClick(grid(), Qt::Key_Space);
      QCOMPARE(jog(4), 1 - before);
      QTest::keyClick(grid(), Qt::Key_Space);
      QCOMPARE(jog(4), before);
    });
    QCOMPARE(dm->SelectValue(QStringLiteral("SELECT JOG FROM JOGOSULTSAG WHERE ID_DOLGOZO = 1 "
                                            "AND ID_MUVELET = 4"),
                             -1)
                 .toInt(),
             adminBefore);
  }

  // A flip the database refuses (the right was removed meanwhile) is
  // shown in the program's message box, and the grid goes back to what it
  // showed.
  void refusedFlipIsShownAndUndone() {
    withEditor([&] {
      const int row = rowOf(QStringLiteral("Általános lekérdezés"));
      QVERIFY(row >= 0);
      clickCell(row, 0, false);
      const int before = dm->cdsJogosultsag->fieldByName(QStringLiteral("JOG")).asInteger();
      QVERIFY(dm->ExecSql(QStringLiteral("DELETE FROM JOGOSULTSAG WHERE ID_MUVELET = 8 AND "
                                         "ID_DOLGOZO = %1").arg(user_)));
      QTest::keyClick(grid(), Qt::Key_Space);
      QCOMPARE(messages_, QStringList());  // not the plain box
      QCOMPARE(informed_.size(), 1);
      QVERIFY2(informed_.first().contains(QStringLiteral("JOGOSULTSAG")), qPrintable(informed_.first()));
      QCOMPARE(dm->cdsJogosultsag->fieldByName(QStringLiteral("JOG")).asInteger(), before);
      QVERIFY(!dm->cdsJogosultsag->updatesPending());
      QCOMPARE(jog(8), -1);
    });
    informed_.clear();
  }

  // Kind 1 in blue, kind 2 in red, the selected row in white; the right as
  // a green tick when granted, a red cross when not.
  void drawing() {
    withEditor([&] {
      const int blue = rowOf(QStringLiteral("AAA kék művelet"));
      const int red = rowOf(QStringLiteral("AAB piros művelet"));
      QVERIFY(blue >= 0 && red >= 0);
      // Select a plain row so the coloured ones are drawn unselected.
      clickCell(rowOf(QStringLiteral("Felhasználók nyilvántartása")), 0, false);
      QImage shot = grid()->viewport()->grab().toImage();
      const qreal dpr = shot.devicePixelRatio();
      auto area = [&](int row, int column) {
        const QRect r = grid()->visualRect(grid()->model()->index(row, column));
        return QRect((r.topLeft() * dpr), (r.size() * dpr)).adjusted(1, 1, -2, -2);
      };
      QVERIFY(HasColour(shot, area(blue, 0), Blue));
      QVERIFY(!HasColour(shot, area(blue, 0), Red));
      QVERIFY(HasColour(shot, area(red, 0), Red));
      QVERIFY(!HasColour(shot, area(red, 0), Blue));
      QVERIFY(HasColour(shot, area(blue, 1), Green));  // granted
      QVERIFY(HasColour(shot, area(red, 1), Red));     // not granted
      QVERIFY(!HasColour(shot, area(red, 1), Green));

      clickCell(blue, 0, false);
      shot = grid()->viewport()->grab().toImage();
      QVERIFY(HasColour(shot, area(blue, 0), White));
      QVERIFY(!HasColour(shot, area(blue, 0), Blue));
    });
  }
};

QTEST_MAIN(TestJogosultsag)
#include "tst_jogosultsag.moc"
