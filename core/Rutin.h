#pragma once
// Shared routines of the forms: dates as SQL literals, period bounds,
// month names, hours and minutes, the TAJ check digit, type-ahead search
// text, and values kept under the program's key in the user's settings.

#include <QDate>
#include <QDateTime>
#include <QString>
#include <QVariant>

namespace platform {
class ClientDataSet;
class Transaction;
}

namespace rutin {

// M/D/YYYY without leading zeros: the form the program writes date literals
// in inside SQL texts.
QString DateToSqlText(const QDate& date);

QDate YearStart(const QDate& d);
QDate YearEnd(const QDate& d);
QDate MonthStart(const QDate& d);
QDate MonthEnd(const QDate& d);
QDate WeekStart(const QDate& d);  // Monday
QDate WeekEnd(const QDate& d);    // Sunday
QDateTime WeekStart(const QDateTime& d);  // keeps the time of day
QDateTime WeekEnd(const QDateTime& d);
QDate QuarterStart(const QDate& d);
QDate QuarterEnd(const QDate& d);
QDate HalfYearStart(const QDate& d);
QDate HalfYearEnd(const QDate& d);

// A text from the database (a name the user typed) made the caption of a
// menu item, button, group box or tab, where "&" marks the letter of a
// shortcut and is not shown: every "&" is doubled, so the caption shows
// the text as typed ("Kiss & Nagy") and gets no shortcut from it.
QString CaptionText(const QString& stored);

// "Január" … "December"; empty text outside 1..12.
QString MonthName(int month);

// Whole hours (truncated toward zero) and the rest in minutes, rounded a
// half minute away from zero (the program's one rounding, on the minutes
// in all); 60 minutes carry into the hours.
void SplitHours(double hours, int& wholeHours, int& minutes);

// The Hungarian social-security number: nine digits, the last a check
// digit; every character but 0-9 is ignored.
bool IsValidTaj(const QString& text);

// Search text after a key typed into a list grid: backspace removes the
// last character, tab changes nothing, anything else is appended.
QString TypeAheadText(const QString& current, QChar key);

// Applies the pending changes of a dataset; the changes the database
// refused are cancelled afterwards (the user has been told why).
void ApplyOrCancelUpdates(platform::ClientDataSet& ds);
// Opens a closed dataset, or refreshes an open one.
void OpenOrRefresh(platform::ClientDataSet& ds);
// Ends a read transaction once what it read is in memory (a printout's
// data and pages): commits it. When the database refuses, throws
// platform::DataSetError "Az adatok olvasása nem zárható le: <reason>".
// Nothing for a guard that joined another's transaction.
void EndReading(platform::Transaction& reading);
// The index of a client list for the entry chosen in its "Sorrend" combo:
// 0 name, 1 birth name, 2 mother's name, 3 TAJ number, 4 start of care,
// 5 the register number (textual or numbered, as the options row says;
// none for another stored value). Empty: no index to set.
QString ClientOrderIndex(int order);
// The field a client list's search box looks in for the same entries: the
// name for 0 and 4, the birth name, the mother's name, the TAJ number; for
// 5 NYILVANTARTASI_SZAM or SORSZAM (a number, matched whole), as the
// options row says. Empty: nothing to search.
QString ClientSearchField(int order);
// The index the options row gives a client list (by name for a value
// other than 1 to 4).
QString ClientOptionIndex();
// True when the dataset has a field of that name (case-insensitive).
bool DataSetHasField(const platform::ClientDataSet& ds, const QString& name);

// Values kept for the current user under the program's key; section is a
// path such as "\formGondozasCsoportosNapiAdatlap\Form".
void WriteRegistryValue(const QString& section, const QString& name,
                        const QVariant& value);
QVariant ReadRegistryValue(const QString& section, const QString& name,
                           const QVariant& def);

}  // namespace rutin
