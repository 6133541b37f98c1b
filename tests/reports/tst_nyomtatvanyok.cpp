// Every printout of the program, on the data of a service of some size:
// fourteen services (some with long names), 150 clients (some with names
// as long as the register holds), two years of home care (2024 and 2025)
// and a year of day care (2023). Each printout is made as a user makes it
// (the main window's items, the forms' print buttons, the print dialog),
// exported to PDF and read back with pdftotext; its prepared pages are read
// too. On every page of every printout:
//
//   - a table's header stands on every page that holds rows of it;
//   - a group's heading keeps at least three rows with it (or all that
//     follow), a group's footer has rows of its group above it on its page,
//     and the closing lines (totals, place and date, signature) stand under
//     rows of the table, never alone on a page;
//   - no text runs out of its cell, a figure stays on one line, and no word
//     is broken in two;
//   - numbers of four or more digits are grouped, and the numbers of a
//     column have one number of decimals;
//
// and every printout's PDF is set in the faces with the templates' metrics
// (Liberation Sans ..., see platform/report/PrintFaces.h) and no other,
// whatever other fonts the machine has.
//
// With RADEZID_SCREENSHOTS=/some/dir set, every printout's PDF and its
// pages as pictures are kept there to be looked at.

#include <QCheckBox>
#include <QPushButton>
#include <QRadioButton>
#include <QRegularExpression>
#include <QSet>
#include <QTabWidget>
#include <algorithm>
#include <functional>
#include <map>

#include "Aktivellatottlista.h"
#include "DayCareFixture.h"
#include "Eveskimutatas.h"
#include "Folyamatjelzo.h"
#include "Listaeredmeny.h"
#include "Rutin.h"
#include "Statisztika.h"
#include "StatisztikaSql.h"
#include "Statisztikaeredmeny.h"
#include "report/Metrics.h"

using namespace launchertest;
using platform::ClientDataSet;
using platform::report::PreparedItem;
using platform::report::PreparedPage;
using platform::report::PreparedPages;
using platform::report::Report;

namespace {

// ------------------------------------------------------------- the data

const char* const kServices[][2] = {
    {"Megkeresés", "Megkeresés"},
    {"Tanácsadás", "Tanácsadás"},
    {"Esetkezelés", "Esetkezelés"},
    {"Gondozás", "Gondozás"},
    {"Készségfejlesztés", "Készségfejlesztés"},
    {"Pszichoszociális rehabilitáció", "Pszichoszociális rehabilitáció"},
    {"Krízisintervenció", "Krízisintervenció"},
    {"Háztartási segítségnyújtás", "Háztartási segítségnyújtás"},
    {"Ügyintézés hivatalokban", "Ügyintézés hivatalokban"},
    {"Gyógyszerkiváltás", "Gyógyszerkiváltás"},
    {"Kísérés egészségügyi ellátásra", "Kísérés egészségügyi ellátásra"},
    {"Szabadidős közösségi csoportfoglalkozás", "Szabadidős csoportfoglalkozás"},
    {"Családi konzultáció", "Családi konzultáció"},
    {"Telefonos lelki segítség", "Telefonos lelki segítség"},
};

const char* const kCodes[][2] = {
    {"F20", "Paranoid skizofrénia"},      {"F32", "Depressziós epizód"},
    {"F10", "Alkohol okozta zavarok"},    {"F60", "Specifikus személyiségzavarok"},
    {"F41", "Egyéb szorongásos zavarok"}, {"F31", "Bipoláris affektív zavar"},
    {"F25", "Szkizoaffektív zavarok"},    {"Z73", "Életvezetési nehézségek"},
};

const char* const kWorkers[] = {"Kovács Anna", "Szabó Béla",    "Tóth-Vörösmarty Erzsébet",
                                "Nagy Ödön",   "Lengyel Petra", "Őri Zsófia"};

const char* const kFamilies[] = {"Ábrahám",
                                 "Ács",
                                 "Balogh",
                                 "Czakó",
                                 "Éles",
                                 "Farkas",
                                 "Gulyás",
                                 "Horváth",
                                 "Illés",
                                 "Juhász",
                                 "Kovács",
                                 "Lakatos",
                                 "Mészáros",
                                 "Nagy",
                                 "Oláh",
                                 "Őri",
                                 "Ötvös",
                                 "Papp",
                                 "Rácz",
                                 "Szabó",
                                 "Takács",
                                 "Újvári",
                                 "Űrös",
                                 "Ürögi",
                                 "Üveges",
                                 "Varga",
                                 "Zsigmond",
                                 "Szentgyörgyi-Kovács",
                                 "Vörösmartyné Dobos",
                                 "Dr. Hegedűsné Bánffy"};
const char* const kGiven[] = {"Anna", "Béla",         "Erzsébet Margit", "István",
                              "Ödön", "Zsófia",       "Katalin Ilona",   "Gábor",
                              "Éva",  "Ferenc László"};

// Every client lives in Miskolc.
constexpr int kPostalCode = 3525;

QString client(int c) {
  const QString family = QString::fromUtf8(kFamilies[(c * 7) % 30]);
  const QString given = QString::fromUtf8(kGiven[c % 10]);
  return (family + u' ' + given).left(40);
}

QStringList Statements() {
  QStringList s;
  s << S(
      "UPDATE OPCIO SET SZOVEGES_NYILVSZAM = 0, NAPPALI = 0, HELYSEG = 'Miskolc', "
      "ELLATAS_TIPUS = 0, RADEZIDTT_SORREND = 0");
  s << S("DELETE FROM SZOLGALTATAS");
  for (int i = 0; i < 14; ++i)
    s << S("INSERT INTO SZOLGALTATAS (ID_SZOLGALTATAS, NEV, RIPORT_NEV, SORREND, "
           "NEGYEDEVES_OSZLOPINDEX, FELEVES_OSZLOPINDEX, DATUM1) VALUES (%1, '%2', '%3', %1, %4, "
           "%5, '2000-01-01')")
             .arg(i + 1)
             .arg(S(kServices[i][0]), S(kServices[i][1]))
             .arg(5 + i % 7)
             .arg(5 + i % 8);
  for (int i = 0; i < 8; ++i)
    s << S("INSERT INTO BNO (ID_BNO, KOD, NEV) VALUES (%1, '%2', '%3')")
             .arg(i + 1)
             .arg(S(kCodes[i][0]), S(kCodes[i][1]));
  for (int i = 0; i < 6; ++i)
    s << S("INSERT INTO ALKALMAZOTT (ID_ALKALMAZOTT, NEV, STATUS) VALUES (%1, '%2', 0)")
             .arg(i + 1)
             .arg(S(kWorkers[i]));
  for (int c = 1; c <= 150; ++c) {
    const QString in = c % 10 == 0 ? S("'2024-06-01'") : S("'2023-%1-01'").arg(1 + c % 12);
    const QString out = c % 15 == 0 ? S("'2025-06-30'") : S("NULL");
    s << S("INSERT INTO UGYFEL (ID_UGYFEL, SORSZAM, NYILVANTARTASI_SZAM, NEV, SZULETESINEV, "
           "SZULETESIIDO, TAJSZAM, IRSZAM, HELYSEG, CIM, BELEPES, KILEPES, TAMOGATAS, NEME) VALUES "
           "(%1, %10, 'M-%1', '%2', '%2', '%3', '%4', '%9', 'Miskolc', 'Széchenyi István út %1.', "
           "%5, %6, %7, %8)")
             .arg(c)
             .arg(client(c))
             .arg(S("19%1-%2-%3")
                      .arg(30 + c % 60)
                      .arg(1 + c % 12, 2, 10, QChar(u'0'))
                      .arg(1 + c % 28, 2, 10, QChar(u'0')))
             .arg(100000000 + c * 7919)
             .arg(in, out)
             .arg(c % 3 == 0 ? 0 : 1)
             .arg(c % 2)
             .arg(kPostalCode)
             .arg(c <= 140 ? c : 1000 + c);  // the last ones with four digits
    s << S("INSERT INTO UGYFELBNO (ID_UGYFEL, ID_BNO, KEZDET) VALUES (%1, %2, %3)")
             .arg(c)
             .arg(1 + c % 8)
             .arg(in);
  }
  // two years of home care: every client every week or so, services,
  // workers and minutes varying
  s << S(
      "EXECUTE BLOCK AS DECLARE C INTEGER; DECLARE D DATE; DECLARE E DATE; "
      "DECLARE K INTEGER; BEGIN "
      "FOR SELECT ID_UGYFEL, BELEPES, COALESCE(KILEPES, DATE '2025-12-31') FROM UGYFEL "
      "INTO :C, :D, :E DO BEGIN "
      "IF (D < DATE '2024-01-01') THEN D = DATEADD(MOD(C, 9) DAY TO DATE '2024-01-01'); "
      "K = 0; "
      "WHILE (D <= E) DO BEGIN "
      "INSERT INTO NAPLO (ID_UGYFEL, ID_ALKALMAZOTT, ID_BNO, ID_SZOLGALTATAS, DATUM, MENNYISEG) "
      "VALUES (:C, 1 + MOD(:C + :K, 6), 1 + MOD(:C, 8), 1 + MOD(:C * 5 + :K * 3, 14), :D, "
      "15 + 15 * MOD(:C * 7 + :K * 11, 8)); "
      "K = K + 1; D = DATEADD(5 + MOD(:C + :K, 5) DAY TO :D); END END END");
  // a year of day care: forty clients on every working day of 2023, in
  // services with long names
  s << S(
      "EXECUTE BLOCK AS DECLARE C INTEGER = 1; DECLARE D DATE; BEGIN "
      "WHILE (C <= 40) DO BEGIN D = DATE '2023-01-02'; "
      "WHILE (D <= DATE '2023-12-29') DO BEGIN "
      "IF (EXTRACT(WEEKDAY FROM D) BETWEEN 1 AND 5) THEN "
      "INSERT INTO NAPLO (ID_UGYFEL, ID_ALKALMAZOTT, ID_BNO, ID_SZOLGALTATAS, DATUM, MENNYISEG) "
      "VALUES (:C, 1, 1 + MOD(:C, 8), 9 + MOD(:C + EXTRACT(DAY FROM :D), 4), :D, 1); "
      "D = DATEADD(1 DAY TO :D); END C = C + 1; END END");
  for (int i = 1; i <= 6; ++i)
    s << S("INSERT INTO UGYFEL2 (ID_UGYFEL2, NEV) VALUES (%1, '%2')").arg(i).arg(client(200 + i));
  return s;
}

// ------------------------------------------------------------- a printout

struct Printout {
  QString name;
  QString templateFile;  // the file the report was laid out from
  PreparedPages pages;
  QStringList pdfPages;  // pdftotext, page by page
  QStringList fonts;     // pdffonts: the faces the PDF embeds
};

// What a printout's tables are made of, by the template's object names.
struct Table {
  QString header;        // printed on every page that holds rows
  QString row;           // an object of every row
  QStringList headings;  // group headings, outermost first
  QStringList footers;   // group or table footers
};

}  // namespace

Q_DECLARE_METATYPE(QList<Table>)

namespace {

// The text items of a page, top to bottom.
QList<const PreparedItem*> ordered(const PreparedPage& page) {
  QList<const PreparedItem*> out;
  for (const PreparedItem& it : page.items)
    if (it.kind == PreparedItem::Kind::Text && !it.lines.isEmpty()) out << &it;
  std::stable_sort(out.begin(), out.end(), [](const PreparedItem* a, const PreparedItem* b) {
    return a->rect.top() < b->rect.top() - 0.01;
  });
  return out;
}

bool named(const PreparedItem* it, const QString& name) {
  return it->objectName.compare(name, Qt::CaseInsensitive) == 0;
}

bool namedAny(const PreparedItem* it, const QStringList& names) {
  return std::any_of(names.begin(), names.end(), [&](const QString& n) { return named(it, n); });
}

QString flat(const PreparedItem* it) { return it->lines.join(u' '); }

// A number, a date, or an amount with its units ("3 097 ó 15 p").
bool isFigure(const QString& text) {
  static const QRegularExpression figure(
      S("^[-(]?\\d[\\d\\x{00A0} .,]*(?:(?:ó|p|perc|óra|fő|db|nap)\\b[\\d\\x{00A0} .,]*)*\\)?$"),
      QRegularExpression::UseUnicodePropertiesOption);
  return figure.match(text.trimmed()).hasMatch();
}

}  // namespace

class TestNyomtatvanyok : public QObject {
  Q_OBJECT
  Bench b_;
  std::unique_ptr<TformFolyamatjelzo> progress_;
  std::unique_ptr<TformAktivEllatottLista> aktiv_;
  std::unique_ptr<TformListaEredmeny> lista_;
  std::unique_ptr<TformStatisztikaEredmeny> statEredmeny_;
  std::unique_ptr<TformStatisztika> stat_;
  std::unique_ptr<TfromEvesKimutatas> eves_;
  QList<Printout> printed_;
  QSet<QString> words_;  // the words the data and the templates print

  // Runs `make` (which makes one printout as a user does) and keeps what
  // the engine prepared, as pages and as the PDF's text.
  void capture(const QString& name, const std::function<void()>& make) {
    Printout p;
    p.name = name;
    const QString pdf = b_.dir.filePath(name + S(".pdf"));
    QFile::remove(pdf);
    const auto keep = [&](Report& r) {
      p.templateFile = QFileInfo(r.fileName()).fileName();
      p.pages = r.preparedPages();
      r.exportTo(platform::report::ExportFormat::Pdf, pdf);
    };
    TformNyomtatasBeallit::outputInterceptor = [&](Report& r, int) {
      keep(r);
      return true;
    };
    TfromEvesKimutatas::previewInterceptor = [&](Report& r) {
      keep(r);
      return true;
    };
    // the launchers' print dialog: on to the file (the interceptor takes it)
    b_.pdfPath = pdf;
    make();
    TformNyomtatasBeallit::outputInterceptor = nullptr;
    TfromEvesKimutatas::previewInterceptor = nullptr;
    b_.pdfPath.clear();
    QVERIFY2(b_.messages.isEmpty(), qPrintable(name + S(": ") + b_.messages.join('\n')));
    QVERIFY2(!p.pages.isEmpty(), qPrintable(name + S(": nothing printed")));
    // A printout named after a report of the catalogue is that report.
    bool numbered = false;
    const int id = name.section(u' ', 0, 0).toInt(&numbered);
    if (numbered) {
      QString file = b_.m->SelectValue(
          S("SELECT ALLOMANY FROM NYOMTATVANY WHERE ID_NYOMTATVANY = %1").arg(id), QString())
                         .toString();
      file = file.section(u'\\', -1);
      // (the agreement is written from its rich-text form, not a template)
      if (file.endsWith(S(".fr3")))
        QVERIFY2(p.templateFile == file, qPrintable(name + S(": ") + p.templateFile));
    }
    QString error;
    p.pdfPages = pdftext::Pages(pdf, &error);
    QVERIFY2(error.isEmpty(), qPrintable(error));
    QCOMPARE(p.pdfPages.size(), p.pages.size());
    p.fonts = pdftext::Fonts(pdf, &error);
    QVERIFY2(error.isEmpty(), qPrintable(error));
    keepFile(pdf);
    screenshotPdf(pdf);
    printed_ << p;
  }

  // The print dialog of a form's print button: on, to the interceptor.
  static void goOnInPrintDialog() {
    whenModal("TformNyomtatasBeallit", [](QDialog* d) { click(d, "bRendben"); });
  }

  const Printout* find(const QString& name) const {
    for (const Printout& p : printed_)
      if (p.name == name) return &p;
    return nullptr;
  }

 private Q_SLOTS:
  void initTestCase() {
    QVERIFY2(pdftext::Available(), "pdftotext (poppler-utils) is not installed");
    b_.Open("nyomtatvanyok", Statements());
    progress_ = std::make_unique<TformFolyamatjelzo>();
    formFolyamatjelzo = progress_.get();
    aktiv_ = std::make_unique<TformAktivEllatottLista>();
    formAktivEllatottLista = aktiv_.get();
    lista_ = std::make_unique<TformListaEredmeny>();
    formListaEredmeny = lista_.get();
    statEredmeny_ = std::make_unique<TformStatisztikaEredmeny>();
    formStatisztikaEredmeny = statEredmeny_.get();
    stat_ = std::make_unique<TformStatisztika>();
    formStatisztika = stat_.get();
    eves_ = std::make_unique<TfromEvesKimutatas>();
    fromEvesKimutatas = eves_.get();
    for (ClientDataSet* ds : {dm->cdsUgyfel, dm->cdsBNO, dm->cdsSzolgaltatas, dm->cdsAlkalmazott})
      rutin::OpenOrRefresh(*ds);
    watchModals(30);
  }

  void cleanupTestCase() {
    eves_.reset();
    stat_.reset();
    statEredmeny_.reset();
    lista_.reset();
    aktiv_.reset();
    progress_.reset();
    fromEvesKimutatas = nullptr;
    formStatisztika = nullptr;
    formStatisztikaEredmeny = nullptr;
    formListaEredmeny = nullptr;
    formAktivEllatottLista = nullptr;
    formFolyamatjelzo = nullptr;
    b_.Close();
  }

  void init() { b_.Reset(); }

  // ------------------------------------------------------------ making them

  void makeEveryPrintout() {
    const auto year = [](int y) { answerPeriod(QDate(y, 1, 1), QDate(y, 12, 31)); };
    const auto halfYear = [](int y) { answerPeriod(QDate(y, 1, 1), QDate(y, 6, 30)); };
    capture(S("1 gondozási órák gondozottanként"), [&] {
      year(2025);
      b_.Choose("Gondozsirkgondozottanknt1");
    });
    capture(S("2 gondozási órák éves összesítője"), [&] {
      year(2025);
      b_.Choose("Radezidsirkvessszestje1");
    });
    capture(S("3 gondozási órák napi összesítője"), [&] {
      answerPeriod(QDate(2025, 3, 3), QDate());
      b_.Choose("Gondozsirknapisszestje1");
    });
    capture(S("9 eseménynapló 2016-tól"), [&] {
      halfYear(2025);
      b_.Choose("Gondozsisesemnynapl1");
    });
    capture(S("11 eseménynapló 2018-tól"), [&] {
      halfYear(2025);
      answerQuestion(Qt::Key_Escape);  // "Nem": not by service
      b_.Choose("Gondozsisesemnynapl20180701tl1");
    });
    capture(S("12 eseménynapló 2018-tól szolgáltatásonként"), [&] {
      halfYear(2025);
      answerQuestion(Qt::Key_Return);  // "Igen": by service
      b_.Choose("Gondozsisesemnynapl20180701tl1");
    });
    capture(S("17 eseménynapló 2020-tól"), [&] {
      halfYear(2025);
      b_.Choose("Gondozsisesemnynapl20180701tl2");
    });
    // the diary of the quarters before 2016 on this data moved back ten
    // years: the first quarter's care, and with it the clients' admissions,
    // leavings and codes, as the records of 2015 would hold them
    const auto moveYears = [&](int years, const QString& quarter) {
      QVERIFY(b_.m->ExecSql(S("UPDATE NAPLO SET DATUM = DATEADD(%1 YEAR TO DATUM) "
                              "WHERE DATUM BETWEEN '%2-01-01' AND '%2-03-31'")
                                .arg(years)
                                .arg(quarter)));
      QVERIFY(b_.m->ExecSql(S("UPDATE UGYFEL SET BELEPES = DATEADD(%1 YEAR TO BELEPES), "
                              "KILEPES = DATEADD(%1 YEAR TO KILEPES)")
                                .arg(years)));
      QVERIFY(
          b_.m->ExecSql(S("UPDATE UGYFELBNO SET KEZDET = DATEADD(%1 YEAR TO KEZDET)").arg(years)));
    };
    moveYears(-10, S("2025"));
    capture(S("5 eseménynapló 2016 előtt"), [&] {
      answerPeriod(QDate(2015, 1, 1), QDate(2015, 3, 31));
      b_.Choose("Gondozsisesemnynapl1");
    });
    moveYears(10, S("2015"));
    capture(S("13 nappali havi eseménynapló"), [&] {
      answerPicker(S("Ács"));
      answerMonth(2023, 3);
      b_.Choose(itemOf(riportinditok::DayCareReport::MonthlyDiary));
    });
    capture(S("14 nappali havi összesítő lap"), [&] {
      answerPeriod(QDate(2023, 3, 1), QDate(2023, 3, 31));
      b_.Choose(itemOf(riportinditok::DayCareReport::MonthlySheet));
    });
    capture(S("15 nappali éves napló"), [&] {
      answerPicker(S("Ács"));
      year(2023);
      b_.Choose(itemOf(riportinditok::DayCareReport::YearlyDiary));
    });
    capture(S("16 nappali éves összesítő"), [&] {
      year(2023);
      b_.Choose(itemOf(riportinditok::DayCareReport::YearlySummary));
    });
    capture(S("6 megállapodás"), [&] {
      answerPicker(S("Ács"));
      b_.Choose("miMegallapodas");
    });
    capture(S("7 gondozási napló"), [&] {
      ClientDataSet& ds = *dm->cdsNaplo;
      ds.setParam(S("DATUM1"), QDate(2025, 1, 1));
      ds.setParam(S("DATUM2"), QDate(2025, 1, 31));
      ds.setParam(S("VANELLATAS1"), 0);
      ds.setParam(S("ELLATAS1"), QDate(2025, 1, 1));
      ds.setParam(S("VANELLATAS2"), 0);
      ds.setParam(S("ELLATAS2"), QDate(2025, 1, 31));
      rutin::OpenOrRefresh(ds);
      ds.setIndexName(S("byDatum"));
      goOnInPrintDialog();
      formNyomtatasBeallit->PrintReport(
          ReportId::CareDiary, {S("Időszak : 2025. 01. 01. - 2025. 01. 31."), {}, {}, {}, {}, {}});
    });
    capture(S("10 aktív ellátottak"), [&] {
      whenModal("TformAktivEllatottLista", [](QDialog* d) {
        child<TDateTimePicker>(d, "datumKezd")->setDate(QDate(2025, 3, 1));
        child<TDateTimePicker>(d, "datumVege")->setDate(QDate(2025, 3, 7));
        goOnInPrintDialog();
        click(d, "BitBtn1");
        click(d, "btnClose");
      });
      formAktivEllatottLista->Execute();
    });
    capture(S("8 negyedéves jelentés"), [&] {
      whenModal("TformListaEredmeny", [](QDialog* d) {
        goOnInPrintDialog();
        click(d, "BitBtn2");
        click(d, "btnClose");
      });
      formListaEredmeny->Execute(S("NEGYEDÉVES KIMUTATÁS"), 1, QDate(2025, 1, 1),
                                 QDate(2025, 3, 31));
    });
    capture(S("4 statisztika"), [&] {
      whenModal("TformStatisztika", [](QDialog* w) {
        child<TDateTimePicker>(w, "pickerDatum1")->setDate(QDate(2025, 1, 1));
        child<TDateTimePicker>(w, "pickerDatum2")->setDate(QDate(2025, 12, 31));
        child<QTabWidget>(w, "pc")->setCurrentIndex(1);
        child<QRadioButton>(w, qPrintable(S("radioBontas1_%1").arg(statisztika::Client)))->click();
        child<QCheckBox>(w, "checkBontas")->click();
        child<QRadioButton>(w, qPrintable(S("radioBontas2_%1").arg(statisztika::Service)))->click();
        child<QTabWidget>(w, "pc")->setCurrentIndex(0);
        whenModal("TformStatisztikaEredmeny", [](QDialog* e) {
          goOnInPrintDialog();
          QTest::mouseClick(child<QPushButton>(e, "btnPrint"), Qt::LeftButton);
          QTest::mouseClick(child<QPushButton>(e, "btnClose"), Qt::LeftButton);
        });
        QTest::mouseClick(child<QPushButton>(w, "btnOk"), Qt::LeftButton);
        QTest::mouseClick(child<QPushButton>(w, "btnCancel"), Qt::LeftButton);
      });
      formStatisztika->Execute(0);
    });
    const auto yearly = [&](const char* button) {
      whenModal("TfromEvesKimutatas", [button](QDialog* d) {
        child<TDateTimePicker>(d, "datumKezd")->setDate(QDate(2025, 1, 1));
        child<TDateTimePicker>(d, "datumVege")->setDate(QDate(2025, 12, 31));
        click(d, "rbFeladatmutato");
        click(d, "btnOk");
        click(d, button);
        click(d, "btnClose");
      });
      fromEvesKimutatas->Execute();
    };
    capture(S("éves kimutatás"), [&] { yearly("btnPrint"); });
    capture(S("éves nyomtatvány"), [&] { yearly("BitBtn1"); });
    QCOMPARE(printed_.size(), 19);

    // the words the printouts hold whole somewhere: the data's names and
    // every word of a text printed on one line
    QStringList names;
    for (const auto& sv : kServices) names << S(sv[0]) << S(sv[1]);
    for (const auto& c : kCodes) names << S(c[1]);
    for (const char* w : kWorkers) names << S(w);
    for (int c = 1; c <= 206; ++c) names << client(c);
    for (const Printout& p : printed_)
      for (const PreparedPage& page : p.pages)
        for (const PreparedItem& it : page.items)
          if (it.lines.size() == 1) names << it.lines.first();
    for (const QString& n : names)
      for (const QString& w : QString(n).replace(u'-', u' ').split(u' ', Qt::SkipEmptyParts))
        if (w.size() >= 4) words_ << w;
  }

  // ------------------------------------------------------------ the rules

  void everyPrintout_data() {
    QTest::addColumn<QString>("name");
    QTest::addColumn<QList<Table>>("tables");
    // columns whose rows each have a format of their own (a list's rows:
    // each its own measure, in the format the list gives it)
    QTest::addColumn<QStringList>("ownFormats");
    // columns of identifiers (register numbers), written without grouping
    QTest::addColumn<QStringList>("identifiers");
    const auto diary = [] {
      return QList<Table>{
          {S("fejNev"), S("dataNev"), {S("memoTamogatas"), S("memoBno")}, {S("memoBnoOssz")}}};
    };
    QTest::newRow("1") << S("1 gondozási órák gondozottanként")
                       << QList<Table>{{S("fejNev"), S("dataNev"), {}, {}}} << QStringList{}
                       << QStringList{};
    QTest::newRow("2") << S("2 gondozási órák éves összesítője")
                       << QList<Table>{{S("fejHonap"), S("dataHonap"), {}, {}}} << QStringList{}
                       << QStringList{};
    QTest::newRow("3") << S("3 gondozási órák napi összesítője")
                       << QList<Table>{{S("fejSzolgaltatas"), S("dataSzolgaltatas"), {}, {}}}
                       << QStringList{} << QStringList{};
    QTest::newRow("4") << S("4 statisztika") << QList<Table>{{S("lblNev1"), S("memoNev1"), {}, {}}}
                       << QStringList{} << QStringList{};
    QTest::newRow("5") << S("5 eseménynapló 2016 előtt") << diary() << QStringList{}
                       << QStringList{S("dataSorszam")};
    QTest::newRow("6") << S("6 megállapodás") << QList<Table>{} << QStringList{} << QStringList{};
    QTest::newRow("7") << S("7 gondozási napló")
                       << QList<Table>{{S("fejDatum"), S("dataDatum"), {}, {}}} << QStringList{}
                       << QStringList{};
    QTest::newRow("8") << S("8 negyedéves jelentés")
                       << QList<Table>{{S("fejMegnevezes"), S("dataNev"), {}, {}}}
                       << QStringList{S("dataErtek")} << QStringList{};
    QTest::newRow("9") << S("9 eseménynapló 2016-tól") << diary() << QStringList{}
                       << QStringList{S("dataSorszam")};
    QTest::newRow("10")
        << S("10 aktív ellátottak")
        << QList<Table>{{S("fejNev"), S("dataNev"), {S("memoNap")}, {S("memoNapiLetszam")}}}
        << QStringList{} << QStringList{S("memoSorszam")};
    QTest::newRow("11") << S("11 eseménynapló 2018-tól") << diary() << QStringList{}
                        << QStringList{S("dataSorszam")};
    QTest::newRow("12") << S("12 eseménynapló 2018-tól szolgáltatásonként") << diary()
                        << QStringList{} << QStringList{S("dataSorszam")};
    QTest::newRow("13") << S("13 nappali havi eseménynapló")
                        << QList<Table>{{S("fejNev"), S("dataNev"), {}, {}}} << QStringList{}
                        << QStringList{};
    QTest::newRow("14") << S("14 nappali havi összesítő lap")
                        << QList<Table>{{S("fejNev"), S("dataNev"), {}, {}}} << QStringList{}
                        << QStringList{};
    QTest::newRow("15") << S("15 nappali éves napló")
                        << QList<Table>{{S("fejNev"), S("dataNev"), {}, {}}} << QStringList{}
                        << QStringList{};
    QTest::newRow("16") << S("16 nappali éves összesítő")
                        << QList<Table>{{S("fejNev"), S("dataNev"), {}, {}}} << QStringList{}
                        << QStringList{};
    QTest::newRow("17") << S("17 eseménynapló 2020-tól") << diary() << QStringList{}
                        << QStringList{S("dataSorszam")};
    QTest::newRow("éves kimutatás")
        << S("éves kimutatás") << QList<Table>{{S("memoBontas"), S("dataNapnev"), {}, {}}}
        << QStringList{} << QStringList{};
    QList<Table> four;
    for (int i = 1; i <= 4; ++i)
      four << Table{
          S("memoKod%1").arg(i), S("data%1Napnev").arg(i), {}, {S("sum%1Felirat").arg(i)}};
    QTest::newRow("éves nyomtatvány")
        << S("éves nyomtatvány") << four << QStringList{} << QStringList{};
  }

  // Every printout is set in the print faces, and its text in Liberation
  // Sans as the templates' Arial: the PDF embeds no other face (the rich
  // text of the agreement has its Times New Roman in Liberation Serif).
  void onlyPrintFaces() {
    QCOMPARE(printed_.size(), 19);
    QStringList faults;
    for (const Printout& p : printed_) {
      if (!p.fonts.contains(S("LiberationSans")) && !p.fonts.contains(S("LiberationSans-Bold")))
        faults << S("%1: nincs Liberation Sans: %2").arg(p.name, p.fonts.join(u' '));
      for (const QString& f : p.fonts)
        if (!f.startsWith(S("Liberation"))) faults << S("%1: %2").arg(p.name, f);
    }
    QVERIFY2(faults.isEmpty(), qPrintable(faults.join(u'\n')));
  }

  // What the reader of the PDF sees where the faults were: the second page
  // of the yearly form's third table under its header, each diary
  // group's total under rows of its group, the closing line under the last
  // rows.
  void readFromThePdf_data() {
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("header");  // on every page, before any footer
    QTest::addColumn<QString>("footer");  // a footer line (a pattern)
    QTest::addColumn<QString>("row");     // a row line (a pattern)
    QTest::newRow("yearly form") << S("éves nyomtatvány") << S("BNO kód") << S("^Összesen\\s+\\d")
                                 << S("^[FZ]\\d\\d\\s+\\d");
    for (const char* diary :
         {"5 eseménynapló 2016 előtt", "9 eseménynapló 2016-tól", "11 eseménynapló 2018-tól",
          "12 eseménynapló 2018-tól szolgáltatásonként", "17 eseménynapló 2020-tól"})
      QTest::newRow(diary) << S(diary) << S("Gondozó") << S("^[FZ]\\d\\d összesen")
                           << S("^\\d+\\s+\\S");
    QTest::newRow("active clients") << S("10 aktív ellátottak") << S("Születési név")
                                    << S("Aznap ellátásban") << S("^\\d+\\s+\\S");
  }
  void readFromThePdf() {
    QFETCH(QString, name);
    QFETCH(QString, header);
    QFETCH(QString, footer);
    QFETCH(QString, row);
    const Printout* p = find(name);
    if (!p) QSKIP("not made (see makeEveryPrintout)");
    const QRegularExpression isFooter(footer), isRow(row);
    QVERIFY(p->pdfPages.size() > 1);
    for (int pi = 0; pi < p->pdfPages.size(); ++pi) {
      const QStringList lines = p->pdfPages[pi].split(u'\n');
      bool headed = false;
      int rows = 0;
      for (const QString& raw : lines) {
        const QString line = raw.trimmed();
        if (line.contains(header)) headed = true;
        if (isRow.match(line).hasMatch()) {
          QVERIFY2(headed,
                   qPrintable(
                       S("%1, %2. oldal: sor fejléc nélkül: %3").arg(name).arg(pi + 1).arg(line)));
          ++rows;
        }
        if (isFooter.match(line).hasMatch())
          QVERIFY2(
              rows > 0,
              qPrintable(S("%1, %2. oldal: \"%3\" sorok nélkül").arg(name).arg(pi + 1).arg(line)));
        if (line.contains(S("Készítette")))
          QVERIFY2(rows > 0,
                   qPrintable(S("%1, %2. oldal: a záró sor egyedül").arg(name).arg(pi + 1)));
      }
    }
  }

  void everyPrintout() {
    QFETCH(QString, name);
    QFETCH(QList<Table>, tables);
    QFETCH(QStringList, ownFormats);
    QFETCH(QStringList, identifiers);
    const Printout* p = find(name);
    if (!p) QSKIP("not made (see makeEveryPrintout)");
    QStringList faults;
    const auto fault = [&](int page, const QString& what) {
      faults << S("%1. oldal: %2").arg(page + 1).arg(what);
    };
    static const QRegularExpression number(
        S("(?<![\\d\\x{00A0}.,])\\d[\\d\\x{00A0}]*(?:,\\d+)?(?![\\d\\x{00A0}])"));
    static const QRegularExpression lone(S("^-?\\d[\\d\\x{00A0}]*(,\\d+)?$"));
    std::map<QString, QSet<int>> decimals;  // by object: the decimals its numbers have

    for (int pi = 0; pi < p->pages.size(); ++pi) {
      const PreparedPage& page = p->pages[pi];
      const QList<const PreparedItem*> items = ordered(page);
      for (const PreparedItem* it : items) {
        // no text out of its cell
        for (const QString& line : it->lines)
          if (platform::report::metrics::textWidth(line, it->style) >
              it->rect.width() - 2 * it->padding + 0.05)
            fault(pi, S("%1 kilóg a cellájából: %2").arg(it->objectName, line));
        if (it->paddingTop + it->lines.size() * it->lineHeight > it->rect.height() + 0.05)
          fault(pi, S("%1 alul kilóg: %2").arg(it->objectName, flat(it)));
        // a figure on one line
        if (it->lines.size() > 1 && isFigure(flat(it)))
          fault(pi, S("%1 szám két sorban: %2").arg(it->objectName, it->lines.join(u'|')));
        // no word broken in two
        for (int l = 0; l + 1 < it->lines.size(); ++l) {
          const QString head = it->lines[l].section(u' ', -1);
          const QString tail = it->lines[l + 1].section(u' ', 0, 0);
          if (!head.isEmpty() && !tail.isEmpty() && head.back().isLetter() &&
              tail.front().isLower() && words_.contains(head + tail))
            fault(pi, S("%1 szót tör: %2|%3").arg(it->objectName, head, tail));
        }
        // an identifier as it is; thousands grouped elsewhere: four digits
        // or more only in dates, years, postal codes and TAJ numbers
        const QString text = it->lines.join(u' ');
        if (namedAny(it, identifiers)) {
          if (text.contains(QChar(0x00A0)))
            fault(pi, S("%1 tagolt azonosító: %2").arg(it->objectName, text));
          continue;
        }
        auto m = number.globalMatch(text);
        while (m.hasNext()) {
          const auto hit = m.next();
          QString digits = hit.captured();
          digits = digits.section(u',', 0, 0);
          if (digits.size() < 4 || digits.contains(QChar(0x00A0))) continue;
          const int n = digits.toInt();
          const QString after = text.mid(hit.capturedEnd(), 4);
          // years, the postal code of the clients' addresses, TAJ numbers
          const bool year = digits.size() == 4 && n >= 1900 && n <= 2100;
          if (year || n == kPostalCode || digits.size() == 9) continue;
          fault(pi, S("%1 tagolatlan szám: %2").arg(it->objectName, hit.captured() + after));
        }
        if (lone.match(text).hasMatch() && !namedAny(it, ownFormats))
          decimals[it->objectName.toLower()] << int(text.section(u',', 1).size());
      }

      for (const Table& t : tables) {
        QList<const PreparedItem*> rows, marks;  // marks: headings and footers, in order
        for (const PreparedItem* it : items) {
          if (named(it, t.row)) rows << it;
          if (namedAny(it, t.headings) || namedAny(it, t.footers)) marks << it;
        }
        // the header on every page with rows
        if (!rows.isEmpty()) {
          const bool header = std::any_of(items.begin(), items.end(), [&](const PreparedItem* it) {
            return named(it, t.header) && it->rect.bottom() <= rows.first()->rect.top() + 0.01;
          });
          if (!header) fault(pi, S("%1 fejléc nélkül").arg(t.row));
        }
        // a heading with three rows at least before the page ends
        for (const PreparedItem* h : items) {
          if (!namedAny(h, t.headings)) continue;
          const double next = [&] {
            for (const PreparedItem* m : marks)
              if (m->rect.top() > h->rect.top() + 0.01) return m->rect.top();
            return 1e9;
          }();
          const int under = int(std::count_if(rows.begin(), rows.end(), [&](const PreparedItem* r) {
            return r->rect.top() > h->rect.top() && r->rect.top() < next;
          }));
          if (next >= 1e9 && under < 3)
            fault(pi, S("a \"%1\" alatt %2 sor").arg(flat(h)).arg(under));
          if (next < 1e9 && under == 0 && namedAny(h, {t.headings.value(t.headings.size() - 1)}))
            fault(pi, S("a \"%1\" alatt nincs sor").arg(flat(h)));
        }
        // a footer under rows of its group
        for (const PreparedItem* f : items) {
          if (!namedAny(f, t.footers)) continue;
          const bool above = std::any_of(rows.begin(), rows.end(), [&](const PreparedItem* r) {
            return r->rect.top() < f->rect.top();
          });
          if (!above) fault(pi, S("a \"%1\" sorok nélkül").arg(flat(f)));
        }
      }
      // the closing line with the last rows of the printout
      const bool closing = std::any_of(items.begin(), items.end(), [](const PreparedItem* it) {
        return named(it, S("memoKeszitette"));
      });
      if (closing && !tables.isEmpty()) {
        const bool rows = std::any_of(items.begin(), items.end(), [&](const PreparedItem* it) {
          return std::any_of(tables.begin(), tables.end(),
                             [&](const Table& t) { return named(it, t.row); });
        });
        if (!rows) fault(pi, S("a záró sorok egyedül"));
      }
    }
    // every part of every table above prints a text somewhere, so that
    // the rules above are held by something
    for (const Table& t : tables)
      for (const QString& part : QStringList{t.header, t.row} + t.headings + t.footers) {
        const bool printed =
            std::any_of(p->pages.begin(), p->pages.end(), [&](const PreparedPage& page) {
              const QList<const PreparedItem*> items = ordered(page);
              return std::any_of(items.begin(), items.end(),
                                 [&](const PreparedItem* it) { return named(it, part); });
            });
        if (!printed) faults << S("%1 nem nyomtatódik").arg(part);
      }
    // the PDF as a reader gets it: no number of four digits or more
    // ungrouped but the dates, years, postal codes, TAJ and register numbers
    static const QRegularExpression digits(S("(?<![\\d.])\\d{4,}(?![\\d])"));
    for (int pi = 0; pi < p->pdfPages.size(); ++pi) {
      auto m = digits.globalMatch(p->pdfPages[pi]);
      while (m.hasNext()) {
        const auto hit = m.next();
        const int n = hit.captured().toInt();
        const bool allowed = (hit.capturedLength() == 4 && n >= 1900 && n <= 2100) ||
                             n == kPostalCode || hit.capturedLength() == 9 ||
                             (n > 1000 + 140 && n <= 1000 + 150);
        if (!allowed)
          fault(pi, S("a PDF-ben tagolatlan szám: %1")
                        .arg(p->pdfPages[pi].mid(hit.capturedStart() - 10, 30).simplified()));
      }
    }
    for (const auto& [object, counts] : decimals)
      if (counts.size() > 1) {
        QStringList c;
        for (int n : counts) c << QString::number(n);
        faults << S("%1: számai %2 tizedesre").arg(object, c.join(u'/'));
      }
    faults.removeDuplicates();
    QVERIFY2(faults.isEmpty(), qPrintable(name + S("\n") + faults.mid(0, 30).join(u'\n')));
  }
};

QTEST_MAIN(TestNyomtatvanyok)
#include "tst_nyomtatvanyok.moc"
