#pragma once
// The data side of the two group entries of care (day-care mode): the grid
// datasets over the procedures GET_CSOPORTOS_NAPLO_NAPI (one day, a row per
// client) and GET_CSOPORTOS_NAPLO_UGYFEL (one client, a row per day), the
// service columns titled from the grids' header rows, and the save of a
// group entry.
//
// Both procedures return first a header row whose R_SZOLGALTATAS1..12 hold
// the ids of the services the twelve columns stand for (NULL past the last
// one), then the data rows with the number of care-diary rows (NAPLO) per
// column. The grids show one text field per column, R_SZOLGALTATASnSZOV,
// which has no value of its own: it is titled with the service's name and
// drawn from the flag R_SZOLGALTATASn of the row.
//
// These two datasets are the selectable procedures of the list data module
// (dml); until it holds them, each group-entry form keeps its own dataset
// set up here, on dm's connection.
//
// Saving replaces only what the grid shows: the care rows of the grid's
// clients and days whose service has a column. Rows of other services (no
// column, or not valid on the day) stay as they are, with their comments.
// All statements of one save run in one transaction on dm's connection,
// with bound parameters; a failure rolls the whole save back.

#include <QAbstractItemView>
#include <QDate>
#include <QHash>
#include <QList>
#include <QPixmap>
#include <QSize>
#include <QString>
#include <QStyledItemDelegate>
#include <array>

#include "ClientDataSet.h"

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

// Declares the per-day grid dataset: NEV ("Radezidtt neve"), TAJSZAM
// ("TAJ szám"), the hidden flags, the hidden R_UGYFEL and the twelve
// column fields; index byNev on NEV; parameter P_DATUM.
void SetUpNapiDataSet(platform::ClientDataSet& ds);
// Declares the per-client grid dataset: R_DATUM ("Dátum"), the hidden
// flags and the twelve column fields; index byDatum on R_DATUM; parameters
// P_UGYFEL, P_DATUM1, P_DATUM2.
void SetUpUgyfelDataSet(platform::ClientDataSet& ds);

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

// One care row to write: worker 1, quantity 1, the client's latest
// diagnosis code (0 when none) and the client's subsidy flag (1 when
// NULL); the database gives the key.
struct Cell {
  int client = 0;
  QDate date;
  int service = 0;
};

// Deletes the rows of the scopes and inserts the cells, all in one
// transaction on dm's connection. False with the database's message in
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

// The program's message box and yes/no question (the global instances, or
// a box of their own before those exist); both honour the dialogs'
// interceptors. The busy window is shown and closed when it exists.
void Inform(const QString& text);
bool Confirm(const QString& question);
void ShowBusy();
void CloseBusy();

// Window sizes of the group-entry forms, kept under the user's program
// key in the section given ("\formGondozasCsoportosNapiAdatlap\Form"):
// "Szélesség" and "Magasság", 798 and 534 when missing or unreadable. The
// size is the window's inner size, the one it is opened with again.
QSize StoredWindowSize(const QString& section);
void StoreWindowSize(const QString& section, const QSize& size);

}  // namespace csoportosnaplo
