/*
 * Connects a data-aware control to a dataset. DataLink listens to the dataset's signals and turns
 * them into its own activeChanged, editingChanged and recordChanged signals, plus four virtual
 * hooks. FieldDataLink sends every hook to check(), which compares the field's current value with
 * the last value it reported and emits valueChanged only when the value really changed. writeValue
 * raises the writing_ flag while it stores a value, so the dataset's echoes of that store are
 * ignored. It then records the stored value as the last one, so the user's own edit never comes
 * back as valueChanged.
 */
#include "DataLink.h"

#include "FilterExpr.h"

namespace platform {

DataLink::DataLink(QObject* parent) : QObject(parent) {}

void DataLink::setDataSet(ClientDataSet* dataSet) {
  // Drops the old dataset's connections before binding, so a link moved to another dataset (or to
  // none) stops hearing the old one.
  for (auto& c : conns_) disconnect(c);
  conns_.clear();
  ds_ = dataSet;
  if (ds_) {
    conns_ << connect(ds_, &ClientDataSet::stateChanged, this, [this] { stateChanged(); });
    conns_ << connect(ds_, &ClientDataSet::dataReset, this, [this] {
      onRecordChanged();
      emit recordChanged();
    });
    conns_ << connect(ds_, &ClientDataSet::currentRowChanged, this, [this] {
      onRecordChanged();
      emit recordChanged();
    });
    conns_ << connect(ds_, &ClientDataSet::rowDataChanged, this, [this](int pos) {
      // The signal gives a 0-based row position while recNo is 1-based: with recNo 3, only pos 2
      // counts. Changes to other rows do not touch the current value.
      if (ds_ && pos == ds_->recNo() - 1) onRowDataChanged();
    });
    conns_ << connect(ds_, &ClientDataSet::fieldValueChanged, this,
                      [this](int f) { onFieldChanged(f); });
    conns_ << connect(ds_, &ClientDataSet::fieldsChanged, this, [this] { onLayoutChanged(); });
    conns_ << connect(ds_, &QObject::destroyed, this, [this] { stateChanged(); });
  }
  // Runs every hook once after a bind or an unbind, so the state and the value follow the new
  // dataset even if it never signals.
  stateChanged();
  onLayoutChanged();
  onRecordChanged();
  emit recordChanged();
}

void DataLink::stateChanged() {
  const bool a = isActive();
  const bool e = isEditing();
  // The cached flags make both signals fire only on a transition, never on a repeated state.
  if (a != active_) {
    active_ = a;
    emit activeChanged(a);
  }
  if (e != editing_) {
    editing_ = e;
    emit editingChanged(e);
  }
}

FieldDataLink::FieldDataLink(QObject* parent) : DataLink(parent) {}

FieldDataLink::FieldDataLink(ClientDataSet* dataSet, const QString& fieldName,
                             QObject* parent)
    : DataLink(parent), fieldName_(fieldName) {
  setDataSet(dataSet);
}

void FieldDataLink::setFieldName(const QString& name) {
  fieldName_ = name;
  // Re-checks at once, so valueChanged fires if the new field's value differs from the last one
  // reported.
  check();
}

Field FieldDataLink::field() const {
  ClientDataSet* ds = dataSet();
  if (!ds || fieldName_.isEmpty()) return Field();
  return ds->findField(fieldName_);
}

QVariant FieldDataLink::value() const {
  const Field f = field();
  // A closed dataset or a missing field reads as a null QVariant, so closing emits valueChanged
  // with a null value through check().
  if (!f.isValid() || !isActive()) return QVariant();
  return f.value();
}

QString FieldDataLink::displayText() const {
  const Field f = field();
  if (!f.isValid() || !isActive()) return QString();
  return f.displayText();
}

QString FieldDataLink::text() const {
  const Field f = field();
  if (!f.isValid() || !isActive() || f.isNull()) return QString();
  return f.asString();
}

bool FieldDataLink::canModify() const {
  const Field f = field();
  return isActive() && f.isValid() && f.kind() == FieldKind::Data;
}

bool FieldDataLink::writeValue(const QVariant& v) {
  if (!isEditing() || !canModify()) return false;
  writing_ = true;
  // Clears writing_ before rethrowing. Without this, a failed write would leave every later
  // check() ignored.
  try {
    field().setValue(v);
  } catch (...) {
    writing_ = false;
    throw;
  }
  writing_ = false;
  // Storing the written value as last_ makes the dataset's later change signals look "same" in
  // check(), so they do not emit valueChanged.
  last_ = value();
  haveLast_ = true;
  return true;
}

void FieldDataLink::check() {
  if (writing_) return;
  const QVariant v = value();
  // Any two nulls count as equal whatever their type, and non-null values compare with ==. Until
  // haveLast_ is set, the first check always emits.
  const bool same = haveLast_ && detail::isNullValue(v) == detail::isNullValue(last_) &&
                    (detail::isNullValue(v) || v == last_);
  if (same) return;
  last_ = v;
  haveLast_ = true;
  emit valueChanged(v);
}

void FieldDataLink::onRecordChanged() { check(); }
void FieldDataLink::onRowDataChanged() { check(); }
void FieldDataLink::onFieldChanged(int f) {
  const Field fd = field();
  // Ignores changes to other fields of the row.
  if (fd.isValid() && fd.index() == f) check();
}
void FieldDataLink::onLayoutChanged() { check(); }

}  // namespace platform
