#include "Engine.h"

#include <QAbstractTextDocumentLayout>
#include <QDate>
#include <QRegularExpression>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>
#include <QTextLayout>
#include <QTime>

#include <algorithm>
#include <cmath>

#include "ClientDataSet.h"
#include "Formatter.h"
#include "Metrics.h"
#include "PrintFaces.h"
#include "Rtf.h"

namespace platform::report {

namespace {

constexpr double kEps = 1e-6;

// How a printout writes a number that has no format of its own: thousands
// grouped, and the decimals its column needs (the same for every number of
// the column, see Engine::fixTableDecimals).
constexpr const char* kHouseNumberPicture = "#,##0.##";

QString objectLabel(const ReportObject* o) {
  if (!o) return QString();
  if (!o->name().isEmpty()) return o->name();
  switch (o->kind()) {
    case ObjectKind::Page: return QStringLiteral("<page>");
    case ObjectKind::Band: return QStringLiteral("<band>");
    case ObjectKind::Memo: return QStringLiteral("<memo>");
    case ObjectKind::Line: return QStringLiteral("<line>");
    case ObjectKind::Rect: return QStringLiteral("<rect>");
    case ObjectKind::Picture: return QStringLiteral("<picture>");
    case ObjectKind::Subreport: return QStringLiteral("<subreport>");
    case ObjectKind::Rich: return QStringLiteral("<rich>");
  }
  return QString();
}

void translate(QList<PreparedItem>& items, double dx, double dy) {
  for (PreparedItem& it : items) it.rect.translate(dx, dy);
}

// The cells of a row printed beside taller ones end at the line's foot: a
// framed or filled text, a frame or a vertical line that reached the foot
// of its own cell is drawn down to `height`.
void stretchToLine(Engine::Out& o, double height) {
  for (PreparedItem& it : o.items) {
    if (std::abs(it.rect.bottom() - o.height) > kEps) continue;
    bool cell = false;
    switch (it.kind) {
      case PreparedItem::Kind::Text: cell = it.frame.any() || it.fill.isValid(); break;
      case PreparedItem::Kind::Rect: cell = true; break;
      case PreparedItem::Kind::Line: cell = std::abs(it.rect.width()) < kEps; break;
      case PreparedItem::Kind::Image: break;
    }
    if (cell) it.rect.setBottom(height);
  }
  o.height = height;
}

// Every data band of a page, details and bands inside groups included.
void collectDataBands(const std::vector<DataBand*>& bands, std::vector<const DataBand*>& out) {
  for (const DataBand* d : bands) {
    out.push_back(d);
    collectDataBands(d->details, out);
  }
}

}  // namespace

QString totalPagesMark() {
  // invisible separators around two letters about as wide as two digits
  return QStringLiteral("\u2063TP\u2063");
}

// ================================================================= targets

class Engine::Target {
 public:
  virtual ~Target() = default;
  // Places a band's output; render may run again after a page break (the
  // page number has changed by then).
  virtual void put(const Band* band, const std::function<Out()>& render) = 0;
  virtual double width() const = 0;
  virtual void pushReprint(const Band*) {}
  virtual void popReprint(const Band*) {}
  // The page footer's shares of the row just placed.
  virtual void claimSums(std::vector<PageSum>&& sums) = 0;
};

// Output without pages: the inside of a subreport.
class Engine::FlowTarget : public Engine::Target {
 public:
  FlowTarget(Engine& e, double width) : e_(e), width_(width) {}
  void put(const Band*, const std::function<Out()>& render) override {
    Out o = render();
    translate(o.items, 0, y_);
    out_.items += o.items;
    y_ += o.height;
  }
  double width() const override { return width_; }
  void claimSums(std::vector<PageSum>&& sums) override { e_.applyPageSums(sums); }
  Out result() {
    out_.height = y_;
    return std::move(out_);
  }

 private:
  Engine& e_;
  double width_;
  double y_ = 0;
  Out out_;
};

// Output on pages. Besides breaking pages it keeps together what a reader
// expects together: a heading stays with the first rows of its group, and
// a footer or the closing lines stay with the last rows. When such a band
// does not fit on the page any more, the rows it must stay with move on
// to the new page with it (under the headings repeated there), rather than
// leaving a heading alone at the foot of a page or a total alone at the
// top of the next.
class Engine::PageTarget : public Engine::Target {
 public:
  PageTarget(Engine& e, const ReportPage* page, PreparedPages& pages)
      : e_(e), page_(page), pages_(pages), reprint_(std::make_shared<const Reprints>()) {}

  void start() { newPage(true, *reprint_); }
  void finish() { endPage(true); }
  double width() const override { return page_->bodyWidth(); }
  void pushReprint(const Band* b) override {
    auto next = std::make_shared<Reprints>(*reprint_);
    next->push_back(b);
    reprint_ = std::move(next);
  }
  void popReprint(const Band* b) override {
    const auto it = std::find(reprint_->rbegin(), reprint_->rend(), b);
    if (it == reprint_->rend()) return;
    auto next = std::make_shared<Reprints>(*reprint_);
    next->erase(next->begin() + (std::distance(it, reprint_->rend()) - 1));
    reprint_ = std::move(next);
  }
  void claimSums(std::vector<PageSum>&& sums) override {
    if (sums.empty()) return;
    if (records_.empty()) {
      e_.applyPageSums(sums);
      return;
    }
    std::vector<PageSum>& mine = records_.back().sums;
    mine.insert(mine.end(), std::make_move_iterator(sums.begin()),
                std::make_move_iterator(sums.end()));
  }

  void put(const Band* band, const std::function<Out()>& render) override {
    if (band->startNewPage && !fresh_) newPage(false, *reprint_);
    Out o = render();
    bool rendered = false;
    bool moved = false;  // rows have come along once already
    int pages = 0;       // begun for this band
    const auto nextPage = [&](bool whole) {
      if (++pages > MaxPagesPerBand)
        e_.fail(QStringLiteral("a sáv több mint %1 oldalt töltene meg").arg(MaxPagesPerBand),
                band);
      if (whole && !moved && moveOn(band, o.height)) {
        moved = true;
        return;
      }
      newPage(false, *reprint_);
    };
    for (;;) {
      if (y_ + o.height <= limit_ + kEps) {
        place(band, std::move(o), true);
        fresh_ = false;
        return;
      }
      // a band that does not fit goes on to the next page, unless it fits
      // on no page (then it is broken): the first page's title may have
      // left less room than the others have
      const bool roomier = titled_ && o.height <= limit_ - (bodyTop_ - titleHeight_) + kEps;
      if ((!fresh_ || roomier) && !band->allowSplit) {
        nextPage(true);
        if (!rendered) {
          o = render();
          rendered = true;
        }
        continue;
      }
      const double avail = std::max(0.0, limit_ - y_);
      auto parts = splitOut(o, avail, false);
      if (parts.first.items.isEmpty() && parts.first.height <= kEps) {
        if (!fresh_) {
          nextPage(false);
          continue;
        }
        parts = splitOut(o, avail, true);  // taller than an empty page: cut
      }
      place(band, std::move(parts.first), false);
      nextPage(false);
      o = std::move(parts.second);
    }
  }

 private:
  using Reprints = std::vector<const Band*>;

  // What a band placed on the page is to the bands around it.
  enum class Role {
    Row,      // a row of data (with its child bands)
    Heading,  // a group's heading or a table's header: keeps rows after it
    Closing,  // a group's or table's footer, the summary: keeps the last rows
    Fixed,    // a piece of a band broken across pages: nothing moves past it
  };
  struct Record {
    Role role = Role::Row;
    const void* key = nullptr;  // the table or group it opens, closes or belongs to
    double top = 0;
    int firstItem = 0;
    // the headings repeated on a page that begins with this band
    std::shared_ptr<const Reprints> reprint;
    std::vector<PageSum> sums;  // its share in the page footer's sums
  };

  static Role roleOf(const Band* band) {
    switch (band->bandType()) {
      case BandType::Header:
      case BandType::GroupHeader: return Role::Heading;
      case BandType::Footer:
      case BandType::GroupFooter:
      case BandType::Summary: return Role::Closing;
      default: return Role::Row;
    }
  }

  bool footerOn(int indexOnPage, bool last) const {
    const Band* f = page_->pageFooter;
    if (!f || !f->isVisible()) return false;
    if (indexOnPage == 0 && !f->printOnFirstPage) return false;
    if (last && !f->printOnLastPage) return false;
    return true;
  }

  void newPage(bool first, const Reprints& again) {
    if (current_ >= 0) endPage(false);
    records_.clear();
    PreparedPage p;
    p.size = QSizeF(page_->paperWidth, page_->paperHeight);
    pages_.append(p);
    current_ = int(pages_.size()) - 1;
    if (first) firstIndex_ = current_;
    e_.pageNo_ = current_ + 1;
    y_ = page_->topMargin;
    const double footer = footerOn(current_ - firstIndex_, false) ? page_->pageFooter->height() : 0;
    limit_ = page_->paperHeight - page_->bottomMargin - footer;
    titled_ = first && page_->reportTitle && page_->reportTitle->isVisible();
    if (first) placeFixed(page_->reportTitle);
    titleHeight_ = y_ - page_->topMargin;
    if (page_->pageHeader && (!first || page_->pageHeader->printOnFirstPage))
      placeFixed(page_->pageHeader);
    placeFixed(page_->columnHeader);
    const Reprints headings = again;
    for (const Band* b : headings) placeFixed(b);
    bodyTop_ = y_;
    fresh_ = true;
  }

  void endPage(bool last) {
    if (current_ < 0) return;
    // the rows that stayed on the page make its sums
    for (Record& r : records_) {
      e_.applyPageSums(r.sums);
      r.sums.clear();
    }
    if (footerOn(current_ - firstIndex_, last)) {
      const Band* f = page_->pageFooter;
      y_ = page_->paperHeight - page_->bottomMargin - f->height();
      placeItems(e_.renderBand(f));
      e_.resetAggregates(f);
    }
  }

  void placeFixed(const Band* b) {
    if (!b || !b->isVisible()) return;
    placeItems(e_.renderBand(b));
    e_.resetAggregates(b);
    placeFixed(b->child());
  }

  void placeItems(Out o) {
    translate(o.items, page_->leftMargin, y_);
    // the items are moved onto the page, not copied: a page takes tens of
    // thousands of them in a long report
    QList<PreparedItem>& onPage = pages_[current_].items;
    for (PreparedItem& it : o.items) onPage.append(std::move(it));
    y_ += o.height;
  }

  // A band of the page body; whole is false for a piece of a band broken
  // across pages.
  void place(const Band* band, Out o, bool whole) {
    const int first = int(pages_[current_].items.size());
    const double top = y_;
    placeItems(std::move(o));
    // a child band goes with the band it belongs to
    if (whole && band->bandType() == BandType::Child && !records_.empty()) return;
    Record r;
    r.role = whole ? roleOf(band) : Role::Fixed;
    r.key = e_.keyOf(band);
    r.top = top;
    r.firstItem = first;
    r.reprint = reprint_;
    records_.push_back(std::move(r));
  }

  // Where the last rows begin that a footer or the closing lines take
  // along, among the bands before `end`: the last row and the few of its
  // table before it (with what followed them: the footers of inner groups).
  int lastRowsStart(int end) const {
    int last = -1;
    for (int i = end - 1; i >= 0 && last < 0; --i) {
      if (records_[i].role == Role::Fixed) return end;
      if (records_[i].role == Role::Row) last = i;
    }
    if (last < 0) return end;
    int s = last;
    for (int rows = 1; rows < RowsWithClosing && s > 0; ++rows) {
      const Record& before = records_[s - 1];
      if (before.role != Role::Row || before.key != records_[last].key) break;
      --s;
    }
    return s;
  }

  // Moves `s` back over every heading that would keep fewer than its rows
  // on the page (a heading still open: neither its footer nor the next
  // heading of its group has come). `next` is the band to be placed.
  int keepHeadings(int s, const Band* next) const {
    const void* nextHeading = roleOf(next) == Role::Heading ? e_.keyOf(next) : nullptr;
    for (bool again = true; again;) {
      again = false;
      for (int h = s - 1; h >= 0; --h) {
        const Record& heading = records_[h];
        if (heading.role == Role::Fixed) break;
        if (heading.role != Role::Heading) continue;
        bool closed = heading.key == nextHeading;
        int rows = 0;
        for (int j = h + 1; j < s && !closed; ++j) {
          if (records_[j].role == Role::Row)
            ++rows;
          else if (records_[j].key == heading.key)
            closed = true;
        }
        if (closed || rows >= KeepRowsWithHeading) continue;
        s = h;
        again = true;
        break;
      }
    }
    return s;
  }

  // The band does not fit on this page: when it must stay with bands
  // before it (a footer with the last rows, a child with its band, a
  // heading's first rows with the heading), those move on to a new page
  // with it. False when nothing moves (then the caller begins the page).
  bool moveOn(const Band* band, double height) {
    const int n = int(records_.size());
    int s = n;
    Role role = roleOf(band);
    if (band->bandType() == BandType::Child && n > 0) {
      s = n - 1;
      role = records_.back().role;
    }
    if (role == Role::Closing) s = std::min(s, lastRowsStart(s));
    s = keepHeadings(s, band);
    // nothing to take along; or everything of a page that has nothing else
    // (no title): the next page would be no better
    if (s >= n || (s <= 0 && !titled_)) return false;
    for (int i = s; i < n; ++i)
      if (records_[i].role == Role::Fixed) return false;
    // they must fit on the next page (which has no title)
    const double block = y_ - records_[s].top;
    if (block + height > limit_ - (bodyTop_ - titleHeight_) + kEps) return false;

    QList<PreparedItem>& items = pages_[current_].items;
    const int firstItem = records_[s].firstItem;
    const double top = records_[s].top;
    QList<PreparedItem> moved;
    moved.reserve(items.size() - firstItem);
    for (qsizetype i = firstItem; i < items.size(); ++i) moved.append(std::move(items[i]));
    items.erase(items.begin() + firstItem, items.end());
    std::vector<Record> along(std::make_move_iterator(records_.begin() + s),
                              std::make_move_iterator(records_.end()));
    records_.erase(records_.begin() + s, records_.end());
    y_ = top;

    // the new page repeats the headings that stood above the first of them
    const std::shared_ptr<const Reprints> headings = along.front().reprint;
    newPage(false, *headings);
    const double dy = y_ - top;
    QList<PreparedItem>& onPage = pages_[current_].items;
    const int base = int(onPage.size());
    for (PreparedItem& it : moved) {
      it.rect.translate(0, dy);
      onPage.append(std::move(it));
    }
    for (Record& r : along) {
      r.top += dy;
      r.firstItem = base + (r.firstItem - firstItem);
      records_.push_back(std::move(r));
    }
    y_ += block;
    fresh_ = false;
    return true;
  }

  Engine& e_;
  const ReportPage* page_;
  PreparedPages& pages_;
  int current_ = -1;
  int firstIndex_ = 0;
  double y_ = 0;
  double limit_ = 0;
  double bodyTop_ = 0;  // where the body begins under the page's headings
  bool titled_ = false;  // the page begins with the report's title
  double titleHeight_ = 0;
  bool fresh_ = true;
  std::shared_ptr<const Reprints> reprint_;
  std::vector<Record> records_;  // the body bands on the current page, in order
};

// ================================================================= engine

Engine::Engine(Inputs in) : in_(in), t_(*in.tmpl) {}

Engine::~Engine() = default;

void Engine::fail(const QString& reason, const ReportObject* obj) const {
  failAt(reason, obj ? obj->includeSite() : nullptr, obj ? obj->sourceLine() : 0,
         objectLabel(obj));
}

void Engine::failAt(const QString& reason, const IncludeSite* site, int line,
                    const QString& object) const {
  throw locatedError(reason, site, site ? site->pieceFile : t_.fileName, line, object);
}

PreparedPages Engine::run() {
  PreparedPages pages;
  const ReportObject* where = nullptr;
  try {
    registerKeys();
    registerAggregates();
    for (const ReportPage* page : t_.pages) {
      if (page->isSubreport) continue;
      where = page;
      PageTarget target(*this, page, pages);
      target.start();
      printPageBody(page, target);
      target.finish();
    }
  } catch (const DataSetError& e) {
    restoreDataSets();
    fail(e.message(), current_ ? current_ : where);
  } catch (...) {
    restoreDataSets();
    throw;
  }
  restoreDataSets();
  fixTableDecimals(pages);

  const QString mark = totalPagesMark();
  const QString total = QString::number(pages.size());
  for (PreparedPage& p : pages)
    for (PreparedItem& it : p.items)
      for (QString& line : it.lines)
        if (line.contains(mark)) line.replace(mark, total);
  return pages;
}

// ------------------------------------------------------------- data sets

ClientDataSet* Engine::dataSetFor(const QString& name) {
  ClientDataSet* ds = in_.own ? in_.own->find(name) : nullptr;
  if (!ds && in_.shared) ds = in_.shared->find(name);
  if (ds) touch(ds);
  return ds;
}

ClientDataSet* Engine::bandDataSet(const DataBand* band) {
  if (band->dataSetName().isEmpty()) return nullptr;
  ClientDataSet* ds = dataSetFor(band->dataSetName());
  if (!ds) fail(QStringLiteral("ismeretlen adatkészlet: %1").arg(band->dataSetName()), band);
  return ds;
}

void Engine::touch(ClientDataSet* ds) {
  for (const Touched& t : touched_)
    if (t.ds == ds) return;
  Touched t{ds, ds->isActive(), false, -1, 0};
  if (t.wasActive && ds->recNo() > 0) {
    const Bookmark b = ds->bookmark();
    t.hadRow = !b.isNull();
    t.bookmarkRow = b.row;
    t.bookmarkGen = b.generation;
  }
  touched_.push_back(t);
  ds->disableControls();
  if (!ds->isActive()) ds->open();
}

void Engine::restoreDataSets() {
  for (const Touched& t : touched_) {
    try {
      if (t.hadRow && t.ds->isActive()) {
        Bookmark b;
        b.row = t.bookmarkRow;
        b.generation = t.bookmarkGen;
        t.ds->gotoBookmark(b);
      }
    } catch (...) {
      // the position is a courtesy; a failure here must not hide the report's own
    }
    t.ds->enableControls();
  }
  touched_.clear();
}

// ------------------------------------------------------------- evaluation

expr::Value Engine::field(const QString& dataSet, const QString& fieldName) {
  // Every row evaluates the same few names: resolve each once.
  auto data = named_.find(dataSet);
  if (data == named_.end()) {
    NamedData d;
    d.ds = dataSetFor(dataSet);
    if (!d.ds)
      throw expr::ExprError::unknownName(
          QStringLiteral("ismeretlen adatkészlet: %1").arg(dataSet));
    data = named_.insert(dataSet, d);
  }
  ClientDataSet* ds = data->ds;
  int index = data->fields.value(fieldName, -1);
  // a dataset without declared fields may come back from a refresh with
  // others: the name must still be the field's
  const auto sameName = [&](const QString& name) {
    return name == fieldName || name.compare(fieldName, Qt::CaseInsensitive) == 0;
  };
  if (index < 0 || index >= ds->fieldCount() || !sameName(ds->fieldDef(index).name)) {
    index = ds->fieldIndex(fieldName);
    if (index >= 0) data->fields.insert(fieldName, index);
  }
  const Field f = index >= 0 ? ds->field(index) : Field();
  if (!f.isValid())
    throw expr::ExprError::unknownName(
        QStringLiteral("ismeretlen mező: %1.\"%2\"").arg(dataSet, fieldName));
  expr::Value v(f.value());
  v.fromField = true;
  v.fieldType = f.type();
  v.fieldFormat = f.def().displayFormat;
  return v;
}

expr::Value Engine::variable(const QString& name) {
  const QString up = name.trimmed().toUpper();
  if (up == u"PAGE#") return expr::Value(QVariant(qlonglong(pageNo_)));
  if (up == u"TOTALPAGES#") return expr::Value(QVariant(totalPagesMark()));
  if (up == u"LINE#") return expr::Value(QVariant(qlonglong(lineNo_)));
  if (up == u"DATE") return expr::Value(QVariant(QDate::currentDate()));
  if (up == u"TIME") return expr::Value(QVariant(QTime::currentTime()));
  QVariant v;
  bool known = false;
  if (in_.variables) {
    const auto it = in_.variables->constFind(up);
    if (it != in_.variables->constEnd()) {
      v = it->second;
      known = true;
    }
  }
  if (!known) {
    const auto it = t_.variables.constFind(up);
    if (it != t_.variables.constEnd()) {
      v = it->second;
      known = true;
    }
  }
  if (in_.getter && *in_.getter) {
    (*in_.getter)(name.trimmed(), v);
    if (v.isValid()) known = true;
  }
  if (!known)
    throw expr::ExprError::unknownName(
        QStringLiteral("ismeretlen változó: %1").arg(name.trimmed()));
  return expr::Value(v);
}

expr::Value Engine::aggregate(const expr::Node& node) {
  const auto it = accIndex_.find(&node);
  if (it == accIndex_.end())
    throw expr::ExprError(QStringLiteral("%1: összesítés csak memó szövegében állhat").arg(node.name));
  const Acc& a = accs_[it->second];
  if (node.name == u"SUM") return expr::Value(QVariant(a.sum));
  if (node.name == u"COUNT") return expr::Value(QVariant(qlonglong(a.count)));
  if (node.name == u"AVG") return expr::Value(QVariant(a.count ? a.sum / double(a.count) : 0.0));
  if (node.name == u"MIN") return expr::Value(a.min);
  return expr::Value(a.max);
}

const std::vector<expr::Segment>& Engine::compiled(const MemoObject* m) {
  const QString key = (m->isPlainText() ? QStringLiteral("P:") : QStringLiteral("E:")) + m->text();
  auto it = memoCache_.find(m);
  if (it != memoCache_.end() && it->second.first == key) return it->second.second;
  std::vector<expr::Segment> segs;
  if (m->isPlainText()) {
    if (!m->text().isEmpty()) segs.push_back(expr::Segment{m->text(), nullptr, QString()});
  } else {
    try {
      segs = expr::compileText(m->text());
    } catch (const expr::ExprError& e) {
      fail(e.message(), m);
    }
  }
  auto& slot = memoCache_[m];
  slot = {key, std::move(segs)};
  return slot.second;
}

expr::NodePtr Engine::compiledExpr(const QString& text, const IncludeSite* site, int line,
                                   const QString& object) {
  const auto it = exprCache_.constFind(text);
  if (it != exprCache_.constEnd()) return *it;
  expr::NodePtr n;
  try {
    n = expr::parse(text);
  } catch (const expr::ExprError& e) {
    failAt(e.message(), site, line, object);
  }
  exprCache_.insert(text, n);
  return n;
}

QString Engine::numberPicture(const expr::Value& v, const MemoObject* m) const {
  if (m && !m->displayFormat.isEmpty()) return m->displayFormat;
  if (v.fromField && !v.fieldFormat.isEmpty()) return v.fieldFormat;
  return QString::fromLatin1(kHouseNumberPicture);
}

QString Engine::display(const expr::Value& v, const MemoObject* m) const {
  if (m && m->hideZeros && expr::isNumeric(v.v) && v.v.toDouble() == 0) return QString();
  if (expr::isNull(v.v)) return QString();
  if (m && !m->displayFormat.isEmpty() && v.v.metaType().id() != QMetaType::QString) {
    // The cells of a report repeat their numbers and dates: each is
    // written once per format.
    const int type = v.v.metaType().id();
    const bool date = type == QMetaType::QDate;
    if (date || (expr::isNumeric(v.v) && std::abs(v.v.toDouble()) < 9.0e15)) {
      Written& w = written_[m->displayFormat];
      auto& texts = date ? w.dates : w.numbers;
      const double key = date ? double(v.v.toDate().toJulianDay()) : v.v.toDouble();
      const auto it = texts.constFind(key);
      if (it != texts.constEnd()) return *it;
      const QString text = v.fromField ? formatter::displayText(v.v, v.fieldType, m->displayFormat)
                                       : formatter::displayText(v.v, m->displayFormat);
      if (texts.size() > 20000) texts.clear();
      texts.insert(key, text);
      return text;
    }
    if (v.fromField) return formatter::displayText(v.v, v.fieldType, m->displayFormat);
    return formatter::displayText(v.v, m->displayFormat);
  }
  if (v.fromField && !v.fieldFormat.isEmpty())
    return formatter::displayText(v.v, v.fieldType, v.fieldFormat);
  // a number without a format of its own prints in the house style
  if (m && expr::isNumeric(v.v))
    return formatter::formatFloat(QString::fromLatin1(kHouseNumberPicture), v.v.toDouble());
  if (v.fromField) return formatter::displayText(v.v, v.fieldType, v.fieldFormat);
  return expr::toText(v.v);
}

QString Engine::memoText(const MemoObject* m, QVariant* single, QString* picture) {
  const std::vector<expr::Segment>& segs = compiled(m);
  QString out;
  int exprs = 0;
  bool literalText = false;
  expr::Value last;
  for (const expr::Segment& s : segs) {
    if (!s.expr) {
      out += s.literal;
      if (!s.literal.trimmed().isEmpty()) literalText = true;
      continue;
    }
    expr::Value v;
    try {
      v = expr::evaluate(*s.expr, *this);
    } catch (const expr::ExprError& e) {
      fail(QStringLiteral("[%1]: %2").arg(s.source, e.message()), m);
    } catch (const DataSetError& e) {
      fail(QStringLiteral("[%1]: %2").arg(s.source, e.message()), m);
    }
    out += display(v, m);
    ++exprs;
    last = v;
  }
  if (single && exprs == 1 && !literalText && expr::isNumeric(last.v)) {
    *single = last.v;
    if (picture) *picture = numberPicture(last, m);
  }
  return out;
}

// ------------------------------------------------------------- aggregates

void Engine::registerAggregates() {
  for (const ReportPage* page : t_.pages) {
    std::vector<const Band*> bands = {page->reportTitle, page->pageHeader, page->columnHeader,
                                      page->summary, page->pageFooter};
    std::vector<const DataBand*> data;
    collectDataBands(page->dataBands, data);
    for (const DataBand* d : data) {
      bands.push_back(d);
      bands.push_back(d->header);
      bands.push_back(d->footer);
      for (const Group* g : d->groups) {
        bands.push_back(g->header);
        bands.push_back(g->footer);
      }
    }
    for (const Band* b : bands)
      for (const Band* c = b; c; c = c->child()) registerBandAggregates(c, page);
  }
}

void Engine::registerBandAggregates(const Band* band, const ReportPage* page) {
  for (const ReportObject* o : band->objects()) {
    if (o->kind() != ObjectKind::Memo) continue;
    const auto* memo = static_cast<const MemoObject*>(o);
    for (const expr::Segment& s : compiled(memo)) {
      if (!s.expr) continue;
      std::vector<const expr::Node*> nodes;
      expr::collectAggregates(s.expr, nodes);
      for (const expr::Node* n : nodes) {
        if (accIndex_.count(n)) continue;
        Acc a;
        a.node = n;
        a.memo = memo;
        a.owner = band;
        a.perPage = band == page->pageFooter;
        if (!n->bandName.isEmpty()) {
          ReportObject* target = t_.byName.value(n->bandName.toUpper());
          if (!target || target->kind() != ObjectKind::Band ||
              static_cast<Band*>(target)->bandType() != BandType::Data)
            fail(QStringLiteral("%1: nincs ilyen adatsáv: %2").arg(n->name, n->bandName), memo);
          a.target = static_cast<DataBand*>(target);
        } else {
          QStringList sets;
          for (const expr::NodePtr& arg : n->args) expr::collectDataSets(*arg, sets);
          if (!sets.isEmpty()) {
            // the band that walks the dataset: on this page first, then anywhere
            std::vector<const DataBand*> all;
            collectDataBands(page->dataBands, all);
            for (const ReportPage* other : t_.pages)
              if (other != page) collectDataBands(other->dataBands, all);
            for (const DataBand* d : all)
              if (d->dataSetName().toUpper() == sets.first()) {
                a.target = d;
                break;
              }
          }
          if (!a.target) a.target = defaultDataBand(band, page);
        }
        if (!a.target)
          fail(QStringLiteral("%1: nincs adatsáv, amelynek sorait összesítené").arg(n->name), memo);
        accIndex_[n] = accs_.size();
        accs_.push_back(a);
      }
    }
  }
}

const DataBand* Engine::defaultDataBand(const Band* band, const ReportPage* page) const {
  if (!band) return nullptr;
  switch (band->bandType()) {
    case BandType::Data: return static_cast<const DataBand*>(band);
    case BandType::Header:
    case BandType::Footer: return static_cast<const DataBand*>(band->parentBand());
    case BandType::Child: return defaultDataBand(band->parentBand(), page);
    case BandType::GroupHeader:
    case BandType::GroupFooter: {
      std::vector<const DataBand*> all;
      collectDataBands(page->dataBands, all);
      for (const DataBand* d : all)
        for (const Group* g : d->groups)
          if (g->header == band || g->footer == band) return d;
      return nullptr;
    }
    default: return page->dataBands.empty() ? nullptr : page->dataBands.front();
  }
}

void Engine::accumulate(const DataBand* band) {
  for (size_t i = 0; i < accs_.size(); ++i) {
    Acc& a = accs_[i];
    if (a.target != band) continue;
    double number = 0;
    QVariant value;
    if (a.node->name != u"COUNT") {
      try {
        value = expr::evaluate(*a.node->args[0], *this).v;
        if (a.node->name == u"SUM" || a.node->name == u"AVG") number = expr::toNumber(value);
      } catch (const expr::ExprError& e) {
        fail(QStringLiteral("%1: %2").arg(a.node->name, e.message()), a.memo);
      }
    }
    // the page footer counts the row once its page is known
    if (a.perPage)
      pendingSums_.push_back(PageSum{i, number, value});
    else
      addToAcc(a, number, value);
  }
}

void Engine::addToAcc(Acc& a, double number, const QVariant& value) {
  if (a.node->name == u"COUNT") {
    ++a.count;
    return;
  }
  if (a.node->name == u"MIN" || a.node->name == u"MAX") {
    if (expr::isNull(value)) return;
    if (expr::isNull(a.min) || expr::compare(value, a.min) < 0) a.min = value;
    if (expr::isNull(a.max) || expr::compare(value, a.max) > 0) a.max = value;
    return;
  }
  a.sum += number;
  ++a.count;
}

void Engine::applyPageSums(const std::vector<PageSum>& sums) {
  for (const PageSum& p : sums) addToAcc(accs_[p.acc], p.number, p.value);
}

void Engine::resetAggregates(const Band* owner) {
  for (Acc& a : accs_) {
    if (a.owner != owner) continue;
    a.sum = 0;
    a.count = 0;
    a.min = a.max = QVariant();
  }
}

// ------------------------------------------------------------- tables

void Engine::registerKeys() {
  keys_.clear();
  for (const ReportPage* page : t_.pages) {
    std::vector<const DataBand*> data;
    collectDataBands(page->dataBands, data);
    for (const DataBand* d : data) {
      keys_[d] = d;
      if (d->header) keys_[d->header] = d;
      if (d->footer) keys_[d->footer] = d;
      for (const Group* g : d->groups) {
        if (g->header) keys_[g->header] = g;
        if (g->footer) keys_[g->footer] = g;
      }
    }
    if (page->summary) keys_[page->summary] = page;
  }
}

const void* Engine::keyOf(const Band* band) const {
  const auto it = keys_.find(band);
  return it != keys_.end() ? it->second : band;
}

const Band* Engine::tableOf(const Band* b) const {
  switch (b->bandType()) {
    case BandType::Data: return b;
    case BandType::Header:
    case BandType::Footer: return b->parentBand() ? b->parentBand() : b;
    case BandType::GroupHeader:
    case BandType::GroupFooter: {
      const DataBand* d = defaultDataBand(b, b->page());
      return d ? d : b;
    }
    case BandType::Child: return b->parentBand() ? tableOf(b->parentBand()) : b;
    default: {
      // the summary and the page's bands go with the page's one table
      const ReportPage* page = b->page();
      if (page && page->dataBands.size() == 1) return page->dataBands.front();
      return b;
    }
  }
}

const QString& Engine::longestPicture(const QString& picture) {
  auto it = longest_.constFind(picture);
  if (it == longest_.constEnd())
    it = longest_.insert(picture, formatter::optionalDecimals(picture) > 0
                                      ? formatter::fixedDecimals(
                                            picture, formatter::decimalPlaces(picture))
                                      : QString());
  return *it;
}

int Engine::decimalsGroup(const Band* band, const QString& picture) {
  const auto key = std::make_pair(tableOf(band), picture);
  const auto it = decimalIndex_.find(key);
  if (it != decimalIndex_.end()) return it->second;
  const int index = int(decimalGroups_.size());
  decimalGroups_.push_back(DecimalsGroup{picture, formatter::decimalPlaces(picture)});
  decimalIndex_.emplace(key, index);
  return index;
}

// The numbers of one column (of one table, written with one format) all
// get as many decimals as the most precise of them needs: "4,20" under
// "3,85", not "4,2"; a column of whole numbers shows none.
void Engine::fixTableDecimals(PreparedPages& pages) const {
  if (decimalGroups_.empty()) return;
  std::vector<int> need(decimalGroups_.size(), 0);
  for (const PreparedPage& page : pages)
    for (const PreparedItem& it : page.items)
      if (it.decimalsGroup >= 0 && it.lines.size() == 1)
        need[size_t(it.decimalsGroup)] =
            std::max(need[size_t(it.decimalsGroup)],
                     formatter::decimalsNeeded(it.value.toDouble(),
                                               decimalGroups_[size_t(it.decimalsGroup)].most));
  std::vector<QString> pictures;
  for (size_t g = 0; g < decimalGroups_.size(); ++g) {
    const QString& picture = decimalGroups_[g].picture;
    const int least = decimalGroups_[g].most - formatter::optionalDecimals(picture);
    pictures.push_back(formatter::fixedDecimals(picture, std::max(need[g], least)));
  }
  for (PreparedPage& page : pages)
    for (PreparedItem& it : page.items) {
      if (it.decimalsGroup < 0) continue;
      if (it.lines.size() == 1) {
        const QString text =
            formatter::formatFloat(pictures[size_t(it.decimalsGroup)], it.value.toDouble());
        // the decimals added may want the figure written smaller
        const double width = std::max(0.0, it.rect.width() - 2 * it.padding);
        if (text != it.lines.first() && metrics::textWidth(text, it.style) > width) {
          const metrics::Fitted fitted = metrics::fit(text, it.style, width);
          it.style = fitted.style;
          it.lineHeight = fitted.wrapped.lineHeight;
        }
        it.lines.first() = text;
      }
      it.decimalsGroup = -1;
    }
}

// ------------------------------------------------------------- rendering

Engine::Out Engine::renderBand(const Band* b) {
  current_ = b;
  struct Placed {
    const ReportObject* obj;
    double top, height, designHeight;
    double shift = 0;
    QList<PreparedItem> items;  // relative to the object's top-left
  };
  std::vector<Placed> ps;
  for (const ReportObject* o : b->objects()) {
    if (!o->isVisible()) continue;
    Placed p{o, o->top(), o->height(), o->height(), 0, {}};
    switch (o->kind()) {
      case ObjectKind::Memo: {
        const auto* m = static_cast<const MemoObject*>(o);
        QVariant single;
        QString picture;
        QString text = memoText(m, &single, &picture);
        if (text.isEmpty() && !m->frame.any() && !m->fill.isValid()) break;
        PreparedItem it;
        // A number of a column whose decimals may vary: when the report is
        // ready, every number of the column gets the decimals the most
        // precise of them needs.
        if (single.isValid() && !text.isEmpty() && !longestPicture(picture).isEmpty())
          it.decimalsGroup = decimalsGroup(b, picture);
        const metrics::Fitted fitted =
            metrics::fit(text, m->style, std::max(0.0, m->width() - 2 * m->padding));
        it.kind = PreparedItem::Kind::Text;
        it.objectName = m->name();
        it.lines = text.isEmpty() ? QStringList() : fitted.wrapped.lines;
        it.style = fitted.style;
        it.lineHeight = fitted.wrapped.lineHeight;
        it.padding = m->padding;
        it.paddingTop = m->paddingTop;
        it.frame = m->frame;
        it.fill = m->fill;
        it.value = single;
        // a cell grows to its text: no text runs out of its cell
        const double textHeight = 2 * m->paddingTop + double(it.lines.size()) * it.lineHeight;
        if (m->stretch == MemoObject::Stretch::Actual ||
            m->paddingTop + double(it.lines.size()) * it.lineHeight > p.designHeight + kEps)
          p.height = std::max(p.designHeight, textHeight);
        it.rect = QRectF(0, 0, m->width(), p.height);
        p.items << it;
        break;
      }
      case ObjectKind::Line: {
        const auto* l = static_cast<const LineObject*>(o);
        PreparedItem it;
        it.kind = PreparedItem::Kind::Line;
        it.objectName = l->name();
        it.rect = QRectF(0, 0, l->width(), l->height());
        it.lineWidth = l->lineWidth;
        it.color = l->color;
        p.items << it;
        break;
      }
      case ObjectKind::Rect: {
        const auto* r = static_cast<const RectObject*>(o);
        PreparedItem it;
        it.kind = PreparedItem::Kind::Rect;
        it.objectName = r->name();
        it.rect = QRectF(0, 0, r->width(), r->height());
        it.frame = r->frame;
        it.fill = r->fill;
        p.items << it;
        break;
      }
      case ObjectKind::Picture: {
        const auto* pic = static_cast<const PictureObject*>(o);
        if (pic->image.isNull()) break;
        PreparedItem it;
        it.kind = PreparedItem::Kind::Image;
        it.objectName = pic->name();
        it.rect = QRectF(0, 0, pic->width(), pic->height());
        it.image = pic->image;
        it.keepAspect = pic->keepAspect;
        p.items << it;
        break;
      }
      case ObjectKind::Subreport: {
        Out so = renderSubreport(static_cast<const SubreportObject*>(o));
        current_ = b;
        p.height = std::max(p.designHeight, so.height);
        p.items = std::move(so.items);
        break;
      }
      case ObjectKind::Rich: {
        Out ro = renderRich(static_cast<const RichObject*>(o));
        current_ = b;
        p.height = std::max(p.designHeight, ro.height);
        p.items = std::move(ro.items);
        break;
      }
      case ObjectKind::Page:
      case ObjectKind::Band:
        break;
    }
    ps.push_back(std::move(p));
  }

  // objects below a grown object move down with it
  std::vector<size_t> order(ps.size());
  for (size_t i = 0; i < order.size(); ++i) order[i] = i;
  std::stable_sort(order.begin(), order.end(),
                   [&](size_t a, size_t c) { return ps[a].top < ps[c].top; });
  for (size_t oi = 0; oi < order.size(); ++oi) {
    Placed& p = ps[order[oi]];
    const double pl = p.obj->left(), pr = p.obj->left() + p.obj->width();
    for (size_t qi = 0; qi < oi; ++qi) {
      const Placed& q = ps[order[qi]];
      if (q.top + q.designHeight > p.top + kEps) continue;
      const double ql = q.obj->left(), qr = q.obj->left() + q.obj->width();
      const bool overlap = ql < pr - kEps && pl < qr - kEps;
      if (!overlap) continue;
      p.shift = std::max(p.shift, q.shift + (q.height - q.designHeight));
    }
  }
  if (b->hideIfEmpty) {
    bool text = false;
    for (const Placed& p : ps)
      for (const PreparedItem& it : p.items)
        if (it.kind == PreparedItem::Kind::Text && !it.lines.isEmpty()) text = true;
    if (!text) return Out();
  }

  double h = b->height();
  for (const Placed& p : ps) h = std::max(h, p.top + p.shift + p.height);

  Out out;
  out.height = h;
  for (Placed& p : ps) {
    const double top = p.top + p.shift;
    bool toBand = false;
    if (p.obj->kind() == ObjectKind::Memo) {
      // a framed or filled cell that reaches the band's foot keeps reaching
      // it when the band grows, so that the table's lines stay closed
      const auto* m = static_cast<const MemoObject*>(p.obj);
      toBand = m->stretch == MemoObject::Stretch::ToBand ||
               (m->stretch == MemoObject::Stretch::None && (m->frame.any() || m->fill.isValid()) &&
                p.top + p.designHeight >= b->height() - kEps);
    }
    else if (p.obj->kind() == ObjectKind::Line)
      toBand = static_cast<const LineObject*>(p.obj)->stretchToBand;
    else if (p.obj->kind() == ObjectKind::Rect)
      toBand = static_cast<const RectObject*>(p.obj)->stretchToBand;
    for (PreparedItem& it : p.items) {
      if (toBand) it.rect.setHeight(std::max(0.0, h - top));
      it.rect.translate(p.obj->left(), top);
      out.items << it;
    }
  }
  return out;
}

Engine::Out Engine::renderRich(const RichObject* r) {
  Out out;
  if (r->isEmpty()) return out;
  QTextDocument doc;
  QFont base = faces::printFont(QStringLiteral("Arial"));
  base.setPointSize(10);
  doc.setDefaultFont(base);
  rtf::read(r->rtf(), &doc);

  // [expressions] in the text. A bracket that is not an expression stays as
  // written, and so does a placeholder that no variable, dataset or field
  // answers: a word processor's text may hold brackets of its own, and a
  // misspelt placeholder must show on the printout rather than vanish.
  static const QRegularExpression placeholder(QStringLiteral("\\[([^\\[\\]\\n\\x{2029}]+)\\]"));
  QTextCursor c(&doc);
  for (;;) {
    c = doc.find(placeholder, c);
    if (c.isNull()) break;
    QString src = c.selectedText();
    src = src.mid(1, src.size() - 2);
    expr::NodePtr n;
    try {
      n = expr::parse(src);
    } catch (const expr::ExprError&) {
      continue;
    }
    QString text;
    try {
      text = display(expr::evaluate(*n, *this), nullptr);
    } catch (const expr::ExprError& e) {
      if (e.isUnknownName()) continue;
      fail(QStringLiteral("[%1]: %2").arg(src, e.message()), r);
    }
    QTextCursor first(&doc);
    first.setPosition(c.selectionStart() + 1);
    c.insertText(text, first.charFormat());
  }

  // indents are in Qt's 1/96 inch; the layout device counts 1/720 inch and
  // Qt scales fonts, tab stops and paragraph spacing to it, not indents
  const double scale = metrics::kUnitsPerInch / 96.0;
  for (QTextBlock blk = doc.begin(); blk.isValid(); blk = blk.next()) {
    QTextBlockFormat bf = blk.blockFormat();
    bf.setLeftMargin(bf.leftMargin() * scale);
    bf.setRightMargin(bf.rightMargin() * scale);
    bf.setTextIndent(bf.textIndent() * scale);
    QTextCursor(blk).setBlockFormat(bf);
  }
  doc.documentLayout()->setPaintDevice(metrics::layoutDevice());
  doc.setDocumentMargin(0);
  doc.setTextWidth(metrics::mmToUnits(r->width()));
  QAbstractTextDocumentLayout* layout = doc.documentLayout();

  for (QTextBlock blk = doc.begin(); blk.isValid(); blk = blk.next()) {
    QTextLayout* tl = blk.layout();
    if (!tl) continue;
    const QRectF br = layout->blockBoundingRect(blk);
    const bool justify = (blk.blockFormat().alignment() & Qt::AlignJustify) == Qt::AlignJustify;
    const QString text = blk.text();
    for (int li = 0; li < tl->lineCount(); ++li) {
      const QTextLine line = tl->lineAt(li);
      const double baseline = br.top() + line.y() + line.ascent();
      const int ls = line.textStart(), le = ls + line.textLength();
      for (QTextBlock::iterator fit = blk.begin(); !fit.atEnd(); ++fit) {
        const QTextFragment fr = fit.fragment();
        const int fs = fr.position() - blk.position(), fe = fs + fr.length();
        const int s = std::max(fs, ls), e = std::min(fe, le);
        if (s >= e) continue;
        const QTextCharFormat cf = fr.charFormat();
        const QFont f = cf.font().resolve(base);
        TextStyle st;
        st.fontFamily = f.family();
        st.fontSize = f.pointSizeF() > 0 ? f.pointSizeF() : 10;
        st.bold = f.bold();
        st.italic = f.italic();
        st.underline = f.underline();
        st.color = cf.foreground().style() != Qt::NoBrush ? cf.foreground().color()
                                                          : QColor(Qt::black);
        st.wordWrap = false;
        const double asc = metrics::ascent(st);
        const double lh = metrics::lineHeight(st);
        int ps = s;
        for (int i = s; i <= e; ++i) {
          const bool cut = i == e || text[i] == u'\t' || text[i] == QChar(0x2028) ||
                           (justify && text[i] == u' ');
          if (!cut) continue;
          const QString piece = text.mid(ps, i - ps);
          if (!piece.trimmed().isEmpty()) {
            const double x1 = br.left() + line.cursorToX(ps);
            const double x2 = br.left() + line.cursorToX(i);
            PreparedItem it;
            it.kind = PreparedItem::Kind::Text;
            it.objectName = r->name();
            it.lines = {piece};
            it.style = st;
            it.lineHeight = lh;
            it.rect = QRectF(metrics::unitsToMm(x1), metrics::unitsToMm(baseline) - asc,
                             std::max(metrics::unitsToMm(x2 - x1), metrics::textWidth(piece, st)),
                             lh);
            out.items << it;
          }
          ps = i + 1;
        }
      }
    }
  }
  out.height = metrics::unitsToMm(doc.size().height());
  for (const PreparedItem& it : out.items) out.height = std::max(out.height, it.rect.bottom());
  return out;
}

Engine::Out Engine::renderSubreport(const SubreportObject* s) {
  if (!s->page) return Out();
  if (depth_ >= 8) fail(QStringLiteral("az alriportok túl mélyen ágyazódnak egymásba"), s);
  ++depth_;
  const int savedLine = lineNo_;
  FlowTarget flow(*this, s->width());
  printBand(s->page->reportTitle, flow);
  printPageBody(s->page, flow);
  lineNo_ = savedLine;
  --depth_;
  return flow.result();
}

// ------------------------------------------------------------- printing

void Engine::printBand(const Band* band, Target& t) {
  if (!band || !band->isVisible()) return;
  t.put(band, [this, band] { return renderBand(band); });
  resetAggregates(band);
  printBand(band->child(), t);
}

void Engine::printPageBody(const ReportPage* page, Target& t) {
  for (const DataBand* d : page->dataBands) walkData(d, t);
  printBand(page->summary, t);
}

void Engine::walkData(const DataBand* d, Target& t) {
  if (!d->isVisible()) return;
  current_ = d;
  ClientDataSet* ds = bandDataSet(d);
  const int savedLine = lineNo_;
  const expr::NodePtr filter =
      d->filter.isEmpty()
          ? nullptr
          : compiledExpr(d->filter, d->includeSite(), d->sourceLine(), objectLabel(d));
  const size_t ng = d->groups.size();
  std::vector<expr::NodePtr> conditions;
  for (const Group* g : d->groups)
    conditions.push_back(compiledExpr(g->condition, g->site.get(), g->line,
                                      g->name.isEmpty() ? QStringLiteral("<group>") : g->name));
  auto value = [&](const expr::NodePtr& n, const IncludeSite* site, int line,
                   const QString& object) {
    try {
      return expr::evaluate(*n, *this).v;
    } catch (const expr::ExprError& e) {
      failAt(e.message(), site, line, object);
    }
  };

  const int columns = d->columnCount();
  const double colWidth =
      columns > 1 ? (d->columnWidth() > 0 ? d->columnWidth() : t.width() / columns) : 0;
  std::vector<Out> line;  // the rows side by side, one a column
  auto flushLine = [&] {
    if (line.empty()) return;
    // the cells of a line end together at the foot of its tallest
    double height = 0;
    for (const Out& cell : line) height = std::max(height, cell.height);
    Out o;
    o.height = height;
    for (size_t col = 0; col < line.size(); ++col) {
      stretchToLine(line[col], height);
      translate(line[col].items, double(col) * colWidth, 0);
      o.items += line[col].items;
    }
    line.clear();
    t.put(d, [o] { return o; });
    t.claimSums(std::move(pendingSums_));
    pendingSums_.clear();
    resetAggregates(d);
    printBand(d->child(), t);
  };

  Bookmark lastRow;
  bool any = false;
  int rowNo = 0;  // rows printed since the innermost group began
  std::vector<QVariant> last(ng);

  auto closeGroups = [&](size_t from) {
    flushLine();
    // the footers see the group's last row
    Bookmark here;
    if (ds && !lastRow.isNull() && ds->bookmark().row != lastRow.row) {
      here = ds->bookmark();
      ds->gotoBookmark(lastRow);
    }
    for (size_t gi = ng; gi-- > from;) {
      const Group* g = d->groups[gi];
      // a footer that begins a new page has its group's heading above it
      printBand(g->footer, t);
      if (g->header && g->header->reprintOnNewPage) t.popReprint(g->header);
    }
    if (!here.isNull()) ds->gotoBookmark(here);
  };

  int plainRow = 0;
  if (ds) ds->first();
  while (ds ? !ds->eof() : plainRow < d->rowCount) {
    current_ = d;
    if (!filter || expr::toBool(value(filter, d->includeSite(), d->sourceLine(), objectLabel(d)))) {
      if (!any) {
        any = true;
        printBand(d->header, t);
        if (d->header && d->header->reprintOnNewPage) t.pushReprint(d->header);
      }
      std::vector<QVariant> now(ng);
      size_t changed = ng;
      for (size_t gi = 0; gi < ng; ++gi) {
        const Group* g = d->groups[gi];
        now[gi] = value(conditions[gi], g->site.get(), g->line, g->name);
        if (changed == ng && (lastRow.isNull() || expr::compare(now[gi], last[gi]) != 0))
          changed = gi;
      }
      if (changed < ng) {
        if (!lastRow.isNull()) closeGroups(changed);
        for (size_t gi = changed; gi < ng; ++gi) {
          last[gi] = now[gi];
          flushLine();
          const Group* g = d->groups[gi];
          printBand(g->header, t);
          if (g->header && g->header->reprintOnNewPage) t.pushReprint(g->header);
        }
        rowNo = 0;
      }
      ++rowNo;
      lineNo_ = rowNo;
      if (columns > 1) {
        line.push_back(renderBand(d));
        accumulate(d);
        if (int(line.size()) >= columns || !d->details.empty()) flushLine();
      } else {
        const int thisRow = rowNo;
        t.put(d, [this, d, thisRow] {
          lineNo_ = thisRow;
          return renderBand(d);
        });
        accumulate(d);
        t.claimSums(std::move(pendingSums_));
        pendingSums_.clear();
        resetAggregates(d);
        printBand(d->child(), t);
      }
      for (const DataBand* det : d->details) {
        walkData(det, t);
        lineNo_ = rowNo;
      }
      if (ds) lastRow = ds->bookmark();
      else lastRow.row = plainRow;
    }
    if (ds) ds->next();
    else ++plainRow;
  }
  flushLine();
  if (any) {
    if (ds && !lastRow.isNull() && ds->bookmark().row != lastRow.row) ds->gotoBookmark(lastRow);
    Bookmark none;
    lastRow = none;  // already on the last row: closeGroups need not move
    closeGroups(0);
    printBand(d->footer, t);
    if (d->header && d->header->reprintOnNewPage) t.popReprint(d->header);
  }
  lineNo_ = savedLine;
}

// ------------------------------------------------------------- splitting

std::pair<Engine::Out, Engine::Out> splitOut(const Engine::Out& o, double y, bool force) {
  double cut = y;
  if (!force) {
    // move the cut up until it crosses no text line and no picture
    bool moved = true;
    while (moved && cut > kEps) {
      moved = false;
      for (const PreparedItem& it : o.items) {
        const double top = it.rect.top(), bottom = it.rect.bottom();
        if (!(top < cut - kEps && bottom > cut + kEps)) continue;
        double newCut = cut;
        if (it.kind == PreparedItem::Kind::Image) {
          newCut = top;
        } else if (it.kind == PreparedItem::Kind::Text && !it.lines.isEmpty() &&
                   it.lineHeight > 0) {
          const double textTop = top + it.paddingTop;
          const double textBottom = textTop + double(it.lines.size()) * it.lineHeight;
          if (cut >= textBottom - kEps) continue;  // only the padding is cut
          const int k = int(std::floor((cut - textTop + kEps) / it.lineHeight));
          newCut = k <= 0 ? top : textTop + k * it.lineHeight;
        }
        if (newCut < cut - kEps) {
          cut = newCut;
          moved = true;
        }
      }
    }
    if (cut <= kEps) return {Engine::Out(), o};
  }
  Engine::Out a, b;
  a.height = cut;
  b.height = std::max(0.0, o.height - cut);
  for (const PreparedItem& it : o.items) {
    const double top = it.rect.top(), bottom = it.rect.bottom();
    if (bottom <= cut + kEps) {
      a.items << it;
      continue;
    }
    if (top >= cut - kEps) {
      PreparedItem m = it;
      m.rect.translate(0, -cut);
      b.items << m;
      continue;
    }
    switch (it.kind) {
      case PreparedItem::Kind::Text: {
        const double textTop = top + it.paddingTop;
        int k = it.lineHeight > 0 ? int(std::floor((cut - textTop + kEps) / it.lineHeight)) : 0;
        k = std::clamp(k, 0, int(it.lines.size()));
        PreparedItem first = it, rest = it;
        first.lines = it.lines.mid(0, k);
        first.rect = QRectF(it.rect.left(), top, it.rect.width(), cut - top);
        rest.lines = it.lines.mid(k);
        rest.rect = QRectF(it.rect.left(), 0, it.rect.width(), bottom - cut);
        first.frame.bottom = false;
        rest.frame.top = false;
        if (!first.lines.isEmpty() || first.frame.any() || first.fill.isValid()) a.items << first;
        if (!rest.lines.isEmpty() || rest.frame.any() || rest.fill.isValid()) b.items << rest;
        break;
      }
      case PreparedItem::Kind::Rect: {
        PreparedItem first = it, rest = it;
        first.rect = QRectF(it.rect.left(), top, it.rect.width(), cut - top);
        rest.rect = QRectF(it.rect.left(), 0, it.rect.width(), bottom - cut);
        first.frame.bottom = false;
        rest.frame.top = false;
        a.items << first;
        b.items << rest;
        break;
      }
      case PreparedItem::Kind::Line: {
        if (std::abs(it.rect.width()) < kEps) {  // vertical: both parts
          PreparedItem first = it, rest = it;
          first.rect = QRectF(it.rect.left(), top, 0, cut - top);
          rest.rect = QRectF(it.rect.left(), 0, 0, bottom - cut);
          a.items << first;
          b.items << rest;
        } else {
          a.items << it;
        }
        break;
      }
      case PreparedItem::Kind::Image:
        a.items << it;  // forced cut only: the picture is clipped by the page
        break;
    }
  }
  return {a, b};
}

}  // namespace platform::report
