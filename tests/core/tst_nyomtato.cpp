// The printer register and its sheet against a real database: printers are
// added, changed and deleted with the buttons and keys, the default printer
// is set with Space and with a double click on the "Alap" cell, and the
// sheet is filled in as a user does.

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QGroupBox>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QElapsedTimer>
#include <QPointer>
#include <QScopeGuard>
#include <QTimer>
#include <QtTest>
#include <functional>
#include <memory>

#include "Biztos.h"
#include "DBControl.h"
#include "DataErrors.h"
#include "DBGrid.h"
#include "DmFixture.h"
#include "ModalTest.h"
#include "Informacio.h"
#include "Nyomtato.h"
#include "Nyomtatoadatlap.h"
#include "Udm.h"

namespace {

// Presses a radio button or check box with the Space key.
void press(QWidget* w, const char* name) {
  // The button gets focus before the key click, so the Space reaches it the way a user's key press
  // would.
  auto* b = child<QAbstractButton>(w, name);
  b->setFocus();
  QTest::keyClick(b, Qt::Key_Space);
}

// A double click as the window system delivers it: press, release, the
// double-click press, release.
void doubleClick(QWidget* w, QPoint pos) {
  // The last release ends the sequence on a release, as the comment above describes, rather than
  // on the double-click press.
  QTest::mouseClick(w, Qt::LeftButton, {}, pos);
  QTest::mouseDClick(w, Qt::LeftButton, {}, pos);
  QTest::mouseRelease(w, Qt::LeftButton, {}, pos);
}

// Converts UTF-8 literals, so accented names such as "Béta" compare equal to the text read back
// from the database and the widgets.
QString S(const char* s) { return QString::fromUtf8(s); }

}  // namespace

// The list window, the sheet and the interceptors are set up once in initTestCase and shared by
// every slot. Each slot builds its own rows, mostly with threePrinters, and cleanup checks after
// every slot that nothing was left open.
class TestNyomtato : public QObject {
  Q_OBJECT

 private:
  // Owns the data module opened in initTestCase. It is released in cleanupTestCase before the
  // global dm is cleared.
  std::unique_ptr<Tdm> dm_;
  // Receives the messages passed to openDm; cleanup fails any slot after which this list is not
  // empty.
  QStringList messages_;
  // Texts sent to the information window through its interceptor, in the order they were shown.
  QStringList shown_;
  // Each confirmation question is stored as "question|detail", e.g. "Biztos, hogy törli a
  // nyomtatót?|Alfa".
  QStringList asked_;
  // The value the confirmation interceptor returns. init sets it back to true, so only deleteAsks
  // ever answers no.
  bool answer_ = true;
  // The register window, also stored in formNyomtato; this object never deletes it.
  TformNyomtato* list_ = nullptr;

  // QVERIFY2 returns from this helper only. The failure is recorded with the SQL text, but the
  // calling slot runs on.
  void exec(const QString& sql) { QVERIFY2(dm->ExecSql(sql), qPrintable(sql)); }
  // Reads the first value of a query as an int, with -1 given to SelectValue as the fallback
  // value.
  int count(const QString& sql) { return dm->SelectValue(sql, -1).toInt(); }
  // Looked up by object name on each call rather than cached.
  platform::DBGrid* grid() { return child<platform::DBGrid>(list_, "gridNyomtato"); }
  // The names of the printers flagged as default in the database.
  QStringList defaults() {
    // Only these four names are checked, so the result lists them in this fixed order, not in
    // database order. This lets tests compare it with literal lists such as {"Alfa"}.
    QStringList out;
    for (const QString& n : {S("Alfa"), S("Béta"), S("Gamma"), S("Delta")}) {
      platform::SqlParams p;
      p.set(S("NEV"), n);
      // A printer with no row reads the fallback 0 and so counts as not default.
      if (dm->SelectValueParams(S("SELECT ALAPERTELMEZETT FROM NYOMTATO WHERE NEV = :NEV"), p, 0)
              .toInt() == 1)
        out << n;
    }
    return out;
  }
  // Three printers, the first of them the default.
  void threePrinters() {
    // Clears the rows left by earlier slots, so each slot starts from the same three printers.
    exec(S("DELETE FROM NYOMTATO"));
    // Alfa and Béta are graphic printers stored as type 0, codes -1, an empty path and 0 lines,
    // with places 1 and 2. Gamma is a character printer with codes 1, LPT2 and 66 lines.
    exec(S("INSERT INTO NYOMTATO (NEV, TIPUS, VEZERLOKOD, UTVONAL, BELSOSORSZAM, ALAPERTELMEZETT, "
           "SOROKSZAMA) VALUES ('Alfa', 0, -1, '', 1, 1, 0)"));
    exec(S("INSERT INTO NYOMTATO (NEV, TIPUS, VEZERLOKOD, UTVONAL, BELSOSORSZAM, ALAPERTELMEZETT, "
           "SOROKSZAMA) VALUES ('Béta', 0, -1, '', 2, 0, 0)"));
    exec(S("INSERT INTO NYOMTATO (NEV, TIPUS, VEZERLOKOD, UTVONAL, BELSOSORSZAM, ALAPERTELMEZETT, "
           "SOROKSZAMA) VALUES ('Gamma', 1, 1, 'LPT2', 1, 0, 66)"));
    // The inserts bypass the client data set, so it is reread before the grid is used.
    dm->cdsNyomtato->refresh();
  }
  // Returns the cell's rectangle in viewport coordinates; its centre is used as the mouse target.
  QRect cell(int row, int column) {
    return grid()->visualRect(grid()->model()->index(row, column));
  }
  // Searches column 1, the "Nyomtató neve" column. It returns -1 when no row has that name.
  int rowOf(const QString& name) {
    QAbstractItemModel* m = grid()->model();
    for (int r = 0; r < m->rowCount(); ++r)
      if (m->data(m->index(r, 1)).toString() == name) return r;
    return -1;
  }
  void clickRow(const QString& name) {
    // Makes the printer current with a single click in its name column.
    QTest::mouseClick(grid()->viewport(), Qt::LeftButton, {}, cell(rowOf(name), 1).center());
  }

 private Q_SLOTS:
  void initTestCase() {
    // The Hungarian locale is set before any form below is created.
    QLocale::setDefault(QLocale(QLocale::Hungarian, QLocale::Hungary));
    // Started before any window can open, so every modal window is caught.
    watchModals();
    // Works on a copy of the upgraded "nyomtato" database; its messages go to messages_.
    dm_ = testdb::openDm(testdb::copyOfUpgraded(QStringLiteral("nyomtato")), &messages_);
    formInformacio = new TformInformacio;
    formBiztos = new TformBiztos;
    // Both interceptors capture this, so cleanupTestCase resets them before the object goes away.
    // They record the text instead of showing a window, and the question hook returns answer_.
    TformInformacio::interceptor = [this](const QString& t) { shown_ << t; };
    TformBiztos::interceptor = [this](const QString& q, const QString& d) {
      asked_ << q + u'|' + d;
      return answer_;
    };
    // The sheet is offered these two installed printers on any machine; index 0 is "Irodai lézer"
    // and index 1 is "Címkenyomtató".
    TformNyomtatoAdatlap::printerNames = [] {
      return QStringList{S("Irodai lézer"), S("Címkenyomtató")};
    };
    formNyomtatoAdatlap = new TformNyomtatoAdatlap;
    formNyomtato = list_ = new TformNyomtato;
    // The run starts from an empty table.
    exec(S("DELETE FROM NYOMTATO"));
    dm->cdsNyomtato->refresh();
    // Binds the grid to cdsNyomtato, the data set every test reads and refreshes.
    grid()->setDataSet(dm->cdsNyomtato);
    // The list stays shown, not modal, for the whole run; escCloses hides it and shows it again.
    list_->show();
    QVERIFY(QTest::qWaitForWindowExposed(list_));
  }
  void cleanupTestCase() {
    // The static hooks are cleared because their lambdas capture this object.
    TformInformacio::interceptor = nullptr;
    TformBiztos::interceptor = nullptr;
    TformNyomtatoAdatlap::printerNames = nullptr;
    dm_.reset();
    dm = nullptr;
  }
  void init() {
    // Each slot starts with new recorders and answer_ set back to yes.
    ++generation;
    shown_.clear();
    asked_.clear();
    messages_.clear();
    answer_ = true;
  }
  void cleanup() {
    // The flag is reset after the check, so one unanswered window fails only the slot that left
    // it.
    QVERIFY2(!unansweredModal, "a window was left unanswered");
    unansweredModal = false;
    // Browse state with no pending updates means the sheet left no insert or edit open, and
    // nothing unsaved.
    QCOMPARE(dm->cdsNyomtato->state(), platform::ClientDataSet::State::Browse);
    QVERIFY(!dm->cdsNyomtato->updatesPending());
    QVERIFY2(messages_.isEmpty(), qPrintable(messages_.join(u'\n')));
  }

  // Checks the captions only. The window title is empty, and the heading text is read from the
  // "Text" property of Ablaknev1.
  void layout() {
    QVERIFY(list_->windowTitle().isEmpty());
    QCOMPARE(child<QWidget>(list_, "Ablaknev1")->property("Text").toString(),
             S("Nyomtató nyilvántartás"));
    QStringList titles;
    for (int c = 0; c < grid()->model()->columnCount(); ++c)
      titles << grid()->model()->headerData(c, Qt::Horizontal).toString();
    QCOMPARE(titles, (QStringList{S("Alap"), S("Nyomtató neve"), S("Típus"), S("Vezérlő"),
                                  S("Útvonal"), S("Lap mérete")}));
    QCOMPARE(child<QLabel>(list_, "labelKeres")->text(), S("Keresendő:"));
    QCOMPARE(child<QPushButton>(list_, "btnNew")->text(), S(" Új nyomtató"));
    QCOMPARE(child<QPushButton>(list_, "btnModify")->text(), S(" Módosítás"));
    QCOMPARE(child<QPushButton>(list_, "btnDelete")->text(), S(" Törlés"));
    QCOMPARE(child<QPushButton>(list_, "btnClose")->text(), S(" Bezárás"));
    QVERIFY(!child<QLabel>(list_, "imageIgen")->isVisible());
    QCOMPARE(child<QLabel>(list_, "imageIgen")->pixmap().size(), QSize(14, 14));
  }

  // Starting from an empty table, two printers are added through the sheet, and only the first
  // gets the default flag.
  void firstPrinterIsTheDefault() {
    exec(S("DELETE FROM NYOMTATO"));
    dm->cdsNyomtato->refresh();
    for (const QString& name : {S("Alfa"), S("Béta")}) {
      // -2 tells "sheet never opened" apart from -1, which is an empty selection in the combo.
      int chosen = -2;
      QStringList offered;
      // The handler is registered before the click, because the sheet runs modally inside the
      // click and click returns only after the handler closes it.
      whenModal("TformNyomtatoAdatlap", [&](QDialog* d) {
        QCOMPARE(d->windowTitle(), S("NYOMTATÓ ADATLAP"));
        QCOMPARE(QApplication::focusWidget(), child<QWidget>(d, "editNev"));
        auto* combo = child<QComboBox>(d, "comboGrafikus");
        for (int i = 0; i < combo->count(); ++i) offered << combo->itemText(i);
        chosen = combo->currentIndex();
        QVERIFY(child<QRadioButton>(d, "radioGrafikus")->isChecked());
        QVERIFY(child<QGroupBox>(d, "gbGrafikus")->isVisible());
        QVERIFY(!child<QGroupBox>(d, "gbKarakteres")->isVisible());
        typeText(child<QWidget>(d, "editNev"), name);
        click(d, "btnOk");
      });
      click(list_, "btnNew");
      QCOMPARE(offered, (QStringList{S("Irodai lézer"), S("Címkenyomtató")}));
      // A new sheet preselects the first installed printer.
      QCOMPARE(chosen, 0);
    }
    QCOMPARE(defaults(), QStringList{S("Alfa")});
    QVariantList row;
    // A new graphic printer is stored with type 0, codes -1, an empty path and 0 lines. Place 1
    // comes from combo index 0 plus one; installedPrinterPlace checks the reverse, place 2 shown
    // as index 1.
    QVERIFY(dm->SelectRow(S("SELECT TIPUS, VEZERLOKOD, UTVONAL, BELSOSORSZAM, SOROKSZAMA FROM "
                            "NYOMTATO WHERE NEV = 'Béta'"),
                          row, 5));
    QCOMPARE(row[0].toInt(), 0);
    QCOMPARE(row[1].toInt(), -1);
    QCOMPARE(row[2].toString(), QString());
    QCOMPARE(row[3].toInt(), 1);
    QCOMPARE(row[4].toInt(), 0);
    // The new printer is current and shows its key.
    QCOMPARE(dm->cdsNyomtato->fieldByName(S("NEV")).asString(), S("Béta"));
    QVERIFY(!dm->cdsNyomtato->fieldByName(S("ID_NYOMTATO")).isNull());
  }

  // how picks the gesture ("space", "alap", "name" or "alap-name"). The last two columns give the
  // expected defaults and the search text afterwards.
  void makeDefault_data() {
    QTest::addColumn<QString>("how");
    QTest::addColumn<QString>("printer");
    QTest::addColumn<QStringList>("defaultsAfter");
    QTest::addColumn<QString>("searchAfter");
    QTest::newRow("Space") << "space" << S("Béta") << QStringList{S("Béta")} << QString();
    QTest::newRow("Space on a character printer") << "space" << S("Gamma")
                                                  << QStringList{S("Gamma")} << QString();
    // Space on the printer that is already default changes no flag; the space is typed into the
    // search box instead.
    QTest::newRow("Space on the default goes to the search")
        << "space" << S("Alfa") << QStringList{S("Alfa")} << S(" ");
    QTest::newRow("double click on Alap") << "alap" << S("Béta") << QStringList{S("Béta")}
                                          << QString();
    QTest::newRow("double click on Alap of the default")
        << "alap" << S("Alfa") << QStringList{S("Alfa")} << QString();
    // A double click outside the Alap column leaves the default where it was.
    QTest::newRow("double click on the name") << "name" << S("Béta") << QStringList{S("Alfa")}
                                              << QString();
    // A single click on Alap followed by a double click on the name must not count as a double
    // click on Alap.
    QTest::newRow("click on Alap, then double click on the name")
        << "alap-name" << S("Béta") << QStringList{S("Alfa")} << QString();
  }
  void makeDefault() {
    QFETCH(QString, how);
    QFETCH(QString, printer);
    QFETCH(QStringList, defaultsAfter);
    QFETCH(QString, searchAfter);
    threePrinters();
    // The search box is cleared so its text afterwards comes only from the gesture.
    child<QLineEdit>(list_, "editKeres")->clear();
    clickRow(printer);
    const int row = rowOf(printer);
    if (how == S("space")) {
      grid()->setFocus();
      QTest::keyClick(grid(), Qt::Key_Space);
    } else if (how == S("alap")) {
      doubleClick(grid()->viewport(), cell(row, 0).center());
    } else if (how == S("name")) {
      doubleClick(grid()->viewport(), cell(row, 1).center());
    } else {
      QTest::mouseClick(grid()->viewport(), Qt::LeftButton, {}, cell(row, 0).center());
      doubleClick(grid()->viewport(), cell(row, 1).center());
    }
    QCOMPARE(defaults(), defaultsAfter);
    // Whatever the gesture, exactly one row carries the flag in the database.
    QCOMPARE(count(S("SELECT COUNT(*) FROM NYOMTATO WHERE ALAPERTELMEZETT = 1")), 1);
    QCOMPARE(child<QLineEdit>(list_, "editKeres")->text(), searchAfter);
    // The list shows the database, on the same printer.
    QCOMPARE(dm->cdsNyomtato->fieldByName(S("NEV")).asString(), printer);
    // Compares every cached row's flag with the expected defaults, so the client copy matches the
    // database and not only the current row.
    for (int r = 0; r < dm->cdsNyomtato->recordCount(); ++r) {
      const QString name = dm->cdsNyomtato->valueAt(r, dm->cdsNyomtato->fieldIndex(S("NEV"))).toString();
      const int flag = dm->cdsNyomtato->valueAt(r, dm->cdsNyomtato->fieldIndex(S("ALAPERTELMEZETT"))).toInt();
      QCOMPARE(flag == 1, defaultsAfter.contains(name));
    }
    // No row should raise an information message.
    QVERIFY(shown_.isEmpty());
  }

  void defaultIsSetInOneTransaction() {
    // The database refuses to make Gamma the default after Alfa's flag was
    // already cleared in the same transaction: Alfa stays the default.
    threePrinters();
    // The trigger refuses only the update that sets Gamma's flag to 1. Clearing Alfa's flag
    // earlier in the same transaction must then be undone as well.
    exec(S("CREATE EXCEPTION E_NEM_ALAP 'Ez a nyomtato nem lehet alapertelmezett'"));
    exec(S("CREATE TRIGGER NYOMTATO_NEM_ALAP FOR NYOMTATO BEFORE UPDATE AS BEGIN "
           "IF (NEW.NEV = 'Gamma' AND NEW.ALAPERTELMEZETT = 1) THEN EXCEPTION E_NEM_ALAP; END"));
    clickRow(S("Gamma"));
    grid()->setFocus();
    QTest::keyClick(grid(), Qt::Key_Space);
    // The database error reaches the user exactly once, through the information window.
    QCOMPARE(shown_.size(), 1);
    QVERIFY2(shown_[0].contains(S("Ez a nyomtato nem lehet alapertelmezett")), qPrintable(shown_[0]));
    QCOMPARE(defaults(), QStringList{S("Alfa")});
    // Gamma stays current, and its cached flag is back to 0, matching the database.
    QCOMPARE(dm->cdsNyomtato->fieldByName(S("NEV")).asString(), S("Gamma"));
    QCOMPARE(dm->cdsNyomtato->fieldByName(S("ALAPERTELMEZETT")).asInteger(), 0);
    // The trigger uses the exception, so the trigger is dropped first.
    exec(S("DROP TRIGGER NYOMTATO_NEM_ALAP"));
    exec(S("DROP EXCEPTION E_NEM_ALAP"));
  }

  void savingTheDefaultClearsTheOthers() {
    // Two defaults left by an earlier program: saving one keeps only it.
    threePrinters();
    // Alfa and Gamma now both carry the flag.
    exec(S("UPDATE NYOMTATO SET ALAPERTELMEZETT = 1 WHERE NEV = 'Gamma'"));
    dm->cdsNyomtato->refresh();
    clickRow(S("Alfa"));
    // The sheet is accepted without changes; the save alone must clear Gamma's flag.
    whenModal("TformNyomtatoAdatlap", [&](QDialog* d) { click(d, "btnOk"); });
    click(list_, "btnModify");
    QCOMPARE(defaults(), QStringList{S("Alfa")});
    QCOMPARE(dm->cdsNyomtato->fieldByName(S("NEV")).asString(), S("Alfa"));
  }

  void characterPrinter() {
    // Removes a Delta row if one exists, so the insert below adds the only one; this slot does not
    // call threePrinters.
    exec(S("DELETE FROM NYOMTATO WHERE NEV = 'Delta'"));
    dm->cdsNyomtato->refresh();
    QString codes, path, lines;
    // Each starts at the opposite of its expected value, so a handler that never ran fails the
    // checks.
    bool continuous = true, charVisible = false, graphVisible = true;
    whenModal("TformNyomtatoAdatlap", [&](QDialog* d) {
      typeText(child<QWidget>(d, "editNev"), S("Delta"));
      // Switching to the character type fills in proposals, which are read below: HP codes, LPT1,
      // "50 sor" and Folyamatos unticked.
      press(d, "radioKarakteres");
      codes = child<QComboBox>(d, "comboVezerlo")->currentText();
      path = child<QLineEdit>(d, "editUtvonal")->text();
      lines = child<QLineEdit>(d, "editSorokszama")->text();
      continuous = child<QCheckBox>(d, "checkFolyamatos")->isChecked();
      charVisible = child<QGroupBox>(d, "gbKarakteres")->isVisible();
      graphVisible = child<QGroupBox>(d, "gbGrafikus")->isVisible();
      // Epson codes.
      auto* combo = child<QComboBox>(d, "comboVezerlo");
      combo->setFocus();
      // Moves the codes from index 0 (HP) to 1, stored as codes 1 and shown as "Epson" when the
      // sheet is opened again.
      QTest::keyClick(combo, Qt::Key_Down);
      click(d, "btnOk");
    });
    click(list_, "btnNew");
    QCOMPARE(codes, S("HP"));
    QCOMPARE(path, S("LPT1"));
    // The edit shows "50 sor", while the database holds the number 50.
    QCOMPARE(lines, S("50 sor"));
    QVERIFY(!continuous);
    QVERIFY(charVisible);
    QVERIFY(!graphVisible);
    QVariantList row;
    QVERIFY(dm->SelectRow(S("SELECT TIPUS, VEZERLOKOD, UTVONAL, SOROKSZAMA FROM NYOMTATO WHERE "
                            "NEV = 'Delta'"),
                          row, 4));
    QCOMPARE(row[0].toInt(), 1);
    QCOMPARE(row[1].toInt(), 1);
    QCOMPARE(row[2].toString(), S("LPT1"));
    QCOMPARE(row[3].toInt(), 50);

    // Back to a graphic printer: no codes, path or page length.
    clickRow(S("Delta"));
    QString codesShown;
    whenModal("TformNyomtatoAdatlap", [&](QDialog* d) {
      codesShown = child<QComboBox>(d, "comboVezerlo")->currentText();
      press(d, "radioGrafikus");
      click(d, "btnOk");
    });
    click(list_, "btnModify");
    QCOMPARE(codesShown, S("Epson"));
    QVERIFY(dm->SelectRow(S("SELECT TIPUS, VEZERLOKOD, UTVONAL, SOROKSZAMA FROM NYOMTATO WHERE "
                            "NEV = 'Delta'"),
                          row, 4));
    // Going back to graphic stores the same empty values as a new graphic printer: codes -1, no
    // path and 0 lines.
    QCOMPARE(row[0].toInt(), 0);
    QCOMPARE(row[1].toInt(), -1);
    QCOMPARE(row[2].toString(), QString());
    QCOMPARE(row[3].toInt(), 0);
  }

  // One sheet serves printer after printer: a character printer's settings
  // do not reach the new printer after it, nor the graphic one after that.
  void sheetShowsEachPrinterAfresh() {
    threePrinters();
    // -2 marks an index that was never read from a combo.
    struct Look {
      bool character = true, graphicShown = false, continuous = false, linesEnabled = true;
      int codes = -2, place = -2;
      QString path;
    };
    // Takes a snapshot of the sheet's state while it is open, so it can be checked after the sheet
    // closes.
    const auto look = [](QDialog* d) {
      Look l;
      l.character = child<QRadioButton>(d, "radioKarakteres")->isChecked();
      l.graphicShown = child<QGroupBox>(d, "gbGrafikus")->isVisible();
      l.continuous = child<QCheckBox>(d, "checkFolyamatos")->isChecked();
      l.linesEnabled = child<QLineEdit>(d, "editSorokszama")->isEnabled();
      l.codes = child<QComboBox>(d, "comboVezerlo")->currentIndex();
      l.place = child<QComboBox>(d, "comboGrafikus")->currentIndex();
      l.path = child<QLineEdit>(d, "editUtvonal")->text();
      return l;
    };
    clickRow(S("Gamma"));
    Look gamma;
    whenModal("TformNyomtatoAdatlap", [&](QDialog* d) {
      gamma = look(d);
      // Escape closes the sheet without saving.
      QTest::keyClick(d, Qt::Key_Escape);
    });
    click(list_, "btnModify");
    // Gamma opens as a character printer with 66 lines, so Folyamatos is unticked and the lines
    // edit is usable.
    QVERIFY(gamma.character && !gamma.continuous && gamma.linesEnabled);
    QCOMPARE(gamma.codes, 1);
    QCOMPARE(gamma.path, S("LPT2"));

    Look fresh;
    QString proposedLines;
    int proposedCodes = -2;
    whenModal("TformNyomtatoAdatlap", [&](QDialog* d) {
      fresh = look(d);
      typeText(child<QWidget>(d, "editNev"), S("Delta"));
      press(d, "radioKarakteres");
      proposedCodes = child<QComboBox>(d, "comboVezerlo")->currentIndex();
      proposedLines = child<QLineEdit>(d, "editSorokszama")->text();
      click(d, "btnOk");
    });
    click(list_, "btnNew");
    // Opened right after Gamma, the new sheet shows graphic values again: Folyamatos ticked, no
    // codes, the first installed printer and an empty path.
    QVERIFY(!fresh.character && fresh.graphicShown && fresh.continuous && !fresh.linesEnabled);
    QCOMPARE(fresh.codes, -1);
    QCOMPARE(fresh.place, 0);
    QCOMPARE(fresh.path, QString());
    // Choosing character on the new sheet proposes codes index 0 and "50 sor", which are saved as
    // codes 0, LPT1 and 50.
    QCOMPARE(proposedCodes, 0);
    QCOMPARE(proposedLines, S("50 sor"));
    QCOMPARE(count(S("SELECT COUNT(*) FROM NYOMTATO WHERE NEV = 'Delta' AND TIPUS = 1 AND "
                     "VEZERLOKOD = 0 AND UTVONAL = 'LPT1' AND SOROKSZAMA = 50")),
             1);

    clickRow(S("Béta"));
    Look beta;
    whenModal("TformNyomtatoAdatlap", [&](QDialog* d) {
      beta = look(d);
      click(d, "btnCancel");
    });
    click(list_, "btnModify");
    // Béta, opened after Delta, shows graphic again; place 2 is shown as combo index 1.
    QVERIFY(!beta.character && beta.graphicShown && beta.continuous && !beta.linesEnabled);
    QCOMPARE(beta.codes, -1);
    QCOMPARE(beta.place, 1);
  }

  void continuousPaper_data() {
    // Ticking Folyamatos stores 0 lines; typing 72 stores 72.
    QTest::addColumn<bool>("tick");
    QTest::addColumn<int>("stored");
    QTest::newRow("Folyamatos ticked") << true << 0;
    QTest::newRow("page length typed") << false << 72;
  }
  void continuousPaper() {
    QFETCH(bool, tick);
    QFETCH(int, stored);
    threePrinters();
    clickRow(S("Gamma"));
    bool startTicked = true, editEnabled = false, labelEnabled = false;
    whenModal("TformNyomtatoAdatlap", [&](QDialog* d) {
      auto* check = child<QCheckBox>(d, "checkFolyamatos");
      startTicked = check->isChecked();
      auto* edit = child<QLineEdit>(d, "editSorokszama");
      if (tick) {
        check->setFocus();
        QTest::keyClick(check, Qt::Key_Space);
      } else {
        edit->setFocus();
        // Selecting all makes the typed "72" replace the shown text instead of being added to it.
        edit->selectAll();
        typeText(edit, S("72"));
      }
      // Read after the change: ticking Folyamatos disables both the edit and its label.
      editEnabled = edit->isEnabled();
      labelEnabled = child<QLabel>(d, "labelSorokszama")->isEnabled();
      click(d, "btnOk");
    });
    click(list_, "btnModify");
    QVERIFY(!startTicked);  // 66 lines
    QCOMPARE(editEnabled, !tick);
    QCOMPARE(labelEnabled, !tick);
    QCOMPARE(count(S("SELECT SOROKSZAMA FROM NYOMTATO WHERE NEV = 'Gamma'")), stored);
  }

  void installedPrinterPlace_data() {
    QTest::addColumn<int>("place");
    QTest::addColumn<int>("shownIndex");
    QTest::addColumn<int>("stored");
    // The shown index is the place minus one (2 to 1). A place past the two offered printers (5),
    // or 0, shows no selection and is saved as 0.
    QTest::newRow("second") << 2 << 1 << 2;
    QTest::newRow("beyond the list") << 5 << -1 << 0;
    QTest::newRow("none") << 0 << -1 << 0;
  }
  void installedPrinterPlace() {
    QFETCH(int, place);
    QFETCH(int, shownIndex);
    QFETCH(int, stored);
    threePrinters();
    // The place is put into the SQL text as an integer.
    exec(QStringLiteral("UPDATE NYOMTATO SET BELSOSORSZAM = %1 WHERE NEV = 'Béta'").arg(place));
    dm->cdsNyomtato->refresh();
    clickRow(S("Béta"));
    int shown = -2;
    whenModal("TformNyomtatoAdatlap", [&](QDialog* d) {
      shown = child<QComboBox>(d, "comboGrafikus")->currentIndex();
      click(d, "btnOk");
    });
    click(list_, "btnModify");
    QCOMPARE(shown, shownIndex);
    QCOMPARE(count(S("SELECT BELSOSORSZAM FROM NYOMTATO WHERE NEV = 'Béta'")), stored);
  }

  void printerNameFromTheInstalledList() {
    threePrinters();
    clickRow(S("Béta"));
    QString typedName;
    whenModal("TformNyomtatoAdatlap", [&](QDialog* d) {
      auto* combo = child<QComboBox>(d, "comboGrafikus");
      combo->setFocus();
      QTest::keyClick(combo, Qt::Key_Down);  // "Címkenyomtató"
      // The action must be a child of the combo and also in its action list, where a context menu
      // can reach it.
      auto* action = combo->findChild<QAction*>(S("Ezlegyenanyomtatneve1"));
      QVERIFY(action);
      QCOMPARE(action->text(), S("Ez legyen a nyomtató neve"));
      QVERIFY(combo->actions().contains(action));
      // Copies the selected installed printer's name into the name edit; saving stores its place,
      // 2, as well.
      action->trigger();
      typedName = child<QLineEdit>(d, "editNev")->text();
      click(d, "btnOk");
    });
    click(list_, "btnModify");
    QCOMPARE(typedName, S("Címkenyomtató"));
    QCOMPARE(count(S("SELECT COUNT(*) FROM NYOMTATO WHERE NEV = 'Címkenyomtató' AND BELSOSORSZAM = 2")),
             1);
  }

  // An installed printer whose name is longer than the name column (60)
  // is not made the name cut short: the user is told as when typing too
  // much, and the name stays as it was.
  void printerNameLongerThanTheColumn() {
    threePrinters();
    const QString longName =
        S("HP LaserJet Pro MFP M428fdw (Emeleti iroda, 2. szint, közös nyomtatósor)");
    // Guards that the name really exceeds the 60-character column, so the test checks something.
    QVERIFY(longName.size() > 60);
    const auto installed = TformNyomtatoAdatlap::printerNames;
    TformNyomtatoAdatlap::printerNames = [longName] { return QStringList{S("Irodai lézer"), longName}; };
    DataErrors told;
    // Puts the shared hook back when the slot ends, even if a check returns early.
    const auto restore = qScopeGuard([&] { TformNyomtatoAdatlap::printerNames = installed; });
    clickRow(S("Béta"));
    QString shownName;
    whenModal("TformNyomtatoAdatlap", [&](QDialog* d) {
      auto* combo = child<QComboBox>(d, "comboGrafikus");
      combo->setFocus();
      QTest::keyClick(combo, Qt::Key_Down);
      QCOMPARE(combo->currentText(), longName);
      combo->findChild<QAction*>(S("Ezlegyenanyomtatneve1"))->trigger();
      shownName = child<QLineEdit>(d, "editNev")->text();
      click(d, "btnOk");
    });
    click(list_, "btnModify");
    // Exactly one too-long message is given for the 60-character name column. The name stays Béta,
    // but the place chosen in the combo, 2, is still saved.
    QCOMPARE(told.messages, QStringList{platform::TooLongText(S("Nyomtató neve"), 60)});
    QCOMPARE(shownName, S("Béta"));
    QCOMPARE(count(S("SELECT COUNT(*) FROM NYOMTATO WHERE NEV = 'Béta' AND BELSOSORSZAM = 2")), 1);
    // No shortened form of the long name is stored.
    QCOMPARE(count(S("SELECT COUNT(*) FROM NYOMTATO WHERE NEV STARTING WITH 'HP'")), 0);
  }

  void cancelChangesNothing() {
    threePrinters();
    clickRow(S("Gamma"));
    whenModal("TformNyomtatoAdatlap", [&](QDialog* d) {
      // The name edit and the type are changed, then Cancel throws the changes away.
      typeText(child<QWidget>(d, "editNev"), S("X"));
      press(d, "radioGrafikus");
      click(d, "btnCancel");
    });
    click(list_, "btnModify");
    QVariantList row;
    QVERIFY(dm->SelectRow(S("SELECT NEV, TIPUS, VEZERLOKOD, UTVONAL, SOROKSZAMA FROM NYOMTATO "
                            "WHERE NEV = 'Gamma'"),
                          row, 5));
    QCOMPARE(row[1].toInt(), 1);
    QCOMPARE(row[2].toInt(), 1);
    QCOMPARE(row[3].toString(), S("LPT2"));
    QCOMPARE(row[4].toInt(), 66);
    // The cached current row also keeps Gamma's stored type.
    QCOMPARE(dm->cdsNyomtato->fieldByName(S("NEV")).asString(), S("Gamma"));
    QCOMPARE(dm->cdsNyomtato->fieldByName(S("TIPUS")).asInteger(), 1);
  }

  void deleteAsks_data() {
    QTest::addColumn<bool>("yes");
    QTest::addColumn<bool>("byKey");
    // There is no row for answering no through the keypad.
    QTest::newRow("Igen, button") << true << false;
    QTest::newRow("Nem, button") << false << false;
    QTest::newRow("Igen, keypad minus") << true << true;
  }
  void deleteAsks() {
    QFETCH(bool, yes);
    QFETCH(bool, byKey);
    threePrinters();
    clickRow(S("Alfa"));
    // Set before the delete, so the confirmation interceptor returns it.
    answer_ = yes;
    if (byKey) {
      grid()->setFocus();
      // Keypad minus in the grid deletes through the same confirmation as the button.
      QTest::keyClick(grid(), Qt::Key_Minus, Qt::KeypadModifier);
    } else {
      click(list_, "btnDelete");
    }
    QCOMPARE(asked_, QStringList{S("Biztos, hogy törli a nyomtatót?|Alfa")});
    QCOMPARE(count(S("SELECT COUNT(*) FROM NYOMTATO WHERE NEV = 'Alfa'")), yes ? 0 : 1);
    // Deleting the default leaves none.
    QCOMPARE(defaults(), yes ? QStringList{} : QStringList{S("Alfa")});
  }

  void keys() {
    threePrinters();
    // Typing in the grid searches by name.
    grid()->setFocus();
    child<QLineEdit>(list_, "editKeres")->clear();
    // Sent as plain text characters with no key code, so the grid receives typed letters. Each one
    // is added to the search box, and the current row moves to the matching printer.
    for (const QChar ch : S("gam"))
      QTest::sendKeyEvent(QTest::Click, grid(), Qt::Key_unknown, QString(ch), Qt::NoModifier);
    QCOMPARE(child<QLineEdit>(list_, "editKeres")->text(), S("gam"));
    QCOMPARE(dm->cdsNyomtato->fieldByName(S("NEV")).asString(), S("Gamma"));

    // Enter modifies, from the grid and from the search box.
    int sheets = 0;
    whenModal("TformNyomtatoAdatlap", [&](QDialog* d) {
      ++sheets;
      click(d, "btnCancel");
    });
    QTest::keyClick(grid(), Qt::Key_Return);
    auto* keres = child<QLineEdit>(list_, "editKeres");
    // After the sheet closes, the window is made active again before focusing the search box.
    // QTRY_COMPARE waits because the focus change arrives later.
    list_->activateWindow();  // back from the sheet
    QVERIFY(QTest::qWaitForWindowActive(list_));
    keres->setFocus();
    QTRY_COMPARE(QApplication::focusWidget(), static_cast<QWidget*>(keres));
    whenModal("TformNyomtatoAdatlap", [&](QDialog* d) {
      ++sheets;
      click(d, "btnCancel");
    });
    QTest::keyClick(keres, Qt::Key_Return);
    QCOMPARE(sheets, 2);

    // Keypad plus in the search box is text; in the grid it adds.
    list_->activateWindow();  // back from the sheet
    QVERIFY(QTest::qWaitForWindowActive(list_));
    keres->setFocus();
    QTRY_COMPARE(QApplication::focusWidget(), static_cast<QWidget*>(keres));
    // In the search box, keypad plus becomes a "+" after "gam".
    QTest::keyClick(keres, Qt::Key_Plus, Qt::KeypadModifier);
    QCOMPARE(keres->text(), S("gam+"));
    grid()->setFocus();
    whenModal("TformNyomtatoAdatlap", [&](QDialog* d) {
      typeText(child<QWidget>(d, "editNev"), S("Delta"));
      click(d, "btnOk");
    });
    // In the grid, keypad plus opens a new sheet. Delta is saved without the flag because Alfa is
    // already default.
    QTest::keyClick(grid(), Qt::Key_Plus, Qt::KeypadModifier);
    QCOMPARE(count(S("SELECT COUNT(*) FROM NYOMTATO WHERE NEV = 'Delta' AND ALAPERTELMEZETT = 0")),
             1);
    // None of these keys asks for confirmation.
    QVERIFY(asked_.isEmpty());
  }

  void escCloses() {
    // The window is hidden so Execute can run it modally; the handler receives it as a dialog.
    list_->hide();
    bool closed = false;
    whenModal("TformNyomtato", [&](QDialog* d) {
      QTest::keyClick(child<QWidget>(d, "gridNyomtato"), Qt::Key_Escape);
      // Read right after Escape, while the modal loop is still active.
      closed = !d->isVisible();
    });
    list_->Execute();
    QVERIFY(closed);
    // Leaves the list shown, as initTestCase did.
    list_->show();
    QVERIFY(QTest::qWaitForWindowExposed(list_));
  }
};

// QTEST_MAIN supplies main and runs the slots in declaration order. The moc include below is
// needed because the Q_OBJECT class is declared in this .cpp file.
QTEST_MAIN(TestNyomtato)
#include "tst_nyomtato.moc"
