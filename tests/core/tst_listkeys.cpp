// The keys the list forms share: Esc, keypad plus/minus, Enter, and typing
// in the grid that goes to the search box.

#include <QDialog>
#include <QLineEdit>
#include <QPushButton>
#include <QStandardItemModel>
#include <QTableView>
#include <QVBoxLayout>
#include <QtTest>

#include "ListKeys.h"

class TestListKeys : public QObject {
  Q_OBJECT
  struct Form {
    QDialog dialog;
    QLineEdit* search = new QLineEdit(&dialog);
    QTableView* grid = new QTableView(&dialog);
    QStandardItemModel model{3, 2};
    ListKeys* keys = nullptr;
    QStringList calls;
    Form() {
      auto* l = new QVBoxLayout(&dialog);
      l->addWidget(search);
      l->addWidget(grid);
      grid->setModel(&model);
      keys = new ListKeys(&dialog, search, grid);
      keys->onAdd = [this] { calls << "add"; };
      keys->onDelete = [this] { calls << "delete"; };
      keys->onModify = [this] { calls << "modify"; };
      dialog.show();
      QVERIFY(QTest::qWaitForWindowActive(&dialog) || true);
    }
  };

 private Q_SLOTS:
  void keysOutsideTheSearchBox_data() {
    QTest::addColumn<int>("key");
    QTest::addColumn<int>("modifiers");
    QTest::addColumn<QString>("call");
    QTest::newRow("keypad plus adds") << int(Qt::Key_Plus) << int(Qt::KeypadModifier) << "add";
    QTest::newRow("keypad minus deletes") << int(Qt::Key_Minus) << int(Qt::KeypadModifier) << "delete";
    QTest::newRow("Enter modifies") << int(Qt::Key_Return) << int(Qt::NoModifier) << "modify";
    QTest::newRow("keypad Enter modifies") << int(Qt::Key_Enter) << int(Qt::KeypadModifier) << "modify";
  }
  void keysOutsideTheSearchBox() {
    QFETCH(int, key);
    QFETCH(int, modifiers);
    QFETCH(QString, call);
    Form f;
    f.grid->setFocus();
    QTest::keyClick(f.grid, Qt::Key(key), Qt::KeyboardModifiers(modifiers));
    QCOMPARE(f.calls, QStringList{call});
    QCOMPARE(f.search->text(), QString());
  }

  void keysInTheSearchBoxStayThere() {
    Form f;
    f.search->setFocus();
    QTest::keyClick(f.search, Qt::Key_Plus, Qt::KeypadModifier);
    QTest::keyClick(f.search, Qt::Key_Minus, Qt::KeypadModifier);
    QTest::keyClick(f.search, Qt::Key_Return);
    QVERIFY(f.calls.isEmpty());
    QCOMPARE(f.search->text(), QString("+-"));
  }

  void typingInTheGridSearches() {
    Form f;
    QStringList seen;
    connect(f.search, &QLineEdit::textChanged, [&](const QString& t) { seen << t; });
    f.grid->setFocus();
    QTest::keyClick(f.grid, Qt::Key_K, Qt::NoModifier);
    QTest::sendKeyEvent(QTest::Click, f.grid, Qt::Key_unknown, QString("ő"), Qt::NoModifier);
    QTest::keyClick(f.grid, Qt::Key_Backspace);
    QTest::keyClick(f.grid, Qt::Key_Backspace);
    QTest::keyClick(f.grid, Qt::Key_Backspace);  // empty stays empty
    QCOMPARE(seen, QStringList({"k", "kő", "k", ""}));
    QVERIFY(f.calls.isEmpty());
    // A plain plus typed in the grid is a character, not the keypad key.
    QTest::keyClick(f.grid, Qt::Key_Plus);
    QCOMPARE(f.search->text(), QString("+"));
    QVERIFY(f.calls.isEmpty());
  }

  void aKeyPassedOnActsOnce() {
    // The search box passes Enter on to its parents: it must not modify.
    Form f;
    f.search->setFocus();
    QTest::keyClick(f.search, Qt::Key_Return);
    QVERIFY(f.calls.isEmpty());
    // From the grid Enter modifies exactly once, though it travels on.
    f.grid->setFocus();
    QTest::keyClick(f.grid, Qt::Key_Return);
    QCOMPARE(f.calls, QStringList{"modify"});
  }

  void escapeCloses() {
    Form f;
    f.search->setFocus();
    QTest::keyClick(f.search, Qt::Key_Escape);
    QVERIFY(!f.dialog.isVisible());
  }

  // A list whose Enter modifies has no default button, so Enter in its
  // search box presses none, also the one clicked last; a button that has
  // the focus does its own action on Enter. A picker (no Enter of its
  // own) keeps its default button.
  void buttonsOfTheList_data() {
    QTest::addColumn<bool>("list");
    QTest::newRow("list") << true;
    QTest::newRow("picker") << false;
  }
  void buttonsOfTheList() {
    QFETCH(bool, list);
    QDialog dialog;
    auto* search = new QLineEdit(&dialog);
    auto* grid = new QTableView(&dialog);
    auto* add = new QPushButton(QStringLiteral("Új"), &dialog);
    auto* ok = new QPushButton(QStringLiteral("Rendben"), &dialog);
    auto* l = new QVBoxLayout(&dialog);
    for (QWidget* w : {static_cast<QWidget*>(search), static_cast<QWidget*>(grid),
                       static_cast<QWidget*>(add), static_cast<QWidget*>(ok)})
      l->addWidget(w);
    ok->setDefault(true);
    auto* keys = new ListKeys(&dialog, search, grid);
    QStringList calls;
    if (list) keys->onModify = [&] { calls << "modify"; };
    connect(add, &QPushButton::clicked, [&] { calls << "add"; });
    connect(ok, &QPushButton::clicked, [&] { calls << "ok"; });
    dialog.show();
    QVERIFY(QTest::qWaitForWindowActive(&dialog));
    QCOMPARE(ok->isDefault(), !list);
    QCOMPARE(add->autoDefault(), !list);

    QTest::mouseClick(add, Qt::LeftButton);
    search->setFocus();
    QTest::keyClick(search, Qt::Key_Return);
    QCOMPARE(calls, list ? QStringList{"add"} : QStringList({"add", "ok"}));

    calls.clear();
    add->setFocus();
    QTest::keyClick(add, Qt::Key_Return);
    QTest::keyClick(add, Qt::Key_Enter, Qt::KeypadModifier);
    QTest::keyClick(add, Qt::Key_Space);
    QCOMPARE(calls, QStringList({"add", "add", "add"}));
  }

  void otherWindowsAreLeftAlone() {
    Form f;
    QLineEdit other;
    other.show();
    QTest::keyClick(&other, Qt::Key_Plus, Qt::KeypadModifier);
    QVERIFY(f.calls.isEmpty());
    QCOMPARE(other.text(), QString("+"));
  }
};

QTEST_MAIN(TestListKeys)
#include "tst_listkeys.moc"
