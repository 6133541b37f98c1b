/*
 * Extends QDateTimeEdit into a date picker with an optional tick box and its own part-by-part
 * typing. The userInput_ counter and the calendar's open state decide which dateTimeChanged
 * signals count as the user's change; such a change runs Change and emits edited. Digits pass
 * through readParts, startEntry, showEntry and finishEntry. The typed parts are held in typed_ and
 * shown in the line edit without touching the date, until finishEntry checks them and either sets
 * the date or reports a refusal. entry_ marks typing in progress, and every way out (Tab, focus
 * loss, clicks, hiding, Escape) finishes or cancels it.
 */
#include "DateTimePicker.h"

#include <QCalendarWidget>
#include <QCheckBox>
#include <QEvent>
#include <QKeyEvent>
#include <QLineEdit>
#include <QSignalBlocker>
#include <QTimer>

#include <algorithm>

#include "DBControl.h"
#include "FontSubstitutes.h"
#include "Formatter.h"

namespace {

// Event types treated as the user's. While one is handled, userInput_ is raised, so a date change
// it causes counts as a user change.
bool isUserInput(QEvent::Type type) {
  switch (type) {
    case QEvent::KeyPress:
    case QEvent::KeyRelease:
    case QEvent::MouseButtonPress:
    case QEvent::MouseButtonRelease:
    case QEvent::MouseButtonDblClick:
    case QEvent::MouseMove:
    case QEvent::Wheel:
    case QEvent::InputMethod:
    case QEvent::FocusOut:  // typed text is taken over when leaving
    case QEvent::ShortcutOverride:
      return true;
    default:
      return false;
  }
}

// Characters that close a typed part, such as the dot after a year.
bool IsSeparator(QChar c) {
  return c == u'.' || c == u'-' || c == u'/' || c == u',' || c == u' ';
}

// Builds the message text from the numbers as typed, not through QDate, so an impossible value
// such as month 13 still shows.
QString ShownDate(int year, int month, int day, bool withDay) {
  QString text = QStringLiteral("%1. %2.")
                     .arg(year, 4, 10, QLatin1Char('0'))
                     .arg(month, 2, 10, QLatin1Char('0'));
  if (withDay) text += QStringLiteral(" %1.").arg(day, 2, 10, QLatin1Char('0'));
  return text;
}

}  // namespace

TDateTimePicker::TDateTimePicker(QWidget* parent) : QDateTimeEdit(parent) {
  controls::InstallFontSubstitutes();
  setDisplayFormat(platform::formatter::shortDateFormat());
  setCalendarPopup(true);
  // The zero date is the earliest allowed, so a NULL field read as the zero date can still be
  // shown.
  setMinimumDate(ZeroDate());
  setDateTime(QDateTime(QDate::currentDate(), QTime(0, 0)));

  if (QCalendarWidget* cal = calendarWidget()) {
    cal->setGridVisible(false);
    cal->setFirstDayOfWeek(Qt::Monday);
    popup_ = cal->window();
    // Watched to know when the calendar opens and closes. The check skips the case where the
    // calendar has no window of its own.
    if (popup_ != this) popup_->installEventFilter(this);
  }

  checkBox_ = new QCheckBox(this);
  // Takes no focus, so Tab lands on the text; the box starts ticked and hidden.
  checkBox_->setFocusPolicy(Qt::NoFocus);
  checkBox_->setChecked(true);
  checkBox_->hide();
  // A click on the box is a user change, even though the date stays the same.
  connect(checkBox_, &QCheckBox::clicked, this, [this](bool on) {
    checked_ = on;
    showChecked();
    userChanged();
  });

  // A click into the text ends what is being typed first.
  lineEdit()->installEventFilter(this);

  // The last date reported, so that a re-report of the same date can be told apart from a change.
  shown_ = dateTime();
  connect(this, &QDateTimeEdit::dateTimeChanged, this, [this](const QDateTime& now) {
    entry_ = false;  // a date set meanwhile ends the typing
    // Enter makes the edit report the date it holds once more: that
    // chooses nothing (an empty date stays empty, no box is ticked).
    const bool changed = now != shown_;
    shown_ = now;
    // A change counts as the user's when a user event is being handled and the date differs, or at
    // any time while the calendar is open.
    if ((userInput_ > 0 && changed) || popupOpen_) {
      // Choosing a date ticks the box.
      if (showCheckbox_ && !checked_) {
        checked_ = true;
        checkBox_->setChecked(true);
        showChecked();
      }
      userChanged();
    }
  });
}

TDateTimePicker::~TDateTimePicker() = default;

void TDateTimePicker::setShowCheckbox(bool show) {
  showCheckbox_ = show;
  checkBox_->setVisible(show);
  placeCheckBox();
  showChecked();
}

void TDateTimePicker::setChecked(bool checked) {
  // Setting the state from code runs no userChanged, so nothing is written or signalled.
  checked_ = checked;
  checkBox_->setChecked(checked);
  showChecked();
}

void TDateTimePicker::showChecked() {
  // Without a tick the date is shown greyed, as not given.
  QPalette pal = palette();
  // Greyed only while the box is shown and unticked. Otherwise the default palette's text colour
  // is restored, not the widget's own.
  const bool grey = showCheckbox_ && !checked_;
  pal.setColor(QPalette::Text, grey ? pal.color(QPalette::Disabled, QPalette::Text)
                                    : QPalette().color(QPalette::Text));
  lineEdit()->setPalette(pal);
}

void TDateTimePicker::placeCheckBox() {
  if (!showCheckbox_) {
    lineEdit()->setTextMargins(0, 0, 0, 0);
    return;
  }
  const QSize hint = checkBox_->sizeHint();
  const int x = 3;
  checkBox_->setGeometry(x, (height() - hint.height()) / 2, hint.width(),
                         hint.height());
  // The text is pushed right by the box's width plus its offset, so the two do not overlap.
  lineEdit()->setTextMargins(hint.width() + x, 0, 0, 0);
}

void TDateTimePicker::resizeEvent(QResizeEvent* event) {
  QDateTimeEdit::resizeEvent(event);
  // Placed again on every resize, because the box is centred in the current height.
  placeCheckBox();
}

void TDateTimePicker::stepBy(int steps) {
  // Raised around stepping, so a step counts as the user's change even when it does not come
  // through event().
  ++userInput_;
  QDateTimeEdit::stepBy(steps);
  --userInput_;
}

bool TDateTimePicker::event(QEvent* event) {
  if (event->type() == QEvent::Hide && entry_) {
    // Its page turned away (a tab clicked, Ctrl+Tab): the clerk has left
    // the picker, and the date typed is taken or refused as on any way
    // out. Its window closing (Esc, the close button) drops it.
    if (window()->isVisible())
      finishEntry();
    else
      cancelEntry();
  }
  // Events that are not user events pass through without raising the counter.
  if (!isUserInput(event->type())) return QDateTimeEdit::event(event);
  ++userInput_;
  bool done = false;
  const QEvent::Type type = event->type();
  auto* key = type == QEvent::KeyPress ? static_cast<QKeyEvent*>(event) : nullptr;
  // Only a plain Tab or Shift+Tab; with Ctrl or Alt held, the key is left to the widget.
  const bool tab = key && (key->key() == Qt::Key_Tab || key->key() == Qt::Key_Backtab) &&
                   !(key->modifiers() & (Qt::ControlModifier | Qt::AltModifier));
  if (tab && entry_) {
    // Tab within a date being typed (the widget handles Tab before it sees
    // the key as typed).
    const bool back = key->key() == Qt::Key_Backtab || (key->modifiers() & Qt::ShiftModifier);
    // Swallowed so that a clerk who fills a part completely and then presses Tab does not skip
    // over the next part.
    if (!back && advanced_) {
      advanced_ = false;  // right after a part moved on by itself
      done = true;
    } else if (!back && part_ + 1 < int(parts_.size())) {
      ++part_;
      advanced_ = false;
      showEntry();
      done = true;
    } else if (!finishEntry()) {
      done = true;
    } else {
      // The last section (or the first, when going back) is made current, so the widget's own Tab
      // handling leaves the control instead of moving between its sections.
      setCurrentSectionIndex(back ? 0 : int(parts_.size()) - 1);
      done = QDateTimeEdit::event(event);  // on to the next control
    }
  } else {
    // A Tab outside typing ends the "date just completed" state.
    if (tab) completed_ = false;
    if (entry_ && (type == QEvent::FocusOut || type == QEvent::Wheel ||
                   type == QEvent::MouseButtonPress || type == QEvent::MouseButtonDblClick)) {
      // A popup taking the focus for a moment leaves the typing as it is.
      const bool popup = type == QEvent::FocusOut &&
                         static_cast<QFocusEvent*>(event)->reason() == Qt::PopupFocusReason;
      if (!popup) finishEntry();
    }
    // Leaving the control ends that state as well.
    if (type == QEvent::FocusOut) completed_ = false;
    done = QDateTimeEdit::event(event);
  }
  --userInput_;
  return done;
}

void TDateTimePicker::keyPressEvent(QKeyEvent* event) {
  const QString text = event->text();
  const QChar c = text.size() == 1 ? text.at(0) : QChar();
  const bool plain = !(event->modifiers() & (Qt::ControlModifier | Qt::AltModifier));
  const bool digit = plain && c >= u'0' && c <= u'9';
  const bool separator = plain && IsSeparator(c);
  // Read and reset first, since the completed state lasts for one key only.
  const bool afterCompleted = completed_;
  completed_ = false;
  // Read-only, calendar open, or a format that cannot be typed part by part: the widget types as
  // it normally does. The format is parsed again on each key.
  if (isReadOnly() || popupOpen_ || !readParts()) {
    QDateTimeEdit::keyPressEvent(event);
    return;
  }
  if (digit) {
    if (!entry_) startEntry();
    advanced_ = false;
    // For example, 5 typed into a month completes it at once, since no month starts with 5 and has
    // a second digit; a 1 waits for a second digit.
    typed_[part_] += c;
    if (partComplete(part_)) {
      if (part_ + 1 < int(parts_.size())) {
        ++part_;
        advanced_ = true;
      } else {
        // The last part is complete, so the date is checked and set. completed_ then lets a
        // following separator be swallowed.
        completed_ = finishEntry();
        event->accept();
        return;
      }
    }
    showEntry();
    event->accept();
    return;
  }
  if (separator && (entry_ || afterCompleted)) {
    // Right after a part moved on (its successor still empty), or after
    // the date was complete, a separator only marks the end of that part.
    if (entry_ && !typed_[part_].isEmpty()) {
      advanced_ = false;
      if (part_ + 1 < int(parts_.size())) {
        ++part_;
        showEntry();
      } else {
        completed_ = finishEntry();
      }
    } else if (afterCompleted) {
      completed_ = true;
    }
    event->accept();
    return;
  }
  if (!entry_) {
    QDateTimeEdit::keyPressEvent(event);
    return;
  }
  switch (event->key()) {
    case Qt::Key_Backspace: {
      advanced_ = false;
      // Backspace on an empty part goes back to the previous part and deletes that part's last
      // digit.
      if (typed_[part_].isEmpty() && part_ > 0) --part_;
      if (!typed_[part_].isEmpty()) typed_[part_].chop(1);
      // When nothing typed is left, the typing ends and the held date is shown again.
      if (std::all_of(typed_.cbegin(), typed_.cend(), [](const QString& t) { return t.isEmpty(); }))
        cancelEntry();
      else
        showEntry();
      event->accept();
      return;
    }
    case Qt::Key_Escape:
      // Escape drops the typing and then still reaches the widget.
      cancelEntry();
      QDateTimeEdit::keyPressEvent(event);
      return;
    default:
      // Enter, the arrow keys and the rest act on the date typed, or on
      // nothing when it was refused.
      if (!finishEntry()) {
        event->accept();
        return;
      }
      QDateTimeEdit::keyPressEvent(event);
      return;
  }
}

QString TDateTimePicker::FieldName() const { return platform::ControlName(this); }

// Parses displayFormat into the parts, their widths, and the literal text before each part and
// after the last. For example, "yyyy. MM. dd." gives Year, Month, Day with widths 4, 2, 2 and the
// literals "", ". ", ". ", ".". The result is false for formats with time or quoted text, a year
// not of four letters, a day of three or more letters, a repeated part, or a missing year or
// month.
bool TDateTimePicker::readParts() {
  parts_.clear();
  partWidths_.clear();
  literals_.clear();
  monthByName_ = false;
  const QString format = displayFormat();
  QString literal;
  for (qsizetype i = 0; i < format.size();) {
    const QChar c = format.at(i);
    qsizetype n = 1;
    while (i + n < format.size() && format.at(i + n) == c) ++n;
    if (c == u'y' || c == u'M' || c == u'd') {
      if ((c == u'y' && n != 4) || (c == u'd' && n > 2)) return false;
      const Part part = c == u'y' ? Part::Year : c == u'M' ? Part::Month : Part::Day;
      if (parts_.contains(part)) return false;
      // Three or more M show the month by name, but it is still typed as digits.
      if (c == u'M' && n > 2) monthByName_ = true;
      parts_ << part;
      partWidths_ << (c == u'y' ? 4 : 2);
      literals_ << literal;
      literal.clear();
    } else if (c.isLetter() || c == u'\'') {
      return false;  // a time or a quoted text: not typed part by part
    } else {
      literal += format.mid(i, n);
    }
    i += n;
  }
  literals_ << literal;
  // Also compared with sectionCount, so that parts_ lines up with the widget's own sections.
  if (!parts_.contains(Part::Year) || !parts_.contains(Part::Month) ||
      int(parts_.size()) != sectionCount()) {
    parts_.clear();
    return false;
  }
  return true;
}

// A year needs four digits. A month of 2 to 9 or a day of 4 to 9 cannot take a second digit, so
// one digit completes it.
bool TDateTimePicker::partComplete(int part) const {
  const QString& t = typed_[part];
  switch (parts_[part]) {
    case Part::Year:
      return t.size() >= 4;
    case Part::Month:
      return t.size() >= 2 || t.at(0) > u'1';
    case Part::Day:
      return t.size() >= 2 || t.at(0) > u'3';
  }
  return true;
}

void TDateTimePicker::startEntry() {
  entry_ = true;
  advanced_ = false;
  // One empty string per part.
  typed_ = QStringList(int(parts_.size()));
  // Typing starts in the part whose section holds the cursor, clamped to the range of parts.
  part_ = std::clamp(currentSectionIndex(), 0, int(parts_.size()) - 1);
}

// A part not typed yet takes its value from the held date, so typing only the day keeps the year
// and month.
int TDateTimePicker::partValue(int part) const {
  const QDate d = date();
  if (!typed_[part].isEmpty()) return typed_[part].toInt();
  switch (parts_[part]) {
    case Part::Year: return d.year();
    case Part::Month: return d.month();
    case Part::Day: return d.day();
  }
  return 0;
}

void TDateTimePicker::showEntry() {
  QString text;
  int cursor = 0, selected = 0;
  for (int i = 0; i < int(parts_.size()); ++i) {
    text += literals_[i];
    QString shown = typed_[i];
    if (shown.isEmpty()) {
      const int v = partValue(i);
      shown = parts_[i] == Part::Month && monthByName_
                  ? locale().monthName(v, QLocale::LongFormat)
                  : QStringLiteral("%1").arg(v, partWidths_[i], 10, QLatin1Char('0'));
    }
    if (i == part_) {
      cursor = int(text.size()) + int(typed_[i].size());
      // An empty current part shows the held value selected, so the next digit replaces it. A
      // partly typed part puts the cursor after its digits.
      selected = typed_[i].isEmpty() ? int(shown.size()) : 0;
    }
    text += shown;
  }
  text += literals_.last();
  // The line edit's signals are blocked so the widget does not parse the half-typed text into its
  // date.
  const QSignalBlocker quiet(lineEdit());
  lineEdit()->setText(text);
  if (selected > 0)
    lineEdit()->setSelection(cursor, selected);
  else
    lineEdit()->setCursorPosition(cursor);
}

void TDateTimePicker::showDate() {
  const QSignalBlocker quiet(lineEdit());
  // Blocked for the same reason while the held date's text is put back.
  lineEdit()->setText(textFromDateTime(dateTime()));
}

void TDateTimePicker::cancelEntry() {
  if (!entry_) return;
  entry_ = false;
  showDate();
}

// Returns true when nothing was being typed or the typed date was taken. Returns false after
// reporting the refusal, showing the held date again and selecting the first section.
bool TDateTimePicker::finishEntry() {
  if (!entry_) return true;
  entry_ = false;
  advanced_ = false;
  int year = 0, month = 0, day = 0;
  for (int i = 0; i < int(parts_.size()); ++i) {
    const int v = partValue(i);
    switch (parts_[i]) {
      case Part::Year: year = v; break;
      case Part::Month: month = v; break;
      case Part::Day: day = v; break;
    }
  }
  const bool withDay = parts_.contains(Part::Day);
  if (!withDay) {
    // A month picker: the day it held, within the month typed.
    day = date().day();
    // For example, a held day 31 with month 4 typed becomes day 30.
    if (QDate::isValid(year, month, 1)) day = std::min(day, QDate(year, month, 1).daysInMonth());
  }
  QString refusal;
  const QDate typed(year, month, day);
  // A date that cannot exist (month 13, day 32, day 31 in a 30-day month) gets the first message.
  // A year below 1 with a possible month and day falls through to the range message instead.
  if (!QDate::isValid(year, month, day) && (year >= 1 || month < 1 || month > 12 || day < 1 ||
                                            day > 31)) {
    refusal = QStringLiteral("%1: %2 nem létező dátum!")
                  .arg(FieldName(), ShownDate(year, month, day, withDay));
  } else if (!typed.isValid() || typed < minimumDate() || typed > maximumDate()) {
    const QString format = platform::formatter::shortDateFormat();
    refusal = QStringLiteral("%1: a megadott dátum (%2) nem esik %3 és %4 közé!")
                  .arg(FieldName(), ShownDate(year, month, day, withDay),
                       minimumDate().toString(format), maximumDate().toString(format));
  }
  if (!refusal.isEmpty()) {
    showDate();
    setSelectedSection(sectionAt(0));
    platform::reportDataError(this, refusal);
    return false;
  }
  // Raised so that setDate counts as the user's change and reaches the field.
  ++userInput_;
  // Typing the date already held changes nothing, except that it ticks an unticked box.
  if (typed != date()) {
    setDate(typed);
  } else if (showCheckbox_ && !checked_) {
    // The date it showed, typed: given now.
    checked_ = true;
    checkBox_->setChecked(true);
    showChecked();
    userChanged();
  }
  --userInput_;
  showDate();
  // The cursor goes back to the section last typed.
  setCurrentSectionIndex(part_);
  return true;
}

bool TDateTimePicker::eventFilter(QObject* watched, QEvent* event) {
  if (watched == lineEdit() && entry_ &&
      (event->type() == QEvent::MouseButtonPress || event->type() == QEvent::MouseButtonDblClick))
    finishEntry();
  if (watched == popup_) {
    if (event->type() == QEvent::Show) {
      popupOpen_ = true;
    } else if (event->type() == QEvent::Hide) {
      // The calendar hands its date over while it hides; the flag goes
      // once that has been done.
      QTimer::singleShot(0, this, [this] { popupOpen_ = false; });
      // Emitted on every hide of the calendar, whether or not a date was picked.
      Q_EMIT closeUp();
    }
  }
  // Events are never swallowed here.
  return QDateTimeEdit::eventFilter(watched, event);
}

void TDateTimePicker::userChanged() {
  // Change runs before edited, so the bound subclasses have written the field by the time handlers
  // of edited run.
  Change();
  Q_EMIT edited();
}

void TDateTimePicker::Change() {}
