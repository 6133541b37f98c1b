/*
 * Lets the user pick clients by marking criteria in a tree and shows, beside it, every client the
 * marks admit, queried again after each mark. A mark on a leaf becomes an include or exclude list
 * per group (CurrentMarks), and ComposeClientFilterSql turns those lists into one query over
 * UGYFEL that ReloadClients opens in cdsTmpUgyfel. In the multi-select modes each result row
 * carries a BEJELOLVE mark that the grid, its menu and the keys switch in memory. On confirmation
 * WriteChoice copies the current row, the marked rows or the whole query into TMPUGYFEL under a
 * work id and reopens cdsUgyfelLista on them. Execute must run CreateDataSets before anything
 * touches cdsTmpUgyfel, and it clears the tree and values_ together afterwards.
 */
#include "Ugyfelinputcheck.h"

#include "ui_Ugyfelinputcheck.h"

#include <QApplication>
#include <QKeyEvent>
#include <QMenu>
#include <QMouseEvent>
#include <QPainter>
#include <QStyledItemDelegate>
#include <QTreeWidgetItem>

#include "DataSetModel.h"
#include "FontSubstitutes.h"
#include "Rutin.h"
#include "Udm.h"
#include "OkCancel.h"
#include "FormPlacement.h"
#include "Udml.h"
#include "Uzenet.h"

TformUgyfelInputCheck* formUgyfelInputCheck = nullptr;

namespace {

using platform::ClientDataSet;

// The leaf state lives in the first column's data under this role; a node never given one reads
// back as 0, which StateOf treats as Neutral.
constexpr int kStateRole = Qt::UserRole + 1;

// The pictures of the leaf states and of the marks, drawn here.
QIcon StateIcon(int state) {
  // A 16 by 16 rounded box: white for Neutral, green with a plus for Include, red with a cross for
  // Exclude; any other state gets the plain white box.
  QPixmap pm(16, 16);
  pm.fill(Qt::transparent);
  QPainter p(&pm);
  p.setRenderHint(QPainter::Antialiasing);
  QColor frame(120, 120, 120), fill(Qt::white);
  if (state == TformUgyfelInputCheck::Include) fill = QColor(60, 160, 60);
  if (state == TformUgyfelInputCheck::Exclude) fill = QColor(200, 50, 50);
  p.setPen(frame);
  p.setBrush(fill);
  p.drawRoundedRect(QRectF(1.5, 1.5, 13, 13), 2, 2);
  p.setPen(QPen(Qt::white, 2));
  if (state == TformUgyfelInputCheck::Include) {
    p.drawLine(QPointF(4.5, 8), QPointF(11.5, 8));
    p.drawLine(QPointF(8, 4.5), QPointF(8, 11.5));
  } else if (state == TformUgyfelInputCheck::Exclude) {
    p.drawLine(QPointF(5, 5), QPointF(11, 11));
    p.drawLine(QPointF(11, 5), QPointF(5, 11));
  }
  return QIcon(pm);
}

QPixmap MarkPicture(bool marked) {
  // A 14 by 14 check box, with a green tick only when marked.
  QPixmap pm(14, 14);
  pm.fill(Qt::transparent);
  QPainter p(&pm);
  p.setRenderHint(QPainter::Antialiasing);
  p.setPen(QColor(90, 90, 90));
  p.setBrush(Qt::white);
  p.drawRect(QRectF(0.5, 0.5, 13, 13));
  if (marked) {
    p.setPen(QPen(QColor(20, 120, 20), 2.2));
    p.drawLine(QPointF(3, 7), QPointF(6, 10.5));
    p.drawLine(QPointF(6, 10.5), QPointF(11, 3.5));
  }
  return pm;
}

// Draws the mark column as a picture, the other cells as usual.
class MarkDelegate : public QStyledItemDelegate {
 public:
  using QStyledItemDelegate::QStyledItemDelegate;
  void paint(QPainter* painter, const QStyleOptionViewItem& option,
             const QModelIndex& index) const override {
    // Only the cell whose column is BEJELOLVE is drawn by hand; every other cell is left to the
    // default delegate.
    if (index.data(platform::DataSetModel::FieldNameRole).toString() !=
        QLatin1String("BEJELOLVE")) {
      QStyledItemDelegate::paint(painter, option, index);
      return;
    }
    // The cell background, selection and focus come from the style with the text cleared, so the 0
    // or 1 of the field never shows under the picture.
    QStyleOptionViewItem opt(option);
    initStyleOption(&opt, index);
    opt.text.clear();
    QApplication::style()->drawControl(QStyle::CE_ItemViewItem, &opt, painter);
    // The picture is centred in the cell rect: a 14 px picture in a 20 px high row starts 3 px
    // below the top.
    const QPixmap pm = MarkPicture(index.data(Qt::EditRole).toInt() == 1);
    const QRect r = option.rect;
    painter->drawPixmap(r.x() + (r.width() - pm.width()) / 2,
                        r.y() + (r.height() - pm.height()) / 2, pm);
  }
};

QString JoinIds(const QList<int>& ids) {
  QStringList parts;
  for (int id : ids) parts << QString::number(id);
  // Comma-separated with no spaces: {3, 5, 9} gives "3,5,9"; an empty list gives an empty string,
  // so callers only join non-empty lists.
  return parts.join(u',');
}

// The age-range test of a list of range ids.
QString Ranges(const QList<int>& ids, const TformUgyfelInputCheck::AgeBounds& bounds) {
  // One id gives a bare range test; several give parenthesised tests joined by OR. With bounds
  // 18..64 and 65..120, {a, b} gives " ( U.ELETKOR >= 18 AND U.ELETKOR <= 64 ) OR (U.ELETKOR >= 65
  // AND U.ELETKOR <= 120) ". Without a bounds function each range reads as 0..0.
  QString out;
  for (int i = 0; i < ids.size(); ++i) {
    const QPair<int, int> b = bounds ? bounds(ids[i]) : qMakePair(0, 0);
    const QString lo = QString::number(b.first), hi = QString::number(b.second);
    if (ids.size() == 1)
      out += QStringLiteral(" U.ELETKOR >= ") + lo + QStringLiteral(" AND U.ELETKOR <= ") + hi;
    else if (i == 0)
      out += QStringLiteral(" ( U.ELETKOR >= ") + lo + QStringLiteral(" AND U.ELETKOR <= ") + hi +
             QStringLiteral(" ) ");
    else
      out += QStringLiteral(" OR (U.ELETKOR >= ") + lo + QStringLiteral(" AND U.ELETKOR <= ") +
             hi + QStringLiteral(") ");
  }
  return out;
}

// A term of a joined group (codes, localities): one parenthesised test.
QString JoinedTerm(const QString& head, const QString& column,
                   const TformUgyfelInputCheck::Marks& m) {
  // The head ends in an open parenthesis, closed at the end. With include {3,5} and exclude {7}
  // the part after the head is " B.ID_BNO IN (3,5)  OR  B.ID_BNO NOT IN (7) ) ".
  QString t = head;
  if (!m.include.isEmpty()) t += QStringLiteral(" ") + column + QStringLiteral(" IN (") +
                                 JoinIds(m.include) + QStringLiteral(") ");
  if (!m.include.isEmpty() && !m.exclude.isEmpty()) t += QStringLiteral(" OR ");
  if (!m.exclude.isEmpty()) t += QStringLiteral(" ") + column + QStringLiteral(" NOT IN (") +
                                 JoinIds(m.exclude) + QStringLiteral(") ");
  return t + QStringLiteral(") ");
}

// A term on a column of the client (sex, subsidy, status).
QString ColumnTerm(const QString& column, const TformUgyfelInputCheck::Marks& m) {
  // Unlike JoinedTerm this supplies its own leading AND and gives nothing when the group has no
  // marks, so an unmarked group leaves the query unchanged.
  const QString inc = JoinIds(m.include), exc = JoinIds(m.exclude);
  // With both lists the two tests are joined by OR inside one parenthesis, the same shape
  // JoinedTerm gives the joined groups.
  if (!m.include.isEmpty() && !m.exclude.isEmpty())
    return QStringLiteral(" AND ( ") + column + QStringLiteral(" IN (") + inc +
           QStringLiteral(") OR ") + column + QStringLiteral(" NOT IN (") + exc +
           QStringLiteral(") ) ");
  if (!m.include.isEmpty())
    return QStringLiteral(" AND ") + column + QStringLiteral(" IN (") + inc + QStringLiteral(") ");
  if (!m.exclude.isEmpty())
    return QStringLiteral(" AND ") + column + QStringLiteral(" NOT IN (") + exc +
           QStringLiteral(") ");
  return QString();
}

bool HasMarks(const TformUgyfelInputCheck::Marks& m) {
  return !m.include.isEmpty() || !m.exclude.isEmpty();
}

}  // namespace

// ------------------------------------------------------------- the query

QString TformUgyfelInputCheck::ComposeClientFilterSql(const MarkSet& marks,
                                                      const AgeBounds& ageBounds) {
  // Every row starts with BEJELOLVE = 1, so a fresh result list has all its clients marked and
  // ReloadClients counts all of them as marked. DISTINCT folds the repeats that the joins with
  // UGYFELBNO and HELYSEG give when a client matches several leaves.
  QString sql = QStringLiteral(
      "SELECT DISTINCT 1 AS BEJELOLVE, U.ID_UGYFEL, U.NEV, U.SZULETESINEV, U.TAJSZAM, U.IRSZAM, "
      "U.HELYSEG, U.CIM, U.SORSZAM, U.SZULONEV, U.BELEPES, U.SZULETESIIDO, "
      "U.NYILVANTARTASI_SZAM ");
  sql += QStringLiteral(" FROM UGYFEL U");
  // The diagnosis and locality tables are joined only when their group has a mark, so an unmarked
  // group neither multiplies nor narrows the rows.
  if (HasMarks(marks[gBNO])) sql += QStringLiteral(", BNO B, UGYFELBNO UB");
  if (HasMarks(marks[gHelyseg])) sql += QStringLiteral(", HELYSEG H");
  // An always-true condition, so that each following term can start with AND whichever terms are
  // present.
  sql += QStringLiteral(" WHERE 0 = 0 ");
  if (HasMarks(marks[gBNO]))
    sql += JoinedTerm(QStringLiteral(" AND B.ID_BNO =  UB.ID_BNO AND UB.ID_UGYFEL = U.ID_UGYFEL AND ( "),
                      QStringLiteral("B.ID_BNO"), marks[gBNO]);
  if (HasMarks(marks[gHelyseg]))
    sql += JoinedTerm(QStringLiteral(" AND UPPER(H.IRSZAM) = UPPER(U.IRSZAM) AND ( "),
                      QStringLiteral("H.ID_HELYSEG"), marks[gHelyseg]);
  sql += ColumnTerm(QStringLiteral("U.NEME"), marks[gNeme]);
  sql += ColumnTerm(QStringLiteral("U.TAMOGATAS"), marks[gTamogatas]);
  sql += ColumnTerm(QStringLiteral("U.UJBELEPO"), marks[gStatusz]);
  // Included age ranges must hold (any of them); excluded ones must not hold (none of them).
  const Marks& age = marks[gEletkor];
  if (!age.include.isEmpty())
    sql += QStringLiteral(" AND ( ") + Ranges(age.include, ageBounds) + QStringLiteral(" ) ");
  if (!age.exclude.isEmpty())
    sql += QStringLiteral(" AND NOT ( ") + Ranges(age.exclude, ageBounds) + QStringLiteral(" ) ");
  // WriteChoice cuts the query at this ORDER BY when it reuses the text in an insert.
  sql += QStringLiteral(" ORDER BY U.NEV ");
  return sql;
}

QString TformUgyfelInputCheck::BuildClientFilterSql() {
  // The bounds are those of the age-range list; an id it no longer has
  // takes the bounds of the row the list stands on.
  ClientDataSet* ranges = dm->cdsEletkorTartomany;
  // The range list is opened on first use; an empty list yields 0..0 for every id.
  AgeBounds bounds = [ranges](int id) -> QPair<int, int> {
    if (!ranges->isActive()) ranges->open();
    if (ranges->isEmpty()) return {0, 0};
    ranges->locate(QStringLiteral("ID_ELETKOR_TARTOMANY"), id, dm->LocateExact);
    return {ranges->fieldByName(QStringLiteral("ELETKOR_TOL")).asInteger(),
            ranges->fieldByName(QStringLiteral("ELETKOR_IG")).asInteger()};
  };
  // The bounds function is only called while the query is composed, so the range list's current
  // row moves during that call.
  return ComposeClientFilterSql(CurrentMarks(), bounds);
}

// ------------------------------------------------------------- the form

TformUgyfelInputCheck::TformUgyfelInputCheck(QWidget* parent)
    : QDialog(parent, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                          Qt::MSWindowsFixedSizeDialogHint),
      ui(new Ui::TformUgyfelInputCheck) {
  // Runs before setupUi, so the widgets it builds already get the substituted fonts.
  controls::InstallFontSubstitutes();
  ui->setupUi(this);
  // The dialog keeps its design size; the three design rectangles saved next let LayoutForMode
  // always start from the designed positions instead of the last moved ones.
  setFixedSize(size());
  ui->splitter->setSizes({270, 674});
  designSorrend_ = ui->comboSorrend->geometry();
  designLabelSorrend_ = ui->labelSorrend->geometry();
  designKeres_ = ui->editKeres->geometry();

  ui->gridUgyfelek->setItemDelegate(new MarkDelegate(ui->gridUgyfelek));
  // the mark, the register number and the name stay in view
  ui->gridUgyfelek->setFrozenColumns(3);
  // Mouse presses arrive at the viewport and key presses at the tree itself, so both need the
  // filter; eventFilter tells them apart by the watched object.
  ui->treeBesorolas->viewport()->installEventFilter(this);
  ui->treeBesorolas->installEventFilter(this);

  // The menu is a child of the dialog, so SetClientGridColumns finds its actions through
  // findChildren by the object names given here.
  auto* menu = new QMenu(this);
  menu->setObjectName(QStringLiteral("popupUgyfel"));
  auto add = [&](const char* name, const QString& text, void (TformUgyfelInputCheck::*slot)()) {
    QAction* a = menu->addAction(text);
    a->setObjectName(QString::fromLatin1(name));
    connect(a, &QAction::triggered, this, slot);
    return a;
  };
  add("miOsszesKijelol", QStringLiteral("Mind kijelöl"), &TformUgyfelInputCheck::miOsszesKijelolClick);
  add("miOsszesKijelolMegszuntet", QStringLiteral("Minden kijelölés megszüntetése"),
      &TformUgyfelInputCheck::miOsszesKijelolMegszuntetClick);
  menu->addSeparator();
  add("miDolgozoValasztas", QStringLiteral("Radezidtt kiválasztása"),
      &TformUgyfelInputCheck::miDolgozoValasztasClick);
  menu->addSeparator();
  add("Eltvolts1", QStringLiteral("Törlés"), &TformUgyfelInputCheck::Eltvolts1Click);
  menu->addSeparator();
  add("Frissts1", QStringLiteral("Frissítés"), &TformUgyfelInputCheck::Frissts1Click);
  connect(ui->gridUgyfelek, &QWidget::customContextMenuRequested, this,
          [this, menu](const QPoint& pos) {
            menu->popup(ui->gridUgyfelek->viewport()->mapToGlobal(pos));
          });

  // The OK and cancel buttons are bound with result_, which Execute reads after exec() returns.
  SetUpOkCancel(this, ui->btnOk, ui->btnCancel, &result_);
  // Enter and a double click on a client choose it (on the mark column of
  // the multi-select mode a double click marks).
  connect(ui->gridUgyfelek, &platform::DBGrid::rowActivated, this,
          [this] { gridUgyfelekDblClick(ui->gridUgyfelek->currentIndex()); });
  // Typed characters go to gridUgyfelekKeyPress, which either toggles a mark or feeds the search
  // box.
  connect(ui->gridUgyfelek, &platform::DBGrid::keyTyped, this,
          &TformUgyfelInputCheck::gridUgyfelekKeyPress);
  // Every change of the search box, including those made by typing in the grid, moves the result
  // list to a matching client.
  connect(ui->editKeres, &QLineEdit::textChanged, this, &TformUgyfelInputCheck::editKeresChange);
  connect(ui->comboSorrend, &QComboBox::currentIndexChanged, this,
          &TformUgyfelInputCheck::comboSorrendChange);
}

TformUgyfelInputCheck::~TformUgyfelInputCheck() = default;

void TformUgyfelInputCheck::CreateDataSets() {
  // The chooser works on the two datasets of dml (a new dml, as in a test
  // that makes its own, is taken up at the next call).
  if (cdsTmpUgyfel == dml->cdsTmpUgyfel && cdsUgyfelLista == dml->cdsUgyfelLista) return;
  cdsTmpUgyfel = dml->cdsTmpUgyfel;
  cdsUgyfelLista = dml->cdsUgyfelLista;
  // The result list is edited in memory only (marks, rows taken out); its
  // changes are never applied.
  if (cdsTmpUgyfel->isActive()) cdsTmpUgyfel->close();
  ui->gridUgyfelek->setDataSet(cdsTmpUgyfel);
}

int TformUgyfelInputCheck::ChosenClientId() const {
  // Guards a dataset not yet taken up, one closed, and one with no rows; all give 0.
  if (!cdsUgyfelLista || !cdsUgyfelLista->isActive() || cdsUgyfelLista->isEmpty()) return 0;
  return cdsUgyfelLista->fieldByName(QStringLiteral("ID_UGYFEL")).asInteger();
}

bool TformUgyfelInputCheck::Execute(int workId, int mode) {
  result_ = false;
  mode_ = mode;
  rowsChanged_ = false;
  // Must precede the tree and list setup: ReloadClients and the combo handler dereference
  // cdsTmpUgyfel.
  CreateDataSets();
  FillCriteriaTree();
  // The tree is filled first, so the first query sees every leaf Neutral and lists all clients.
  ReloadClients();
  ui->editKeres->clear();
  ui->comboSorrend->setCurrentIndex(0);
  // Called by hand because setCurrentIndex(0) emits no change signal when the combo already stands
  // at 0; this applies the first sort order and clears the search.
  comboSorrendChange(0);
  LayoutForMode(mode_ == 0);
  CenterOnScreen(this);
  ui->gridUgyfelek->setFocus();

  exec();

  // Puts the controls back on their design places for the next opening, whatever mode this one
  // used.
  LayoutForMode(false);
  bool chosen = false;
  // A cancelled or empty list writes nothing, so TMPUGYFEL of workId stays as it was.
  if (result_ && cdsTmpUgyfel->isActive() && !cdsTmpUgyfel->isEmpty())
    chosen = WriteChoice(workId);

  cdsTmpUgyfel->setIndexName(QString());
  // Marks and deleted rows were only in-memory edits; they are thrown away before the list closes.
  if (cdsTmpUgyfel->updatesPending()) cdsTmpUgyfel->cancelUpdates();
  cdsTmpUgyfel->close();
  ui->treeBesorolas->clear();
  // Leaves and values_ are cleared together so the index pairing between them cannot outlive the
  // tree.
  for (auto& v : values_) v.clear();
  QCoreApplication::processEvents();
  // A confirmation with nothing to choose from chooses nothing.
  return chosen;
}

bool TformUgyfelInputCheck::WriteChoice(int& workId) {
  // The old rows of the work id go first; when the delete fails nothing else is written and the
  // choice fails.
  if (!dm->ExecSql(QStringLiteral("DELETE FROM TMPUGYFEL WHERE ID_WORK = ") +
                   QString::number(workId)))
    return false;
  if (workId == 0)
    workId = dm->NextId(QStringLiteral("GEN_WORK"));
  // From here the list dataset shows only the rows of this work id, which are none right after the
  // delete.
  cdsUgyfelLista->setParam(QStringLiteral("WORK"), workId, QMetaType::Int);
  if (cdsUgyfelLista->isActive() && cdsUgyfelLista->updatesPending())
    cdsUgyfelLista->cancelUpdates();
  rutin::OpenOrRefresh(*cdsUgyfelLista);

  // Rows are only appended to the dataset here; they reach the database with the applyUpdates
  // below.
  auto appendClient = [this, workId](int clientId) {
    cdsUgyfelLista->append();
    cdsUgyfelLista->fieldByName(QStringLiteral("ID_WORK")).setValue(workId);
    cdsUgyfelLista->fieldByName(QStringLiteral("ID_UGYFEL")).setValue(clientId);
    cdsUgyfelLista->post();
  };
  bool applied = true;
  // Mode 0 (also forced by a double click or the choose action) writes the current row of the
  // result list only.
  if (mode_ == 0) {
    appendClient(cdsTmpUgyfel->fieldByName(QStringLiteral("ID_UGYFEL")).asInteger());
  } else if (rowsChanged_) {
    const int mark = cdsTmpUgyfel->fieldIndex(QStringLiteral("BEJELOLVE"));
    const int id = cdsTmpUgyfel->fieldIndex(QStringLiteral("ID_UGYFEL"));
    QList<int> clients;
    for (int pos = 0; pos < cdsTmpUgyfel->recordCount(); ++pos)
      if (cdsTmpUgyfel->valueAt(pos, mark).toInt() == 1)
        clients << cdsTmpUgyfel->valueAt(pos, id).toInt();
    for (int c : clients) appendClient(c);
  } else {
    // Every client of the query; its order part has no place in an insert.
    QString from = queryText_.mid(queryText_.indexOf(QStringLiteral("FROM")));
    const qsizetype order = from.lastIndexOf(QStringLiteral(" ORDER BY "));
    if (order >= 0) from.truncate(order);
    applied = dm->ExecSql(QStringLiteral("INSERT INTO TMPUGYFEL(ID_WORK, ID_UGYFEL) SELECT DISTINCT ") +
                          QString::number(workId) + QStringLiteral(", U.ID_UGYFEL ") + from);
  }
  // The -1 passes no error limit; any nonzero error count means the appended rows were not stored.
  if (cdsUgyfelLista->updatesPending() && cdsUgyfelLista->applyUpdates(-1) != 0) {
    // The user learns why, and nothing counts as chosen.
    uzenet::Inform(QStringLiteral("A kiválasztás mentése nem sikerült: ") + cdsUgyfelLista->lastError());
    cdsUgyfelLista->cancelUpdates();
    applied = false;
  }
  // The refresh reads the work id's rows as the server has them, which also brings in the rows of
  // the insert path; the result is true only when at least one row is there.
  cdsUgyfelLista->refresh();
  cdsUgyfelLista->first();
  return applied && !cdsUgyfelLista->isEmpty();
}

// ------------------------------------------------------------- the tree

int TformUgyfelInputCheck::StateOf(const QTreeWidgetItem* node) {
  // A missing node counts as Neutral, as does a node whose state was never set.
  if (!node) return Neutral;
  const int s = node->data(0, kStateRole).toInt();
  return s == 0 ? Neutral : s;
}

void TformUgyfelInputCheck::SetLeafState(QTreeWidgetItem* node, int state) {
  // The state and its picture are always set together, so what the tree shows is what CurrentMarks
  // reads.
  node->setData(0, kStateRole, state);
  node->setIcon(0, StateIcon(state));
}

void TformUgyfelInputCheck::FillCriteriaTree() {
  QTreeWidget* tree = ui->treeBesorolas;
  tree->clear();
  // values_ is rebuilt in step with the leaves: the i-th child of group g stands for
  // values_[g][i].
  for (auto& v : values_) v.clear();

  // Groups must be added in the order of the Group enum, because CurrentMarks takes the top-level
  // item at index g as group g.
  auto addGroup = [&](int g, const QString& text) {
    // A group shows no picture until a key marks it (which the query
    // ignores).
    auto* node = new QTreeWidgetItem(tree, QStringList{text});
    node->setData(0, kStateRole, Neutral);
    Q_UNUSED(g);
    return node;
  };
  auto addLeaf = [&](QTreeWidgetItem* group, int g, const QString& text, int value) {
    auto* leaf = new QTreeWidgetItem(group, QStringList{text});
    SetLeafState(leaf, Neutral);
    values_[size_t(g)].push_back(value);
  };
  // Reads the leaves of a group from a statement, in the order of an index.
  auto fromQuery = [&](QTreeWidgetItem* group, int g, const QString& sql, const QString& order,
                       const std::function<QString(ClientDataSet&, int)>& text) {
    // A private dataset on the main connection, local to the call; its index gives the leaves
    // their order, for BNO code then name.
    ClientDataSet rows;
    rows.setConnectionName(dm->connectionName());
    rows.setCommandText(sql);
    rows.addIndex(QStringLiteral("order"), order);
    rows.open();
    rows.setIndexName(QStringLiteral("order"));
    for (int pos = 0; pos < rows.recordCount(); ++pos)
      addLeaf(group, g, text(rows, pos), rows.valueAt(pos, 0).toInt());
  };

  QTreeWidgetItem* bno = addGroup(gBNO, QStringLiteral("BNO"));
  // A BNO leaf reads as "[code]name".
  fromQuery(bno, gBNO, QStringLiteral("SELECT DISTINCT B.ID_BNO, B.KOD, B.NEV FROM BNO B"),
            QStringLiteral("KOD;NEV"), [](ClientDataSet& r, int pos) {
              return QStringLiteral("[") + r.valueAt(pos, 1).toString() + QStringLiteral("]") +
                     r.valueAt(pos, 2).toString();
            });
  QTreeWidgetItem* places = addGroup(gHelyseg, QStringLiteral("Helység"));
  // Only localities whose postcode some client has are offered, matched without regard to case as
  // in the query.
  fromQuery(places, gHelyseg,
            QStringLiteral("SELECT DISTINCT H.ID_HELYSEG, H.IRSZAM, H.HELYSEG FROM HELYSEG H, "
                           "UGYFEL U WHERE UPPER(H.IRSZAM) = UPPER(U.IRSZAM)"),
            QStringLiteral("IRSZAM;HELYSEG"), [](ClientDataSet& r, int pos) {
              return r.valueAt(pos, 1).toString() + QStringLiteral(" ") +
                     r.valueAt(pos, 2).toString();
            });
  // The fixed groups store the column values the query compares with U.NEME, U.TAMOGATAS and
  // U.UJBELEPO.
  QTreeWidgetItem* sex = addGroup(gNeme, QStringLiteral("Neme"));
  addLeaf(sex, gNeme, QStringLiteral("Férfi"), 0);
  addLeaf(sex, gNeme, QStringLiteral("Nő"), 1);
  QTreeWidgetItem* subsidy = addGroup(gTamogatas, QStringLiteral("Támogatásnál figyelembe vehető"));
  addLeaf(subsidy, gTamogatas, QStringLiteral("Igen"), 1);
  addLeaf(subsidy, gTamogatas, QStringLiteral("Nem"), 0);
  QTreeWidgetItem* status = addGroup(gStatusz, QStringLiteral("Státusz"));
  addLeaf(status, gStatusz, QStringLiteral("Új"), 1);
  addLeaf(status, gStatusz, QStringLiteral("Régi"), 0);
  QTreeWidgetItem* ages = addGroup(gEletkor, QStringLiteral("Életkor tartomány"));
  ClientDataSet& ranges = *dm->cdsEletkorTartomany;
  // The age-range leaves carry range ids; their bounds are looked up again when the query is
  // composed.
  rutin::OpenOrRefresh(ranges);
  const int name = ranges.fieldIndex(QStringLiteral("NEV"));
  const int id = ranges.fieldIndex(QStringLiteral("ID_ELETKOR_TARTOMANY"));
  for (int pos = 0; pos < ranges.recordCount(); ++pos)
    addLeaf(ages, gEletkor, ranges.valueAt(pos, name).toString(), ranges.valueAt(pos, id).toInt());
  // The tree opens with every group closed.
  tree->collapseAll();
}

TformUgyfelInputCheck::MarkSet TformUgyfelInputCheck::CurrentMarks() const {
  MarkSet marks;
  QTreeWidget* tree = ui->treeBesorolas;
  // Both bounds guard against a tree and values_ that are out of step, such as the empty tree
  // after Execute; surplus nodes or values are skipped.
  for (int g = 0; g < GroupCount && g < tree->topLevelItemCount(); ++g) {
    const QTreeWidgetItem* group = tree->topLevelItem(g);
    // Only children are read, so a state set on a group node never reaches the query.
    for (int i = 0; i < group->childCount() && size_t(i) < values_[size_t(g)].size(); ++i) {
      const int state = StateOf(group->child(i));
      if (state == Include) marks[size_t(g)].include << values_[size_t(g)][size_t(i)];
      if (state == Exclude) marks[size_t(g)].exclude << values_[size_t(g)][size_t(i)];
    }
  }
  return marks;
}

QTreeWidgetItem* TformUgyfelInputCheck::FindLeaf(int group, const QString& text) const {
  QTreeWidget* tree = ui->treeBesorolas;
  // Only top-level groups are searched, and within one the first leaf with exactly that text is
  // returned.
  if (group < 0 || group >= tree->topLevelItemCount()) return nullptr;
  QTreeWidgetItem* g = tree->topLevelItem(group);
  for (int i = 0; i < g->childCount(); ++i)
    if (g->child(i)->text(0) == text) return g->child(i);
  return nullptr;
}

void TformUgyfelInputCheck::ToggleCriterion(QTreeWidgetItem* node, bool include) {
  if (!node) return;
  const int state = StateOf(node);
  // Repeating the same mark clears it; the other mark replaces it directly, so Exclude pressed
  // with include becomes Include.
  if (include)
    SetLeafState(node, state == Include ? Neutral : Include);
  else
    SetLeafState(node, state == Exclude ? Neutral : Exclude);
  // Each toggle queries again, which also throws away the marks and removals made in the result
  // list.
  ReloadClients();
}

void TformUgyfelInputCheck::treeBesorolasMouseDown(QTreeWidgetItem* node, Qt::MouseButton button) {
  if (!node) return;
  // A right press also moves the current item, so the key handling afterwards works on the node
  // just marked.
  if (button == Qt::RightButton) ui->treeBesorolas->setCurrentItem(node);
  // Only a leaf takes a mark; a press on a group (its button included)
  // only opens or closes it.
  if (node->childCount() == 0 && node->parent())
    ToggleCriterion(node, button == Qt::LeftButton);
}

bool TformUgyfelInputCheck::treeBesorolasKeyPress(int key) {
  QTreeWidgetItem* node = ui->treeBesorolas->currentItem();
  if (!node) return false;
  // Whatever the current node, group or leaf, is toggled: space includes, any other key given here
  // excludes.
  ToggleCriterion(node, key == Qt::Key_Space);
  return true;
}

bool TformUgyfelInputCheck::eventFilter(QObject* watched, QEvent* event) {
  // A press outside every item goes on to the tree unchanged.
  if (watched == ui->treeBesorolas->viewport() && event->type() == QEvent::MouseButtonPress) {
    auto* me = static_cast<QMouseEvent*>(event);
    QTreeWidgetItem* node = ui->treeBesorolas->itemAt(me->position().toPoint());
    if (node) {
      treeBesorolasMouseDown(node, me->button());
      // A right press on an item is consumed, so the tree does not handle it further; a left press
      // still reaches the tree for its selection and opening.
      if (me->button() == Qt::RightButton) return true;
    }
    return false;
  }
  if (watched == ui->treeBesorolas && event->type() == QEvent::KeyPress) {
    auto* ke = static_cast<QKeyEvent*>(event);
    if (ke->key() == Qt::Key_Space && ke->modifiers() == Qt::NoModifier)
      return treeBesorolasKeyPress(Qt::Key_Space);
    // Enter alone confirms the chooser (the default button takes it);
    // with a modifier it marks the node for exclusion.
    const bool enter = ke->key() == Qt::Key_Return || ke->key() == Qt::Key_Enter;
    // The keypad modifier is ignored, so keypad Enter without Shift or Ctrl also goes to the
    // default button.
    const Qt::KeyboardModifiers mods = ke->modifiers() & ~Qt::KeypadModifier;
    if (enter && mods != Qt::NoModifier) return treeBesorolasKeyPress(Qt::Key_Return);
    return false;
  }
  return QDialog::eventFilter(watched, event);
}

// ------------------------------------------------------------- the list

void TformUgyfelInputCheck::ReloadClients() {
  // The dataset filter is switched off before the new query, so all returned rows are visible.
  cdsTmpUgyfel->setFiltered(false);
  const QString text = BuildClientFilterSql();
  if (cdsTmpUgyfel->isActive() && cdsTmpUgyfel->updatesPending()) cdsTmpUgyfel->cancelUpdates();
  // The dataset is closed before the command text changes, so open runs the new query.
  cdsTmpUgyfel->close();
  // Kept for WriteChoice, which reuses the FROM part of the text when nothing was changed by hand.
  queryText_ = text;
  cdsTmpUgyfel->setCommandText(text);
  try {
    cdsTmpUgyfel->open();
    cdsTmpUgyfel->first();
  } catch (const platform::DataSetError& e) {
    // The list stays empty until a query succeeds.
    uzenet::InformError(e.message());
  }
  // Every returned row is marked, so the count is the row count; a failed query leaves it at 0.
  markedCount_ = cdsTmpUgyfel->isActive() ? cdsTmpUgyfel->recordCount() : 0;
  ShowCount();
  SetClientGridColumns();
}

void TformUgyfelInputCheck::SetClientGridColumns() {
  ClientDataSet& ds = *cdsTmpUgyfel;
  auto set = [&](const char* name, const QString& label, int width, bool visible) {
    platform::Field f = ds.fieldByName(QString::fromLatin1(name));
    // A null label or a zero width keeps what the field has; the visibility is always set.
    if (!label.isNull()) f.setDisplayLabel(label);
    if (width > 0) f.setDisplayWidth(width);
    f.setVisible(visible);
  };
  // The mark column shows only in the multi-select modes, three characters wide with a blank
  // heading.
  if (mode_ != 0)
    set("BEJELOLVE", QStringLiteral("  "), 3, true);
  else
    set("BEJELOLVE", QString(), 0, false);
  set("ID_UGYFEL", QString(), 0, false);
  set("NEV", QStringLiteral("Név"), 40, true);
  set("IRSZAM", QStringLiteral("Irszám."), 10, true);
  set("HELYSEG", QStringLiteral("Helység"), 20, true);
  set("CIM", QStringLiteral("Cím"), 40, true);
  set("SZULETESINEV", QStringLiteral("Születési név"), 40, true);
  set("TAJSZAM", QStringLiteral("TAJ szám"), 20, true);
  set("SZULONEV", QStringLiteral("Anyja neve"), 30, true);
  set("BELEPES", QStringLiteral("Belépés dátuma"), 12, true);
  set("SZULETESIIDO", QStringLiteral("Születési idő"), 12, true);
  // Exactly one of the two register-number columns is visible: the textual one when the option is
  // nonzero, SORSZAM otherwise, under the same heading.
  const bool textual = dm->Options().textualRegisterNumbersValue != 0;
  set("NYILVANTARTASI_SZAM", QStringLiteral("Nyilv. szám"), 10, textual);
  set("SORSZAM", QStringLiteral("Nyilv. szám"), 10, !textual);

  // The mark-all and unmark-all actions appear only in the multi-select modes.
  for (QAction* a : findChildren<QAction*>()) {
    if (a->objectName() == QLatin1String("miOsszesKijelol") ||
        a->objectName() == QLatin1String("miOsszesKijelolMegszuntet"))
      a->setVisible(mode_ != 0);
  }
}

void TformUgyfelInputCheck::ShowCount() { ui->captionKivalasztva->ErtekBeallit(markedCount_); }

void TformUgyfelInputCheck::LayoutForMode(bool choosingOne) {
  ui->captionKivalasztva->setVisible(!choosingOne);
  ui->labelKivalasztva->setVisible(!choosingOne);
  QRect combo = designSorrend_, label = designLabelSorrend_, keres = designKeres_;
  if (choosingOne) {
    // In mode 0 the count is hidden and the sort combo takes its place, its right edge on the
    // count's right edge, with its label kept at the combo's left edge.
    const int right = ui->captionKivalasztva->geometry().right();
    combo.moveRight(right);
    label.moveLeft(combo.left());
  }
  // The search box always ends 8 px left of the combo: a combo starting at x 500 gives the box a
  // right edge of 491.
  keres.setRight(combo.left() - 8 - 1);
  ui->comboSorrend->setGeometry(combo);
  ui->labelSorrend->setGeometry(label);
  ui->editKeres->setGeometry(keres);
}

void TformUgyfelInputCheck::ToggleMark() {
  ClientDataSet& ds = *cdsTmpUgyfel;
  // A closed or empty list has no row to mark.
  if (!ds.isActive() || ds.isEmpty()) return;
  platform::Field mark = ds.fieldByName(QStringLiteral("BEJELOLVE"));
  ds.edit();
  // Any mark other than 0 counts as set and is cleared, so the count follows each switch by one.
  if (mark.asInteger() == 0) {
    mark.setValue(1);
    ++markedCount_;
  } else {
    mark.setValue(0);
    --markedCount_;
  }
  ds.post();
  // From now on WriteChoice writes only the marked rows instead of the whole query.
  rowsChanged_ = true;
  ShowCount();
}

void TformUgyfelInputCheck::MarkAll(bool mark) {
  ClientDataSet& ds = *cdsTmpUgyfel;
  if (!ds.isActive() || ds.isEmpty()) return;
  // The bookmark brings the user back to the row they stood on after walking the whole list.
  const platform::Bookmark where = ds.bookmark();
  // Controls stay detached during the walk, so the grid is not redrawn for every row.
  ds.disableControls();
  for (ds.first(); !ds.eof(); ds.next()) {
    ds.edit();
    ds.fieldByName(QStringLiteral("BEJELOLVE")).setValue(mark ? 1 : 0);
    ds.post();
  }
  ds.gotoBookmark(where);
  ds.enableControls();
  rowsChanged_ = true;
  // Every row now has the same mark, so the count is either all rows or none.
  markedCount_ = mark ? ds.recordCount() : 0;
  ShowCount();
}

// ------------------------------------------------------------- handlers

void TformUgyfelInputCheck::gridUgyfelekDblClick(const QModelIndex& index) {
  if (!index.isValid()) return;
  // In a multi-select mode a double click on the mark column only switches that mark; anywhere
  // else it chooses the row.
  if (mode_ != 0 &&
      index.data(platform::DataSetModel::FieldNameRole).toString() == QLatin1String("BEJELOLVE")) {
    ToggleMark();
    return;
  }
  miDolgozoValasztasClick();
}

void TformUgyfelInputCheck::gridUgyfelekKeyPress(QChar key) {
  const QModelIndex cur = ui->gridUgyfelek->currentIndex();
  const bool onMark = cur.isValid() && cur.data(platform::DataSetModel::FieldNameRole).toString() ==
                                           QLatin1String("BEJELOLVE");
  if (mode_ != 0 && onMark && key == u' ') {
    ToggleMark();
    return;
  }
  ui->editKeres->setText(rutin::TypeAheadText(ui->editKeres->text(), key));
}

void TformUgyfelInputCheck::miDolgozoValasztasClick() {
  // Switching to mode 0 makes WriteChoice write only the current row, even when the chooser was
  // opened for several clients.
  mode_ = 0;
  result_ = true;
  accept();
}

void TformUgyfelInputCheck::miOsszesKijelolClick() { MarkAll(true); }
void TformUgyfelInputCheck::miOsszesKijelolMegszuntetClick() { MarkAll(false); }

void TformUgyfelInputCheck::Eltvolts1Click() {
  ClientDataSet& ds = *cdsTmpUgyfel;
  if (!ds.isActive() || ds.isEmpty()) return;
  // Removing a marked row lowers the count; the row is deleted from the in-memory list only and
  // comes back with a refresh or the next query.
  if (ds.fieldByName(QStringLiteral("BEJELOLVE")).asInteger() == 1) --markedCount_;
  ds.deleteRecord();
  rowsChanged_ = true;
  ShowCount();
}

void TformUgyfelInputCheck::Frissts1Click() {
  ClientDataSet& ds = *cdsTmpUgyfel;
  if (!ds.isActive()) return;
  // Thrown-away changes bring back every removed row and mark, so after the refresh all rows count
  // as marked again.
  ds.cancelUpdates();
  ds.refresh();
  markedCount_ = ds.recordCount();
  ShowCount();
}

void TformUgyfelInputCheck::comboSorrendChange(int index) {
  ClientDataSet& ds = *cdsTmpUgyfel;
  // An index name that comes back empty keeps the dataset's present order.
  const QString name = rutin::ClientOrderIndex(index);
  if (!name.isEmpty()) ds.setIndexName(name);
  if (ds.isActive()) ds.first();
  // The search box is emptied because its text was typed for the field of the previous order.
  ui->editKeres->clear();
}

void TformUgyfelInputCheck::editKeresChange(const QString& text) {
  ClientDataSet& ds = *cdsTmpUgyfel;
  if (!ds.isActive()) return;
  // The field searched depends on the sort order chosen; an order with no search field ignores the
  // box.
  const QString field = rutin::ClientSearchField(ui->comboSorrend->currentIndex());
  if (field.isEmpty()) return;
  // The register number is matched exactly and only as a whole number; text that is not a number,
  // and -1, leave the row where it is.
  if (field == QLatin1String("SORSZAM")) {
    bool ok = false;
    const int number = text.trimmed().toInt(&ok);
    if (ok && number != -1) ds.locate(field, number, dm->LocateExact);
    return;
  }
  // Every other field is searched with the dm search option, from the typed text as it stands.
  ds.locate(field, text, dm->LocateSearch);
}
