#include "DBControl.h"

#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QWidget>

#include <algorithm>

namespace platform {

namespace {
DataErrorHandler& handlerSlot() {
  static DataErrorHandler handler;
  return handler;
}
}  // namespace

DataErrorHandler setDataErrorHandler(DataErrorHandler handler) {
  DataErrorHandler old = std::move(handlerSlot());
  handlerSlot() = std::move(handler);
  return old;
}

void reportDataError(QWidget* control, const QString& message) {
  if (const DataErrorHandler& h = handlerSlot()) {
    h(control, message);
    return;
  }
  QMessageBox::warning(control ? control->window() : nullptr, QString(), message);
}

QString ControlName(const QWidget* control, const QString& fallback) {
  QString name = control->accessibleName().trimmed();
  if (name.isEmpty()) {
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

const char* const kTextLimit = "radezidTextLimit";
const char* const kFieldLabel = "radezidFieldLabel";

// Watches a plain edit: a text the user made longer than the limit is put
// back to the one before it.
class TextLimitGuard : public QObject {
 public:
  explicit TextLimitGuard(QLineEdit* edit) : QObject(edit), edit_(edit) {
    accepted_ = edit->text();
    connect(edit, &QLineEdit::textChanged, this, [this](const QString& text) {
      if (TextFits(edit_, text.size())) accepted_ = text;
    });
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
  edit->setMaxLength(32767);  // QLineEdit's own default: no cutting
  SetTextLimit(edit, limit);
  new TextLimitGuard(edit);
}

int TextLimit(const QWidget* edit) { return edit->property(kTextLimit).toInt(); }

void SetTextLimit(QWidget* edit, int limit, const QString& fieldLabel) {
  edit->setProperty(kTextLimit, limit);
  edit->setProperty(kFieldLabel, fieldLabel);
}

bool TextFits(const QWidget* control, qsizetype length) {
  const int limit = TextLimit(control);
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
  edit->setText(before);
  edit->setCursorPosition(at);
  ReportTooLongText(edit);
  return true;
}

}  // namespace platform
