#pragma once
// A table model over a client dataset for grids: the visible fields are the
// columns (display labels as headers, display formats applied), the rows
// are the dataset's rows in its current order and filter. The model's
// current row and the dataset's cursor follow each other: moving the
// dataset emits currentRowChanged, and setCurrentRow (or the bound
// selection model's current index) moves the dataset.

#include <QAbstractTableModel>
#include <QPointer>
#include <QItemSelectionModel>

#include <vector>

#include "ClientDataSet.h"

namespace platform {

class DataSetModel : public QAbstractTableModel {
  Q_OBJECT

 public:
  // Header role with the field's display width in characters.
  static constexpr int DisplayWidthRole = Qt::UserRole + 1;
  // Data role with the field's name.
  static constexpr int FieldNameRole = Qt::UserRole + 2;

  explicit DataSetModel(ClientDataSet* dataSet, QObject* parent = nullptr);

  ClientDataSet* dataSet() const { return ds_; }

  int rowCount(const QModelIndex& parent = QModelIndex()) const override;
  int columnCount(const QModelIndex& parent = QModelIndex()) const override;
  QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;
  QVariant headerData(int section, Qt::Orientation orientation,
                      int role = Qt::DisplayRole) const override;
  Qt::ItemFlags flags(const QModelIndex& index) const override;

  // Field index of a column (-1 when out of range) and back.
  int fieldOfColumn(int column) const;
  int columnOfField(int field) const;

  int currentRow() const { return current_; }
  // Moves the dataset's cursor to the row.
  void setCurrentRow(int row);

  // Keeps the selection model's current row and the dataset's cursor in
  // step (both ways).
  void bindSelectionModel(QItemSelectionModel* selection);

 signals:
  void currentRowChanged(int row);

 private:
  void reset();
  void onRowChanged(int pos);
  void onCurrentChanged(int pos);
  void rebuildColumns();

  QPointer<ClientDataSet> ds_;
  std::vector<int> columns_;
  int rows_ = 0;
  int current_ = -1;
  QPointer<QItemSelectionModel> selection_;
  bool syncing_ = false;
};

}  // namespace platform
