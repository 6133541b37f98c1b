#include "FirebirdClient.h"

#include <QSqlDriver>
#include <QVariant>

namespace platform::firebird {

isc_db_handle attachment(const QSqlDatabase& db) {
  if (!db.isOpen() || !db.driver() || db.driverName() != QLatin1String("QIBASE")) return 0;
  const QVariant h = db.driver()->handle();
  if (!h.isValid() || h.metaType() != QMetaType::fromType<isc_db_handle>()) return 0;
  return *static_cast<const isc_db_handle*>(h.constData());
}

QString statusText(const ISC_STATUS* status, const QString& separator) {
  QString text;
  char buf[1024];
  const ISC_STATUS* p = status;
  while (fb_interpret(buf, sizeof buf, &p) > 0) {
    if (!text.isEmpty()) text += separator;
    text += QString::fromUtf8(buf).trimmed();
  }
  return text;
}

}  // namespace platform::firebird
