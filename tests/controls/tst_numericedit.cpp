// The number edit and the number caption, driven through the keyboard and
// the mouse as a user drives them.

#include <QApplication>
#include <QClipboard>
#include <QDialog>
#include <QLabel>
#include <QPushButton>
#include <QSignalSpy>
#include <QVBoxLayout>
#include <QtTest>

#include "NumericCaption.h"
#include "NumericEdit.h"

namespace {

// Counts the runs of the hook the data-aware edit overrides.
class CountingEdit : public TNumericEdit {
 public:
  using TNumericEdit::TNumericEdit;
  // Counts the runs of Change(). userEditAndCodeChangeToldApart expects one run for
  // ErtekBeallit(3), none for a second ErtekBeallit(3), and three more for clearing and for typing
  // "1" and "12".
  int changes = 0;

 protected:
  // Calls the base after counting, so the edit's own handling of the change still runs and the
  // count matches what the base sees.
  void Change() override {
    ++changes;
    TNumericEdit::Change();
  }
};

// True only when every character is a digit, a sign or a comma, the characters the key filter lets
// through. The empty text counts as typeable, so enter() types nothing for it. "12 perc" or "1.5"
// make it false and go to the paste path.
bool typeable(const QString& text) {
  for (QChar c : text)
    if (!(c.isDigit() || c == u'-' || c == u'+' || c == u',')) return false;
  return true;
}

// Empties the edit as a user does: select everything, Backspace.
void clearByKeys(QLineEdit& edit) {
  // The edit is emptied through a key, not with setText, so the edit's own key handling sees the
  // deletion. parse relies on the text then being empty.
  edit.selectAll();
  QTest::keyClick(&edit, Qt::Key_Backspace);
}

// Types the text, or pastes it (Shift+Insert) when it holds characters that
// cannot be typed into the edit.
void enter(QLineEdit& edit, const QString& text) {
  // Typing "1,,5" goes key by key through the filter. Pasting is the only way to bring in spaces,
  // points or letters, as in the rows "pasted unit" and "pasted amount".
  if (typeable(text)) {
    QTest::keyClicks(&edit, text);
  } else {
    // This overwrites the application clipboard; each paste sets it again before Shift+Insert.
    QApplication::clipboard()->setText(text);
    QTest::keyClick(&edit, Qt::Key_Insert, Qt::ShiftModifier);
  }
}

// An edit labelled "Életkor:", with another control to leave it for, in a
// window of its own.
struct LabelledEdit {
  // Members are initialised in declaration order, so host must come before edit and other, whose
  // initialisers use &host as their parent.
  QWidget host;
  TNumericEdit* edit = new TNumericEdit(&host);
  QLineEdit* other = new QLineEdit(&host);

  // The buddy label gives the edit its name for messages, which is why every expected refusal text
  // begins "Életkor:".
  LabelledEdit() {
    auto* label = new QLabel(QStringLiteral("Életkor:"), &host);
    label->setBuddy(edit);
    auto* layout = new QVBoxLayout(&host);
    layout->addWidget(label);
    layout->addWidget(edit);
    layout->addWidget(other);
  }
  // Shows the window active, the edit focused and emptied by keys.
  bool ShowEmptied() {
    host.show();
    QApplication::setActiveWindow(&host);
    // Returns false rather than going on, so the caller's QVERIFY stops before keys are sent to a
    // window without focus.
    if (!QTest::qWaitForWindowActive(&host)) return false;
    edit->setFocus();
    // Emptied after focusing, so the typed text replaces the 5 set beforehand instead of being
    // added to it.
    clearByKeys(*edit);
    return true;
  }
};

}  // namespace

class TestNumericEdit : public QObject {
  Q_OBJECT

 private Q_SLOTS:
  void initTestCase() {
    QLocale::setDefault(QLocale(QLocale::Hungarian, QLocale::Hungary));
  }

  void newControlShowsZero() {
    TNumericEdit edit;
    QCOMPARE(edit.text(), QStringLiteral("0"));
    QCOMPARE(edit.Ertek(), 0.0);
    // A new edit is expected to be 121 pixels wide and aligned to the right before any layout
    // resizes it.
    QCOMPARE(edit.width(), 121);
    QVERIFY(edit.alignment() & Qt::AlignRight);
  }

  // previous is set before the edit is emptied, so "cleared gives zero" shows an old 4.25 becoming
  // 0. shown is the text after Return, and is skipped when empty.
  void parse_data() {
    QTest::addColumn<QString>("text");
    QTest::addColumn<double>("previous");
    QTest::addColumn<double>("expected");
    QTest::addColumn<QString>("shown");  // empty: not checked

    QTest::newRow("12,5") << "12,5" << 0.0 << 12.5 << "12,5";
    QTest::newRow("double separator") << "1,,5" << 0.0 << 1.5 << "1,5";
    // Traced: "1,2,3" keeps the first comma and drops the second, reading "1,23", which is 1.23.
    QTest::newRow("second separator dropped") << "1,2,3" << 0.0 << 1.23 << "1,23";
    QTest::newRow("trailing separator") << "5," << 0.0 << 5.0 << "5";
    QTest::newRow("leading separator") << ",5" << 0.0 << 5.0 << "5";
    QTest::newRow("minus then separator") << "-,5" << 0.0 << -5.0 << "-5";
    QTest::newRow("two minus signs") << "--7" << 0.0 << -7.0 << "-7";
    // A minus after the first character is dropped, so "7-3" reads as 73, not as a subtraction.
    QTest::newRow("inner minus dropped") << "7-3" << 0.0 << 73.0 << "73";
    QTest::newRow("plus dropped") << "+8" << 0.0 << 8.0 << "8";
    QTest::newRow("cleared gives zero") << "" << 4.25 << 0.0 << "0";
    QTest::newRow("negative fraction") << "-0,25" << 1.0 << -0.25 << "-0,25";
    QTest::newRow("ten digits") << "2147483647" << 0.0 << 2147483647.0 << "2147483647";
    QTest::newRow("pasted unit") << "12 perc" << 0.0 << 12.0 << "12";
    QTest::newRow("pasted grouping") << "1 234,5" << 0.0 << 1234.5 << "1234,5";
    // Under this locale the point is no separator and is dropped, so "1.5" reads as 15.
    QTest::newRow("pasted point is no separator") << "1.5" << 0.0 << 15.0 << "15";
    QTest::newRow("pasted amount") << "  -3,75 Ft" << 0.0 << -3.75 << "-3,75";
  }
  void parse() {
    QFETCH(QString, text);
    QFETCH(double, previous);
    QFETCH(double, expected);
    QFETCH(QString, shown);

    TNumericEdit edit;
    edit.ErtekBeallit(previous);
    clearByKeys(edit);
    QVERIFY(edit.text().isEmpty());
    enter(edit, text);
    // Before Return the text is kept as typed or pasted, cut to kMaxTypedLength; every row here is
    // shorter, so the whole text is expected. It is read only at Return.
    QCOMPARE(edit.text(), text.left(TNumericEdit::kMaxTypedLength));
    QTest::keyClick(&edit, Qt::Key_Return);
    QCOMPARE(edit.Ertek(), expected);
    if (!shown.isEmpty()) QCOMPARE(edit.text(), shown);
  }

  // A typed text the edit does not take: a number outside the range, a
  // negative number where the edit takes none, a text that holds no number
  // (a lone sign, letters pasted in). The number stays, the text stays as
  // typed to be corrected, and the refusal names the control (and the
  // bound).
  void typedNumbersRefused_data() {
    QTest::addColumn<QString>("text");
    // true sets Minimum to 0; maximum 0 keeps the default integer range.
    QTest::addColumn<bool>("noNegative");  // Minimum 0
    QTest::addColumn<double>("maximum");   // 0: the default range
    QTest::addColumn<bool>("refused");
    QTest::addColumn<double>("expected");
    QTest::addColumn<QString>("message");
    const QString tooLarge =
        QStringLiteral("Életkor: a megadott szám túl nagy, legfeljebb 2\u00a0147\u00a0483\u00a0647 lehet!");
    // Both int32 bounds are taken. One step beyond either bound is refused, and the number stays
    // at the 5 set before.
    QTest::newRow("largest integer") << "2147483647" << false << 0.0 << false << 2147483647.0 << "";
    QTest::newRow("smallest integer") << "-2147483648" << false << 0.0 << false << -2147483648.0 << "";
    QTest::newRow("one beyond the largest") << "2147483648" << false << 0.0 << true << 5.0 << tooLarge;
    QTest::newRow("one beyond the smallest")
        << "-2147483649" << false << 0.0 << true << 5.0
        << "Életkor: a megadott szám túl kicsi, legalább -2\u00a0147\u00a0483\u00a0648 lehet!";
    // Nineteen nines are still typeable at the length limit. Longer texts must be pasted, because
    // typing stops at 19 characters.
    QTest::newRow("nineteen nines") << "9999999999999999999" << false << 0.0 << true << 5.0 << tooLarge;
    QTest::newRow("twenty nines pasted") << "99999999999999999999" << false << 0.0 << true << 5.0 << tooLarge;
    QTest::newRow("four hundred digits pasted") << QString(400, u'7') << false << 0.0 << true << 5.0
                                                << tooLarge;
    // The integer part fits, but the fraction carries the value past 2147483647, so it is refused.
    QTest::newRow("large fraction") << "2147483647,5" << false << 0.0 << true << 5.0 << tooLarge;
    QTest::newRow("within a narrower range") << "150" << false << 150.0 << false << 150.0 << "";
    QTest::newRow("beyond a narrower range")
        << "151" << false << 150.0 << true << 5.0
        << "Életkor: a megadott szám túl nagy, legfeljebb 150 lehet!";
    const QString negative = QStringLiteral("Életkor: a megadott szám nem lehet negatív!");
    // Texts holding no number are quoted in the message; the quote marks are „ and ”.
    QTest::newRow("lone minus") << "-" << false << 0.0 << true << 5.0
                                << QStringLiteral("Életkor: „-” nem szám!");
    QTest::newRow("lone plus") << "+" << false << 0.0 << true << 5.0
                               << QStringLiteral("Életkor: „+” nem szám!");
    QTest::newRow("letters pasted") << "abc" << false << 0.0 << true << 5.0
                                    << QStringLiteral("Életkor: „abc” nem szám!");
    QTest::newRow("signs only") << "-+-" << true << 0.0 << true << 5.0
                                << QStringLiteral("Életkor: „-+-” nem szám!");
    QTest::newRow("negative where none is taken") << "-50" << true << 0.0 << true << 5.0 << negative;
    QTest::newRow("negative fraction where none is taken") << "-0,5" << true << 0.0 << true << 5.0
                                                           << negative;
    QTest::newRow("minus then separator") << "-,5" << true << 0.0 << true << 5.0 << negative;
    // Zero is taken when no negative is, so the lower bound Minimum 0 is inclusive.
    QTest::newRow("zero where no negative is taken") << "0" << true << 0.0 << false << 0.0 << "";
    QTest::newRow("negative where negatives are taken") << "-50" << false << 0.0 << false << -50.0
                                                        << "";
    // An emptied edit reads as 0 and is taken. The 5 becomes 0, so one edit is reported.
    QTest::newRow("emptied") << "" << true << 0.0 << false << 0.0 << "";
  }
  void typedNumbersRefused() {
    QFETCH(QString, text);
    QFETCH(bool, noNegative);
    QFETCH(double, maximum);
    QFETCH(bool, refused);
    QFETCH(double, expected);
    QFETCH(QString, message);
    LabelledEdit form;
    TNumericEdit* edit = form.edit;
    QLineEdit* other = form.other;
    if (noNegative) edit->setMinimum(0);
    if (maximum > 0) edit->setMaximum(maximum);
    // Set before the window is shown, so every refused row expects the number to stay 5.
    edit->ErtekBeallit(5);
    QSignalSpy edited(edit, &TNumericEdit::ertekEdited);
    QVERIFY(form.ShowEmptied());
    // Typing would stop at kMaxTypedLength, so longer texts go in by paste. The 400-digit row is
    // then expected to be shown in full after the refusal.
    if (text.size() > TNumericEdit::kMaxTypedLength) {  // more than typing takes
      QApplication::clipboard()->setText(text);
      QTest::keyClick(edit, Qt::Key_Insert, Qt::ShiftModifier);
    } else {
      enter(*edit, text);
    }
    // Tab makes the edit read its text. Focus is checked to move on even when the text is refused,
    // so a refusal does not hold the focus.
    QTest::keyClick(edit, Qt::Key_Tab);
    QVERIFY(other->hasFocus());
    QCOMPARE(edit->Refused(), refused);
    QCOMPARE(edit->Ertek(), expected);
    // ertekEdited is emitted once for a taken text and never for a refused one.
    QCOMPARE(edited.count(), refused ? 0 : 1);
    if (!refused) return;
    QCOMPARE(edit->text(), text);  // shown as typed, to be corrected
    QCOMPARE(edit->RefusalMessage(), message);
    // Enter reads it again and refuses it again.
    edit->setFocus();
    // End moves the cursor to the end of the text before Return reads it again.
    QTest::keyClick(edit, Qt::Key_End);
    QTest::keyClick(edit, Qt::Key_Return);
    QVERIFY(edit->Refused());
    QCOMPARE(edit->text(), text);
    QCOMPARE(edit->Ertek(), expected);
    // A number set in code is taken and shown; nothing is refused then.
    edit->ErtekBeallit(7);
    QVERIFY(!edit->Refused());
    QCOMPARE(edit->text(), QStringLiteral("7"));
  }

  void fieldNameForMessages() {
    QWidget host;
    auto* label = new QLabel(QStringLiteral("&Létszám:"), &host);
    auto* edit = new TNumericEdit(&host);
    edit->setObjectName(QStringLiteral("editLetszam"));
    // With no label and no accessible name, the object name is used.
    QCOMPARE(edit->FieldName(), QStringLiteral("editLetszam"));
    label->setBuddy(edit);
    // A buddy label takes precedence over the object name; the mnemonic & and the colon are
    // dropped.
    QCOMPARE(edit->FieldName(), QStringLiteral("Létszám"));
    edit->setAccessibleName(QStringLiteral("Személyi segítők létszáma"));
    // An accessible name takes precedence over the buddy label.
    QCOMPARE(edit->FieldName(), QStringLiteral("Személyi segítők létszáma"));
  }

  void keyFilter_data() {
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QString>("text");
    QTest::newRow("letters dropped") << "12a3" << "123";
    // The point is filtered out while the comma is kept, so "1.5,2" becomes "15,2".
    QTest::newRow("point dropped, comma kept") << "1.5,2" << "15,2";
    QTest::newRow("signs kept") << "-+7" << "-+7";
    QTest::newRow("space dropped") << "3 perc" << "3";
    QTest::newRow("only letters") << "x y" << "";
    // Typing stops at 19 characters: 25 digits keep the first 19.
    QTest::newRow("twenty-five digits stop at 19") << "1234567890123456789012345"
                                                   << "1234567890123456789";
  }
  void keyFilter() {
    QFETCH(QString, typed);
    QFETCH(QString, text);
    TNumericEdit edit;
    clearByKeys(edit);
    QTest::keyClicks(&edit, typed);
    QCOMPARE(edit.text(), text);
  }

  void controlCharactersDropped() {
    TNumericEdit edit;
    edit.ErtekBeallit(12);
    QApplication::clipboard()->setText(QStringLiteral("999"));
    edit.selectAll();
    QTest::keyClick(&edit, Qt::Key_V, Qt::ControlModifier);
    QTest::keyClick(&edit, Qt::Key_X, Qt::ControlModifier);
    // Neither the Ctrl+V paste nor the Ctrl+X cut over the selection changes the text "12".
    QCOMPARE(edit.text(), QStringLiteral("12"));
  }

  void fullEditTakesOnlyBackspace() {
    TNumericEdit edit;
    clearByKeys(edit);
    QTest::keyClicks(&edit, QStringLiteral("1234567890123456789"));
    QCOMPARE(edit.text().size(), 19);
    // At 19 characters even a selection is not replaced by typed keys.
    edit.selectAll();  // even over a selection
    QTest::keyClicks(&edit, QStringLiteral("5-,"));
    QCOMPARE(edit.text(), QStringLiteral("1234567890123456789"));
    edit.end(false);
    // Return is dropped as well, so nothing is read and Ertek stays at the 0 of the new edit.
    QTest::keyClick(&edit, Qt::Key_Return);  // dropped too: nothing is read
    QCOMPARE(edit.Ertek(), 0.0);
    // end(false) placed the cursor at the end, so Backspace removes the last digit and the
    // following 7 is added in its place.
    QTest::keyClick(&edit, Qt::Key_Backspace);
    QCOMPARE(edit.text(), QStringLiteral("123456789012345678"));
    QTest::keyClick(&edit, Qt::Key_7);
    QCOMPARE(edit.text(), QStringLiteral("1234567890123456787"));
  }

  // Enter reads and reformats the number before the dialog's default button
  // sees the key, and never makes a second line.
  void enterReformatsSelectsAndReachesDefaultButton() {
    QDialog dialog;
    auto* edit = new TNumericEdit(&dialog);
    auto* ok = new QPushButton(QStringLiteral("OK"), &dialog);
    ok->setDefault(true);
    auto* layout = new QVBoxLayout(&dialog);
    layout->addWidget(edit);
    layout->addWidget(ok);
    edit->setFormatum(QStringLiteral("#0 perc"));
    // -1 marks that the button was never clicked; a value of 45 shows the edit had read the number
    // before clicked fired.
    double seenByButton = -1;
    connect(ok, &QPushButton::clicked, &dialog, [&] { seenByButton = edit->Ertek(); });
    dialog.show();
    QVERIFY(QTest::qWaitForWindowExposed(&dialog));
    edit->setFocus();
    clearByKeys(*edit);
    QTest::keyClicks(edit, QStringLiteral("45"));
    QTest::keyClick(edit, Qt::Key_Return);
    QCOMPARE(seenByButton, 45.0);
    QCOMPARE(edit->text(), QStringLiteral("45 perc"));
    // After Return the reformatted text is selected whole, ready to be typed over.
    QCOMPARE(edit->selectedText(), QStringLiteral("45 perc"));
  }

  void leavingTheEdit_data() {
    QTest::addColumn<QString>("typed");
    QTest::addColumn<double>("expected");
    QTest::addColumn<QString>("shown");
    QTest::newRow("cleared") << "" << 0.0 << "0 perc";
    QTest::newRow("new number") << "90" << 90.0 << "90 perc";
    // 12,6 is kept as 12.6 and shown as "13 perc" through the picture's rounding.
    QTest::newRow("rounded by the picture") << "12,6" << 12.6 << "13 perc";
  }
  void leavingTheEdit() {
    QFETCH(QString, typed);
    QFETCH(double, expected);
    QFETCH(QString, shown);
    QWidget host;
    auto* edit = new TNumericEdit(&host);
    auto* other = new QLineEdit(&host);
    auto* layout = new QVBoxLayout(&host);
    layout->addWidget(edit);
    layout->addWidget(other);
    edit->setFormatum(QStringLiteral("#0 perc"));
    edit->ErtekBeallit(5);
    host.show();
    QApplication::setActiveWindow(&host);
    QVERIFY(QTest::qWaitForWindowActive(&host));
    edit->setFocus();
    QCOMPARE(edit->selectedText(), QStringLiteral("5 perc"));  // focus selects all
    // Backspace deletes the selected "5 perc" before the new text is typed.
    QTest::keyClick(edit, Qt::Key_Backspace);
    QTest::keyClicks(edit, typed);
    QTest::keyClick(edit, Qt::Key_Tab);
    QVERIFY(other->hasFocus());
    QCOMPARE(edit->Ertek(), expected);
    QCOMPARE(edit->text(), shown);
    // Coming back and leaving again, or Enter, without typing: the shown
    // (rounded) text is not read back into the number.
    edit->setFocus();
    // If the shown text were read back, 12.6 would become 13 here.
    QTest::keyClick(edit, Qt::Key_Return);
    QTest::keyClick(edit, Qt::Key_Tab);
    QVERIFY(other->hasFocus());
    QCOMPARE(edit->Ertek(), expected);
    QCOMPARE(edit->text(), shown);
  }

  void userEditAndCodeChangeToldApart() {
    CountingEdit edit;
    QSignalSpy edited(&edit, &TNumericEdit::ertekEdited);
    QSignalSpy changed(&edit, &TNumericEdit::ertekChanged);

    edit.ErtekBeallit(3);
    QCOMPARE(changed.count(), 1);
    QCOMPARE(edited.count(), 0);
    QCOMPARE(edit.changes, 1);
    edit.ErtekBeallit(3);  // same text: no change reported
    QCOMPARE(edit.changes, 1);
    QCOMPARE(changed.count(), 1);

    clearByKeys(edit);
    QTest::keyClicks(&edit, QStringLiteral("12"));
    // Traced: one run from ErtekBeallit(3), then clearing, "1" and "12" give 4 in all. None of
    // these is reported as edited before Return.
    QCOMPARE(edit.changes, 4);  // cleared, "1", "12"
    QCOMPARE(edited.count(), 0);
    QTest::keyClick(&edit, Qt::Key_Return);
    QCOMPARE(edited.count(), 1);
    QCOMPARE(edited.at(0).at(0).toDouble(), 12.0);
    // Return does not reformat "12" into a different text, so Change does not run again.
    QCOMPARE(edit.changes, 4);  // "12" is shown as it was typed

    // A second Return with the number unchanged reports no new edit.
    QTest::keyClick(&edit, Qt::Key_Return);  // nothing new
    QCOMPARE(edited.count(), 1);
  }

  void currencyOverridesPicture() {
    TNumericEdit edit;
    edit.setFormatum(QStringLiteral("#0 perc"));
    // A nonzero currency takes precedence over the picture. Only "234,50" is checked, so the
    // character that groups the thousands is not pinned.
    edit.setCurrency(1);
    edit.ErtekBeallit(1234.5);
    QVERIFY2(edit.text().endsWith(QStringLiteral("Ft")), qPrintable(edit.text()));
    QVERIFY2(edit.text().contains(QStringLiteral("234,50")), qPrintable(edit.text()));
    QVERIFY(!edit.text().contains(QStringLiteral("perc")));
    // Currency 0 goes back to the "#0 perc" picture.
    edit.setCurrency(0);
    edit.ErtekBeallit(7);
    QCOMPARE(edit.text(), QStringLiteral("7 perc"));
  }

  void heightFollowsFont_data() {
    QTest::addColumn<int>("pixels");
    QTest::addColumn<int>("points");
    QTest::addColumn<int>("height");
    // Pixel size, point size and the expected height for each case, e.g. 13 pixels at 10 points
    // gives 24.
    QTest::newRow("10 point") << 13 << 10 << 24;
    QTest::newRow("12 point") << 16 << 12 << 28;
    QTest::newRow("8 point") << 11 << 8 << 21;
  }
  void heightFollowsFont() {
    QFETCH(int, pixels);
    QFETCH(int, points);
    QFETCH(int, height);
    QCOMPARE(TNumericEdit::HeightForFont(pixels, points), height);
    TNumericEdit edit;
    QFont f = edit.font();
    f.setPointSize(points);
    edit.setFont(f);
    const QFontInfo info(edit.font());
    // The height is compared with HeightForFont for the font as resolved, so it follows a change
    // of point size.
    QCOMPARE(edit.height(), TNumericEdit::HeightForFont(info.pixelSize(), info.pointSize()));
  }

  void captionShowsItsNumberWhateverItsText() {
    TNumericCaption caption;
    caption.setFormatum(QStringLiteral("#0 db"));
    caption.ErtekBeallit(42);
    caption.setText(QStringLiteral("szöveg"));
    caption.resize(121, 24);
    // grab() forces a paint. The caption is expected to show its formatted number after
    // setText("szöveg").
    caption.grab();  // paints
    QCOMPARE(caption.text(), QStringLiteral("42 db"));
    QCOMPARE(caption.Ertek(), 42.0);
  }

  void captionIgnoresMouseAndKeys() {
    QWidget host;
    auto* caption = new TNumericCaption(&host);
    auto* other = new QLineEdit(&host);
    auto* layout = new QVBoxLayout(&host);
    layout->addWidget(caption);
    layout->addWidget(other);
    caption->ErtekBeallit(7);
    host.show();
    QApplication::setActiveWindow(&host);
    QVERIFY(QTest::qWaitForWindowActive(&host));
    other->setFocus();
    // Neither a click nor a double-click takes the focus from the other control or selects text.
    QTest::mouseClick(caption, Qt::LeftButton, {}, QPoint(10, 5));
    QTest::mouseDClick(caption, Qt::LeftButton, {}, QPoint(10, 5));
    QVERIFY(other->hasFocus());
    QVERIFY(caption->selectedText().isEmpty());
    QTest::keyClicks(caption, QStringLiteral("99"));
    QTest::keyClick(caption, Qt::Key_Return);
    // Keys and Return change neither the text nor the number of the caption.
    QCOMPARE(caption->text(), QStringLiteral("7"));
    QCOMPARE(caption->Ertek(), 7.0);
  }
};

// QTEST_MAIN creates the application object that the widgets, the focus checks and the clipboard
// require.
QTEST_MAIN(TestNumericEdit)
#include "tst_numericedit.moc"
