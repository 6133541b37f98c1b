// Where the report windows appear: each in the middle of the screen at the
// size its contents need, from the very first time it is shown in a run
// (the program creates every form once and shows it again and again), so
// nothing of it hangs off the screen's edge.

#include <QDialog>
#include <QGuiApplication>
#include <QLayout>
#include <QScreen>
#include <QVBoxLayout>
#include <QtTest>
#include <type_traits>
#include <functional>
#include <memory>

#include "Aktivellatottlista.h"
#include "ClientDataSet.h"
#include "DmFixture.h"
#include "Eveskimutatas.h"
#include "FormPlacement.h"
#include "Informacio.h"
#include "Lista.h"
#include "Listaeredmeny.h"
#include "Listateteladatlap.h"
#include "Listatetelsoradatlap.h"
#include "ModalTest.h"
#include "Negyedeveskimutatas.h"
#include "Nyomtatasbeallit.h"
#include "Pleasewait.h"
#include "Udm.h"
#include "Udmfr.h"
#include "Udml.h"

using Opener = std::function<void()>;
Q_DECLARE_METATYPE(Opener)

class TestAblakhely : public QObject {
  Q_OBJECT

  std::unique_ptr<Tdm> dm_;
  std::unique_ptr<Tdml> dml_;
  std::unique_ptr<Tdmfr> dmfr_;
  std::unique_ptr<TformPleaseWait> wait_;
  std::unique_ptr<TformNyomtatasBeallit> print_;
  // made anew for each case: a form never shown before
  std::unique_ptr<QDialog> form_;

 private Q_SLOTS:
  void initTestCase() {
    QLocale::setDefault(QLocale(QLocale::Hungarian, QLocale::Hungary));
    dm_ = testdb::openDm(testdb::copyOfUpgraded(QStringLiteral("ablakhely")));
    dml_ = std::make_unique<Tdml>(dm_.get());
    dml = dml_.get();
    dml->DataModuleCreate();
    dmfr_ = std::make_unique<Tdmfr>();
    dmfr = dmfr_.get();
    wait_ = std::make_unique<TformPleaseWait>();
    formPleaseWait = wait_.get();
    print_ = std::make_unique<TformNyomtatasBeallit>();
    formNyomtatasBeallit = print_.get();
    TformInformacio::interceptor = [](const QString&) {};
    watchModals();
  }

  void init() { ++generation; }

  void cleanup() { form_.reset(); }

  void cleanupTestCase() {
    TformInformacio::interceptor = nullptr;
    fromEvesKimutatas = nullptr;
    print_.reset();
    wait_.reset();
    dmfr_.reset();
    dml_.reset();
    QVERIFY(!unansweredModal);
  }

  // Shown for the first time, then once more: both times centred on the
  // screen, with at least the room its layout asks for.
  void centredFromTheFirstShowing_data() {
    QTest::addColumn<QString>("form");
    QTest::addColumn<Opener>("open");
    // The form is made at its first opening and kept for the next one.
    const auto shown = [this](auto* made) {
      using Form = std::remove_pointer_t<decltype(made)>;
      if (!form_) form_.reset(made); else delete made;
      return static_cast<Form*>(form_.get());
    };
    QTest::newRow("NEGYEDÉVES KIMUTATÁS") << "TformNegyedevesKimutatas" << Opener([=] {
      shown(new TformNegyedevesKimutatas)->Execute();
    });
    QTest::newRow("lista eredménye") << "TformListaEredmeny" << Opener([=] {
      shown(new TformListaEredmeny)
          ->Execute(QStringLiteral("NEGYEDÉVES KIMUTATÁS"), 1, QDate(2024, 1, 1),
                    QDate(2024, 3, 31));
    });
    QTest::newRow("ÉVES KIMUTATÁS") << "TfromEvesKimutatas" << Opener([=] {
      shown(new TfromEvesKimutatas)->Execute();
    });
    QTest::newRow("AKTÍV ELLÁTOTTAK LISTÁJA") << "TformAktivEllatottLista" << Opener([=] {
      shown(new TformAktivEllatottLista)->Execute();
    });
    QTest::newRow("LISTÁK") << "TformLista" << Opener([=] { shown(new TformLista)->Execute(); });
    QTest::newRow("LISTATÉTEL ADATLAP") << "TformListaTetelAdatlap" << Opener([=] {
      dm->cdsLista->first();
      shown(new TformListaTetelAdatlap)->Execute(1);
    });
    QTest::newRow("LISTATÉTELSOR ADATLAP") << "TformListaTetelSorAdatlap" << Opener([=] {
      dm->cdsListaTetel->close();
      dm->cdsListaTetel->setParam(QStringLiteral("LISTA"), 1, QMetaType::Short);
      dm->cdsListaTetel->open();
      shown(new TformListaTetelSorAdatlap)->Execute();
    });
  }
  void centredFromTheFirstShowing() {
    QFETCH(QString, form);
    QFETCH(Opener, open);
    const QRect screen = QGuiApplication::primaryScreen()->availableGeometry();
    for (const QString& showing : {QStringLiteral("first"), QStringLiteral("second")}) {
      bool shown = false;
      whenModal(form.toLatin1().constData(), [&](QDialog* d) {
        shown = true;
        // Centred on each axis the window fits in; on one it is larger than
        // the screen along, it starts at the screen's edge, so its title bar
        // and top-left corner stay within reach.
        const QRect at = d->frameGeometry();
        const QString where = QStringLiteral("%1 showing at %2,%3 %4x%5 on a %6x%7 screen")
                                  .arg(showing)
                                  .arg(at.x())
                                  .arg(at.y())
                                  .arg(at.width())
                                  .arg(at.height())
                                  .arg(screen.width())
                                  .arg(screen.height());
        const QPoint off = at.center() - screen.center();
        if (at.width() <= screen.width())
          QVERIFY2(qAbs(off.x()) <= 2 && at.left() >= screen.left() && at.right() <= screen.right(),
                   qPrintable(where));
        else
          QVERIFY2(at.left() == screen.left(), qPrintable(where));
        if (at.height() <= screen.height())
          QVERIFY2(qAbs(off.y()) <= 2 && at.top() >= screen.top() && at.bottom() <= screen.bottom(),
                   qPrintable(where));
        else
          QVERIFY2(at.top() == screen.top(), qPrintable(where));
        const QSize needed = d->layout() ? d->layout()->totalMinimumSize() : QSize();
        QVERIFY(d->width() >= needed.width() && d->height() >= needed.height());
        if (showing == QLatin1String("first")) screenshot(d, form);
        QTest::keyClick(d, Qt::Key_Escape);
      });
      open();
      QVERIFY2(shown, qPrintable(showing));
      if (QTest::currentTestFailed()) return;
    }
  }

  // A window larger than the screen shrinks to it, as far as its layout
  // lets it, and is centred; one whose layout needs more than the screen
  // keeps its top-left corner (and title bar) on the screen.
  void largerThanTheScreen() {
    const QRect screen = QGuiApplication::primaryScreen()->availableGeometry();
    QDialog d;
    auto* inside = new QWidget;
    (new QVBoxLayout(&d))->addWidget(inside);
    inside->setMinimumSize(300, 200);
    d.resize(screen.width() + 500, screen.height() + 300);
    CenterOnScreen(&d);
    QCOMPARE(d.size(), screen.size());
    QCOMPARE(d.geometry().topLeft(), screen.topLeft());

    inside->setMinimumSize(screen.width() + 100, 200);
    d.resize(screen.width() + 500, 300);
    CenterOnScreen(&d);
    QCOMPARE(d.width(), d.layout()->totalMinimumSize().width());
    QCOMPARE(d.x(), screen.left());
    QCOMPARE(d.geometry().center().y(), screen.center().y());
  }

  // The yearly report opens at its full width where there is room for it,
  // and its layout lets it fit a screen of 1024 x 768 points.
  void yearlyReportOnASmallScreen() {
    TfromEvesKimutatas f;
    QCOMPARE(f.size(), QSize(1026, 640));
    const QSize least = f.layout()->totalMinimumSize();
    QVERIFY2(least.width() <= 1024 && least.height() <= 768 - 40,
             qPrintable(QStringLiteral("%1x%2").arg(least.width()).arg(least.height())));
  }
};

QTEST_MAIN(TestAblakhely)
#include "tst_ablakhely.moc"
