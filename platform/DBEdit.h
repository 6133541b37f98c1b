#pragma once
// DBEdit: a one-line edit bound to one field of a client dataset.
//
//   DBEdit edit(this);
//   edit.setDataSet(dm->cdsUgyfel);
//   edit.setDataField(QStringLiteral("NEV"));
//
// It shows the field of the current row and follows the dataset as it
// scrolls, is edited, cancelled or refreshed; without the focus it shows
// the field's display text (display format applied), with the focus its
// plain text. The user can type only while the dataset is in edit or
// insert state (otherwise the edit is read-only), and what the user types
// goes into the field: into a text field at every keystroke, into any
// other field when the user presses Enter or leaves the edit. An empty
// text is NULL. A text field's size limits the length of the text: typing
// or pasting beyond it is refused as a whole (the edit keeps the text it
// had) and the user told, naming the field and its size (the program's one
// rule, RefuseTooLongEdit of DBControl.h); nothing is cut short.
//
// A number field takes what the program's rule for typed numbers takes
// (ReadNumberText of DBControl.h): a number beyond the column, a negative
// one where the field takes none, or a text that is no number is refused
// when the edit reads it (Enter, leaving the edit): the field keeps its
// value, the text stays as typed to be corrected, and the edit holds the
// refusal (RefusedInput) for the form, which names it before it acts on
// the row. Any other value the field refuses is reported through
// reportDataError and the field's value shown again.
// textEdited tells the user's edits; setText from code writes nothing.

#include <QLineEdit>
#include <QPointer>

#include "DataLink.h"

namespace platform {

class DBEdit : public QLineEdit {
  Q_OBJECT
  Q_PROPERTY(QString DataField READ dataField WRITE setDataField)
  Q_PROPERTY(bool DataReadOnly READ dataReadOnly WRITE setDataReadOnly)

 public:
  explicit DBEdit(QWidget* parent = nullptr);
  ~DBEdit() override;

  void setDataSet(ClientDataSet* dataSet);
  ClientDataSet* dataSet() const { return link_->dataSet(); }
  void setDataField(const QString& name);
  QString dataField() const { return link_->fieldName(); }
  FieldDataLink* dataLink() const { return link_; }

  // Read-only whatever the dataset's state (the forms' ReadOnly).
  void setDataReadOnly(bool on);
  bool dataReadOnly() const { return dataReadOnly_; }

 protected:
  void focusInEvent(QFocusEvent* event) override;
  void focusOutEvent(QFocusEvent* event) override;

  // Shows the field's value (plain or display text by the focus).
  void showValue();

 private:
  void layoutChanged();
  void updateReadOnly();
  void userEdited(const QString& text);
  void finishEditing();
  bool isTextField() const;
  bool writeText(const QString& text);
  // A number field: the text read as its number, or false (and the
  // refusal noted) when the field cannot take it.
  bool readNumber(const QString& text, QVariant* value);

  FieldDataLink* link_;
  bool dataReadOnly_ = false;
  bool pending_ = false;  // typed text not yet written (non-text fields)
};

}  // namespace platform
