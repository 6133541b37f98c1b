// The program-wide handler and the handler guard: a failure that escapes a
// form's handler is shown in the program's message box and the program
// goes on, instead of ending and losing what was open.

#include <QEventLoop>
#include <QPushButton>
#include <QTest>
#include <QTimer>
#include <stdexcept>

#include "FieldDef.h"
#include "Informacio.h"
#include "Udm.h"
#include "DatabaseError.h"
#include "Uzenet.h"

// Every test swaps the message box for an interceptor that records each text it would show. The
// expectations can then compare exact texts, and no dialog waits for a click.
class TestUzenet : public QObject {
  Q_OBJECT

 private slots:
  // QtTest calls this before each test function, and before each data row, so shown_ starts empty
  // every time.
  void init() {
    shown_.clear();
    TformInformacio::interceptor = [this](const QString& t) { shown_ << t; };
  }
  // The interceptor captures this, so clearing it after each test stops a later message from
  // writing into a test that has already finished.
  void cleanup() { TformInformacio::interceptor = nullptr; }

  void guardShowsWhatFailed_data();
  void guardShowsWhatFailed();
  void escapedFromAClickIsShownAndTheProgramGoesOn();
  void escapedFromTheEventLoopIsShownAndTheLoopGoesOn();

 private:
  QStringList shown_;
};

// kind picks what the guarded body throws: 0 a database error, 1 a dataset error, 2 a standard
// exception, 3 a plain int, 4 nothing. text is the one message expected on screen. An empty text
// means nothing is shown and the body ran to its end.
void TestUzenet::guardShowsWhatFailed_data() {
  QTest::addColumn<int>("kind");
  QTest::addColumn<QString>("text");
  // A failure of the database a clerk can meet: its meaning first, the
  // database's words below.
  QTest::newRow("database") << 0
                            << QString::fromUtf8(platform::ConnectionLostText) +
                                   QStringLiteral("\n\nconnection lost");
  // This text has no newline, so the body throws the whole text. The row expects it to be shown
  // unchanged, without the meaning placed before the first row's message.
  QTest::newRow("database, any other") << 0 << QStringLiteral("Table unknown NINCSILYEN");
  QTest::newRow("dataset") << 1 << QStringLiteral("Hiányzó adat: Név");
  QTest::newRow("other") << 2 << QStringLiteral("Váratlan hiba történt: rossz index");
  QTest::newRow("unknown") << 3 << QStringLiteral("Váratlan hiba történt.");
  QTest::newRow("none") << 4 << QString();
}

void TestUzenet::guardShowsWhatFailed() {
  QFETCH(int, kind);
  QFETCH(QString, text);
  bool after = false;
  const bool ran = uzenet::Guarded([&] {
    switch (kind) {
      // section(u'\n', -1) keeps what follows the last newline. That is "connection lost" for the
      // first row and the whole text for the second, so the body throws only the database's own
      // words.
      case 0: throw EDatabaseError(text.section(u'\n', -1));
      case 1: throw platform::DataSetError(QStringLiteral("Hiányzó adat: Név"));
      case 2: throw std::out_of_range("rossz index");
      // An int carries no message, so the row above expects the generic text with no detail after
      // it.
      case 3: throw 42;
      default: break;
    }
    after = true;
  });
  // Guarded returns true only when the body finished. So ran, after and an empty expected text
  // must all agree.
  QCOMPARE(ran, text.isEmpty());
  QCOMPARE(after, text.isEmpty());
  QCOMPARE(shown_, text.isEmpty() ? QStringList() : QStringList{text});
}

// The slot throws on both clicks. The second click still reaching the slot, and the button still
// being shown, proves the first failure did not end the program.
void TestUzenet::escapedFromAClickIsShownAndTheProgramGoesOn() {
  QPushButton button(QStringLiteral("Mentés"));
  int clicks = 0;
  QObject::connect(&button, &QPushButton::clicked, [&] {
    ++clicks;
    throw EDatabaseError(QStringLiteral("Error writing data to the connection."));
  });
  button.show();
  // mouseClick needs the widget on screen; before it is exposed the clicks could be lost.
  QVERIFY(QTest::qWaitForWindowExposed(&button));
  QTest::mouseClick(&button, Qt::LeftButton);
  QTest::mouseClick(&button, Qt::LeftButton);
  QCOMPARE(clicks, 2);
  QCOMPARE(shown_, QStringList(2, QString::fromUtf8(platform::ConnectionLostText) +
                                      QStringLiteral("\n\nError writing data to the connection.")));
  QVERIFY(button.isVisible());
}

void TestUzenet::escapedFromTheEventLoopIsShownAndTheLoopGoesOn() {
  QEventLoop loop;
  bool later = false;
  // The throw at 0 ms leaves from inside exec(). The 20 ms timer firing afterwards shows the loop
  // kept dispatching, and the 5000 ms quit keeps a stalled loop from hanging the run.
  QTimer::singleShot(0, [] { throw platform::DataSetError(QStringLiteral("A rekord zárolt.")); });
  QTimer::singleShot(20, [&] {
    later = true;
    loop.quit();
  });
  QTimer::singleShot(5000, &loop, &QEventLoop::quit);
  loop.exec();
  QVERIFY(later);
  // A dataset error is shown as its own text, with nothing placed before it.
  QCOMPARE(shown_, QStringList{QStringLiteral("A rekord zárolt.")});
}

int main(int argc, char** argv) {
  // The application object is uzenet::Application rather than the plain one QTEST_MAIN would
  // create, so the failures escaping the click and the event loop pass through it.
  uzenet::Application app(argc, argv);
  TestUzenet t;
  return QTest::qExec(&t, argc, argv);
}

#include "tst_uzenet.moc"
