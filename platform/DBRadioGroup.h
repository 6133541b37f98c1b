#pragma once
// DBRadioGroup: a framed group of radio buttons bound to one field of a
// client dataset; the chosen button stands for the field's value.
//
//   DBRadioGroup group(QStringLiteral("Neme"), this);
//   group.setItems({QStringLiteral("férfi"), QStringLiteral("nő")});
//   group.setDataSet(dm->cdsUgyfel);
//   group.setDataField(QStringLiteral("NEME"));      // 0: férfi, 1: nő
//
// Button k stands for the value k (its item index) unless setValues gives
// the values of the buttons; values compare as numbers in a numeric field
// and as texts otherwise. A field value that no button stands for (NULL,
// for example) leaves no button chosen (itemIndex -1).
//
// A click chooses a button only while the dataset is in edit or insert
// state; it then writes the button's value into the field and emits
// edited(index). Clicks while the dataset browses change nothing.
// setItemIndex from code chooses a button without writing and without
// edited().

#include <QGroupBox>
#include <QList>
#include <QStringList>
#include <QVariant>

#include "DataLink.h"

class QButtonGroup;
class QGridLayout;
class QRadioButton;

namespace platform {

class DBRadioGroup : public QGroupBox {
  Q_OBJECT
  Q_PROPERTY(QString DataField READ dataField WRITE setDataField)
  Q_PROPERTY(QStringList Items READ items WRITE setItems)
  Q_PROPERTY(int Columns READ columns WRITE setColumns)
  Q_PROPERTY(int ItemIndex READ itemIndex WRITE setItemIndex)

 public:
  explicit DBRadioGroup(QWidget* parent = nullptr);
  explicit DBRadioGroup(const QString& title, QWidget* parent = nullptr);
  ~DBRadioGroup() override;

  void setDataSet(ClientDataSet* dataSet);
  ClientDataSet* dataSet() const { return link_->dataSet(); }
  void setDataField(const QString& name);
  QString dataField() const { return link_->fieldName(); }
  FieldDataLink* dataLink() const { return link_; }

  // The buttons' captions, in order.
  void setItems(const QStringList& items);
  QStringList items() const { return items_; }
  // The values the buttons stand for; empty: the item indexes.
  void setValues(const QVariantList& values);
  QVariantList values() const { return values_; }
  // Buttons laid out in this many columns, filled column by column.
  void setColumns(int columns);
  int columns() const { return columns_; }

  int itemIndex() const;
  void setItemIndex(int index);
  QRadioButton* button(int index) const;

  void setDataReadOnly(bool on) { dataReadOnly_ = on; }
  bool dataReadOnly() const { return dataReadOnly_; }

 Q_SIGNALS:
  void edited(int index);

 private:
  void rebuild();
  void showValue();
  void clicked(int index);
  QVariant valueOf(int index) const;
  int indexOfValue() const;

  FieldDataLink* link_;
  QButtonGroup* buttons_;
  QGridLayout* layout_;
  QStringList items_;
  QVariantList values_;
  int columns_ = 1;
  bool dataReadOnly_ = false;
};

}  // namespace platform
