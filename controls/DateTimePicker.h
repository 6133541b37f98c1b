#pragma once
// TDateTimePicker: the date picker of the forms, a date edit with a drop-
// down calendar that shows the short date format ("yyyy. MM. dd.") unless
// a form sets another, with an optional tick box at its left for dates
// that may be empty. It holds a date and a time of day; setting the date
// keeps the time of day it already holds.
//
// The earliest date it takes is the zero date, 30 December 1899, the date
// an empty date field reads as (MinDate, changeable).
//
// Typing a date, the one rule for every date control of the program: the
// parts (year, month, day, in the order the display format has them) are
// typed one after the other, with ".", "-", "/", "," or a blank between
// them, or Tab, or nothing. A part that is complete (four digits of the
// year, two of the month or day, or one that no further digit could make
// a month or day) moves on to the next by itself, and a separator or Tab
// right after that does not skip the next part; a second Tab does, and a
// part not typed keeps its value. The date is taken when its last part is
// complete, or when the user leaves the control (its page turned away
// too), presses Enter or another key: exactly the date typed; closing the
// window (Esc, the close button) drops it. A date that does not exist
// (2025.02.30) or lies outside MinDate .. maximumDate is refused: the user
// is told, naming the control (FieldName(), through
// platform::reportDataError), and the control keeps the date it had, never
// another one.
//
// A change the user makes (typing, the arrow keys, the mouse wheel, the
// calendar, the tick box) runs the virtual Change() and emits edited();
// changes made in code (setDate, setDateTime, setChecked) do neither, only
// QDateTimeEdit's own dateTimeChanged. The data-aware TDBDateTimePicker
// overrides Change() to write the date into its field. closeUp() tells that
// the drop-down calendar was closed.

#include <QDate>
#include <QDateTimeEdit>

class QCheckBox;

class TDateTimePicker : public QDateTimeEdit {
  Q_OBJECT
  Q_PROPERTY(bool ShowCheckbox READ ShowCheckbox WRITE setShowCheckbox)
  Q_PROPERTY(bool Checked READ Checked WRITE setChecked)

 public:
  static QDate ZeroDate() { return QDate(1899, 12, 30); }

  explicit TDateTimePicker(QWidget* parent = nullptr);
  ~TDateTimePicker() override;

  QDate MinDate() const { return minimumDate(); }
  void setMinDate(const QDate& date) { setMinimumDate(date); }

  // The tick box: shown or not, and ticked (a date is given) or not.
  bool ShowCheckbox() const { return showCheckbox_; }
  void setShowCheckbox(bool show);
  bool Checked() const { return checked_; }
  void setChecked(bool checked);
  QCheckBox* checkBox() const { return checkBox_; }

  void stepBy(int steps) override;

  // The name the user knows the control by: its accessible name, else the
  // text of the label it is the buddy of, else its object name.
  virtual QString FieldName() const;

 Q_SIGNALS:
  void edited();
  void closeUp();

 protected:
  // Runs after each change the user made.
  virtual void Change();

  bool event(QEvent* event) override;
  bool eventFilter(QObject* watched, QEvent* event) override;
  void keyPressEvent(QKeyEvent* event) override;
  void resizeEvent(QResizeEvent* event) override;

 private:
  void userChanged();
  void placeCheckBox();
  void showChecked();

  // Typing part by part (see above).
  enum class Part { Year, Month, Day };
  // The parts of the display format and the text around them; false for a
  // format not typed this way (the plain behaviour of the edit then).
  bool readParts();
  bool partComplete(int part) const;
  void startEntry();
  // Shows what is typed so far, the parts not typed with their values.
  void showEntry();
  // Ends the entry: takes the date typed, or refuses it (false).
  bool finishEntry();
  // Drops the entry; the control shows its date again.
  void cancelEntry();
  void showDate();
  int partValue(int part) const;

  QList<Part> parts_;
  QList<int> partWidths_;   // the digits a part shows (4 for a year)
  QStringList literals_;    // literals_[i] stands before part i; the last after all
  bool monthByName_ = false;
  bool entry_ = false;      // a date is being typed
  int part_ = 0;            // the part being typed
  QStringList typed_;       // the digits typed of each part
  bool advanced_ = false;   // the last key completed a part and moved on
  bool completed_ = false;  // the last key completed the date
  QCheckBox* checkBox_ = nullptr;
  QWidget* popup_ = nullptr;
  bool showCheckbox_ = false;
  bool checked_ = true;
  bool popupOpen_ = false;
  int userInput_ = 0;  // depth of user input being handled
  QDateTime shown_;    // the date last reported
};
