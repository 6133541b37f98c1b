// What the user types into any form of the program, swept over every form
// the program makes (in the order and the way the program makes them):
// - every number edit the user can type into takes no number beyond the
//   integer range the program keeps its numbers in (nothing wraps round to
//   a wrong value), and refusing one names it as the user knows it;
// - no one-line edit cuts a text at a column's size without a word: the
//   edits keep QLineEdit's unlimited length, and those with a column's size
//   refuse a longer text and say so, naming the field.

#include <QApplication>
#include <QDialog>
#include <QLineEdit>
#include <QtTest>
#include <functional>
#include <memory>
#include <vector>

#include "DBControl.h"
#include "DBEdit.h"
#include "DataErrors.h"
#include "DmFixture.h"
#include "Informacio.h"
#include "NumericEdit.h"
#include "OkCancel.h"
#include "ProgramForms.h"
#include "Udm.h"

namespace {

QString S(const char* s) { return QString::fromUtf8(s); }

// A name a user knows: words, not an object's or a column's name.
bool HumanName(const QString& name, const QWidget* control) {
  if (name.isEmpty() || name == control->objectName()) return false;
  for (const QChar c : name)
    if (c.isLower()) return true;
  return false;  // "NEGYEDEVES_OSZLOPINDEX"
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

 private Q_SLOTS:
  void initTestCase() {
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
