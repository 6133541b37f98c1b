/*
 * Keeps a tristate check box in step with one dataset field through a FieldDataLink. The link's
 * valueChanged and activeChanged signals call showValue, as do the setters for dataset, field and
 * the two compared values; showValue compares the field's value against the checked and unchecked
 * values. A click goes through nextCheckState. It writes the chosen value through the link only
 * while the link is editing, and ticks the box only after that write succeeds.
 */
#include "DBCheckBox.h"

#include <cmath>

#include "DBControl.h"

namespace platform {

DBCheckBox::DBCheckBox(QWidget* parent) : DBCheckBox(QString(), parent) {}

DBCheckBox::DBCheckBox(const QString& text, QWidget* parent)
    : QCheckBox(text, parent), link_(new FieldDataLink(this)) {
  setTristate(true);  // for showing "neither"; clicks only tick and untick
  connect(link_, &FieldDataLink::valueChanged, this, [this] { showValue(); });
  connect(link_, &DataLink::activeChanged, this, [this] { showValue(); });
  showValue();
}

DBCheckBox::~DBCheckBox() = default;

void DBCheckBox::setDataSet(ClientDataSet* dataSet) {
  link_->setDataSet(dataSet);
  showValue();
}

void DBCheckBox::setDataField(const QString& name) {
  link_->setFieldName(name);
  showValue();
}

void DBCheckBox::setValueChecked(const QVariant& value) {
  checked_ = value;
  showValue();
}

void DBCheckBox::setValueUnchecked(const QVariant& value) {
  unchecked_ = value;
  showValue();
}

// False for a missing or NULL field or an unset wanted value, so a NULL field matches neither and
// shows half-ticked. Numbers compare within 1e-9, so a wanted 1 matches a stored 1.0; other types
// compare the field's text without regard to case.
bool DBCheckBox::matches(const QVariant& v, const QVariant& wanted) const {
  const Field f = link_->field();
  if (!f.isValid() || f.isNull() || !wanted.isValid()) return false;
  if (f.type() == FieldType::Bool) return v.toBool() == wanted.toBool();
  if (isNumericType(f.type())) {
    bool ok = false;
    const double w = wanted.toDouble(&ok);
    return ok && std::abs(v.toDouble() - w) < 1e-9;
  }
  return f.asString().compare(wanted.toString(), Qt::CaseInsensitive) == 0;
}

void DBCheckBox::showValue() {
  Qt::CheckState state = Qt::PartiallyChecked;
  if (link_->isActive() && link_->field().isValid()) {
    const QVariant v = link_->value();
    if (matches(v, checked_))
      state = Qt::Checked;
    else if (matches(v, unchecked_))
      state = Qt::Unchecked;
  }
  if (state != checkState()) setCheckState(state);
}

void DBCheckBox::nextCheckState() {
  if (dataReadOnly_ || !link_->isEditing()) return;
  // A half-ticked box ticks on a click, just as an empty one does.
  const bool tick = checkState() != Qt::Checked;
  try {
    // When the write returns false or throws, the box keeps the state it showed.
    if (!link_->writeValue(tick ? checked_ : unchecked_)) return;
  } catch (const DataSetError& e) {
    reportDataError(this, e.message());
    return;
  }
  setCheckState(tick ? Qt::Checked : Qt::Unchecked);
  Q_EMIT edited();
}

}  // namespace platform
