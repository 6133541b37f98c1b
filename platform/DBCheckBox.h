#pragma once
// DBCheckBox: a check box bound to one field of a client dataset.
//
//   DBCheckBox box(QStringLiteral("Aktív"), this);
//   box.setDataSet(dm->cdsSzolgaltatas);
//   box.setDataField(QStringLiteral("AKTIV"));
//   box.setValueChecked(1);
//   box.setValueUnchecked(0);
//
// The box is ticked when the field holds the checked value, empty when it
// holds the unchecked value, and half-ticked (grey) when it holds neither
// (NULL on a new row, for example). Values compare by the field's type:
// numbers as numbers, texts without regard to case, a boolean field as
// true/false. By default the checked value is true and the unchecked
// value false (1 and 0 in a numeric field).
//
// A click (or the space key) changes the box only while the dataset is in
// edit or insert state; it then writes the checked or unchecked value into
// the field and emits edited(). Clicks while the dataset browses change
// nothing. The box follows the dataset as it scrolls.

#include <QCheckBox>
#include <QVariant>

#include "DataLink.h"

namespace platform {

class DBCheckBox : public QCheckBox {
  Q_OBJECT
  Q_PROPERTY(QString DataField READ dataField WRITE setDataField)
  Q_PROPERTY(QVariant ValueChecked READ valueChecked WRITE setValueChecked)
  Q_PROPERTY(QVariant ValueUnchecked READ valueUnchecked WRITE setValueUnchecked)

 public:
  explicit DBCheckBox(QWidget* parent = nullptr);
  explicit DBCheckBox(const QString& text, QWidget* parent = nullptr);
  ~DBCheckBox() override;

  void setDataSet(ClientDataSet* dataSet);
  ClientDataSet* dataSet() const { return link_->dataSet(); }
  void setDataField(const QString& name);
  QString dataField() const { return link_->fieldName(); }
  FieldDataLink* dataLink() const { return link_; }

  QVariant valueChecked() const { return checked_; }
  void setValueChecked(const QVariant& value);
  QVariant valueUnchecked() const { return unchecked_; }
  void setValueUnchecked(const QVariant& value);

  void setDataReadOnly(bool on) { dataReadOnly_ = on; }
  bool dataReadOnly() const { return dataReadOnly_; }

 Q_SIGNALS:
  void edited();

 protected:
  void nextCheckState() override;

 private:
  void showValue();
  bool matches(const QVariant& fieldValue, const QVariant& wanted) const;

  FieldDataLink* link_;
  QVariant checked_ = true;
  QVariant unchecked_ = false;
  bool dataReadOnly_ = false;
};

}  // namespace platform
