#include "NumericEdit.h"

#include <QEvent>
#include <QFocusEvent>
#include <QFontInfo>
#include <QKeyEvent>
#include <QShowEvent>

#include <cmath>

#include "DBControl.h"
#include "FontSubstitutes.h"
#include "Formatter.h"

namespace {

constexpr QChar kBackspace = u'\b';
constexpr QChar kEnter = u'\r';
constexpr QChar kEscape = u'\x1b';

bool isAsciiDigit(QChar c) { return c >= u'0' && c <= u'9'; }

QChar decimalSeparator() {
  return platform::formatter::locale().decimalPoint().at(0);
}

// The character a key types, as the edit would receive it; a null QChar for
// keys that type nothing (cursor keys, Delete, Tab, function keys).
QChar typedCharacter(const QKeyEvent* event) {
  switch (event->key()) {
    case Qt::Key_Backspace:
      return kBackspace;
    case Qt::Key_Return:
    case Qt::Key_Enter:
      return kEnter;
    case Qt::Key_Escape:
      return kEscape;
    case Qt::Key_Tab:
    case Qt::Key_Backtab:
    case Qt::Key_Delete:
      return {};
    default:
      break;
  }
  const QString text = event->text();
  if (text.isEmpty()) return {};
  const Qt::KeyboardModifiers mods = event->modifiers();
  // Ctrl with a letter types a control character (Ctrl+C is 3), unless Alt
  // is held too (AltGr on some keyboards arrives as Ctrl+Alt).
  if ((mods & Qt::ControlModifier) && !(mods & Qt::AltModifier)) {
    if (text.at(0).unicode() < 0x20) return text.at(0);
    const QChar upper = text.at(0).toUpper();
    if (upper >= u'@' && upper <= u'_') return QChar(upper.unicode() - 0x40);
    return QChar(0x7f);
  }
  // Input methods may deliver more than one character at a time; such
  // input is not a number key.
  if (text.size() != 1) return QChar(0xFFFF);
  return text.at(0);
}

}  // namespace

TNumericEdit::TNumericEdit(QWidget* parent) : QLineEdit(parent) {
  controls::InstallFontSubstitutes();
  setAlignment(Qt::AlignRight | Qt::AlignVCenter);
  connect(this, &QLineEdit::textChanged, this, [this] {
    if (!displaying_) showsErtek_ = false;
    Change();
  });
  resize(121, height());
  adjustHeightToFont();
  ErtekBeallit(0.0);
}

TNumericEdit::~TNumericEdit() = default;

void TNumericEdit::setFormatum(const QString& picture) { formatum_ = picture; }

void TNumericEdit::setCurrency(int currency) { currency_ = currency; }

QString TNumericEdit::FormattedText(double value) const {
  if (currency_ != 0) return platform::formatter::locale().toCurrencyString(value);
  return platform::formatter::formatFloat(formatum_, value);
}

void TNumericEdit::ErtekBeallit(double value) {
  refused_ = Refusal::None;
  platform::SetRefusedInput(this, QString());
  setErtekValue(value);
  const QString shown = FormattedText(value);
  showsErtek_ = true;
  if (shown != text()) {
    displaying_ = true;
    setText(shown);
    displaying_ = false;
  }
}

void TNumericEdit::setErtekValue(double value) {
  if (value == ertek_) {
    ertek_ = value;
    return;
  }
  ertek_ = value;
  Q_EMIT ertekChanged(ertek_);
}

void TNumericEdit::Validate() {
  if (showsErtek_) return;
  const QString typed = text();
  refused_ = Refusal::None;
  refusedText_ = typed;
  if (typed.isEmpty()) {
    setErtekValue(0.0);
  } else {
    const QString number = NumberPart(typed, decimalSeparator());
    bool ok = false;
    const double value = number.toDouble(&ok);  // C locale: "-", digits, "."
    if (number.isEmpty() || number == u'-')  // no digit: no number
      refused_ = Refusal::NoNumber;
    else if (!ok || !std::isfinite(value))
      refused_ = number.startsWith(u'-') ? Refusal::TooSmall : Refusal::TooLarge;
    else if (value < LowestAccepted())
      refused_ = Refusal::TooSmall;
    else if (value > HighestAccepted())
      refused_ = Refusal::TooLarge;
    else
      setErtekValue(value);
  }
  platform::SetRefusedInput(this, Refused() ? RefusalMessage() : QString());
}

QString TNumericEdit::NumberPart(const QString& text, QChar decimalSeparator) {
  QString result;
  qsizetype p = 0;
  const qsizetype n = text.size();
  // Before the first digit only the minus signs count, and any number of
  // them make one.
  while (p < n && !isAsciiDigit(text.at(p))) {
    if (text.at(p) == u'-') result = QStringLiteral("-");
    ++p;
  }
  if (p == n) return result;
  bool separatorTaken = false;
  for (; p < n; ++p) {
    const QChar c = text.at(p);
    if (isAsciiDigit(c)) {
      result += c;
    } else if (c == decimalSeparator && !separatorTaken && p != n - 1 &&
               text.at(p + 1) != decimalSeparator) {
      result += u'.';
      separatorTaken = true;
    }
  }
  return result;
}

QString TNumericEdit::FieldName() const { return platform::ControlName(this); }

QString TNumericEdit::RefusalMessage() const {
  switch (refused_) {
    case Refusal::TooSmall:
      return platform::NumberTooSmallText(FieldName(), LowestAccepted());
    case Refusal::NoNumber:
      return platform::NotANumberText(FieldName(), refusedText_);
    default:
      return platform::NumberTooLargeText(FieldName(), HighestAccepted());
  }
}

int TNumericEdit::HeightForFont(int pixelHeight, int pointSize) {
  return pixelHeight + (pointSize - 8) / 2 + 10;
}

void TNumericEdit::adjustHeightToFont() {
  const QFontInfo info(font());
  const int h = HeightForFont(info.pixelSize(), info.pointSize());
  if (h != height()) resize(width(), h);
  updateGeometry();
}

QSize TNumericEdit::sizeHint() const {
  const QFontInfo info(font());
  return {121, HeightForFont(info.pixelSize(), info.pointSize())};
}

QSize TNumericEdit::minimumSizeHint() const {
  return {fontMetrics().horizontalAdvance(u'0') * 2, sizeHint().height()};
}

void TNumericEdit::KeyPress(QChar& key) {
  if (text().size() > kMaxTypedLength - 1 && key != kBackspace) {
    key = QChar();
    return;
  }
  const bool allowed = isAsciiDigit(key) || key == u'-' || key == u'+' ||
                       key == decimalSeparator() || key == kBackspace ||
                       key == kEnter || key == kEscape;
  if (!allowed) key = QChar();
}

void TNumericEdit::Change() {}

void TNumericEdit::Commit() {
  const double before = ertek_;
  Validate();
  // A refused number stays shown as typed; the form tells the user.
  if (Refused()) return;
  ErtekBeallit(ertek_);
  if (ertek_ != before) Q_EMIT ertekEdited(ertek_);
}

void TNumericEdit::keyPressEvent(QKeyEvent* event) {
  const QChar typed = typedCharacter(event);
  if (typed.isNull()) {  // a key that types nothing: the edit handles it
    QLineEdit::keyPressEvent(event);
    return;
  }
  QChar key = typed;
  KeyPress(key);
  if (key.isNull()) {
    // Enter and Esc still reach the dialog's default and cancel buttons.
    if (typed == kEnter || typed == kEscape)
      event->ignore();
    else
      event->accept();
    return;
  }
  if (key == kEnter) {
    Commit();
    selectAll();
  }
  if (key == typed) {
    QLineEdit::keyPressEvent(event);
  } else {
    QKeyEvent changed(event->type(), event->key(), event->modifiers(),
                      QString(key), event->isAutoRepeat(), event->count());
    QLineEdit::keyPressEvent(&changed);
    event->setAccepted(changed.isAccepted());
  }
}

void TNumericEdit::focusInEvent(QFocusEvent* event) {
  QLineEdit::focusInEvent(event);
  selectAll();
}

void TNumericEdit::focusOutEvent(QFocusEvent* event) {
  // A context menu taking the focus for a moment is not leaving the edit.
  if (event->reason() != Qt::PopupFocusReason) Commit();
  QLineEdit::focusOutEvent(event);
}

void TNumericEdit::changeEvent(QEvent* event) {
  QLineEdit::changeEvent(event);
  if (event->type() == QEvent::FontChange) adjustHeightToFont();
}
