/*
 * Turns database errors into messages for the clerk. DatabaseFaultOf sorts an error into a
 * DatabaseFault, first by the SQLCODE and then by matching the driver's words. DatabaseErrorText
 * puts the Hungarian meaning of a known fault in front of the driver's words, and returns a text
 * that already starts with a meaning unchanged. For a transliteration error, it finds which bound
 * string values cannot be encoded in cp1250. It matches the "?" placeholders of the statement to
 * columns by parsing the SQL, and names those columns by their dataset labels. The SqlParams
 * overload rewrites named parameters into positional values first.
 */
#include "DatabaseError.h"

#include <QRegularExpression>
#include <QSqlError>

#include "ClientDataSet.h"
#include "Cp1250.h"
#include "SqlParams.h"

namespace platform {

namespace {

// Positions of the "?" placeholders of a statement, quoted texts,
// quoted names and comments left out.
QList<qsizetype> Placeholders(const QString& sql) {
  QList<qsizetype> at;
  for (qsizetype i = 0; i < sql.size(); ++i) {
    const QChar c = sql[i];
    if (c == u'\'' || c == u'"') {
      // Jumps to the closing quote. A doubled quote such as 'it''s' reads as two quoted runs back
      // to back, with the same result. An unclosed quote ends the scan.
      const qsizetype end = sql.indexOf(c, i + 1);
      if (end < 0) break;
      i = end;
    } else if (c == u'-' && i + 1 < sql.size() && sql[i + 1] == u'-') {
      const qsizetype end = sql.indexOf(u'\n', i);
      if (end < 0) break;
      i = end;
    } else if (c == u'/' && i + 1 < sql.size() && sql[i + 1] == u'*') {
      const qsizetype end = sql.indexOf(QStringLiteral("*/"), i + 2);
      if (end < 0) break;
      // end + 1 lands on the closing "/", and the loop's ++i steps past it.
      i = end + 1;
    } else if (c == u'?') {
      at << i;
    }
  }
  return at;
}

// The items of a comma-separated list, commas inside brackets or quotes
// not counted.
QStringList TopLevelItems(const QString& list) {
  QStringList items;
  int depth = 0;
  QChar quote;
  QString item;
  for (const QChar c : list) {
    if (!quote.isNull()) {
      if (c == quote) quote = QChar();
    } else if (c == u'\'' || c == u'"') {
      quote = c;
    } else if (c == u'(') {
      ++depth;
    } else if (c == u')') {
      --depth;
    } else if (c == u',' && depth == 0) {
      items << item.trimmed();
      item.clear();
      // The separating comma is not added to the next item. For example, "a, f(b,c), 'x,y'" gives
      // "a", "f(b,c)" and "'x,y'".
      continue;
    }
    item += c;
  }
  items << item.trimmed();
  return items;
}

// The column each placeholder is written to or compared with (empty when
// it cannot be told), in the order of the placeholders.
QStringList TargetColumns(const QString& sql) {
  const QList<qsizetype> at = Placeholders(sql);
  // One entry per placeholder, all empty until a column is found for it.
  QStringList columns(at.size());
  static const QRegularExpression insert(
      QStringLiteral("^\\s*INSERT\\s+INTO\\s+\\S+\\s*\\((.*?)\\)\\s*VALUES\\s*\\((.*)\\)\\s*$"),
      QRegularExpression::CaseInsensitiveOption | QRegularExpression::DotMatchesEverythingOption);
  const QRegularExpressionMatch m = insert.match(sql);
  if (m.hasMatch()) {
    const QStringList cols = TopLevelItems(m.captured(1));
    const QStringList values = TopLevelItems(m.captured(2));
    int placeholder = 0;
    for (int k = 0; k < values.size(); ++k) {
      // A VALUES item may hold several placeholders, or none, and the counter moves by that many
      // to stay aligned. Only a bare "?" names its column. For example, columns (A,B,C) with
      // VALUES (?, COALESCE(?,0), ?) give A, empty and C.
      const int here = int(Placeholders(values[k]).size());
      if (values[k] == u"?" && k < cols.size() && placeholder < columns.size())
        columns[placeholder] = cols[k];
      placeholder += here;
    }
    return columns;
  }
  // Otherwise the text before each placeholder must end in a name and a comparison operator. For
  // example, "UPDATE T SET NAME = ?" gives NAME, with the optional double quotes left out of the
  // capture.
  static const QRegularExpression compared(
      QStringLiteral("\"?([A-Za-z_][A-Za-z0-9_$]*)\"?\\s*(?:=|<>|!=|<=|>=|<|>|\\bLIKE\\b|"
                     "\\bCONTAINING\\b|\\bSTARTING\\s+WITH\\b)\\s*$"),
      QRegularExpression::CaseInsensitiveOption);
  for (int i = 0; i < at.size(); ++i) {
    const QRegularExpressionMatch c = compared.match(sql.left(at[i]));
    if (c.hasMatch()) columns[i] = c.captured(1);
  }
  return columns;
}

QString Unquoted(QString name) {
  // Strips the double quotes that a quoted INSERT column name keeps.
  if (name.size() >= 2 && name.front() == u'"' && name.back() == u'"')
    name = name.mid(1, name.size() - 2);
  return name;
}

QString Untranslatable(const QStringList& fields) {
  const QString tail = QStringLiteral(
      "olyan karakter van (például emoji vagy kínai írásjel), amelyet az adatbázis nem tud "
      "tárolni. Kérem, javítsa a szöveget!");
  // With no field known, the message speaks only of the text.
  if (fields.isEmpty()) return QStringLiteral("A szövegben ") + tail;
  QStringList quoted;
  for (const QString& f : fields) quoted << QStringLiteral("„%1”").arg(f);
  // The singular ending is used for one field and the plural for more.
  return QStringLiteral("A(z) %1 %2 ")
             .arg(quoted.join(QStringLiteral(", ")),
                  fields.size() == 1 ? QStringLiteral("mezőben") : QStringLiteral("mezőkben")) +
         tail;
}

}  // namespace

bool IsUntranslatableTextError(const QString& driverText) {
  return driverText.contains(QStringLiteral("Cannot transliterate character"),
                             Qt::CaseInsensitive);
}

DatabaseFault DatabaseFaultOf(const QString& driverText, int sqlCode) {
  switch (sqlCode) {
    // -817 also stands for an update in a read-only transaction (the
    // program's own fault, not the database's state): the words tell.
    case -803: return DatabaseFault::DuplicateKey;  // PRIMARY or UNIQUE KEY, duplicate value
    case -913: return DatabaseFault::Conflict;      // deadlock, update conflict
    default: break;  // -901 and -902 stand for many: the words tell
  }
  // The words of the engine's messages (firebird.msg), one pattern a fault.
  const auto words = [](const char* pattern) {
    return QRegularExpression(QString::fromLatin1(pattern),
                              QRegularExpression::CaseInsensitiveOption);
  };
  // Static, so the patterns are compiled once. They are tried in order and the first match wins,
  // so connection loss is checked ahead of the other faults.
  static const struct {
    DatabaseFault fault;
    QRegularExpression words;
  } patterns[] = {
      {DatabaseFault::ConnectionLost,
       words("Error (reading|writing) data (from|to) the connection|connection shutdown|"
             "Connection lost to database|Unable to complete network request|connection lost|"
             "database .* shutdown|Error while listening for an incoming connection")},
      {DatabaseFault::DiskFull,
       words("No space left on device|not enough space on the disk|disk (is )?full")},
      {DatabaseFault::ReadOnly, words("read-only database")},
      {DatabaseFault::Conflict,
       words("update conflicts with concurrent update|lock conflict on no wait transaction|"
             "lock time-out on wait transaction|\\bdeadlock\\b")},
      {DatabaseFault::DuplicateKey,
       words("violation of PRIMARY or UNIQUE KEY constraint|attempt to store duplicate value")},
  };
  for (const auto& p : patterns)
    if (p.words.match(driverText).hasMatch()) return p.fault;
  return DatabaseFault::Other;
}

DatabaseFault DatabaseFaultOf(const QSqlError& error) {
  bool coded = false;
  // A non-numeric native code counts as 0, leaving only the words to decide.
  const int sqlCode = error.nativeErrorCode().toInt(&coded);
  return DatabaseFaultOf(error.text(), coded ? sqlCode : 0);
}

QString DatabaseFaultMeaning(DatabaseFault fault) {
  switch (fault) {
    case DatabaseFault::ReadOnly: return QString::fromUtf8(ReadOnlyDatabaseText);
    case DatabaseFault::Conflict: return QString::fromUtf8(ConcurrentChangeText);
    case DatabaseFault::DuplicateKey: return QString::fromUtf8(DuplicateKeyText);
    case DatabaseFault::ConnectionLost: return QString::fromUtf8(ConnectionLostText);
    case DatabaseFault::DiskFull: return QString::fromUtf8(DiskFullText);
    case DatabaseFault::Other: break;
  }
  return QString();
}

QString DatabaseErrorText(const QString& driverText, const QString& sql,
                          const QVariantList& values, const ClientDataSet* dataSet,
                          DatabaseFault fault) {
  // Told already (the message route passes every failure through here).
  for (const DatabaseFault f : {DatabaseFault::ReadOnly, DatabaseFault::Conflict,
                                DatabaseFault::DuplicateKey, DatabaseFault::ConnectionLost,
                                DatabaseFault::DiskFull})
    if (driverText.startsWith(DatabaseFaultMeaning(f))) return driverText;
  // A fault the caller already knows from the codes wins. Otherwise the words decide.
  if (fault == DatabaseFault::Other) fault = DatabaseFaultOf(driverText);
  if (fault != DatabaseFault::Other) {
    const QString detail = driverText.trimmed();
    // The meaning comes first, then a blank line, then the driver's words trimmed.
    return detail.isEmpty() ? DatabaseFaultMeaning(fault)
                            : DatabaseFaultMeaning(fault) + QStringLiteral("\n\n") + detail;
  }
  // Any other error keeps the driver's text as it is.
  if (!IsUntranslatableTextError(driverText)) return driverText;
  const QStringList columns = TargetColumns(sql);
  QStringList fields;
  // Values line up with placeholders by position. Values beyond the known placeholders are
  // ignored.
  for (int i = 0; i < values.size() && i < columns.size(); ++i) {
    const QVariant& v = values[i];
    // Only string values that cp1250 cannot encode count. Non-strings and placeholders with no
    // known column are skipped.
    if (columns[i].isEmpty() || v.typeId() != QMetaType::QString ||
        cp1250::canEncode(v.toString()))
      continue;
    QString field = Unquoted(columns[i]);
    if (dataSet) {
      const int f = dataSet->fieldIndex(field);
      // Uses the field's label when the dataset has that column, and the raw column name
      // otherwise.
      if (f >= 0) field = dataSet->fieldDef(f).labelOrName();
    }
    // A column met several times is named once.
    if (!fields.contains(field)) fields << field;
  }
  return Untranslatable(fields);
}

QString DatabaseErrorText(const QSqlError& error, const QString& sql, const QVariantList& values,
                          const ClientDataSet* dataSet) {
  return DatabaseErrorText(error.text(), sql, values, dataSet, DatabaseFaultOf(error));
}

QString DatabaseErrorText(const QString& driverText, const QString& sql,
                          const SqlParams& params, DatabaseFault fault) {
  // Other errors need no SQL parsing, so an empty statement is passed.
  if (!IsUntranslatableTextError(driverText))
    return DatabaseErrorText(driverText, QString(), {}, nullptr, fault);
  // The values are gathered in the order of parsed.names, so they line up with the positional
  // placeholders in parsed.text. No dataset is passed, so fields are named by their columns.
  const ParsedSql parsed = parseNamedParams(sql);
  QVariantList values;
  for (const QString& name : parsed.names) values << params.value(name);
  return DatabaseErrorText(driverText, parsed.text, values);
}

}  // namespace platform
