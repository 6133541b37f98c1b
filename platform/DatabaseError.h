#pragma once
// What the user is told of an error of the database. The driver's words
// are kept for most errors; those the user can understand and act on are
// said in Hungarian:
// - a text with a character the database's code page (WIN1250) has no
//   place for, such as an emoji or a Chinese letter, which the driver
//   reports as "Cannot transliterate character between character sets";
// - rows another workstation changed or holds at the same moment (update
//   conflict, lock conflict, lock time-out);
// - a connection to the database server that broke.
//
// The statement that failed and the values bound to it tell which field
// held such a text: the value assigned to a column (INSERT's column list,
// "COLUMN = ?" in SET or WHERE) names that column, by its label when the
// dataset that wrote it has the column.
//
//   err = DatabaseErrorText(query.lastError().text(), sql, binds, &dataSet);
//   err = DatabaseErrorText(query.lastError().text(), sql, params);  // ":NAME"

#include <QString>
#include <QVariantList>

namespace platform {

class ClientDataSet;
class SqlParams;

// sql with positional placeholders ("?"), values in their order.
QString DatabaseErrorText(const QString& driverText, const QString& sql = QString(),
                          const QVariantList& values = {},
                          const ClientDataSet* dataSet = nullptr);
// sql with named parameters (":NAME"), as SqlParams binds them.
QString DatabaseErrorText(const QString& driverText, const QString& sql,
                          const SqlParams& params);

// True for the driver's message of a character the database cannot store.
bool IsUntranslatableTextError(const QString& driverText);

// The Hungarian texts.
inline constexpr const char* ConcurrentChangeText =
    "Az adatot ugyanekkor egy másik munkaállomás is módosította, ezért ez a mentés nem "
    "történt meg. Kérem, próbálja újra!";
inline constexpr const char* ConnectionLostText =
    "Megszakadt a kapcsolat az adatbázissal (a kiszolgáló leállt vagy nem érhető el), "
    "ezért a művelet nem történt meg.";

}  // namespace platform
