#include "DBEdit.h"

#include <QFocusEvent>

#include "DBControl.h"

namespace platform {

namespace {
constexpr int kUnlimited = 32767;  // QLineEdit's own default
}

DBEdit::DBEdit(QWidget* parent) : QLineEdit(parent), link_(new FieldDataLink(this)) {
  connect(link_, &FieldDataLink::valueChanged, this, [this] { showValue(); });
  connect(link_, &DataLink::activeChanged, this, [this] { layoutChanged(); });
  connect(link_, &DataLink::editingChanged, this, [this] { updateReadOnly(); });
  connect(this, &QLineEdit::textEdited, this, &DBEdit::userEdited);
  connect(this, &QLineEdit::returnPressed, this, &DBEdit::finishEditing);
  updateReadOnly();
}

DBEdit::~DBEdit() = default;

void DBEdit::setDataSet(ClientDataSet* dataSet) {
  link_->setDataSet(dataSet);
  layoutChanged();
}

void DBEdit::setDataField(const QString& name) {
  link_->setFieldName(name);
  layoutChanged();
}

void DBEdit::setDataReadOnly(bool on) {
  dataReadOnly_ = on;
  updateReadOnly();
}

bool DBEdit::isTextField() const {
  const Field f = link_->field();
  return f.isValid() && isTextType(f.type());
}

void DBEdit::layoutChanged() {
  const Field f = link_->field();
  // The edit itself never cuts: a text too long is refused with a message.
  SetTextLimit(this, f.isValid() && isTextType(f.type()) && f.def().size > 0 ? f.def().size : 0,
               f.isValid() ? f.displayLabel() : QString());
  setMaxLength(kUnlimited);
  updateReadOnly();
  showValue();
}

void DBEdit::updateReadOnly() {
  setReadOnly(dataReadOnly_ || !link_->isEditing() || !link_->canModify());
}

void DBEdit::showValue() {
  pending_ = false;
  SetRefusedInput(this, QString());
  const QString shown = hasFocus() ? link_->text() : link_->displayText();
  if (shown != text()) setText(shown);
}

void DBEdit::userEdited(const QString& text) {
  // What was typed before this edit is in the field already.
  if (isTextField() && RefuseTooLongEdit(this, text, link_->text())) return;
  if (isTextField()) {
    writeText(text);
  } else {
    pending_ = true;
    QVariant number;
    readNumber(text, &number);  // the refusal stays current as it is typed
  }
}

void DBEdit::finishEditing() {
  if (!pending_) return;
  QVariant number;
  // A refused number stays as typed, pending, until it is corrected.
  if (!readNumber(text(), &number)) return;
  pending_ = false;
  bool written = false;
  try {
    written = number.isValid() || text().isEmpty()
                  ? link_->writeValue(number)
                  : link_->writeValue(QVariant(text()));
  } catch (const DataSetError& e) {
    reportDataError(this, e.message());
  }
  if (!written) showValue();
}

bool DBEdit::readNumber(const QString& text, QVariant* value) {
  *value = QVariant();
  const Field f = link_->field();
  double low = 0, high = 0;
  if (!FieldNumberRange(f, &low, &high)) return true;  // no number field
  const QString refusal = ReadNumberText(f, text, ControlName(this, f.displayLabel()), value);
  SetRefusedInput(this, refusal);
  return refusal.isEmpty();
}

bool DBEdit::writeText(const QString& text) {
  try {
    return link_->writeValue(text.isEmpty() ? QVariant() : QVariant(text));
  } catch (const DataSetError& e) {
    reportDataError(this, e.message());
    showValue();
    return false;
  }
}

void DBEdit::focusInEvent(QFocusEvent* event) {
  // A refused text stays (pending) to be corrected.
  QLineEdit::focusInEvent(event);
  if (!pending_) {
    const QString plain = link_->text();
    if (plain != text()) setText(plain);
  }
}

void DBEdit::focusOutEvent(QFocusEvent* event) {
  // A context menu taking the focus for a moment is not leaving the edit.
  if (event->reason() != Qt::PopupFocusReason) {
    finishEditing();
    QLineEdit::focusOutEvent(event);
    if (!pending_) showValue();
    return;
  }
  QLineEdit::focusOutEvent(event);
}

}  // namespace platform
