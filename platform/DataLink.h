#pragma once
// Links for data-aware controls.
//
// DataLink follows a dataset: whether it is open, whether it is being
// edited, and when its current row or its rows change. FieldDataLink adds
// one field: valueChanged() whenever the field's value for the current row
// changes (scrolling, edits, cancel, refresh, open, close), and writeValue()
// to put a user's edit into the field, which succeeds only while the
// dataset is in edit or insert state. A control thus tells a user edit
// (it calls writeValue) from a programmatic change (valueChanged arrives).

#include <QObject>
#include <QPointer>
#include <QVariant>

#include "ClientDataSet.h"

namespace platform {

class DataLink : public QObject {
  Q_OBJECT

 public:
  explicit DataLink(QObject* parent = nullptr);

  void setDataSet(ClientDataSet* dataSet);
  ClientDataSet* dataSet() const { return ds_; }
  bool isActive() const { return ds_ && ds_->isActive(); }
  // The dataset is in edit or insert state.
  bool isEditing() const { return ds_ && ds_->isEditing(); }

 signals:
  void activeChanged(bool active);
  void editingChanged(bool editing);
  // The current row moved or the rows were reloaded.
  void recordChanged();

 protected:
  virtual void onRecordChanged() {}
  virtual void onRowDataChanged() {}
  virtual void onFieldChanged(int /*field*/) {}
  virtual void onLayoutChanged() {}

 private:
  void stateChanged();
  QPointer<ClientDataSet> ds_;
  QList<QMetaObject::Connection> conns_;
  bool active_ = false;
  bool editing_ = false;
};

class FieldDataLink : public DataLink {
  Q_OBJECT

 public:
  explicit FieldDataLink(QObject* parent = nullptr);
  FieldDataLink(ClientDataSet* dataSet, const QString& fieldName,
                QObject* parent = nullptr);

  void setFieldName(const QString& name);
  const QString& fieldName() const { return fieldName_; }
  // The bound field (invalid while the dataset has no such field).
  Field field() const;

  QVariant value() const;
  QString displayText() const;  // display format applied
  QString text() const;         // plain text for editing
  // The field can take edits at all (a data field of an open dataset).
  bool canModify() const;
  // Writes a user's edit; false (and nothing written) unless the dataset
  // is in edit or insert state. Throws DataSetError when the value does
  // not fit the field.
  bool writeValue(const QVariant& value);

 signals:
  void valueChanged(const QVariant& value);

 protected:
  void onRecordChanged() override;
  void onRowDataChanged() override;
  void onFieldChanged(int field) override;
  void onLayoutChanged() override;

 private:
  void check();
  QString fieldName_;
  QVariant last_;
  bool haveLast_ = false;
  bool writing_ = false;
};

}  // namespace platform
