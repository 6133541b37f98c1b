#pragma once
// DBMemo: a multi-line text bound to a text or blob field of a client
// dataset (notes, comments).
//
//   DBMemo memo(this);
//   memo.setDataSet(dm->cdsUgyfel);
//   memo.setDataField(QStringLiteral("MEGJEGYZES"));
//
// It shows the field of the current row and follows the dataset. The user
// can type only while the dataset is in edit or insert state; each change
// the user makes goes into the field at once (an empty text is NULL). A
// text field's size limits the length of the text: a key or a paste that
// would go beyond it is refused as a whole (nothing of it goes in, nothing
// is cut short) and the user told, naming the field and its size (the
// program's one rule, TextFits and ReportTooLongText of DBControl.h).
// Lines are kept with "\n"; line ends "\r\n" read from the database show
// as plain line breaks.
//
// edited() tells the user's changes; setPlainText from code does not
// write and does not emit it.

#include <QPlainTextEdit>

#include "DataLink.h"

namespace platform {

class DBMemo : public QPlainTextEdit {
  Q_OBJECT
  Q_PROPERTY(QString DataField READ dataField WRITE setDataField)
  Q_PROPERTY(bool DataReadOnly READ dataReadOnly WRITE setDataReadOnly)

 public:
  explicit DBMemo(QWidget* parent = nullptr);
  ~DBMemo() override;

  void setDataSet(ClientDataSet* dataSet);
  ClientDataSet* dataSet() const { return link_->dataSet(); }
  void setDataField(const QString& name);
  QString dataField() const { return link_->fieldName(); }
  FieldDataLink* dataLink() const { return link_; }

  void setDataReadOnly(bool on);
  bool dataReadOnly() const { return dataReadOnly_; }

  // Characters the text may hold (0: no limit); the field's size.
  int maxLength() const { return maxLength_; }

 Q_SIGNALS:
  void edited();

 protected:
  bool event(QEvent* event) override;
  bool viewportEvent(QEvent* event) override;
  void keyPressEvent(QKeyEvent* event) override;
  void insertFromMimeData(const QMimeData* source) override;

 private:
  void layoutChanged();
  void showValue();
  void updateReadOnly();
  void userChanged();
  // The length of the text once `inserted` replaces the selection.
  qsizetype lengthWith(const QString& inserted) const;

  FieldDataLink* link_;
  bool dataReadOnly_ = false;
  bool showing_ = false;
  int userInput_ = 0;  // depth of user input being handled
  int maxLength_ = 0;
};

}  // namespace platform
