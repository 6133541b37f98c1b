#pragma once
// What the user is told of an error of the database: the one place that
// gives the errors a clerk can meet their meaning in Hungarian, first,
// with the database's own words kept below it as the detail:
// - the database is read-only;
// - rows another workstation changed or holds at the same moment (update
//   conflict, lock conflict, lock time-out, deadlock);
// - a key that is there already (a PRIMARY or UNIQUE KEY violation);
// - a connection to the database server that broke;
// - a full disk.
// They are recognised by Firebird's own codes where these are known (the
// error codes of a status vector the platform reads itself,
// firebird::FaultOf; the SQLCODE Qt's driver gives as its native error
// code), else by the database's words. Every other error keeps the
// driver's words. A text with a character the database's code page
// (WIN1250) has no place for, such as an emoji or a Chinese letter, which
// the driver reports as "Cannot transliterate character between character
// sets", is said in Hungarian, naming the field: the statement that failed
// and the values bound to it tell which field held such a text (the value
// assigned to a column, INSERT's column list or "COLUMN = ?" in SET or
// WHERE, names that column, by its label when the dataset that wrote it
// has the column).
//
// A text already given its meaning is returned as it is, so the message
// route (uzenet) passes every failure it shows through here.
//
//   err = DatabaseErrorText(query.lastError(), sql, binds, &dataSet);
//   err = DatabaseErrorText(text, sql, params, fault);  // ":NAME"

#include <QString>
#include <QVariantList>

class QSqlError;

namespace platform {

class ClientDataSet;
class SqlParams;

// What an error of the database means to the clerk (see above).
enum class DatabaseFault { Other, ReadOnly, Conflict, DuplicateKey, ConnectionLost, DiskFull };

// By the SQLCODE (0: not known), else by the database's words.
DatabaseFault DatabaseFaultOf(const QString& driverText, int sqlCode = 0);
DatabaseFault DatabaseFaultOf(const QSqlError& error);
// The meaning in Hungarian; empty for Other.
QString DatabaseFaultMeaning(DatabaseFault fault);

// sql with positional placeholders ("?"), values in their order; a fault
// known from the codes of the error, else read from its words.
QString DatabaseErrorText(const QString& driverText, const QString& sql = QString(),
                          const QVariantList& values = {},
                          const ClientDataSet* dataSet = nullptr,
                          DatabaseFault fault = DatabaseFault::Other);
QString DatabaseErrorText(const QSqlError& error, const QString& sql = QString(),
                          const QVariantList& values = {},
                          const ClientDataSet* dataSet = nullptr);
// sql with named parameters (":NAME"), as SqlParams binds them.
QString DatabaseErrorText(const QString& driverText, const QString& sql,
                          const SqlParams& params, DatabaseFault fault = DatabaseFault::Other);

// True for the driver's message of a character the database cannot store.
bool IsUntranslatableTextError(const QString& driverText);

// The Hungarian meanings.
inline constexpr const char* ReadOnlyDatabaseText =
    "Az adatbázis csak olvasható (írásvédett), ezért a változás nem menthető. Kérem, "
    "szóljon a rendszergazdának!";
inline constexpr const char* DuplicateKeyText =
    "Ez az adat (ugyanezzel az azonosítóval vagy kulccsal) már szerepel az adatbázisban, "
    "ezért még egyszer nem menthető.";
inline constexpr const char* DiskFullText =
    "Megtelt a lemez, amelyen az adatbázis van, ezért a változás nem menthető. Kérem, "
    "szóljon a rendszergazdának!";
inline constexpr const char* ConcurrentChangeText =
    "Az adatot ugyanekkor egy másik munkaállomás is módosította vagy éppen módosítja, ezért "
    "ez a mentés nem történt meg. Kérem, próbálja újra!";
inline constexpr const char* ConnectionLostText =
    "Megszakadt a kapcsolat az adatbázissal (a kiszolgáló leállt vagy nem érhető el), "
    "ezért a művelet nem történt meg.";

}  // namespace platform
