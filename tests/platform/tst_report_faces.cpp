// The faces printouts are set in: the templates' Arial (and a rich text's
// Times New Roman and Courier New) printed in Liberation Sans, Serif and
// Mono, with Arial's widths and line spacing, whatever else the machine
// has and whatever its font configuration puts in Arial's place; a machine
// without them gets a message instead of a printout laid out in another
// face. The machine's font configuration is varied in child processes of
// this program (FONTCONFIG_FILE).

#include <QApplication>
#include <QFontInfo>
#include <QProcess>
#include <QTemporaryDir>
#include <QtTest>

#include "PdfText.h"
#include "report/Metrics.h"
#include "report/PrintFaces.h"
#include "report/Report.h"

using namespace platform::report;

namespace {

QByteArray xml(const char* body) {
  return QByteArray("<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n") + body;
}

// A page of memos in Arial (plain, bold, italic) and a rich text naming
// Arial, Times New Roman and Courier New.
void loadSample(Report& r, const QTemporaryDir& dir) {
  const QString rtf = dir.filePath(QStringLiteral("minta.rtf"));
  QFile f(rtf);
  if (f.open(QIODevice::WriteOnly))
    f.write("{\\rtf1\\ansi\\ansicpg1250\\deff0{\\fonttbl{\\f0\\fswiss\\fcharset238 Arial CE;}"
            "{\\f1\\froman\\fcharset238 Times New Roman;}{\\f2\\fmodern\\fcharset238 Courier New;}}"
            "\\pard\\fs22 Megállapodás {\\b f\\'e9lk\\'f6v\\'e9r} {\\f1 T\\'fcnd\\'e9r Ilona} "
            "{\\f2 123456788}\\par}");
  f.close();
  r.loadFromData(xml(R"(
<report fontName="Arial" fontSize="10">
  <page name="Page1">
    <reportTitle name="title" height="40">
      <memo name="sima" width="80" height="5">Gondozási napló – Őri Ödön, Űrös Ügyes</memo>
      <memo name="kover" top="5" width="80" height="5" fontStyle="bold">Összesen: 3 097 ó 15 p</memo>
      <memo name="dolt" top="10" width="80" height="5" fontStyle="italic">Készítette</memo>
      <rich name="szoveg" top="15" width="150" height="20"/>
    </reportTitle>
  </page>
</report>)"),
                 dir.filePath(QStringLiteral("minta.fr3")));
  r.rich(QStringLiteral("szoveg"))->loadFromFile(rtf);
}

// What a child process reports of its faces and layout: the face of each
// family, then the figures the layout depends on.
QStringList faceReport() {
  QStringList out;
  for (const char* family : {"Arial", "Times New Roman", "Courier New"}) {
    TextStyle s;
    s.fontFamily = QString::fromLatin1(family);
    out << QFontInfo(metrics::font(s)).family();
  }
  TextStyle arial;
  out << QString::number(metrics::lineHeight(arial), 'f', 3)
      << QString::number(metrics::textWidth(QStringLiteral("Gondozási napló 2025"), arial), 'f', 3);
  return out;
}

// The child: prepares the sample report and prints the faces, the layout
// figures and what the preparation said (an empty line when it went well).
int childMain(int argc, char** argv) {
  QApplication app(argc, argv);
  QTextStream out(stdout);
  for (const QString& line : faceReport()) out << line << '\n';
  QTemporaryDir dir;
  Report r;
  loadSample(r, dir);
  try {
    r.prepare();
    out << '\n';
  } catch (const ReportError& e) {
    out << QString(e.message()).replace(u'\n', u' ') << '\n';
  }
  return 0;
}

}  // namespace

class TstReportFaces : public QObject {
  Q_OBJECT

  // Runs this program as the child under the font configuration `conf`
  // (written to a file); its lines.
  QStringList runChild(const QString& conf) {
    QTemporaryDir dir;
    const QString file = dir.filePath(QStringLiteral("fonts.conf"));
    QFile f(file);
    if (!f.open(QIODevice::WriteOnly)) return {QStringLiteral("fonts.conf not written")};
    f.write(conf.arg(dir.filePath(QStringLiteral("cache"))).toUtf8());
    f.close();
    QProcess p;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("FONTCONFIG_FILE"), file);
    env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
    p.setProcessEnvironment(env);
    p.start(QCoreApplication::applicationFilePath(), {QStringLiteral("--child")});
    if (!p.waitForFinished(60000)) {
      p.kill();
      p.waitForFinished();
      return {QStringLiteral("the child did not finish")};
    }
    return QString::fromUtf8(p.readAllStandardOutput()).split(u'\n');
  }

 private slots:
  // Each family of the templates and the rich texts in its print face, in
  // the style asked for.
  void familiesInPrintFaces_data() {
    QTest::addColumn<QString>("family");
    QTest::addColumn<bool>("bold");
    QTest::addColumn<bool>("italic");
    QTest::addColumn<QString>("face");
    QTest::newRow("Arial") << "Arial" << false << false << "Liberation Sans";
    QTest::newRow("Arial bold") << "Arial" << true << false << "Liberation Sans";
    QTest::newRow("Arial italic") << "Arial" << false << true << "Liberation Sans";
    QTest::newRow("Arial CE of a rich text") << "Arial CE" << false << false << "Liberation Sans";
    QTest::newRow("Times New Roman") << "Times New Roman" << false << false << "Liberation Serif";
    QTest::newRow("Times New Roman bold italic")
        << "Times New Roman" << true << true << "Liberation Serif";
    QTest::newRow("Courier New") << "Courier New" << false << false << "Liberation Mono";
    QTest::newRow("a family the machine lacks") << "Verdana" << false << false << "Liberation Sans";
  }
  void familiesInPrintFaces() {
    QFETCH(QString, family);
    QFETCH(bool, bold);
    QFETCH(bool, italic);
    QFETCH(QString, face);
    TextStyle s;
    s.fontFamily = family;
    s.bold = bold;
    s.italic = italic;
    const QFontInfo info(metrics::font(s));
    QCOMPARE(info.family(), face);
    QCOMPARE(info.bold(), bold);
    QCOMPARE(info.italic(), italic);
  }

  // Arial's metrics: a line of 10-point text is 1.149 em (2355 of its 2048
  // units) high, a digit 1139 units wide.
  void arialMetrics() {
    TextStyle s;
    s.fontSize = 10;
    const double em = metrics::pointsToMm(10);
    QVERIFY2(std::abs(metrics::lineHeight(s) - em * 2355 / 2048) < 0.01,
             qPrintable(QString::number(metrics::lineHeight(s))));
    QVERIFY2(std::abs(metrics::textWidth(QStringLiteral("0123456789"), s) - 10 * em * 1139 / 2048) <
                 0.01,
             qPrintable(QString::number(metrics::textWidth(QStringLiteral("0123456789"), s))));
  }

  // The PDF of a printout embeds the print faces and no other.
  void pdfEmbedsOnlyPrintFaces() {
    QTemporaryDir dir;
    Report r;
    loadSample(r, dir);
    r.prepare();
    const QString pdf = dir.filePath(QStringLiteral("minta.pdf"));
    r.exportTo(ExportFormat::Pdf, pdf);
    QString error;
    const QStringList fonts = pdftext::Fonts(pdf, &error);
    QVERIFY2(error.isEmpty(), qPrintable(error));
    for (const char* face : {"LiberationSans", "LiberationSans-Bold", "LiberationSans-Italic",
                             "LiberationSerif", "LiberationMono"})
      QVERIFY2(fonts.contains(QString::fromLatin1(face)), qPrintable(fonts.join(u' ')));
    for (const QString& f : fonts)
      QVERIFY2(f.startsWith(QStringLiteral("Liberation")), qPrintable(fonts.join(u' ')));
  }

  // A font configuration that puts another face in the place of Arial,
  // Times New Roman and Courier New (as the URW fonts of a printing stack
  // do, or a rule of the user's), even in the place of the print faces'
  // own names, changes neither the faces nor the layout.
  void otherFacesPreferredForArial() {
    const QStringList here = faceReport();
    QString rules;
    for (const char* family : {"Arial", "Times New Roman", "Courier New", "sans-serif",
                               "Liberation Sans", "Liberation Serif", "Liberation Mono"})
      rules += QStringLiteral(
                   "<match target=\"pattern\"><test name=\"family\"><string>%1</string></test>"
                   "<edit name=\"family\" mode=\"prepend\" binding=\"strong\">"
                   "<string>DejaVu Serif</string></edit></match>")
                   .arg(QString::fromLatin1(family));
    const QStringList child = runChild(
        QStringLiteral("<?xml version=\"1.0\"?><!DOCTYPE fontconfig SYSTEM \"fonts.dtd\">"
                       "<fontconfig><include ignore_missing=\"yes\">/etc/fonts/fonts.conf</include>"
                       "<cachedir>%1</cachedir>") +
        rules + QStringLiteral("</fontconfig>"));
    QCOMPARE(child.mid(0, here.size()), here);
    QCOMPARE(child.value(here.size()), QString());  // prepared
  }

  // Without the print faces the printout is refused with a message that
  // says what to install.
  void missingFacesRefused() {
    const QStringList child = runChild(QStringLiteral(
        "<?xml version=\"1.0\"?><!DOCTYPE fontconfig SYSTEM \"fonts.dtd\"><fontconfig>"
        "<dir>/usr/share/fonts/truetype/dejavu</dir><cachedir>%1</cachedir></fontconfig>"));
    QVERIFY2(child.size() > 5, qPrintable(child.join(u'\n')));
    QVERIFY2(child[0] != QStringLiteral("Liberation Sans"), qPrintable(child[0]));
    const QString said = child[5];
    QVERIFY2(said.contains(QStringLiteral("betűkészlete (Liberation Sans, Liberation Serif, "
                                          "Liberation Mono) nincs telepítve")),
             qPrintable(said));
    QVERIFY2(said.contains(QStringLiteral("apt-get install fonts-liberation2")), qPrintable(said));
  }
};

int main(int argc, char** argv) {
  if (argc > 1 && qstrcmp(argv[1], "--child") == 0) return childMain(argc, argv);
  QApplication app(argc, argv);
  TstReportFaces t;
  QTEST_SET_MAIN_SOURCE_PATH
  return QTest::qExec(&t, argc, argv);
}

#include "tst_report_faces.moc"
