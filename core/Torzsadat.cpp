#include "Torzsadat.h"

#include "ui_Torzsadat.h"

#include <QPainter>
#include <QPainterPath>
#include <QStyle>
#include <QTabBar>
#include <QTreeWidget>

#include "Alkalmazottadatlap.h"
#include "Bnodatlap.h"
#include "DBGrid.h"
#include "Eletkortartomanydatlap.h"
#include "FontSubstitutes.h"
#include "Helysegadatlap.h"
#include "ListKeys.h"
#include "Orszagadatlap.h"
#include "Szolgaltatasadatlap.h"
#include "Udm.h"
#include "Uzenet.h"

TformTorzsadat* formTorzsadat = nullptr;

using platform::ClientDataSet;

namespace {

QString S(const char* text) { return QString::fromUtf8(text); }

// The sheets are made at start-up; a missing one (a test that made only
// the hub) is made when first needed.
template <class T>
T& Sheet(T*& instance) {
  if (!instance) instance = new T;
  return *instance;
}

// The pictures of the tree's nodes, 32 × 32, drawn rather than loaded.
QPixmap NodePicture(int node) {
  QPixmap pm(32, 32);
  pm.fill(Qt::transparent);
  QPainter p(&pm);
  p.setRenderHint(QPainter::Antialiasing);
  const QColor outline(40, 40, 70);
  p.setPen(QPen(outline, 1.2));
  switch (node) {
    case 0: {  // employees: two people
      p.setBrush(QColor(120, 150, 220));
      p.drawEllipse(QRectF(15, 4, 10, 10));
      p.drawRoundedRect(QRectF(11, 15, 18, 14), 6, 6);
      p.setBrush(QColor(230, 170, 90));
      p.drawEllipse(QRectF(5, 8, 10, 10));
      p.drawRoundedRect(QRectF(1, 19, 18, 12), 6, 6);
      break;
    }
    case 1: {  // services: a list on a clipboard
      p.setBrush(QColor(250, 245, 225));
      p.drawRoundedRect(QRectF(5, 4, 22, 26), 2, 2);
      p.setBrush(QColor(150, 110, 70));
      p.drawRect(QRectF(11, 2, 10, 5));
      p.setPen(QPen(QColor(60, 90, 170), 2));
      for (int y = 12; y <= 24; y += 6) p.drawLine(QPointF(9, y), QPointF(23, y));
      break;
    }
    case 2: {  // BNO codes: the medical cross
      p.setBrush(Qt::white);
      p.drawRoundedRect(QRectF(2, 2, 28, 28), 5, 5);
      p.setPen(Qt::NoPen);
      p.setBrush(QColor(210, 40, 40));
      p.drawRect(QRectF(12, 6, 8, 20));
      p.drawRect(QRectF(6, 12, 20, 8));
      break;
    }
    case 3: {  // countries: a globe
      p.setBrush(QColor(90, 160, 230));
      p.drawEllipse(QRectF(3, 3, 26, 26));
      p.setBrush(QColor(80, 170, 80));
      p.setPen(Qt::NoPen);
      p.drawEllipse(QRectF(8, 8, 9, 7));
      p.drawEllipse(QRectF(15, 16, 9, 9));
      p.setPen(QPen(outline, 1));
      p.setBrush(Qt::NoBrush);
      p.drawEllipse(QRectF(10, 3, 12, 26));
      p.drawLine(QPointF(3, 16), QPointF(29, 16));
      break;
    }
    case 4: {  // localities: a house
      QPainterPath roof;
      roof.moveTo(2, 16);
      roof.lineTo(16, 3);
      roof.lineTo(30, 16);
      roof.closeSubpath();
      p.setBrush(QColor(200, 60, 50));
      p.drawPath(roof);
      p.setBrush(QColor(245, 230, 200));
      p.drawRect(QRectF(6, 16, 20, 14));
      p.setBrush(QColor(120, 80, 50));
      p.drawRect(QRectF(13, 21, 6, 9));
      break;
    }
    default: {  // age ranges: an hourglass
      QPainterPath glass;
      glass.moveTo(7, 4);
      glass.lineTo(25, 4);
      glass.lineTo(16, 16);
      glass.lineTo(25, 28);
      glass.lineTo(7, 28);
      glass.lineTo(16, 16);
      glass.closeSubpath();
      p.setBrush(QColor(235, 225, 190));
      p.drawPath(glass);
      p.setBrush(QColor(210, 160, 60));
      p.setPen(Qt::NoPen);
      QPainterPath sand;
      sand.moveTo(10, 27);
      sand.lineTo(22, 27);
      sand.lineTo(16, 20);
      sand.closeSubpath();
      p.drawPath(sand);
      p.setPen(QPen(outline, 2));
      p.drawLine(QPointF(5, 3), QPointF(27, 3));
      p.drawLine(QPointF(5, 29), QPointF(27, 29));
      break;
    }
  }
  return pm;
}

// Column widths in pixels, from the first column on. They count as the
// user's widths: the grid keeps them over refreshes.
void SetColumnWidths(platform::DBGrid* grid, std::initializer_list<int> widths) {
  int c = 0;
  for (const int w : widths) grid->setColumnWidth(c++, w);
}

// The values a new row was written with (its key is given by the database
// and not known here), to find the row again after a refresh.
struct RowValues {
  QString fields;
  QVariantList values;
};

RowValues WrittenValues(ClientDataSet& ds) {
  RowValues r;
  QStringList names;
  for (int f = 0; f < ds.fieldCount(); ++f) {
    const platform::FieldDef& d = ds.fieldDef(f);
    if (!d.writable() || d.isKey) continue;
    const platform::Field field = ds.field(f);
    if (field.isNull()) continue;
    names << d.name;
    r.values << field.value();
  }
  r.fields = names.join(u';');
  return r;
}

}  // namespace

// What a page works on: the dataset, its sheet and its delete rules.
struct TformTorzsadat::Kind {
  std::function<ClientDataSet*()> dataSet;
  std::function<bool()> sheet;
  // Proposed values of a new row (in insert state).
  std::function<void(ClientDataSet&)> defaults;
  QString keyField;
  QString nameField;
  QString guardSql;  // counts the references of :ID; empty: no guard
  QString refusal;
  QString question;
};

const TformTorzsadat::Kind& TformTorzsadat::kind(int page) const {
  static const Kind kinds[PageCount] = {
      {[] { return dm->cdsAlkalmazott; },
       [] { return Sheet(formAlkalmazottAdatlap).Execute(); },
       nullptr,
       S("ID_ALKALMAZOTT"),
       S("NEV"),
       // In day care every entry is written for worker 1, which therefore
       // stays in that mode even before its first entry.
       S("SELECT (SELECT COUNT(*) FROM NAPLO WHERE ID_ALKALMAZOTT = :ID) + "
         "(SELECT COUNT(*) FROM OPCIO WHERE NAPPALI = 1 AND :ID = 1) FROM RDB$DATABASE"),
       S(AlkalmazottRefusal),
       S(AlkalmazottQuestion)},
      {[] { return dm->cdsSzolgaltatas; },
       [] { return Sheet(formSzolgaltatasAdatlap).Execute(); },
       [](ClientDataSet& ds) {
         ds.fieldByName(S("NEGYEDEVES_OSZLOPINDEX")).setValue(0);
         // A place at the end of the printed order, so the new service
         // can be moved like the others.
         const int last =
             dm->SelectValue(S("SELECT MAX(SORREND) FROM SZOLGALTATAS"), 0).toInt();
         ds.fieldByName(S("SORREND")).setValue(std::max(last, 0) + 1);
       },
       S("ID_SZOLGALTATAS"),
       S("NEV"),
       S("SELECT COUNT(*) FROM NAPLO WHERE ID_SZOLGALTATAS = :ID"),
       S(SzolgaltatasRefusal),
       S(SzolgaltatasQuestion)},
      {[] { return dm->cdsBNO; },
       [] { return Sheet(formBNOAdatlap).Execute(); },
       nullptr,
       S("ID_BNO"),
       S("NEV"),
       // a code still in a client's code periods is in use too: without it
       // the period would drop out of the client's sheet. Periods left behind
       // by a deleted client are seen nowhere and hold no code.
       S("SELECT (SELECT COUNT(*) FROM NAPLO WHERE ID_BNO = :ID) + "
         "(SELECT COUNT(*) FROM UGYFELBNO B WHERE B.ID_BNO = :ID AND EXISTS "
         "(SELECT 1 FROM UGYFEL U WHERE U.ID_UGYFEL = B.ID_UGYFEL)) FROM RDB$DATABASE"),
       S(BnoRefusal),
       S(BnoQuestion)},
      {[] { return dm->cdsOrszag; },
       [] { return Sheet(formOrszagAdatlap).Execute(); },
       nullptr,
       S("ID_ORSZAG"),
       S("NEV"),
       // The options' default country is proposed for every new locality:
       // it stays while it is the default.
       S("SELECT (SELECT COUNT(*) FROM HELYSEG WHERE ID_ORSZAG = :ID) + "
         "(SELECT COUNT(*) FROM OPCIO WHERE ALAPORSZAG = :ID) FROM RDB$DATABASE"),
       S(OrszagRefusal),
       S(OrszagQuestion)},
      {[] { return dm->cdsHelyseg; },
       [] { return Sheet(formHelysegAdatlap).Execute(); },
       [](ClientDataSet& ds) { TformHelysegAdatlap::ProposeCountry(ds); },
       S("ID_HELYSEG"),
       S("HELYSEG"),
       QString(),
       QString(),
       S(HelysegQuestion)},
      {[] { return dm->cdsEletkorTartomany; },
       [] { return Sheet(formEletkorTartomanyAdatlap).Execute(); },
       [](ClientDataSet& ds) {
         // The next range starts after the highest age in use (at 0 in an
         // empty table) and, until changed, ends where it starts.
         const int v =
             dm->SelectValue(S("SELECT MAX(ELETKOR_IG) FROM ELETKOR_TARTOMANY"), -1).toInt();
         ds.fieldByName(S("ELETKOR_TOL")).setValue(v + 1);
         ds.fieldByName(S("ELETKOR_IG")).setValue(v + 1);
       },
       S("ID_ELETKOR_TARTOMANY"),
       S("NEV"),
       QString(),
       QString(),
       S(EletkorQuestion)},
  };
  return kinds[page];
}

TformTorzsadat::TformTorzsadat(QWidget* parent)
    : QDialog(parent, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                          Qt::WindowCloseButtonHint),
      ui(new Ui::TformTorzsadat) {
  controls::InstallFontSubstitutes();
  ui->setupUi(this);
  ui->page->tabBar()->hide();
  ui->page->setDocumentMode(true);
  for (int i = 0; i < ui->TreeView1->topLevelItemCount(); ++i)
    ui->TreeView1->topLevelItem(i)->setIcon(0, QIcon(NodePicture(i)));
  ui->btnFelArkat->setIcon(style()->standardIcon(QStyle::SP_ArrowUp));
  ui->btnLeArkat->setIcon(style()->standardIcon(QStyle::SP_ArrowDown));
  ui->btnClose->setIcon(style()->standardIcon(QStyle::SP_DialogCloseButton));

  for (int p = 0; p < PageCount; ++p) {
    // A double click on a row opens it on its sheet.
    connect(gridOf(p), &platform::DBGrid::rowActivated, this, [this, p] { ModifyRow(p); });
  }

  connect(ui->TreeView1, &QTreeWidget::currentItemChanged, this,
          &TformTorzsadat::TreeView1Change);
  connect(ui->btnClose, &QPushButton::clicked, this, &TformTorzsadat::btnCloseClick);
  connect(ui->BitBtn7, &QPushButton::clicked, this, &TformTorzsadat::BitBtn7Click);
  connect(ui->BitBtn8, &QPushButton::clicked, this, &TformTorzsadat::BitBtn8Click);
  connect(ui->BitBtn9, &QPushButton::clicked, this, &TformTorzsadat::BitBtn9Click);
  connect(ui->BitBtn10, &QPushButton::clicked, this, &TformTorzsadat::BitBtn10Click);
  connect(ui->BitBtn11, &QPushButton::clicked, this, &TformTorzsadat::BitBtn11Click);
  connect(ui->BitBtn12, &QPushButton::clicked, this, &TformTorzsadat::BitBtn12Click);
  connect(ui->btnFelArkat, &QPushButton::clicked, this, &TformTorzsadat::btnFelArkatClick);
  connect(ui->btnLeArkat, &QPushButton::clicked, this, &TformTorzsadat::btnLeArkatClick);
  connect(ui->BitBtn4, &QPushButton::clicked, this, &TformTorzsadat::BitBtn4Click);
  connect(ui->BitBtn5, &QPushButton::clicked, this, &TformTorzsadat::BitBtn5Click);
  connect(ui->BitBtn6, &QPushButton::clicked, this, &TformTorzsadat::BitBtn6Click);
  connect(ui->BitBtn1, &QPushButton::clicked, this, &TformTorzsadat::NewCountry);
  connect(ui->BitBtn2, &QPushButton::clicked, this, &TformTorzsadat::ModifyCountry);
  connect(ui->BitBtn3, &QPushButton::clicked, this, &TformTorzsadat::DeleteCountry);
  connect(ui->BitBtn28, &QPushButton::clicked, this, &TformTorzsadat::BitBtn28Click);
  connect(ui->BitBtn29, &QPushButton::clicked, this, &TformTorzsadat::BitBtn29Click);
  connect(ui->BitBtn30, &QPushButton::clicked, this, &TformTorzsadat::BitBtn30Click);
  connect(ui->BitBtn13, &QPushButton::clicked, this, &TformTorzsadat::BitBtn13Click);
  connect(ui->BitBtn14, &QPushButton::clicked, this, &TformTorzsadat::BitBtn14Click);
  connect(ui->BitBtn15, &QPushButton::clicked, this, &TformTorzsadat::BitBtn15Click);

  // Esc closes; keypad plus / minus and Enter act on the page shown.
  auto* keys = new ListKeys(this, nullptr, nullptr);
  keys->onAdd = [this] { NewRow(index_); };
  keys->onDelete = [this] { DeleteRow(index_); };
  keys->onModify = [this] { ModifyRow(index_); };
}

TformTorzsadat::~TformTorzsadat() = default;

platform::DBGrid* TformTorzsadat::gridOf(int page) const {
  switch (page) {
    case Alkalmazott: return ui->gridAlkalmazott;
    case Szolgaltatas: return ui->gridSzolgaltatas;
    case BNO: return ui->gridBNO;
    case Orszag: return ui->gridOrszag;
    case Helyseg: return ui->gridHelyseg;
    default: return ui->gridEletkor;
  }
}

void TformTorzsadat::showEvent(QShowEvent* event) {
  // The grids show dm's datasets (a new dm gets new models).
  for (int p = 0; p < PageCount; ++p) {
    ClientDataSet* ds = kind(p).dataSet();
    platform::DBGrid* grid = gridOf(p);
    if (grid->dataSet() == ds) continue;
    if (ds && !ds->isActive()) ds->open();
    grid->setDataSet(ds);
    // The long names would push the other columns out of sight.
    if (p == Helyseg) SetColumnWidths(grid, {80, 260, 220, 200});
    if (p == BNO) SetColumnWidths(grid, {60, 400, 280});
  }
  QDialog::showEvent(event);
}

int TformTorzsadat::Execute() {
  ui->TreeView1->setFocus();
  ShowPage();
  return exec();
}

void TformTorzsadat::ShowPage() {
  if (index_ < 0 || index_ >= PageCount) index_ = 0;
  {
    const QSignalBlocker block(ui->TreeView1);
    ui->TreeView1->setCurrentItem(ui->TreeView1->topLevelItem(index_));
  }
  ui->page->setCurrentIndex(index_);
}

void TformTorzsadat::TreeView1Change() {
  QTreeWidgetItem* item = ui->TreeView1->currentItem();
  if (!item) return;
  index_ = ui->TreeView1->indexOfTopLevelItem(item);
  ShowPage();
}

void TformTorzsadat::btnCloseClick() { close(); }

// ------------------------------------------------------------ operations

bool TformTorzsadat::SaveOnSheet(ClientDataSet& ds, const std::function<bool()>& sheet,
                                 bool refreshAfter, const std::function<void()>& beforeApply) {
  const bool inserting = ds.state() == ClientDataSet::State::Insert;
  bool refused = false;  // the row is pending after a refused apply
  for (;;) {
    if (!sheet()) {
      ds.cancel();
      // What was refused before goes too: the dataset is as it was.
      if (refused) ds.cancelUpdates();
      return false;
    }
    try {
      ds.post();
    } catch (const platform::DataSetError& e) {
      uzenet::Inform(e.message());
      continue;
    }
    if (beforeApply) beforeApply();
    if (ds.applyUpdates(-1) == 0) break;
    // The database's reason, then the sheet again with what was typed.
    uzenet::InformError(ds.lastError());
    if (ds.isEmpty() || ds.rowStatusAt(ds.recNo() - 1) == ClientDataSet::RowStatus::Unmodified) {
      // The row went out of view (a filter of the list): it is dropped,
      // the user having been told why it was not saved.
      ds.cancelUpdates();
      return false;
    }
    refused = true;
    ds.edit();
  }
  if (refreshAfter) {
    const RowValues written = WrittenValues(ds);
    ds.refresh();
    if (inserting && !written.fields.isEmpty())
      ds.locate(written.fields, written.values, dm->LocateExact);
  }
  return true;
}

void TformTorzsadat::NewRow(int page) {
  const Kind& k = kind(page);
  ClientDataSet& ds = *k.dataSet();
  if (!ds.isActive()) ds.open();
  ds.append();
  if (k.defaults) k.defaults(ds);
  SaveOnSheet(ds, k.sheet, true);
}

void TformTorzsadat::ModifyRow(int page) {
  const Kind& k = kind(page);
  ClientDataSet& ds = *k.dataSet();
  if (!ds.isActive() || ds.isEmpty()) return;
  ds.edit();
  SaveOnSheet(ds, k.sheet, false);
}

void TformTorzsadat::DeleteRow(int page) {
  const Kind& k = kind(page);
  ClientDataSet& ds = *k.dataSet();
  if (!ds.isActive() || ds.isEmpty()) return;
  if (!k.guardSql.isEmpty()) {
    platform::SqlParams p;
    p.set(S("ID"), ds.fieldByName(k.keyField).value(), QMetaType::Int);
    if (dm->SelectValueParams(k.guardSql, p, 0).toInt() >= 1) {
      uzenet::Inform(k.refusal);
      return;
    }
  }
  if (!uzenet::Confirm(k.question, ds.fieldByName(k.nameField).asString())) return;
  ds.deleteRecord();
  if (ds.applyUpdates(-1) != 0) {
    // The row stays: the database keeps it, and so does the list.
    uzenet::InformError(ds.lastError());
    ds.cancelUpdates();
  }
}

void TformTorzsadat::MoveService(bool up) {
  ClientDataSet& ds = *dm->cdsSzolgaltatas;
  if (!ds.isActive() || ds.recordCount() < 2) return;
  const platform::Field order = ds.fieldByName(S("SORREND"));
  if (order.isNull()) {
    uzenet::Inform(S("A szolgáltatásnak nincs helye a sorrendben, ezért nem mozgatható."));
    return;
  }
  const int s = order.asInteger();
  platform::SqlParams p;
  p.set(S("S"), s, QMetaType::Int);
  const int t =
      dm->SelectValueParams(
            up ? S("SELECT MAX(SORREND) FROM SZOLGALTATAS WHERE SORREND < :S")
               : S("SELECT MIN(SORREND) FROM SZOLGALTATAS WHERE SORREND > :S"),
            p, 0)
          .toInt();
  if (t == 0) return;  // first up or last down: no neighbour
  platform::SqlParams pt;
  pt.set(S("T"), t, QMetaType::Int);
  const int other =
      dm->SelectValueParams(S("SELECT ID_SZOLGALTATAS FROM SZOLGALTATAS WHERE SORREND = :T"),
                            pt, 0)
          .toInt();
  const int id = ds.fieldByName(S("ID_SZOLGALTATAS")).asInteger();
  // Both places change in one statement: either both or neither.
  dm->ExecSql(QStringLiteral("UPDATE SZOLGALTATAS SET SORREND = CASE WHEN ID_SZOLGALTATAS = %1 "
                             "THEN %2 ELSE %3 END WHERE ID_SZOLGALTATAS IN (%1, %4)")
                  .arg(id)
                  .arg(t)
                  .arg(s)
                  .arg(other));
  ds.refresh();
  ds.locate(S("ID_SZOLGALTATAS"), id, dm->LocateExact);
}

void TformTorzsadat::NewCountry() { NewRow(Orszag); }
void TformTorzsadat::ModifyCountry() { ModifyRow(Orszag); }
void TformTorzsadat::DeleteCountry() { DeleteRow(Orszag); }
void TformTorzsadat::NewBno() { NewRow(BNO); }

void TformTorzsadat::BitBtn7Click() { NewRow(Alkalmazott); }
void TformTorzsadat::BitBtn8Click() { ModifyRow(Alkalmazott); }
void TformTorzsadat::BitBtn9Click() { DeleteRow(Alkalmazott); }
void TformTorzsadat::BitBtn10Click() { NewRow(Szolgaltatas); }
void TformTorzsadat::BitBtn11Click() { ModifyRow(Szolgaltatas); }
void TformTorzsadat::BitBtn12Click() { DeleteRow(Szolgaltatas); }
void TformTorzsadat::btnFelArkatClick() { MoveService(true); }
void TformTorzsadat::btnLeArkatClick() { MoveService(false); }
void TformTorzsadat::BitBtn4Click() { NewBno(); }
void TformTorzsadat::BitBtn5Click() { ModifyRow(BNO); }
void TformTorzsadat::BitBtn6Click() { DeleteRow(BNO); }
void TformTorzsadat::BitBtn28Click() { NewRow(Helyseg); }
void TformTorzsadat::BitBtn29Click() { ModifyRow(Helyseg); }
void TformTorzsadat::BitBtn30Click() { DeleteRow(Helyseg); }
void TformTorzsadat::BitBtn13Click() { NewRow(Eletkor); }
void TformTorzsadat::BitBtn14Click() { ModifyRow(Eletkor); }
void TformTorzsadat::BitBtn15Click() { DeleteRow(Eletkor); }
