#pragma once
// What the data-aware widgets share: how they report a value their field
// refused. A widget catches the dataset layer's DataSetError where the
// user's edit meets the field (a number too large for the column, a date
// that does not read) and hands the message to the handler set here, so
// the program shows it in its own message box. The platform's other
// windows tell the user the same way (a save from the report preview that
// failed). Without a handler a plain warning box is shown.

#include <QString>
#include <QVariant>

#include <functional>

class QLineEdit;
class QWidget;

namespace platform {

class Field;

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

// The one rule for a number the user types into a number box (a number
// edit, a one-line edit on a number field): a number beyond what the box's
// range or its field's column holds, a negative number where the box takes
// none, and a text that is no number are refused. The box keeps the text
// as typed, to be corrected, and its field keeps its value; the form names
// the box before it acts on the row (TypedNumbersAccepted,
// core/OkCancel.h), so nothing half typed is saved.
//
// What the user is told, naming the box:
QString NumberTooLargeText(const QString& name, double highest);
// (a lowest of 0: "nem lehet negatív")
QString NumberTooSmallText(const QString& name, double lowest);
QString NotANumberText(const QString& name, const QString& typed);
QString NotAWholeNumberText(const QString& name);

// The numbers a field takes: its column's range (a SMALLINT -32768 to
// 32767, an INTEGER the 32-bit range, a floating column any), from 0 when
// the field takes no negative number. False for a field that holds no
// number.
bool FieldNumberRange(const Field& field, double* lowest, double* highest);

// Reads a text typed for a number field (digits with an optional sign, a
// decimal comma or point, blanks between groups of digits): the refusal,
// with `name` for the box, or empty when the field takes it, *value then
// the number (NULL for an empty text).
QString ReadNumberText(const Field& field, const QString& text, const QString& name,
                       QVariant* value);

// What the user typed into a control and the control did not take: the
// message that names it, kept while the control shows the refused text;
// empty when it holds nothing refused.
void SetRefusedInput(QWidget* control, const QString& message);
QString RefusedInput(const QWidget* control);

}  // namespace platform
