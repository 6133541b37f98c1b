#pragma once
// Named SQL parameters (":NAME") for the Firebird driver.
//
// The Qt driver's own placeholder emulation is case-sensitive and does not
// know Firebird's quoting, so the program turns named parameters into
// positional ones itself: every occurrence of a name gets the same value,
// names match without regard to case, and a colon inside a quoted literal,
// a quoted identifier or a comment is left alone.

#include <QList>
#include <QMetaType>
#include <QSqlDatabase>
#include <QSqlQuery>
#include <QString>
#include <QStringList>
#include <QVariant>

#include <optional>

namespace platform {

struct SqlParam {
  QString name;                 // as declared (compared in upper case)
  QMetaType::Type type = QMetaType::UnknownType;  // for typed NULLs
  QVariant value;               // invalid or null = SQL NULL
};

// An ordered, case-insensitive collection of parameters.
class SqlParams {
 public:
  SqlParams() = default;
  SqlParams(std::initializer_list<SqlParam> list);

  // Declares the parameter when missing and sets its value.
  SqlParams& set(const QString& name, const QVariant& value,
                 QMetaType::Type type = QMetaType::UnknownType);
  bool contains(const QString& name) const;
  QVariant value(const QString& name) const;
  const SqlParam* find(const QString& name) const;
  SqlParam* find(const QString& name);
  const QList<SqlParam>& list() const { return items_; }
  int count() const { return items_.size(); }
  void clear() { items_.clear(); }

 private:
  QList<SqlParam> items_;
};

struct ParsedSql {
  QString text;        // the statement with each ":NAME" replaced by "?"
  QStringList names;   // the names in order of the placeholders, upper case
};

// Scans a statement for ":NAME" references.
ParsedSql parseNamedParams(const QString& sql);

// The distinct parameter names of a statement, upper case, first use first.
QStringList paramNames(const QString& sql);
// The parameters a statement names that params does not hold, as paramNames
// gives them. Binding leaves such a parameter NULL, which the program's own
// statements rely on; for a statement a user wrote, a name the program does
// not supply is a mistake to report (ReadOnlyQuery.h).
QStringList unknownParams(const QString& sql, const SqlParams& params);

// Value to bind for a parameter: NULL of the declared type when unset.
QVariant bindValue(const SqlParam* p);

// Prepares the statement on the query and binds every placeholder from
// params (a missing parameter binds NULL). Returns false with the driver's
// message in *error when preparing fails.
bool prepareWithParams(QSqlQuery& query, const QString& sql,
                       const SqlParams& params, QString* error = nullptr);

// A statement with named parameters, prepared once and run as often as
// needed with other values (the rows of a save, say):
//
//   platform::Statement del(db);
//   if (!del.prepare("DELETE FROM NAPLO WHERE ID_UGYFEL = :P_UGYFEL")) ... del.error();
//   for (int client : clients)
//     if (!del.exec({{"P_UGYFEL", QMetaType::Int, client}})) ... del.error();
class Statement {
 public:
  explicit Statement(const QSqlDatabase& db);

  // False with the driver's message in error() when it cannot be prepared.
  bool prepare(const QString& sql);
  // Binds every placeholder from params by name (a missing one binds NULL)
  // and runs the statement; false with the database's message in error().
  bool exec(const SqlParams& params = {});
  // The first column of the next row, or nothing when there is none; the
  // rest of the result is dropped.
  std::optional<QVariant> firstValue();
  QString error() const;
  // The query, for reading a result row by row.
  QSqlQuery& query() { return query_; }
  void finish() { query_.finish(); }

 private:
  QSqlQuery query_;
  QStringList names_;
};

}  // namespace platform
