// The general query driven as the staff drive it: the period, the filters
// and the breakdowns set on the form, " Tovább", and the result window
// read back (rows, totals, search, spreadsheet and printout), on the small
// diary of StatFixture.h whose figures are worked out by hand.

#include <QCheckBox>
#include <QComboBox>
#include <QFile>
#include <QFileInfo>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QRegularExpression>
#include <QScopeGuard>
#include <QSqlError>
#include <QSqlQuery>
#include <QSqlRecord>
#include <QTabWidget>
#include <QTemporaryDir>
#include <QtTest>
#include <functional>
#include <memory>

#include "DateTimePicker.h"
#include "DBGrid.h"
#include "DmFixture.h"
#include "Informacio.h"
#include "ModalTest.h"
#include "PdfText.h"
#include "Nyomtatasbeallit.h"
#include "NumericEdit.h"
#include "Pleasewait.h"
#include "StatFixture.h"
#include "Statisztika.h"
#include "Statisztikaeredmeny.h"
#include "StatisztikaSql.h"
#include "TestDb.h"
#include "Transaction.h"
#include "Udm.h"
#include "Udmfr.h"
#include "Udml.h"
#include "XlsRead.h"
#include "report/Report.h"

using namespace statfixture;
using platform::ClientDataSet;
using S = QString;

namespace {

// What the result window showed.
struct Shown {
  // One line a row, in the grid's order: "NEV = minutes (clients)", with
  // " / NEV2" after the name for a second breakdown and without the
  // clients where that column is hidden.
  QStringList rows;
  QStringList headers;  // the grid's column titles
  QString count, minutes, hours, rest, affected;  // the totals as shown
  QString caption;
  bool secondBreakdown = false;
  QString description;
  QString sql;
};

QString Int(const QVariant& v) { return QString::number(qRound64(v.toDouble())); }

// The user's input on the query form.
using Setup = std::function<void(QDialog*)>;

void Period(QDialog* w, const QDate& from, const QDate& to) {
  child<TDateTimePicker>(w, "pickerDatum1")->setDate(from);
  child<TDateTimePicker>(w, "pickerDatum2")->setDate(to);
}

// Picks a combo's entry as a user does: focus, then its first letters.
void Pick(QDialog* w, const char* combo, const QString& letters) {
  auto* c = child<QComboBox>(w, combo);
  c->setFocus();
  QTest::qWait(QApplication::keyboardInputInterval() + 20);
  typeText(c, letters);
}

// Chooses a drop-down list's entry with the arrow keys, as from its top.
void Choose(QDialog* w, const char* combo, int index) {
  auto* c = child<QComboBox>(w, combo);
  c->setFocus();
  QTest::keyClick(c, Qt::Key_Home);
  for (int i = 0; i < index; ++i) QTest::keyClick(c, Qt::Key_Down);
}

void Type(QDialog* w, const char* edit, const QString& text) {
  auto* e = child<QLineEdit>(w, edit);
  e->setFocus();
  e->selectAll();
  typeText(e, text);
  QTest::keyClick(e, Qt::Key_Tab);
}

void Tick(QDialog* w, const char* picker, const QDate& date) {
  auto* p = child<TDateTimePicker>(w, picker);
  p->checkBox()->click();
  p->setDate(date);
}

void Breakdowns(QDialog* w, int first, int second = -1) {
  child<QTabWidget>(w, "pc")->setCurrentIndex(1);
  child<QRadioButton>(w, qPrintable(S("radioBontas1_%1").arg(first)))->click();
  if (second >= 0) {
    child<QCheckBox>(w, "checkBontas")->click();
    child<QRadioButton>(w, qPrintable(S("radioBontas2_%1").arg(second)))->click();
  }
  child<QTabWidget>(w, "pc")->setCurrentIndex(0);
}

const QDate k2023Start(2023, 1, 1), k2023End(2023, 12, 31);

// A year beside the fixture's (2019), on the quarters' first and last days,
// with two clients of one name and a client renamed inside the year; added
// by the tests that read it and removed after them.
//   1004 Nagy Anna    (no change): so on 2019-12-31 two clients are
//                     "Nagy Anna" (1001 was called so until 2023)
//   1005 Varga Dénes  called "Ádám Dénes" until 2019-07-15
//   service 903 "Élelmezés" (sorts before "Házi" in Hungarian)
// Care rows (client, date, code, service, worker, minutes, subsidy):
//   1001 2019-03-31 F20 Házi  Kovács  10 1
//   1001 2019-04-01 F20 Házi  Kovács  20 1
//   1004 2019-07-01 F32 Lelki Lengyel 40 1
//   1004 2019-12-31 F32 Élelm Lengyel 30 1
//   1005 2019-01-01 F32 Lelki Kovács  80 1
//   1005 2019-06-30 F20 Házi  Kovács  50 0
//   1005 2019-09-30 F20 Élelm Lengyel 60 1
//   1005 2019-10-01 F20 Élelm Lengyel 25 1
//   1003 2019-12-31 F20 Lelki Kovács  70 1
constexpr int kNagyAnna = 1004, kVarga = 1005, kElelmezes = 903;
const QDate k2019Start(2019, 1, 1), k2019End(2019, 12, 31);

struct Year2019 {
  Year2019() {
    Exec(S("INSERT INTO SZOLGALTATAS (ID_SZOLGALTATAS, NEV, SORREND) VALUES (903, 'Élelmezés', 93)"));
    Exec(S("INSERT INTO UGYFEL (ID_UGYFEL, SORSZAM, NEV, SZULETESINEV, SZULETESIIDO, NEME, "
           "BELEPES, TAJSZAM) VALUES (1004, 4, 'Nagy Anna', 'Nagy Anna', '1960-05-05', 1, "
           "'2018-03-01', '444444440')"));
    Exec(S("INSERT INTO UGYFEL (ID_UGYFEL, SORSZAM, NEV, SZULETESINEV, SZULETESIIDO, NEME, "
           "BELEPES, TAJSZAM) VALUES (1005, 5, 'Varga Dénes', 'Ádám Dénes', '1975-01-31', 0, "
           "'2019-02-01', '555555550')"));
    Exec(S("INSERT INTO ARCHIVUM (TABLA, ID_HIVATKOZAS, INFORMACIO, ERTEK, DATUM, IDOPONT) "
           "VALUES (1, 1005, 1, 'Ádám Dénes', '2019-07-15', '09:00:00')"));
    AddCare(kAnna, "2019-03-31", kF20, kHazi, kKovacs, 10, 1);
    AddCare(kAnna, "2019-04-01", kF20, kHazi, kKovacs, 20, 1);
    AddCare(kNagyAnna, "2019-07-01", kF32, kLelki, kLengyel, 40, 1);
    AddCare(kNagyAnna, "2019-12-31", kF32, kElelmezes, kLengyel, 30, 1);
    AddCare(kVarga, "2019-01-01", kF32, kLelki, kKovacs, 80, 1);
    AddCare(kVarga, "2019-06-30", kF20, kHazi, kKovacs, 50, 0);
    AddCare(kVarga, "2019-09-30", kF20, kElelmezes, kLengyel, 60, 1);
    AddCare(kVarga, "2019-10-01", kF20, kElelmezes, kLengyel, 25, 1);
    AddCare(kCecilia, "2019-12-31", kF20, kLelki, kKovacs, 70, 1);
    dm->cdsUgyfel->refresh();
    dm->cdsSzolgaltatas->refresh();
  }
  ~Year2019() {
    Exec(S("DELETE FROM NAPLO WHERE DATUM BETWEEN '2019-01-01' AND '2019-12-31'"));
    Exec(S("DELETE FROM ARCHIVUM WHERE ID_HIVATKOZAS = 1005"));
    Exec(S("DELETE FROM UGYFEL WHERE ID_UGYFEL IN (1004, 1005)"));
    Exec(S("DELETE FROM SZOLGALTATAS WHERE ID_SZOLGALTATAS = 903"));
    dm->cdsUgyfel->refresh();
    dm->cdsSzolgaltatas->refresh();
  }
  Year2019(const Year2019&) = delete;
  Year2019& operator=(const Year2019&) = delete;
};

// The result of a statement as a set: one line per row with its columns'
// names and values (numbers as numbers, texts trimmed), the lines sorted.
QStringList ResultSet(const QString& sql) {
  QSqlQuery q(dm->database());
  if (!q.exec(sql)) return {S("error: ") + q.lastError().text()};
  QStringList out;
  while (q.next()) {
    QStringList row;
    const QSqlRecord r = q.record();
    for (int c = 0; c < r.count(); ++c) {
      const QVariant v = q.value(c);
      QString text;
      if (v.isNull())
        text = S("NULL");
      else if (v.metaType().id() == QMetaType::QString)
        text = v.toString().trimmed();
      else if (v.metaType().id() == QMetaType::QDate)
        text = v.toDate().toString(Qt::ISODate);
      else
        text = QString::number(v.toDouble(), 'g', 15);
      row << r.fieldName(c) + S("=") + text;
    }
    out << row.join(S("|"));
  }
  out.sort();
  return out;
}

// The statement as the program sent it before the quarter was computed
// with plain arithmetic and the client's name looked up once per result
// row: the quarter from the database's DIV and MOD functions, and the
// name looked up for every care row and taken with MAX. Returns the same
// text when the statement has neither.
QString EarlierStatement(QString sql) {
  const QString oldQuarter = S(
      "(CASE WHEN MOD((EXTRACT(MONTH FROM N.DATUM) + 4),4) > 1 AND EXTRACT(MONTH FROM N.DATUM) > 6 "
      "THEN (CASE WHEN DIV((EXTRACT(MONTH FROM N.DATUM) + 4),4) > 1 THEN DIV((EXTRACT(MONTH FROM "
      "N.DATUM) + 4),4)+1 ELSE DIV((EXTRACT(MONTH FROM N.DATUM) + 4),4) END ) ELSE "
      "(DIV((EXTRACT(MONTH FROM N.DATUM) + 4),4)) END)");
  const QString quarter = S("((EXTRACT(MONTH FROM N.DATUM) + 2) / 3)");
  sql.replace(S("CAST(") + quarter + S(" AS VARCHAR(2))"),
              S("CAST( CAST( ") + oldQuarter + S(" AS INTEGER) AS VARCHAR(2))"));
  sql.replace(quarter, oldQuarter);
  static const QRegularExpression name(
      S(R"(\((SELECT R_ERTEK FROM get_archivumbejegyzes\(1,N\.ID_UGYFEL,1,U\.NEV, '[0-9/]+','00:00:00'\))\) (NEV2?),)"));
  sql.replace(name, S(R"(MAX((\1)) \2,)"));
  sql.replace(S("N.ID_UGYFEL, U.NEV "), S("N.ID_UGYFEL "));
  return sql;
}

}  // namespace

class TstStatisztika : public QObject {
  Q_OBJECT

  QTemporaryDir dir_;
  std::unique_ptr<Tdm> dm_;
  std::unique_ptr<Tdml> dml_;
  std::unique_ptr<Tdmfr> dmfr_;
  std::unique_ptr<TformPleaseWait> busy_;
  std::unique_ptr<TformNyomtatasBeallit> print_;
  std::unique_ptr<TformStatisztikaEredmeny> results_;
  std::unique_ptr<TformStatisztika> form_;
  QStringList messages_;

  static Shown Read(QDialog* e) {
    Shown s;
    ClientDataSet& r = *dm->cdsStat;
    const int nev = r.fieldIndex(S("NEV")), nev2 = r.fieldIndex(S("NEV2"));
    const int mennyi = r.fieldIndex(S("MENNYI")), szam = r.fieldIndex(S("UGYFELSZAM"));
    const bool second = nev2 >= 0 && r.field(nev2).isVisible();
    for (int pos = 0; pos < r.recordCount(); ++pos) {
      // Names as the grid shows them (the statement's CHAR texts come
      // padded with blanks).
      QString line = r.valueAt(pos, nev).toString().trimmed();
      if (second) line += S(" / ") + r.valueAt(pos, nev2).toString().trimmed();
      line += S(" = ") + Int(r.valueAt(pos, mennyi));
      if (r.field(szam).isVisible()) line += S(" (") + Int(r.valueAt(pos, szam)) + S(")");
      s.rows << line;
    }
    auto* grid = child<platform::DBGrid>(e, "grid");
    for (int c = 0; c < grid->model()->columnCount(); ++c)
      s.headers << grid->model()->headerData(c, Qt::Horizontal).toString();
    s.count = child<QLineEdit>(e, "numTetelszam")->text();
    s.minutes = child<QLineEdit>(e, "oMennyi")->text();
    s.hours = child<QLineEdit>(e, "oOra")->text();
    s.rest = child<QLineEdit>(e, "oPerc")->text();
    s.affected = child<QLineEdit>(e, "editErintett")->text();
    s.caption = e->windowTitle();
    return s;
  }

  // "Nyomtatás" in the result window, and in the print dialog a file in
  // the first format, written to `pdf`.
  static void PrintToFile(QDialog* e, const QString& pdf) {
    platform::report::Report::setFileNameProvider(
        [pdf](platform::report::ExportFormat, const QString&, QWidget*) { return pdf; });
    const auto unset =
        qScopeGuard([] { platform::report::Report::setFileNameProvider(nullptr); });
    whenModal("TformNyomtatasBeallit", [](QDialog* p) {
      child<QAbstractButton>(p, "radioFajl")->click();
      child<QComboBox>(p, "comboFormatum")->setCurrentIndex(0);
      QTest::mouseClick(child<QAbstractButton>(p, "bRendben"), Qt::LeftButton);
    });
    QTest::mouseClick(child<QPushButton>(e, "btnPrint"), Qt::LeftButton);
  }

  // Opens the query form, lets `setup` fill it, presses " Tovább" and
  // reads the result window; `inResult` may act on the result window
  // before it is closed with " Bezárás". The query form is closed with
  // "Bezárás" afterwards.
  Shown Run(const Setup& setup, const std::function<void(QDialog*)>& inResult = nullptr) {
    Shown s;
    bool resultShown = false;
    whenModal("TformStatisztika", [&](QDialog* w) {
      setup(w);
      whenModal("TformStatisztikaEredmeny", [&](QDialog* e) {
        resultShown = true;
        s = Read(e);
        if (inResult) inResult(e);
        if (e->isVisible()) QTest::mouseClick(child<QPushButton>(e, "btnClose"), Qt::LeftButton);
      });
      QTest::mouseClick(child<QPushButton>(w, "btnOk"), Qt::LeftButton);
      s.secondBreakdown = form_->SecondBreakdown;
      s.description = form_->FilterDescription;
      s.sql = dm->cdsStat->commandText();
      QTest::mouseClick(child<QPushButton>(w, "btnCancel"), Qt::LeftButton);
    });
    form_->Execute(0);
    if (!resultShown) qWarning("the result window did not open");
    return s;
  }

 private Q_SLOTS:
  void initTestCase() {
    watchModals();
    // A combo's type-ahead starts again after this pause.
    QApplication::setKeyboardInputInterval(60);
    dm_ = testdb::openDm(testdb::copyOfUpgraded(S("statisztika")));
    Seed();
    dml_ = std::make_unique<Tdml>(dm_.get());
    dml = dml_.get();
    dmfr_ = std::make_unique<Tdmfr>();
    dmfr = dmfr_.get();
    dml->DataModuleCreate();
    busy_ = std::make_unique<TformPleaseWait>();
    formPleaseWait = busy_.get();
    print_ = std::make_unique<TformNyomtatasBeallit>();
    formNyomtatasBeallit = print_.get();
    results_ = std::make_unique<TformStatisztikaEredmeny>();
    formStatisztikaEredmeny = results_.get();
    form_ = std::make_unique<TformStatisztika>();
    formStatisztika = form_.get();
    TformInformacio::interceptor = [this](const QString& t) { messages_ << t; };
    // The program's folder: the report templates as the build delivers
    // them.
    TformNyomtatasBeallit::programDir = dir_.path();
    QDir().mkpath(dir_.filePath(S("Reports")));
    for (const char* file : {"statisztika.fr3", "hazstilus.xml"})
      QVERIFY(QFile::copy(S(RADEZID_SOURCE_DIR "/Reports/") + QString::fromLatin1(file),
                          dir_.filePath(S("Reports/") + QString::fromLatin1(file))));
  }
  void cleanupTestCase() {
    TformInformacio::interceptor = nullptr;
    TformNyomtatasBeallit::programDir.clear();
    platform::report::Report::setFileNameProvider(nullptr);
    dm->askSaveFileName = nullptr;
    formStatisztika = nullptr;
    formStatisztikaEredmeny = nullptr;
    formNyomtatasBeallit = nullptr;
    formPleaseWait = nullptr;
    form_.reset();
    results_.reset();
    print_.reset();
    busy_.reset();
    dmfr = nullptr;
    dml = nullptr;
    dmfr_.reset();
    dml_.reset();
    dm_.reset();
  }
  void init() {
    unansweredModal = false;
    messages_.clear();
  }
  void cleanup() {
    QVERIFY2(!unansweredModal, "a window was left unanswered");
    QVERIFY(!dm->cdsStat->isActive());
    QVERIFY(!busy_->isVisible());
  }

  // The statement for one breakdown by service and one worker over 2018,
  // as the staff's funders read it back from the program's log of
  // statements: the pieces in their order, each with its blank.
  void statementText() {
    statisztika::Filters f;
    f.periodStart = QDate(2018, 1, 1);
    f.periodEnd = QDate(2018, 12, 31);
    f.breakdown1 = statisztika::Service;
    f.workerId = 5;
    f.workerText = S("Ötödik Őr");
    const statisztika::Query q = statisztika::BuildQuery(f);
    QCOMPARE(q.sql,
             S("SELECT N.ID_SZOLGALTATAS, MAX(SZ.NEV) NEV , SUM(N.MENNYISEG) MENNYI, "
               "FLOOR(SUM(N.MENNYISEG) / 60.0) AS ORA, (SUM(N.MENNYISEG) - FLOOR(SUM(N.MENNYISEG) "
               "/ 60.0) * 60.0) AS PERC , COUNT(DISTINCT N.ID_UGYFEL) AS UGYFELSZAM FROM NAPLO N "
               ", SZOLGALTATAS SZ , ALKALMAZOTT A WHERE N.DATUM >= '1/1/2018' AND DATUM <= "
               "'12/31/2018' AND N.ID_SZOLGALTATAS = SZ.ID_SZOLGALTATAS AND N.ID_ALKALMAZOTT = "
               "A.ID_ALKALMAZOTT AND N.ID_ALKALMAZOTT = 5 GROUP BY N.ID_SZOLGALTATAS "));
    QCOMPARE(q.countSql,
             S("SELECT COUNT(DISTINCT N.ID_UGYFEL) AS UGYFELSZAM FROM NAPLO N , SZOLGALTATAS SZ , "
               "ALKALMAZOTT A WHERE N.DATUM >= '1/1/2018' AND DATUM <= '12/31/2018' AND "
               "N.ID_SZOLGALTATAS = SZ.ID_SZOLGALTATAS AND N.ID_ALKALMAZOTT = A.ID_ALKALMAZOTT "
               "AND N.ID_ALKALMAZOTT = 5 "));
    QVERIFY(!q.secondBreakdown);
    QCOMPARE(q.filterDescription,
             S("Időszak: 2018. 01. 01. - 2018. 12. 31.\nAlkalmazott: Ötödik Őr\n"));

    // A quarter under a service groups on the third column.
    f.secondChecked = true;
    f.breakdown2 = statisztika::Quarter;
    QVERIFY(statisztika::BuildQuery(f).sql.endsWith(S("GROUP BY N.ID_SZOLGALTATAS , 3")));
    // Only the upper age: the lower bound 0 is written too.
    f.ageTo = 70;
    QVERIFY(statisztika::BuildQuery(f).sql.contains(
        S("AND U.ELETKOR >= 0 AND U.ELETKOR <= 70 ")));
  }

  // Each breakdown alone and two together, on the hand-worked diary.
  void breakdowns_data() {
    QTest::addColumn<QDate>("from");
    QTest::addColumn<QDate>("to");
    QTest::addColumn<int>("first");
    QTest::addColumn<int>("second");  // -1: none
    QTest::addColumn<QStringList>("rows");
    QTest::addColumn<QString>("minutes");
    QTest::addColumn<QString>("affected");
    using L = QStringList;
    const QDate y22(2022, 1, 1);
    QTest::newRow("client") << k2023Start << k2023End << 0 << -1
                            << L{"Kiss Anna = 135", "Szabó Cecília = 60", "Tóth Béla = 75"}
                            << "270 perc" << "3 db";
    QTest::newRow("client, name on the period end")
        << y22 << QDate(2022, 12, 31) << 0 << -1 << L{"Nagy Anna = 35", "Szabó Cecília = 15"}
        << "50 perc" << "2 db";
    QTest::newRow("code") << k2023Start << k2023End << 1 << -1
                          << L{"Depresszió = 120 (2)", "Skizofrénia = 150 (2)"} << "270 perc"
                          << "3 db";
    QTest::newRow("service") << k2023Start << k2023End << 2 << -1
                             << L{"Házi segítség = 95 (3)", "Lelki támogatás = 175 (3)"}
                             << "270 perc" << "3 db";
    QTest::newRow("worker") << k2023Start << k2023End << 3 << -1
                            << L{"Kovács Ottó = 165 (2)", "Lengyel Petra = 105 (2)"}
                            << "270 perc" << "3 db";
    QTest::newRow("day") << QDate(2023, 1, 1) << QDate(2023, 6, 30) << 4 << -1
                         << L{"2023. 01. 10. = 60 (1)", "2023. 02. 15. = 30 (1)",
                              "2023. 02. 20. = 50 (1)", "2023. 04. 12. = 40 (1)"}
                         << "180 perc" << "3 db";
    // Months and quarters of two years fall together; names sort as text.
    QTest::newRow("month over two years")
        << y22 << k2023End << 5 << -1
        << L{"1. hó = 95 (1)", "10. hó = 60 (2)", "11. hó = 25 (1)", "2. hó = 80 (2)",
             "4. hó = 40 (1)", "7. hó = 20 (1)"}
        << "320 perc" << "3 db";
    QTest::newRow("year") << y22 << k2023End << 6 << -1
                          << L{"2022. év = 50 (2)", "2023. év = 270 (3)"} << "320 perc" << "3 db";
    QTest::newRow("quarter over two years")
        << y22 << k2023End << 7 << -1
        << L{"1. negyedév = 175 (2)", "2. negyedév = 40 (1)", "3. negyedév = 20 (1)",
             "4. negyedév = 85 (3)"}
        << "320 perc" << "3 db";
    QTest::newRow("sex") << k2023Start << k2023End << 8 << -1
                         << L{"Férfi = 75 (1)", "Nő = 195 (2)"} << "270 perc" << "3 db";
    QTest::newRow("status") << k2023Start << k2023End << 9 << -1
                            << L{"Régi = 195 (2)", "Új = 75 (1)"} << "270 perc" << "3 db";
    QTest::newRow("age range on 31 December")
        << k2023Start << k2023End << 10 << -1 << L{"Fiatal = 60 (1)", "Idős = 210 (2)"}
        << "270 perc" << "3 db";
    // Béla is 64 on 19 December, 65 from the 20th.
    QTest::newRow("age range on 19 December")
        << k2023Start << QDate(2023, 12, 19) << 10 << -1
        << L{"Fiatal = 135 (2)", "Idős = 135 (1)"} << "270 perc" << "3 db";
    QTest::newRow("service and worker")
        << k2023Start << k2023End << 2 << 3
        << L{"Házi segítség / Kovács Ottó = 40 (1)", "Házi segítség / Lengyel Petra = 55 (2)",
             "Lelki támogatás / Kovács Ottó = 125 (2)", "Lelki támogatás / Lengyel Petra = 50 (1)"}
        << "270 perc" << "3 db";
    QTest::newRow("service and quarter")
        << k2023Start << k2023End << 2 << 7
        << L{"Házi segítség / 1. negyedév = 30 (1)", "Házi segítség / 2. negyedév = 40 (1)",
             "Házi segítség / 4. negyedév = 25 (1)", "Lelki támogatás / 1. negyedév = 110 (2)",
             "Lelki támogatás / 3. negyedév = 20 (1)", "Lelki támogatás / 4. negyedév = 45 (1)"}
        << "270 perc" << "3 db";
    QTest::newRow("client and quarter")
        << k2023Start << k2023End << 0 << 7
        << L{"Kiss Anna / 1. negyedév = 90", "Kiss Anna / 4. negyedév = 45",
             "Szabó Cecília / 2. negyedév = 40", "Szabó Cecília / 3. negyedév = 20",
             "Tóth Béla / 1. negyedév = 50", "Tóth Béla / 4. negyedév = 25"}
        << "270 perc" << "3 db";
    QTest::newRow("code and client, names on the period end")
        << y22 << QDate(2022, 12, 31) << 1 << 0
        << L{"Skizofrénia / Nagy Anna = 35 (1)", "Skizofrénia / Szabó Cecília = 15 (1)"}
        << "50 perc" << "2 db";
    // The same kind twice is one breakdown.
    QTest::newRow("service twice") << k2023Start << k2023End << 2 << 2
                                   << L{"Házi segítség = 95 (3)", "Lelki támogatás = 175 (3)"}
                                   << "270 perc" << "3 db";
  }
  void breakdowns() {
    QFETCH(QDate, from);
    QFETCH(QDate, to);
    QFETCH(int, first);
    QFETCH(int, second);
    QFETCH(QStringList, rows);
    QFETCH(QString, minutes);
    QFETCH(QString, affected);
    const Shown s = Run([&](QDialog* w) {
      Period(w, from, to);
      Breakdowns(w, first, second);
    });
    QVERIFY2(messages_.isEmpty(), qPrintable(messages_.join('\n')));
    QCOMPARE(s.rows.join(S("; ")), rows.join(S("; ")));
    QCOMPARE(s.minutes, minutes);
    QCOMPARE(s.affected, affected);
    QCOMPARE(s.count, S("%1 db").arg(rows.size()));
    QCOMPARE(s.secondBreakdown, second >= 0 && second != first);
    QCOMPARE(s.caption, S("LEKÉRDEZÉS EREDMÉNYE"));
    QVERIFY2(messages_.isEmpty(), qPrintable(messages_.join('\n')));
  }

  // Every breakdown alone and with every second one, over periods whose
  // rows lie on the quarters' first and last days, with two clients of one
  // name and clients renamed inside and after the period, alone and under
  // client filters: the rows are those the earlier statements gave.
  void everyBreakdownAsBefore_data() {
    QTest::addColumn<QDate>("from");
    QTest::addColumn<QDate>("to");
    QTest::addColumn<int>("filter");  // 0 none, 1 women, 2 new clients aged 30 to 70
    QTest::newRow("2019") << k2019Start << k2019End << 0;
    QTest::newRow("2019, before the rename") << k2019Start << QDate(2019, 6, 30) << 0;
    QTest::newRow("2019, women") << k2019Start << k2019End << 1;
    QTest::newRow("2019, new clients of 30 to 70") << k2019Start << k2019End << 2;
    QTest::newRow("2022 to 2023") << QDate(2022, 1, 1) << k2023End << 0;
    QTest::newRow("2022, before the rename") << QDate(2022, 1, 1) << QDate(2022, 12, 31) << 0;
  }
  void everyBreakdownAsBefore() {
    QFETCH(QDate, from);
    QFETCH(QDate, to);
    QFETCH(int, filter);
    const Year2019 year;
    statisztika::Filters f;
    f.periodStart = from;
    f.periodEnd = to;
    if (filter == 1) f.sex = 2;
    if (filter == 2) {
      f.status = 1;
      f.ageFrom = 30;
      f.ageTo = 70;
    }
    int compared = 0, changed = 0;
    for (int first = 0; first < statisztika::BreakdownCount; ++first) {
      for (int second = -1; second < statisztika::BreakdownCount; ++second) {
        if (second == first) continue;
        f.breakdown1 = first;
        f.secondChecked = second >= 0;
        f.breakdown2 = std::max(second, 0);
        const statisztika::Query q = statisztika::BuildQuery(f);
        const QString earlier = EarlierStatement(q.sql);
        const bool quarterOrName = first == statisztika::Quarter || first == statisztika::Client ||
                                   second == statisztika::Quarter || second == statisztika::Client;
        QVERIFY2(quarterOrName || earlier == q.sql, qPrintable(q.sql));
        if (earlier != q.sql) ++changed;
        const QStringList now = ResultSet(q.sql);
        QVERIFY2(!now.isEmpty() && !now.first().startsWith(S("error")),
                 qPrintable(now.join('\n') + S("\n") + q.sql));
        QCOMPARE(now, ResultSet(earlier));
        ++compared;
      }
    }
    QCOMPARE(compared, 11 * 11);
    // By quarter or by client: each alone or first (2 x 11), and each
    // second under the other nine kinds (9 x 2).
    QCOMPARE(changed, 2 * 11 + 9 * 2);
  }

  // With a second breakdown the rows come by the name, and rows of one name
  // by the second name, both in Hungarian order: two clients of one name
  // mix their rows, and the name is the one on the period's last day.
  void orderInsideEqualNames_data() {
    QTest::addColumn<QDate>("to");
    QTest::addColumn<int>("first");
    QTest::addColumn<int>("second");
    QTest::addColumn<QStringList>("rows");
    using L = QStringList;
    using namespace statisztika;
    QTest::newRow("client and service")
        << k2019End << int(Client) << int(Service)
        << L{"Nagy Anna / Élelmezés = 30", "Nagy Anna / Házi segítség = 30",
             "Nagy Anna / Lelki támogatás = 40", "Szabó Cecília / Lelki támogatás = 70",
             "Varga Dénes / Élelmezés = 85", "Varga Dénes / Házi segítség = 50",
             "Varga Dénes / Lelki támogatás = 80"};
    QTest::newRow("client and month")
        << k2019End << int(Client) << int(Month)
        << L{"Nagy Anna / 12. hó = 30", "Nagy Anna / 3. hó = 10", "Nagy Anna / 4. hó = 20",
             "Nagy Anna / 7. hó = 40", "Szabó Cecília / 12. hó = 70",
             "Varga Dénes / 1. hó = 80", "Varga Dénes / 10. hó = 25", "Varga Dénes / 6. hó = 50",
             "Varga Dénes / 9. hó = 60"};
    QTest::newRow("client and quarter")
        << k2019End << int(Client) << int(Quarter)
        << L{"Nagy Anna / 1. negyedév = 10", "Nagy Anna / 2. negyedév = 20",
             "Nagy Anna / 3. negyedév = 40", "Nagy Anna / 4. negyedév = 30",
             "Szabó Cecília / 4. negyedév = 70", "Varga Dénes / 1. negyedév = 80",
             "Varga Dénes / 2. negyedév = 50", "Varga Dénes / 3. negyedév = 60",
             "Varga Dénes / 4. negyedév = 25"};
    QTest::newRow("client and worker")
        << k2019End << int(Client) << int(Worker)
        << L{"Nagy Anna / Kovács Ottó = 30", "Nagy Anna / Lengyel Petra = 70",
             "Szabó Cecília / Kovács Ottó = 70", "Varga Dénes / Kovács Ottó = 130",
             "Varga Dénes / Lengyel Petra = 85"};
    QTest::newRow("client and code, before the rename")
        << QDate(2019, 6, 30) << int(Client) << int(Bno)
        << L{"Ádám Dénes / Depresszió = 80", "Ádám Dénes / Skizofrénia = 50",
             "Nagy Anna / Skizofrénia = 30"};
    QTest::newRow("service and client")
        << k2019End << int(Service) << int(Client)
        << L{"Élelmezés / Nagy Anna = 30 (1)", "Élelmezés / Varga Dénes = 85 (1)",
             "Házi segítség / Nagy Anna = 30 (1)", "Házi segítség / Varga Dénes = 50 (1)",
             "Lelki támogatás / Nagy Anna = 40 (1)", "Lelki támogatás / Szabó Cecília = 70 (1)",
             "Lelki támogatás / Varga Dénes = 80 (1)"};
  }
  void orderInsideEqualNames() {
    QFETCH(QDate, to);
    QFETCH(int, first);
    QFETCH(int, second);
    QFETCH(QStringList, rows);
    const Year2019 year;
    const Shown s = Run(
        [&](QDialog* w) {
          Period(w, k2019Start, to);
          Breakdowns(w, first, second);
        },
        [&](QDialog* e) {
          screenshot(e, S("statisztika-azonos-nevek-%1").arg(QTest::currentDataTag()));
        });
    QVERIFY2(messages_.isEmpty(), qPrintable(messages_.join('\n')));
    QVERIFY(s.secondBreakdown);
    QCOMPARE(s.rows.join(S("\n")), rows.join(S("\n")));
  }

  // The printout lists the rows in the grid's order: by the name, and the
  // rows of one name by the second name.
  void orderInsideEqualNamesPrinted() {
    if (!pdftext::Available())
      QSKIP("pdftotext (poppler-utils) is not installed");
    const Year2019 year;
    const QString pdf = dir_.filePath(S("statisztika-azonos-nevek.pdf"));
    Run(
        [&](QDialog* w) {
          Period(w, k2019Start, k2019End);
          Breakdowns(w, statisztika::Client, statisztika::Service);
        },
        [&](QDialog* e) { PrintToFile(e, pdf); });
    QVERIFY2(messages_.isEmpty(), qPrintable(messages_.join('\n')));
    keepFile(pdf);
    screenshotPdf(pdf);

    QString error;
    const QString text = pdftext::Run(pdf, {S("-layout")}, &error);
    QVERIFY2(error.isEmpty(), qPrintable(error));
    // The rows' lines: name, birth date, second name, minutes.
    QStringList printed;
    static const QRegularExpression row(
        S(R"(^\s*(\S+ \S+)\s{2,}(?:\d{4}\. \d\d\. \d\d\.\s{2,})?(\S+(?: \S+)?)\s{2,}.*?(\d+) perc)"));
    for (const QString& line : text.split(u'\n')) {
      const QRegularExpressionMatch m = row.match(line);
      const QStringList clients{"Nagy Anna", "Szabó Cecília", "Varga Dénes"};
      if (m.hasMatch() && clients.contains(m.captured(1)))
        printed << m.captured(1) + S(" / ") + m.captured(2) + S(" = ") + m.captured(3);
    }
    QCOMPARE(printed.join(S("\n")),
             QStringList({"Nagy Anna / Élelmezés = 30", "Nagy Anna / Házi segítség = 30",
                          "Nagy Anna / Lelki támogatás = 40", "Szabó Cecília / Lelki támogatás = 70",
                          "Varga Dénes / Élelmezés = 85", "Varga Dénes / Házi segítség = 50",
                          "Varga Dénes / Lelki támogatás = 80"})
                 .join(S("\n")));
  }

  // The quarter is the database's own arithmetic: the breakdown by
  // quarter works on a server that cannot load the external functions'
  // library, alone and as the second breakdown.
  void quarterWithoutExternalFunctions_data() {
    QTest::addColumn<int>("first");
    QTest::addColumn<int>("second");
    QTest::addColumn<QStringList>("rows");
    QTest::newRow("quarter") << int(statisztika::Quarter) << -1
                             << QStringList{"1. negyedév = 90 (2)", "2. negyedév = 70 (2)",
                                            "3. negyedév = 100 (2)", "4. negyedév = 125 (3)"};
    QTest::newRow("code and quarter")
        << int(statisztika::Bno) << int(statisztika::Quarter)
        << QStringList{"Depresszió / 1. negyedév = 80 (1)", "Depresszió / 3. negyedév = 40 (1)",
                       "Depresszió / 4. negyedév = 30 (1)", "Skizofrénia / 1. negyedév = 10 (1)",
                       "Skizofrénia / 2. negyedév = 70 (2)", "Skizofrénia / 3. negyedév = 60 (1)",
                       "Skizofrénia / 4. negyedév = 95 (2)"};
  }
  void quarterWithoutExternalFunctions() {
    QFETCH(int, first);
    QFETCH(int, second);
    QFETCH(QStringList, rows);
    const Year2019 year;
    for (const char* function : {"DIV", "MOD"})
      Exec(S("ALTER EXTERNAL FUNCTION %1 MODULE_NAME 'nincs_ilyen_konyvtar'").arg(function));
    const auto restore = qScopeGuard([] {
      for (const char* function : {"DIV", "MOD"})
        Exec(S("ALTER EXTERNAL FUNCTION %1 MODULE_NAME 'ib_udf'").arg(function));
    });
    const Shown s = Run([&](QDialog* w) {
      Period(w, k2019Start, k2019End);
      Breakdowns(w, first, second);
    });
    QVERIFY2(messages_.isEmpty(), qPrintable(messages_.join('\n')));
    QCOMPARE(s.rows.join(S("\n")), rows.join(S("\n")));
    QCOMPARE(s.minutes, S("385 perc"));
  }

  // The columns the grid shows, with their titles.
  void columns_data() {
    QTest::addColumn<int>("first");
    QTest::addColumn<int>("second");
    QTest::addColumn<QStringList>("headers");
    QTest::newRow("client") << 0 << -1
                            << QStringList{"Radezidtt", "Születési idő", "Időtartam", "Óra", "Perc"};
    QTest::newRow("code")
        << 1 << -1
        << QStringList{"BNO megnevezés", "BNO kód", "Időtartam", "Óra", "Perc", "Létszám"};
    QTest::newRow("service and age range")
        << 2 << 10
        << QStringList{"Szolgáltatás neve", "Életkor", "Időtartam", "Óra", "Perc", "Létszám"};
  }
  void columns() {
    QFETCH(int, first);
    QFETCH(int, second);
    QFETCH(QStringList, headers);
    const Shown s = Run([&](QDialog* w) {
      Period(w, k2023Start, k2023End);
      Breakdowns(w, first, second);
    });
    QCOMPARE(s.headers, headers);
  }

  // The filters, each alone or together, by year: minutes, clients and the
  // description of the filters.
  void filters_data() {
    QTest::addColumn<int>("filter");
    QTest::addColumn<QString>("rows");
    QTest::addColumn<QString>("lines");  // after the period's line
    QTest::newRow("subsidy not taken into account")
        << 0 << "2023. év = 25 (1)" << "Támogatás: figyelembe NEM vehető\n";
    QTest::newRow("subsidy taken into account")
        << 1 << "2023. év = 245 (3)" << "Támogatás: figyelembe vehető\n";
    QTest::newRow("age from 65") << 2 << "2023. év = 210 (2)" << "Életkor : 65 év felett \n";
    QTest::newRow("age to 40") << 3 << "2023. év = 60 (1)" << "Életkor : 40 év alatt \n";
    QTest::newRow("ages 17,9 and 65,5 as 17 and 65")
        << 4 << "2023. év = 135 (2)" << "Életkor : 17 és 65 év között\n";
    QTest::newRow("new clients") << 5 << "2023. év = 75 (1)" << "Státusz: Csak az újak\n";
    QTest::newRow("old clients") << 6 << "2023. év = 195 (2)" << "Státusz: Csak a régiek\n";
    QTest::newRow("women") << 7 << "2023. év = 195 (2)" << "Neme: nő\n";
    QTest::newRow("men") << 8 << "2023. év = 75 (1)" << "Neme: férfi\n";
    QTest::newRow("care start from 2020")
        << 9 << "2023. év = 135 (2)" << "Ellátás kezdete nagyobb egyenlő mint 2020. 01. 01.\n";
    QTest::newRow("care start to 2019")
        << 10 << "2023. év = 135 (1)" << "Ellátás kezdete kissebb egyenlő mint 2019. 12. 31.\n";
    QTest::newRow("client") << 11 << "2023. év = 135 (1)" << "Radezidtt: Kiss Anna\n";
    QTest::newRow("code") << 12 << "2023. év = 120 (2)" << "BNO: Depresszió\n";
    QTest::newRow("service") << 13 << "2023. év = 95 (3)" << "Szolgáltatás: Házi segítség\n";
    QTest::newRow("worker") << 14 << "2023. év = 105 (2)" << "Alkalmazott: Lengyel Petra\n";
    QTest::newRow("every filter")
        << 15 << "2023. év = 20 (1)"
        << "Ellátás kezdete nagyobb egyenlő mint 2020. 01. 01.\n"
           "Ellátás kezdete kissebb egyenlő mint 2023. 06. 30.\n"
           "Életkor : 20 és 70 év között\nNeme: nő\nTámogatás: figyelembe vehető\n"
           "Radezidtt: Szabó Cecília\nBNO: Skizofrénia\nSzolgáltatás: Lelki támogatás\n"
           "Alkalmazott: Kovács Ottó\nStátusz: Csak a régiek\n";
  }
  void filters() {
    QFETCH(int, filter);
    QFETCH(QString, rows);
    QFETCH(QString, lines);
    const Shown s = Run([&](QDialog* w) {
      Period(w, k2023Start, k2023End);
      Breakdowns(w, statisztika::Year);
      switch (filter) {
        case 0: Choose(w, "comboTamogatas", 1); break;
        case 1: Choose(w, "comboTamogatas", 2); break;
        case 2: Type(w, "editEletkor1", S("65")); break;
        case 3: Type(w, "editEletkor2", S("40")); break;
        case 4:
          Type(w, "editEletkor1", S("17,9"));
          Type(w, "editEletkor2", S("65,5"));
          break;
        case 5: Choose(w, "comboStatusz", 1); break;
        case 6: Choose(w, "comboStatusz", 2); break;
        case 7: Pick(w, "comboNeme", S("n")); break;
        case 8: Pick(w, "comboNeme", S("f")); break;
        case 9: Tick(w, "pickerEllatas1", QDate(2020, 1, 1)); break;
        case 10: Tick(w, "pickerEllatas2", QDate(2019, 12, 31)); break;
        case 11: Pick(w, "comboUgyfel", S("Kiss")); break;
        case 12: Pick(w, "comboBNO", S("Dep")); break;
        case 13: Pick(w, "comboSzolgaltatas", S("Házi")); break;
        case 14: Pick(w, "comboAlkalmazott", S("Leng")); break;
        case 15:
          Tick(w, "pickerEllatas1", QDate(2020, 1, 1));
          Tick(w, "pickerEllatas2", QDate(2023, 6, 30));
          Type(w, "editEletkor1", S("20"));
          Type(w, "editEletkor2", S("70"));
          Pick(w, "comboNeme", S("n"));
          Choose(w, "comboTamogatas", 2);
          Pick(w, "comboUgyfel", S("Szab"));
          Pick(w, "comboBNO", S("Skiz"));
          Pick(w, "comboSzolgaltatas", S("Lelki"));
          Pick(w, "comboAlkalmazott", S("Kov"));
          Choose(w, "comboStatusz", 2);
          break;
      }
    });
    QCOMPARE(s.rows, QStringList{rows});
    QCOMPARE(s.description, S("Időszak: 2023. 01. 01. - 2023. 12. 31.\n") + lines);
    // Only ids, dates and whole numbers reach the statement.
    for (const char* typed : {"Kiss", "Depresszió", "Házi", "Lengyel", "figyelembe", "nő", "Szab"})
      QVERIFY2(!s.sql.contains(QString::fromUtf8(typed)), qPrintable(s.sql));
  }

  // Every opening starts from the defaults, whatever the last run left.
  void openingResets() {
    Run([&](QDialog* w) {
      Period(w, k2023Start, k2023End);
      Breakdowns(w, statisztika::Worker, statisztika::Service);
      Tick(w, "pickerEllatas1", QDate(2020, 1, 1));
      Type(w, "editEletkor2", S("70"));
      Pick(w, "comboNeme", S("n"));
      Pick(w, "comboAlkalmazott", S("Kov"));
      Choose(w, "comboStatusz", 1);
      screenshot(w, S("statisztika-feltetelek"));
      child<QTabWidget>(w, "pc")->setCurrentIndex(1);
      screenshot(w, S("statisztika-bontas"));
    });
    bool checked = true;
    whenModal("TformStatisztika", [&](QDialog* w) {
      const QDate today = QDate::currentDate();
      QCOMPARE(child<TDateTimePicker>(w, "pickerDatum1")->date(), QDate(today.year(), 1, 1));
      QCOMPARE(child<TDateTimePicker>(w, "pickerDatum2")->date(), QDate(today.year(), 12, 31));
      QVERIFY(!child<TDateTimePicker>(w, "pickerEllatas1")->Checked());
      QCOMPARE(child<TNumericEdit>(w, "editEletkor2")->Ertek(), 0.0);
      QCOMPARE(child<QComboBox>(w, "comboNeme")->currentIndex(), 0);
      QCOMPARE(child<QComboBox>(w, "comboStatusz")->currentIndex(), 0);
      QCOMPARE(child<QComboBox>(w, "comboAlkalmazott")->currentText(), S("-- minden --"));
      QVERIFY(child<QRadioButton>(w, "radioBontas1_0")->isChecked());
      QVERIFY(!child<QCheckBox>(w, "checkBontas")->isChecked());
      QVERIFY(!child<QWidget>(w, "radioBontas2")->isEnabled());
      QCOMPARE(child<QTabWidget>(w, "pc")->currentIndex(), 0);
      checked = false;
      // Esc closes the form.
      QTest::keyClick(w, Qt::Key_Escape);
    });
    form_->Execute(0);
    QVERIFY(!checked);
    QVERIFY(!form_->isVisible());
  }

  // The form stays open over several runs; Enter in a box runs the query
  // (the default button), and each run shows its own result.
  void severalRunsInOneOpening() {
    QStringList seen;
    whenModal("TformStatisztika", [&](QDialog* w) {
      Period(w, k2023Start, k2023End);
      Breakdowns(w, statisztika::Service);
      for (const char* age : {"65", "0"}) {
        whenModal("TformStatisztikaEredmeny", [&](QDialog* e) {
          seen << Read(e).rows.join(S("; "));
          QTest::keyClick(e, Qt::Key_Escape);
        });
        auto* edit = child<QLineEdit>(w, "editEletkor1");
        edit->setFocus();
        edit->selectAll();
        typeText(edit, QString::fromLatin1(age));
        QTest::keyClick(edit, Qt::Key_Return);
      }
      whenModal("TformStatisztikaEredmeny", [&](QDialog* e) {
        seen << Read(e).rows.join(S("; "));
        e->close();  // the window's close button
      });
      QTest::keyClick(child<QComboBox>(w, "comboNeme"), Qt::Key_Return);
      QTest::mouseClick(child<QPushButton>(w, "btnCancel"), Qt::LeftButton);
    });
    form_->Execute(0);
    QCOMPARE(seen, (QStringList{"Házi segítség = 55 (2); Lelki támogatás = 155 (2)",
                                "Házi segítség = 95 (3); Lelki támogatás = 175 (3)",
                                "Házi segítség = 95 (3); Lelki támogatás = 175 (3)"}));
  }

  // The same form instance run again after care rows were added and
  // deleted: the rows, the totals and the affected clients follow the
  // database, nothing is kept from the first run.
  void runAgainAfterTheCareRowsChanged() {
    QStringList seen;
    whenModal("TformStatisztika", [&](QDialog* w) {
      Period(w, k2023Start, k2023End);
      Breakdowns(w, statisztika::Service);
      for (int run = 0; run < 2; ++run) {
        whenModal("TformStatisztikaEredmeny", [&](QDialog* e) {
          const Shown s = Read(e);
          seen << s.rows.join(S("; ")) + S(" | ") + s.minutes + S(" | ") + s.affected;
          QTest::keyClick(e, Qt::Key_Escape);
        });
        QTest::mouseClick(child<QPushButton>(w, "btnOk"), Qt::LeftButton);
        if (run == 0) {
          AddCare(kBela, "2023-05-05", kF32, kHazi, kKovacs, 40, 0);
          Exec(S("DELETE FROM NAPLO WHERE ID_UGYFEL = %1 AND DATUM = '2023-07-01'").arg(kCecilia));
        }
      }
      QTest::keyClick(w, Qt::Key_Escape);
    });
    form_->Execute(0);
    Exec(S("DELETE FROM NAPLO WHERE ID_UGYFEL = %1 AND DATUM = '2023-05-05'").arg(kBela));
    AddCare(kCecilia, "2023-07-01", kF20, kLelki, kKovacs, 20, 1);
    QCOMPARE(seen, (QStringList{
                       "Házi segítség = 95 (3); Lelki támogatás = 175 (3) | 270 perc | 3 db",
                       "Házi segítség = 135 (3); Lelki támogatás = 155 (2) | 290 perc | 3 db"}));
  }

  // A result is one snapshot of the database: the affected clients and the
  // rows are read in one read transaction, so a client whose care another
  // workstation saves and commits between the two reads (Vass Vilma, 33
  // minutes of Lelki támogatás in June) is in neither; nothing is left open
  // while the result window waits, and the next run counts her.
  void oneSnapshot() {
    testdb::OtherWorkstation other(dm->database(), S("statisztika-masik"));
    QVERIFY2(other.isOpen(), qPrintable(other.errorText()));
    const auto undo = qScopeGuard([] {
      Exec(S("DELETE FROM NAPLO WHERE ID_UGYFEL = 1009"));
      Exec(S("DELETE FROM UGYFEL WHERE ID_UGYFEL = 1009"));
    });
    QStringList saved;
    QMetaObject::Connection during;
    const auto saveWhileReading = [&] {
      during = connect(dm->cdsStat, &ClientDataSet::beforeFetch, this, [&] {
        disconnect(during);
        for (const char* sql :
             {"INSERT INTO UGYFEL (ID_UGYFEL, SORSZAM, NEV, SZULETESINEV, SZULETESIIDO, NEME, "
              "BELEPES, TAJSZAM) VALUES (1009, 9, 'Vass Vilma', 'Vass Vilma', '1955-06-06', 1, "
              "'2020-01-01', '999999990')",
              "INSERT INTO NAPLO (ID_UGYFEL, ID_ALKALMAZOTT, ID_BNO, ID_SZOLGALTATAS, DATUM, "
              "MENNYISEG, TAMOGATAS) VALUES (1009, 901, 901, 901, '2023-06-06', 33, 1)"}) {
          saved << other.save(QString::fromUtf8(sql));
        }
      });
    };
    QStringList seen;
    QList<int> openWhileShown;
    whenModal("TformStatisztika", [&](QDialog* w) {
      Period(w, k2023Start, k2023End);
      Breakdowns(w, statisztika::Service);
      for (int run = 0; run < 3; ++run) {
        if (run == 1) saveWhileReading();
        whenModal("TformStatisztikaEredmeny", [&](QDialog* e) {
          const Shown s = Read(e);
          seen << s.rows.join(S("; ")) + S(" | ") + s.minutes + S(" | ") + s.affected;
          openWhileShown << (platform::Transaction::isOpen(dm->database()) ? 1 : 0) +
                                10 * other.programsOpenTransactions();
          QTest::keyClick(e, Qt::Key_Escape);
        });
        QTest::mouseClick(child<QPushButton>(w, "btnOk"), Qt::LeftButton);
      }
      QTest::keyClick(w, Qt::Key_Escape);
    });
    form_->Execute(0);
    disconnect(during);
    QCOMPARE(saved, (QStringList{S("saved"), S("saved")}));
    QVERIFY2(messages_.isEmpty(), qPrintable(messages_.join('\n')));
    const QString before = S("Házi segítség = 95 (3); Lelki támogatás = 175 (3) | 270 perc | 3 db");
    QCOMPARE(seen, (QStringList{before, before,
                                S("Házi segítség = 95 (3); Lelki támogatás = 208 (4) | 303 perc "
                                  "| 4 db")}));
    QCOMPARE(openWhileShown, (QList<int>{0, 0, 0}));
  }

  // A run with one breakdown after a run with two: the order of the
  // earlier result (name, then second name) does not outlive it.
  void oneBreakdownAfterTwo() {
    QStringList seen;
    whenModal("TformStatisztika", [&](QDialog* w) {
      Period(w, k2023Start, k2023End);
      Breakdowns(w, statisztika::Service, statisztika::Worker);
      for (int run = 0; run < 2; ++run) {
        whenModal("TformStatisztikaEredmeny", [&](QDialog* e) {
          seen << QString::number(Read(e).rows.size());
          QTest::keyClick(e, Qt::Key_Escape);
        });
        QTest::mouseClick(child<QPushButton>(w, "btnOk"), Qt::LeftButton);
        child<QCheckBox>(w, "checkBontas")->click();
      }
      QTest::keyClick(w, Qt::Key_Escape);
    });
    form_->Execute(0);
    QCOMPARE(seen, (QStringList{"4", "2"}));
  }

  // The totals under the grid: minutes, hours and minutes, and what the
  // printout's time line reads.
  void totals_data() {
    QTest::addColumn<int>("filter");
    QTest::addColumn<QStringList>("shown");  // rows, minutes, hours, rest, affected
    QTest::addColumn<QString>("printed");
    QTest::newRow("270 minutes") << 0 << QStringList{"3 db", "270 perc", "4 óra", "30 perc", "3 db"}
                                 << "4 óra 30 perc";
    QTest::newRow("125 minutes") << 1 << QStringList{"2 db", "125 perc", "2 óra", "5 perc", "2 db"}
                                 << "2 óra 5 perc";
    QTest::newRow("25 minutes") << 2 << QStringList{"1 db", "25 perc", "0 óra", "25 perc", "1 db"}
                                << "25 perc";
    QTest::newRow("nothing") << 3 << QStringList{"0 db", "0 perc", "0 óra", "0 perc", "0 db"}
                             << "0 perc";
  }
  void totals() {
    QFETCH(int, filter);
    QFETCH(QStringList, shown);
    QFETCH(QString, printed);
    QVariantList values;
    const Shown s = Run(
        [&](QDialog* w) {
          Period(w, k2023Start, k2023End);
          if (filter == 1) {
            Pick(w, "comboSzolgaltatas", S("Lelki"));
            Pick(w, "comboAlkalmazott", S("Kov"));
          }
          if (filter == 2) Choose(w, "comboTamogatas", 1);
          if (filter == 3) Period(w, QDate(2021, 1, 1), QDate(2021, 12, 31));
        },
        [&](QDialog*) { values = results_->PrintValues(); });
    QCOMPARE((QStringList{s.count, s.minutes, s.hours, s.rest, s.affected}), shown);
    QCOMPARE(values.size(), 4);
    QCOMPARE(values[0].toBool(), false);
    QCOMPARE(values[1].toString(), printed);
    QCOMPARE(values[2].toString(), s.description);
    QCOMPARE(values[3].toString() + S(" db"), s.affected);
  }

  // Typing into the grid searches the names: the search box gets the
  // text and the grid stands on the first name that begins with it.
  void searchByTyping() {
    QStringList found;
    Run(
        [&](QDialog* w) {
          Period(w, k2023Start, k2023End);
          Breakdowns(w, statisztika::Client);
        },
        [&](QDialog* e) {
          auto* grid = child<platform::DBGrid>(e, "grid");
          auto* box = child<QLineEdit>(e, "editKeres");
          screenshot(e, S("statisztika-eredmeny"));
          const auto name = [] { return dm->cdsStat->fieldByName(S("NEV")).asString(); };
          found << box->text() + S(":") + name();
          typeText(grid, S("sz"));
          found << box->text() + S(":") + name();
          QTest::keyClick(grid, Qt::Key_Backspace);
          QTest::keyClick(grid, Qt::Key_Backspace);
          typeText(grid, S("TÓ"));
          found << box->text() + S(":") + name();
          // No match leaves the row.
          typeText(grid, S("x"));
          found << box->text() + S(":") + name();
        });
    QCOMPARE(found, (QStringList{":Kiss Anna", "sz:Szabó Cecília", "TÓ:Tóth Béla",
                                 "TÓx:Tóth Béla"}));
  }

  // " Mentés": the visible columns with their titles, read back by an
  // independent reader.
  void spreadsheet() {
    const QString path = dir_.filePath(S("statisztika-teszt.xls"));
    QString proposed;
    dm->askSaveFileName = [&](const QString& p) {
      proposed = p;
      return path;
    };
    Run(
        [&](QDialog* w) {
          Period(w, k2023Start, k2023End);
          Breakdowns(w, statisztika::Service);
        },
        [&](QDialog* e) { QTest::mouseClick(child<QPushButton>(e, "btnMasolat"), Qt::LeftButton); });
    dm->askSaveFileName = nullptr;
    QCOMPARE(proposed, S("statisztika.xls"));
    QCOMPARE(messages_, QStringList{S("A mentés befejeződött!")});

    xlsread::Sheet sheet;
    QString error;
    QVERIFY2(xlsread::ReadFirstSheet(path, sheet, &error), qPrintable(error));
    const QStringList lines = sheet.lines();
    QCOMPARE(lines, (QStringList{"Szolgáltatás neve|Időtartam|Óra|Perc|Létszám",
                                 "Házi segítség|95|1|35|3", "Lelki támogatás|175|2|55|3"}));
  }

  // " Nyomtatás": the statistics report saved as PDF and its text read
  // back; the grid keeps its row.
  void printout_data() {
    QTest::addColumn<int>("first");
    QTest::addColumn<int>("second");
    QTest::addColumn<QStringList>("printed");
    QTest::addColumn<QStringList>("absent");
    QTest::newRow("service and worker, women")
        << int(statisztika::Service) << int(statisztika::Worker)
        << QStringList{"Statisztika", "Miskolc – Pszichiátriai ellátás",
                       "Időszak: 2023. 01. 01. - 2023. 12. 31.", "Neme: nő",
                       "Szolgáltatás neve", "Alkalmazott neve", "Létszám", "Házi segítség",
                       "Kovács Ottó", "Lengyel Petra", "Lelki támogatás", "125 perc",
                       "Tételszám: 3", "Összes időtartam: 195 perc", "3 óra 15 perc", "Készítette:",
                       "1. oldal / 1"}
        << QStringList{"Tóth Béla", "Depresszió"};
    QTest::newRow("client") << int(statisztika::Client) << -1
                            << QStringList{"Radezidtt", "Kiss Anna", "Szabó Cecília", "135 perc",
                                           "Összes időtartam: 195 perc", "3 óra 15 perc"}
                            << QStringList{"Létszám", "Alkalmazott neve", "Tóth Béla"};
  }
  void printout() {
    QFETCH(int, first);
    QFETCH(int, second);
    QFETCH(QStringList, printed);
    QFETCH(QStringList, absent);
    if (!pdftext::Available())
      QSKIP("pdftotext (poppler-utils) is not installed");
    Exec(S("UPDATE OPCIO SET HELYSEG = 'Miskolc', ELLATAS_TIPUS = 0 WHERE ID_OPCIO = 1"));
    dm->cdsOpcio->refresh();
    const QString pdf = dir_.filePath(S("statisztika-%1.pdf").arg(QTest::currentDataTag()));
    QString before, after;
    Run(
        [&](QDialog* w) {
          Period(w, k2023Start, k2023End);
          Breakdowns(w, first, second);
          Pick(w, "comboNeme", S("n"));
        },
        [&](QDialog* e) {
          typeText(child<platform::DBGrid>(e, "grid"), S("L"));
          before = dm->cdsStat->fieldByName(S("NEV")).asString();
          PrintToFile(e, pdf);
          after = dm->cdsStat->fieldByName(S("NEV")).asString();
        });
    QVERIFY2(messages_.isEmpty(), qPrintable(messages_.join('\n')));
    QCOMPARE(after, before);
    keepFile(pdf);

    QString error;
    const QString text = pdftext::Run(pdf, {S("-layout")}, &error);
    QVERIFY2(error.isEmpty(), qPrintable(error));
    for (const QString& t : printed)
      QVERIFY2(text.contains(t), qPrintable(S("not printed: %1\n%2").arg(t, text)));
    for (const QString& t : absent)
      QVERIFY2(!text.contains(t), qPrintable(S("printed: %1\n%2").arg(t, text)));
  }

  // What the result window shows is printed: the birth date beside the
  // client's name (whichever breakdown is by client), "Érintett személyek
  // száma" as the window counts them, and days in the house style; the
  // columns a breakdown has no use for give their room to the names.
  void printoutShowsWhatTheWindowShows_data() {
    QTest::addColumn<int>("first");
    QTest::addColumn<int>("second");
    QTest::addColumn<QStringList>("lines");   // whole lines, blanks ignored
    QTest::addColumn<QStringList>("absent");
    QTest::newRow("client") << int(statisztika::Client) << -1
        << QStringList{"Radezidtt Születési idő Időtartam Óra Perc",
                       "Kiss Anna 1950. 03. 15. 135 perc 2 15",
                       "Szabó Cecília 1990. 07. 01. 60 perc 1 0",
                       "Tóth Béla 1958. 12. 20. 75 perc 1 15",
                       "Tételszám: 3 Érintett személyek száma: 3"}
        << QStringList{"Létszám", "Megnevezés"};
    QTest::newRow("service and client") << int(statisztika::Service) << int(statisztika::Client)
        << QStringList{"Szolgáltatás neve Radezidtt Születési idő Időtartam Óra Perc Létszám",
                       "Házi segítség Kiss Anna 1950. 03. 15. 30 perc 0 30 1",
                       "Lelki támogatás Tóth Béla 1958. 12. 20. 50 perc 0 50 1",
                       "Tételszám: 6 Érintett személyek száma: 3"}
        << QStringList{"Megnevezés"};
    QTest::newRow("client and service") << int(statisztika::Client) << int(statisztika::Service)
        << QStringList{"Radezidtt Születési idő Szolgáltatás neve Időtartam Óra Perc",
                       "Kiss Anna 1950. 03. 15. Házi segítség 30 perc 0 30",
                       "Tételszám: 6 Érintett személyek száma: 3"}
        << QStringList{"Létszám", "Megnevezés"};
    QTest::newRow("day") << int(statisztika::Day) << -1
        << QStringList{"Dátum Időtartam Óra Perc Létszám", "2023. 01. 10. 60 perc 1 0 1",
                       "2023. 11. 30. 25 perc 0 25 1", "Tételszám: 7 Érintett személyek száma: 3"}
        << QStringList{"Születési idő", "2023-01-10"};
  }
  void printoutShowsWhatTheWindowShows() {
    QFETCH(int, first);
    QFETCH(int, second);
    QFETCH(QStringList, lines);
    QFETCH(QStringList, absent);
    const QString pdf = dir_.filePath(S("statisztika-mutat-%1.pdf").arg(first * 100 + second));
    const Shown s = Run(
        [&](QDialog* w) {
          Period(w, k2023Start, k2023End);
          Breakdowns(w, first, second);
        },
        [&](QDialog* e) { PrintToFile(e, pdf); });
    QVERIFY2(messages_.isEmpty(), qPrintable(messages_.join('\n')));
    QCOMPARE(s.affected, S("3 db"));
    keepFile(pdf);
    QString error;
    const QString text = pdftext::Run(pdf, {S("-layout")}, &error);
    QVERIFY2(error.isEmpty(), qPrintable(error));
    QStringList compact;
    for (QString line : text.split(u'\n')) compact << line.remove(QRegularExpression(S("\\s")));
    for (QString line : lines) {
      line.remove(u' ');
      QVERIFY2(compact.contains(line), qPrintable(S("not printed: %1\n%2").arg(line, text)));
    }
    for (const QString& t : absent)
      QVERIFY2(!text.contains(t), qPrintable(S("printed: %1\n%2").arg(t, text)));
  }

  // A result longer than a page: the column headings and a page header come
  // again on the next pages, and the totals close the last one.
  void printoutOverSeveralPages() {
    if (!pdftext::Available())
      QSKIP("pdftotext (poppler-utils) is not installed");
    // 120 days of care in 2021, a year the other tests do not use.
    const QDate first(2021, 1, 1);
    for (int i = 0; i < 120; ++i)
      AddCare(kBela, first.addDays(i).toString(Qt::ISODate).toLatin1().constData(), kF20, kLelki,
              kKovacs, 10, 1);
    const QString pdf = dir_.filePath(S("statisztika-oldalak.pdf"));
    Run([&](QDialog* w) {
          Period(w, first, QDate(2021, 12, 31));
          Breakdowns(w, statisztika::Day);
        },
        [&](QDialog* e) { PrintToFile(e, pdf); });
    Exec(S("DELETE FROM NAPLO WHERE DATUM BETWEEN '2021-01-01' AND '2021-12-31'"));
    QVERIFY2(messages_.isEmpty(), qPrintable(messages_.join('\n')));
    keepFile(pdf);

    QString error;
    const QString all = pdftext::Run(pdf, {S("-layout")}, &error);
    QVERIFY2(error.isEmpty(), qPrintable(error));
    const QStringList pages = all.split(QChar(u'\f'), Qt::SkipEmptyParts);
    QVERIFY2(pages.size() >= 3, qPrintable(all));
    const int n = pages.size();
    for (int i = 1; i < n; ++i) {
      const QString& page = pages[i];
      for (const QString& t : {S("Statisztika"), S("%1. oldal").arg(i + 1), S("Időtartam"),
                               S("%1. oldal / %2").arg(i + 1).arg(n)})
        QVERIFY2(page.contains(t), qPrintable(S("page %1 lacks %2:\n%3").arg(i + 1).arg(t, page)));
    }
    // The page number once on each page, in the footer.
    for (int i = 0; i < n; ++i)
      QVERIFY2(pages[i].count(S("oldal")) == 1, qPrintable(pages[i]));
    // Every day once, in the house style, in order, and the totals on the
    // last page only.
    QStringList days;  // the rows' days, in the order printed
    for (const QString& line : all.split(u'\n'))
      if (line.trimmed().startsWith(S("2021. "))) days << line.trimmed().left(13);
    QCOMPARE(days.size(), 120);
    for (int i = 0; i < 120; ++i) QCOMPARE(days[i], first.addDays(i).toString(S("yyyy. MM. dd.")));
    QVERIFY2(pages.last().contains(S("Tételszám: 120")), qPrintable(pages.last()));
    QVERIFY2(!pages.first().contains(S("Tételszám")), qPrintable(pages.first()));
  }

  // A query the database refuses: the user is told why, the busy window
  // goes and the form stays usable.
  void refusedQuery() {
    Exec(S("ALTER TABLE ELETKOR_TARTOMANY DROP ELETKOR_IG"));
    bool stillOpen = false;
    whenModal("TformStatisztika", [&](QDialog* w) {
      Period(w, k2023Start, k2023End);
      Breakdowns(w, statisztika::AgeRange);
      QTest::mouseClick(child<QPushButton>(w, "btnOk"), Qt::LeftButton);
      stillOpen = w->isVisible();
      QTest::mouseClick(child<QPushButton>(w, "btnCancel"), Qt::LeftButton);
    });
    form_->Execute(0);
    Exec(S("ALTER TABLE ELETKOR_TARTOMANY ADD ELETKOR_IG SMALLINT"));
    QVERIFY(stillOpen);
    QCOMPARE(messages_.size(), 1);
    QVERIFY2(messages_.first().contains(S("ELETKOR_IG")), qPrintable(messages_.first()));
  }
};

QTEST_MAIN(TstStatisztika)
#include "tst_statisztika.moc"
