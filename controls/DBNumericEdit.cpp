#include "DBNumericEdit.h"

#include <algorithm>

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
    if (Refused()) {
      if (link_->isEditing()) {
        platform::reportDataError(this, RefusalMessage());
        DataChange();  // the edit shows what the field still holds
      }
    } else if (link_->isEditing()) {
      UpdateData();
    }
  }
  TNumericEdit::Change();
}

namespace {
// The range of the field's integer column, if it has one.
bool IntegerRange(const platform::Field& f, double* low, double* high) {
  if (!f.isValid()) return false;
  switch (f.type()) {
    case platform::FieldType::Int16:
      *low = -32768.0;
      *high = 32767.0;
      return true;
    case platform::FieldType::Int32:
      *low = TNumericEdit::kIntegerMinimum;
      *high = TNumericEdit::kIntegerMaximum;
      return true;
    default:
      return false;
  }
}
}  // namespace

double TDBNumericEdit::LowestAccepted() const {
  double low = 0, high = 0;
  if (IntegerRange(link_->field(), &low, &high)) return std::max(Minimum(), low);
  return Minimum();
}

double TDBNumericEdit::HighestAccepted() const {
  double low = 0, high = 0;
  if (IntegerRange(link_->field(), &low, &high)) return std::min(Maximum(), high);
  return Maximum();
}

QString TDBNumericEdit::FieldName() const {
  const platform::Field f = link_->field();
  return platform::ControlName(this, f.isValid() ? f.displayLabel() : QString());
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
