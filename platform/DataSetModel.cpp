/*
 * Mirrors a ClientDataSet as a flat, read-only table. columns_ maps each view column to a visible
 * field index. rows_ and current_ cache the row count and the 0-based cursor row between dataset
 * signals. A reset or a change in the field list rebuilds both the columns and the row count, a
 * changed row repaints that row, and a cursor move updates current_. When a selection model is
 * bound, the cursor and the selection's current index drive each other, and syncing_ breaks the
 * loop in which each side would keep re-triggering the other.
 */
#include "DataSetModel.h"

namespace platform {

DataSetModel::DataSetModel(ClientDataSet* dataSet, QObject* parent)
    : QAbstractTableModel(parent), ds_(dataSet) {
  rebuildColumns();
  // An inactive or missing dataset gives 0 rows and current row -1. Otherwise the 1-based recNo
  // becomes a 0-based row.
  rows_ = ds_ && ds_->isActive() ? ds_->recordCount() : 0;
  current_ = ds_ && ds_->isActive() ? ds_->recNo() - 1 : -1;
  if (!ds_) return;
  connect(ds_, &ClientDataSet::dataReset, this, &DataSetModel::reset);
  connect(ds_, &ClientDataSet::fieldsChanged, this, &DataSetModel::reset);
  connect(ds_, &ClientDataSet::rowDataChanged, this, &DataSetModel::onRowChanged);
  connect(ds_, &ClientDataSet::currentRowChanged, this, &DataSetModel::onCurrentChanged);
  // a dataset that goes away leaves an empty grid
  connect(ds_, &QObject::destroyed, this, [this] {
    beginResetModel();
    columns_.clear();
    rows_ = 0;
    current_ = -1;
    endResetModel();
  });
}

void DataSetModel::rebuildColumns() {
  columns_.clear();
  if (!ds_) return;
  // Hidden fields get no column, so column and field indexes can differ: with fields 0, 1 and 2
  // and field 1 hidden, columns_ is {0, 2} and column 1 shows field 2.
  for (int f = 0; f < ds_->fieldCount(); ++f)
    if (ds_->fieldDef(f).visible) columns_.push_back(f);
}

void DataSetModel::reset() {
  beginResetModel();
  rebuildColumns();
  // current_ is left alone here. It follows only currentRowChanged.
  rows_ = ds_ && ds_->isActive() ? ds_->recordCount() : 0;
  endResetModel();
}

void DataSetModel::onRowChanged(int pos) {
  // Positions outside the cached row count are dropped, since a view may not ask for rows the
  // model has not announced.
  if (pos < 0 || pos >= rows_ || columns_.empty()) return;
  emit dataChanged(index(pos, 0), index(pos, int(columns_.size()) - 1));
}

void DataSetModel::onCurrentChanged(int pos) {
  // A position past the end is clamped to the last row. With no rows, it becomes -1.
  if (pos >= rows_) pos = rows_ - 1;
  // With a selection model bound, an unchanged row still goes on, so the selection is brought back
  // into line.
  if (pos == current_ && !selection_) return;
  const bool changed = pos != current_;
  current_ = pos;
  // syncing_ is set when the move came from the selection itself, and then nothing is pushed back
  // to it.
  if (selection_ && !syncing_) {
    syncing_ = true;
    // Keeps the selection's current column, using 0 when there is none and clamping it to the last
    // column.
    const int col = std::max(0, selection_->currentIndex().column());
    if (pos >= 0 && !columns_.empty()) {
      const QModelIndex idx = index(pos, std::min(col, int(columns_.size()) - 1));
      if (selection_->currentIndex() != idx)
        selection_->setCurrentIndex(
            idx, QItemSelectionModel::ClearAndSelect | QItemSelectionModel::Rows);
    } else if (selection_->currentIndex().isValid()) {
      selection_->clearCurrentIndex();
    }
    syncing_ = false;
  }
  // currentRowChanged is emitted only when the row actually differs.
  if (changed) emit currentRowChanged(pos);
}

int DataSetModel::rowCount(const QModelIndex& parent) const {
  return parent.isValid() ? 0 : rows_;
}

int DataSetModel::columnCount(const QModelIndex& parent) const {
  return parent.isValid() ? 0 : int(columns_.size());
}

int DataSetModel::fieldOfColumn(int column) const {
  return column >= 0 && size_t(column) < columns_.size() ? columns_[size_t(column)] : -1;
}

int DataSetModel::columnOfField(int field) const {
  for (size_t i = 0; i < columns_.size(); ++i)
    if (columns_[i] == field) return int(i);
  return -1;
}

QVariant DataSetModel::data(const QModelIndex& index, int role) const {
  if (!index.isValid() || !ds_ || index.row() >= rows_) return QVariant();
  const int f = fieldOfColumn(index.column());
  // Also checks the dataset's own record count, since rows_ can lag behind the dataset until the
  // next reset.
  if (f < 0 || f >= ds_->fieldCount() || index.row() >= ds_->recordCount()) return QVariant();
  switch (role) {
    case Qt::DisplayRole:
      return ds_->displayTextAt(index.row(), f);
    case Qt::EditRole:
      return ds_->valueAt(index.row(), f);
    case Qt::TextAlignmentRole: {
      const FieldType t = ds_->fieldDef(f).type;
      if (isNumericType(t)) return QVariant::fromValue(Qt::AlignRight | Qt::AlignVCenter);
      return QVariant::fromValue(Qt::AlignLeft | Qt::AlignVCenter);
    }
    case FieldNameRole:
      return ds_->fieldDef(f).name;
    default:
      return QVariant();
  }
}

QVariant DataSetModel::headerData(int section, Qt::Orientation orientation, int role) const {
  if (orientation == Qt::Vertical) {
    // The vertical header shows 1-based row numbers.
    if (role == Qt::DisplayRole && section >= 0 && section < rows_) return section + 1;
    return QVariant();
  }
  const int f = fieldOfColumn(section);
  if (f < 0 || !ds_) return QVariant();
  const FieldDef& d = ds_->fieldDef(f);
  switch (role) {
    case Qt::DisplayRole:
      return d.labelOrName();
    case DisplayWidthRole:
      return d.effectiveDisplayWidth();
    case FieldNameRole:
      return d.name;
    default:
      return QVariant();
  }
}

Qt::ItemFlags DataSetModel::flags(const QModelIndex& index) const {
  if (!index.isValid()) return Qt::NoItemFlags;
  // No Qt::ItemIsEditable flag is set, so views open no editors.
  return Qt::ItemIsEnabled | Qt::ItemIsSelectable | Qt::ItemNeverHasChildren;
}

void DataSetModel::setCurrentRow(int row) {
  if (!ds_ || !ds_->isActive() || row < 0 || row >= ds_->recordCount()) return;
  // Converts the 0-based row to a 1-based recNo. The dataset's currentRowChanged then comes back
  // through onCurrentChanged.
  if (ds_->recNo() != row + 1) ds_->setRecNo(row + 1);
}

void DataSetModel::bindSelectionModel(QItemSelectionModel* selection) {
  // Removes only this model's connections from the previous selection model.
  if (selection_) disconnect(selection_, nullptr, this, nullptr);
  selection_ = selection;
  if (!selection_) return;
  connect(selection_, &QItemSelectionModel::currentChanged, this,
          [this](const QModelIndex& cur, const QModelIndex&) {
            // Ignores the currentChanged that the model's own setCurrentIndex call causes, and
            // also an invalid index.
            if (syncing_ || !cur.isValid()) return;
            syncing_ = true;
            setCurrentRow(cur.row());
            syncing_ = false;
          });
  syncing_ = false;
  const int keep = current_;
  // -2 never equals a row or -1, so onCurrentChanged treats the row as changed. It moves the
  // selection, and listeners also get currentRowChanged with the kept row.
  current_ = -2;  // force a sync
  onCurrentChanged(keep);
}

}  // namespace platform
