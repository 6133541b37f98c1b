#pragma once
// The client chooser by criteria: a tree of six criteria groups (diagnosis
// code, locality, sex, counted for subsidy, new or old client, age range)
// whose leaves are marked for inclusion or exclusion, and beside it the
// clients that satisfy the marks, queried again after every mark. On
// "Rendben" the chosen client (mode 0) or the marked clients (any other
// mode) are written into the work table TMPUGYFEL under the caller's work
// id, and cdsUgyfelLista is opened on them, on its first row.
//
//   if (formUgyfelInputCheck->Execute(workId, 0)) {
//     const int client = formUgyfelInputCheck->ChosenClientId();
//     ...
//   }
//
// The query of the result list is assembled from fixed pieces, leaf ids
// and the bounds of the age ranges only (ComposeClientFilterSql); nothing
// typed by the user goes into it.
//
// The chooser's two datasets are dml's: cdsTmpUgyfel (the result list) and
// cdsUgyfelLista (the TMPUGYFEL rows of a work id with their clients).

#include <QDialog>
#include <QList>
#include <QPair>
#include <QString>
#include <array>
#include <functional>
#include <memory>
#include <vector>

#include "ClientDataSet.h"

namespace Ui {
class TformUgyfelInputCheck;
}
class QTreeWidgetItem;

class TformUgyfelInputCheck : public QDialog {
  Q_OBJECT

 public:
  // The criteria groups, in the order of the tree.
  enum Group { gBNO = 0, gHelyseg, gNeme, gTamogatas, gStatusz, gEletkor, GroupCount };
  // Leaf states (the pictures of the tree).
  enum LeafState { Neutral = 1, Include = 2, Exclude = 3 };

  // The values of the included and excluded leaves of one group, in leaf
  // order.
  struct Marks {
    QList<int> include;
    QList<int> exclude;
  };
  using MarkSet = std::array<Marks, GroupCount>;
  // Bounds (from, to) of an age range by its id.
  using AgeBounds = std::function<QPair<int, int>(int id)>;

  // The query text for a set of marks.
  static QString ComposeClientFilterSql(const MarkSet& marks, const AgeBounds& ageBounds);

  explicit TformUgyfelInputCheck(QWidget* parent = nullptr);
  ~TformUgyfelInputCheck() override;

  // Shows the chooser modally; true when the user confirmed a client (mode
  // 0) or a non-empty list (other modes). Then the TMPUGYFEL rows of
  // workId are replaced by the choice (workId 0 takes a new id from
  // GEN_WORK) and cdsUgyfelLista is open on them, on its first row.
  bool Execute(int workId, int mode);

  // ID_UGYFEL of the current row of cdsUgyfelLista; 0 when it is closed or
  // empty.
  int ChosenClientId() const;

  void FillCriteriaTree();
  // Marks a leaf for inclusion (include) or exclusion, or takes the mark
  // back when it has it already; then queries the clients again.
  void ToggleCriterion(QTreeWidgetItem* node, bool include);
  void ReloadClients();
  void SetClientGridColumns();
  void ToggleMark();
  void MarkAll(bool mark);
  // The marks of the tree as a query over UGYFEL.
  QString BuildClientFilterSql();

  // The leaves' marks as they stand.
  MarkSet CurrentMarks() const;
  // The node of a leaf by its group and its text (tests and callers that
  // know what they look for); null when there is none.
  QTreeWidgetItem* FindLeaf(int group, const QString& text) const;
  static int StateOf(const QTreeWidgetItem* node);

  int Mode() const { return mode_; }
  bool RowsChanged() const { return rowsChanged_; }
  // The number of marked clients (captionKivalasztva).
  int MarkedCount() const { return markedCount_; }

  // The result list and the chosen clients (see above).
  platform::ClientDataSet* cdsTmpUgyfel = nullptr;
  platform::ClientDataSet* cdsUgyfelLista = nullptr;
  // Takes up the two datasets of dml.
  void CreateDataSets();

 private Q_SLOTS:
  void gridUgyfelekDblClick(const QModelIndex& index);
  void gridUgyfelekKeyPress(QChar key);
  void editKeresChange(const QString& text);
  void comboSorrendChange(int index);
  void miOsszesKijelolClick();
  void miOsszesKijelolMegszuntetClick();
  void miDolgozoValasztasClick();
  void Eltvolts1Click();
  void Frissts1Click();

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  void treeBesorolasMouseDown(QTreeWidgetItem* node, Qt::MouseButton button);
  bool treeBesorolasKeyPress(int key);
  void SetLeafState(QTreeWidgetItem* node, int state);
  void ShowCount();
  void LayoutForMode(bool choosingOne);
  bool WriteChoice(int& workId);

  std::unique_ptr<Ui::TformUgyfelInputCheck> ui;
  bool result_ = false;
  int mode_ = 0;
  bool rowsChanged_ = false;
  int markedCount_ = 0;
  QString queryText_;
  // The value each leaf stands for, per group in leaf order.
  std::array<std::vector<int>, GroupCount> values_;
  // Design places of the controls moved in mode 0.
  QRect designSorrend_, designLabelSorrend_, designKeres_;
};

extern TformUgyfelInputCheck* formUgyfelInputCheck;
