#include "DBNumericEdit.h"

#include "DBControl.h"

using platform::DataLink;
using platform::FieldDataLink;

TDBNumericEdit::TDBNumericEdit(QWidget* parent)
    : TNumericEdit(parent), link_(new FieldDataLink(this)) {
  connect(link_, &FieldDataLink::valueChanged, this, [this] { DataChange(); });
  connect(link_, &DataLink::activeChanged, this, [this] { DataChange(); });
}

TDBNumericEdit::~TDBNumericEdit() = default;

void TDBNumericEdit::setDataSet(platform::ClientDataSet* dataSet) {
  link_->setDataSet(dataSet);
  DataChange();
}

void TDBNumericEdit::setDataField(const QString& name) {
  link_->setFieldName(name);
  DataChange();
}

void TDBNumericEdit::DataChange() {
  const platform::Field f = link_->field();
  if (!link_->isActive() || !f.isValid()) {
    // No field to show: the number is 0, the text stays.
    setErtekValue(0.0);
    return;
  }
  showingField_ = true;
  ErtekBeallit(f.asFloat());
  showingField_ = false;
}

void TDBNumericEdit::Change() {
  if (!showingField_) {
    Validate();
    if (link_->isEditing()) UpdateData();
  }
  TNumericEdit::Change();
}

void TDBNumericEdit::UpdateData() {
  if (!link_->canModify() || isReadOnly()) return;
  try {
    link_->writeValue(Ertek());
  } catch (const platform::DataSetError& e) {
    platform::reportDataError(this, e.message());
    DataChange();  // the edit shows what the field still holds
  }
}
