#include "DBControl.h"

#include <QMessageBox>
#include <QWidget>

namespace platform {

namespace {
DataErrorHandler& handlerSlot() {
  static DataErrorHandler handler;
  return handler;
}
}  // namespace

DataErrorHandler setDataErrorHandler(DataErrorHandler handler) {
  DataErrorHandler old = std::move(handlerSlot());
  handlerSlot() = std::move(handler);
  return old;
}

void reportDataError(QWidget* control, const QString& message) {
  if (const DataErrorHandler& h = handlerSlot()) {
    h(control, message);
    return;
  }
  QMessageBox::warning(control ? control->window() : nullptr, QString(), message);
}

}  // namespace platform
