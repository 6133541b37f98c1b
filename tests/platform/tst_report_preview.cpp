// The print preview ("Nyomtatási kép") on the screens the service's
// workstations have: 1280 x 800 and 1366 x 768. It opens inside the
// screen's free area, in its middle, and every button of it lies within
// the window and the screen, so that "Bezárás" can be pressed.
//
// The test runs on two offscreen screens of those sizes (its own main
// describes them to Qt's offscreen platform).

#include <QApplication>
#include <QPushButton>
#include <QScreen>
#include <QTemporaryDir>
#include <QtTest>

#include "DataErrors.h"
#include "ModalTest.h"
#include "report/Report.h"
#include "report/ReportPreview.h"

using namespace platform::report;

namespace {

QByteArray xml(const char* body) {
  return QByteArray("<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n") + body;
}

}  // namespace

class TstReportPreview : public QObject {
  Q_OBJECT

 private slots:
  void initTestCase() { watchModals(); }

  void fitsTheScreen_data() {
    QTest::addColumn<QSize>("screen");
    QTest::addColumn<QString>("orientation");
    for (const QSize s : {QSize(1280, 800), QSize(1366, 768)})
      for (const char* o : {"landscape", "portrait"})
        QTest::addRow("%dx%d, %s", s.width(), s.height(), o) << s << QString::fromLatin1(o);
  }

  void fitsTheScreen() {
    QFETCH(QSize, screen);
    QFETCH(QString, orientation);
    QScreen* on = nullptr;
    for (QScreen* s : QGuiApplication::screens())
      if (s->geometry().size() == screen) on = s;
    QVERIFY2(on, "the offscreen screens are not set up");
    const QRect free = on->availableGeometry();

    // the window the preview is opened from, on that screen
    QWidget owner;
    owner.setScreen(on);
    owner.setGeometry(QRect(free.topLeft() + QPoint(20, 20), QSize(600, 400)));
    owner.show();
    QVERIFY(QTest::qWaitForWindowExposed(&owner));

    Report r;
    r.loadFromData(xml(QStringLiteral(R"(
<report>
  <page name="Page1" orientation="%1">
    <data name="rows" rowCount="120" height="5">
      <memo name="sor" width="80" height="5">[Line#]. sor</memo>
    </data>
  </page>
</report>)")
                           .arg(orientation)
                           .toUtf8()
                           .constData()),
                   QStringLiteral("elonezet.fr3"));
    r.prepare();
    QVERIFY(r.pageCount() > 1);

    bool shown = false, closed = false;
    QStringList outside;
    QRect at;
    whenModal("platform::report::ReportPreview", [&](QDialog* d) {
      shown = true;
      at = d->frameGeometry();
      const QRect inside(QPoint(0, 0), d->size());
      for (QPushButton* b : d->findChildren<QPushButton*>()) {
        const QRect inWindow(b->mapTo(d, QPoint(0, 0)), b->size());
        const QRect global(b->mapToGlobal(QPoint(0, 0)), b->size());
        if (!b->isVisible() || !inside.contains(inWindow) || !free.contains(global))
          outside << b->objectName();
      }
      screenshot(d, QStringLiteral("elonezet-%1x%2-%3")
                        .arg(screen.width())
                        .arg(screen.height())
                        .arg(orientation));
      QPushButton* close = d->findChild<QPushButton*>(QStringLiteral("btnClose"));
      QTest::mouseClick(close, Qt::LeftButton);
      closed = !d->isVisible();
    });
    r.showPreview(&owner);
    QVERIFY(shown);
    QVERIFY2(outside.isEmpty(), qPrintable(outside.join(u' ')));
    QVERIFY(closed);
    const QString where = QStringLiteral("%1,%2 %3x%4 on %5,%6 %7x%8")
                              .arg(at.x())
                              .arg(at.y())
                              .arg(at.width())
                              .arg(at.height())
                              .arg(free.x())
                              .arg(free.y())
                              .arg(free.width())
                              .arg(free.height());
    QVERIFY2(free.contains(at), qPrintable(where));
    // in the middle of the screen
    QVERIFY2((at.center() - free.center()).manhattanLength() <= 4, qPrintable(where));
  }

  // A save from the preview that fails (a folder that does not exist) is
  // told through the platform's one route to the user, which the program
  // points at its own message box; no box of the preview's own comes up.
  void aFailedSaveIsToldThroughTheProgramsRoute() {
    Report r;
    r.loadFromData(xml(R"(
<report>
  <page name="Page1">
    <data name="rows" rowCount="3" height="5">
      <memo name="sor" width="80" height="5">[Line#]. sor</memo>
    </data>
  </page>
</report>)"),
                   QStringLiteral("mentes.fr3"));
    r.prepare();
    QTemporaryDir dir;
    const QString nowhere = dir.filePath(QStringLiteral("nincs/ilyen/mappa/mentes.pdf"));
    Report::setFileNameProvider(
        [&](ExportFormat, const QString&, QWidget*) { return nowhere; });
    DataErrors told;
    QStringList otherWindows;
    whenModal("platform::report::ReportPreview", [&](QDialog* d) {
      // Any window the save opens is noted (and closed by the kit).
      QTimer::singleShot(300, d, [&, d] {
        QWidget* w = QApplication::activeModalWidget();
        if (w && w != d) {
          otherWindows << QString::fromLatin1(w->metaObject()->className());
          w->close();
        }
      });
      QTest::mouseClick(d->findChild<QPushButton*>(QStringLiteral("btnPdf")), Qt::LeftButton);
      QTest::mouseClick(d->findChild<QPushButton*>(QStringLiteral("btnClose")), Qt::LeftButton);
    });
    r.showPreview(nullptr);
    Report::setFileNameProvider(nullptr);
    QCOMPARE(otherWindows, QStringList());
    QCOMPARE(told.messages.size(), 1);
    QVERIFY2(told.messages.first().contains(QStringLiteral("mentes.pdf")),
             qPrintable(told.messages.first()));
    QVERIFY(!QFile::exists(nowhere));
  }
};

int main(int argc, char** argv) {
  // Two screens side by side for Qt's offscreen platform.
  QTemporaryDir dir;
  const QString config = dir.filePath(QStringLiteral("kepernyok.json"));
  {
    QFile f(config);
    if (!f.open(QIODevice::WriteOnly)) return 1;
    f.write(R"({"screens": [
      {"name": "kicsi", "x": 0, "y": 0, "width": 1280, "height": 800, "logicalDpi": 96},
      {"name": "szeles", "x": 1280, "y": 0, "width": 1366, "height": 768, "logicalDpi": 96}]})");
  }
  qputenv("QT_QPA_PLATFORM", "offscreen:configfile=" + QFile::encodeName(config));
  QApplication app(argc, argv);
  TstReportPreview t;
  return QTest::qExec(&t, argc, argv);
}

#include "tst_report_preview.moc"
