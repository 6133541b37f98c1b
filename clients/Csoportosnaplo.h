#pragma once
// What the two group entries of care (day-care mode) share: the grids over
// dml's datasets cdsCsoportosNaploNapi (the procedure
// GET_CSOPORTOS_NAPLO_NAPI: one day, a row per client) and
// cdsCsoportosNaploUgyfel (GET_CSOPORTOS_NAPLO_UGYFEL: one client, a row
// per day), the service columns titled from the grids' header rows, the
// save of a group entry, and the window both entries are (EntryWindow).
//
// Both procedures return first a header row whose R_SZOLGALTATAS1..12 hold
// the ids of the services the twelve columns stand for (NULL past the last
// one), then the data rows with the number of care-diary rows (NAPLO) per
// column. The grids show one text field per column, R_SZOLGALTATASnSZOV,
// which has no value of its own: it is titled with the service's name and
// drawn from the flag R_SZOLGALTATASn of the row.
//
// Saving replaces only what the grid shows: the care rows of the grid's
// clients and days whose service has a column. Rows of other services (no
// column, or not valid on the day) stay as they are, with their comments.
// All statements of one save run in one transaction on dm's connection,
// with bound parameters; a failure rolls the whole save back.

#include <QAbstractItemView>
#include <QDate>
#include <QDialog>
#include <QHash>
#include <QList>
#include <QPixmap>
#include <QSize>
#include <QString>
#include <QStyledItemDelegate>
#include <array>

#include "ClientDataSet.h"

class QLabel;
class QPushButton;
namespace platform {
class DBGrid;
}

namespace csoportosnaplo {

constexpr int kServiceColumns = 12;

// The service id behind each column, index 0 for column 1; 0 = no service.
using ServiceIds = std::array<int, kServiceColumns>;

// "R_SZOLGALTATASn": the number of care rows of column n (1..12).
QString FlagField(int n);
// "R_SZOLGALTATASnSZOV": the grid's column n.
QString ColumnField(int n);
// n when the name is "R_SZOLGALTATASnSZOV" (1..12, any case), else 0.
int ColumnOfField(const QString& fieldName);

// The field indexes of the flags R_SZOLGALTATAS1..12, index 0 for flag 1.
std::array<int, kServiceColumns> FlagFieldIndexes(const platform::ClientDataSet& ds);

// True for the header row at a position of the dataset's current view:
// R_UGYFEL = -1 in the per-day grid, R_DATUM NULL in the per-client grid.
bool IsHeaderRow(const platform::ClientDataSet& ds, int pos);

// The service ids of the header row (all 0 when there is none in view).
ServiceIds HeaderServiceIds(platform::ClientDataSet& ds);

// The names of all services by id, read from the database.
QHash<int, QString> ServiceNames();

// Shows column n titled with the name of service ids[n-1] where there is
// one, and hides the other columns.
void ShowServiceColumns(platform::ClientDataSet& ds, const ServiceIds& ids);

// Flips flag n of the current row: a ticked cell (any count above 0)
// becomes 0, an empty one 1. The change stays in the dataset's memory.
// Nothing on an empty dataset.
void ToggleFlag(platform::ClientDataSet& ds, int n);

// The care rows one save replaces: those of the client from `from` to
// `to` (both included) whose service is one of the columns' services.
struct Scope {
  int client = 0;
  QDate from;
  QDate to;
};

// One ticked cell; a new row for it gets worker 1, quantity 1, the client's latest
// diagnosis code (0 when none) and the client's subsidy flag (1 when
// NULL); the database gives the key.
struct Cell {
  int client = 0;
  QDate date;
  int service = 0;
};

// Brings the rows of the scopes to the cells, all in one transaction on
// dm's connection: a cell that already has a row keeps it as it is (a second
// row of one cell goes), the rows of cells not given are deleted, and cells
// without a row get a new one as below. False with the database's message in
// *error when a statement fails; the database is then as it was.
bool SaveGroupEntry(const ServiceIds& ids, const QList<Scope>& scopes,
                    const QList<Cell>& cells, QString* error);

// ---- the grid side -----------------------------------------------------

// The tick drawn in a service cell whose flag is 1 (14 x 14, transparent).
QPixmap TickPicture();

// Draws the grids' service columns: the cell's background (and selection)
// as any cell, and the tick centred in it when the row's flag of that
// column equals 1; 0, NULL and counts above 1 leave the cell empty. The
// other columns are drawn as usual.
class ServiceCellDelegate : public QStyledItemDelegate {
  Q_OBJECT
 public:
  ServiceCellDelegate(const QPixmap& tick, QObject* parent);
  void paint(QPainter* painter, const QStyleOptionViewItem& option,
             const QModelIndex& index) const override;
  // Column n (1..12) of a grid index over a dataset model; 0 for the
  // other columns.
  static int ServiceColumn(const QModelIndex& index);
  // True when the cell shows the tick: its count is above 0.
  static bool Ticked(const QModelIndex& index);

 private:
  QPixmap tick_;
};

// Makes the first service cell of the first row the grid's current cell
// (the first cell when there is no service column).
void GoToFirstServiceCell(QAbstractItemView* grid);

// Window sizes of the group-entry forms, kept under the user's program
// key in the section given ("\formGondozasCsoportosNapiAdatlap\Form"):
// "Szélesség" and "Magasság", 798 and 534 when missing or unreadable. The
// size is the window's inner size, the one it is opened with again.
QSize StoredWindowSize(const QString& section);
void StoreWindowSize(const QString& section, const QSize& size);

// The window of a group entry: a grid of ticks over one of dml's datasets
// whose first columns (whose row it is) stay in place while the service
// columns scroll; Space or Enter on a service cell ticks or unticks it;
// "Rendben" asks, saves and says whether it worked (the window stays open
// with its ticks when it did not), "Mégse", Esc and the close button leave
// without saving; the window's size is kept under its registry section.
// A form sets up its layout, hands the shared widgets to SetUpWindow, and
// says which dataset it shows, how it is opened and how it is saved.
class EntryWindow : public QDialog {
  Q_OBJECT

 public:
  // The service behind each column, from the grid's header row; 0 for a
  // column without a service.
  csoportosnaplo::ServiceIds ServiceIds{};

  // The grid's dataset (one of dml's; null while there is no dml).
  virtual platform::ClientDataSet* dataSet() const = 0;

 protected:
  EntryWindow(QWidget* parent, const char* registrySection);
  ~EntryWindow() override;

  // The widgets of the form's layout; `frozen` first columns stay in place.
  void SetUpWindow(platform::DBGrid* grid, QLabel* imageIgen, QLabel* imageNem,
                   QPushButton* btnOk, QPushButton* btnCancel, int frozen);

  // (Re)opens the dataset (its parameters set by SetParams), titles the
  // service columns from the header row, calls Loaded, then shows the data
  // rows only (rowFilter) from the first service cell of the first row.
  void LoadGrid(const QString& indexName, const QString& rowFilter);
  virtual void SetParams(platform::ClientDataSet& ds) = 0;
  // The header row is still in view here.
  virtual void Loaded(platform::ClientDataSet&) {}

  // Flips flag n (1..12) of the current row; the cell stays current.
  void ToggleCell(int n);
  // Writes what the grid shows; false (database unchanged, *error = the
  // database's message) when the database refused it.
  virtual bool Save(QString* error) = 0;

  // Shows the window modally at its stored size, the grid focused.
  int ShowModal();

  void done(int result) override;

 private:
  bool eventFilter(QObject* watched, QEvent* event) override;
  void btnOkClick();

  QString section_;
  platform::DBGrid* grid_ = nullptr;
};

}  // namespace csoportosnaplo
