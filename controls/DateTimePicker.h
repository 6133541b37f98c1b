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

 Q_SIGNALS:
  void edited();
  void closeUp();

 protected:
  // Runs after each change the user made.
  virtual void Change();

  bool event(QEvent* event) override;
  bool eventFilter(QObject* watched, QEvent* event) override;
  void resizeEvent(QResizeEvent* event) override;

 private:
  void userChanged();
  void placeCheckBox();
  void showChecked();

  QCheckBox* checkBox_ = nullptr;
  QWidget* popup_ = nullptr;
  bool showCheckbox_ = false;
  bool checked_ = true;
  bool popupOpen_ = false;
  int userInput_ = 0;  // depth of user input being handled
};
