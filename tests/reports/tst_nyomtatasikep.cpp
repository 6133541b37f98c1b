// The print preview ("Nyomtatási kép") waits idle for the user, on a real X
// server with a window manager: a virtual screen of the size the test is
// run for (RADEZID_TEST_SCREEN: 1280x800, 1366x768, 1920x1080), the preview
// at the size it opens with there. For every kind of page the printouts
// are laid out on (the catalogue's, NYOMTATVANY, and the yearly report's
// two), one page and several, in each zoom mode:
//   - a few hundred milliseconds of the event loop dispatch a handful of
//     events (a layout that feeds on its own scroll bars goes on for ever,
//     and the program with it);
//   - "PDF" writes the file, every page, behind the program's busy window;
//   - "Nyomtatás" prints, through the print dialog, to a file;
//   - Esc typed on the keyboard closes it at once.
// The yearly report's table ("Nyomtatás" on its form), whose only way out
// is the preview, is tried the same way from its form.
//
// A preview shows only its pages, so what matters of a printout here is
// its paper and how many pages it has: each kind of page the templates use
// is a row, named with the printouts that use it.

#include <QAbstractButton>
#include <QApplication>
#include <QCheckBox>
#include <QElapsedTimer>
#include <QLineEdit>
#include <QMap>
#include <QPrintPreviewWidget>
#include <QPushButton>
#include <QRadioButton>
#include <QScreen>
#include <QTemporaryDir>
#include <QtTest>
#include <memory>

#include "DateTimePicker.h"
#include "Eveskimutatas.h"
#include "LauncherFixture.h"
#include "ReportIds.h"
#include "VirtualScreen.h"
#include "report/Report.h"
#include "report/ReportPreview.h"

using namespace launchertest;
using platform::report::ExportFormat;
using platform::report::Report;
using platform::report::ReportPage;
using platform::report::ReportPreview;
using Zoom = QPrintPreviewWidget::ZoomMode;

namespace {

// The events the application dispatches while it lives, by type.
class EventCount : public QObject {
 public:
  EventCount() { qApp->installEventFilter(this); }
  ~EventCount() override { qApp->removeEventFilter(this); }
  int total = 0;
  QMap<int, int> byType;
  bool eventFilter(QObject*, QEvent* e) override {
    ++total;
    ++byType[int(e->type())];
    return false;
  }
  QString Summary() const {
    QStringList most;
    for (auto it = byType.begin(); it != byType.end(); ++it)
      if (it.value() * 20 >= total) most << QStringLiteral("%1: %2").arg(it.key()).arg(it.value());
    return QStringLiteral("%1 events (by type %2)").arg(total).arg(most.join(QStringLiteral(", ")));
  }
};

// A paper of the printouts: its size and margins in mm.
struct Paper {
  double width = 0, height = 0;
  double left = 0, top = 0, right = 0, bottom = 0;
  QString Key() const {
    return QStringLiteral("%1x%2 %3/%4/%5/%6")
        .arg(width)
        .arg(height)
        .arg(left)
        .arg(top)
        .arg(right)
        .arg(bottom);
  }
};

Paper PaperOf(const Report& r) {
  for (const ReportPage* p : r.pages())
    if (!p->isSubreport)
      return {p->paperWidth, p->paperHeight, p->leftMargin, p->topMargin, p->rightMargin,
              p->bottomMargin};
  return {};
}

// A report on that paper with as many rows as `rows` says.
QByteArray ReportOn(const Paper& p, int rows) {
  return QStringLiteral(
             "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
             "<report name=\"elonezet\"><page name=\"Page1\" paperWidth=\"%1\" paperHeight=\"%2\" "
             "leftMargin=\"%3\" topMargin=\"%4\" rightMargin=\"%5\" bottomMargin=\"%6\">"
             "<data name=\"sorok\" rowCount=\"%7\" height=\"5\">"
             "<memo name=\"sor\" width=\"120\" height=\"5\">[Line#]. sor</memo>"
             "</data></page></report>")
      .arg(p.width)
      .arg(p.height)
      .arg(p.left)
      .arg(p.top)
      .arg(p.right)
      .arg(p.bottom)
      .arg(rows)
      .toUtf8();
}

// The zoom modes as the user reaches them: the preview opens fitting the
// page's width; "Teljes oldal" shows the whole page; "+" and "-" zoom.
struct ZoomStep {
  const char* name;
  const char* button;  // none: as the preview opens
  Zoom mode;
};
const ZoomStep kZooms[] = {
    {"szélességre", nullptr, QPrintPreviewWidget::FitToWidth},
    {"Teljes oldal", "btnFit", QPrintPreviewWidget::FitInView},
    {"nagyítva", "btnZoomIn", QPrintPreviewWidget::CustomZoom},
    {"kicsinyítve", "btnZoomOut", QPrintPreviewWidget::CustomZoom},
};

// How many events an idle preview may dispatch while the test waits: the
// test's own timers and a repaint or two. A layout that feeds on itself
// dispatches tens of thousands.
constexpr int kIdleWait = 300;  // ms
constexpr int kIdleEvents = 150;

}  // namespace

class TestNyomtatasiKep : public QObject {
  Q_OBJECT

  Bench b_;  // the program's data modules and dialogs, the templates
  std::unique_ptr<TfromEvesKimutatas> yearly_;
  // The papers of the printouts, each with the printouts laid out on it.
  QMap<QString, QPair<Paper, QStringList>> papers_;
  int files_ = 0;
  QString saved_;  // the last PDF saved from a preview

  // Everything the user does with a preview that is up, from the zoom mode
  // `zoom` on; `pages` is what the report has.
  void TryPreview(QDialog* d, const ZoomStep& zoom, int pages, const QString& name) {
    auto* preview = qobject_cast<ReportPreview*>(d);
    QVERIFY(preview);
    if (zoom.button) click(d, zoom.button);
    QCOMPARE(preview->view()->zoomMode(), zoom.mode);
    QTRY_COMPARE(preview->view()->pageCount(), pages);

    // idle while it waits
    {
      EventCount events;
      QTest::qWait(kIdleWait);
      QVERIFY2(events.total <= kIdleEvents,
               qPrintable(QStringLiteral("%1, %2 x %3: %4 in %5 ms")
                              .arg(name)
                              .arg(d->width())
                              .arg(d->height())
                              .arg(events.Summary())
                              .arg(kIdleWait)));
    }
    screenshot(d, QStringLiteral("elonezet %1 %2x%3").arg(name).arg(d->width()).arg(d->height()));

    // saved to PDF, every page
    b_.pdfPath = b_.PdfFile(QStringLiteral("mentes%1").arg(++files_));
    QElapsedTimer took;
    took.start();
    click(d, "btnPdf");
    QVERIFY2(took.elapsed() < 5000, qPrintable(QStringLiteral("%1 ms").arg(took.elapsed())));
    QVERIFY2(QFile::exists(b_.pdfPath), qPrintable(name));
    QCOMPARE(pdftext::Pages(b_.pdfPath).size(), pages);
    saved_ = b_.pdfPath;
    QVERIFY(!formPleaseWait->isVisible());

    // printed, through the print dialog, to a file
    const QString printed = b_.PdfFile(QStringLiteral("nyomtatas%1").arg(++files_));
    bool dialog = false;
    whenModal("QPrintDialog", [&](QDialog* p) {
      dialog = true;
      auto* file = p->findChild<QLineEdit*>(QStringLiteral("filename"));
      QVERIFY2(file, "the print dialog offers no file to print to");
      file->setText(printed);
      p->accept();
    });
    click(d, "btnPrint");
    QVERIFY(dialog);
    QVERIFY2(QFile::exists(printed), qPrintable(name));
    QCOMPARE(pdftext::Pages(printed).size(), pages);

    // and still idle
    {
      EventCount events;
      QTest::qWait(kIdleWait / 2);
      QVERIFY2(events.total <= kIdleEvents, qPrintable(name + S(": ") + events.Summary()));
    }

    // Esc on the keyboard closes it at once (the window the user looks at:
    // where the window manager left the focus after the print dialog, or
    // clicked on)
    if (!d->isActiveWindow()) d->activateWindow();
    QTRY_VERIFY(d->isActiveWindow());
    // (timed from when the key is on its way: xdotool's own start takes a
    // while on a loaded machine, and the program sees nothing meanwhile)
    QCOMPARE(QProcess::execute(QStringLiteral("xdotool"), {QStringLiteral("key"), QStringLiteral("Escape")}),
             0);
    QElapsedTimer esc;
    esc.start();
    QTRY_VERIFY_WITH_TIMEOUT(!d->isVisible(), 5000);
    QVERIFY2(esc.elapsed() < 1500, qPrintable(QStringLiteral("Esc took %1 ms").arg(esc.elapsed())));
  }

 private Q_SLOTS:
  void initTestCase() {
    QVERIFY(pdftext::Available());
    QVERIFY2(!QStandardPaths::findExecutable(QStringLiteral("xdotool")).isEmpty(),
             "xdotool is not installed (tools/setup.sh installs it)");
    b_.Open("nyomtatasikep");
    yearly_ = std::make_unique<TfromEvesKimutatas>();
    fromEvesKimutatas = yearly_.get();
    // The print dialog's file goes to the test's folder, whatever it offers.
    qputenv("HOME", QFile::encodeName(b_.dir.path()));

    // the paper of every printout
    const auto add = [this](const QString& printout, const Report& r) {
      const Paper p = PaperOf(r);
      QVERIFY2(p.width > 0, qPrintable(printout));
      papers_[p.Key()].first = p;
      papers_[p.Key()].second << printout;
    };
    for (const ReportInfo& info : Reports()) {
      const int id = CatalogueId(info.id);
      QVariantList row;
      QVERIFY(dm->SelectRow(
          S("SELECT JELZO, ALLOMANY FROM NYOMTATVANY WHERE ID_NYOMTATVANY = %1").arg(id), row, 2));
      if (row[0].toInt() == 0) {  // the rich text goes into the general report
        add(QString::number(id), *dmfr->rptAltalanos());
        continue;
      }
      Report r;
      r.load(TformNyomtatasBeallit::ResolvePath(row[1].toString()));
      add(QString::number(id), r);
    }
    for (const char* file : {TfromEvesKimutatas::SablonFile, TfromEvesKimutatas::SablonFile2}) {
      Report r;
      r.load(TformNyomtatasBeallit::ResolvePath(S(file)));
      add(QFileInfo(S(file).replace(u'\\', u'/')).completeBaseName(), r);
    }
    watchModals(30);
  }

  void init() { b_.Reset(); }

  void cleanup() {
    ++generation;
    QVERIFY2(b_.messages.isEmpty(), qPrintable(b_.messages.join(u'\n')));
  }

  void cleanupTestCase() {
    fromEvesKimutatas = nullptr;
    yearly_.reset();
    b_.Close();
    QVERIFY(!unansweredModal);
  }

  void everyPaper_data() {
    QTest::addColumn<QByteArray>("xml");
    QTest::addColumn<bool>("onePage");
    QTest::addColumn<int>("zoom");
    for (const auto& [paper, printouts] : papers_) {
      const QString kind = paper.width > paper.height ? S("fekvő") : S("álló");
      for (const bool one : {true, false})
        for (int z = 0; z < int(std::size(kZooms)); ++z)
          QTest::addRow("%s %gx%g (%s), %s, %s", qPrintable(kind), paper.width, paper.height,
                        qPrintable(printouts.join(u' ')), one ? "egy oldal" : "több oldal",
                        kZooms[z].name)
              << ReportOn(paper, one ? 5 : 120) << one << z;
    }
  }
  void everyPaper() {
    QFETCH(QByteArray, xml);
    QFETCH(bool, onePage);
    QFETCH(int, zoom);
    Report r;
    r.loadFromData(xml, S("elonezet.fr3"));
    r.prepare();
    QVERIFY(onePage ? r.pageCount() == 1 : r.pageCount() >= 3);

    bool shown = false;
    whenModal("platform::report::ReportPreview", [&](QDialog* d) {
      shown = true;
      TryPreview(d, kZooms[zoom], r.pageCount(), QString::fromUtf8(QTest::currentDataTag()));
    });
    r.showPreview();
    QVERIFY(shown);
  }

  // The yearly report's table from its form's "Nyomtatás": one landscape
  // page, in the preview as it opens.
  void yearlyTableFromItsForm() {
    bool shown = false;
    whenModal("TfromEvesKimutatas", [&](QDialog* f) {
      // (the bench's care of 2024)
      child<TDateTimePicker>(f, "datumKezd")->setDate(QDate(2024, 1, 1));
      child<TDateTimePicker>(f, "datumVege")->setDate(QDate(2024, 12, 31));
      click(f, "btnOk");
      whenModal("platform::report::ReportPreview", [&](QDialog* d) {
        shown = true;
        TryPreview(d, kZooms[0], 1, S("éves kimutatás"));
      });
      click(f, "btnPrint");
      click(f, "btnClose");
    });
    yearly_->Execute();
    QVERIFY(shown);
    QVERIFY(pdftext::Run(saved_).contains(S("ÉVES KIMUTATÁS")));
  }
};

VIRTUAL_SCREEN_TEST_MAIN(TestNyomtatasiKep)
#include "tst_nyomtatasikep.moc"
