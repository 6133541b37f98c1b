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
#include "Rtf.h"

namespace platform::report {

namespace {

constexpr double kEps = 1e-6;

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
};

// Output without pages: the inside of a subreport.
class Engine::FlowTarget : public Engine::Target {
 public:
  explicit FlowTarget(double width) : width_(width) {}
  void put(const Band*, const std::function<Out()>& render) override {
    Out o = render();
    translate(o.items, 0, y_);
    out_.items += o.items;
    y_ += o.height;
  }
  double width() const override { return width_; }
  Out result() {
    out_.height = y_;
    return std::move(out_);
  }

 private:
  double width_;
  double y_ = 0;
  Out out_;
};

class Engine::PageTarget : public Engine::Target {
 public:
  PageTarget(Engine& e, const ReportPage* page, PreparedPages& pages)
      : e_(e), page_(page), pages_(pages) {}

  void start() { newPage(true); }
  void finish() { endPage(true); }
  double width() const override { return page_->bodyWidth(); }
  void pushReprint(const Band* b) override { reprint_.push_back(b); }
  void popReprint(const Band* b) override {
    const auto it = std::find(reprint_.rbegin(), reprint_.rend(), b);
    if (it != reprint_.rend()) reprint_.erase(std::next(it).base());
  }

  void put(const Band* band, const std::function<Out()>& render) override {
    if (band->startNewPage && !fresh_) newPage(false);
    Out o = render();
    bool rendered = false;
    int pages = 0;  // begun for this band
    const auto nextPage = [&] {
      if (++pages > MaxPagesPerBand)
        e_.fail(QStringLiteral("a sáv több mint %1 oldalt töltene meg").arg(MaxPagesPerBand),
                band);
      newPage(false);
    };
    for (;;) {
      if (y_ + o.height <= limit_ + kEps) {
        place(std::move(o));
        fresh_ = false;
        return;
      }
      if (!fresh_ && !band->allowSplit) {
        nextPage();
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
          nextPage();
          continue;
        }
        parts = splitOut(o, avail, true);  // taller than an empty page: cut
      }
      place(std::move(parts.first));
      nextPage();
      o = std::move(parts.second);
    }
  }

 private:
  bool footerOn(int indexOnPage, bool last) const {
    const Band* f = page_->pageFooter;
    if (!f || !f->isVisible()) return false;
    if (indexOnPage == 0 && !f->printOnFirstPage) return false;
    if (last && !f->printOnLastPage) return false;
    return true;
  }

  void newPage(bool first) {
    if (current_ >= 0) endPage(false);
    PreparedPage p;
    p.size = QSizeF(page_->paperWidth, page_->paperHeight);
    pages_.append(p);
    current_ = int(pages_.size()) - 1;
    if (first) firstIndex_ = current_;
    e_.pageNo_ = current_ + 1;
    y_ = page_->topMargin;
    const double footer = footerOn(current_ - firstIndex_, false) ? page_->pageFooter->height() : 0;
    limit_ = page_->paperHeight - page_->bottomMargin - footer;
    if (first) placeFixed(page_->reportTitle);
    if (page_->pageHeader && (!first || page_->pageHeader->printOnFirstPage))
      placeFixed(page_->pageHeader);
    placeFixed(page_->columnHeader);
    const std::vector<const Band*> again = reprint_;
    for (const Band* b : again) placeFixed(b);
    fresh_ = true;
  }

  void endPage(bool last) {
    if (current_ < 0) return;
    if (footerOn(current_ - firstIndex_, last)) {
      const Band* f = page_->pageFooter;
      y_ = page_->paperHeight - page_->bottomMargin - f->height();
      place(e_.renderBand(f));
      e_.resetAggregates(f);
    }
  }

  void placeFixed(const Band* b) {
    if (!b || !b->isVisible()) return;
    place(e_.renderBand(b));
    e_.resetAggregates(b);
    placeFixed(b->child());
  }

  void place(Out o) {
    translate(o.items, page_->leftMargin, y_);
    // the items are moved onto the page, not copied: a page takes tens of
    // thousands of them in a long report
    QList<PreparedItem>& onPage = pages_[current_].items;
    for (PreparedItem& it : o.items) onPage.append(std::move(it));
    y_ += o.height;
  }

  Engine& e_;
  const ReportPage* page_;
  PreparedPages& pages_;
  int current_ = -1;
  int firstIndex_ = 0;
  double y_ = 0;
  double limit_ = 0;
  bool fresh_ = true;
  std::vector<const Band*> reprint_;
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
  if (v.fromField) return formatter::displayText(v.v, v.fieldType, v.fieldFormat);
  return expr::toText(v.v);
}

QString Engine::memoText(const MemoObject* m, QVariant* single) {
  const std::vector<expr::Segment>& segs = compiled(m);
  QString out;
  int exprs = 0;
  bool literalText = false;
  QVariant last;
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
    last = v.v;
  }
  if (single && exprs == 1 && !literalText && expr::isNumeric(last)) *single = last;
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
  for (Acc& a : accs_) {
    if (a.target != band) continue;
    if (a.node->name == u"COUNT") {
      ++a.count;
      continue;
    }
    expr::Value v;
    double number = 0;
    try {
      v = expr::evaluate(*a.node->args[0], *this);
      if (a.node->name == u"SUM" || a.node->name == u"AVG") number = expr::toNumber(v.v);
    } catch (const expr::ExprError& e) {
      fail(QStringLiteral("%1: %2").arg(a.node->name, e.message()), a.memo);
    }
    if (a.node->name == u"MIN" || a.node->name == u"MAX") {
      if (expr::isNull(v.v)) continue;
      if (expr::isNull(a.min) || expr::compare(v.v, a.min) < 0) a.min = v.v;
      if (expr::isNull(a.max) || expr::compare(v.v, a.max) > 0) a.max = v.v;
      continue;
    }
    a.sum += number;
    ++a.count;
  }
}

void Engine::resetAggregates(const Band* owner) {
  for (Acc& a : accs_) {
    if (a.owner != owner) continue;
    a.sum = 0;
    a.count = 0;
    a.min = a.max = QVariant();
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
        const QString text = memoText(m, &single);
        if (text.isEmpty() && !m->frame.any() && !m->fill.isValid()) break;
        const metrics::Wrapped w =
            metrics::wrap(text, m->style, std::max(0.0, m->width() - 2 * m->padding));
        PreparedItem it;
        it.kind = PreparedItem::Kind::Text;
        it.objectName = m->name();
        it.lines = text.isEmpty() ? QStringList() : w.lines;
        it.style = m->style;
        it.lineHeight = w.lineHeight;
        it.padding = m->padding;
        it.paddingTop = m->paddingTop;
        it.frame = m->frame;
        it.fill = m->fill;
        it.value = single;
        if (m->stretch == MemoObject::Stretch::Actual) {
          const double textHeight = 2 * m->paddingTop + double(it.lines.size()) * w.lineHeight;
          p.height = std::max(p.designHeight, textHeight);
        }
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
    if (p.obj->kind() == ObjectKind::Memo)
      toBand = static_cast<const MemoObject*>(p.obj)->stretch == MemoObject::Stretch::ToBand;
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
  doc.setDefaultFont(QFont(QStringLiteral("Arial"), 10));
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
  const QFont base = doc.defaultFont();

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
  FlowTarget flow(s->width());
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
  Out line;
  int col = 0;
  auto flushLine = [&] {
    if (col == 0) return;
    Out o = std::move(line);
    line = Out();
    col = 0;
    t.put(d, [o] { return o; });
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
      if (g->header && g->header->reprintOnNewPage) t.popReprint(g->header);
      printBand(g->footer, t);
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
        Out o = renderBand(d);
        translate(o.items, col * colWidth, 0);
        line.items += o.items;
        line.height = std::max(line.height, o.height);
        ++col;
        accumulate(d);
        if (col >= columns || !d->details.empty()) flushLine();
      } else {
        const int thisRow = rowNo;
        t.put(d, [this, d, thisRow] {
          lineNo_ = thisRow;
          return renderBand(d);
        });
        accumulate(d);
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
    if (d->header && d->header->reprintOnNewPage) t.popReprint(d->header);
    printBand(d->footer, t);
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
