/*
 * Binds a multi-line text edit to one field through a FieldDataLink, whose signals redraw the text
 * (showValue), reread the field's size and label (layoutChanged) and follow the dataset's edit
 * state (updateReadOnly). Every text change reaches userChanged through textChanged, but it writes
 * to the field only while a user event is being handled (userInput_, raised in event and
 * viewportEvent) and not while showValue itself sets the text (showing_). Keys and pastes are
 * measured with lengthWith before they go in; userChanged checks the length once more for input
 * that gets past them.
 */
#include "DBMemo.h"

#include <QKeyEvent>
#include <QMimeData>
#include <QTextCursor>

#include "DBControl.h"

namespace platform {

namespace {
// Events through which the user changes the text: typing (pasting and
// undoing by keys included), input methods, the mouse (the X11 middle-
// button paste), dropping and the context menu's commands.
bool isUserInput(QEvent::Type type) {
  switch (type) {
    case QEvent::KeyPress:
    case QEvent::InputMethod:
    case QEvent::MouseButtonPress:
    case QEvent::MouseButtonRelease:
    case QEvent::Drop:
    case QEvent::ContextMenu:
      return true;
    default:
      return false;
  }
}
}  // namespace

DBMemo::DBMemo(QWidget* parent) : QPlainTextEdit(parent), link_(new FieldDataLink(this)) {
  setTabChangesFocus(true);
  connect(link_, &FieldDataLink::valueChanged, this, [this] { showValue(); });
  connect(link_, &DataLink::activeChanged, this, [this] { layoutChanged(); });
  connect(link_, &DataLink::editingChanged, this, [this] { updateReadOnly(); });
  // This also fires for setPlainText in showValue; userChanged tells the two apart.
  connect(this, &QPlainTextEdit::textChanged, this, &DBMemo::userChanged);
  updateReadOnly();
}

DBMemo::~DBMemo() = default;

void DBMemo::setDataSet(ClientDataSet* dataSet) {
  link_->setDataSet(dataSet);
  layoutChanged();
}

void DBMemo::setDataField(const QString& name) {
  link_->setFieldName(name);
  layoutChanged();
}

void DBMemo::setDataReadOnly(bool on) {
  dataReadOnly_ = on;
  updateReadOnly();
}

void DBMemo::layoutChanged() {
  const Field f = link_->field();
  // A non-text field gives 0, which turns off the checks in keyPressEvent and insertFromMimeData.
  maxLength_ = f.isValid() && isTextType(f.type()) ? f.def().size : 0;
  SetTextLimit(this, maxLength_, f.isValid() ? f.displayLabel() : QString());
  updateReadOnly();
  showValue();
}

void DBMemo::updateReadOnly() {
  setReadOnly(dataReadOnly_ || !link_->isEditing() || !link_->canModify());
}

void DBMemo::showValue() {
  QString shown = link_->text();
  // The text is compared after this, so an unchanged value is not set again and the cursor and
  // selection stay where they are.
  shown.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
  if (shown == toPlainText()) return;
  showing_ = true;
  setPlainText(shown);
  showing_ = false;
}

bool DBMemo::event(QEvent* event) {
  if (!isUserInput(event->type())) return QPlainTextEdit::event(event);
  // A counter rather than a flag, so an input event handled inside another one does not end the
  // outer one early.
  ++userInput_;
  const bool done = QPlainTextEdit::event(event);
  --userInput_;
  return done;
}

bool DBMemo::viewportEvent(QEvent* event) {
  if (!isUserInput(event->type())) return QPlainTextEdit::viewportEvent(event);
  ++userInput_;
  const bool done = QPlainTextEdit::viewportEvent(event);
  --userInput_;
  return done;
}

void DBMemo::userChanged() {
  // Only a user change written while not showing goes on; a refused write leaves the text as
  // typed.
  if (showing_ || userInput_ == 0) return;
  const QString text = toPlainText();
  if (!TextFits(this, text.size())) {
    // A way of typing the checks below do not see (an input method):
    // the field keeps what it had.
    showValue();
    ReportTooLongText(this);
    return;
  }
  try {
    if (!link_->writeValue(text.isEmpty() ? QVariant() : QVariant(text))) return;
  } catch (const DataSetError& e) {
    reportDataError(this, e.message());
    showValue();
    return;
  }
  Q_EMIT edited();
}

qsizetype DBMemo::lengthWith(const QString& inserted) const {
  const QTextCursor c = textCursor();
  // With 10 characters, 3 of them selected, and "ab" inserted: 10 - 3 + 2 = 9.
  return toPlainText().size() - (c.selectionEnd() - c.selectionStart()) + inserted.size();
}

void DBMemo::keyPressEvent(QKeyEvent* event) {
  if (!isReadOnly() && maxLength_ > 0) {
    const bool lineBreak = event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter;
    // Enter is counted as the one "\n" it puts in, whatever its event's text is.
    const QString typed = lineBreak ? QStringLiteral("\n") : event->text();
    const bool typesText =
        lineBreak || (!typed.isEmpty() && typed.at(0).isPrint() &&
                      !(event->modifiers() & (Qt::ControlModifier | Qt::MetaModifier)));
    if (typesText && !TextFits(this, lengthWith(typed))) {
      event->accept();
      ReportTooLongText(this);
      return;
    }
  }
  QPlainTextEdit::keyPressEvent(event);
}

void DBMemo::insertFromMimeData(const QMimeData* source) {
  if (maxLength_ <= 0 || !source->hasText()) {
    QPlainTextEdit::insertFromMimeData(source);
    return;
  }
  QString text = source->text();
  text.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
  if (!TextFits(this, lengthWith(text))) {
    ReportTooLongText(this);
    return;
  }
  // insertText replaces the selection, as lengthWith assumed.
  if (!text.isEmpty()) textCursor().insertText(text);
}

}  // namespace platform
