// What a report shows while it works: the busy indicator the program sets
// (Report::setBusyIndicator) is begun and ended around laying the pages
// out, writing a file and painting the preview's pages, once each, also
// when the work fails, and is not on while the preview waits for the user.

#include <QTemporaryDir>
#include <QtTest>

#include "ModalTest.h"
#include "report/Report.h"
#include "report/ReportPreview.h"

using platform::report::ExportFormat;
using platform::report::Report;
using platform::report::ReportError;

namespace {

QByteArray templateWith(const char* memoText) {
  return QByteArray(
             "<report name=\"proba\"><page name=\"Page1\" paper=\"A4\" margins=\"10\">"
             "<reportTitle name=\"cim\" height=\"10\"><memo name=\"szoveg\" width=\"100\" "
             "height=\"6\">") +
         memoText + "</memo></reportTitle></page></report>";
}

}  // namespace

class TstReportBusy : public QObject {
  Q_OBJECT

  int begun_ = 0, ended_ = 0;
  QStringList spans_;  // "+" at each begin, "-" at each end

 private Q_SLOTS:
  void initTestCase() {
    Report::setBusyIndicator(
        [this] {
          ++begun_;
          spans_ << QStringLiteral("+");
        },
        [this] {
          ++ended_;
          spans_ << QStringLiteral("-");
        });
    watchModals();
  }
  void cleanupTestCase() { Report::setBusyIndicator(nullptr, nullptr); }
  void init() {
    begun_ = ended_ = 0;
    spans_.clear();
  }

  void layingOutAndWriting() {
    Report r;
    r.loadFromData(templateWith("Kérem várjon"), QStringLiteral("proba.fr3"));
    r.prepare();
    QCOMPARE(spans_, (QStringList{"+", "-"}));
    QTemporaryDir dir;
    r.exportTo(ExportFormat::Pdf, dir.filePath(QStringLiteral("proba.pdf")));
    QCOMPARE(spans_, (QStringList{"+", "-", "+", "-"}));
  }

  void aFailureEndsIt() {
    Report r;
    r.loadFromData(templateWith("[NincsIlyenValtozo]"), QStringLiteral("proba.fr3"));
    bool failed = false;
    try {
      r.prepare();
    } catch (const ReportError&) {
      failed = true;
    }
    QVERIFY(failed);
    QCOMPARE(spans_, (QStringList{"+", "-"}));
    QTemporaryDir dir;
    failed = false;
    try {
      r.exportTo(ExportFormat::Pdf, dir.filePath(QStringLiteral("nincs/ilyen/mappa/proba.pdf")));
    } catch (const ReportError&) {
      failed = true;
    }
    QVERIFY(failed);
    QCOMPARE(begun_, ended_);
  }

  void notWhileThePreviewWaits() {
    Report r;
    r.loadFromData(templateWith("Nyomtatási kép"), QStringLiteral("proba.fr3"));
    r.prepare();
    int openWhileUp = -1;
    whenModal("platform::report::ReportPreview", [&](QDialog* d) {
      openWhileUp = begun_ - ended_;
      QTest::keyClick(d, Qt::Key_Escape);
    });
    r.showPreview();
    QCOMPARE(openWhileUp, 0);
    // its pages were painted behind it
    QVERIFY(begun_ >= 2);
    QCOMPARE(begun_, ended_);
  }
};

QTEST_MAIN(TstReportBusy)
#include "tst_report_busy.moc"
