#pragma once
// TNumericEdit: a one-line, right-aligned edit for a number. It keeps the
// number (Ertek) beside its text, lets only the keys of a number through,
// reads the text into the number on Enter and when the focus leaves, and
// then shows the number again through its display picture (Formatum, the
// formatter's numeric pictures such as "#0 perc") or, with Currency set,
// as an amount of money in the Hungarian currency format.
//
// Changes are reported two ways:
//   - textChanged (QLineEdit) and the virtual Change() run on every change
//     of the text, typed or set by ErtekBeallit; Change() is the hook the
//     data-aware TDBNumericEdit overrides to write into its field.
//   - ertekChanged(double) whenever the number changes, by any route;
//     ertekEdited(double) only when the user's typing changed it (read on
//     Enter or on leaving the control), never for ErtekBeallit.
//
// The number is what was typed; the picture only shows it ("1,5" typed
// into a "#0 perc" edit is 1.5, shown as "2 perc"). The rounded text is
// never read back into the number, however often the edit is entered and
// left.
//
// A typed number must lie between Minimum and Maximum, by default the range
// of a 32-bit integer: every number the program reads from these edits is
// kept as an integer (ages, minutes, counts, column indexes), and a larger
// one would wrap round to a wrong value. A Minimum of 0 takes no negative
// number. A number outside the range, and a text that holds no number (a
// lone sign, letters pasted in), is not taken: Ertek keeps its value,
// Refused() is true and the text stays as typed, so the user sees what was
// refused; RefusalMessage() says it, naming the control by FieldName()
// (the program's one rule for typed numbers, platform/DBControl.h). The
// form tells the user before it acts on the edits (TypedNumbersAccepted,
// core/OkCancel.h); the data-aware edit also tells at once of a number its
// field cannot hold.

#include <QChar>
#include <QLineEdit>
#include <QString>

class TNumericEdit : public QLineEdit {
  Q_OBJECT
  Q_PROPERTY(double Ertek READ Ertek WRITE setErtek NOTIFY ertekChanged)
  Q_PROPERTY(QString Formatum READ Formatum WRITE setFormatum)
  Q_PROPERTY(int Currency READ Currency WRITE setCurrency)
  Q_PROPERTY(double Minimum READ Minimum WRITE setMinimum)
  Q_PROPERTY(double Maximum READ Maximum WRITE setMaximum)

 public:
  // No more than this many characters can be typed.
  static constexpr int kMaxTypedLength = 19;
  // The range a typed number is taken in unless the form narrows it.
  static constexpr double kIntegerMinimum = -2147483648.0;
  static constexpr double kIntegerMaximum = 2147483647.0;

  explicit TNumericEdit(QWidget* parent = nullptr);
  ~TNumericEdit() override;

  double Ertek() const { return ertek_; }
  // Sets the number and shows it formatted (the text is only replaced when
  // it differs from the current one).
  void ErtekBeallit(double value);
  void setErtek(double value) { ErtekBeallit(value); }

  QString Formatum() const { return formatum_; }
  void setFormatum(const QString& picture);

  int Currency() const { return currency_; }
  void setCurrency(int currency);

  double Minimum() const { return minimum_; }
  void setMinimum(double value) { minimum_ = value; }
  double Maximum() const { return maximum_; }
  void setMaximum(double value) { maximum_ = value; }

  // The text holds a number outside the range (or too long to be read), or
  // no number at all: it was not taken into Ertek. Cleared when a number is
  // taken or set.
  bool Refused() const { return refused_ != Refusal::None; }
  // "<FieldName()>: a megadott szám túl nagy, legfeljebb … lehet!" (or
  // "túl kicsi, legalább …", "nem lehet negatív", "„…” nem szám") for the
  // text last refused.
  QString RefusalMessage() const;
  // The name the user knows the control by: its accessible name, else the
  // text of the label it is the buddy of, else its object name
  // (platform::ControlName).
  virtual QString FieldName() const;

  // Reads the current text into Ertek; the text itself is left as it is.
  // The edit's own display of Ertek (the text ErtekBeallit put there, as
  // long as nobody changed it) is not read: it may be rounded by the
  // picture, and Ertek already holds the number it shows. A number outside
  // the range is refused (see Refused).
  void Validate();

  // The text the number is shown with under the current settings.
  QString FormattedText(double value) const;

  // The height the control takes for its font: the font's pixel height plus
  // (point size - 8) / 2 plus 10, so a 10-point font gives 24.
  static int HeightForFont(int pixelHeight, int pointSize);

  QSize sizeHint() const override;
  QSize minimumSizeHint() const override;

 Q_SIGNALS:
  void ertekChanged(double value);
  void ertekEdited(double value);

 protected:
  enum class Refusal { None, TooLarge, TooSmall, NoNumber };
  Refusal refusal() const { return refused_; }

  // A typed character, before it reaches the edit; setting it to a null
  // QChar drops it. Backspace, Enter and Esc arrive as '\b', '\r' and
  // '\x1b'; keys that type nothing (arrows, Delete, Home, Tab) never come
  // here.
  virtual void KeyPress(QChar& key);
  // Runs after every change of the text.
  virtual void Change();

  // Reads the text (Enter or focus leaving) and shows the number again;
  // emits ertekEdited when the number changed.
  void Commit();

  // Sets Ertek without touching the text.
  void setErtekValue(double value);

  // The range in force; the data-aware edit narrows it to its field's.
  virtual double LowestAccepted() const { return minimum_; }
  virtual double HighestAccepted() const { return maximum_; }

  void keyPressEvent(QKeyEvent* event) override;
  void focusInEvent(QFocusEvent* event) override;
  void focusOutEvent(QFocusEvent* event) override;
  void changeEvent(QEvent* event) override;

 private:
  void adjustHeightToFont();
  // The number a text stands for, as "-", digits and at most one ".":
  // everything before the first digit is dropped except that any minus
  // sign there makes the number negative; after it only digits and the
  // first inner decimal separator count ("7-3" is 73, "1,,5" is 1.5,
  // "1,2,3" is 1.23). Empty when the text has no digit.
  static QString NumberPart(const QString& text, QChar decimalSeparator);

  QString formatum_;
  int currency_ = 0;
  double ertek_ = 0.0;
  double minimum_ = kIntegerMinimum;
  double maximum_ = kIntegerMaximum;
  Refusal refused_ = Refusal::None;
  QString refusedText_;  // the text refused
  // The text is the display of ertek_ set by ErtekBeallit (true from the
  // start: a new control shows its 0).
  bool showsErtek_ = true;
  bool displaying_ = false;  // ErtekBeallit is replacing the text
};
