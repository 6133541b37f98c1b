/*
 * Holds the one handler through which data-aware widgets report refused values, and the shared
 * rules for overlong texts and typed numbers. A text limit and a field label live as dynamic
 * properties on the widget itself, so TextFits, ReportTooLongText and RefuseTooLongEdit need only
 * the widget. RefuseTooLongText turns a line edit's maxLength into that limit and attaches a guard
 * that undoes overlong user edits. ReadNumberText checks a typed number's form, the whole-number
 * rule and the field's range, and returns the message to show; SetRefusedInput keeps that message
 * on the control.
 */
#include "DBControl.h"

#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QWidget>

#include <QRegularExpression>

#include <algorithm>
#include <cmath>
#include <limits>

#include "ClientDataSet.h"
#include "Formatter.h"

namespace platform {

namespace {
// A function-local static, so the handler is built on first use from any unit.
DataErrorHandler& handlerSlot() {
  static DataErrorHandler handler;
  return handler;
}
}  // namespace

DataErrorHandler setDataErrorHandler(DataErrorHandler handler) {
  // Moving the old handler out before assigning returns it intact.
  DataErrorHandler old = std::move(handlerSlot());
  handlerSlot() = std::move(handler);
  return old;
}

void reportDataError(QWidget* control, const QString& message) {
  if (const DataErrorHandler& h = handlerSlot()) {
    h(control, message);
    return;
  }
  // Without a handler the warning is parented to the control's window, or to nothing when no
  // control is given.
  QMessageBox::warning(control ? control->window() : nullptr, QString(), message);
}

QString ControlName(const QWidget* control, const QString& fallback) {
  QString name = control->accessibleName().trimmed();
  if (name.isEmpty()) {
    // Only the first label whose buddy is this control gives the name.
    for (const QLabel* label : control->window()->findChildren<QLabel*>()) {
      if (label->buddy() != control) continue;
      name = label->text();
      name.remove(u'&');
      name = name.trimmed();
      if (name.endsWith(u':')) name = name.chopped(1).trimmed();
      break;
    }
  }
  if (name.isEmpty()) name = fallback.trimmed();
  if (name.isEmpty()) name = control->objectName();
  return name;
}

QString TooLongText(const QString& name, int size) {
  return QStringLiteral("%1: legfeljebb %2 karakter fér el, ennél hosszabb szöveg nem írható be!")
      .arg(name)
      .arg(size);
}

namespace {

// Property names on the widget; an unset limit property reads as 0, which means no limit.
const char* const kTextLimit = "radezidTextLimit";
const char* const kFieldLabel = "radezidFieldLabel";

// Watches a plain edit: a text the user made longer than the limit is put
// back to the one before it.
class TextLimitGuard : public QObject {
 public:
  explicit TextLimitGuard(QLineEdit* edit) : QObject(edit), edit_(edit) {
    // accepted_ follows every text that fits, programmatic ones included, so an overlong edit goes
    // back to the last fitting text.
    accepted_ = edit->text();
    connect(edit, &QLineEdit::textChanged, this, [this](const QString& text) {
      if (TextFits(edit_, text.size())) accepted_ = text;
    });
    // textEdited fires only for user edits, so a longer text set by the program is not undone
    // here.
    connect(edit, &QLineEdit::textEdited, this,
            [this](const QString& text) { RefuseTooLongEdit(edit_, text, accepted_); });
  }

 private:
  QLineEdit* edit_;
  QString accepted_;
};

}  // namespace

void RefuseTooLongText(QLineEdit* edit) {
  const int limit = edit->maxLength();
  // The limit must be read before maxLength is lifted; read afterwards, it would be 32767.
  edit->setMaxLength(32767);  // QLineEdit's own default: no cutting
  SetTextLimit(edit, limit);
  // Parented to the edit, so the guard is deleted with it.
  new TextLimitGuard(edit);
}

int TextLimit(const QWidget* edit) { return edit->property(kTextLimit).toInt(); }

void SetTextLimit(QWidget* edit, int limit, const QString& fieldLabel) {
  edit->setProperty(kTextLimit, limit);
  edit->setProperty(kFieldLabel, fieldLabel);
}

bool TextFits(const QWidget* control, qsizetype length) {
  const int limit = TextLimit(control);
  // A limit of 0 or below lets any length fit.
  return limit <= 0 || length <= limit;
}

void ReportTooLongText(QWidget* control) {
  reportDataError(control, TooLongText(ControlName(control, control->property(kFieldLabel).toString()),
                                       TextLimit(control)));
}

bool TextFitsOrTell(QWidget* control, const QString& text) {
  if (TextFits(control, text.size())) return true;
  ReportTooLongText(control);
  return false;
}

bool RefuseTooLongEdit(QLineEdit* edit, const QString& text, const QString& before) {
  if (TextFits(edit, text.size())) return false;
  // The cursor stays where the refused input began.
  const int at = std::clamp(edit->cursorPosition() - int(text.size() - before.size()), 0,
                            int(before.size()));
  // Example: with before "abc" and "de" typed at its end, the cursor is at 5 and the text grew by
  // 2, so the cursor goes back to 3; the clamp keeps it within 0 and the length of before.
  edit->setText(before);
  edit->setCursorPosition(at);
  ReportTooLongText(edit);
  return true;
}

namespace {
const char* const kRefusedInput = "radezidRefusedInput";

QString Grouped(double value) { return formatter::formatFloat(QStringLiteral("#,##0"), value); }
}  // namespace

QString NumberTooLargeText(const QString& name, double highest) {
  return QStringLiteral("%1: a megadott szám túl nagy, legfeljebb %2 lehet!")
      .arg(name, Grouped(highest));
}

QString NumberTooSmallText(const QString& name, double lowest) {
  // A lowest of 0 gets its own wording about negative numbers.
  if (lowest == 0) return QStringLiteral("%1: a megadott szám nem lehet negatív!").arg(name);
  return QStringLiteral("%1: a megadott szám túl kicsi, legalább %2 lehet!")
      .arg(name, Grouped(lowest));
}

QString NotANumberText(const QString& name, const QString& typed) {
  return QStringLiteral("%1: „%2” nem szám!").arg(name, typed);
}

QString NotAWholeNumberText(const QString& name) {
  return QStringLiteral("%1: csak egész szám adható meg!").arg(name);
}

bool FieldNumberRange(const Field& field, double* lowest, double* highest) {
  if (!field.isValid()) return false;
  switch (field.type()) {
    case FieldType::Int16:
      *lowest = -32768.0;
      *highest = 32767.0;
      break;
    case FieldType::Int32:
      *lowest = double(std::numeric_limits<qint32>::min());
      *highest = double(std::numeric_limits<qint32>::max());
      break;
    // These get an unbounded range, so only the no-negatives rule can limit them here.
    case FieldType::Int64:
    case FieldType::Double:
    case FieldType::Decimal:
      *lowest = -std::numeric_limits<double>::infinity();
      *highest = std::numeric_limits<double>::infinity();
      break;
    default:
      return false;
  }
  // A positive lowest is left as it is; the negative bounds become 0.
  if (!field.def().negativeAllowed) *lowest = std::max(*lowest, 0.0);
  return true;
}

QString ReadNumberText(const Field& field, const QString& text, const QString& name,
                       QVariant* value) {
  *value = QVariant();
  QString plain = text.trimmed();
  if (plain.isEmpty()) return QString();
  // Example: "1 234,5" becomes "1234.5"; non-breaking spaces between digit groups are dropped too.
  plain.remove(u' ').remove(QChar(0x00A0)).replace(u',', u'.');
  static const QRegularExpression number(QStringLiteral("^[+-]?[0-9]+(\\.[0-9]+)?$"));
  double lowest = 0, highest = 0;
  // A field that holds no number is reported as not a number, like a malformed text.
  if (!number.match(plain).hasMatch() || !FieldNumberRange(field, &lowest, &highest))
    return NotANumberText(name, text);
  const double v = plain.toDouble();
  const FieldType t = field.type();
  const bool whole = t == FieldType::Int16 || t == FieldType::Int32 || t == FieldType::Int64;
  // Example: "12,5" for an Int32 field is refused here, before any range check.
  if (whole && v != std::trunc(v)) return NotAWholeNumberText(name);
  if (v < lowest) return NumberTooSmallText(name, lowest);
  if (v > highest) return NumberTooLargeText(name, highest);
  *value = whole ? QVariant(qlonglong(v)) : QVariant(v);
  return QString();
}

void SetRefusedInput(QWidget* control, const QString& message) {
  control->setProperty(kRefusedInput, message);
}

QString RefusedInput(const QWidget* control) { return control->property(kRefusedInput).toString(); }

}  // namespace platform
