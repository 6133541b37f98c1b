// Ordering and search: indexes and their sort keys (text by Hungarian
// collation), filters, Locate and Lookup.
#include "ClientDataSet.h"

#include <QCollator>

#include <algorithm>
#include <limits>

#include "ClientDataSetPrivate.h"
#include "FilterExpr.h"

namespace platform {

using detail::isNullValue;
using detail::numericKey;
using detail::parallelSort;
using detail::partsFor;
using detail::Restore;
using detail::runParts;
using detail::sortByKeys;
using detail::textOf;

using detail::hungarianCollator;
using detail::kNullKey;

// Gives a text a rank that fits the sorted collation keys, so an edited row gets a key without
// ranking every text again. A known key returns its stored rank. A new key lies halfway between
// its neighbours, or one below the first, or one above the last: neighbours ranked 1 and 2 give
// 1.5. The new key and rank are inserted, so later calls find them.
bool ClientDataSet::TextRanks::rankOf(const QString& text, double* rank) {
  // One collator, built on the first call, serves every call.
  static const QCollator coll = hungarianCollator();
  QCollatorSortKey k = coll.sortKey(text);
  auto it = std::lower_bound(keys.begin(), keys.end(), k,
                             [](const QCollatorSortKey& a, const QCollatorSortKey& b) {
                               return a.compare(b) < 0;
                             });
  const size_t at = size_t(it - keys.begin());
  if (it != keys.end() && it->compare(k) == 0) {
    *rank = ranks[at];
    return true;
  }
  double r;
  if (keys.empty()) r = 1;
  else if (at == 0) r = ranks.front() - 1;
  else if (at == keys.size()) r = ranks.back() + 1;
  else r = (ranks[at - 1] + ranks[at]) / 2;
  // After repeated halving between the same neighbours the midpoint can equal one of them. Then
  // nothing is stored and false tells the caller to rank the whole field again.
  if (at > 0 && at < keys.size() && !(r > ranks[at - 1] && r < ranks[at])) return false;
  keys.insert(it, std::move(k));
  ranks.insert(ranks.begin() + ptrdiff_t(at), r);
  *rank = r;
  return true;
}

// ----------------------------------------------------------------- indexes

void ClientDataSet::addIndex(const QString& name, const QString& fields) {
  // Names are compared case-insensitively, and adding a name that already exists replaces its
  // field list in place.
  for (IndexDef& d : indexes_)
    if (d.name.compare(name, Qt::CaseInsensitive) == 0) {
      d.fields = fields.split(u';', Qt::SkipEmptyParts);
      return;
    }
  IndexDef d;
  d.name = name;
  for (const QString& f : fields.split(u';', Qt::SkipEmptyParts)) d.fields << f.trimmed();
  indexes_.push_back(d);
}

QStringList ClientDataSet::indexNames() const {
  QStringList out;
  for (const IndexDef& d : indexes_) out << d.name;
  return out;
}

// An empty list gives no fields, which means the natural order. An unknown name throws before
// anything changes.
std::vector<int> ClientDataSet::sortFieldsOf(const QString& fields) const {
  std::vector<int> out;
  for (const QString& f : fields.split(u';', Qt::SkipEmptyParts)) {
    const QString name = f.trimmed();
    if (name.isEmpty()) continue;
    const int i = fieldIndex(name);
    if (i < 0)
      throw DataSetError(QStringLiteral("%1: nincs %2 nevű mező").arg(objectName(), name));
    out.push_back(i);
  }
  return out;
}

QString ClientDataSet::indexFieldNames() const {
  QStringList names;
  for (int f : sortFields_) names << fields_[size_t(f)].name;
  return names.join(u';');
}

// An empty name clears the order, and an unknown name throws with the order unchanged. indexName_
// is set after setIndexFieldNames because that call clears it.
void ClientDataSet::setIndexName(const QString& name) {
  QString fields;
  QString found;
  if (!name.isEmpty()) {
    bool ok = false;
    for (const IndexDef& d : indexes_)
      if (d.name.compare(name, Qt::CaseInsensitive) == 0) {
        fields = d.fields.join(u';');
        found = d.name;
        ok = true;
      }
    if (!ok)
      throw DataSetError(QStringLiteral("%1: nincs %2 nevű index").arg(objectName(), name));
  }
  setIndexFieldNames(fields);
  indexName_ = found;
}

// While inactive, the list is only stored and is resolved at open. While active, the names are
// resolved before any state changes, so a bad name leaves the old order in place. The cursor
// follows its current row into the new order, or goes to the first visible row when that row is
// not in the view.
void ClientDataSet::setIndexFieldNames(const QString& fields) {
  indexName_.clear();
  if (!isActive()) {
    // resolved at open
    pendingIndexFields_ = fields;
    return;
  }
  checkBrowseMode();
  std::vector<int> next = sortFieldsOf(fields);
  pendingIndexFields_ = fields;
  const int cur = pos_ >= 0 ? view_[size_t(pos_)] : -1;
  sortFields_ = std::move(next);
  rebuildOrder();
  rebuildView();
  const int p = cur >= 0 ? findPos(cur) : -1;
  pos_ = p >= 0 ? p : (view_.empty() ? -1 : 0);
  bof_ = eof_ = view_.empty();
  notifyReset();
}

// ---------------------------------------------------------------- ordering

void ClientDataSet::TextKeyBuilder::add(size_t row, const QVariant& v) {
  // idOf_ grows at least twofold, so adding rows one by one resizes it rarely. Rows left at -1,
  // the nulls, keep the null key in finish.
  if (idOf_.size() <= row) idOf_.resize(std::max(row + 1, idOf_.size() * 2), -1);
  if (isNullValue(v)) return;
  const int next = int(distinct_.size());
  int id;
  if (const QString* sp = textOf(v)) {
    // Every empty text shares one id.
    if (sp->isEmpty()) {
      if (emptyId_ < 0) {
        emptyId_ = next;
        distinct_.push_back(QStringLiteral(""));
      }
      id = emptyId_;
    } else {
      // A non-empty text already seen returns its earlier id. Only a new text, returned as next,
      // adds an entry to distinct_.
      id = ids_.findOrAdd(sp->constData(), next);
      if (id == next) distinct_.push_back(*sp);
    }
  } else {
    // Each non-text value takes a new id of its own, holding its string form.
    id = next;
    distinct_.push_back(v.toString());
  }
  idOf_[row] = id;
  // When keys are made as they come, each new distinct text gets its collation key at once, and
  // finish makes only the keys still missing.
  if (keysAsTheyCome_ && id == next) {
    if (!collator_) collator_.emplace(hungarianCollator());
    sortKeys_.push_back(collator_->sortKey(distinct_.back()));
  }
}

// Ranks the distinct texts by collation key. Equal keys share a rank, and ranks count up from 1:
// keys ordered k2 < k1 = k3 give k2 rank 1 and both others rank 2. TextRanks keeps one entry per
// distinct key for later rankOf calls.
void ClientDataSet::TextKeyBuilder::finish(size_t rows, std::vector<double>& keys,
                                           std::unique_ptr<TextRanks>& ranks) {
  // the collation keys not taken yet, side by side, a collator per part
  const size_t nd = distinct_.size();
  const size_t done = sortKeys_.size();
  // Each part makes its own collator. The parts are appended in part order, so sortKeys_ stays
  // aligned index for index with distinct_.
  const size_t kparts = partsFor(nd - done, 4000);
  std::vector<std::vector<QCollatorSortKey>> skParts(kparts);
  runParts(nd - done, kparts, [&](size_t b, size_t e, size_t pi) {
    const QCollator coll = hungarianCollator();
    skParts[pi].reserve(e - b);
    for (size_t i = b; i < e; ++i) skParts[pi].push_back(coll.sortKey(distinct_[done + i]));
  });
  for (auto& part : skParts)
    for (auto& k : part) sortKeys_.push_back(std::move(k));
  std::vector<int> ord(nd);
  for (size_t i = 0; i < nd; ++i) ord[i] = int(i);
  parallelSort(
      ord, [&](int a, int b) { return sortKeys_[size_t(a)].compare(sortKeys_[size_t(b)]) < 0; },
      20000);
  std::vector<double> rank(nd);
  ranks = std::make_unique<TextRanks>();
  ranks->keys.reserve(nd);
  ranks->ranks.reserve(nd);
  double cur = 0;
  for (size_t i = 0; i < nd; ++i) {
    const QCollatorSortKey& k = sortKeys_[size_t(ord[i])];
    if (i == 0 || ranks->keys.back().compare(k) != 0) {
      cur += 1;
      ranks->keys.push_back(k);
      ranks->ranks.push_back(cur);
    }
    rank[size_t(ord[i])] = cur;
  }
  // Rows that never reached add, or were null, keep kNullKey.
  keys.assign(rows, kNullKey);
  const size_t known = std::min(rows, idOf_.size());
  for (size_t r = 0; r < known; ++r)
    if (idOf_[r] >= 0) keys[r] = rank[size_t(idOf_[r])];
}

// A negative field drops every field's keys. Swapping with an empty vector frees the memory rather
// than only emptying it.
void ClientDataSet::invalidateKeys(int field) {
  if (field < 0) {
    for (auto& k : keys_) std::vector<double>().swap(k);
    for (auto& r : ranks_) r.reset();
    partialKeys_.assign(partialKeys_.size(), false);
    return;
  }
  if (size_t(field) < keys_.size()) std::vector<double>().swap(keys_[size_t(field)]);
  if (size_t(field) < ranks_.size()) ranks_[size_t(field)].reset();
  if (size_t(field) < partialKeys_.size()) partialKeys_[size_t(field)] = false;
}

// Returns the cached keys only when they are whole and cover every row. Otherwise it rebuilds
// them: text fields by rank among their distinct texts, other fields by numericKey in parallel
// parts, nulls as kNullKey.
const std::vector<double>& ClientDataSet::keysFor(int field) {
  if (keys_.size() < size_t(nf_)) keys_.resize(size_t(nf_));
  if (ranks_.size() < size_t(nf_)) ranks_.resize(size_t(nf_));
  if (partialKeys_.size() < size_t(nf_)) partialKeys_.resize(size_t(nf_), false);
  std::vector<double>& keys = keys_[size_t(field)];
  const size_t rows = status_.size();
  // With zero rows the keys are always rebuilt, which costs nothing.
  if (keys.size() == rows && rows > 0 && !partialKeys_[size_t(field)]) return keys;
  partialKeys_[size_t(field)] = false;
  keys.assign(rows, kNullKey);
  const FieldType type = fields_[size_t(field)].type;
  const size_t parts = partsFor(rows, 50000);
  if (type == FieldType::Text) {
    std::unique_ptr<TextRanks> ranks;
    TextKeyBuilder builder(false);
    for (size_t r = 0; r < rows; ++r) builder.add(r, rowPtr(int(r))[field]);
    builder.finish(rows, keys, ranks);
    ranks_[size_t(field)] = std::move(ranks);
  } else {
    runParts(rows, parts, [&](size_t b, size_t e, size_t) {
      for (size_t r = b; r < e; ++r) {
        const QVariant& v = rowPtr(int(r))[field];
        if (!isNullValue(v)) keys[r] = numericKey(v, type);
      }
    });
  }
  return keys;
}

// Updates built keys after an edit of one row and returns true when a sort field's key may have
// changed, so the row needs repositioning. Fields whose keys were never built are skipped. Without
// before, every built field counts as changed.
bool ClientDataSet::updateKeysForRow(int row, const std::vector<QVariant>* before) {
  const size_t rows = status_.size();
  bool changed = false;
  for (int f = 0; f < nf_; ++f) {
    std::vector<double>& keys = keys_[size_t(f)];
    if (keys.empty()) continue;
    const bool sorting = std::find(sortFields_.begin(), sortFields_.end(), f) != sortFields_.end();
    const QVariant& v = rowPtr(row)[f];
    // Matching values are not enough: keys must also cover every row, so a newly appended row
    // still gets its key.
    const bool same = before && size_t(f) < before->size() && keys.size() == rows &&
                      detail::sameValue(v, (*before)[size_t(f)]);
    if (same) continue;  // its key stays as it was
    // A field outside the order, or one with partial keys, has its keys dropped to be built whole
    // the next time they are needed.
    if (!sorting || partialKeys_[size_t(f)]) {
      invalidateKeys(f);  // built whole when the order needs them
      changed = changed || sorting;
      continue;
    }
    changed = true;
    if (keys.size() < rows) keys.resize(rows, kNullKey);
    if (isNullValue(v)) {
      keys[size_t(row)] = kNullKey;
    } else if (fields_[size_t(f)].type == FieldType::Text) {
      TextRanks* tr = ranks_[size_t(f)].get();
      double rank = 0;
      // Missing ranks, or no room between neighbours, ranks the whole field again.
      if (tr && tr->rankOf(v.toString(), &rank)) {
        keys[size_t(row)] = rank;
      } else {
        invalidateKeys(f);  // a new text: rank all again
        keysFor(f);
      }
    } else {
      keys[size_t(row)] = numericKey(v, fields_[size_t(f)].type);
    }
  }
  return changed;
}

// Keys of every sort field must cover a and b. Equal keys fall back to seq_, so ties keep a fixed
// order.
bool ClientDataSet::lessInOrder(int a, int b) {
  for (int f : sortFields_) {
    const std::vector<double>& k = keys_[size_t(f)];
    const double ka = k[size_t(a)], kb = k[size_t(b)];
    if (ka < kb) return true;
    if (kb < ka) return false;
  }
  return seq_[size_t(a)] < seq_[size_t(b)];
}


// With no sort fields the order is base_ itself.
void ClientDataSet::rebuildOrder() {
  if (sortFields_.empty()) {
    order_ = base_;
    return;
  }
  const size_t nk = sortFields_.size();
  const int last = sortFields_.back();
  const size_t rows = status_.size();
  // a trailing text without whole keys (none yet, or only the ties' of an
  // earlier order) is ranked among the ties again: cheaper than all its keys
  const bool wholeKeys = keys_.size() > size_t(last) && keys_[size_t(last)].size() == rows &&
                         rows > 0 &&
                         !(partialKeys_.size() > size_t(last) && partialKeys_[size_t(last)]);
  if (nk > 1 && fields_[size_t(last)].type == FieldType::Text && !wholeKeys) {
    rebuildOrderRankingTies();
    return;
  }
  std::vector<const double*> cols;
  // keysFor builds any key column still missing.
  for (int f : sortFields_) cols.push_back(keysFor(f).data());
  sortRows(cols, base_, order_);
}

// Up to three keys go to sortByKeys. Longer orders copy the keys into one row-major matrix and
// sort positions; ties keep the input order of rows.
void ClientDataSet::sortRows(const std::vector<const double*>& cols, const std::vector<int>& rows,
                             std::vector<int>& out) {
  const size_t nk = cols.size();
  switch (nk) {
    case 0: out = rows; return;
    case 1: sortByKeys<1>(cols, rows, out); return;
    case 2: sortByKeys<2>(cols, rows, out); return;
    case 3: sortByKeys<3>(cols, rows, out); return;
    default: break;
  }
  // longer indexes: sort positions over a key matrix
  const size_t n = rows.size();
  // Each row's keys sit side by side: with nk = 4, row i takes mat[4i] to mat[4i+3].
  std::vector<double> mat(n * nk);
  for (size_t i = 0; i < n; ++i)
    for (size_t j = 0; j < nk; ++j) mat[i * nk + j] = cols[j][size_t(rows[i])];
  std::vector<int> perm(n);
  for (size_t i = 0; i < n; ++i) perm[i] = int(i);
  parallelSort(perm, [&](int a, int b) {
    const double* pa = &mat[size_t(a) * nk];
    const double* pb = &mat[size_t(b) * nk];
    for (size_t j = 0; j < nk; ++j) {
      if (pa[j] < pb[j]) return true;
      if (pb[j] < pa[j]) return false;
    }
    return a < b;
  });
  out.resize(n);
  for (size_t i = 0; i < n; ++i) out[i] = rows[size_t(perm[i])];
}

// The last field of the order is a text whose keys are not at hand (a
// second name or a TAJ number after the name): it only decides between
// rows equal in the fields before it. The rows are sorted by those fields,
// and only the rows of each run of equals get their text ranked and are
// sorted again by it. The keys of the other rows are left out: the field's
// keys are marked partial and made whole when an edit needs them.
void ClientDataSet::rebuildOrderRankingTies() {
  const int last = sortFields_.back();
  const size_t nk = sortFields_.size();
  std::vector<const double*> cols;
  for (size_t j = 0; j + 1 < nk; ++j) cols.push_back(keysFor(sortFields_[j]).data());
  sortRows(cols, base_, order_);
  auto sameBefore = [&](int a, int b) {
    for (const double* c : cols)
      if (c[size_t(a)] != c[size_t(b)]) return false;
    return true;
  };
  // the runs of equals, and their rows for the ranking
  const size_t n = order_.size();
  std::vector<std::pair<size_t, size_t>> runs;
  std::vector<int> tied;
  // Scans the sorted order for runs of equal leading keys. For example keys 1,1,2,3,3,3 give runs
  // [0,2) and [3,6), and the lone 2 is never ranked.
  for (size_t i = 0; i < n;) {
    size_t e = i + 1;
    while (e < n && sameBefore(order_[i], order_[e])) ++e;
    if (e - i > 1) {
      runs.push_back({i, e});
      tied.insert(tied.end(), order_.begin() + ptrdiff_t(i), order_.begin() + ptrdiff_t(e));
    }
    i = e;
  }
  const size_t rows = status_.size();
  std::vector<double>& keys = keys_[size_t(last)];
  std::unique_ptr<TextRanks> ranks;
  TextKeyBuilder builder(false);
  // Only tied rows feed the builder. The ranks cover only their texts, and every other row keeps
  // kNullKey.
  for (int r : tied) builder.add(size_t(r), rowPtr(r)[last]);
  builder.finish(rows, keys, ranks);
  ranks_[size_t(last)] = std::move(ranks);
  // Marked partial, the keys are rebuilt whole by keysFor and updateKeysForRow before any other
  // use.
  partialKeys_[size_t(last)] = true;
  // each run by the text, then in the natural order
  for (const auto& [b, e] : runs)
    std::sort(order_.begin() + ptrdiff_t(b), order_.begin() + ptrdiff_t(e), [&](int x, int y) {
      const double kx = keys[size_t(x)], ky = keys[size_t(y)];
      if (kx != ky) return kx < ky;
      return seq_[size_t(x)] < seq_[size_t(y)];
    });
}

// Blank text removes the expression. Otherwise the text is parsed and its field names, field types
// and case option are resolved against this dataset.
void ClientDataSet::compileFilter() {
  if (filterText_.trimmed().isEmpty()) {
    filterExpr_.reset();
    return;
  }
  auto expr = std::make_unique<detail::FilterExpr>(filterText_);
  expr->resolve([this](const QString& n) { return fieldIndex(n); },
                [this](int f) { return fields_[size_t(f)].type; },
                filterCaseInsensitive_);
  filterExpr_ = std::move(expr);
}

// A row must pass both the expression and the handler. While the handler runs, rowOverride_ points
// at the tested row and state_ reads Filter.
bool ClientDataSet::rowPasses(int row) {
  if (!filtered_) return true;
  if (filterExpr_ && !filterExpr_->matches(rowPtr(row))) return false;
  if (onFilterRecord_) {
    Restore<int> r(rowOverride_, row);
    Restore<State> s(state_, State::Filter);
    return onFilterRecord_(*this);
  }
  return true;
}

void ClientDataSet::rebuildView() {
  // With no active filter the view is the order itself.
  if (!filtered_ || (!filterExpr_ && !onFilterRecord_)) {
    view_ = order_;
    return;
  }
  view_.clear();
  view_.reserve(order_.size());
  if (filterExpr_ && !onFilterRecord_) {
    // a filter text alone reads nothing but the rows: parts side by side
    const detail::FilterExpr& e = *filterExpr_;
    const size_t n = order_.size();
    const size_t parts = partsFor(n, 50000);
    std::vector<std::vector<int>> out(parts);
    // Parts are appended in part order, so view_ keeps order_'s sequence.
    runParts(n, parts, [&](size_t b, size_t en, size_t pi) {
      for (size_t i = b; i < en; ++i)
        if (e.matches(rowPtr(order_[i]))) out[pi].push_back(order_[i]);
    });
    for (auto& part : out) view_.insert(view_.end(), part.begin(), part.end());
    return;
  }
  for (int r : order_)
    if (rowPasses(r)) view_.push_back(r);
}

// Linear search, giving -1 when the row is not visible.
int ClientDataSet::findPos(int row) const {
  auto it = std::find(view_.begin(), view_.end(), row);
  return it == view_.end() ? -1 : int(it - view_.begin());
}

void ClientDataSet::removeFromOrders(int row) {
  auto rm = [row](std::vector<int>& v) {
    auto it = std::find(v.begin(), v.end(), row);
    if (it != v.end()) v.erase(it);
  };
  rm(order_);
  rm(view_);
}

// Takes the row out, makes sure every sort key exists, then binary-inserts it into order_ and
// view_ with lessInOrder. Both vectors must already follow that order. Returns its view position,
// or -1 when the filter hides it.
int ClientDataSet::repositionRow(int row) {
  removeFromOrders(row);
  for (int f : sortFields_) keysFor(f);
  auto less = [this](int a, int b) { return lessInOrder(a, b); };
  order_.insert(std::lower_bound(order_.begin(), order_.end(), row, less), row);
  if (!rowPasses(row)) return -1;
  auto at = view_.insert(std::lower_bound(view_.begin(), view_.end(), row, less), row);
  return int(at - view_.begin());
}

void ClientDataSet::setFilter(const QString& text) {
  // The same text with an expression already built, or the same blank text, changes nothing.
  if (text == filterText_ && (filterExpr_ || text.trimmed().isEmpty())) return;
  std::unique_ptr<detail::FilterExpr> expr;
  if (!text.trimmed().isEmpty()) {
    expr = std::make_unique<detail::FilterExpr>(text);  // syntax errors now
    // Name resolution waits for open unless the dataset is active or persistent_ is set.
    if (isActive() || persistent_)
      expr->resolve([this](const QString& n) { return fieldIndex(n); },
                    [this](int f) { return fields_[size_t(f)].type; },
                    filterCaseInsensitive_);
  }
  filterText_ = text;
  filterExpr_ = std::move(expr);
  if (isActive() && filtered_) refilter();
}

void ClientDataSet::setFilterCaseInsensitive(bool on) {
  if (filterCaseInsensitive_ == on) return;
  filterCaseInsensitive_ = on;
  if (filterExpr_ && (isActive() || persistent_)) compileFilter();
  if (isActive() && filtered_) refilter();
}

void ClientDataSet::setOnFilterRecord(FilterHandler handler) {
  onFilterRecord_ = std::move(handler);
  if (isActive() && filtered_) refilter();
}

void ClientDataSet::setFiltered(bool on) {
  if (filtered_ == on) return;
  filtered_ = on;
  if (isActive()) refilter();
}

// An expression left unresolved is compiled here. The cursor stays on its row when that row is
// still visible, otherwise it goes to the first row. afterScroll is emitted only when the cursor
// lands elsewhere or had no row before.
void ClientDataSet::refilter() {
  if (!isActive()) return;
  checkBrowseMode();
  if (filterExpr_ && !filterExpr_->isResolved()) compileFilter();
  const int cur = pos_ >= 0 ? view_[size_t(pos_)] : -1;
  rebuildView();
  int p = cur >= 0 ? findPos(cur) : -1;
  if (p < 0) p = view_.empty() ? -1 : 0;
  // The cursor at position 3 on row 10, with row 10 at position 1 after filtering, counts as
  // moved.
  const bool moved = p != pos_ || cur < 0 || (p >= 0 && view_[size_t(p)] != cur);
  pos_ = p;
  bof_ = eof_ = view_.empty();
  notifyReset();
  if (moved) emit afterScroll();
}

// --------------------------------------------------------------- searching

namespace {

// One matcher per searched field. null searches for a null value, s holds the text sought, and num
// holds the converted key for non-text fields.
struct Matcher {
  int field;
  bool text;
  bool null;
  QString s;
  double num;
  // answers by the text's data pointer: texts fetched alike share it
  std::vector<std::pair<const void*, bool>> memo;
};

}  // namespace

bool ClientDataSet::locate(const QString& fields, const QVariantList& values,
                           LocateOptions options) {
  checkActive();
  checkBrowseMode();
  const std::vector<int> fs = sortFieldsOf(fields);
  if (fs.empty() || int(fs.size()) != values.size())
    throw DataSetError(QStringLiteral("%1: a keresett mezők (%2) és értékek száma eltér")
                           .arg(objectName(), fields));
  std::vector<Matcher> ms;
  for (size_t i = 0; i < fs.size(); ++i) {
    Matcher m;
    m.field = fs[i];
    const FieldType t = fields_[size_t(fs[i])].type;
    m.text = t == FieldType::Text;
    m.null = isNullValue(values[int(i)]);
    m.num = 0;
    if (!m.null) {
      if (m.text) {
        m.s = values[int(i)].toString();
        // A 4096-slot table indexed by pointer bits; a new text landing on a taken slot overwrites
        // it.
        m.memo.assign(4096, {nullptr, false});
      } else {
        QVariant conv;
        try {
          conv = convertForField(fs[i], values[int(i)]);
        } catch (const DataSetError&) {
          return false;  // a value of the wrong kind matches nothing
        }
        m.num = numericKey(conv, t);
      }
    }
    ms.push_back(m);
  }
  const Qt::CaseSensitivity cs = options.caseInsensitive ? Qt::CaseInsensitive : Qt::CaseSensitive;
  for (size_t p = 0; p < view_.size(); ++p) {
    const QVariant* row = rowPtr(view_[p]);
    bool ok = true;
    for (Matcher& m : ms) {
      const QVariant& v = row[m.field];
      const bool vn = isNullValue(v);
      // A null matches only a null.
      if (m.null || vn) {
        ok = m.null && vn;
      } else if (m.text) {
        const QString* sp = textOf(v);
        if (sp && !sp->isEmpty()) {
          // Slot index from pointer bits 4 to 15: a pointer 0x1230 lands in slot 0x123.
          auto& slot = m.memo[(quintptr(sp->constData()) >> 4) & 4095];
          if (slot.first == sp->constData()) {
            ok = slot.second;
          } else {
            ok = options.partialKey ? sp->startsWith(m.s, cs) : sp->compare(m.s, cs) == 0;
            slot = {sp->constData(), ok};
          }
        } else {
          // Empty texts and non-string values are compared through their string form, without the
          // memo.
          const QString s = v.toString();
          ok = options.partialKey ? s.startsWith(m.s, cs) : s.compare(m.s, cs) == 0;
        }
      } else {
        // Non-text values match by equal numeric keys.
        ok = numericKey(v, fields_[size_t(m.field)].type) == m.num;
      }
      if (!ok) break;
    }
    if (ok) {
      bof_ = eof_ = false;
      // The search runs in view order, so it finds the first match under the current order and
      // filter.
      setPos(int(p));
      return true;
    }
  }
  return false;
}

// Joins the keyText of each sought value with a separator character and compares that string with
// the same join over each visible row. A count mismatch returns a null QVariant instead of
// throwing, and the cursor never moves.
QVariant ClientDataSet::lookup(const QString& keyFields, const QVariantList& values,
                               const QString& resultField) {
  checkActive();
  const int res = fieldIndex(resultField);
  if (res < 0)
    throw DataSetError(QStringLiteral("%1: nincs %2 nevű mező").arg(objectName(), resultField));
  const std::vector<int> fs = sortFieldsOf(keyFields);
  if (int(fs.size()) != values.size()) return QVariant();
  QString key;
  for (size_t k = 0; k < fs.size(); ++k) {
    if (k) key += QChar(0x1f);
    key += keyText(values[int(k)], fields_[size_t(fs[k])].type, false);
  }
  for (int r : view_) {
    const QVariant* row = rowPtr(r);
    QString rk;
    for (size_t k = 0; k < fs.size(); ++k) {
      if (k) rk += QChar(0x1f);
      rk += keyText(row[fs[k]], fields_[size_t(fs[k])].type, false);
    }
    if (rk == key) return row[res];
  }
  return QVariant();
}

}  // namespace platform
