// What the user types into any form of the program, swept over every form
// the program makes (in the order and the way the program makes them):
// - every number edit the user can type into takes no number beyond the
//   integer range the program keeps its numbers in (nothing wraps round to
//   a wrong value), no negative number (none of the program's numbers is
//   one) and no text that is not a number, and refusing one names it as the
//   user knows it;
// - every number box of a sheet (a number edit, a one-line edit on a
//   number field) refuses such a value before the sheet's OK acts: the
//   sheet stays open with what was typed, and the database is as it was;
// - every date control stores the date typed, part by part as a clerk
//   types it, or refuses it with a message naming the control, never
//   another date;
// - no one-line edit cuts a text at a column's size without a word: the
//   edits keep QLineEdit's unlimited length, and those with a column's size
//   refuse a longer text and say so, naming the field.

#include <QApplication>
#include <QClipboard>
#include <QDialog>
#include <QKeyEvent>
#include <QPushButton>
#include <QSqlQuery>
#include <QSqlRecord>
#include <QLineEdit>
#include <QtTest>
#include <functional>
#include <memory>
#include <vector>

#include "DBControl.h"
#include "DBEdit.h"
#include "DataErrors.h"
#include "Formatter.h"
#include "DBNumericEdit.h"
#include "DateTimePicker.h"
#include "DateTyping.h"
#include "DmFixture.h"
#include "ModalTest.h"
#include "Informacio.h"
#include "NumericEdit.h"
#include "OkCancel.h"
#include "ProgramForms.h"
#include "Eletkortartomanydatlap.h"
#include "Naploadatlap.h"
#include "Nyomtatoadatlap.h"
#include "Rutin.h"
#include "Szolgaltatasnevadatlap.h"
#include "Udm.h"
#include "Ugyfel.h"
#include "Ugyfel2.h"

namespace {

QString S(const char* s) { return QString::fromUtf8(s); }

// A name a user knows: words, not an object's or a column's name.
bool HumanName(const QString& name, const QWidget* control) {
  if (name.isEmpty() || name == control->objectName()) return false;
  for (const QChar c : name)
    if (c.isLower()) return true;
  return false;  // "NEGYEDEVES_OSZLOPINDEX"
}

// A number box of a sheet: a number edit, or a one-line edit on a number
// field (the register numbers). Null for any other control.
bool IsNumberBox(QWidget* w) {
  if (auto* n = qobject_cast<TNumericEdit*>(w)) return !n->isReadOnly() && n->isEnabled();
  if (auto* e = qobject_cast<platform::DBEdit*>(w)) {
    const platform::Field f = e->dataLink()->field();
    return f.isValid() && !platform::isTextType(f.type()) && e->isEnabled();
  }
  return false;
}

QString BoxName(QWidget* w) {
  if (auto* n = qobject_cast<TNumericEdit*>(w)) return n->FieldName();
  auto* e = static_cast<platform::DBEdit*>(w);
  return platform::ControlName(e, e->dataLink()->field().displayLabel());
}

// Every value of the row as text, to see that nothing was written.
QString RowText(const QString& sql) {
  QSqlQuery q(dm->database());
  if (!q.exec(sql) || !q.next()) return QStringLiteral("(no row)");
  QStringList values;
  for (int i = 0; i < q.record().count(); ++i)
    values << (q.isNull(i) ? QStringLiteral("NULL") : q.value(i).toString());
  return values.join(u'|');
}

}  // namespace

class TestBevitel : public QObject {
  Q_OBJECT

  std::unique_ptr<Tdm> dm_;
  std::unique_ptr<ProgramForms> program_;
  std::vector<QWidget*> forms_;  // the dialogs, owned by the main window
  QStringList messages_;  // the program's message box
  QStringList plain_;     // the plain box (the data module's messages)

  // The forms, as the program makes them (its order, its owner).
  void MakeForms() {
    program_ = std::make_unique<ProgramForms>();
    // the dialogs (the main window itself holds no edit)
    for (QDialog* d : program_->Dialogs()) forms_.push_back(d);
  }

  // Every control of the type in every form, with the form's class.
  template <typename T>
  std::vector<std::pair<QWidget*, T*>> All() {
    std::vector<std::pair<QWidget*, T*>> found;
    for (QWidget* f : forms_)
      for (T* c : f->findChildren<T*>()) found.emplace_back(f, c);
    return found;
  }

  // Types the keys into the picker, shown on its form, from the start date
  // with the picker entered by Tab, and leaves it with Tab; what it tells
  // is in messages_.
  void TypeInto(TDateTimePicker* picker, const char* keys, const QString& where) {
    QVERIFY2(HumanName(picker->FieldName(), picker), qPrintable(where));
    picker->setDate(datetyping::Start());
    picker->setFocus(Qt::TabFocusReason);
    QTRY_VERIFY2(picker->hasFocus(), qPrintable(where));
    messages_.clear();
    datetyping::Type(QString::fromLatin1(keys));
    datetyping::Leave(picker);
  }

  // The rows the sheets are opened on: a client, an applicant, a care
  // entry, a character printer and an age range (the services come with
  // the database).
  void SeedRows() {
    for (const char* sql : {
             "INSERT INTO BNO (ID_BNO, KOD, NEV) VALUES (901, 'F20', 'Skizofrénia')",
             "INSERT INTO ALKALMAZOTT (ID_ALKALMAZOTT, NEV, STATUS) VALUES (901, 'Gondozó Géza', 0)",
             "INSERT INTO UGYFEL (ID_UGYFEL, SORSZAM, NEV, NEME, TAMOGATAS, BELEPES) "
             "VALUES (901, 7, 'Kovács Anna', 1, 1, '2020-01-01')",
             "INSERT INTO UGYFEL2 (ID_UGYFEL2, SORSZAM, NEV, NEME) VALUES (901, 3, 'Várakozó Vera', 1)",
             "INSERT INTO NAPLO (ID_NAPLO, ID_UGYFEL, ID_ALKALMAZOTT, ID_BNO, ID_SZOLGALTATAS, "
             "DATUM, MENNYISEG, TAMOGATAS) VALUES (901, 901, 901, 901, 101, '2024-03-15', 30, 1)",
             "INSERT INTO NYOMTATO (ID_NYOMTATO, NEV, TIPUS, UTVONAL, VEZERLOKOD, BELSOSORSZAM, "
             "ALAPERTELMEZETT, SOROKSZAMA) VALUES (901, 'Mátrix', 1, 'LPT1', 0, 0, 0, 50)",
             "INSERT INTO ELETKOR_TARTOMANY (ID_ELETKOR_TARTOMANY, NEV, ELETKOR_TOL, ELETKOR_IG) "
             "VALUES (901, 'Felnőtt', 18, 64)"})
      QVERIFY2(dm->ExecSql(S(sql)), sql);
    platform::ClientDataSet& diary = *dm->cdsNaplo;
    diary.setParam(S("DATUM1"), QDate(2000, 1, 1), QMetaType::QDate);
    diary.setParam(S("DATUM2"), QDate(2100, 1, 1), QMetaType::QDate);
    diary.setParam(S("VANELLATAS1"), 0, QMetaType::Int);
    diary.setParam(S("VANELLATAS2"), 0, QMetaType::Int);
  }

 private Q_SLOTS:
  void initTestCase() {
    watchModals(20);
    dm_ = testdb::openDm(testdb::copyOfUpgraded(S("bevitel")), &plain_);
    MakeForms();
    QVERIFY(forms_.size() > 50);
    TformInformacio::interceptor = [this](const QString& t) { messages_ << t; };
  }
  void cleanupTestCase() {
    TformInformacio::interceptor = nullptr;
    forms_.clear();
    program_.reset();
  }
  void init() {
    messages_.clear();
    plain_.clear();
  }

  // Every number edit a user types into: its range lies within the
  // integer range; 19 nines (as many as it takes) are refused, named as
  // the user knows the edit, when the form acts on its edits; the number
  // stays what it was.
  void numberEditsRefuseBeyondTheIntegerRange() {
    QStringList swept;
    for (const auto& [form, edit] : All<TNumericEdit>()) {
      if (!edit->isEnabled() || edit->isReadOnly()) continue;  // totals shown, not typed
      const QString where = QString::fromLatin1(form->metaObject()->className()) + u'.' +
                            edit->objectName();
      QVERIFY2(edit->Maximum() <= TNumericEdit::kIntegerMaximum, qPrintable(where));
      QVERIFY2(edit->Minimum() >= TNumericEdit::kIntegerMinimum, qPrintable(where));
      QVERIFY2(HumanName(edit->FieldName(), edit), qPrintable(where + u' ' + edit->FieldName()));
      form->show();
      QApplication::setActiveWindow(form);
      edit->setFocus();
      edit->selectAll();
      QTest::keyClick(edit, Qt::Key_Backspace);
      QTest::keyClicks(edit, S("99999999999999999999"));
      const double before = edit->Ertek();
      messages_.clear();
      QVERIFY2(!TypedNumbersAccepted(form), qPrintable(where));
      QCOMPARE(edit->Ertek(), before);
      QCOMPARE(messages_,
               QStringList{edit->FieldName() +
                           S(": a megadott szám túl nagy, legfeljebb 2\u00a0147\u00a0483\u00a0647 lehet!")});
      QCOMPARE(QApplication::focusWidget(), static_cast<QWidget*>(edit));
      edit->ErtekBeallit(0);
      QVERIFY(TypedNumbersAccepted(form));
      form->hide();
      swept << where;
    }
    // The age bounds of the statistics, the headcount of a list's result,
    // the minutes of a care entry, the column indexes of a service, the
    // page length of a printer and the bounds of an age range, at least.
    for (const char* known :
         {"TformStatisztika.editEletkor1", "TformStatisztika.editEletkor2",
          "TformListaEredmeny.editLetszam", "TformNaploAdatlap.DBNumericEdit1",
          "TformSzolgaltatasNevAdatlap.editNegyedeves", "TformSzolgaltatasNevAdatlap.editFeleves",
          "TformNyomtatoAdatlap.editSorokszama", "TformEletkorTartomanyAdatlap.editTol",
          "TformEletkorTartomanyAdatlap.editIg"})
      QVERIFY2(swept.contains(S(known)), known);
  }

  // No one-line edit of any form cuts what is typed at a size without a
  // word; those that hold a column's text refuse a longer one and say so.
  void noEditCutsTextSilently() {
    QStringList limited;
    for (const auto& [form, edit] : All<QLineEdit>()) {
      const QString where = QString::fromLatin1(form->metaObject()->className()) + u'.' +
                            edit->objectName();
      QVERIFY2(edit->maxLength() == 32767, qPrintable(where));
      const int limit = platform::TextLimit(edit);
      if (limit <= 0 || qobject_cast<platform::DBEdit*>(edit)) continue;
      limited << where;
      const QString name = platform::ControlName(edit);
      QVERIFY2(HumanName(name, edit), qPrintable(where));
      QStringList told;
      {
        DataErrors errors;
        form->show();
        QApplication::setActiveWindow(form);
        edit->setFocus();
        edit->clear();
        QTest::keyClicks(edit, QString(limit + 1, u'x'));
        told = errors.messages;
      }
      QCOMPARE(edit->text(), QString(limit, u'x'));
      QCOMPARE(told, QStringList{platform::TooLongText(name, limit)});
      edit->clear();
      form->hide();
    }
    // The new name of a client, a document's name and the three password
    // boxes, at least.
    for (const char* known :
         {"TformUgyfelArchivum.editNev", "TformDokumentumAdatlap.editNev",
          "TformJelszocsere.editRegiJelszo", "TformJelszocsere.editJelszo1",
          "TformJelszocsere.editJelszo2"})
      QVERIFY2(limited.contains(S(known)), known);
  }

  // Every number edit a user types into refuses a negative number (none of
  // the program's numbers is one: ages, minutes, counts, column indexes,
  // page lengths) and a text that is not a number (pasted), as it does a
  // number too large: named when the form acts on its edits, the number
  // staying what it was, the text as typed.
  void numberEditsRefuseNegativesAndTextsThatAreNoNumber_data() {
    QTest::addColumn<QString>("typed");
    QTest::addColumn<bool>("paste");
    QTest::addColumn<QString>("told");  // after the edit's name
    QTest::newRow("negative") << S("-5") << false << S(": a megadott szám nem lehet negatív!");
    QTest::newRow("negative age bound") << S("-50") << false
                                        << S(": a megadott szám nem lehet negatív!");
    QTest::newRow("a lone minus sign") << S("-") << false << S(": „-” nem szám!");
    QTest::newRow("letters pasted") << S("öt") << true << S(": „öt” nem szám!");
  }
  void numberEditsRefuseNegativesAndTextsThatAreNoNumber() {
    QFETCH(QString, typed);
    QFETCH(bool, paste);
    QFETCH(QString, told);
    int swept = 0;
    for (const auto& [form, edit] : All<TNumericEdit>()) {
      // Those bound to a field take its rule on their sheet (below).
      if (!edit->isEnabled() || edit->isReadOnly() || qobject_cast<TDBNumericEdit*>(edit))
        continue;
      const QString where = QString::fromLatin1(form->metaObject()->className()) + u'.' +
                            edit->objectName();
      form->show();
      QApplication::setActiveWindow(form);
      edit->ErtekBeallit(7);
      edit->setFocus();
      edit->selectAll();
      QTest::keyClick(edit, Qt::Key_Backspace);
      if (paste) {
        QApplication::clipboard()->setText(typed);
        QTest::keyClick(edit, Qt::Key_Insert, Qt::ShiftModifier);
      } else {
        QTest::keyClicks(edit, typed);
      }
      QTest::keyClick(edit, Qt::Key_Return);
      messages_.clear();
      QVERIFY2(!TypedNumbersAccepted(form), qPrintable(where));
      QCOMPARE(messages_, QStringList{edit->FieldName() + told});
      QCOMPARE(edit->Ertek(), 7.0);
      QCOMPARE(edit->text(), typed);
      QCOMPARE(QApplication::focusWidget(), static_cast<QWidget*>(edit));
      edit->ErtekBeallit(0);
      QVERIFY(TypedNumbersAccepted(form));
      form->hide();
      ++swept;
    }
    QVERIFY(swept >= 3);  // the statistics' ages, a list's headcount
  }

  // Every number box of the sheets that edit a row, as the program opens
  // them on a row of the database: a number beyond the column, a negative
  // number and a text that is not a number, typed and followed by the
  // sheet's "Rendben" (clicked, or Enter in the box), are refused before
  // the sheet acts: it stays open, the message names the box, the box shows
  // what was typed and has the focus; cancelled, the sheet leaves the
  // database as it was.
  void numberBoxesOfTheSheetsRefuseBeforeOk() {
    SeedRows();
    struct Sheet {
      const char* form;
      QString rowSql;                  // the row the sheet edits
      std::function<void()> open;      // opens it as its caller does
    };
    auto direct = [](platform::ClientDataSet* ds, const char* key, int id,
                     std::function<bool()> execute) {
      return [=] {
        rutin::OpenOrRefresh(*ds);
        QVERIFY(ds->locate(QString::fromLatin1(key), id));
        ds->edit();
        if (execute()) {  // what the caller does after "Rendben"
          ds->post();
          ds->applyUpdates(-1);
        } else {
          ds->cancel();
        }
      };
    };
    const std::vector<Sheet> sheets = {
        {"TformUgyfelAdatlap", S("SELECT * FROM UGYFEL WHERE ID_UGYFEL = 901"),
         [] {
           rutin::OpenOrRefresh(*dm->cdsUgyfel);
           QVERIFY(dm->cdsUgyfel->locate(S("ID_UGYFEL"), 901));
           formUgyfel->ModifyClient();
         }},
        {"TformUgyfel2Adatlap", S("SELECT * FROM UGYFEL2 WHERE ID_UGYFEL2 = 901"),
         [] {
           rutin::OpenOrRefresh(*dm->cdsUgyfel2);
           QVERIFY(dm->cdsUgyfel2->locate(S("ID_UGYFEL2"), 901));
           formUgyfel2->ModifyEntry();
         }},
        {"TformNaploAdatlap", S("SELECT * FROM NAPLO WHERE ID_NAPLO = 901"),
         direct(dm->cdsNaplo, "ID_NAPLO", 901, [] { return formNaploAdatlap->Execute(0); })},
        {"TformSzolgaltatasNevAdatlap",
         S("SELECT * FROM SZOLGALTATAS WHERE ID_SZOLGALTATAS = 101"),
         direct(dm->cdsSzolgaltatas, "ID_SZOLGALTATAS", 101,
                [] { return formSzolgaltatasNevAdatlap->Execute(); })},
        {"TformNyomtatoAdatlap", S("SELECT * FROM NYOMTATO WHERE ID_NYOMTATO = 901"),
         direct(dm->cdsNyomtato, "ID_NYOMTATO", 901,
                [] { return formNyomtatoAdatlap->Execute(); })},
        {"TformEletkorTartomanyAdatlap",
         S("SELECT * FROM ELETKOR_TARTOMANY WHERE ID_ELETKOR_TARTOMANY = 901"),
         direct(dm->cdsEletkorTartomany, "ID_ELETKOR_TARTOMANY", 901,
                [] { return formEletkorTartomanyAdatlap->Execute(); })},
    };
    QStringList swept;
    for (const Sheet& sheet : sheets) {
      const QString before = RowText(sheet.rowSql);
      bool answered = false;
      whenModal(sheet.form, [&](QDialog* d) {
        answered = true;
        for (QWidget* box : d->findChildren<QWidget*>()) {
          if (!IsNumberBox(box) || !box->isVisible()) continue;
          const QString where = QString::fromLatin1(sheet.form) + u'.' + box->objectName();
          swept << where;
          auto* line = static_cast<QLineEdit*>(box);
          const bool plainEdit = qobject_cast<platform::DBEdit*>(box) != nullptr;
          line->setFocus();
          QTRY_VERIFY2(line->hasFocus(), qPrintable(where));
          const QString original = line->text();
          for (const QString& typed :
               {S("99999999999"), S("-5"), plainEdit ? S("12a") : S("abc")}) {
            for (const bool enter : {false, true}) {
              const QString how = where + u' ' + typed + (enter ? S(" Enter") : S(" Rendben"));
              line->setFocus();
              line->selectAll();
              if (typed == S("abc")) {  // the edit takes no letter key: pasted
                QApplication::clipboard()->setText(typed);
                QTest::keyClick(line, Qt::Key_Insert, Qt::ShiftModifier);
              } else {
                QTest::keyClicks(line, typed);
              }
              messages_.clear();
              if (enter)
                QTest::keyClick(line, Qt::Key_Return);
              else
                QTest::mouseClick(d->findChild<QPushButton*>(S("btnOk")), Qt::LeftButton);
              QVERIFY2(d->isVisible(), qPrintable(how));
              QVERIFY2(!messages_.isEmpty() && messages_.last().startsWith(BoxName(box) + u':'),
                       qPrintable(how + u' ' + messages_.join(u'|')));
              QCOMPARE(line->text(), typed);
              QCOMPARE(QApplication::focusWidget(), box);
            }
          }
          line->selectAll();
          QTest::keyClicks(line, original);
        }
        QTest::mouseClick(d->findChild<QPushButton*>(S("btnCancel")), Qt::LeftButton);
      });
      sheet.open();
      QVERIFY2(answered, sheet.form);
      QCOMPARE(RowText(sheet.rowSql), before);
    }
    // The register numbers of a client and of an applicant, the minutes of
    // a care entry, the column indexes of a service, a printer's page
    // length and the bounds of an age range.
    for (const char* known :
         {"TformUgyfelAdatlap.editNyilvszam", "TformUgyfel2Adatlap.editNyilvszam",
          "TformNaploAdatlap.DBNumericEdit1", "TformSzolgaltatasNevAdatlap.editNegyedeves",
          "TformSzolgaltatasNevAdatlap.editFeleves", "TformNyomtatoAdatlap.editSorokszama",
          "TformEletkorTartomanyAdatlap.editTol", "TformEletkorTartomanyAdatlap.editIg"})
      QVERIFY2(swept.contains(S(known)), known);
    // Every number edit bound to a field in any form is one of them.
    for (const auto& [form, edit] : All<TDBNumericEdit>())
      QVERIFY2(swept.contains(QString::fromLatin1(form->metaObject()->className()) + u'.' +
                              edit->objectName()),
               qPrintable(edit->objectName()));
  }

  // Every date control of every form: the table of typed dates, through
  // real key events, into each control shown on its form. The date held
  // afterwards is the date typed (what the form reads or its field gets),
  // or the one it had when the typed one is refused, with a message in the
  // program's box naming the control.
  void datesTypedIntoEveryDateControl_data() {
    QTest::addColumn<int>("row");
    const auto& cases = datetyping::Cases();
    for (int i = 0; i < int(cases.size()); ++i) QTest::newRow(cases[size_t(i)].name) << i;
  }
  void datesTypedIntoEveryDateControl() {
    QFETCH(int, row);
    const datetyping::Case& c = datetyping::Cases()[size_t(row)];
    QStringList swept;
    for (const auto& [form, picker] : All<TDateTimePicker>()) {
      const QString where = QString::fromLatin1(form->metaObject()->className()) + u'.' +
                            picker->objectName();
      if (picker->displayFormat() != platform::formatter::shortDateFormat()) continue;
      form->show();
      QApplication::setActiveWindow(form);
      if (!picker->isVisible() || !picker->isEnabled()) {
        form->hide();
        continue;
      }
      TypeInto(picker, c.keys, where);
      if (QTest::currentTestFailed()) return;
      const QString told = messages_.join(u'|');
      switch (datetyping::Expected(c, picker->MinDate(), picker->maximumDate())) {
        case datetyping::Outcome::Stored:
          QCOMPARE(picker->date(), QDate(c.year, c.month, c.day));
          QVERIFY2(messages_.isEmpty(), qPrintable(where + u' ' + told));
          break;
        case datetyping::Outcome::Impossible:
        case datetyping::Outcome::OutOfRange:
          QCOMPARE(picker->date(), datetyping::Start());
          QVERIFY2(messages_.size() == 1 &&
                       messages_.first().startsWith(picker->FieldName() + QStringLiteral(": ")) &&
                       messages_.first().contains(datetyping::Shown(c)),
                   qPrintable(where + u' ' + told));
          break;
      }
      QVERIFY2(plain_.isEmpty(), qPrintable(where));
      form->hide();
      swept << where;
    }
    // The client's dates, the care entry's date, a service's validity, the
    // bounds of the periods, the statistics' period and the reports' dates.
    for (const char* known :
         {"TformUgyfelAdatlap.dateSzuletesiido", "TformUgyfelAdatlap.dateBelepes",
          "TformUgyfelAdatlap.dateKilepes", "TformUgyfel2Adatlap.dateSzuletesiido",
          "TformNaploAdatlap.dtpDatum", "TformSzolgaltatasAdatlap.dateKezdet",
          "TformUgyfelBNOAdatlap.dateKezdet", "TformUgyfelTamAdatlap.dateVege",
          "TformUgyfelArchivum.dtpDatum", "TformStatisztika.pickerDatum1",
          "TformIdoszakInput.pickerDatum1", "TformAktivEllatottLista.datumKezd"})
      QVERIFY2(swept.contains(S(known)), qPrintable(S(known) + u' ' + swept.join(u' ')));
  }

  // Enter on a date control, the way a clerk confirms a sheet from the
  // field she left empty, chooses nothing on every date control of every
  // form: no edit is reported (an empty date is not made the zero date,
  // a box is not ticked). What Enter does on the form itself is kept off.
  void enterOnEveryDateControlChoosesNothing() {
    struct KeepEnter : QObject {
      bool eventFilter(QObject*, QEvent* e) override {
        if (e->type() != QEvent::KeyPress) return false;
        const int key = static_cast<QKeyEvent*>(e)->key();
        return key == Qt::Key_Return || key == Qt::Key_Enter;
      }
    } keepEnter;
    QStringList swept;
    for (const auto& [form, picker] : All<TDateTimePicker>()) {
      const QString where = QString::fromLatin1(form->metaObject()->className()) + u'.' +
                            picker->objectName();
      form->show();
      QApplication::setActiveWindow(form);
      if (!picker->isVisible() || !picker->isEnabled()) {
        form->hide();
        continue;
      }
      picker->setFocus(Qt::TabFocusReason);
      QTRY_VERIFY2(picker->hasFocus(), qPrintable(where));
      const QDate shown = picker->date();
      const bool ticked = picker->Checked();
      QSignalSpy edited(picker, &TDateTimePicker::edited);
      form->installEventFilter(&keepEnter);
      QTest::keyClick(picker, Qt::Key_Return);
      QTest::keyClick(picker, Qt::Key_Enter, Qt::KeypadModifier);
      form->removeEventFilter(&keepEnter);
      QVERIFY2(edited.isEmpty(), qPrintable(where));
      QCOMPARE(picker->date(), shown);
      QCOMPARE(picker->Checked(), ticked);
      QVERIFY2(messages_.isEmpty() && plain_.isEmpty(), qPrintable(where));
      form->hide();
      swept << where;
    }
    for (const char* known : {"TformUgyfelTamAdatlap.dateVege", "TformUgyfelBNOAdatlap.dateVege",
                              "TformUgyfelAdatlap.dateKilepes", "TformNaploAdatlap.dtpDatum"})
      QVERIFY2(swept.contains(S(known)), qPrintable(S(known) + u' ' + swept.join(u' ')));
  }

  // The month picker of the period chooser, the same way.
  void monthsTypedIntoEveryMonthControl() {
    QStringList swept;
    for (const datetyping::MonthCase& c : datetyping::MonthCases()) {
      for (const auto& [form, picker] : All<TDateTimePicker>()) {
        if (picker->displayFormat() == platform::formatter::shortDateFormat()) continue;
        const QString where = QString::fromLatin1(form->metaObject()->className()) + u'.' +
                              picker->objectName() + u' ' + QString::fromLatin1(c.name);
        form->show();
        QApplication::setActiveWindow(form);
        picker->show();  // the chooser shows its month page only in the month mode
        for (QWidget* w = picker->parentWidget(); w && w != form; w = w->parentWidget())
          w->show();
        TypeInto(picker, c.keys, where);
        if (QTest::currentTestFailed()) return;
        if (c.month != 0) {
          QCOMPARE(picker->date(), QDate(c.year, c.month, datetyping::Start().day()));
          QVERIFY2(messages_.isEmpty(), qPrintable(where));
        } else {
          QCOMPARE(picker->date(), datetyping::Start());
          QVERIFY2(messages_.size() == 1 && messages_.first().startsWith(picker->FieldName() + S(": ")),
                   qPrintable(where + u' ' + messages_.join(u'|')));
        }
        form->hide();
        swept << where;
      }
    }
    QVERIFY(!swept.isEmpty());
  }

  // What the edits refuse is told in the program's own message box
  // ("INFORMÁCIÓ", " Tovább"), as every message of the program, never in a
  // plain box: the handler the program's entry sets for the controls.
  void refusalsInTheProgramsOwnBox() {
    int swept = 0;
    for (const auto& [form, edit] : All<QLineEdit>()) {
      const int limit = platform::TextLimit(edit);
      if (limit <= 0 || qobject_cast<platform::DBEdit*>(edit)) continue;
      const QString where = QString::fromLatin1(form->metaObject()->className()) + u'.' +
                            edit->objectName();
      form->show();
      QApplication::setActiveWindow(form);
      edit->setFocus();
      edit->clear();
      messages_.clear();
      QTest::keyClicks(edit, QString(limit + 1, u'x'));
      QVERIFY2(plain_.isEmpty(), qPrintable(where + u' ' + plain_.join(u'|')));
      QCOMPARE(messages_, QStringList{platform::TooLongText(platform::ControlName(edit), limit)});
      edit->clear();
      form->hide();
      ++swept;
    }
    QVERIFY(swept >= 5);
  }
};

QTEST_MAIN(TestBevitel)
#include "tst_bevitel.moc"
