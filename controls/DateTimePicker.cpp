#include "DateTimePicker.h"

#include <QCalendarWidget>
#include <QCheckBox>
#include <QEvent>
#include <QLineEdit>
#include <QTimer>

#include "FontSubstitutes.h"
#include "Formatter.h"

namespace {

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

}  // namespace

TDateTimePicker::TDateTimePicker(QWidget* parent) : QDateTimeEdit(parent) {
  controls::InstallFontSubstitutes();
  setDisplayFormat(platform::formatter::shortDateFormat());
  setCalendarPopup(true);
  setMinimumDate(ZeroDate());
  setDateTime(QDateTime(QDate::currentDate(), QTime(0, 0)));

  if (QCalendarWidget* cal = calendarWidget()) {
    cal->setGridVisible(false);
    cal->setFirstDayOfWeek(Qt::Monday);
    popup_ = cal->window();
    if (popup_ != this) popup_->installEventFilter(this);
  }

  checkBox_ = new QCheckBox(this);
  checkBox_->setFocusPolicy(Qt::NoFocus);
  checkBox_->setChecked(true);
  checkBox_->hide();
  connect(checkBox_, &QCheckBox::clicked, this, [this](bool on) {
    checked_ = on;
    showChecked();
    userChanged();
  });

  connect(this, &QDateTimeEdit::dateTimeChanged, this, [this] {
    if (userInput_ > 0 || popupOpen_) {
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
  checked_ = checked;
  checkBox_->setChecked(checked);
  showChecked();
}

void TDateTimePicker::showChecked() {
  // Without a tick the date is shown greyed, as not given.
  QPalette pal = palette();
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
  lineEdit()->setTextMargins(hint.width() + x, 0, 0, 0);
}

void TDateTimePicker::resizeEvent(QResizeEvent* event) {
  QDateTimeEdit::resizeEvent(event);
  placeCheckBox();
}

void TDateTimePicker::stepBy(int steps) {
  ++userInput_;
  QDateTimeEdit::stepBy(steps);
  --userInput_;
}

bool TDateTimePicker::event(QEvent* event) {
  if (!isUserInput(event->type())) return QDateTimeEdit::event(event);
  ++userInput_;
  const bool done = QDateTimeEdit::event(event);
  --userInput_;
  return done;
}

bool TDateTimePicker::eventFilter(QObject* watched, QEvent* event) {
  if (watched == popup_) {
    if (event->type() == QEvent::Show) {
      popupOpen_ = true;
    } else if (event->type() == QEvent::Hide) {
      // The calendar hands its date over while it hides; the flag goes
      // once that has been done.
      QTimer::singleShot(0, this, [this] { popupOpen_ = false; });
      Q_EMIT closeUp();
    }
  }
  return QDateTimeEdit::eventFilter(watched, event);
}

void TDateTimePicker::userChanged() {
  Change();
  Q_EMIT edited();
}

void TDateTimePicker::Change() {}
