#pragma once
// What the data-aware widgets share: how they report a value their field
// refused. A widget catches the dataset layer's DataSetError where the
// user's edit meets the field (a number too large for the column, a date
// that does not read) and hands the message to the handler set here, so
// the program shows it in its own message box. Without a handler a plain
// warning box is shown.

#include <QString>

#include <functional>

class QWidget;

namespace platform {

using DataErrorHandler = std::function<void(QWidget* control, const QString& message)>;

// Sets the handler (an empty one restores the plain warning box); returns
// the one it replaces.
DataErrorHandler setDataErrorHandler(DataErrorHandler handler);

// Reports a refused value on behalf of a control.
void reportDataError(QWidget* control, const QString& message);

}  // namespace platform
