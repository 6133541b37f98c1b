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

// Watches a plain edit: a text the user made longer than the limit is put
// back to the one before it.
class TextLimitGuard : public QObject {
 public:
  TextLimitGuard(QLineEdit* edit, int limit) : QObject(edit), edit_(edit), limit_(limit) {
    accepted_ = edit->text();
    connect(edit, &QLineEdit::textChanged, this, [this](const QString& text) {
      if (!refusing_ && text.size() <= limit_) accepted_ = text;
    });
    connect(edit, &QLineEdit::textEdited, this, [this](const QString& text) {
      if (text.size() > limit_) refuse(text);
    });
  }

 private:
  void refuse(const QString& text) {
    // The cursor stays where the refused input began.
    const int at = std::clamp(edit_->cursorPosition() - int(text.size() - accepted_.size()), 0,
                              int(accepted_.size()));
    refusing_ = true;
    edit_->setText(accepted_);
    edit_->setCursorPosition(at);
    refusing_ = false;
    reportDataError(edit_, TooLongText(ControlName(edit_), limit_));
  }

  QLineEdit* edit_;
  int limit_;
  QString accepted_;
  bool refusing_ = false;
};

}  // namespace

void RefuseTooLongText(QLineEdit* edit) {
  const int limit = edit->maxLength();
  edit->setMaxLength(32767);  // QLineEdit's own default: no cutting
  SetTextLimit(edit, limit);
  new TextLimitGuard(edit, limit);
}

int TextLimit(const QWidget* edit) { return edit->property(kTextLimit).toInt(); }

void SetTextLimit(QWidget* edit, int limit) { edit->setProperty(kTextLimit, limit); }

}  // namespace platform
