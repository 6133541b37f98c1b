#pragma once
// DBGrid: the read-only grid of the lists, a table view over a client
// dataset through a DataSetModel.
//
//   DBGrid grid(this);
//   grid.setDataSet(dm->cdsUgyfel);
//   connect(&grid, &DBGrid::keyTyped, this, [this](QChar key) {
//     editKereses->setText(TypeAheadText(editKereses->text(), key));
//   });
//   connect(&grid, &DBGrid::rowActivated, this, &TformUgyfel::btnModositClick);
//
// One row is selected at a time, and it is always the dataset's current
// row: moving the cursor in code selects the row (and scrolls to it), and
// clicking or moving with the keys moves the cursor. The columns are the
// dataset's visible fields with their labels; each column is as wide as
// its field's display width in digits "0", or as its label when that is
// wider. A width the user drags is kept for that field while the grid
// lives, also over refreshes.
//
// Keys: the cursor keys, Page Up/Down, Home/End and the like move the
// cursor; a key that types a character (a letter, a digit, punctuation,
// a space) or Backspace is not searched in the grid but handed out as
// keyTyped(key) ('\b' for Backspace), so a list can send it to its search
// box; the keypad's digits type too, but its + - * / are left to the
// window (the lists add and delete with them). Enter and a double click
// on a row emit rowActivated(row). Esc goes on to the window.
//
// A grid whose first columns say whose row it is (a name and a TAJ number,
// a date) keeps them in place while the other columns scroll sideways:
// setFrozenColumns(2). They are drawn by a view laid over the grid's left
// edge that shows the same rows and the same selection; the grid scrolls
// so that the current cell never hides under it. The others scroll column
// by column: every place the grid stops at sideways (an arrow of the
// scroll bar, a page, the slider dragged, the wheel, the keys) has a
// column's left edge, header included, right beside the fixed columns, so
// no column is left with its label and the start of its text under them;
// the last place shows the last columns whole (room to spare on the
// right), a last column wider than the room beside the fixed ones. While
// the grid is too narrow to spare the fixed columns (more than half its
// width) they scroll as usual.

#include <QHash>
#include <QPointer>
#include <QTableView>

#include "ClientDataSet.h"
#include "DataSetModel.h"

namespace platform {

class DBGrid : public QTableView {
  Q_OBJECT

 public:
  explicit DBGrid(QWidget* parent = nullptr);
  ~DBGrid() override;

  // Shows the dataset (nullptr: nothing). The grid makes its own model.
  void setDataSet(ClientDataSet* dataSet);
  ClientDataSet* dataSet() const { return ds_; }
  DataSetModel* dataSetModel() const { return model_; }

  // The width a column gets from its field, in pixels.
  int defaultColumnWidth(int column) const;
  // Gives every column its width again (forgetting widths the user set).
  void resetColumnWidths();

  // Keeps the first n columns in place while the others scroll (0: none).
  // Call it after the selection behaviour is set; it holds over later
  // datasets and refreshes.
  void setFrozenColumns(int n);
  int frozenColumns() const { return frozen_; }
  // The view over the frozen columns ("frozenColumns"), null without any.
  QTableView* frozenView() const { return frozenView_; }
  // How wide the frozen columns are together, in pixels; 0 while they would
  // take more than half the grid (they scroll with the others then).
  int frozenWidth() const;
  // Scrolls a cell into view, and out from under the frozen columns.
  void scrollTo(const QModelIndex& index, ScrollHint hint = EnsureVisible) override;

 Q_SIGNALS:
  void keyTyped(QChar key);
  void rowActivated(int row);

 protected:
  void keyPressEvent(QKeyEvent* event) override;
  void keyboardSearch(const QString& search) override;
  void resizeEvent(QResizeEvent* event) override;
  void updateGeometries() override;

 private:
  // The places the grid stops at sideways while frozen columns stay in
  // view, in order (empty while they scroll with the others).
  QList<int> sidewaysStops() const;
  void snapSideways(int action);
  void applyColumnWidths();
  void sectionResized(int column, int oldSize, int newSize);
  void bindFrozenView();
  void syncFrozenView();
  void placeFrozenView();
  int frozenColumnsWidth() const;

  QPointer<ClientDataSet> ds_;
  DataSetModel* model_ = nullptr;
  QHash<QString, int> userWidths_;  // by field name
  bool sizing_ = false;
  int frozen_ = 0;
  QTableView* frozenView_ = nullptr;
};

}  // namespace platform
