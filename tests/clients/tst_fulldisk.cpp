// Every file the program writes for the user, written to a full disk (a
// 16 KB tmpfs filled to the last byte; the test mounts it and so must run as
// root, else it skips): each writer must report the failure, say nothing of
// success, keep the old file as it was and leave no half-written file
// behind. The disk takes no data at all, so even a file smaller than the
// writer's buffer fails, which a write that is checked only before the
// buffer is flushed does not see.

#include <QAction>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QtTest>
#include <functional>
#include <memory>

#include "Biztos.h"
#include "ClientDataSet.h"
#include "DmFixture.h"
#include "FullDisk.h"
#include "IniFile.h"
#include "Informacio.h"
#include "report/Report.h"
#include "Sql.h"
#include "Udm.h"
#include "Udmd.h"
#include "XlsWriter.h"

namespace {

const QByteArray OldContent = "the file as it was before the save\n";

// What the program says when a file was written.
const QStringList SuccessTexts = {QStringLiteral("A mentés befejeződött!"),
                                  QStringLiteral("A mentés sikerült!"), QStringLiteral("Kész!")};

const QByteArray SmallReport = R"XML(<?xml version="1.0" encoding="UTF-8"?>
<report fontName="DejaVu Sans" fontSize="9">
  <page name="Page1" paper="A4" margins="10">
    <reportTitle name="ReportTitle1" height="10">
      <memo name="memoCim" width="190" height="8">Gondozási napló</memo>
    </reportTitle>
    <data name="MasterData1" rowCount="3" height="6">
      <memo name="memoSor" width="100" height="6">[Line#]. sor</memo>
      <memo name="memoSzam" left="100" width="40" height="6">1234</memo>
    </data>
  </page>
</report>
)XML";

// Writes the file; false when it reported a failure by its result.
using Writer = std::function<bool(const QString& path, QString* error)>;

}  // namespace

Q_DECLARE_METATYPE(Writer)

class TestFullDisk : public QObject {
  Q_OBJECT
  std::unique_ptr<Tdm> dm_;
  QStringList messages_;  // the program's message box and dm's own messages

  // What the user was told, in one text.
  QString told() const { return messages_.join(QStringLiteral(" | ")); }

 private Q_SLOTS:
  void initTestCase() {
    QLocale::setDefault(QLocale(QLocale::Hungarian, QLocale::Hungary));
    dm_ = testdb::openDm(testdb::copyOfUpgraded(QStringLiteral("fulldisk")), &messages_);
    formInformacio = new TformInformacio;
    formBiztos = new TformBiztos;
    TformInformacio::interceptor = [this](const QString& text) { messages_ << text; };
    // Overwriting the old file is what the user asked for.
    TformBiztos::interceptor = [](const QString&, const QString&) { return true; };
    QVERIFY(dm->ExecSql(QStringLiteral(
        "INSERT INTO UGYFEL (ID_UGYFEL, NEV, SZULETESIIDO) VALUES (1, 'Kovács Anna', '1950-03-04')")));
  }
  void cleanupTestCase() {
    TformInformacio::interceptor = nullptr;
    TformBiztos::interceptor = nullptr;
    delete formBiztos;
    delete formInformacio;
    formBiztos = nullptr;
    formInformacio = nullptr;
    dm->askSaveFileName = nullptr;
    dm_.reset();
    dm = nullptr;
  }
  void init() { messages_.clear(); }

  void writers_data() {
    QTest::addColumn<QString>("file");
    QTest::addColumn<Writer>("write");
    QTest::addColumn<QString>("failureText");  // what the user is told begins so

    using Fn = Writer;
    QTest::newRow("spreadsheet writer")
        << "lista.xls" << Fn([](const QString& path, QString* error) {
             platform::XlsWriter xls(QStringLiteral("Munkalap1"));
             xls.setText(0, 0, QStringLiteral("Név"));
             xls.setText(1, 0, QStringLiteral("Kovács Anna"));
             return xls.save(path, error);
           })
        << QString();
    QTest::newRow("spreadsheet export of a list")
        << "gondozottak.xls" << Fn([](const QString& path, QString*) {
             dm->askSaveFileName = [path](const QString&) { return path; };
             dm->cdsUgyfel->setParam(QStringLiteral("BNO"), 0);
             if (!dm->cdsUgyfel->isActive()) dm->cdsUgyfel->open();
             dm->cdsUgyfel->refresh();
             dm->ExportToExcel(*dm->cdsUgyfel, QStringLiteral("gondozottak.xls"));
             return true;  // judged by what the user was told
           })
        << QStringLiteral("A mentés nem sikerült");
    QTest::newRow("SQL console, save as xls")
        << "lekerdezes.xls" << Fn([](const QString& path, QString*) {
             dm->askSaveFileName = [path](const QString&) { return path; };
             TformSql console;
             console.findChild<QPlainTextEdit*>(QStringLiteral("utasitas"))
                 ->setPlainText(QStringLiteral("SELECT ID_UGYFEL, NEV FROM UGYFEL"));
             console.findChild<QPushButton*>(QStringLiteral("btnOk"))->click();
             console.findChild<QAction*>(QStringLiteral("Mentsxlsben1"))->trigger();
             return true;
           })
        << QStringLiteral("A mentés nem sikerült");
    for (const auto& [name, format, file] :
         {std::tuple{"report XLS", platform::report::ExportFormat::Xls, "riport.xls"},
          std::tuple{"report HTML", platform::report::ExportFormat::Html, "riport.html"},
          std::tuple{"report RTF", platform::report::ExportFormat::Rtf, "riport.rtf"},
          std::tuple{"report PDF", platform::report::ExportFormat::Pdf, "riport.pdf"}}) {
      const platform::report::ExportFormat f = format;
      QTest::newRow(name) << QString::fromLatin1(file)
                          << Fn([f](const QString& path, QString* error) {
                               platform::report::Report report;
                               report.loadFromData(SmallReport, QStringLiteral("proba.fr3"));
                               report.prepare();
                               try {
                                 report.exportTo(f, path);
                               } catch (const platform::report::ReportError& e) {
                                 *error = e.message();
                                 return false;
                               }
                               return true;
                             })
                          << QString();
    }
    QTest::newRow("settings.ini")
        << "settings.ini" << Fn([](const QString& path, QString*) {
             return platform::IniFile(path).writeString(QStringLiteral("LocalSettings"),
                                                        QStringLiteral("PrinterName"),
                                                        QStringLiteral("Irodai nyomtató"));
           })
        << QString();
    QTest::newRow("document saved from the database")
        << "level.odt" << Fn([](const QString& path, QString* error) {
             return Tdmd::WriteFile(path, QByteArray(3000, 'd'), error);
           })
        << QString();
  }

  void writers() {
    QFETCH(QString, file);
    QFETCH(Writer, write);
    QFETCH(QString, failureText);
    testdisk::FullDisk disk;
    if (!disk.mounted()) QSKIP(qPrintable(disk.whyNot()));
    QVERIFY(disk.put(file, OldContent));
    QVERIFY(disk.fill());

    QString error;
    const bool ok = write(disk.path(file), &error);
    if (failureText.isEmpty()) {
      QVERIFY2(!ok, "the writer reported success");
      QVERIFY2(!error.isEmpty() || messages_.isEmpty(), qPrintable(told()));
    } else {
      QVERIFY2(messages_.size() == 1 && messages_.first().startsWith(failureText),
               qPrintable(told()));
    }
    for (const QString& success : SuccessTexts)
      QVERIFY2(!messages_.contains(success), qPrintable(told()));
    QCOMPARE(disk.read(file), OldContent);
    QCOMPARE(disk.files(), QStringList{file});
  }
};

QTEST_MAIN(TestFullDisk)
#include "tst_fulldisk.moc"
