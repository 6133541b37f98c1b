/*
 * Runs the rights editor. Execute opens or refreshes dm->cdsJogosultsag and reports a failure but
 * still shows the form, binds the grid and the user label, and runs modally. A right is flipped by
 * Enter, Return or Space through the event filter, or by an armed double click; both paths call
 * ToggleRight, which edits, posts and applies each change at once. RightsDelegate draws the
 * JOGSZOV column as one of the two marks made by Mark and colours the other columns by TIPUS.
 */
#include "Jogosultsag.h"

#include "ui_Jogosultsag.h"

#include <QHeaderView>
#include <QKeyEvent>
#include <QPainter>
#include <QStyledItemDelegate>

#include "DataSetModel.h"
#include "FontSubstitutes.h"
#include "Rutin.h"
#include "Udm.h"
#include "OkCancel.h"
#include "Uzenet.h"

TformJogosultsag* formJogosultsag = nullptr;

using platform::ClientDataSet;

namespace {

constexpr int kLeirasWidth = 485;

// Drawn at device pixel ratio 2, that is 28 by 28 physical pixels for a 14 by 14 logical mark, so
// it stays sharp on dense screens: a green tick when granted, a red cross when not.
QPixmap Mark(bool granted) {
  const qreal dpr = 2.0;
  QPixmap pm(QSize(14, 14) * dpr);
  pm.setDevicePixelRatio(dpr);
  pm.fill(Qt::transparent);
  QPainter p(&pm);
  p.setRenderHint(QPainter::Antialiasing);
  p.setPen(QPen(QColor(90, 90, 90), 1));
  p.setBrush(Qt::white);
  p.drawRect(QRectF(0.5, 0.5, 13, 13));
  if (granted) {
    p.setPen(QPen(QColor(0, 140, 0), 2.2, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    p.drawPolyline(QPolygonF({QPointF(3, 7.2), QPointF(5.8, 10.2), QPointF(11, 3.8)}));
  } else {
    p.setPen(QPen(QColor(200, 0, 0), 2.0, Qt::SolidLine, Qt::RoundCap));
    p.drawLine(QPointF(4, 4), QPointF(10, 10));
    p.drawLine(QPointF(10, 4), QPointF(4, 10));
  }
  return pm;
}

// Draws the rights grid: the right as a mark, the operations coloured by
// their kind.
class RightsDelegate : public QStyledItemDelegate {
 public:
  RightsDelegate(TformJogosultsag* form, QObject* parent)
      : QStyledItemDelegate(parent), form_(form) {}

  void paint(QPainter* painter, const QStyleOptionViewItem& option,
             const QModelIndex& index) const override {
    ClientDataSet& ds = *dm->cdsJogosultsag;
    // Rows past recordCount, or an inactive set, are drawn plainly so valueAt is never asked for a
    // missing row.
    if (!ds.isActive() || index.row() >= ds.recordCount()) {
      QStyledItemDelegate::paint(painter, option, index);
      return;
    }
    if (index.data(platform::DataSetModel::FieldNameRole).toString() ==
        QStringLiteral("JOGSZOV")) {
      QStyledItemDelegate::paint(painter, option, index);
      // Only a JOG of exactly 1 shows the granted mark; every other value shows the other one.
      const bool granted = ds.valueAt(index.row(), ds.fieldIndex(QStringLiteral("JOG"))).toInt() == 1;
      const QPixmap pm = granted ? form_->imageIgen() : form_->imageNem();
      const QSize s = pm.deviceIndependentSize().toSize();
      const QRect r = option.rect;
      // The mark's logical size is used, so a 14 by 14 mark sits in the middle of the cell on any
      // cell size.
      painter->drawPixmap(r.left() + r.width() / 2 - s.width() / 2,
                          r.top() + r.height() / 2 - s.height() / 2, pm);
      return;
    }
    QStyleOptionViewItem o(option);
    const bool selected = option.state & QStyle::State_Selected;
    const int kind = ds.valueAt(index.row(), ds.fieldIndex(QStringLiteral("TIPUS"))).toInt();
    QColor color;
    // Selected rows are white whatever their kind; kinds other than 1 and 2 leave color invalid,
    // so the palette stays unchanged.
    if (selected)
      color = Qt::white;
    else if (kind == 1)
      color = Qt::blue;
    else if (kind == 2)
      color = Qt::red;
    if (color.isValid()) {
      // Both roles are set so the kind colour is used whether or not the row is highlighted.
      o.palette.setColor(QPalette::Text, color);
      o.palette.setColor(QPalette::HighlightedText, color);
    }
    QStyledItemDelegate::paint(painter, o, index);
  }

 private:
  TformJogosultsag* form_;
};

}  // namespace

TformJogosultsag::TformJogosultsag(QWidget* parent)
    : QDialog(parent, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                          Qt::WindowCloseButtonHint | Qt::MSWindowsFixedSizeDialogHint),
      ui(new Ui::TformJogosultsag) {
  controls::InstallFontSubstitutes();
  ui->setupUi(this);
  setFixedSize(size());
  ui->imageIgen->setPixmap(Mark(true));
  ui->imageNem->setPixmap(Mark(false));
  // The hidden labels only store the marks that imageIgen and imageNem hand to the delegate.
  ui->imageIgen->hide();
  ui->imageNem->hide();
  SetOkCancelIcons(nullptr, ui->btnBezaras);
  ui->grid->setItemDelegate(new RightsDelegate(this, ui->grid));

  connect(ui->btnBezaras, &QPushButton::clicked, this, &QDialog::accept);
  // gridCellClick arms the double click, gridDblClick uses it up,
  // gridMouseDown and gridTitleClick disarm it.
  connect(ui->grid, &QAbstractItemView::clicked, this, [this] { dblClickArmed_ = true; });
  connect(ui->grid, &QAbstractItemView::doubleClicked, this, [this] {
    if (!dblClickArmed_) return;
    dblClickArmed_ = false;
    ToggleRight();
  });
  connect(ui->grid->horizontalHeader(), &QHeaderView::sectionPressed, this,
          [this] { dblClickArmed_ = false; });
  // The grid gets the key presses and its viewport gets the mouse presses. The second press of a
  // double click arrives as MouseButtonDblClick, not MouseButtonPress, so the arm set by the first
  // click survives until doubleClicked.
  ui->grid->installEventFilter(this);
  ui->grid->viewport()->installEventFilter(this);
}

TformJogosultsag::~TformJogosultsag() = default;

QPixmap TformJogosultsag::imageIgen() const { return ui->imageIgen->pixmap(); }
QPixmap TformJogosultsag::imageNem() const { return ui->imageNem->pixmap(); }

void TformJogosultsag::Execute() {
  ClientDataSet& rights = *dm->cdsJogosultsag;
  try {
    // On a failure the form still opens; the isActive checks below and in ToggleRight then keep it
    // from touching the set.
    rutin::OpenOrRefresh(rights);
  } catch (const platform::DataSetError& e) {
    uzenet::InformError(e.message());
  }
  ui->DBText1->setDataSet(dm->cdsDolgozo);
  ui->grid->setDataSet(&rights);
  ui->grid->setColumnWidth(0, kLeirasWidth);
  if (rights.isActive()) rights.first();
  // An arm left over from an earlier showing must not let the first double click toggle.
  dblClickArmed_ = false;
  ui->grid->setFocus();
  exec();
}

bool TformJogosultsag::eventFilter(QObject* watched, QEvent* event) {
  if (watched == ui->grid->viewport() && event->type() == QEvent::MouseButtonPress)
    dblClickArmed_ = false;
  if (watched == ui->grid && event->type() == QEvent::KeyPress) {
    auto* key = static_cast<QKeyEvent*>(event);
    if (key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter ||
        key->key() == Qt::Key_Space) {
      ToggleRight();
      // The key is consumed, so the grid does not also act on Enter or Space.
      return true;
    }
  }
  return QDialog::eventFilter(watched, event);
}

void TformJogosultsag::ToggleRight() {
  ClientDataSet& rights = *dm->cdsJogosultsag;
  // An inactive or empty set has no current row to flip.
  if (!rights.isActive() || rights.isEmpty()) return;
  try {
    rights.edit();
    platform::Field jog = rights.fieldByName(QStringLiteral("JOG"));
    // 0 becomes 1 and any other value becomes 0.
    jog.setValue(jog.asInteger() == 0 ? 1 : 0);
    rights.post();
    rutin::ApplyOrCancelUpdates(rights);
  } catch (const platform::DataSetError& e) {
    // An edit still open after a failed post is dropped so the row shows the stored value again.
    if (rights.isEditing()) rights.cancel();
    uzenet::InformError(e.message());
  }
}
