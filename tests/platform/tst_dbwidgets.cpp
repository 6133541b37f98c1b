// The data-aware widgets of the platform layer over a client dataset of the
// sample database: what they show as the cursor moves, what a user's edit
// writes (and when it writes nothing), and the grid's cursor in both
// directions.

#include <QClipboard>
#include <QDialog>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QPlainTextEdit>
#include <QRadioButton>
#include <QScrollBar>
#include <QSignalSpy>
#include <QStandardItemModel>
#include <QStyle>
#include <QWheelEvent>
#include <QVBoxLayout>
#include <QtTest>

#include "ClientDataSet.h"
#include "DBCheckBox.h"
#include "DBControl.h"
#include "DataErrors.h"
#include "DBEdit.h"
#include "DBGrid.h"
#include "DBMemo.h"
#include "DBRadioGroup.h"
#include "FrozenColumns.h"
#include "SampleDb.h"
#include "ModalTest.h"

using namespace platform;

namespace {
const QString kConn = QStringLiteral("tst_dbwidgets");

// Clients in the order of their ids (rows of the sample script).
void declareClients(ClientDataSet& ds) {
  ds.setConnectionName(kConn);
  ds.setCommandText(QStringLiteral("SELECT * FROM UGYFEL ORDER BY ID_UGYFEL"));
  ds.addField(FieldDef::int32("ID_UGYFEL").hidden().key());
  ds.addField(FieldDef::text("NEV", 40).label("Név"));
  ds.addField(FieldDef::text("TAJSZAM", 12).label("TAJ szám"));
  ds.addField(FieldDef::date("BELEPES").label("Belépés").format("yyyy.MM.dd."));
  ds.addField(FieldDef::int16("NEME").label("Neme").hidden());
  ds.addField(FieldDef::int16("STATUS").label("Támogatás").hidden());
  ds.addField(FieldDef::float64("MENNYISEG").label("Időtartam").format("#0 perc").notNegative());
  ds.addField(FieldDef::text("ORSZAG", 20).hidden());
  ds.addField(FieldDef::text("COMMENT", 200).hidden());
}

bool gotoClient(ClientDataSet& ds, int id) {
  return ds.locate(QStringLiteral("ID_UGYFEL"), id);
}

// Gives the widget a shown, active window and the keyboard focus.
void focusIn(QWidget* w) {
  w->window()->show();
  QVERIFY(QTest::qWaitForWindowExposed(w->window()));
  w->window()->activateWindow();
  w->setFocus(Qt::OtherFocusReason);
  QTRY_VERIFY(w->hasFocus());
}

// A control that refuses texts beyond a column's size, of one of the three
// kinds, laid out on `host`: a bound edit ("edit": NEV, VARCHAR(40), named
// by its field's label "Név"), a bound memo ("memo": COMMENT, VARCHAR(200),
// named by its label "Megjegyzés:") or a plain edit limited to 40 ("plain",
// named "Új név").
struct LimitedControl {
  QWidget* control = nullptr;
  int limit = 0;
  QString name;                  // as the messages call it
  QString field;                 // the bound field; empty for the plain edit
  std::function<QString()> shown;
};

LimitedControl MakeLimitedControl(const QString& kind, ClientDataSet& ds, QWidget* host) {
  LimitedControl c;
  auto* layout = new QVBoxLayout(host);
  if (kind == u"edit") {
    auto* e = new DBEdit(host);
    e->setDataSet(&ds);
    e->setDataField(QStringLiteral("NEV"));
    c = {e, 40, QStringLiteral("Név"), QStringLiteral("NEV"), [e] { return e->text(); }};
  } else if (kind == u"memo") {
    auto* label = new QLabel(QStringLiteral("Megjegyzés:"), host);
    layout->addWidget(label);
    auto* m = new DBMemo(host);
    m->setDataSet(&ds);
    m->setDataField(QStringLiteral("COMMENT"));  // no label of its own
    label->setBuddy(m);
    c = {m, 200, QStringLiteral("Megjegyzés"), QStringLiteral("COMMENT"),
         [m] { return m->toPlainText(); }};
  } else {
    auto* e = new QLineEdit(host);
    e->setAccessibleName(QStringLiteral("Új név"));
    e->setMaxLength(40);
    RefuseTooLongText(e);
    c = {e, 40, QStringLiteral("Új név"), QString(), [e] { return e->text(); }};
  }
  layout->addWidget(c.control);
  return c;
}

}  // namespace

class TestDBWidgets : public QObject {
  Q_OBJECT

 private:
  sampledb::Fixture fx_;

 private slots:
  void initTestCase() {
    QLocale::setDefault(QLocale(QLocale::Hungarian, QLocale::Hungary));
    QString err;
    QVERIFY2(fx_.init(&err), qPrintable(err));
  }
  void init() { QVERIFY(fx_.open(kConn).isOpen()); }
  void cleanup() { sampledb::Fixture::close(kConn); }

  // ---- DBEdit ---------------------------------------------------------

  // The field's size is the limit of the text; the edit itself never cuts
  // (its own maxLength stays unlimited).
  void editTextLimitFromTheField_data() {
    QTest::addColumn<QString>("field");
    QTest::addColumn<int>("limit");
    QTest::newRow("VARCHAR(40)") << "NEV" << 40;
    QTest::newRow("VARCHAR(12)") << "TAJSZAM" << 12;
    QTest::newRow("number: no limit") << "MENNYISEG" << 0;
  }
  void editTextLimitFromTheField() {
    QFETCH(QString, field);
    QFETCH(int, limit);
    ClientDataSet ds;
    declareClients(ds);
    ds.open();
    DBEdit edit;
    edit.setDataSet(&ds);
    edit.setDataField(field);
    QCOMPARE(TextLimit(&edit), limit);
    QCOMPARE(edit.maxLength(), 32767);
  }

  // A text longer than its field holds, typed or pasted, into a bound
  // edit, a bound memo or a plain edit limited to a column's size: nothing
  // of the input that does not fit goes in (no text is stored cut short),
  // and the user is told, naming the field and its size.
  void tooLongTextRefusedNotCut_data() {
    QTest::addColumn<QString>("control");
    QTest::addColumn<bool>("paste");
    QTest::newRow("edit, typed") << "edit" << false;
    QTest::newRow("edit, pasted") << "edit" << true;
    QTest::newRow("memo, typed") << "memo" << false;
    QTest::newRow("memo, pasted") << "memo" << true;
    QTest::newRow("plain edit, typed") << "plain" << false;
    QTest::newRow("plain edit, pasted") << "plain" << true;
  }
  void tooLongTextRefusedNotCut() {
    QFETCH(QString, control);
    QFETCH(bool, paste);
    DataErrors errors;
    ClientDataSet ds;
    declareClients(ds);
    ds.open();
    QWidget host;
    const auto [w, limit, name, field, shown] = MakeLimitedControl(control, ds, &host);
    if (control == u"plain") {
      QCOMPARE(static_cast<QLineEdit*>(w)->maxLength(), 32767);
      QCOMPARE(TextLimit(w), 40);
    }
    const QString told =
        QStringLiteral("%1: legfeljebb %2 karakter fér el, ennél hosszabb szöveg nem írható be!")
            .arg(name)
            .arg(limit);
    focusIn(w);
    ds.edit();
    // Filled up to the limit but for three characters, then one word more.
    const QString before = QString(limit - 3, u'a');
    QTest::keyClick(w, Qt::Key_A, Qt::ControlModifier);
    QTest::keyClicks(w, before);
    QCOMPARE(shown(), before);
    QVERIFY(errors.messages.isEmpty());
    if (paste) {
      QApplication::clipboard()->setText(QStringLiteral(" */ vége"));
      QTest::keyClick(w, Qt::Key_Insert, Qt::ShiftModifier);
      QCOMPARE(errors.messages, QStringList{told});
      QCOMPARE(shown(), before);  // nothing of the paste
    } else {
      QTest::keyClicks(w, QStringLiteral("bcde"));
      QCOMPARE(errors.messages, QStringList{told});  // the fourth key
      QCOMPARE(shown(), before + QStringLiteral("bcd"));
    }
    if (!field.isEmpty()) QCOMPARE(ds.fieldByName(field).asString(), shown());
    // Typing goes on where it stopped.
    QTest::keyClick(w, Qt::Key_Backspace);
    QTest::keyClicks(w, QStringLiteral("z"));
    QVERIFY(shown().endsWith(u'z'));
    QCOMPARE(shown().size(), paste ? limit - 3 : limit);
    ds.cancel();
  }

  // The same rule for a text the program itself is about to put into a
  // limited control (a file's name, a printer's name): it fits up to the
  // limit; beyond it the user is told exactly as for typing, naming the
  // control as typing does (a bound edit by its field's label).
  void programTextTooLongIsTold_data() {
    QTest::addColumn<QString>("control");
    QTest::newRow("edit") << "edit";
    QTest::newRow("memo") << "memo";
    QTest::newRow("plain edit") << "plain";
  }
  void programTextTooLongIsTold() {
    QFETCH(QString, control);
    DataErrors errors;
    ClientDataSet ds;
    declareClients(ds);
    ds.open();
    QWidget host;
    const auto [w, limit, name, field, shown] = MakeLimitedControl(control, ds, &host);
    QVERIFY(TextFits(w, limit));
    QVERIFY(!TextFits(w, limit + 1));
    QVERIFY(TextFitsOrTell(w, QString(limit, u'x')));
    QVERIFY(errors.messages.isEmpty());
    QVERIFY(!TextFitsOrTell(w, QString(limit + 1, u'x')));
    QCOMPARE(errors.messages, QStringList{TooLongText(name, limit)});
    // a control without a limit takes any text
    QLineEdit free(&host);
    QVERIFY(TextFitsOrTell(&free, QString(100000, u'x')));
    QCOMPARE(errors.messages.size(), 1);
  }

  void editFollowsTheCursor() {
    ClientDataSet ds;
    declareClients(ds);
    DBEdit edit;
    edit.setDataField(QStringLiteral("NEV"));
    edit.setDataSet(&ds);
    QCOMPARE(edit.text(), QString());  // closed
    ds.open();
    QCOMPARE(edit.text(), QStringLiteral("Pál Péter"));
    ds.next();
    QCOMPARE(edit.text(), QStringLiteral("Ödön Ede"));
    QVERIFY(gotoClient(ds, 9));  // NULL name
    QCOMPARE(edit.text(), QString());
    ds.last();
    QCOMPARE(edit.text(), QStringLiteral("Pál Péter"));
    // a change made in code shows too
    ds.edit();
    ds.fieldByName("NEV").setValue(QStringLiteral("Péterfy Pál"));
    QCOMPARE(edit.text(), QStringLiteral("Péterfy Pál"));
    ds.cancel();
    QCOMPARE(edit.text(), QStringLiteral("Pál Péter"));
    ds.close();
    QCOMPARE(edit.text(), QString());
  }

  void editTypingWritesOnlyInEditState() {
    ClientDataSet ds;
    declareClients(ds);
    ds.open();
    QVERIFY(gotoClient(ds, 2));
    DBEdit edit;
    edit.setDataSet(&ds);
    edit.setDataField(QStringLiteral("NEV"));
    focusIn(&edit);

    // browsing: the edit takes no typing and the row stays
    QTest::keyClick(&edit, Qt::Key_End);
    QTest::keyClicks(&edit, QStringLiteral("x"));
    QCOMPARE(edit.text(), QStringLiteral("Ödön Ede"));
    QCOMPARE(ds.fieldByName("NEV").asString(), QStringLiteral("Ödön Ede"));
    QCOMPARE(ds.state(), ClientDataSet::State::Browse);

    // editing: every keystroke goes into the field
    ds.edit();
    QVERIFY(!edit.isReadOnly());
    QTest::keyClick(&edit, Qt::Key_End);
    QTest::keyClicks(&edit, QStringLiteral("n"));
    QCOMPARE(ds.fieldByName("NEV").asString(), QStringLiteral("Ödön Eden"));
    QTest::keyClick(&edit, Qt::Key_Backspace);
    typeText(&edit, QStringLiteral("ké"));
    QCOMPARE(ds.fieldByName("NEV").asString(), QStringLiteral("Ödön Edeké"));
    // a text set in code is not an edit: nothing is written
    edit.setText(QStringLiteral("Kódból"));
    QCOMPARE(ds.fieldByName("NEV").asString(), QStringLiteral("Ödön Edeké"));
    // clearing the text makes the field NULL
    edit.selectAll();
    QTest::keyClick(&edit, Qt::Key_Delete);
    QVERIFY(ds.fieldByName("NEV").isNull());
    typeText(&edit, QStringLiteral("Új Név"));
    ds.post();
    QCOMPARE(ds.fieldByName("NEV").asString(), QStringLiteral("Új Név"));
    QVERIFY(edit.isReadOnly());
    // the size of the column limits the typing: each key beyond it is
    // refused and told
    DataErrors errors;
    ds.edit();
    edit.selectAll();
    QTest::keyClicks(&edit, QString(45, u'a'));
    QCOMPARE(ds.fieldByName("NEV").asString(), QString(40, u'a'));
    QCOMPARE(errors.messages.size(), 5);
    ds.cancel();
    QCOMPARE(edit.text(), QStringLiteral("Új Név"));
  }

  void editNumberWrittenOnEnter() {
    DataErrors errors;
    ClientDataSet ds;
    declareClients(ds);
    ds.open();  // client 1: 10.5 minutes
    DBEdit edit;
    edit.setDataSet(&ds);
    edit.setDataField(QStringLiteral("MENNYISEG"));
    QCOMPARE(edit.text(), QStringLiteral("11 perc"));  // display format without the focus
    focusIn(&edit);
    QCOMPARE(edit.text(), QStringLiteral("10,5"));     // plain text for editing
    ds.edit();
    edit.selectAll();
    QTest::keyClicks(&edit, QStringLiteral("12,25"));
    QCOMPARE(ds.fieldByName("MENNYISEG").asFloat(), 10.5);  // not yet
    QTest::keyClick(&edit, Qt::Key_Return);
    QCOMPARE(ds.fieldByName("MENNYISEG").asFloat(), 12.25);
    // a text that is no number is refused: the field keeps its value, the
    // text stays as typed to be corrected, and the edit holds the refusal
    // for the form, which names it before it acts on the row
    edit.selectAll();
    QTest::keyClicks(&edit, QStringLiteral("sok"));
    QTest::keyClick(&edit, Qt::Key_Return);
    QCOMPARE(ds.fieldByName("MENNYISEG").asFloat(), 12.25);
    QCOMPARE(edit.text(), QStringLiteral("sok"));
    QCOMPARE(RefusedInput(&edit), QStringLiteral("Időtartam: „sok” nem szám!"));
    // leaving the edit keeps it so
    QLineEdit other;
    other.show();
    other.activateWindow();
    other.setFocus();
    QTRY_VERIFY(other.hasFocus());
    QCOMPARE(edit.text(), QStringLiteral("sok"));
    QCOMPARE(ds.fieldByName("MENNYISEG").asFloat(), 12.25);
    QVERIFY(!RefusedInput(&edit).isEmpty());
    focusIn(&edit);
    QCOMPARE(edit.text(), QStringLiteral("sok"));
    // a negative number for a field that takes none, a number beyond the
    // column: refused the same way
    edit.selectAll();
    QTest::keyClicks(&edit, QStringLiteral("-3"));
    QTest::keyClick(&edit, Qt::Key_Return);
    QCOMPARE(RefusedInput(&edit), QStringLiteral("Időtartam: a megadott szám nem lehet negatív!"));
    QCOMPARE(ds.fieldByName("MENNYISEG").asFloat(), 12.25);
    // corrected, it is written and the refusal is gone
    edit.selectAll();
    QTest::keyClicks(&edit, QStringLiteral("30"));
    QTest::keyClick(&edit, Qt::Key_Return);
    QCOMPARE(ds.fieldByName("MENNYISEG").asFloat(), 30.0);
    QCOMPARE(RefusedInput(&edit), QString());
    QCOMPARE(errors.messages, QStringList());  // the form tells, not the edit
    // a row shown again (cancelled) drops what was refused
    edit.selectAll();
    QTest::keyClicks(&edit, QStringLiteral("x"));
    QTest::keyClick(&edit, Qt::Key_Return);
    QVERIFY(!RefusedInput(&edit).isEmpty());
    ds.cancel();
    QCOMPARE(RefusedInput(&edit), QString());
    QCOMPARE(edit.text(), QStringLiteral("10,5"));
  }

  // A whole-number field: a number beyond its column or with a fraction is
  // refused, not rounded or wrapped.
  void editWholeNumberRefusals_data() {
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QString>("refusal");
    QTest::newRow("beyond SMALLINT") << "40000"
                                     << "Neme: a megadott szám túl nagy, legfeljebb 32\u00a0767 lehet!";
    QTest::newRow("below SMALLINT") << "-40000"
                                    << "Neme: a megadott szám túl kicsi, legalább -32\u00a0768 lehet!";
    QTest::newRow("a fraction") << "1,5" << "Neme: csak egész szám adható meg!";
    QTest::newRow("letters after digits") << "12a" << "Neme: „12a” nem szám!";
    QTest::newRow("within") << "-7" << "";
  }
  void editWholeNumberRefusals() {
    QFETCH(QString, typed);
    QFETCH(QString, refusal);
    DataErrors errors;
    ClientDataSet ds;
    declareClients(ds);
    ds.open();
    DBEdit edit;
    edit.setDataSet(&ds);
    edit.setDataField(QStringLiteral("NEME"));
    focusIn(&edit);
    const QVariant before = ds.fieldByName("NEME").value();
    ds.edit();
    edit.selectAll();
    QTest::keyClicks(&edit, typed);
    QTest::keyClick(&edit, Qt::Key_Return);
    QCOMPARE(RefusedInput(&edit), refusal);
    if (refusal.isEmpty()) {
      QCOMPARE(ds.fieldByName("NEME").asInteger(), typed.toInt());
    } else {
      QCOMPARE(ds.fieldByName("NEME").value(), before);
      QCOMPARE(edit.text(), typed);
    }
    QCOMPARE(errors.messages, QStringList());
    ds.cancel();
  }

  // ---- DBMemo ---------------------------------------------------------

  void memoFollowsAndWrites() {
    ClientDataSet ds;
    declareClients(ds);
    ds.open();
    DBMemo memo;
    memo.setDataSet(&ds);
    memo.setDataField(QStringLiteral("COMMENT"));
    QCOMPARE(memo.maxLength(), 200);
    QCOMPARE(memo.toPlainText(), QStringLiteral("idő: 10:30"));
    ds.next();
    QCOMPARE(memo.toPlainText(), QString());
    QSignalSpy edited(&memo, &DBMemo::edited);
    focusIn(&memo);

    QTest::keyClicks(&memo, QStringLiteral("semmi"));  // browsing
    QCOMPARE(memo.toPlainText(), QString());
    QVERIFY(ds.fieldByName("COMMENT").isNull());

    ds.edit();
    typeText(&memo, QStringLiteral("első"));
    QTest::keyClick(&memo, Qt::Key_Return);
    typeText(&memo, QStringLiteral("második"));
    QCOMPARE(ds.fieldByName("COMMENT").asString(), QStringLiteral("első\nmásodik"));
    QCOMPARE(edited.count(), 12);  // one per key
    memo.setPlainText(QStringLiteral("kódból"));  // not the user's
    QCOMPARE(ds.fieldByName("COMMENT").asString(), QStringLiteral("első\nmásodik"));
    QCOMPARE(edited.count(), 12);  // one per key
    // no more than the column holds: each key beyond it is refused and told
    DataErrors errors;
    memo.selectAll();
    QTest::keyClicks(&memo, QString(210, u'x'));
    QCOMPARE(ds.fieldByName("COMMENT").asString(), QString(200, u'x'));
    QCOMPARE(errors.messages.size(), 10);
    ds.cancel();
    QCOMPARE(memo.toPlainText(), QString());
  }

  // ---- DBCheckBox ------------------------------------------------------

  void checkBoxShowsTheField_data() {
    QTest::addColumn<int>("client");
    QTest::addColumn<int>("state");
    QTest::newRow("STATUS 1") << 2 << int(Qt::Checked);
    QTest::newRow("STATUS 0") << 1 << int(Qt::Unchecked);
    QTest::newRow("STATUS NULL") << 3 << int(Qt::PartiallyChecked);
    QTest::newRow("STATUS 2: neither") << 4 << int(Qt::PartiallyChecked);
  }
  void checkBoxShowsTheField() {
    QFETCH(int, client);
    QFETCH(int, state);
    ClientDataSet ds;
    declareClients(ds);
    ds.open();
    DBCheckBox box(QStringLiteral("Támogatott"));
    box.setDataSet(&ds);
    box.setDataField(QStringLiteral("STATUS"));
    box.setValueChecked(1);
    box.setValueUnchecked(0);
    QVERIFY(gotoClient(ds, client));
    QCOMPARE(int(box.checkState()), state);
  }

  void checkBoxClickWritesInEditStateOnly() {
    ClientDataSet ds;
    declareClients(ds);
    ds.open();
    QVERIFY(gotoClient(ds, 2));  // STATUS 1
    DBCheckBox box(QStringLiteral("Támogatott"));
    box.setDataSet(&ds);
    box.setDataField(QStringLiteral("STATUS"));
    box.setValueChecked(1);
    box.setValueUnchecked(0);
    box.show();
    QVERIFY(QTest::qWaitForWindowExposed(&box));
    QSignalSpy edited(&box, &DBCheckBox::edited);

    QTest::mouseClick(&box, Qt::LeftButton);  // browsing
    QCOMPARE(box.checkState(), Qt::Checked);
    QCOMPARE(ds.fieldByName("STATUS").asInteger(), 1);
    QCOMPARE(edited.count(), 0);

    ds.edit();
    QTest::mouseClick(&box, Qt::LeftButton);
    QCOMPARE(box.checkState(), Qt::Unchecked);
    QCOMPARE(ds.fieldByName("STATUS").asInteger(), 0);
    QTest::keyClick(&box, Qt::Key_Space);
    QCOMPARE(box.checkState(), Qt::Checked);
    QCOMPARE(ds.fieldByName("STATUS").asInteger(), 1);
    QCOMPARE(edited.count(), 2);
    ds.post();

    // a NULL field: the first click ticks
    QVERIFY(gotoClient(ds, 3));
    QCOMPARE(box.checkState(), Qt::PartiallyChecked);
    ds.edit();
    QTest::mouseClick(&box, Qt::LeftButton);
    QCOMPARE(box.checkState(), Qt::Checked);
    QCOMPARE(ds.fieldByName("STATUS").asInteger(), 1);
    ds.cancel();
    QCOMPARE(box.checkState(), Qt::PartiallyChecked);
  }

  // ---- DBRadioGroup ----------------------------------------------------

  void radioGroupIndexAndValue() {
    ClientDataSet ds;
    declareClients(ds);
    ds.open();
    DBRadioGroup group(QStringLiteral("Támogatás"));
    group.setItems({QStringLiteral("nincs"), QStringLiteral("van"), QStringLiteral("szünetel")});
    group.setDataSet(&ds);
    group.setDataField(QStringLiteral("STATUS"));
    group.show();
    QVERIFY(QTest::qWaitForWindowExposed(&group));
    QSignalSpy edited(&group, &DBRadioGroup::edited);

    QCOMPARE(group.itemIndex(), 0);  // client 1: STATUS 0
    QVERIFY(gotoClient(ds, 4));
    QCOMPARE(group.itemIndex(), 2);
    QVERIFY(gotoClient(ds, 3));      // NULL: no button
    QCOMPARE(group.itemIndex(), -1);

    QTest::mouseClick(group.button(1), Qt::LeftButton);  // browsing
    QCOMPARE(group.itemIndex(), -1);
    QVERIFY(ds.fieldByName("STATUS").isNull());

    ds.edit();
    QTest::mouseClick(group.button(1), Qt::LeftButton);
    QCOMPARE(group.itemIndex(), 1);
    QCOMPARE(ds.fieldByName("STATUS").asInteger(), 1);
    QTest::mouseClick(group.button(1), Qt::LeftButton);  // again: stays chosen
    QCOMPARE(group.itemIndex(), 1);
    QTest::mouseClick(group.button(2), Qt::LeftButton);
    QCOMPARE(ds.fieldByName("STATUS").asInteger(), 2);
    QCOMPARE(edited.count(), 3);
    QCOMPARE(edited.last().first().toInt(), 2);
    group.setItemIndex(0);  // in code: nothing written
    QCOMPARE(ds.fieldByName("STATUS").asInteger(), 2);
    QCOMPARE(edited.count(), 3);
    ds.cancel();
    QCOMPARE(group.itemIndex(), -1);
  }

  void radioGroupWithValues() {
    ClientDataSet ds;
    declareClients(ds);
    ds.open();
    DBRadioGroup group;
    group.setItems({QStringLiteral("hazai"), QStringLiteral("osztrák")});
    group.setValues({QStringLiteral("Magyarország"), QStringLiteral("Ausztria")});
    group.setDataSet(&ds);
    group.setDataField(QStringLiteral("ORSZAG"));
    QCOMPARE(group.itemIndex(), 0);
    QVERIFY(gotoClient(ds, 6));
    QCOMPARE(group.itemIndex(), 1);
    ds.edit();
    group.show();
    QVERIFY(QTest::qWaitForWindowExposed(&group));
    QTest::mouseClick(group.button(0), Qt::LeftButton);
    QCOMPARE(ds.fieldByName("ORSZAG").asString(), QStringLiteral("Magyarország"));
    ds.cancel();
  }

  // ---- DBGrid ---------------------------------------------------------

  void gridColumnsFromTheFields() {
    ClientDataSet ds;
    declareClients(ds);
    ds.open();
    DBGrid grid;
    grid.setDataSet(&ds);
    // visible fields only: NEV, TAJSZAM, BELEPES, MENNYISEG
    QCOMPARE(grid.model()->columnCount(), 4);
    QCOMPARE(grid.model()->headerData(1, Qt::Horizontal).toString(), QStringLiteral("TAJ szám"));
    const int zero = grid.fontMetrics().horizontalAdvance(u'0');
    QVERIFY(grid.columnWidth(0) >= 40 * zero);  // NEV: 40 characters
    QVERIFY(grid.columnWidth(0) < 42 * zero);
    QVERIFY(grid.columnWidth(1) >= 12 * zero);
    QVERIFY(grid.columnWidth(1) < grid.columnWidth(0));
    // a label wider than the field's width widens the column
    const int label = grid.horizontalHeader()->fontMetrics().horizontalAdvance(QStringLiteral("Időtartam"));
    QVERIFY(grid.columnWidth(3) >= label);

    // a width the user sets survives a refresh; the others are the fields'
    const int defaultTaj = grid.columnWidth(1);
    grid.show();
    QVERIFY(QTest::qWaitForWindowExposed(&grid));
    QHeaderView* header = grid.horizontalHeader();
    const int edge = header->sectionViewportPosition(0) + header->sectionSize(0) - 1;
    const int y = header->height() / 2;
    QTest::mousePress(header->viewport(), Qt::LeftButton, {}, QPoint(edge, y));
    QTest::mouseMove(header->viewport(), QPoint(edge - 100, y));
    QTest::mouseRelease(header->viewport(), Qt::LeftButton, {}, QPoint(edge - 100, y));
    const int dragged = grid.columnWidth(0);
    QCOMPARE(dragged, header->sectionSize(0));
    QVERIFY(dragged < 40 * zero);
    ds.refresh();
    QCOMPARE(grid.columnWidth(0), dragged);
    QCOMPARE(grid.columnWidth(1), defaultTaj);
    ds.fieldByName("TAJSZAM").setDisplayWidth(30);
    QVERIFY(grid.columnWidth(1) >= 30 * zero);
  }

  void gridFollowsTheCursor() {
    ClientDataSet ds;
    declareClients(ds);
    ds.open();
    DBGrid grid;
    grid.resize(500, 120);  // a few rows at a time
    grid.setDataSet(&ds);
    grid.show();
    QVERIFY(QTest::qWaitForWindowExposed(&grid));
    QCOMPARE(grid.currentIndex().row(), 0);

    QVERIFY(gotoClient(ds, 7));
    QCOMPARE(grid.currentIndex().row(), 6);
    QCOMPARE(grid.selectionModel()->selectedRows().size(), 1);
    QCOMPARE(grid.selectionModel()->selectedRows().first().row(), 6);
    ds.last();
    QCOMPARE(grid.currentIndex().row(), 14);
    // scrolled so the current row can be seen
    const QRect rowRect = grid.visualRect(grid.currentIndex());
    QVERIFY(grid.viewport()->rect().contains(rowRect.center()));
    QVERIFY(grid.verticalScrollBar()->value() > 0);

    // a filter: the grid shows the rows let through and the current one
    ds.setFilter(QStringLiteral("STATUS = 1"));
    ds.setFiltered(true);  // clients 2, 6, 13
    QCOMPARE(grid.model()->rowCount(), 3);
    QCOMPARE(grid.currentIndex().row(), ds.recNo() - 1);
    QCOMPARE(grid.model()->index(grid.currentIndex().row(), 0).data().toString(),
             ds.fieldByName("NEV").asString());
  }

  void gridMovesTheCursor() {
    ClientDataSet ds;
    declareClients(ds);
    ds.open();
    DBGrid grid;
    grid.resize(500, 400);
    grid.setDataSet(&ds);
    focusIn(&grid);

    const QRect third = grid.visualRect(grid.model()->index(2, 1));
    QTest::mouseClick(grid.viewport(), Qt::LeftButton, {}, third.center());
    QCOMPARE(ds.fieldByName("ID_UGYFEL").asInteger(), 3);
    QTest::keyClick(&grid, Qt::Key_Down);
    QCOMPARE(ds.fieldByName("ID_UGYFEL").asInteger(), 4);
    QTest::keyClick(&grid, Qt::Key_End, Qt::ControlModifier);
    QCOMPARE(ds.fieldByName("ID_UGYFEL").asInteger(), 15);
    QVERIFY(ds.eof() == false || ds.recNo() == 15);
    QTest::keyClick(&grid, Qt::Key_Home, Qt::ControlModifier);
    QCOMPARE(ds.recNo(), 1);
  }

  void gridHandsTypedKeysOut() {
    ClientDataSet ds;
    declareClients(ds);
    ds.open();
    QVERIFY(gotoClient(ds, 5));
    // the list window around the grid, which takes the keypad's commands
    struct ListWindow : QWidget {
      QList<int> keys;
      void keyPressEvent(QKeyEvent* e) override {
        if (e->modifiers() & Qt::KeypadModifier) keys << e->key();
      }
    } window;
    auto* grid = new DBGrid(&window);
    (new QVBoxLayout(&window))->addWidget(grid);
    grid->setDataSet(&ds);
    focusIn(grid);
    QSignalSpy typed(grid, &DBGrid::keyTyped);

    typeText(grid, QStringLiteral("Ab é1"));
    QTest::keyClick(grid, Qt::Key_Backspace);
    QTest::keyClick(grid, Qt::Key_C, Qt::ControlModifier);  // a shortcut, not typing
    QTest::keyClick(grid, Qt::Key_7, Qt::KeypadModifier);   // keypad digits type
    QTest::keyClick(grid, Qt::Key_Plus, Qt::KeypadModifier);
    QTest::keyClick(grid, Qt::Key_Minus, Qt::KeypadModifier);
    QStringList keys;
    for (const auto& args : typed) keys << QString(args.first().value<QChar>());
    QCOMPARE(keys, (QStringList{"A", "b", " ", "é", "1", "\b", "7"}));
    QCOMPARE(window.keys, (QList<int>{Qt::Key_Plus, Qt::Key_Minus}));
    // typing does not search the grid: the cursor stays
    QCOMPARE(ds.fieldByName("ID_UGYFEL").asInteger(), 5);
  }

  void gridEnterAndDoubleClickActivate() {
    ClientDataSet ds;
    declareClients(ds);
    ds.open();
    QDialog dialog;
    auto* grid = new DBGrid(&dialog);
    (new QVBoxLayout(&dialog))->addWidget(grid);
    dialog.resize(500, 400);
    grid->setDataSet(&ds);
    focusIn(grid);
    QSignalSpy activated(grid, &DBGrid::rowActivated);
    QSignalSpy rejected(&dialog, &QDialog::rejected);

    QTest::keyClick(grid, Qt::Key_Down);
    QTest::keyClick(grid, Qt::Key_Return);
    QCOMPARE(activated.count(), 1);
    QCOMPARE(activated.last().first().toInt(), 1);
    const QRect fifth = grid->visualRect(grid->model()->index(4, 0));
    // a double click: a press and release, then the second press
    QTest::mouseClick(grid->viewport(), Qt::LeftButton, {}, fifth.center());
    QTest::mouseDClick(grid->viewport(), Qt::LeftButton, {}, fifth.center());
    QCOMPARE(activated.count(), 2);
    QCOMPARE(activated.last().first().toInt(), 4);
    QCOMPARE(ds.recNo(), 5);
    QVERIFY(dialog.isVisible());
    // Esc goes on to the window, which closes
    QTest::keyClick(grid, Qt::Key_Escape);
    QCOMPARE(rejected.count(), 1);
  }

  // A grid wider than its window keeps the name column in place while the
  // others scroll: the same rows, selection, cells and actions over it.
  void gridKeepsItsFrozenColumns() {
    ClientDataSet ds;
    declareClients(ds);
    ds.open();
    ds.fieldByName(QStringLiteral("COMMENT")).setVisible(true);  // a wide last column
    QDialog dialog;
    auto* grid = new DBGrid(&dialog);
    (new QVBoxLayout(&dialog))->addWidget(grid);
    dialog.resize(800, 300);
    grid->setDataSet(&ds);
    grid->setSelectionBehavior(QAbstractItemView::SelectItems);
    grid->setFrozenColumns(1);
    grid->setContextMenuPolicy(Qt::CustomContextMenu);
    focusIn(grid);
    QAbstractItemModel* m = grid->model();
    QTableView* fixed = grid->frozenView();
    QVERIFY(fixed);
    QVERIFY(fixed->isVisible());
    QCOMPARE(fixed->itemDelegate(), grid->itemDelegate());
    QCOMPARE(fixed->width(), grid->columnWidth(0));
    QCOMPARE(grid->frozenWidth(), grid->columnWidth(0));

    // to the last column: the grid scrolls, the names stay
    grid->setCurrentIndex(m->index(2, 1));
    const int last = m->columnCount() - 1;
    for (int i = 1; i < last; ++i) QTest::keyClick(grid, Qt::Key_Right);
    QCOMPARE(grid->currentIndex(), m->index(2, last));
    QVERIFY(grid->horizontalScrollBar()->value() > 0);
    const QPoint name = fixed->visualRect(m->index(2, 0)).center();
    QCOMPARE(fixed->indexAt(name), m->index(2, 0));
    QCOMPARE(name.y(), grid->visualRect(grid->currentIndex()).center().y());
    QCOMPARE(grid->childAt(fixed->viewport()->mapTo(grid, name)), fixed->viewport());
    QCOMPARE(m->index(2, 0).data().toString(), QStringLiteral("Ottó Oszkár"));

    // a click on a name in the fixed column moves the cursor there
    const QPoint fourth = fixed->visualRect(m->index(3, 0)).center();
    QTest::mouseClick(fixed->viewport(), Qt::LeftButton, {}, fourth);
    QCOMPARE(ds.recNo(), 4);
    QCOMPARE(grid->currentIndex(), m->index(3, 0));
    // a double click there chooses the row
    QSignalSpy activated(grid, &DBGrid::rowActivated);
    QTest::mouseDClick(fixed->viewport(), Qt::LeftButton, {}, fourth);
    QCOMPARE(activated.count(), 1);
    QCOMPARE(activated.last().first().toInt(), 3);
    // the grid's context menu is asked for at the grid's own place of the row
    QSignalSpy menu(grid, &QWidget::customContextMenuRequested);
    QContextMenuEvent right(QContextMenuEvent::Mouse, fourth, fixed->viewport()->mapToGlobal(fourth));
    QApplication::sendEvent(fixed->viewport(), &right);
    QCOMPARE(menu.count(), 1);
    QCOMPARE(grid->rowAt(menu.last().first().toPoint().y()), 3);

    // over a refresh the fixed column stays, as wide as the grid's
    ds.refresh();
    QVERIFY(fixed->isVisible());
    for (int c = 0; c < m->columnCount(); ++c) QCOMPARE(fixed->isColumnHidden(c), c != 0);
    grid->setColumnWidth(0, 150);
    QCOMPARE(fixed->width(), 150);
    QCOMPARE(fixed->columnWidth(0), 150);

    // too narrow a window to spare it: the name scrolls with the others
    dialog.resize(250, 300);
    QTRY_VERIFY(!fixed->isVisible());
    QCOMPARE(grid->frozenWidth(), 0);
    grid->setCurrentIndex(m->index(1, last));
    QVERIFY(grid->viewport()->rect().intersects(grid->visualRect(grid->currentIndex())));
    dialog.resize(800, 300);
    QTRY_VERIFY(fixed->isVisible());
    grid->setFrozenColumns(0);
    QVERIFY(!grid->frozenView());
  }

  // With fixed columns the others scroll sideways column by column: at
  // every stop (the scroll bar's arrows, clicked or triggered, its pages,
  // the slider dragged, the wheel, the keys) a column begins right beside
  // the fixed ones with its header drawn there, each column in turn, also
  // one wider than the room; the far end shows the last columns whole (a
  // last one wider than the room beside the fixed ones); back the same way.
  void frozenColumnsScrollColumnByColumn_data() {
    QTest::addColumn<QList<int>>("widths");  // the first `frozen` stay
    QTest::addColumn<int>("frozen");
    QTest::newRow("narrow columns") << QList<int>{100, 120, 90, 80, 150, 70, 110, 95, 60} << 2;
    QTest::newRow("a column wider than the room")
        << QList<int>{100, 120, 90, 900, 80, 70, 60} << 2;
    QTest::newRow("the last wider than the room") << QList<int>{100, 120, 90, 80, 1200} << 2;
    QTest::newRow("one fixed column") << QList<int>{150, 60, 300, 200, 250, 40} << 1;
  }
  void frozenColumnsScrollColumnByColumn() {
    QFETCH(QList<int>, widths);
    QFETCH(int, frozen);
    QDialog dialog;
    auto* grid = new DBGrid(&dialog);
    (new QVBoxLayout(&dialog))->addWidget(grid);
    QStandardItemModel model(12, int(widths.size()));
    QStringList labels;
    for (int c = 0; c < widths.size(); ++c) {
      labels << QStringLiteral("Oszlop %1").arg(c + 1);
      for (int r = 0; r < 12; ++r)
        model.setData(model.index(r, c), QStringLiteral("sor %1 / %2").arg(r + 1).arg(c + 1));
    }
    model.setHorizontalHeaderLabels(labels);
    grid->setModel(&model);
    for (int c = 0; c < widths.size(); ++c) grid->setColumnWidth(c, widths.at(c));
    grid->setFrozenColumns(frozen);
    dialog.resize(700, 320);
    focusIn(grid);
    QScrollBar* bar = grid->horizontalScrollBar();
    QVERIFY(grid->frozenWidth() > 0);
    QVERIFY(bar->maximum() > 0);
    const QStringList scrolling = labels.mid(frozen);

    // the arrow, step by step, there and back
    frozencolumns::Walk right = frozencolumns::WalkSideways(grid, QAbstractSlider::SliderSingleStepAdd);
    screenshot(grid, QStringLiteral("frozen-columns-right-%1").arg(QTest::currentDataTag()));
    QVERIFY2(right.faults.isEmpty(), qPrintable(right.faults.join(u'\n')));
    // each column in turn, the last wider than the room too
    QCOMPARE(right.atEdge, scrolling.mid(0, right.atEdge.size()));
    QVERIFY(right.atEdge.size() >= 2);
    if (widths.last() > grid->viewport()->width() - grid->frozenWidth())
      QCOMPARE(right.atEdge.last(), scrolling.last());
    const frozencolumns::Walk left = frozencolumns::WalkSideways(grid, QAbstractSlider::SliderSingleStepSub);
    QVERIFY2(left.faults.isEmpty(), qPrintable(left.faults.join(u'\n')));
    QCOMPARE(left.atEdge, QStringList(right.atEdge.rbegin(), right.atEdge.rend()));
    QCOMPARE(bar->value(), 0);
    // a page at a time
    const frozencolumns::Walk pages = frozencolumns::WalkSideways(grid, QAbstractSlider::SliderPageStepAdd);
    QVERIFY2(pages.faults.isEmpty(), qPrintable(pages.faults.join(u'\n')));
    QCOMPARE(bar->value(), bar->maximum());
    bar->triggerAction(QAbstractSlider::SliderToMinimum);

    // the right arrow clicked with the mouse: the next column beside the
    // fixed ones
    QStyleOptionSlider option;
    option.initFrom(bar);
    option.orientation = Qt::Horizontal;
    option.minimum = bar->minimum();
    option.maximum = bar->maximum();
    option.sliderPosition = bar->sliderPosition();
    option.sliderValue = bar->value();
    option.singleStep = bar->singleStep();
    option.pageStep = bar->pageStep();
    option.subControls = QStyle::SC_All;
    const QRect arrow =
        bar->style()->subControlRect(QStyle::CC_ScrollBar, &option, QStyle::SC_ScrollBarAddLine, bar);
    QVERIFY(arrow.isValid());
    QTest::mouseClick(bar, Qt::LeftButton, {}, arrow.center());
    QCOMPARE(frozencolumns::Label(grid, frozencolumns::ColumnAtEdge(grid)), scrolling.at(1));
    QCOMPARE(grid->columnViewportPosition(frozen + 1), grid->frozenWidth());
    QVERIFY(frozencolumns::LabelShown(grid, frozen + 1));

    // the slider dragged: to the nearest column
    bar->setSliderDown(true);
    const int middle = grid->horizontalHeader()->sectionPosition(frozen + 2) - grid->frozenWidth() + 7;
    bar->setSliderPosition(middle);
    bar->setSliderDown(false);
    QCOMPARE(grid->columnViewportPosition(frozen + 2), grid->frozenWidth());

    // the wheel: a column further
    bar->triggerAction(QAbstractSlider::SliderToMinimum);
    QWheelEvent wheel(QPointF(bar->rect().center()), bar->mapToGlobal(QPointF(bar->rect().center())),
                      QPoint(), QPoint(0, -120), Qt::NoButton, Qt::NoModifier, Qt::NoScrollPhase,
                      false);
    QApplication::sendEvent(bar, &wheel);
    QVERIFY(bar->value() > 0);
    const int atEdge = frozencolumns::ColumnAtEdge(grid);
    QCOMPARE(grid->columnViewportPosition(atEdge), grid->frozenWidth());

    // the keys: to the last column and back, the cells beside the fixed
    // ones begin there
    grid->setCurrentIndex(model.index(0, frozen));
    for (int c = frozen; c < model.columnCount() - 1; ++c) {
      QTest::keyClick(grid, Qt::Key_Right);
      const int edge = frozencolumns::ColumnAtEdge(grid);
      QVERIFY(grid->columnViewportPosition(edge) == grid->frozenWidth() ||
              bar->value() == bar->maximum());
    }
    for (int c = model.columnCount() - 1; c > frozen; --c) QTest::keyClick(grid, Qt::Key_Left);
    QCOMPARE(bar->value(), 0);
  }
};

QTEST_MAIN(TestDBWidgets)
#include "tst_dbwidgets.moc"
