#include "DBGrid.h"

#include <QHeaderView>
#include <QKeyEvent>
#include <QScrollBar>

#include <algorithm>
#include <cstdlib>

namespace platform {

namespace {
constexpr int kCellPadding = 8;  // room for the cell's margins and grid line

// The character a key types for the search box, or a null QChar.
QChar typedKey(const QKeyEvent* event) {
  if (event->key() == Qt::Key_Backspace) return QChar(u'\b');
  if (event->modifiers() & (Qt::ControlModifier | Qt::MetaModifier)) {
    // AltGr arrives as Ctrl+Alt on some keyboards and does type.
    if (!(event->modifiers() & Qt::AltModifier)) return {};
  }
  const QString text = event->text();
  if (text.size() != 1 || !text.at(0).isPrint()) return {};
  // The keypad's + - * / are the lists' commands (add, delete), not text.
  if ((event->modifiers() & Qt::KeypadModifier) && !text.at(0).isDigit() &&
      text.at(0) != u',' && text.at(0) != u'.')
    return {};
  return text.at(0);
}
}  // namespace

DBGrid::DBGrid(QWidget* parent) : QTableView(parent) {
  setEditTriggers(QAbstractItemView::NoEditTriggers);
  setSelectionBehavior(QAbstractItemView::SelectRows);
  setSelectionMode(QAbstractItemView::SingleSelection);
  setTabKeyNavigation(false);
  setWordWrap(false);
  setAlternatingRowColors(false);
  verticalHeader()->hide();
  verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);
  verticalHeader()->setDefaultSectionSize(fontMetrics().height() + 6);
  horizontalHeader()->setHighlightSections(false);
  horizontalHeader()->setDefaultAlignment(Qt::AlignLeft | Qt::AlignVCenter);
  connect(horizontalHeader(), &QHeaderView::sectionResized, this, &DBGrid::sectionResized);
  connect(this, &QAbstractItemView::doubleClicked, this, [this](const QModelIndex& index) {
    if (index.isValid()) Q_EMIT rowActivated(index.row());
  });
}

DBGrid::~DBGrid() = default;

void DBGrid::setDataSet(ClientDataSet* dataSet) {
  if (dataSet == ds_ && (model_ || !dataSet)) return;
  ds_ = dataSet;
  QItemSelectionModel* oldSelection = selectionModel();
  DataSetModel* oldModel = model_;
  model_ = dataSet ? new DataSetModel(dataSet, this) : nullptr;
  setModel(model_);
  delete oldSelection;
  delete oldModel;
  if (!model_) return;
  // The header lays its sections out afresh on a reset; that is no width
  // the user chose.
  connect(model_, &QAbstractItemModel::modelAboutToBeReset, this, [this] { sizing_ = true; });
  connect(model_, &QAbstractItemModel::modelReset, this, &DBGrid::applyColumnWidths);
  model_->bindSelectionModel(selectionModel());
  applyColumnWidths();
  bindFrozenView();
}

int DBGrid::defaultColumnWidth(int column) const {
  if (!model_) return 0;
  const int chars =
      model_->headerData(column, Qt::Horizontal, DataSetModel::DisplayWidthRole).toInt();
  const QString label = model_->headerData(column, Qt::Horizontal).toString();
  const int cells = chars * fontMetrics().horizontalAdvance(u'0');
  const int title = horizontalHeader()->fontMetrics().horizontalAdvance(label);
  return std::max(cells, title) + kCellPadding;
}

void DBGrid::applyColumnWidths() {
  if (!model_) return;
  sizing_ = true;
  for (int c = 0; c < model_->columnCount(); ++c) {
    const QString name =
        model_->headerData(c, Qt::Horizontal, DataSetModel::FieldNameRole).toString();
    const auto kept = userWidths_.constFind(name);
    setColumnWidth(c, kept != userWidths_.constEnd() ? *kept : defaultColumnWidth(c));
  }
  sizing_ = false;
  syncFrozenView();
}

void DBGrid::setFrozenColumns(int n) {
  frozen_ = std::max(0, n);
  if (frozen_ == 0) {
    delete frozenView_;
    frozenView_ = nullptr;
    setHorizontalScrollMode(QAbstractItemView::ScrollPerItem);
    return;
  }
  if (!frozenView_) {
    auto* v = new QTableView(this);
    frozenView_ = v;
    v->setObjectName(QStringLiteral("frozenColumns"));
    v->setFocusPolicy(Qt::NoFocus);
    v->setFrameShape(QFrame::NoFrame);
    v->setEditTriggers(QAbstractItemView::NoEditTriggers);
    v->setTabKeyNavigation(false);
    v->setWordWrap(false);
    v->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    v->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    v->verticalHeader()->hide();
    v->verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);
    v->verticalHeader()->setDefaultSectionSize(verticalHeader()->defaultSectionSize());
    v->horizontalHeader()->setSectionResizeMode(QHeaderView::Fixed);
    v->horizontalHeader()->setHighlightSections(false);
    v->horizontalHeader()->setDefaultAlignment(horizontalHeader()->defaultAlignment());
    // a thin line where the scrolling columns pass under the fixed ones
    v->setStyleSheet(QStringLiteral("QTableView#frozenColumns { border-right: 1px solid palette(mid); }"));
    connect(v->verticalScrollBar(), &QAbstractSlider::valueChanged, verticalScrollBar(),
            &QAbstractSlider::setValue);
    connect(verticalScrollBar(), &QAbstractSlider::valueChanged, v->verticalScrollBar(),
            &QAbstractSlider::setValue);
    connect(v, &QAbstractItemView::doubleClicked, this, [this](const QModelIndex& index) {
      if (index.isValid()) Q_EMIT rowActivated(index.row());
    });
    // the grid's own context menu over the frozen columns too
    v->setContextMenuPolicy(Qt::CustomContextMenu);
    connect(v, &QWidget::customContextMenuRequested, this, [this, v](const QPoint& pos) {
      if (contextMenuPolicy() == Qt::CustomContextMenu)
        Q_EMIT customContextMenuRequested(
            viewport()->mapFromGlobal(v->viewport()->mapToGlobal(pos)));
    });
    connect(horizontalHeader(), &QHeaderView::sectionResized, this, &DBGrid::syncFrozenView);
    viewport()->stackUnder(v);
  }
  // sideways by pixels, stopping where a column begins beside the fixed
  // ones (snapSideways)
  setHorizontalScrollMode(QAbstractItemView::ScrollPerPixel);
  connect(horizontalScrollBar(), &QAbstractSlider::actionTriggered, this, &DBGrid::snapSideways,
          Qt::UniqueConnection);
  frozenView_->setSelectionBehavior(selectionBehavior());
  frozenView_->setSelectionMode(selectionMode());
  bindFrozenView();
}

int DBGrid::frozenColumnsWidth() const {
  if (!frozenView_ || !model()) return 0;
  int w = 0;
  for (int c = 0; c < std::min(frozen_, model()->columnCount()); ++c)
    if (!isColumnHidden(c)) w += columnWidth(c);
  return w;
}

int DBGrid::frozenWidth() const {
  const int w = frozenColumnsWidth();
  return w <= viewport()->width() / 2 ? w : 0;
}

void DBGrid::bindFrozenView() {
  if (!frozenView_) return;
  frozenView_->setModel(model());
  // the grid's selection: one current cell for both views
  QItemSelectionModel* made = frozenView_->selectionModel();
  if (model() && selectionModel() && made != selectionModel()) {
    frozenView_->setSelectionModel(selectionModel());
    delete made;
  }
  if (QAbstractItemModel* m = model()) {
    connect(m, &QAbstractItemModel::modelReset, this, &DBGrid::syncFrozenView,
            Qt::UniqueConnection);
    connect(m, &QAbstractItemModel::layoutChanged, this, &DBGrid::syncFrozenView,
            Qt::UniqueConnection);
    connect(m, &QAbstractItemModel::columnsInserted, this, &DBGrid::syncFrozenView,
            Qt::UniqueConnection);
    connect(m, &QAbstractItemModel::columnsRemoved, this, &DBGrid::syncFrozenView,
            Qt::UniqueConnection);
  }
  syncFrozenView();
}

void DBGrid::syncFrozenView() {
  if (!frozenView_ || !model()) return;
  // cells drawn as the grid draws them (nothing is edited in a grid)
  if (frozenView_->itemDelegate() != itemDelegate()) frozenView_->setItemDelegate(itemDelegate());
  const int columns = model()->columnCount();
  for (int c = 0; c < columns; ++c) {
    const bool shown = c < frozen_ && !isColumnHidden(c);
    frozenView_->setColumnHidden(c, !shown);
    if (shown) frozenView_->setColumnWidth(c, columnWidth(c));
  }
  frozenView_->verticalScrollBar()->setValue(verticalScrollBar()->value());
  placeFrozenView();
}

void DBGrid::placeFrozenView() {
  if (!frozenView_) return;
  // kept in place only while they leave the grid room for the others
  const int w = frozenWidth();
  frozenView_->setVisible(w > 0);
  frozenView_->horizontalHeader()->setFixedHeight(horizontalHeader()->height());
  frozenView_->setGeometry(verticalHeader()->isVisible() ? verticalHeader()->width() + frameWidth()
                                                         : frameWidth(),
                           frameWidth(), w, viewport()->height() + horizontalHeader()->height());
}

QList<int> DBGrid::sidewaysStops() const {
  QList<int> stops;
  const int fixed = frozenWidth();
  if (fixed == 0 || !model()) return stops;
  const QHeaderView* header = horizontalHeader();
  int end = 0;  // where the last column ends
  for (int c = 0; c < model()->columnCount(); ++c) {
    if (isColumnHidden(c)) continue;
    const int left = header->sectionPosition(c);
    end = std::max(end, left + header->sectionSize(c));
    if (c >= frozen_ && left - fixed > 0) stops << left - fixed;
  }
  stops << 0;
  std::sort(stops.begin(), stops.end());
  stops.erase(std::unique(stops.begin(), stops.end()), stops.end());
  // none beyond the first that shows the rest whole (the last column
  // beside the fixed ones at the latest, however wide it is)
  const int natural = std::max(0, end - viewport()->width());
  const auto whole = std::lower_bound(stops.begin(), stops.end(), natural);
  if (whole != stops.end()) stops.erase(whole + 1, stops.end());
  return stops;
}

void DBGrid::snapSideways(int action) {
  QScrollBar* bar = horizontalScrollBar();
  const QList<int> stops = sidewaysStops();
  if (stops.isEmpty()) return;
  const int from = bar->value();
  const int to = bar->sliderPosition();
  const auto next = [&](int after) {
    for (int s : stops)
      if (s > after) return s;
    return stops.last();
  };
  const auto previous = [&](int before) {
    for (auto it = stops.rbegin(); it != stops.rend(); ++it)
      if (*it < before) return *it;
    return stops.first();
  };
  const int room = viewport()->width() - frozenWidth();
  int target = to;
  switch (action) {
    case QAbstractSlider::SliderSingleStepAdd:
      target = next(from);
      break;
    case QAbstractSlider::SliderSingleStepSub:
      target = previous(from);
      break;
    case QAbstractSlider::SliderPageStepAdd:
      // the first column not wholly in view comes beside the fixed ones
      target = previous(from + room + 1);
      if (target <= from) target = next(from);
      break;
    case QAbstractSlider::SliderPageStepSub:
      target = next(from - room - 1);
      if (target >= from) target = previous(from);
      break;
    case QAbstractSlider::SliderMove:
      if (bar->isSliderDown()) {  // dragged: the nearest stop
        target = stops.first();
        for (int s : stops)
          if (std::abs(s - to) < std::abs(target - to)) target = s;
      } else if (to != from) {  // the wheel, a key: one stop that way
        target = to > from ? next(from) : previous(from);
      }
      break;
    case QAbstractSlider::SliderToMinimum:
      target = stops.first();
      break;
    case QAbstractSlider::SliderToMaximum:
      target = stops.last();
      break;
    default:
      return;
  }
  bar->setSliderPosition(target);
}

void DBGrid::scrollTo(const QModelIndex& index, ScrollHint hint) {
  if (!frozenView_ || !index.isValid() || frozenWidth() == 0) {
    QTableView::scrollTo(index, hint);
    return;
  }
  if (index.column() < frozen_) {
    // a frozen cell is always in view sideways: only the row is scrolled to
    const int sideways = horizontalScrollBar()->value();
    QTableView::scrollTo(index, hint);
    horizontalScrollBar()->setValue(sideways);
    return;
  }
  QTableView::scrollTo(index, hint);
  // not under the frozen columns either
  const int left = visualRect(index).left();
  const int fixed = frozenWidth();
  QScrollBar* bar = horizontalScrollBar();
  if (left < fixed) bar->setValue(bar->value() + left - fixed);
  // and at a stop: the first at or after this place (the cell stays in
  // view, its left edge at most at the fixed ones)
  for (int s : sidewaysStops())
    if (s >= bar->value()) {
      bar->setValue(s);
      break;
    }
}

void DBGrid::resizeEvent(QResizeEvent* event) {
  QTableView::resizeEvent(event);
  placeFrozenView();
}

void DBGrid::updateGeometries() {
  QTableView::updateGeometries();
  // as far as the last stop: room on the right where the rest is
  // narrower than the room, short of the end of a last column wider
  const QList<int> stops = sidewaysStops();
  QScrollBar* bar = horizontalScrollBar();
  if (!stops.isEmpty() && stops.last() != bar->maximum()) bar->setMaximum(stops.last());
  placeFrozenView();
}

void DBGrid::resetColumnWidths() {
  userWidths_.clear();
  applyColumnWidths();
}

void DBGrid::sectionResized(int column, int, int newSize) {
  if (sizing_ || !model_) return;
  const QString name =
      model_->headerData(column, Qt::Horizontal, DataSetModel::FieldNameRole).toString();
  if (!name.isEmpty()) userWidths_.insert(name, newSize);
}

void DBGrid::keyPressEvent(QKeyEvent* event) {
  switch (event->key()) {
    case Qt::Key_Return:
    case Qt::Key_Enter:
      if (model_ && model_->currentRow() >= 0) {
        Q_EMIT rowActivated(model_->currentRow());
        event->accept();
      } else {
        event->ignore();
      }
      return;
    case Qt::Key_Escape:
      event->ignore();
      return;
    default:
      break;
  }
  const QChar key = typedKey(event);
  if (!key.isNull()) {
    Q_EMIT keyTyped(key);
    event->accept();
    return;
  }
  if ((event->modifiers() & Qt::KeypadModifier) && !event->text().isEmpty() &&
      event->text().at(0).isPrint()) {
    event->ignore();  // a keypad command: on to the window
    return;
  }
  QTableView::keyPressEvent(event);
}

// Typed keys go to the list's search box, not to the view's own search.
void DBGrid::keyboardSearch(const QString&) {}

}  // namespace platform
