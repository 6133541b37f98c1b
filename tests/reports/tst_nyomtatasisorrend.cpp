// The order of the people every printout lists, swept over the printouts:
// names in Hungarian alphabetical order wherever a printout lists by name
// (care hours per client, the workers of the daily care hours, the
// statistics by client, the active clients), and register numbers made of
// digits by their value inside each group of every event diary (5, 9, 11,
// 12, 17), with the options' numeric and textual register numbers.
//
// The care diary printed from its window ("GONDOZÁSOK") sorted by client
// lists a renamed client under the name she had on the date, and among
// the others by that name.
//
// The data: the launchers' fixture (LauncherFixture.h) and ten clients
// whose names the database's byte order puts wrong (Á, É, Ő, Ö, Ú, Ű, Ü
// after Z; cs and zs letters of their own), entered in neither order, each
// with one visit (Kovács Anna, F20, "Gondozás") in May 2015 and in March
// 2021, and four more workers; and a client who was Fekete Anna until
// 2021-06-01 and is Kiss Anna since, with a visit in March 2021.

#include <QCheckBox>
#include <QComboBox>
#include <QPushButton>
#include <QRadioButton>
#include <QTabWidget>

#include "Aktivellatottlista.h"
#include "Folyamatjelzo.h"
#include "LauncherFixture.h"
#include "Naplo.h"
#include "Statisztika.h"
#include "Statisztikaeredmeny.h"

using namespace launchertest;

namespace {

struct Client {
  int id;
  const char* name;
  int number;          // SORSZAM
  const char* text;    // NYILVANTARTASI_SZAM
};
// In the order of their ids: neither alphabetical nor by number.
const Client kClients[] = {
    {21, "Üveges Ede", 105, "B-1"}, {22, "Ács Ede", 27, "10"},   {23, "Zsigmond Ede", 6, "A-3"},
    {24, "Őri Ede", 34, "6"},       {25, "Újvári Ede", 9, "27"}, {26, "Ábrahám Ede", 210, "B-12"},
    {27, "Ürögi Ede", 88, "100"},   {28, "Éles Ede", 1005, "A-20"}, {29, "Űrös Ede", 40, "9"},
    {30, "Ötvös Ede", 7, "C"},
};

// Hungarian alphabetical order, worked out by hand: á sorts with a, é
// with e; ö and ő are one letter after o, ü and ű one after u; zs after z.
const QStringList kByName{"Ábrahám Ede", "Ács Ede",   "Éles Ede",   "Őri Ede",   "Ötvös Ede",
                          "Újvári Ede",  "Ürögi Ede", "Űrös Ede",   "Üveges Ede", "Zsigmond Ede"};
// By SORSZAM: 6, 7, 9, 27, 34, 40, 88, 105, 210, 1005.
const QStringList kByNumber{"Zsigmond Ede", "Ötvös Ede", "Újvári Ede", "Ács Ede",    "Őri Ede",
                            "Űrös Ede",     "Ürögi Ede", "Üveges Ede", "Ábrahám Ede", "Éles Ede"};
// By NYILVANTARTASI_SZAM: 6, 9, 10, 27, 100 (digits, by value), then the
// textual ones in alphabetical order, B-1, B-12, C.
const QStringList kByText{"Őri Ede",  "Űrös Ede",   "Ács Ede",     "Újvári Ede", "Ürögi Ede",
                          "Éles Ede", "Zsigmond Ede", "Üveges Ede", "Ábrahám Ede", "Ötvös Ede"};

// The workers, Hungarian order: Ábel, Édes, Kovács, Öreg, Szabó, Zsoldos.
const QStringList kWorkers{"Ábel", "Édes", "Kovács", "Öreg", "Szabó", "Zsoldos"};

QStringList Statements() {
  QStringList s = FixtureStatements();
  for (const Client& c : kClients) {
    s << S("INSERT INTO UGYFEL (ID_UGYFEL, SORSZAM, NYILVANTARTASI_SZAM, NEV, BELEPES, TAMOGATAS, "
           "NEME) VALUES (%1, %2, '%3', '%4', '2014-01-01', 1, 0)")
             .arg(c.id).arg(c.number).arg(S(c.text), S(c.name));
    s << S("INSERT INTO UGYFELBNO (ID_UGYFEL, ID_BNO, KEZDET) VALUES (%1, 1, '2014-01-01')").arg(c.id);
    s << care(c.id, 1, 1, 103, "2015-05-06", c.number % 50 + 5)
      << care(c.id, 1, 1, 103, "2021-03-04", c.number % 50 + 5);
  }
  // the renamed client: the archived name is hers up to the date of the
  // change
  s << S("INSERT INTO UGYFEL (ID_UGYFEL, SORSZAM, NYILVANTARTASI_SZAM, NEV, BELEPES, TAMOGATAS, "
         "NEME) VALUES (31, 500, 'D-1', 'Kiss Anna', '2014-01-01', 1, 1)");
  s << S("INSERT INTO UGYFELBNO (ID_UGYFEL, ID_BNO, KEZDET) VALUES (31, 1, '2014-01-01')");
  s << S("INSERT INTO ARCHIVUM (TABLA, ID_HIVATKOZAS, INFORMACIO, DATUM, ERTEK) VALUES "
         "(1, 31, 1, '2021-06-01', 'Fekete Anna')");
  s << care(31, 1, 1, 103, "2021-03-04", 30);
  int id = 3;
  for (const char* w : {"Zsoldos Zita", "Öreg Ödön", "Ábel Ákos", "Édes Éva"})
    s << S("INSERT INTO ALKALMAZOTT (ID_ALKALMAZOTT, NEV, STATUS) VALUES (%1, '%2', 0)")
             .arg(id++)
             .arg(S(w));
  return s;
}

// The first of `names` (in their order) found in the text before the one
// before it, with the text; empty when they come in that order.
QString OutOfOrder(const QString& text, const QStringList& names) {
  qsizetype at = -1;
  QString previous;
  for (const QString& n : names) {
    const qsizetype i = text.indexOf(n);
    if (i < 0) return n + S(" is not printed\n") + text;
    if (i < at) return n + S(" comes before ") + previous + S("\n") + text;
    at = i;
    previous = n;
  }
  return QString();
}

}  // namespace

class TestNyomtatasiSorrend : public QObject {
  Q_OBJECT
  Bench b_;
  std::unique_ptr<TformFolyamatjelzo> progress_;
  std::unique_ptr<TformAktivEllatottLista> active_;
  std::unique_ptr<TformStatisztikaEredmeny> results_;
  std::unique_ptr<TformStatisztika> statistics_;

  void setTextual(bool on) {
    QVERIFY(b_.m->ExecSql(S("UPDATE OPCIO SET SZOVEGES_NYILVSZAM = %1").arg(on ? 1 : 0)));
    b_.rutinRefresh();
  }

  // What the print dialog prints from the form, as text: "Tovább" pressed
  // as the user does, the prepared report exported to a PDF instead of the
  // screen.
  QString printedText(const std::function<void()>& print) {
    const QString pdf = b_.PdfFile(S("urlap"));
    QFile::remove(pdf);
    TformNyomtatasBeallit::outputInterceptor = [&](platform::report::Report& r, int) {
      r.exportTo(platform::report::ExportFormat::Pdf, pdf);
      return true;
    };
    whenModal("TformNyomtatasBeallit",
              [](QDialog* d) { QTest::mouseClick(child<QAbstractButton>(d, "bRendben"), Qt::LeftButton); });
    print();
    TformNyomtatasBeallit::outputInterceptor = nullptr;
    screenshotPdf(pdf);
    return PdfText(pdf);
  }

  // The text of a launcher's printout for a period.
  QString launcherText(const char* item, const QDate& from, const QDate& to, int answer = 0) {
    const QString text = b_.PrintToPdf(item, from, to, answer, S("indito"));
    screenshotPdf(b_.pdfPath);
    return text;
  }

 private Q_SLOTS:
  void initTestCase() {
    watchModals();
    b_.Open("nyomtatasisorrend", Statements());
    progress_ = std::make_unique<TformFolyamatjelzo>();
    formFolyamatjelzo = progress_.get();
    active_ = std::make_unique<TformAktivEllatottLista>();
    formAktivEllatottLista = active_.get();
    results_ = std::make_unique<TformStatisztikaEredmeny>();
    formStatisztikaEredmeny = results_.get();
    statistics_ = std::make_unique<TformStatisztika>();
    formStatisztika = statistics_.get();
  }
  void cleanupTestCase() {
    formStatisztika = nullptr;
    formStatisztikaEredmeny = nullptr;
    formAktivEllatottLista = nullptr;
    formFolyamatjelzo = nullptr;
    statistics_.reset();
    results_.reset();
    active_.reset();
    progress_.reset();
    b_.Close();
  }
  void init() {
    b_.Reset();
    setTextual(false);
  }

  // Every printout that lists people by name lists them in Hungarian
  // alphabetical order.
  void namesInHungarianOrder_data() {
    QTest::addColumn<int>("report");
    QTest::newRow("care hours per client (1)") << 1;
    QTest::newRow("care hours of the day by worker (3)") << 3;
    QTest::newRow("statistics by client (4)") << 4;
    QTest::newRow("active clients (10)") << 10;
  }
  void namesInHungarianOrder() {
    QFETCH(int, report);
    QString text;
    QStringList names = kByName;
    switch (report) {
      case 1:
        text = launcherText("Gondozsirkgondozottanknt1", QDate(2021, 1, 1), QDate(2021, 12, 31));
        break;
      case 3:
        text = launcherText("Gondozsirknapisszestje1", QDate(2021, 3, 4), QDate());
        names = kWorkers;
        break;
      case 4:
        whenModal("TformStatisztika", [&](QDialog* w) {
          child<TDateTimePicker>(w, "pickerDatum1")->setDate(QDate(2021, 1, 1));
          child<TDateTimePicker>(w, "pickerDatum2")->setDate(QDate(2021, 12, 31));
          child<QTabWidget>(w, "pc")->setCurrentIndex(1);
          child<QRadioButton>(w, "radioBontas1_0")->click();
          child<QTabWidget>(w, "pc")->setCurrentIndex(0);
          whenModal("TformStatisztikaEredmeny", [&](QDialog* e) {
            text = printedText(
                [&] { QTest::mouseClick(child<QPushButton>(e, "btnPrint"), Qt::LeftButton); });
            QTest::mouseClick(child<QPushButton>(e, "btnClose"), Qt::LeftButton);
          });
          QTest::mouseClick(child<QPushButton>(w, "btnOk"), Qt::LeftButton);
          QTest::mouseClick(child<QPushButton>(w, "btnCancel"), Qt::LeftButton);
        });
        statistics_->Execute(0);
        break;
      case 10:
        whenModal("TformAktivEllatottLista", [&](QDialog* d) {
          child<TDateTimePicker>(d, "datumKezd")->setDate(QDate(2021, 3, 4));
          child<TDateTimePicker>(d, "datumVege")->setDate(QDate(2021, 3, 4));
          text = printedText([&] { click(d, "BitBtn1"); });
          click(d, "btnClose");
        });
        active_->Execute();
        break;
    }
    QVERIFY2(b_.messages.isEmpty(), qPrintable(b_.messages.join('\n')));
    const QString wrong = OutOfOrder(text, names);
    QVERIFY2(wrong.isEmpty(), qPrintable(wrong));
  }

  // The care diary's printout lists the people of a day by the name
  // printed on their rows (the renamed client under the name she had on
  // the date, in its place among the others'), in each order of its
  // window, opening after opening of the one window. (The database gives a day's rows in the order they
  // were entered, which the group entry makes the order of the clients'
  // current names: that order must not show.)
  void careDiaryByNamePrinted_data() {
    QTest::addColumn<int>("order");  // the window's "Sorrend"
    // (one code, one service and one worker on the day)
    QTest::newRow("Dátum") << 0;
    QTest::newRow("Radezidtt") << 1;
    QTest::newRow("BNO kód") << 2;
    QTest::newRow("BNO név") << 3;
    QTest::newRow("Szolgáltatás") << 4;
    QTest::newRow("Alkalmazott") << 5;
  }
  void careDiaryByNamePrinted() {
    QFETCH(int, order);
    TformNaplo window;
    formNaplo = &window;
    // as the program's entry wires it
    TformNaplo::printReport = [](ReportId id, const QStringList& values) {
      QVariantList v;
      for (const QString& t : values) v << (t.isEmpty() ? QVariant() : QVariant(t));
      formNyomtatasBeallit->PrintReport(id, v);
    };
    QStringList texts;
    for (int opening = 0; opening < 2; ++opening) {
      whenModal("TformNaplo", [&](QDialog* w) {
        typeDate(child<TDateTimePicker>(w, "pickerDatum1"), QDate(2021, 3, 4));
        typeDate(child<TDateTimePicker>(w, "pickerDatum2"), QDate(2021, 3, 4));
        auto* sorrend = child<QComboBox>(w, "comboSorrend");
        sorrend->setFocus();
        for (int i = 0; i < order; ++i) QTest::keyClick(sorrend, Qt::Key_Down);
        QCOMPARE(sorrend->currentIndex(), order);
        texts << printedText([&] { click(w, "BitBtn1"); });
        click(w, "btnClose");
      });
      window.Execute(0);
    }
    TformNaplo::printReport = nullptr;
    formNaplo = nullptr;
    QVERIFY2(b_.messages.isEmpty(), qPrintable(b_.messages.join('\n')));
    QStringList names = kByName;
    names.insert(3, S("Fekete Anna"));  // after Éles, before Őri
    for (const QString& text : texts) {
      QVERIFY2(!text.contains(S("Kiss Anna")), qPrintable(text));
      const QString wrong = OutOfOrder(text, names);
      QVERIFY2(wrong.isEmpty(), qPrintable(wrong));
    }
  }

  // Inside a group of every event diary the clients come by register
  // number, a number made of digits by its value; with textual register
  // numbers those made of digits first, by value, then the others.
  void registerNumbersInOrder_data() {
    QTest::addColumn<QString>("item");
    QTest::addColumn<QDate>("from");
    QTest::addColumn<int>("answer");
    QTest::addColumn<bool>("textual");
    QTest::addColumn<QStringList>("order");
    QTest::newRow("report 5") << "Gondozsisesemnynapl1" << QDate(2015, 4, 1) << 0 << false << kByNumber;
    QTest::newRow("report 9") << "Gondozsisesemnynapl1" << QDate(2021, 1, 1) << 0 << false << kByNumber;
    QTest::newRow("report 11") << "Gondozsisesemnynapl20180701tl1" << QDate(2021, 1, 1)
                               << int(Qt::Key_Escape) << false << kByNumber;
    QTest::newRow("report 12") << "Gondozsisesemnynapl20180701tl1" << QDate(2021, 1, 1)
                               << int(Qt::Key_Return) << false << kByNumber;
    QTest::newRow("report 17") << "Gondozsisesemnynapl20180701tl2" << QDate(2021, 1, 1) << 0
                               << false << kByNumber;
    QTest::newRow("report 9, textual numbers") << "Gondozsisesemnynapl1" << QDate(2021, 1, 1) << 0
                                               << true << kByText;
  }
  void registerNumbersInOrder() {
    QFETCH(QString, item);
    QFETCH(QDate, from);
    QFETCH(int, answer);
    QFETCH(bool, textual);
    QFETCH(QStringList, order);
    setTextual(textual);
    const QDate to = from.year() < 2016 ? QDate(2015, 6, 30) : QDate(2021, 6, 30);
    const QString text = launcherText(item.toLatin1().constData(), from, to, answer);
    QVERIFY2(b_.messages.isEmpty(), qPrintable(b_.messages.join('\n')));
    const QString wrong = OutOfOrder(text, order);
    QVERIFY2(wrong.isEmpty(), qPrintable(wrong));
  }

  // The key the data module sorts the diary's register numbers by: those
  // made of digits by their value (leading zeros aside) before the others,
  // which keep their text; no number, no key.
  void registerNumberKey_data() {
    QTest::addColumn<QStringList>("numbers");
    QTest::addColumn<QStringList>("sorted");
    QTest::newRow("numbers") << QStringList{"27", "34", "6", "105", "007"}
                             << QStringList{"6", "007", "27", "34", "105"};
    QTest::newRow("texts after numbers") << QStringList{"B-1", "10", "A-3", "9", "C"}
                                         << QStringList{"9", "10", "A-3", "B-1", "C"};
  }
  void registerNumberKey() {
    QFETCH(QStringList, numbers);
    QFETCH(QStringList, sorted);
    std::stable_sort(numbers.begin(), numbers.end(), [](const QString& a, const QString& b) {
      return Tdml::RegisterNumberKey(a).toString() < Tdml::RegisterNumberKey(b).toString();
    });
    QCOMPARE(numbers, sorted);
    QVERIFY(Tdml::RegisterNumberKey(QVariant()).isNull());
  }
};

QTEST_MAIN(TestNyomtatasiSorrend)
#include "tst_nyomtatasisorrend.moc"
