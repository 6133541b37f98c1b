/*
 * Turns ":NAME" references into positional "?" placeholders and binds them from an SqlParams list.
 * parseNamedParams walks the statement once, copying quoted text and comments unchanged and
 * recording each name in placeholder order. prepareWithParams and Statement prepare the rewritten
 * text. bindByName then looks up each recorded name without regard to case and binds bindValue's
 * result at that position, so a name used twice is bound twice with the same value. Statement
 * keeps the names from prepare so that exec can bind new values without parsing again.
 */
#include "SqlParams.h"

#include <QSqlError>

namespace platform {

SqlParams::SqlParams(std::initializer_list<SqlParam> list) : items_(list) {}

// An existing parameter keeps its declared type when type is UnknownType, and only its value is
// replaced: set("p", 5, QMetaType::Int) then set("P", QVariant()) leaves one entry, of type Int,
// with a null value.
SqlParams& SqlParams::set(const QString& name, const QVariant& value,
                          QMetaType::Type type) {
  SqlParam* p = find(name);
  if (!p) {
    items_.append(SqlParam{name, type, value});
    return *this;
  }
  if (type != QMetaType::UnknownType) p->type = type;
  p->value = value;
  return *this;
}

// A linear search where the first match wins; the initializer-list constructor does not merge
// duplicates, so a later duplicate name is never found.
const SqlParam* SqlParams::find(const QString& name) const {
  for (const auto& p : items_)
    if (p.name.compare(name, Qt::CaseInsensitive) == 0) return &p;
  return nullptr;
}

SqlParam* SqlParams::find(const QString& name) {
  for (auto& p : items_)
    if (p.name.compare(name, Qt::CaseInsensitive) == 0) return &p;
  return nullptr;
}

bool SqlParams::contains(const QString& name) const { return find(name); }

QVariant SqlParams::value(const QString& name) const {
  const SqlParam* p = find(name);
  return p ? p->value : QVariant();
}

static bool isNameStart(QChar c) { return c.isLetter() || c == u'_'; }
static bool isNameChar(QChar c) {
  return c.isLetterOrNumber() || c == u'_' || c == u'$';
}

ParsedSql parseNamedParams(const QString& sql) {
  ParsedSql out;
  out.text.reserve(sql.size());
  const qsizetype n = sql.size();
  qsizetype i = 0;
  while (i < n) {
    const QChar c = sql[i];
    if (c == u'\'' || c == u'"') {
      // quoted literal or identifier; a doubled quote stays inside
      const QChar q = c;
      out.text += c;
      ++i;
      while (i < n) {
        out.text += sql[i];
        if (sql[i] == q) {
          if (i + 1 < n && sql[i + 1] == q) {
            out.text += sql[i + 1];
            i += 2;
            continue;
          }
          ++i;
          break;
        }
        ++i;
      }
      continue;
    }
    if (c == u'-' && i + 1 < n && sql[i + 1] == u'-') {
      while (i < n && sql[i] != u'\n') out.text += sql[i++];
      continue;
    }
    if (c == u'/' && i + 1 < n && sql[i + 1] == u'*') {
      const qsizetype end = sql.indexOf(QStringLiteral("*/"), i + 2);
      const qsizetype stop = end < 0 ? n : end + 2;
      out.text += sql.mid(i, stop - i);
      i = stop;
      continue;
    }
    // A colon starts a name only when a letter or underscore follows it and no name character
    // precedes it, so "ABC:D" stays as written while "= :D" becomes "= ?".
    if (c == u':' && i + 1 < n && isNameStart(sql[i + 1]) &&
        (i == 0 || !isNameChar(sql[i - 1]))) {
      qsizetype j = i + 1;
      while (j < n && isNameChar(sql[j])) ++j;
      out.names.append(sql.mid(i + 1, j - i - 1).toUpper());
      out.text += u'?';
      i = j;
      continue;
    }
    out.text += c;
    ++i;
  }
  return out;
}

QStringList paramNames(const QString& sql) {
  QStringList names;
  for (const QString& n : parseNamedParams(sql).names)
    if (!names.contains(n)) names.append(n);
  return names;
}

QStringList unknownParams(const QString& sql, const SqlParams& params) {
  QStringList out;
  for (const QString& n : paramNames(sql))
    if (!params.contains(n)) out.append(n);
  return out;
}

// A null or invalid value becomes a null QVariant of the declared type, or of the value's own type
// when none is declared; declared Int with no value binds a null Int. A set value of another type
// is converted to the declared one, and is kept as it is when the conversion fails.
QVariant bindValue(const SqlParam* p) {
  if (!p) return QVariant();
  if (p->value.isNull() || !p->value.isValid()) {
    QMetaType::Type t = p->type;
    if (t == QMetaType::UnknownType && p->value.isValid())
      t = static_cast<QMetaType::Type>(p->value.metaType().id());
    if (t == QMetaType::UnknownType) return QVariant();
    return QVariant(QMetaType(t));
  }
  if (p->type != QMetaType::UnknownType &&
      p->value.metaType().id() != p->type) {
    QVariant v = p->value;
    if (v.convert(QMetaType(p->type))) return v;
  }
  return p->value;
}

namespace {

void bindByName(QSqlQuery& query, const QStringList& names, const SqlParams& params) {
  for (int i = 0; i < names.size(); ++i) query.bindValue(i, bindValue(params.find(names[i])));
}

}  // namespace

bool prepareWithParams(QSqlQuery& query, const QString& sql,
                       const SqlParams& params, QString* error) {
  const ParsedSql parsed = parseNamedParams(sql);
  if (!query.prepare(parsed.text)) {
    if (error) *error = query.lastError().text();
    return false;
  }
  bindByName(query, parsed.names, params);
  return true;
}

Statement::Statement(const QSqlDatabase& db) : query_(db) {}

bool Statement::prepare(const QString& sql) {
  const ParsedSql parsed = parseNamedParams(sql);
  names_ = parsed.names;
  return query_.prepare(parsed.text);
}

bool Statement::exec(const SqlParams& params) {
  bindByName(query_, names_, params);
  return query_.exec();
}

std::optional<QVariant> Statement::firstValue() {
  if (!query_.next()) return std::nullopt;
  QVariant v = query_.value(0);
  query_.finish();
  return v;
}

QString Statement::error() const { return query_.lastError().text(); }

}  // namespace platform
