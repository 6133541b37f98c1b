#pragma once
// Lays a loaded template out into prepared pages: walks the bound datasets
// band by band, evaluates the memos' expressions, grows bands with their
// text and breaks pages.

#include <QHash>
#include <QList>
#include <QString>
#include <QVariant>

#include <functional>
#include <map>
#include <memory>
#include <unordered_map>
#include <vector>

#include "Expression.h"
#include "PreparedPage.h"
#include "Report.h"
#include "Template.h"

namespace platform {
class ClientDataSet;
}

namespace platform::report {

class Engine : public expr::Context {
 public:
  struct Inputs {
    const Template* tmpl = nullptr;
    const DataBindings* own = nullptr;
    const DataBindings* shared = nullptr;
    const QHash<QString, QPair<QString, QVariant>>* variables = nullptr;
    const Report::VariableGetter* getter = nullptr;
  };

  // No band of a printout of the program fills more pages than this; one
  // that would (a band grown without end) stops the report with its name
  // instead of running until the memory is gone.
  static constexpr int MaxPagesPerBand = 1000;

  explicit Engine(Inputs in);
  ~Engine() override;

  // Throws ReportError.
  PreparedPages run();

  // Band output: items relative to the band's top-left corner.
  struct Out {
    QList<PreparedItem> items;
    double height = 0;
  };

  // A row's share in a sum of the page footer, kept with the row until its
  // page is known for good (a row may move on to the next page with the
  // lines that must stay with it).
  struct PageSum {
    size_t acc = 0;
    double number = 0;
    QVariant value;
  };

  // How many rows a heading keeps with it on its page (all of its group
  // when it has fewer), and how many of the last rows a footer or the
  // closing lines take along to a new page.
  static constexpr int KeepRowsWithHeading = 3;
  static constexpr int RowsWithClosing = 2;

  class Target;

 private:
  class PageTarget;
  class FlowTarget;

  // expr::Context
  expr::Value field(const QString& dataSet, const QString& field) override;
  expr::Value variable(const QString& name) override;
  expr::Value aggregate(const expr::Node& node) override;

  [[noreturn]] void fail(const QString& reason, const ReportObject* obj) const;
  [[noreturn]] void failAt(const QString& reason, const IncludeSite* site, int line,
                           const QString& object) const;

  ClientDataSet* dataSetFor(const QString& name);
  ClientDataSet* bandDataSet(const DataBand* band);
  void touch(ClientDataSet* ds);
  void restoreDataSets();

  const std::vector<expr::Segment>& compiled(const MemoObject* m);
  expr::NodePtr compiledExpr(const QString& text, const IncludeSite* site, int line,
                             const QString& object);
  QString memoText(const MemoObject* m, QVariant* singleValue, QString* picture = nullptr);
  QString display(const expr::Value& v, const MemoObject* m) const;

  // aggregates
  struct Acc {
    const expr::Node* node = nullptr;
    const MemoObject* memo = nullptr;
    const Band* owner = nullptr;
    const DataBand* target = nullptr;
    bool perPage = false;  // owned by the page footer: sums the rows of its page
    double sum = 0;
    qint64 count = 0;
    QVariant min, max;
  };
  void addToAcc(Acc& a, double number, const QVariant& value);
  void applyPageSums(const std::vector<PageSum>& sums);
  void registerAggregates();
  void registerBandAggregates(const Band* band, const ReportPage* page);
  const DataBand* defaultDataBand(const Band* band, const ReportPage* page) const;
  void accumulate(const DataBand* band);
  void resetAggregates(const Band* owner);

  // rendering
  Out renderBand(const Band* band);
  Out renderRich(const RichObject* r);
  Out renderSubreport(const SubreportObject* s);

  // printing
  void printBand(const Band* band, Target& t);
  void walkData(const DataBand* band, Target& t);
  void printPageBody(const ReportPage* page, Target& t);

  // The table or group a band belongs to: bands of one key open and close
  // it (a heading and its footer), its rows carry the table's key.
  const void* keyOf(const Band* band) const;
  void registerKeys();
  // The table whose columns a band's numbers line up in (for the decimals
  // of a column), and the decimals every number of it gets in the end.
  const Band* tableOf(const Band* band) const;
  int decimalsGroup(const Band* band, const QString& picture);
  // The picture with all its decimals always written; empty when it has
  // none it may leave out (by the picture, worked out once). A picture
  // with decimals it may leave out writes one number of decimals per table.
  const QString& longestPicture(const QString& picture);
  void fixTableDecimals(PreparedPages& pages) const;
  // The picture a number is written with: the memo's format, the field's,
  // or the house style.
  QString numberPicture(const expr::Value& v, const MemoObject* m) const;

  Inputs in_;
  const Template& t_;
  int pageNo_ = 0;  // current page (1-based)
  int lineNo_ = 0;  // row number in the data band being printed
  int depth_ = 0;   // subreport nesting
  const ReportObject* current_ = nullptr;  // for messages
  std::unordered_map<const MemoObject*, std::pair<QString, std::vector<expr::Segment>>> memoCache_;
  QHash<QString, expr::NodePtr> exprCache_;
  // The data and fields the expressions name, looked up once per run by the
  // names as the template writes them (the look-ups ignore case).
  struct NamedData {
    ClientDataSet* ds = nullptr;
    QHash<QString, int> fields;
  };
  QHash<QString, NamedData> named_;
  // Numbers and dates as written with a display format (by the format).
  struct Written {
    QHash<double, QString> numbers;
    QHash<double, QString> dates;  // by Julian day
  };
  mutable QHash<QString, Written> written_;
  std::vector<Acc> accs_;
  std::unordered_map<const expr::Node*, size_t> accIndex_;
  struct Touched {
    ClientDataSet* ds;
    bool wasActive;
    bool hadRow;
    int bookmarkRow;
    quint64 bookmarkGen;
  };
  std::vector<Touched> touched_;
  std::vector<PageSum> pendingSums_;  // of the row being placed
  std::unordered_map<const Band*, const void*> keys_;
  struct DecimalsGroup {
    QString picture;
    int most = 0;  // its optional decimals
  };
  std::vector<DecimalsGroup> decimalGroups_;
  std::map<std::pair<const Band*, QString>, int> decimalIndex_;
  QHash<QString, QString> longest_;
};

// Cuts band output at y (mm from its top) without cutting a text line;
// with force the cut is exact. first.items is empty when nothing fits.
std::pair<Engine::Out, Engine::Out> splitOut(const Engine::Out& o, double y, bool force);

// The text that stands for [TotalPages#] until the page count is known.
QString totalPagesMark();

}  // namespace platform::report
