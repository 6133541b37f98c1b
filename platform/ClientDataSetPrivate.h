#pragma once
// Shared by the dataset's units (rows and fields; ordering and search;
// apply): small helpers and the dataset's private caches. Not part of the
// dataset's interface.

#include <QCollator>
#include <QHash>
#include <QString>
#include <QVariant>

#include <algorithm>
#include <limits>
#include <optional>
#include <bit>
#include <thread>
#include <vector>

#include "ClientDataSet.h"
#include "FilterExpr.h"

namespace platform {
namespace detail {

// The sort key of a NULL: before every value.
constexpr double kNullKey = -std::numeric_limits<double>::infinity();

// Texts sort by Hungarian collation, case deciding last.
inline QCollator hungarianCollator() {
  QCollator c(QLocale(QLocale::Hungarian, QLocale::Hungary));
  c.setCaseSensitivity(Qt::CaseSensitive);
  return c;
}

// Equal values, NULLs equal only to NULLs.
inline bool sameValue(const QVariant& a, const QVariant& b) {
  const bool an = isNullValue(a), bn = isNullValue(b);
  if (an || bn) return an == bn;
  return a == b;
}

// The text a value holds without copying it, or nullptr when it holds no text.
inline const QString* textOf(const QVariant& v) {
  if (v.metaType().id() == QMetaType::QString)
    return static_cast<const QString*>(v.constData());
  return nullptr;
}

// Sets a value on scope exit.
template <typename T>
struct Restore {
  T& ref;
  T old;
  Restore(T& r, T v) : ref(r), old(r) { ref = v; }
  ~Restore() { ref = old; }
};

// Large in-memory steps run in up to four parts side by side: how many
// parts for n items (one below minPerPart items a part), and running
// body(begin, end, part) over them. Part i covers [n*i/parts, n*(i+1)/parts).
inline size_t partsFor(size_t n, size_t minPerPart) {
  const size_t hw = std::max(1u, std::thread::hardware_concurrency());
  return std::clamp<size_t>(n / std::max<size_t>(minPerPart, 1), 1, std::min<size_t>(4, hw));
}

template <typename F>
void runParts(size_t n, size_t parts, F body) {
  if (parts <= 1) {
    body(size_t(0), n, size_t(0));
    return;
  }
  std::vector<std::thread> threads;
  for (size_t i = 1; i < parts; ++i)
    threads.emplace_back([&, i] { body(n * i / parts, n * (i + 1) / parts, i); });
  body(size_t(0), n / parts, size_t(0));
  for (auto& t : threads) t.join();
}

// std::sort on up to four threads for arrays of minParallel items or more:
// the parts are sorted side by side and merged.
template <typename T, typename Less>
void parallelSort(std::vector<T>& v, Less less, size_t minParallel = 100000) {
  const size_t n = v.size();
  const unsigned hw = std::max(1u, std::thread::hardware_concurrency());
  const size_t parts = n < minParallel ? 1 : std::min<size_t>(4, hw);
  if (parts <= 1) {
    std::sort(v.begin(), v.end(), less);
    return;
  }
  std::vector<size_t> bounds;
  for (size_t i = 0; i <= parts; ++i) bounds.push_back(n * i / parts);
  std::vector<std::thread> threads;
  for (size_t i = 1; i < parts; ++i)
    threads.emplace_back([&, i] {
      std::sort(v.begin() + ptrdiff_t(bounds[i]), v.begin() + ptrdiff_t(bounds[i + 1]), less);
    });
  std::sort(v.begin(), v.begin() + ptrdiff_t(bounds[1]), less);
  for (auto& t : threads) t.join();
  for (size_t width = 1; width < parts; width *= 2)
    for (size_t i = 0; i + width < parts; i += 2 * width) {
      const size_t hi = std::min(parts, i + 2 * width);
      std::inplace_merge(v.begin() + ptrdiff_t(bounds[i]), v.begin() + ptrdiff_t(bounds[i + width]),
                         v.begin() + ptrdiff_t(bounds[hi]), less);
    }
}

// Sorts positions of the natural order by their key tuples; ties keep the
// natural order. The keys travel with the positions, so comparing touches
// no other memory.
template <size_t NK>
void sortByKeys(const std::vector<const double*>& cols, const std::vector<int>& base,
                std::vector<int>& out) {
  struct Item {
    double k[NK];
    int pos;
  };
  const size_t n = base.size();
  std::vector<Item> items(n);
  for (size_t i = 0; i < n; ++i) {
    for (size_t j = 0; j < NK; ++j) items[i].k[j] = cols[j][size_t(base[i])];
    items[i].pos = int(i);
  }
  auto less = [](const Item& a, const Item& b) {
    for (size_t j = 0; j < NK; ++j) {
      if (a.k[j] < b.k[j]) return true;
      if (b.k[j] < a.k[j]) return false;
    }
    return a.pos < b.pos;
  };
  parallelSort(items, less);
  out.resize(n);
  for (size_t i = 0; i < n; ++i) out[i] = base[size_t(items[i].pos)];
}

// Numbers distinct pointers (the data of texts that share it): an
// open-addressing table that grows as it fills.
class PointerIds {
 public:
  // The number of p; a pointer not seen before gets `next`.
  int findOrAdd(const void* p, int next) {
    if ((count_ + 1) * 2 > slots_.size()) grow();
    size_t i = slotOf(p);
    while (slots_[i].first) {
      if (slots_[i].first == p) return slots_[i].second;
      i = (i + 1) & (slots_.size() - 1);
    }
    slots_[i] = {p, next};
    ++count_;
    return next;
  }

 private:
  size_t slotOf(const void* p) const {
    return size_t((quintptr(p) >> 3) * 0x9E3779B97F4A7C15ull >> shift_);
  }
  void grow() {
    std::vector<std::pair<const void*, int>> old(slots_.empty() ? 1024 : slots_.size() * 2);
    old.swap(slots_);
    shift_ = 64 - unsigned(std::countr_zero(slots_.size()));
    count_ = 0;
    for (const auto& [p, id] : old)
      if (p) {
        size_t i = slotOf(p);
        while (slots_[i].first) i = (i + 1) & (slots_.size() - 1);
        slots_[i] = {p, id};
        ++count_;
      }
  }
  std::vector<std::pair<const void*, int>> slots_;
  unsigned shift_ = 64;
  size_t count_ = 0;
};

}  // namespace detail

// The distinct texts of a sorted text field in Hungarian collation order:
// their collation keys and ranks (ascending; equal keys share a rank). A
// text typed later gets a rank between its neighbours without ranking the
// whole field again.
struct ClientDataSet::TextRanks {
  std::vector<QCollatorSortKey> keys;
  std::vector<double> ranks;
  // The rank of a text, placed between its neighbours when it is new;
  // false when there is no room left between them (then rank all again).
  bool rankOf(const QString& text, double* rank);
};

// Sort keys of a text field: numbers the distinct texts as the rows come
// (by their data pointer: texts fetched alike share it; equal texts that do
// not share it get equal collation keys, hence equal ranks), takes each
// distinct text's collation key, and ranks them. The keys are taken as the
// texts come (beside a fetch, on its helper thread) or all at the end, side
// by side.
struct ClientDataSet::TextKeyBuilder {
  explicit TextKeyBuilder(bool keysAsTheyCome) : keysAsTheyCome_(keysAsTheyCome) {}
  // The value of one row; each row comes once.
  void add(size_t row, const QVariant& v);
  // The rank of each of `rows` rows (-infinity for NULL) and the ranked texts.
  void finish(size_t rows, std::vector<double>& keys, std::unique_ptr<TextRanks>& ranks);

 private:
  bool keysAsTheyCome_;
  std::vector<int> idOf_;          // number of each row's text; -1 NULL
  std::vector<QString> distinct_;
  std::vector<QCollatorSortKey> sortKeys_;  // of distinct_[0 .. size)
  std::optional<QCollator> collator_;
  detail::PointerIds ids_;
  int emptyId_ = -1;
};

struct ClientDataSet::LookupCache {
  bool valid = false;
  QHash<QString, QVariant> map;
  std::vector<int> keysHere;
};

}  // namespace platform
