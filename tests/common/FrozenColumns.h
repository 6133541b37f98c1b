#pragma once
// What a grid with fixed (frozen) columns shows as it is scrolled sideways
// step by step, read from its picture (grab()) as the user sees it, the
// fixed columns' view laid over it included.
//
//   const frozencolumns::Walk walk =
//       frozencolumns::WalkSideways(grid, QAbstractSlider::SliderSingleStepAdd);
//   QVERIFY2(walk.faults.isEmpty(), qPrintable(walk.faults.join(u'\n')));
//   QCOMPARE(walk.atEdge, ...);   // the header beside the fixed columns, stop by stop

#include <QAbstractSlider>
#include <QHeaderView>
#include <QImage>
#include <QScrollBar>
#include <QSet>
#include <QStringList>

#include "DBGrid.h"

namespace frozencolumns {

inline QString Label(platform::DBGrid* g, int column) {
  return g->model()->headerData(column, Qt::Horizontal).toString();
}

// The first column right of the fixed ones that shows there, partly or
// whole; -1 when none does.
inline int ColumnAtEdge(platform::DBGrid* g) {
  const int fixed = g->frozenWidth();
  for (int c = g->frozenColumns(); c < g->model()->columnCount(); ++c) {
    if (g->isColumnHidden(c)) continue;
    const int left = g->columnViewportPosition(c);
    if (left + g->columnWidth(c) > fixed) return c;
  }
  return -1;
}

// Whether the column's header label is drawn where the user sees it: the
// grid's picture has the dark strokes of text from the column's left edge
// on, over the label's width (as far as the column and the grid reach).
inline bool LabelShown(platform::DBGrid* g, int column) {
  const QImage picture = g->grab().toImage();
  QHeaderView* header = g->horizontalHeader();
  const QPoint origin = header->mapTo(g, QPoint(0, 0));
  const int left = origin.x() + header->sectionViewportPosition(column);
  const int width = std::min(header->fontMetrics().horizontalAdvance(Label(g, column)) + 4,
                             header->sectionSize(column));
  const int right = std::min(left + width, origin.x() + header->width());
  int ink = 0;
  for (int x = std::max(left, 0); x < right; ++x)
    for (int y = origin.y() + 2; y < origin.y() + header->height() - 2; ++y)
      if (qGray(picture.pixel(x, y)) < 100) ++ink;
  return ink >= 8;
}

struct Walk {
  QStringList atEdge;  // the label of the column beside the fixed ones, stop by stop
  QStringList faults;
};

// Scrolls the grid sideways one stop at a time by `action` (an arrow or a
// page of the scroll bar) until it goes no further, noting at every stop
// the column beside the fixed ones (the first one too) and what is wrong
// there: a column that begins under the fixed ones, so that its label and
// the start of its text are hidden, or its label not drawn. Stepping right
// with the arrow, the columns never beside the fixed ones show whole at
// the far end.
inline Walk WalkSideways(platform::DBGrid* g, QAbstractSlider::SliderAction action) {
  Walk walk;
  QScrollBar* bar = g->horizontalScrollBar();
  const int fixed = g->frozenWidth();
  const auto note = [&] {
    const int c = ColumnAtEdge(g);
    if (c < 0) {
      walk.faults << QStringLiteral("at %1 nothing beside the fixed columns").arg(bar->value());
      return;
    }
    walk.atEdge << Label(g, c);
    const int left = g->columnViewportPosition(c);
    if (left != fixed)
      walk.faults << QStringLiteral("at %1 \"%2\" begins at %3, under the fixed columns (%4)")
                         .arg(bar->value())
                         .arg(Label(g, c))
                         .arg(left)
                         .arg(fixed);
    else if (!LabelShown(g, c))
      walk.faults << QStringLiteral("at %1 the label \"%2\" is not drawn").arg(bar->value()).arg(Label(g, c));
  };
  note();
  for (int i = 0; i < 200; ++i) {
    const int before = bar->value();
    bar->triggerAction(action);
    if (bar->value() == before) break;
    note();
  }
  // at the far end what was never beside the fixed ones shows whole
  if (action == QAbstractSlider::SliderSingleStepAdd) {
    const QSet<QString> seen(walk.atEdge.begin(), walk.atEdge.end());
    for (int c = g->frozenColumns(); c < g->model()->columnCount(); ++c) {
      if (g->isColumnHidden(c) || seen.contains(Label(g, c))) continue;
      const int left = g->columnViewportPosition(c);
      if (left < fixed || left + g->columnWidth(c) > g->viewport()->width())
        walk.faults << QStringLiteral("\"%1\" never shows whole").arg(Label(g, c));
    }
  }
  return walk;
}

}  // namespace frozencolumns
