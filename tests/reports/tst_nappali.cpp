// The day-care launchers (reports 13, 14, 15, 16) and the care agreement
// (report 6), chosen from the main window as a user would: the client
// picker, the period chooser, the print dialog exporting a PDF or an RTF
// file, and the printouts read back.
//
// The data (day-care mode, locality Kisvárda):
//
//   services (order, valid)                clients
//   12 Klubfoglalkozás  1  from 2019-01-01   1 Kovács Éva       born 1950-03-15
//   11 Ebéd             2  always            2 Őri {Zsófia} \ Bárány  1948-11-02
//   13 Mosás            3  to 2020-02-15     3 Kiss Ilona       no care events
//   14 Szállítás        4  from 2020-02-10
//
//   visits (one NAPLO row each)
//   Kovács Éva  2019-12-31 Ebéd; 2020-01-20 Ebéd, Mosás; 2020-02-05 Ebéd,
//               Ebéd, Klub; 2020-02-12 Mosás; 2020-02-29 Ebéd, Klub
//   Őri         2020-02-12 Mosás (F32, stored first); 2020-02-05 Ebéd (F20)
//
// Worked out by hand:
//   February 2020 (Mosás ends and Szállítás starts within it: left out)
//     Kovács Éva   Klubfoglalkozás 5:1 29:1 = 2; Ebéd 5:2 29:1 = 3;
//                  together 5:3 29:2 = 5
//     sheet        day 5: 2 clients, day 29: 1; 2 clients in the month
//   2020 (the same two services)
//     Kovács Éva   Klubfoglalkozás Feb 2 = 2; Ebéd Jan 1, Feb 3 = 4;
//                  together Jan 1, Feb 5 = 6
//     everybody    Klubfoglalkozás Feb 2 = 2; Ebéd Jan 1, Feb 4 = 5;
//                  together Jan 1, Feb 6 = 7
//   December 2019 to February 2020, the sheet (Mosás ends inside: out)
//     2019 December day 31: 1 (1 client); 2020 January day 20: 1 (1);
//     2020 February as above
//   The agreement of Őri: her first care event (by date) is F20.

#include <QFileInfo>
#include <QLineEdit>
#include <QPushButton>
#include <QTextDocument>

#include "DayCareFixture.h"
#include "PdfTable.h"
#include "Ugyfelinput.h"
#include "report/Rtf.h"

using namespace launchertest;
using platform::ClientDataSet;
using platform::report::ExportFormat;
using riportinditok::DayCareReport;

Q_DECLARE_METATYPE(riportinditok::DayCareReport)

namespace {

QStringList DayCareStatements() {
  QStringList s;
  s << S("UPDATE OPCIO SET SZOVEGES_NYILVSZAM = 0, NAPPALI = 1, HELYSEG = 'Kisvárda', "
         "ELLATAS_TIPUS = 0, RADEZIDTT_SORREND = 0");
  s << S("DELETE FROM SZOLGALTATAS");
  const char* service =
      "INSERT INTO SZOLGALTATAS (ID_SZOLGALTATAS, NEV, RIPORT_NEV, SORREND, DATUM1, DATUM2) "
      "VALUES (%1, '%2', '%2', %3, %4, %5)";
  s << S(service).arg(11).arg(S("Ebéd")).arg(2).arg(S("NULL"), S("NULL"));
  s << S(service).arg(12).arg(S("Klubfoglalkozás")).arg(1).arg(S("'2019-01-01'"), S("NULL"));
  s << S(service).arg(13).arg(S("Mosás")).arg(3).arg(S("NULL"), S("'2020-02-15'"));
  s << S(service).arg(14).arg(S("Szállítás")).arg(4).arg(S("'2020-02-10'"), S("NULL"));
  s << S("INSERT INTO BNO (ID_BNO, KOD, NEV) VALUES (1, 'F20', 'Paranoid skizofrénia')");
  s << S("INSERT INTO BNO (ID_BNO, KOD, NEV) VALUES (2, 'F32', 'Depressziós epizód')");
  s << S("INSERT INTO ALKALMAZOTT (ID_ALKALMAZOTT, NEV, STATUS) VALUES (1, 'Kovács Anna', 0)");
  const char* client =
      "INSERT INTO UGYFEL (ID_UGYFEL, SORSZAM, NEV, SZULETESINEV, SZULONEV, SZULETESIHELY, "
      "SZULETESIIDO, TAJSZAM, IRSZAM, HELYSEG, CIM, ALLAMPOLGARSAG, BELEPES, NEME) VALUES "
      "(%1, %1, '%2', '%3', '%4', '%5', '%6', '%7', '%8', '%9', '%10', 'magyar', '%11', 1)";
  s << S(client).arg(1).arg(S("Kovács Éva"), S("Kovács Éva"), S("Tóth Mária"), S("Kisvárda"),
                            S("1950-03-15"), S("123456788"), S("4600"), S("Kisvárda"),
                            S("Fő utca 1."), S("2019-06-01"));
  s << S(client).arg(2).arg(S("Őri {Zsófia} \\ Bárány"), S("Bárány Zsófia"), S("Ürge Ida"),
                            S("Győr"), S("1948-11-02"), S("987654320"), S("9021"), S("Győr"),
                            S("Árpád út 5."), S("2019-09-01"));
  s << S(client).arg(3).arg(S("Kiss Ilona"), S("Kiss Ilona"), S("Nagy Rózsa"), S("Ajak"),
                            S("1960-01-31"), S("555666777"), S("4524"), S("Ajak"),
                            S("Kossuth út 2."), S("2020-02-03"));
  // client, worker, code, service, date, one visit
  s << care(1, 1, 1, 11, "2019-12-31", 1) << care(1, 1, 1, 11, "2020-01-20", 1)
    << care(1, 1, 1, 13, "2020-01-20", 1) << care(1, 1, 1, 11, "2020-02-05", 1)
    << care(1, 1, 1, 11, "2020-02-05", 1) << care(1, 1, 1, 12, "2020-02-05", 1)
    << care(1, 1, 1, 13, "2020-02-12", 1) << care(1, 1, 1, 11, "2020-02-29", 1)
    << care(1, 1, 1, 12, "2020-02-29", 1);
  s << care(2, 1, 2, 13, "2020-02-12", 1) << care(2, 1, 1, 11, "2020-02-05", 1);
  return s;
}

// A text with its runs of blanks made one and ligatures taken apart (the
// PDF writer sets "fi" as one glyph), for searching phrases.
QString Flat(const QString& text) {
  QString t = text;
  t.replace(QChar(0xFB01), S("fi")).replace(QChar(0xFB02), S("fl"));
  return t.simplified();
}

QString PdfFlat(const QString& pdf) { return Flat(pdftable::TextLines(pdf).join(u' ')); }

QByteArray FileBytes(const QString& path) {
  QFile f(path);
  return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

// An RTF file read by the program's own reader.
QString RtfOwn(const QString& path) {
  return Flat(platform::report::rtf::plainText(FileBytes(path)));
}

// An RTF file read by another program (unrtf, which writes HTML with the
// letters as entities).
QString RtfUnrtf(const QString& path) {
  QProcess p;
  p.start(S("unrtf"), {S("--html"), path});
  if (!p.waitForFinished(30000) || p.exitCode() != 0) return S("unrtf failed: ") + p.errorString();
  QTextDocument doc;
  doc.setHtml(QString::fromUtf8(p.readAllStandardOutput()));
  return Flat(doc.toPlainText());
}

// The parameters of the day-care datasets and of the client's data.
QStringList ParamsOf() {
  QStringList out;
  for (ClientDataSet* ds :
       {dml->cdsNappaliEsemenynaplo, dml->cdsNappaliEsemenynaploHavi,
        dml->cdsNappaliEsemenynaploEves, dml->cdsNapplaiHaviOsszesito, dml->cdsRadezidttAdatok})
    for (const platform::SqlParam& p : ds->params().list())
      out << ds->objectName() + '.' + p.name + '=' + p.value.toString();
  return out;
}

QString Today() { return QDate::currentDate().toString(S("yyyy. MM. dd.")); }

}  // namespace

class TestNappali : public QObject {
  Q_OBJECT
  Bench b_;

  // Asks for the period as each report does: a month for the monthly
  // diary, two dates otherwise (invalid dates: the chooser's proposal).
  void AnswerPeriod(DayCareReport report, const QDate& from, const QDate& to,
                    Leave how = Leave::Enter) {
    if (report == DayCareReport::MonthlyDiary)
      answerMonth(from.year(), from.month(), how);
    else
      answerPeriod(from, to, how);
  }

  // The procedure behind a day-care dataset, and what it is called with.
  static QString ProcedureOf(DayCareReport r) {
    switch (r) {
      case DayCareReport::MonthlyDiary: return S("NAPPLAI_ESEMNYNAPLO");
      case DayCareReport::YearlyDiary: return S("NAPPLAI_ESEMNYNAPLO_HAVI");
      case DayCareReport::YearlySummary: return S("NAPPLAI_ESEMNYNAPLO_EVES");
      case DayCareReport::MonthlySheet: break;
    }
    return S("NAPPLAI_HAVI_OSSZESITO");
  }
  // The script that makes the procedure in the upgrade.
  static QString ProcedureSource(const QString& procedure) {
    return QString::fromUtf8(
        FileBytes(S(RADEZID_SOURCE_DIR "/core/upgrade/procs/%1.sql").arg(procedure)));
  }

 private Q_SLOTS:
  void initTestCase() {
    b_.Open("nappali", DayCareStatements());
    QVERIFY(b_.m->ExecSql(S("CREATE EXCEPTION E_NAPPALI_TESZT 'A nappali naplo nem olvashato'")));
  }
  void cleanupTestCase() { b_.Close(); }
  void init() { b_.Reset(); }

  // ------------------------------------------------------------ printouts

  // Each report chosen from the main window and exported to a PDF: the
  // counts read back under their day or month, the totals, the period and
  // the client. The report's dataset stays open afterwards with the chosen
  // client and period; the client's data is closed.
  // The heading line of a month's sheet: the service, the month's days,
  // the total.
  static QString DayHeadings(int days) {
    QStringList h{S("Szolgáltatás")};
    for (int d = 1; d <= days; ++d) h << QString::number(d);
    return (h << S("Össz.")).join(u' ');
  }

  void printouts_data() {
    QTest::addColumn<DayCareReport>("report");
    QTest::addColumn<QString>("client");      // typed into the picker
    QTest::addColumn<QDate>("from");
    QTest::addColumn<QDate>("to");
    QTest::addColumn<QString>("heading");     // the first heading of the table
    QTest::addColumn<QStringList>("table");   // its rows as read back
    QTest::addColumn<QStringList>("texts");   // lines elsewhere on the page
    const QString footer = S("Nyomtatva: %1 1. oldal / 1").arg(Today());
    const QString signature = S("Kisvárda, %1 Készítette: ………………………………………").arg(Today());
    const QStringList kovacs{S("Születési idő: 1950. 03. 15. TAJ szám: 123456788 Lakcím: 4600 "
                               "Kisvárda, Fő utca 1.")};
    QTest::newRow("13 February 2020")
        << DayCareReport::MonthlyDiary << "Kov" << QDate(2020, 2, 1) << QDate(2020, 2, 29)
        << "Szolgáltatás"
        << QStringList{"Klubfoglalkozás: 5=1 29=1 Össz.=2", "Ebéd: 5=2 29=1 Össz.=3",
                       "Összesen: 5=3 29=2 Össz.=5"}
        << QStringList{"Nappali ellátásban részesülők látogatási és eseménynaplója - havi",
                       "Kisvárda – Pszichiátriai ellátás", "Dátum: 2020 Év 2 Hó Név: Kovács Éva",
                       kovacs[0], signature, footer, DayHeadings(29)};
    QTest::newRow("13 January 2020")
        << DayCareReport::MonthlyDiary << "Kov" << QDate(2020, 1, 1) << QDate(2020, 1, 31)
        << "Szolgáltatás"
        << QStringList{"Klubfoglalkozás: Össz.=0", "Ebéd: 20=1 Össz.=1", "Mosás: 20=1 Össz.=1",
                       "Összesen: 20=2 Össz.=2"}
        << QStringList{"Dátum: 2020 Év 1 Hó Név: Kovács Éva", DayHeadings(31)};
    QTest::newRow("13 February 2021")
        << DayCareReport::MonthlyDiary << "Kov" << QDate(2021, 2, 1) << QDate(2021, 2, 28)
        << "Szolgáltatás" << QStringList{"Klubfoglalkozás: Össz.=0", "Ebéd: Össz.=0",
                                         "Szállítás: Össz.=0", "Összesen: Össz.=0"}
        << QStringList{"Dátum: 2021 Év 2 Hó Név: Kovács Éva", DayHeadings(28)};
    QTest::newRow("13 April 2020")
        << DayCareReport::MonthlyDiary << "Kov" << QDate(2020, 4, 1) << QDate(2020, 4, 30)
        << "Szolgáltatás" << QStringList{"Klubfoglalkozás: Össz.=0", "Ebéd: Össz.=0",
                                         "Szállítás: Össz.=0", "Összesen: Össz.=0"}
        << QStringList{"Dátum: 2020 Év 4 Hó Név: Kovács Éva", DayHeadings(30)};
    QTest::newRow("15 2020")
        << DayCareReport::YearlyDiary << "Kov" << QDate(2020, 1, 1) << QDate(2020, 12, 31)
        << "Szolgáltatás"
        << QStringList{"Klubfoglalkozás: febr.=2 Össz.=2", "Ebéd: jan.=1 febr.=3 Össz.=4",
                       "Összesen: jan.=1 febr.=5 Össz.=6"}
        << QStringList{"Nappali ellátásban részesülők látogatási és eseménynaplója - éves",
                       "Dátum: 2020 Év Név: Kovács Éva", kovacs[0], signature, footer};
    QTest::newRow("16 2020")
        << DayCareReport::YearlySummary << "" << QDate(2020, 1, 1) << QDate(2020, 12, 31)
        << "Szolgáltatás"
        << QStringList{"Klubfoglalkozás: febr.=2 Össz.=2", "Ebéd: jan.=1 febr.=4 Össz.=5",
                       "Összesen: jan.=1 febr.=6 Össz.=7"}
        << QStringList{"Nappali ellátásban részesülők látogatási és eseménynaplója - éves "
                       "összesítő",
                       "Dátum: 2020 Év", signature, footer};
    QTest::newRow("14 February 2020")
        << DayCareReport::MonthlySheet << "" << QDate(2020, 2, 1) << QDate(2020, 2, 29) << "Hónap"
        << QStringList{"2020. február: 5=2 29=1 Fő=2 Nap=3"}
        << QStringList{"Havi összesítő lap", "Ellátási napok összesen 3", signature, footer};
    QTest::newRow("14 December to February")
        << DayCareReport::MonthlySheet << "" << QDate(2019, 12, 1) << QDate(2020, 2, 29)
        << "Hónap"
        << QStringList{"2019. december: 31=1 Fő=1 Nap=1", "2020. január: 20=1 Fő=1 Nap=1",
                       "2020. február: 5=2 29=1 Fő=2 Nap=3"}
        << QStringList{"Ellátási napok összesen 5"};
    QTest::newRow("14 a month without visits")
        << DayCareReport::MonthlySheet << "" << QDate(2020, 3, 1) << QDate(2020, 3, 31)
        << "Hónap" << QStringList{"nincs látogatás: Fő=0 Nap=0"}
        << QStringList{"Ellátási napok összesen 0"};
  }
  void printouts() {
    QFETCH(DayCareReport, report);
    QFETCH(QString, client);
    QFETCH(QDate, from);
    QFETCH(QDate, to);
    QFETCH(QString, heading);
    QFETCH(QStringList, table);
    QFETCH(QStringList, texts);
    const QString name = S("nappali_%1").arg(QString::fromLatin1(QTest::currentDataTag()))
                             .replace(u' ', u'_');
    b_.pdfPath = b_.PdfFile(name);
    QString clientWhilePrinting;
    bool busyWhilePrinting = true;
    b_.whilePrinting = [&](int) {
      busyWhilePrinting = formPleaseWait->isVisible();
      ClientDataSet& c = *dml->cdsRadezidttAdatok;
      clientWhilePrinting = c.isActive() ? c.fieldByName(S("NEV")).asString() : S("closed");
    };
    if (!client.isEmpty()) answerPicker(client);
    AnswerPeriod(report, from, to);
    b_.Choose(itemOf(report));
    screenshotPdf(b_.pdfPath);
    QVERIFY2(b_.messages.isEmpty(), qPrintable(b_.messages.join('\n')));
    QCOMPARE(b_.printed.size(), 1);
    QCOMPARE(b_.printed[0].id, int(report));
    QVERIFY(b_.printed[0].values.isEmpty());
    QVERIFY(!busyWhilePrinting);
    QCOMPARE(clientWhilePrinting, client.isEmpty() ? S("closed") : S("Kovács Éva"));

    const PdfPages pages = PdfInfo(b_.pdfPath);
    QCOMPARE(pages.count, 1);
    QVERIFY(pages.landscape);
    QCOMPARE(pdftable::Table(b_.pdfPath, heading), table);
    const QStringList lines = pdftable::TextLines(b_.pdfPath);
    for (const QString& t : texts) QVERIFY2(lines.contains(t), qPrintable(t + S("\n---\n") + lines.join('\n')));

    // afterwards: the report's rows kept for the chosen client and period
    ClientDataSet& ds = riportinditok::DayCareDataSet(report);
    QVERIFY(ds.isActive());
    QCOMPARE(ds.param(S("P_DATUM1")).toDate(), from);
    QCOMPARE(ds.param(S("P_DATUM2")).toDate(), to);
    if (riportinditok::IsOneClient(report)) QCOMPARE(ds.param(S("P_UGYFEL")).toInt(), 1);
    QVERIFY(!dml->cdsRadezidttAdatok->isActive());
    QVERIFY(!formPleaseWait->isVisible());
  }

  // The periods the chooser proposes, taken with Enter: the current year
  // for the yearly reports, the current month for the summary sheet; the
  // monthly diary asks for a month and runs from its first to its last day.
  void periods_data() {
    QTest::addColumn<DayCareReport>("report");
    QTest::addColumn<QDate>("month");  // typed for the monthly diary
    QTest::addColumn<QDate>("from");
    QTest::addColumn<QDate>("to");
    QTest::addColumn<int>("rows");  // the services valid over it; the sheet's one row
    const QDate today = QDate::currentDate();
    const QDate monthStart(today.year(), today.month(), 1);
    QTest::newRow("13 a leap February") << DayCareReport::MonthlyDiary << QDate(2020, 2, 1)
                                        << QDate(2020, 2, 1) << QDate(2020, 2, 29) << 2;
    QTest::newRow("13 a February") << DayCareReport::MonthlyDiary << QDate(2021, 2, 1)
                                   << QDate(2021, 2, 1) << QDate(2021, 2, 28) << 3;
    QTest::newRow("15 this year") << DayCareReport::YearlyDiary << QDate() << QDate(today.year(), 1, 1)
                                  << QDate(today.year(), 12, 31) << 3;
    QTest::newRow("16 this year") << DayCareReport::YearlySummary << QDate()
                                  << QDate(today.year(), 1, 1) << QDate(today.year(), 12, 31) << 3;
    QTest::newRow("14 this month") << DayCareReport::MonthlySheet << QDate() << monthStart
                                   << monthStart.addMonths(1).addDays(-1) << 1;
  }
  void periods() {
    QFETCH(DayCareReport, report);
    QFETCH(QDate, month);
    QFETCH(QDate, from);
    QFETCH(QDate, to);
    QFETCH(int, rows);
    QString seen;
    b_.whilePrinting = [&](int) {
      ClientDataSet& ds = riportinditok::DayCareDataSet(report);
      seen = ds.param(S("P_DATUM1")).toDate().toString(Qt::ISODate) + S(" ") +
             ds.param(S("P_DATUM2")).toDate().toString(Qt::ISODate) + S(" ") +
             QString::number(ds.recordCount());
    };
    if (riportinditok::IsOneClient(report)) answerPicker(S("Kov"));
    if (month.isValid())
      answerMonth(month.year(), month.month());
    else
      answerPeriod(QDate(), QDate());
    b_.Choose(itemOf(report));
    QVERIFY2(b_.messages.isEmpty(), qPrintable(b_.messages.join('\n')));
    QVERIFY(b_.printDialogSeen);
    QCOMPARE(seen, from.toString(Qt::ISODate) + S(" ") + to.toString(Qt::ISODate) + S(" ") +
                       QString::number(rows));
  }

  // ------------------------------------------------------------ the agreement

  // The agreement of a client from the catalogue's template, exported to a
  // PDF and to an RTF file; the RTF read back by the program's own reader
  // and by unrtf. Every placeholder is filled: the client's data, the
  // code and name of the first care event (empty without care events),
  // the service's locality and type of care, today's date.
  void agreement_data() {
    QTest::addColumn<QString>("client");
    QTest::addColumn<ExportFormat>("format");
    QTest::addColumn<QStringList>("phrases");
    QTest::addColumn<QStringList>("absent");
    QTest::addColumn<QString>("code");  // BNO_KOD of the client's data while printing
    const QStringList ori{
        S("MEGÁLLAPODÁS közösségi ellátás igénybevételéről"),
        S("Az ellátás formája: pszichiátriai betegek közösségi ellátása Ellátás helye: Kisvárda"),
        S("Név: Őri {Zsófia} \\ Bárány Születési név: Bárány Zsófia"),
        S("Születési hely, idő: Győr, 1948. 11. 02. Anyja neve: Ürge Ida"),
        S("Lakcím: 9021 Győr, Árpád út 5. Tartózkodási hely: TAJ szám: 987654320 "
          "Állampolgárság: magyar"),
        S("Az ellátás kezdő napja: 2019. 09. 01. A betegség BNO kódja: F20 "
          "A betegség megnevezése: Paranoid skizofrénia 2. Az ellátás tartalma"),
        S("A személyi térítési díj: ……………… Ft / óra"),
        S("Kelt: Kisvárda, ") + Today()};
    // no placeholder is left, none is printed empty where a value belongs
    const QStringList filled{S("["), S("]")};
    QTest::newRow("PDF") << "Őri" << ExportFormat::Pdf << ori << filled << "F20";
    QTest::newRow("RTF") << "Őri" << ExportFormat::Rtf << ori << filled << "F20";
    QTest::newRow("without care events")
        << "Kiss" << ExportFormat::Pdf
        << QStringList{S("Név: Kiss Ilona Születési név: Kiss Ilona"),
                       S("Az ellátás kezdő napja: 2020. 02. 03. A betegség BNO kódja: "
                         "A betegség megnevezése: 2. Az ellátás tartalma")}
        << (filled + QStringList{S("F20"), S("F32")}) << "NULL";
  }
  void agreement() {
    QFETCH(QString, client);
    QFETCH(ExportFormat, format);
    QFETCH(QStringList, phrases);
    QFETCH(QStringList, absent);
    QFETCH(QString, code);
    b_.exportFormat = format;
    b_.pdfPath = b_.dir.filePath(format == ExportFormat::Pdf ? S("megallapodas.pdf")
                                                             : S("megallapodas.rtf"));
    QString template_, codeWhilePrinting;
    b_.inPrintDialog = [&](QDialog* d) { template_ = child<QLineEdit>(d, "editAllomany")->text(); };
    b_.whilePrinting = [&](int) {
      const platform::Field f = dml->cdsRadezidttAdatok->fieldByName(S("BNO_KOD"));
      codeWhilePrinting = f.isNull() ? S("NULL") : f.asString();
    };
    answerPicker(client);
    b_.Choose("miMegallapodas");
    QVERIFY2(b_.messages.isEmpty(), qPrintable(b_.messages.join('\n')));
    QCOMPARE(b_.printed.size(), 1);
    QCOMPARE(b_.printed[0].id, 6);
    QVERIFY(b_.printed[0].values.isEmpty());
    QCOMPARE(template_, S("Reports\\Sablon\\megallapodas.rtf"));
    QCOMPARE(codeWhilePrinting, code);
    QVERIFY(!dml->cdsRadezidttAdatok->isActive());

    QList<QPair<QString, QString>> readings;  // reader, text
    if (format == ExportFormat::Pdf) {
      screenshotPdf(b_.pdfPath);
      readings << qMakePair(S("pdftotext"), PdfFlat(b_.pdfPath));
    } else {
      const QByteArray rtf = FileBytes(b_.pdfPath);
      QVERIFY(rtf.startsWith("{\\rtf1"));
      for (char c : rtf) QVERIFY(uchar(c) < 0x80);  // 7-bit: code page 1250 and \u escapes
      readings << qMakePair(S("own reader"), RtfOwn(b_.pdfPath))
               << qMakePair(S("unrtf"), RtfUnrtf(b_.pdfPath));
    }
    for (const auto& [reader, text] : readings) {
      for (const QString& p : phrases)
        QVERIFY2(text.contains(p), qPrintable(reader + S(": ") + p + S("\n---\n") + text));
      for (const QString& a : absent)
        QVERIFY2(!text.contains(a), qPrintable(reader + S(": ") + a + S("\n---\n") + text));
    }
  }

  // The agreement on the screen and on the printer: the print dialog hands
  // over the filled agreement, two pages (the output itself is the
  // preview's and the printer's business).
  void agreementToScreenAndPrinter_data() {
    QTest::addColumn<QString>("radio");
    QTest::addColumn<int>("destination");
    QTest::newRow("screen") << "radioKepernyo" << int(TformNyomtatasBeallit::Screen);
    QTest::newRow("printer") << "radioNyomtato" << int(TformNyomtatasBeallit::Printer);
  }
  void agreementToScreenAndPrinter() {
    QFETCH(QString, radio);
    QFETCH(int, destination);
    int seenDestination = -1, pages = 0;
    QString text;
    TformNyomtatasBeallit::outputInterceptor = [&](platform::report::Report& r, int dest) {
      seenDestination = dest;
      pages = r.pageCount();
      for (const platform::report::PreparedPage& p : r.preparedPages()) text += p.texts().join(u' ') + u' ';
      return true;
    };
    b_.inPrintDialog = [&](QDialog* d) {
      QTest::mouseClick(child<QAbstractButton>(d, radio.toLatin1().constData()), Qt::LeftButton);
      QTest::mouseClick(child<QAbstractButton>(d, "bRendben"), Qt::LeftButton);
    };
    answerPicker(S("Őri"));
    b_.Choose("miMegallapodas");
    TformNyomtatasBeallit::outputInterceptor = nullptr;
    QVERIFY2(b_.messages.isEmpty(), qPrintable(b_.messages.join('\n')));
    QCOMPARE(seenDestination, destination);
    QCOMPARE(pages, 2);
    QVERIFY2(Flat(text).contains(S("Név: Őri {Zsófia} \\ Bárány")), qPrintable(text));
    QVERIFY(!dml->cdsRadezidttAdatok->isActive());
  }

  // The print dialog's template chooser takes another rich text: its
  // placeholders are filled from the client's data; one that no field
  // answers stays on the page as written, where the reader sees it. The
  // next agreement uses the catalogue's template again.
  void otherTemplate() {
    const QString own = b_.dir.filePath(S("sajat.rtf"));
    {
      QFile f(own);
      QVERIFY(f.open(QIODevice::WriteOnly));
      f.write("{\\rtf1\\ansi\\ansicpg1250 Alul\\'edrott [NEV], anyja neve: [SZULONEV], "
              "[ANYJA_NEVE] [frdsOpcio.\"HELYSEGG\"] [frdsOpcio.\"HELYSEG\"].\\par}");
    }
    TformNyomtatasBeallit::openFileInterceptor = [&](const QString&, const QString&) { return own; };
    QString chosen;
    b_.pdfPath = b_.PdfFile(S("sajat"));
    b_.inPrintDialog = [&](QDialog* d) {
      QTest::mouseClick(child<QAbstractButton>(d, "speedSablon"), Qt::LeftButton);
      chosen = child<QLineEdit>(d, "editAllomany")->text();
    };
    answerPicker(S("Kov"));
    b_.Choose("miMegallapodas");
    TformNyomtatasBeallit::openFileInterceptor = nullptr;
    QVERIFY2(b_.messages.isEmpty(), qPrintable(b_.messages.join('\n')));
    QCOMPARE(chosen, own);
    QCOMPARE(PdfFlat(b_.pdfPath),
             S("Alulírott Kovács Éva, anyja neve: Tóth Mária, [ANYJA_NEVE] "
               "[frdsOpcio.\"HELYSEGG\"] Kisvárda. 1. oldal"));

    b_.Reset();
    b_.pdfPath = b_.PdfFile(S("ujra"));
    answerPicker(S("Kov"));
    b_.Choose("miMegallapodas");
    QVERIFY(PdfFlat(b_.pdfPath).startsWith(S("MEGÁLLAPODÁS")));
    QVERIFY(PdfFlat(b_.pdfPath).contains(S("Név: Kovács Éva")));
  }

  // ------------------------------------------------------------ giving up

  // Giving up the client picker ends the command: no period is asked for,
  // nothing is opened or printed.
  void cancelledPicker_data() {
    QTest::addColumn<QString>("item");
    QTest::addColumn<int>("how");
    for (const char* item : {itemOf(DayCareReport::MonthlyDiary),
                             itemOf(DayCareReport::YearlyDiary), "miMegallapodas"}) {
      QTest::addRow("%s, Esc", item) << item << int(Pick::Esc);
      QTest::addRow("%s, Mégse", item) << item << int(Pick::Megse);
      QTest::addRow("%s, close button", item) << item << int(Pick::CloseButton);
    }
  }
  void cancelledPicker() {
    QFETCH(QString, item);
    QFETCH(int, how);
    const QString before = DataSetState();
    const QStringList params = ParamsOf();
    ShownDialogs chooser;  // a chooser shown anyway is given up
    chooser.watch(formIdoszakInput);
    answerPicker(S("Kov"), Pick(how));
    b_.Choose(item.toLatin1().constData());
    QVERIFY(chooser.shown.isEmpty());
    QVERIFY(b_.printed.isEmpty());
    QVERIFY(b_.messages.isEmpty());
    QCOMPARE(DataSetState(), before);
    QCOMPARE(ParamsOf(), params);
  }

  // Giving up the period chooser ends the command before anything is
  // opened; the rows of an earlier run stay as they were.
  void cancelledPeriod_data() {
    QTest::addColumn<DayCareReport>("report");
    QTest::addColumn<int>("how");
    for (DayCareReport r : {DayCareReport::MonthlyDiary, DayCareReport::YearlyDiary,
                            DayCareReport::YearlySummary, DayCareReport::MonthlySheet}) {
      QTest::addRow("%d, Esc", int(r)) << r << int(Leave::Esc);
      QTest::addRow("%d, Mégse", int(r)) << r << int(Leave::Megse);
      QTest::addRow("%d, close button", int(r)) << r << int(Leave::CloseButton);
    }
  }
  void cancelledPeriod() {
    QFETCH(DayCareReport, report);
    QFETCH(int, how);
    const QString before = DataSetState();
    const QStringList params = ParamsOf();
    if (riportinditok::IsOneClient(report)) answerPicker(S("Őri"));
    AnswerPeriod(report, QDate(2020, 2, 1), QDate(2020, 2, 29), Leave(how));
    b_.Choose(itemOf(report));
    QVERIFY(b_.printed.isEmpty());
    QVERIFY(b_.messages.isEmpty());
    QCOMPARE(DataSetState(), before);
    QCOMPARE(ParamsOf(), params);
  }

  // ------------------------------------------------------------ failures

  // A run that fails is told with the reason; the busy window is gone
  // before the message shows, and the client's data is closed. When the
  // day-care procedure fails, nothing is printed; the next run prints.
  void failure_data() {
    QTest::addColumn<QString>("item");
    QTest::addColumn<int>("report");     // 0: the agreement
    QTest::addColumn<bool>("inPrint");   // fails in the print, else in the procedure
    for (DayCareReport r : {DayCareReport::MonthlyDiary, DayCareReport::YearlyDiary,
                            DayCareReport::YearlySummary, DayCareReport::MonthlySheet}) {
      QTest::addRow("%d, the procedure", int(r)) << itemOf(r) << int(r) << false;
      QTest::addRow("%d, the print", int(r)) << itemOf(r) << int(r) << true;
    }
    QTest::newRow("agreement, the print") << "miMegallapodas" << 0 << true;
  }
  void failure() {
    QFETCH(QString, item);
    QFETCH(int, report);
    QFETCH(bool, inPrint);
    const auto run = [&] {
      if (report == 0 || riportinditok::IsOneClient(DayCareReport(report))) answerPicker(S("Kov"));
      if (report != 0) AnswerPeriod(DayCareReport(report), QDate(2020, 2, 1), QDate(2020, 2, 29));
      b_.Choose(item.toLatin1().constData());
    };
    bool busyAtMessage = true;
    TformInformacio::interceptor = [&](const QString& t) {
      busyAtMessage = formPleaseWait->isVisible();
      b_.messages << t;
    };
    QString procedure;
    if (inPrint) {
      b_.whilePrinting = [](int) { throw EDatabaseError(S("A kapcsolat megszakadt.")); };
    } else {
      // the procedure with its parameters and columns, raising an error
      procedure = ProcedureOf(DayCareReport(report));
      const QString source = ProcedureSource(procedure);
      const qsizetype from = source.indexOf(S("CREATE OR ALTER PROCEDURE"));
      const qsizetype as = source.indexOf(S(") AS\n"), from);
      QVERIFY(from >= 0 && as > from);
      QVERIFY(b_.m->ExecSql(source.mid(from, as + 4 - from) +
                            S(" BEGIN EXCEPTION E_NAPPALI_TESZT; SUSPEND; END")));
    }
    run();
    if (!procedure.isEmpty()) {
      // the procedure as the upgrade made it
      b_.m->ExecScript(ProcedureSource(procedure));
    }
    TformInformacio::interceptor = [this](const QString& t) { b_.messages << t; };

    QCOMPARE(b_.messages.size(), 1);
    QVERIFY2(b_.messages[0].contains(inPrint ? S("A kapcsolat megszakadt.")
                                             : S("A nappali naplo nem olvashato")),
             qPrintable(b_.messages[0]));
    QVERIFY(!busyAtMessage);
    QVERIFY(!formPleaseWait->isVisible());
    QCOMPARE(b_.printed.size(), inPrint ? 1 : 0);
    QVERIFY(!dml->cdsRadezidttAdatok->isActive());

    // the next run prints
    b_.Reset();
    run();
    QVERIFY2(b_.messages.isEmpty(), qPrintable(b_.messages.join('\n')));
    QCOMPARE(b_.printed.size(), 1);
    QVERIFY(b_.printDialogSeen);
  }
};

QTEST_MAIN(TestNappali)
#include "tst_nappali.moc"
