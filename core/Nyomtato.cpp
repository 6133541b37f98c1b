/*
 * Runs the printer register dialog over dm->cdsNyomtato. The grid shows the rows, and a delegate
 * paints column 0 from each row's ALAPERTELMEZETT flag. Buttons, keys and clicks lead to
 * btnNewClick, btnModifyClick, btnDeleteClick and ToggleDefault. Adding and modifying put the
 * current row into insert or edit state and hand it to TformTorzsadat::SaveOnSheet, with the
 * printer sheet as the editor. alapClicked_ ties a cell click to the double click after it:
 * presses and header presses clear it, a click on column 0 of a non-default row sets it, and the
 * double click uses it up.
 */
#include "Nyomtato.h"

#include "ui_Nyomtato.h"

#include <QHeaderView>
#include <QKeyEvent>
#include <QPainter>
#include <QStyle>
#include <QStyledItemDelegate>

#include "FontSubstitutes.h"
#include "ListKeys.h"
#include "Nyomtatoadatlap.h"
#include "Rutin.h"
#include "Torzsadat.h"
#include "Udm.h"
#include "Uzenet.h"

TformNyomtato* formNyomtato = nullptr;

using platform::ClientDataSet;

namespace {

// The literals passed here hold accented text, so they are read as UTF-8.
QString S(const char* text) { return QString::fromUtf8(text); }

// The marks of the "Alap" column, 14 × 14: a green tick for the default
// printer, an empty box for the others.
QPixmap DefaultMark(bool isDefault) {
  // The transparent fill lets only the drawn mark cover the cell's own background and selection
  // colour.
  QPixmap pm(14, 14);
  pm.fill(Qt::transparent);
  QPainter p(&pm);
  p.setRenderHint(QPainter::Antialiasing);
  if (isDefault) {
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(40, 150, 60));
    // The half-pixel offsets keep the 13-pixel antialiased circle inside the 14 × 14 map.
    p.drawEllipse(QRectF(0.5, 0.5, 13, 13));
    p.setPen(QPen(Qt::white, 2, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    p.drawPolyline(QPolygonF({QPointF(3.5, 7.5), QPointF(6, 10), QPointF(10.5, 4)}));
  } else {
    p.setPen(QPen(QColor(150, 150, 150), 1));
    p.setBrush(Qt::white);
    // The box is inset 2.5 on each side, so 2.5 + 9 + 2.5 = 14 centres it in the map.
    p.drawRect(QRectF(2.5, 2.5, 9, 9));
  }
  return pm;
}

// Draws the "Alap" column as a picture centred in its cell.
class DefaultColumnDelegate : public QStyledItemDelegate {
 public:
  DefaultColumnDelegate(const QPixmap& yes, const QPixmap& no, QObject* parent)
      : QStyledItemDelegate(parent), yes_(yes), no_(no) {}

  void paint(QPainter* painter, const QStyleOptionViewItem& option,
             const QModelIndex& index) const override {
    // The normal item background and selection are drawn from a copy with its text cleared, so
    // only the mark appears over them.
    QStyleOptionViewItem opt = option;
    initStyleOption(&opt, index);
    opt.text.clear();
    const QWidget* w = opt.widget;
    QStyle* style = w ? w->style() : nullptr;
    if (style) style->drawControl(QStyle::CE_ItemViewItem, &opt, painter, w);
    // The flag is read from the dataset by row number, not from the model, so grid row n must be
    // dataset record n. A missing dm, dataset or field, or a row past recordCount, paints the
    // empty box.
    const ClientDataSet* ds = dm ? dm->cdsNyomtato : nullptr;
    const int flag = ds ? ds->fieldIndex(QStringLiteral("ALAPERTELMEZETT")) : -1;
    const bool isDefault = flag >= 0 && index.row() < ds->recordCount() &&
                           ds->valueAt(index.row(), flag).toInt() == 1;
    const QPixmap& pm = isDefault ? yes_ : no_;
    const QRect r = option.rect;
    // This centres the mark. For a 40 × 20 cell at (0,0) and the 14 × 14 mark: x = 0 + 20 − 7 = 13
    // and y = 0 + 10 − 7 = 3.
    painter->drawPixmap(r.left() + r.width() / 2 - pm.width() / 2,
                        r.top() + r.height() / 2 - pm.height() / 2, pm);
  }

 private:
  QPixmap yes_;
  QPixmap no_;
};

}  // namespace

TformNyomtato::TformNyomtato(QWidget* parent)
    : QDialog(parent, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                          Qt::WindowCloseButtonHint),
      ui(new Ui::TformNyomtato) {
  controls::InstallFontSubstitutes();
  ui->setupUi(this);
  // The labels get the marks first and the delegate copies its pictures from them, so the legend
  // and the grid show the same images.
  ui->imageIgen->setPixmap(DefaultMark(true));
  ui->imageNem->setPixmap(DefaultMark(false));
  ui->gridNyomtato->setItemDelegateForColumn(
      0, new DefaultColumnDelegate(ui->imageIgen->pixmap(), ui->imageNem->pixmap(), this));
  ui->btnClose->setIcon(style()->standardIcon(QStyle::SP_DialogCloseButton));

  connect(ui->btnNew, &QPushButton::clicked, this, &TformNyomtato::btnNewClick);
  connect(ui->btnModify, &QPushButton::clicked, this, &TformNyomtato::btnModifyClick);
  connect(ui->btnDelete, &QPushButton::clicked, this, &TformNyomtato::btnDeleteClick);
  connect(ui->btnClose, &QPushButton::clicked, this, &TformNyomtato::btnCloseClick);
  connect(ui->editKeres, &QLineEdit::textChanged, this, &TformNyomtato::editKeresChange);
  // Enter in the search box modifies too (and goes no further).
  ui->editKeres->installEventFilter(this);
  connect(ui->gridNyomtato, &platform::DBGrid::keyTyped, this,
          &TformNyomtato::gridNyomtatoKeyPress);
  // A mouse press or a header press clears alapClicked_. A double click therefore toggles only if
  // the click just before it landed on a non-default Alap cell.
  connect(ui->gridNyomtato, &QAbstractItemView::pressed, this,
          &TformNyomtato::gridNyomtatoMouseDown);
  connect(ui->gridNyomtato, &QAbstractItemView::clicked, this,
          &TformNyomtato::gridNyomtatoCellClick);
  connect(ui->gridNyomtato, &QAbstractItemView::doubleClicked, this,
          &TformNyomtato::gridNyomtatoDblClick);
  connect(ui->gridNyomtato->horizontalHeader(), &QHeaderView::sectionPressed, this,
          &TformNyomtato::gridNyomtatoTitleClick);

  // The grid's typed characters come through keyTyped (Space has a meaning
  // of its own there), so the shared keys get no grid.
  auto* keys = new ListKeys(this, ui->editKeres, nullptr);
  keys->onAdd = [this] { btnNewClick(); };
  keys->onDelete = [this] { btnDeleteClick(); };
  keys->onModify = [this] { btnModifyClick(); };
}

TformNyomtato::~TformNyomtato() = default;

bool TformNyomtato::eventFilter(QObject* watched, QEvent* event) {
  if (watched == ui->editKeres && event->type() == QEvent::KeyPress) {
    const int key = static_cast<QKeyEvent*>(event)->key();
    if (key == Qt::Key_Return || key == Qt::Key_Enter) {
      btnModifyClick();
      return true;
    }
  }
  // Other keys and other watched objects take the normal path.
  return QDialog::eventFilter(watched, event);
}

int TformNyomtato::Execute() {
  ClientDataSet* ds = dm->cdsNyomtato;
  if (!ds->isActive()) ds->open();
  // The grid is bound, and its widths set, only when it is not already on this dataset. Later
  // showings keep any widths the user changed.
  if (ui->gridNyomtato->dataSet() != ds) {
    ui->gridNyomtato->setDataSet(ds);
    // These are widths for six columns; the first is the narrow mark column.
    const int widths[] = {40, 260, 95, 70, 140, 95};
    for (int c = 0; c < 6; ++c) ui->gridNyomtato->setColumnWidth(c, widths[c]);
  }
  ui->gridNyomtato->setFocus();
  // Cleared so that a click left over from an earlier showing cannot make the first double click
  // toggle.
  alapClicked_ = false;
  return exec();
}

// An empty dataset counts as not default. Because of this, the callers' "not default" tests also
// pass when there is no row.
bool TformNyomtato::currentIsDefault() const {
  ClientDataSet& ds = *dm->cdsNyomtato;
  return !ds.isEmpty() && ds.fieldByName(QStringLiteral("ALAPERTELMEZETT")).asInteger() != 0;
}

// Walks every row with controls disabled. It edits and posts only rows whose flag is set and whose
// ID_NYOMTATO differs from id. Afterwards the bookmark puts the cursor back where it started.
void TformNyomtato::clearOtherDefaults(const QVariant& id) {
  ClientDataSet& ds = *dm->cdsNyomtato;
  const platform::Bookmark here = ds.bookmark();
  ds.disableControls();
  for (ds.first(); !ds.eof(); ds.next()) {
    platform::Field flag = ds.fieldByName(QStringLiteral("ALAPERTELMEZETT"));
    if (ds.fieldByName(QStringLiteral("ID_NYOMTATO")).value() == id || flag.asInteger() == 0)
      continue;
    ds.edit();
    flag.setValue(0);
    ds.post();
  }
  ds.gotoBookmark(here);
  ds.enableControls();
}

void TformNyomtato::ToggleDefault() {
  ClientDataSet& ds = *dm->cdsNyomtato;
  if (!ds.isActive() || ds.isEmpty()) return;
  // The other printers as they are in the database now (the current row
  // stays current).
  ds.refresh();
  // The id is taken before the edit. It is used to skip this row when clearing the others and to
  // find the row again after the final refresh.
  const QVariant id = ds.fieldByName(QStringLiteral("ID_NYOMTATO")).value();
  ds.edit();
  platform::Field flag = ds.fieldByName(QStringLiteral("ALAPERTELMEZETT"));
  // The flag flips: 0 becomes 1 and 1 becomes 0.
  flag.setValue(1 - flag.asInteger());
  const bool becomesDefault = flag.asInteger() != 0;
  ds.post();
  // Only switching a flag on clears the others. Switching the default off leaves the register with
  // no default.
  if (becomesDefault) clearOtherDefaults(id);
  // The printer and the others' flags in one transaction.
  if (ds.applyUpdates(-1) != 0) {
    uzenet::InformError(ds.lastError());
    ds.cancelUpdates();
  }
  ds.refresh();
  // The refresh reloads the rows, and locate puts the cursor back on the toggled printer by its
  // id.
  ds.locate(QStringLiteral("ID_NYOMTATO"), id, dm->LocateExact);
}

void TformNyomtato::btnNewClick() {
  ClientDataSet& ds = *dm->cdsNyomtato;
  if (!ds.isActive()) ds.open();
  // The count is taken before append, so n == 0 means the register was empty and the new printer
  // is flagged as default below.
  const int n = ds.recordCount();
  ds.append();
  // A new row starts as TIPUS 0 (graphic), with VEZERLOKOD −1 (the sheet treats this as never set
  // up as character), BELSOSORSZAM 1 (the first installed printer) and SOROKSZAMA 0 (continuous).
  ds.fieldByName(QStringLiteral("TIPUS")).setValue(0);
  ds.fieldByName(QStringLiteral("VEZERLOKOD")).setValue(-1);
  ds.fieldByName(QStringLiteral("UTVONAL")).setValue(QStringLiteral(""));
  ds.fieldByName(QStringLiteral("BELSOSORSZAM")).setValue(1);
  // The first printer is the default.
  ds.fieldByName(QStringLiteral("ALAPERTELMEZETT")).setValue(n == 0 ? 1 : 0);
  ds.fieldByName(QStringLiteral("SOROKSZAMA")).setValue(0);
  TformTorzsadat::SaveOnSheet(
      ds,
      [] {
        // The sheet is created on first use and reused afterwards.
        if (!formNyomtatoAdatlap) formNyomtatoAdatlap = new TformNyomtatoAdatlap;
        return formNyomtatoAdatlap->Execute();
      },
      true);
}

void TformNyomtato::btnModifyClick() {
  ClientDataSet& ds = *dm->cdsNyomtato;
  if (!ds.isActive() || ds.isEmpty()) return;
  // The other printers as they are in the database now.
  ds.refresh();
  const QVariant id = ds.fieldByName(QStringLiteral("ID_NYOMTATO")).value();
  ds.edit();
  TformTorzsadat::SaveOnSheet(
      ds,
      [] {
        if (!formNyomtatoAdatlap) formNyomtatoAdatlap = new TformNyomtatoAdatlap;
        return formNyomtatoAdatlap->Execute();
      },
      true,
      [this, &ds, id] {
        // The default printer stays the only one.
        if (ds.fieldByName(QStringLiteral("ALAPERTELMEZETT")).asInteger() != 0)
          clearOtherDefaults(id);
      });
  // Puts the cursor back on the edited printer by id, whatever row SaveOnSheet left current.
  ds.locate(QStringLiteral("ID_NYOMTATO"), id, dm->LocateExact);
}

void TformNyomtato::btnDeleteClick() {
  ClientDataSet& ds = *dm->cdsNyomtato;
  if (!ds.isActive() || ds.isEmpty()) return;
  // The question names the printer by NEV. Deleting the default promotes no other row, so the
  // register is left with none.
  if (!uzenet::Confirm(S(DeleteQuestion), ds.fieldByName(QStringLiteral("NEV")).asString())) return;
  ds.deleteRecord();
  if (ds.applyUpdates(-1) != 0) {
    uzenet::InformError(ds.lastError());
    ds.cancelUpdates();
  }
}

void TformNyomtato::btnCloseClick() { close(); }

void TformNyomtato::editKeresChange() {
  // Each change of the search text moves the cursor with a LocateSearch on NEV.
  dm->cdsNyomtato->locate(QStringLiteral("NEV"), ui->editKeres->text(), dm->LocateSearch);
}

void TformNyomtato::gridNyomtatoKeyPress(QChar key) {
  // Space toggles only on a non-default row, so from the grid it can make a printer default but
  // never clears the default. Space on the default row, or any key on an empty register, falls
  // through to the search box.
  if (key == u' ' && !dm->cdsNyomtato->isEmpty() && !currentIsDefault()) {
    ToggleDefault();
    return;
  }
  // Setting a different text fires textChanged, so the search runs through editKeresChange.
  ui->editKeres->setText(rutin::TypeAheadText(ui->editKeres->text(), key));
}

void TformNyomtato::gridNyomtatoCellClick(const QModelIndex& index) {
  // Set on every click. It relies on the press having already made the clicked row current, since
  // currentIsDefault reads the current row.
  alapClicked_ = index.isValid() && index.column() == 0 && !currentIsDefault();
}

void TformNyomtato::gridNyomtatoDblClick() {
  if (alapClicked_) ToggleDefault();
  // Always used up, so one eligible click allows at most one toggle.
  alapClicked_ = false;
}

void TformNyomtato::gridNyomtatoMouseDown() { alapClicked_ = false; }

void TformNyomtato::gridNyomtatoTitleClick() { alapClicked_ = false; }
