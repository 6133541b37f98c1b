/*
 * Read-only queries over prepared pages: the texts in item order, page after page, and the items
 * placed from a named template object.
 */
#include "PreparedPage.h"

namespace platform::report {

QStringList PreparedPage::texts() const {
  QStringList out;
  for (const PreparedItem& it : items)
    if (it.kind == PreparedItem::Kind::Text) out << it.text();
  return out;
}

QList<const PreparedItem*> PreparedPage::itemsOf(const QString& objectName) const {
  QList<const PreparedItem*> out;
  // Items of any kind match here, and the pointers point into this page's item list.
  for (const PreparedItem& it : items)
    if (it.objectName.compare(objectName, Qt::CaseInsensitive) == 0) out << &it;
  return out;
}

QStringList allTexts(const PreparedPages& pages) {
  QStringList out;
  for (const PreparedPage& p : pages) out << p.texts();
  return out;
}

}  // namespace platform::report
