#pragma once
// The report launchers' test bench: a small database worked out by hand,
// the data modules and dialogs the launchers use, the main window with the
// launchers wired to its items, and helpers that answer the dialogs as a
// user would (typing the period, pressing Enter or Esc, exporting a PDF).
//
// The data (services 101 "Tanácsadás" and 103 "Gondozás" only; codes F20
// and F32; workers Kovács Anna (1) and Szabó Béla (2)):
//
//   client                  no.  admitted    discharged  subsidy
//   1 Antal Ödön            1    2023-05-01  -           1
//   2 Bíró Éva              2    2024-03-15  -           1
//   3 Cseh Gábor            3    2022-01-10  2024-04-30  0
//   4 Dénes Irén            4    2023-09-01  -           1 to 2024-02-29, 0 from 2024-03-01
//
//   care rows (client, worker, code, service, date, minutes)
//   e1  1 1 F20 101 2023-12-20 30      e8  3 1 F32 103 2024-04-20 50
//   e2  1 1 F20 103 2024-01-10 60      e9  4 2 F32 103 2024-02-10 60
//   e3  1 2 F20 101 2024-02-05 45      e10 4 2 F32 103 2024-05-10 20
//   e4  1 1 F20 103 2024-04-12 90      e11 4 1 F32 101 2025-01-08 25
//   e5  2 2 F20 103 2024-03-20 30      e12 1 1 F20 101 2024-02-20 10
//   e6  2 2 F20 101 2024-05-02 15      e13 3 1 F32 103 2023-11-10 20
//   e7  3 1 F32 101 2024-01-15 40
//
//   two applicants on the waiting list.

#include <QAbstractButton>
#include <QApplication>
#include <QComboBox>
#include <QDialog>
#include <QDir>
#include <QDirIterator>
#include <QElapsedTimer>
#include <QFile>
#include <QProcess>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QTimer>
#include <QtTest>
#include <functional>
#include <memory>

#include "Biztos.h"
#include "ClientDataSet.h"
#include "DateTimePicker.h"
#include "DmFixture.h"
#include "Fomenu.h"
#include "Idoszakinput.h"
#include "Informacio.h"
#include "Nyomtatasbeallit.h"
#include "Pleasewait.h"
#include "Riportinditok.h"
#include "Udm.h"
#include "ModalTest.h"
#include "PdfText.h"
#include "Udmfr.h"
#include "Udml.h"
#include "Ugyfelinput.h"
#include "report/Report.h"

namespace launchertest {

inline QString S(const char* s) { return QString::fromUtf8(s); }

// ------------------------------------------------------------- the data

inline QString care(int client, int worker, int bno, int service, const char* date, int minutes) {
  return QStringLiteral(
             "INSERT INTO NAPLO (ID_UGYFEL, ID_ALKALMAZOTT, ID_BNO, ID_SZOLGALTATAS, DATUM, "
             "MENNYISEG) VALUES (%1, %2, %3, %4, '%5', %6)")
      .arg(client).arg(worker).arg(bno).arg(service).arg(QLatin1String(date)).arg(minutes);
}

inline QStringList FixtureStatements() {
  QStringList s;
  s << S("UPDATE OPCIO SET SZOVEGES_NYILVSZAM = 0, NAPPALI = 0, HELYSEG = 'Kisvárda', "
         "ELLATAS_TIPUS = 0");
  s << S("DELETE FROM SZOLGALTATAS WHERE ID_SZOLGALTATAS NOT IN (101, 103)");
  s << S("INSERT INTO BNO (ID_BNO, KOD, NEV) VALUES (1, 'F20', 'Paranoid skizofrénia')");
  s << S("INSERT INTO BNO (ID_BNO, KOD, NEV) VALUES (2, 'F32', 'Depressziós epizód')");
  s << S("INSERT INTO ALKALMAZOTT (ID_ALKALMAZOTT, NEV, STATUS) VALUES (1, 'Kovács Anna', 0)");
  s << S("INSERT INTO ALKALMAZOTT (ID_ALKALMAZOTT, NEV, STATUS) VALUES (2, 'Szabó Béla', 0)");
  const char* client =
      "INSERT INTO UGYFEL (ID_UGYFEL, SORSZAM, NEV, BELEPES, KILEPES, TAMOGATAS, NEME) "
      "VALUES (%1, %1, '%2', '%3', %4, %5, 0)";
  s << S(client).arg(1).arg(S("Antal Ödön"), S("2023-05-01"), S("NULL")).arg(1);
  s << S(client).arg(2).arg(S("Bíró Éva"), S("2024-03-15"), S("NULL")).arg(1);
  s << S(client).arg(3).arg(S("Cseh Gábor"), S("2022-01-10"), S("'2024-04-30'")).arg(0);
  s << S(client).arg(4).arg(S("Dénes Irén"), S("2023-09-01"), S("NULL")).arg(1);
  s << S("INSERT INTO UGYFELBNO (ID_UGYFEL, ID_BNO, KEZDET) VALUES (1, 1, '2023-05-01')");
  s << S("INSERT INTO UGYFELBNO (ID_UGYFEL, ID_BNO, KEZDET) VALUES (2, 1, '2024-03-15')");
  s << S("INSERT INTO UGYFELBNO (ID_UGYFEL, ID_BNO, KEZDET) VALUES (3, 2, '2022-01-10')");
  s << S("INSERT INTO UGYFELBNO (ID_UGYFEL, ID_BNO, KEZDET) VALUES (4, 2, '2023-09-01')");
  s << S("INSERT INTO UGYFELTAMOGATAS (ID_UGYFEL, TAMOGATAS, KEZDET, VEGE) VALUES "
         "(4, 1, '2023-09-01', '2024-02-29')");
  s << S("INSERT INTO UGYFELTAMOGATAS (ID_UGYFEL, TAMOGATAS, KEZDET, VEGE) VALUES "
         "(4, 0, '2024-03-01', '2024-12-31')");
  s << care(1, 1, 1, 101, "2023-12-20", 30) << care(1, 1, 1, 103, "2024-01-10", 60)
    << care(1, 2, 1, 101, "2024-02-05", 45) << care(1, 1, 1, 103, "2024-04-12", 90)
    << care(2, 2, 1, 103, "2024-03-20", 30) << care(2, 2, 1, 101, "2024-05-02", 15)
    << care(3, 1, 2, 101, "2024-01-15", 40) << care(3, 1, 2, 103, "2024-04-20", 50)
    << care(4, 2, 2, 103, "2024-02-10", 60) << care(4, 2, 2, 103, "2024-05-10", 20)
    << care(4, 1, 2, 101, "2025-01-08", 25) << care(1, 1, 1, 101, "2024-02-20", 10)
    << care(3, 1, 2, 103, "2023-11-10", 20);
  s << S("INSERT INTO UGYFEL2 (ID_UGYFEL2, NEV) VALUES (1, 'Fehér Ferenc')");
  s << S("INSERT INTO UGYFEL2 (ID_UGYFEL2, NEV) VALUES (2, 'Gál Gizella')");
  return s;
}

// A year that fills pages: `count` clients (ids from 1001, register
// numbers alike, "Ügyfél 001" ...) admitted on 2021-01-01, subsidised, with
// the code F20 and one visit of 30 minutes each in March 2022 (Kovács
// Anna, "Gondozás").
inline QString ManyClientsIn2022(int count) {
  return QStringLiteral(
             "EXECUTE BLOCK AS DECLARE I INTEGER = 1; BEGIN WHILE (I <= %1) DO BEGIN "
             "INSERT INTO UGYFEL (ID_UGYFEL, SORSZAM, NEV, BELEPES, TAMOGATAS, NEME) VALUES "
             "(1000 + :I, 1000 + :I, 'Ügyfél ' || LPAD(:I, 3, '0'), '2021-01-01', 1, 0); "
             "INSERT INTO UGYFELBNO (ID_UGYFEL, ID_BNO) VALUES (1000 + :I, 1); "
             "INSERT INTO NAPLO (ID_UGYFEL, ID_ALKALMAZOTT, ID_BNO, ID_SZOLGALTATAS, DATUM, "
             "MENNYISEG) VALUES (1000 + :I, 1, 1, 103, DATEADD(MOD(:I, 28) DAY TO DATE "
             "'2022-03-01'), 30); "
             "I = I + 1; END END")
      .arg(count);
}

// The pages of a PDF's text (pdftotext ends each page with a form feed).
inline QStringList PdfPageTexts(const QString& text) {
  QStringList pages = text.split(QLatin1Char('\f'));
  while (!pages.isEmpty() && pages.last().trimmed().isEmpty()) pages.removeLast();
  return pages;
}

// ------------------------------------------------------------- dialogs

// Types a date into a picker as a user would: into the year, then on
// through the month and the day as each is filled.
inline void typeDate(TDateTimePicker* p, const QDate& d) {
  p->setFocus();
  p->setSelectedSection(QDateTimeEdit::YearSection);
  QTest::keyClicks(p, d.toString(QStringLiteral("yyyyMMdd")));
  QCOMPARE(p->date(), d);
}

// How the user leaves the period chooser.
enum class Leave { Enter, Rendben, Esc, Megse, CloseButton };

// Answers the period chooser: types the dates (an invalid `to` leaves the
// end as proposed, as the one-day mode does) and leaves it.
inline void answerPeriod(const QDate& from, const QDate& to, Leave how = Leave::Enter,
                         std::function<void()> then = nullptr) {
  whenModal("TformIdoszakInput", [=](QDialog* d) {
    if (from.isValid()) typeDate(formIdoszakInput->pickerDatum1, from);
    if (to.isValid()) typeDate(formIdoszakInput->pickerDatum2, to);
    if (then) then();
    switch (how) {
      case Leave::Enter:
        QTest::keyClick(formIdoszakInput->pickerDatum1, Qt::Key_Return);
        break;
      case Leave::Rendben:
        QTest::mouseClick(child<QAbstractButton>(d, "btnOk"), Qt::LeftButton);
        break;
      case Leave::Esc:
        QTest::keyClick(formIdoszakInput->pickerDatum1, Qt::Key_Escape);
        break;
      case Leave::Megse:
        QTest::mouseClick(child<QAbstractButton>(d, "btnCancel"), Qt::LeftButton);
        break;
      case Leave::CloseButton:
        d->close();
        break;
    }
  });
}

// Answers the yes/no question with a key or the window's close button.
inline void answerQuestion(Qt::Key key) {
  whenModal("TformBiztos", [key](QDialog* d) {
    if (key == Qt::Key_unknown)
      d->close();
    else
      QTest::keyClick(d->focusWidget() ? d->focusWidget() : d, key);
  });
}

// ------------------------------------------------------------- the bench

struct Bench {
  std::unique_ptr<Tdm> m;
  std::unique_ptr<Tdml> l;
  std::unique_ptr<Tdmfr> fr;
  std::unique_ptr<TformFomenu> menu;
  QTemporaryDir dir;
  QStringList messages;

  // What the launchers handed to the print dialog, run by run.
  struct Printed {
    int id = 0;
    QVariantList values;
  };
  QList<Printed> printed;
  // Runs while the print dialog would be up (the report's datasets as the
  // engine sees them); may throw to make the run fail there.
  std::function<void(int id)> whilePrinting;
  // When set, the print dialog exports here, as a PDF or in exportFormat;
  // else it is closed.
  QString pdfPath;
  platform::report::ExportFormat exportFormat = platform::report::ExportFormat::Pdf;
  bool printDialogSeen = false;
  bool printDialogButtons = false;
  // Runs in the print dialog before it is answered (the template chooser);
  // may answer it itself.
  std::function<void(QDialog*)> inPrintDialog;

  // The database with the given data (the care-hours and diary data above
  // when none is given).
  void Open(const char* name, const QStringList& statements = FixtureStatements()) {
    QVERIFY(dir.isValid());
    m = testdb::openDm(testdb::copyOfUpgraded(QString::fromLatin1(name)), &messages);
    for (const QString& sql : statements) QVERIFY2(m->ExecSql(sql), qPrintable(sql));
    rutinRefresh();
    l = std::make_unique<Tdml>(m.get());
    dml = l.get();
    fr = std::make_unique<Tdmfr>();
    dmfr = fr.get();
    dml->DataModuleCreate();

    // The main window stays hidden here (showing it would log in); closing a
    // dialog must not count as closing the program's last window.
    QApplication::setQuitOnLastWindowClosed(false);
    menu = std::make_unique<TformFomenu>();
    formFomenu = menu.get();
    formIdoszakInput = new TformIdoszakInput(menu.get());
    formPleaseWait = new TformPleaseWait(menu.get());
    formBiztos = new TformBiztos(menu.get());
    formNyomtatasBeallit = new TformNyomtatasBeallit(menu.get());
    formUgyfelInput = new TformUgyfelInput(menu.get());
    for (const riportinditok::Launcher& launcher : riportinditok::Launchers())
      TformFomenu::SetOpener(launcher.item, launcher.run);

    // the program's folder with the templates as the build delivers them
    // (the shared pieces and the rich-text templates too)
    TformNyomtatasBeallit::programDir = dir.path();
    const QDir src(QStringLiteral(RADEZID_SOURCE_DIR "/Reports"));
    QDirIterator files(src.path(), QDir::Files, QDirIterator::Subdirectories);
    while (files.hasNext()) {
      const QString f = files.next();
      const QString to = dir.filePath(S("Reports/") + src.relativeFilePath(f));
      QDir().mkpath(QFileInfo(to).path());
      QFile::copy(f, to);
    }

    TformInformacio::interceptor = [this](const QString& t) { messages << t; };
    riportinditok::printReport = [this](ReportId id, const QVariantList& values) {
      printed << Printed{int(id), values};
      if (whilePrinting) whilePrinting(int(id));
      whenModal("TformNyomtatasBeallit", [this](QDialog* d) {
        printDialogSeen = true;
        // the buttons as the user sees them: inside the window
        printDialogButtons = QRect(QPoint(), d->size())
                                 .contains(child<QWidget>(d, "bRendben")->geometry());
        if (inPrintDialog) inPrintDialog(d);
        if (!d->isVisible()) return;  // answered there
        if (pdfPath.isEmpty()) {
          QTest::keyClick(d, Qt::Key_Escape);  // "Bezárás"
          return;
        }
        QTest::mouseClick(child<QAbstractButton>(d, "radioFajl"), Qt::LeftButton);
        child<QComboBox>(d, "comboFormatum")->setCurrentIndex(int(exportFormat));
        QTest::mouseClick(child<QAbstractButton>(d, "bRendben"), Qt::LeftButton);
      });
      return formNyomtatasBeallit->PrintReport(id, values);
    };
    platform::report::Report::setFileNameProvider(
        [this](platform::report::ExportFormat, const QString&, QWidget*) { return pdfPath; });
    QVERIFY2(messages.isEmpty(), qPrintable(messages.join('\n')));
  }

  void rutinRefresh() {
    // the options row as the fixture set it
    if (m->cdsOpcio->isActive()) m->cdsOpcio->refresh();
  }

  void Close() {
    TformInformacio::interceptor = nullptr;
    riportinditok::printReport = nullptr;
    TformNyomtatasBeallit::programDir.clear();
    platform::report::Report::setFileNameProvider(nullptr);
    menu.reset();  // takes the dialogs with it
    formIdoszakInput = nullptr;
    formPleaseWait = nullptr;
    formBiztos = nullptr;
    formNyomtatasBeallit = nullptr;
    formUgyfelInput = nullptr;
    formFomenu = nullptr;
    fr.reset();
    l.reset();
  }

  void Reset() {
    messages.clear();
    printed.clear();
    whilePrinting = nullptr;
    pdfPath.clear();
    exportFormat = platform::report::ExportFormat::Pdf;
    printDialogSeen = false;
    printDialogButtons = false;
    inPrintDialog = nullptr;
  }

  // Chooses the main window's menu item (or presses its button) as a user
  // would; returns when the launcher has run to its end.
  void Choose(const char* item) {
    QObject* o = menu->findChild<QObject*>(QString::fromLatin1(item));
    QVERIFY2(o, item);
    if (auto* a = qobject_cast<QAction*>(o)) {
      QVERIFY2(a->isEnabled(), item);
      a->trigger();
    } else if (auto* b = qobject_cast<QAbstractButton*>(o)) {
      QVERIFY2(b->isEnabled(), item);
      QTest::mouseClick(b, Qt::LeftButton);
    }
  }

  QString PdfFile(const QString& name) const { return dir.filePath(name + S(".pdf")); }

  // Prints the item's report of a period as a user does: chooses the item,
  // types the period and, when `answer` is a key, answers the question that
  // follows it (the diary by service) with that key; the print dialog
  // writes the PDF `name` (pdfPath). Returns the PDF's text, the layout
  // kept; what the program told the user is in `messages`.
  QString PrintToPdf(const char* item, const QDate& from, const QDate& to, int answer,
                     const QString& name) {
    pdfPath = PdfFile(name);
    QFile::remove(pdfPath);
    answerPeriod(from, to, Leave::Enter, [answer] {
      if (answer) answerQuestion(Qt::Key(answer));
    });
    Choose(item);
    return pdftext::Run(pdfPath);
  }
};

// The text of a PDF as pdftotext reads it, the layout kept.
inline QString PdfText(const QString& path) { return pdftext::Run(path); }

// The lines of a text with every blank taken out, so that phrases are
// compared whatever room the layout left between the columns.
inline QStringList CompactLines(const QString& text) {
  QStringList out;
  for (QString line : text.split('\n')) {
    line.remove(QRegularExpression(S("\\s")));
    if (!line.isEmpty()) out << line;
  }
  return out;
}

// The first of the phrases (blanks ignored) not found on a line after the
// line of the phrase before it; empty when every one is there in order.
inline QString MissingInOrder(const QStringList& lines, const QStringList& phrases) {
  int at = 0;
  for (QString p : phrases) {
    p.remove(QRegularExpression(S("\\s")));
    int found = -1;
    for (int i = at; i < lines.size() && found < 0; ++i)
      if (lines[i].contains(p)) found = i;
    if (found < 0) return p;
    at = found + 1;
  }
  return QString();
}

// Pages of a PDF and whether they lie on their side.
struct PdfPages {
  int count = 0;
  bool landscape = false;
};
inline PdfPages PdfInfo(const QString& path) {
  QProcess p;
  p.start(S("pdfinfo"), {path});
  p.waitForFinished(30000);
  PdfPages out;
  const QString info = QString::fromUtf8(p.readAllStandardOutput());
  const auto pages = QRegularExpression(S("Pages:\\s+(\\d+)")).match(info);
  const auto size = QRegularExpression(S("Page size:\\s+([\\d.]+) x ([\\d.]+)")).match(info);
  out.count = pages.hasMatch() ? pages.captured(1).toInt() : 0;
  out.landscape = size.hasMatch() && size.captured(1).toDouble() > size.captured(2).toDouble();
  return out;
}

// What the launchers' datasets look like between runs: open or not, and the
// rows a run may leave behind.
inline QString DataSetState() {
  QStringList out;
  for (platform::ClientDataSet* ds : dml->DataSets())
    out << ds->objectName() + (ds->isActive() ? S(" open ") + QString::number(ds->recordCount()) +
                                                    S(" rows ") +
                                                    QString::number(ds->changeCount()) + S(" changes")
                                              : S(" closed"));
  out << S("HonapScrollOn ") + (dml->HonapScrollOn ? S("on") : S("off"));
  out << S("busy ") + (formPleaseWait && formPleaseWait->isVisible() ? S("shown") : S("hidden"));
  return out.join('\n');
}

}  // namespace launchertest
