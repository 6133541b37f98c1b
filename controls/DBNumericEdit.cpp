/*
 * Binds a TNumericEdit to one numeric field through a FieldDataLink. DataChange shows the field
 * with showingField_ set, so the Change this triggers neither validates nor writes. A Change from
 * the user validates the text, writes an accepted number while the row is editable, and reports a
 * range refusal once until its message changes. LowestAccepted and HighestAccepted narrow the
 * edit's own bounds to the range the field's column holds.
 */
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
  // Cleared so that a refusal met again after the row changes is told afresh.
  told_.clear();
  ErtekBeallit(f.asFloat());
  showingField_ = false;
}

void TDBNumericEdit::Change() {
  if (!showingField_) {
    Validate();
    if (!Refused()) {
      // Forgotten on acceptance, so the same bad number typed later is told again.
      told_.clear();
      if (link_->isEditing()) UpdateData();
    } else if (refusal() != Refusal::NoNumber && link_->isEditing()) {
      // A number the field cannot hold is told at the key that typed it;
      // a text without a digit yet ("-") is still being typed.
      const QString message = RefusalMessage();
      // Keys that leave the same refusal message stay silent; a new message is told.
      if (message != told_) {
        told_ = message;
        platform::reportDataError(this, message);
      }
    }
  }
  TNumericEdit::Change();
}

double TDBNumericEdit::LowestAccepted() const {
  double low = 0, high = 0;
  // For example, Minimum -100000 over a SMALLINT field gives max(-100000, -32768) = -32768.
  if (platform::FieldNumberRange(link_->field(), &low, &high)) return std::max(Minimum(), low);
  return Minimum();
}

double TDBNumericEdit::HighestAccepted() const {
  double low = 0, high = 0;
  if (platform::FieldNumberRange(link_->field(), &low, &high)) return std::min(Maximum(), high);
  return Maximum();
}

QString TDBNumericEdit::FieldName() const {
  const platform::Field f = link_->field();
  return platform::ControlName(this, f.isValid() ? f.displayLabel() : QString());
}

void TDBNumericEdit::UpdateData() {
  // Nothing is written through a link that cannot modify, or from a read-only edit.
  if (!link_->canModify() || isReadOnly()) return;
  try {
    link_->writeValue(Ertek());
  } catch (const platform::DataSetError& e) {
    platform::reportDataError(this, e.message());
    DataChange();  // the edit shows what the field still holds
  }
}
