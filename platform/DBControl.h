#pragma once
// What the data-aware widgets share: how they report a value their field
// refused. A widget catches the dataset layer's DataSetError where the
// user's edit meets the field (a number too large for the column, a date
// that does not read) and hands the message to the handler set here, so
// the program shows it in its own message box. The platform's other
// windows tell the user the same way (a save from the report preview that
// failed). Without a handler a plain warning box is shown.

#include <QString>

#include <functional>

class QLineEdit;
class QWidget;

namespace platform {

using DataErrorHandler = std::function<void(QWidget* control, const QString& message)>;

// Sets the handler (an empty one restores the plain warning box); returns
// the one it replaces.
DataErrorHandler setDataErrorHandler(DataErrorHandler handler);

// Reports a refused value on behalf of a control.
void reportDataError(QWidget* control, const QString& message);

// The name the user knows a control by, for messages: its accessible name,
// else the text of the label it is the buddy of (without "&" and a closing
// ":"), else `fallback` (a field's label), else its object name.
QString ControlName(const QWidget* control, const QString& fallback = QString());

// What the user is told of a text longer than its field holds: the
// control's name and the number of characters that fit.
QString TooLongText(const QString& name, int size);

// A plain one-line edit whose text goes into a column of a limited size,
// which the form gives it as its maxLength: instead of cutting what is
// typed or pasted at that size without a word, the edit takes no text
// longer than that (it keeps what it had) and the user is told, as
// RefuseTooLongEdit does. The data-aware edits (DBEdit, DBMemo) do the
// same for their fields' sizes by themselves.
//   RefuseTooLongText(ui->editNev);   // the size set in the .ui file
void RefuseTooLongText(QLineEdit* edit);

// The size a text edit refuses texts beyond (RefuseTooLongText, DBEdit,
// DBMemo); 0 when it has none. The edits note it with SetTextLimit, a
// data-aware edit with its field's label, by which the messages call the
// edit when it has no name of its own (see ControlName).
int TextLimit(const QWidget* edit);
void SetTextLimit(QWidget* edit, int limit, const QString& fieldLabel = QString());

// The one rule for a text longer than the column it goes into, whoever
// puts it there (the user typing or pasting, or the program filling an
// edit from elsewhere: a file's name, an installed printer's name, a
// register's row): it is refused as a whole, never cut, and the user is
// told which field it is and how many characters fit.
//
// Whether a text of `length` characters fits the control's limit
// (TextLimit; a control without one takes any text).
bool TextFits(const QWidget* control, qsizetype length);
// Tells the user, through reportDataError, that a text does not fit the
// control: TooLongText with the control's name (ControlName) and limit.
void ReportTooLongText(QWidget* control);
// Both for a text the program itself is about to put into the control (or
// into the field it shows): true when it fits; otherwise the user is told
// and false, and the caller leaves the control as it is.
//   if (platform::TextFitsOrTell(ui->editNev, name)) ui->editNev->setText(name);
bool TextFitsOrTell(QWidget* control, const QString& text);
// The user's edit of a line edit that made its text (`text`) longer than
// the limit: the edit shows `before` again, the cursor where the refused
// input began, and the user is told. False, with nothing done, when the
// text fits.
bool RefuseTooLongEdit(QLineEdit* edit, const QString& text, const QString& before);

}  // namespace platform
