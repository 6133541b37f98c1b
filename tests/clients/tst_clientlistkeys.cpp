// Enter and Space in the client lists that share the list keys (the client
// register, the waiting list, the care diary): Enter in the search box
// belongs to the search box and presses no button, also after a button was
// used; a button that has the focus does its own action on Enter or Space;
// Enter in the grid still opens the current row's sheet.

#include <QAbstractButton>
#include <QComboBox>
#include <QLineEdit>
#include <QTableView>
#include <QtTest>
#include <functional>
#include <memory>

#include "Biztos.h"
#include "DiaryTestData.h"
#include "DmFixture.h"
#include "Informacio.h"
#include "Naplo.h"
#include "Naploadatlap.h"
#include "Rutin.h"
#include "Ugyfel.h"
#include "Ugyfel2.h"
#include "Ugyfel2adatlap.h"
#include "Ugyfeladatlap.h"
#include "Ugyfelinput.h"
#include "ModalTest.h"

using namespace diarytest;

// The three lists whose keys are checked. Their sheets and the client picker are set as the
// globals the lists open, and each is watched so that every showing is recorded.
class TestClientListKeys : public QObject {
  Q_OBJECT

  std::unique_ptr<Tdm> dm_;
  std::unique_ptr<TformUgyfel> clients_;
  std::unique_ptr<TformUgyfel2> waiting_;
  std::unique_ptr<TformNaplo> diary_;
  std::unique_ptr<TformUgyfelAdatlap> clientSheet_;
  std::unique_ptr<TformUgyfel2Adatlap> applicantSheet_;
  std::unique_ptr<TformNaploAdatlap> entrySheet_;
  std::unique_ptr<TformUgyfelInput> picker_;
  // Records each watched sheet as it is shown, under names such as "TformNaploAdatlap edit". keys
  // compares them joined with commas.
  ShownDialogs sheets_;
  // Both delete questions and refusals are counted here as one delete action.
  QStringList asked_;

  // Any name other than the two checked here means the care diary.
  QDialog* List(const QString& name) {
    if (name == QStringLiteral("client register")) return clients_.get();
    if (name == QStringLiteral("waiting list")) return waiting_.get();
    return diary_.get();
  }
  void Open(const QString& name) {
    if (name == QStringLiteral("client register")) clients_->Execute();
    else if (name == QStringLiteral("waiting list")) waiting_->Execute();
    else diary_->Execute(0);
  }
  // Gives the three table counts as "a/b/c". Each row must end with the same string, since no key
  // press may add or delete anything.
  QString Rows() {
    return QStringLiteral("%1/%2/%3")
        .arg(Count(QStringLiteral("SELECT COUNT(*) FROM UGYFEL")))
        .arg(Count(QStringLiteral("SELECT COUNT(*) FROM UGYFEL2")))
        .arg(Count(QStringLiteral("SELECT COUNT(*) FROM NAPLO")));
  }

 private Q_SLOTS:
  void initTestCase() {
    watchModals(5);
    dm_ = testdb::openDm(testdb::copyOfUpgraded(QStringLiteral("clientlistkeys")));
    Seed();
    // An applicant and a care entry are added so that the waiting list and the diary each have a
    // row to delete or open.
    Exec(QStringLiteral("INSERT INTO UGYFEL2 (ID_UGYFEL2, SORSZAM, NEV) VALUES (7, 1, 'Váró Vilma')"));
    AddCare(kAnna, ThisYear(1, 10), kSzolgMindig, kDolgozo, 30);
    // A refused delete tells why instead of asking: both count as the
    // delete action.
    TformInformacio::interceptor = [this](const QString& t) { asked_ << t; };
    TformBiztos::interceptor = [this](const QString& q, const QString&) {
      asked_ << q;
      // Every delete question is answered no, so Törlés never removes a row.
      return false;
    };
    clientSheet_ = std::make_unique<TformUgyfelAdatlap>();
    applicantSheet_ = std::make_unique<TformUgyfel2Adatlap>();
    entrySheet_ = std::make_unique<TformNaploAdatlap>();
    picker_ = std::make_unique<TformUgyfelInput>();
    // The globals are set before the list forms are created, since the lists open whatever these
    // point at.
    formUgyfelAdatlap = clientSheet_.get();
    formUgyfel2Adatlap = applicantSheet_.get();
    formNaploAdatlap = entrySheet_.get();
    formUgyfelInput = picker_.get();
    sheets_.watch(clientSheet_.get(), dm->cdsUgyfel);
    sheets_.watch(applicantSheet_.get(), dm->cdsUgyfel2);
    sheets_.watch(entrySheet_.get(), dm->cdsNaplo);
    sheets_.watch(picker_.get());
    clients_ = std::make_unique<TformUgyfel>();
    waiting_ = std::make_unique<TformUgyfel2>();
    diary_ = std::make_unique<TformNaplo>();
  }
  void cleanupTestCase() {
    TformInformacio::interceptor = nullptr;
    TformBiztos::interceptor = nullptr;
    formUgyfelAdatlap = nullptr;
    formUgyfel2Adatlap = nullptr;
    formNaploAdatlap = nullptr;
    formUgyfelInput = nullptr;
  }

  // Seven rows per list, 21 in all. The expected sheets text is empty where nothing may be shown;
  // questions counts delete questions or refusals; closed says whether the list must have gone.
  void keys_data() {
    QTest::addColumn<QString>("list");
    QTest::addColumn<QString>("action");
    QTest::addColumn<QString>("sheets");  // sheets (or the picker) shown
    QTest::addColumn<int>("questions");  // deletes asked about (or refused)
    QTest::addColumn<bool>("closed");
    const struct {
      const char* list;
      QString sheet, picker;  // the list's sheet, and what its new button shows first
    } lists[] = {
        {"client register", "TformUgyfelAdatlap", "TformUgyfelAdatlap new"},
        {"waiting list", "TformUgyfel2Adatlap", "TformUgyfel2Adatlap new"},
        {"care diary", "TformNaploAdatlap", "TformUgyfelInput"},
    };
    for (const auto& l : lists) {
      const QByteArray n(l.list);
      const QString none;
      QTest::newRow(n + ": Enter in the search box") << l.list << "enter search" << none << 0 << false;
      QTest::newRow(n + ": Enter in the search box after Törlés")
          << l.list << "delete, enter search" << none << 1 << false;
      QTest::newRow(n + ": Enter on a focused Törlés") << l.list << "enter delete" << none << 1 << false;
      QTest::newRow(n + ": Space on a focused Törlés") << l.list << "space delete" << none << 1 << false;
      QTest::newRow(n + ": Enter on a focused Bezárás") << l.list << "enter close" << none << 0 << true;
      // For the client register and the waiting list, the new button's sheet is expected with
      // "new". For the diary, the client picker is expected first.
      QTest::newRow(n + ": Enter on a focused new button") << l.list << "enter new" << l.picker << 0 << false;
      QTest::newRow(n + ": Enter in the grid") << l.list << "enter grid" << l.sheet + " edit" << 0 << false;
    }
  }
  void keys() {
    QFETCH(QString, list);
    QFETCH(QString, action);
    QFETCH(QString, sheets);
    QFETCH(int, questions);
    QFETCH(bool, closed);
    asked_.clear();
    sheets_.shown.clear();
    const QString before = Rows();
    QDialog* form = List(list);
    bool ran = false, stillOpen = false;
    QString searched;
    whenModal([&](QWidget* w) {
      ran = true;
      // The diary searches only in an order other than by date.
      auto* order = child<QComboBox>(w, "comboSorrend");
      order->setFocus();
      QTest::keyClick(order, Qt::Key_Down);
      auto* search = child<QLineEdit>(w, "keresMezo");
      auto* grid = child<QTableView>(w, "grid");
      // Törlés is pressed once with the mouse before the Enter. Enter in the search box must then
      // not press it again, so one question is still expected.
      if (action == QStringLiteral("delete, enter search"))
        QTest::mouseClick(child<QAbstractButton>(w, "btnDelete"), Qt::LeftButton);
      if (action.endsWith(QStringLiteral("search"))) {
        search->setFocus();
        QTest::keyClicks(search, QStringLiteral("k"));
        QTest::keyClick(search, Qt::Key_Return);
        // Reading the text back shows that Enter left the typed "k" in place.
        searched = search->text();
      } else if (action == QStringLiteral("enter delete")) {
        pressOn(child<QWidget>(w, "btnDelete"), Qt::Key_Return);
      } else if (action == QStringLiteral("space delete")) {
        pressOn(child<QWidget>(w, "btnDelete"), Qt::Key_Space);
      } else if (action == QStringLiteral("enter close")) {
        pressOn(child<QWidget>(w, "btnClose"), Qt::Key_Return);
      } else if (action == QStringLiteral("enter new")) {
        pressOn(child<QWidget>(w, "btnNew"), Qt::Key_Return);
      } else {
        pressOn(grid, Qt::Key_Return);
      }
      // Lets a close started by the key take effect before visibility is read.
      QCoreApplication::processEvents();
      stillOpen = w->isVisible();
    }, form);
    Open(list);
    QVERIFY(ran);
    QCOMPARE(sheets_.shown.join(u','), sheets);
    QCOMPARE(asked_.size(), questions);
    // "closed" is compared with whether the form had gone by the time it was checked inside the
    // handler.
    QCOMPARE(!stillOpen, closed);
    if (action.endsWith(QStringLiteral("search"))) QCOMPARE(searched, QStringLiteral("k"));
    QCOMPARE(Rows(), before);
  }
};

QTEST_MAIN(TestClientListKeys)
#include "tst_clientlistkeys.moc"
