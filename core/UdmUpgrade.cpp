// The schema upgrade of the central data module: the database's version,
// the upgrade scripts compiled into the program and their statements, run
// one by one through ExecSql.

#include "Udm.h"

#include <QDir>
#include <QFile>
#include <QMap>
#include <QRegularExpression>
#include <QSqlError>
#include <QSqlQuery>

int Tdm::SchemaVersion() {
  const int count =
      SelectValue(QStringLiteral("SELECT COUNT(*) FROM RDB$GENERATORS WHERE "
                                 "RDB$GENERATOR_NAME = 'DB_VERSION'"),
                  0)
          .toInt();
  if (count == 0) return 0;
  return SelectValue(QStringLiteral("SELECT GEN_ID(DB_VERSION,0) FROM RDB$DATABASE"), 0)
      .toInt();
}

static QString readResource(const QString& path) {
  QFile f(path);
  if (!f.open(QIODevice::ReadOnly)) return QString();
  return QString::fromUtf8(f.readAll());
}

QString Tdm::UpgradeScript(int step) {
  const QString raw =
      readResource(QStringLiteral(":/upgrade/step%1.sql").arg(step, 2, 10, QLatin1Char('0')));
  // Procedures are kept in files of their own; a step names the ones it
  // writes, "@PROC" for the current text and "@STUB" for the stand-in that
  // an earlier schema can still compile.
  QString out;
  const QStringList lines = raw.split(u'\n');
  for (const QString& line : lines) {
    const QString t = line.trimmed();
    if (t.startsWith(QStringLiteral("@PROC ")) || t.startsWith(QStringLiteral("@STUB "))) {
      const QString name = t.mid(6).trimmed();
      const bool stub = t.startsWith(QStringLiteral("@STUB"));
      out += readResource(QStringLiteral(":/upgrade/procs/%1%2.sql")
                              .arg(name, stub ? QStringLiteral(".stub") : QString()));
      out += u'\n';
    } else {
      out += line;
      out += u'\n';
    }
  }
  return out;
}

void Tdm::databaseAfterConnect() {
  const int before = SchemaVersion();
  UpgradeSchema();
  if (SchemaVersion() == CurrentSchemaVersion) KeepObjectsCurrent();
  if (before != CurrentSchemaVersion && SchemaVersion() == CurrentSchemaVersion &&
      !ExternalFunctionsWork())
    message(QStringLiteral(
        "Az adatbázis-kiszolgáló nem engedi a külső függvények (UDF) használatát, "
        "ezért a gondozási és eseménynapló nem készíthető el. Kérje meg a "
        "rendszergazdát, hogy a kiszolgáló firebird.conf fájljában állítsa be: "
        "UdfAccess = Restrict UDF, majd indítsa újra a kiszolgálót, és "
        "hozza létre újra az adatbázis eljárásait."));
}

void Tdm::UpgradeSchema(int lastStep) {
  int version = SchemaVersion();
  if (version == 0) {
    ExecSql(QStringLiteral("CREATE GENERATOR DB_VERSION"));
    ExecSql(QStringLiteral("SET GENERATOR DB_VERSION TO 1"));
    version = 1;
  }
  for (int k = 1; k <= lastStep && k <= UpgradeSteps; ++k) {
    if (version != k) continue;
    const QString script = UpgradeScript(k);
    if (k == 2)
      ExecSql(script.trimmed());
    else
      ExecScript(script);
    ExecSql(QStringLiteral("SET GENERATOR DB_VERSION TO %1").arg(k + 1));
    version = k + 1;
  }
}

// ------------------------------------------------ objects kept current

static QString normalizedSql(QString s) {
  s.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
  return s.trimmed();
}

QStringList Tdm::OutdatedProcedures() {
  QStringList out;
  const QStringList files =
      QDir(QStringLiteral(":/upgrade/procs")).entryList({QStringLiteral("*.sql")}, QDir::Files);
  for (const QString& file : files) {
    if (file.endsWith(QStringLiteral(".stub.sql"))) continue;
    const QString name = file.chopped(4);
    // The database keeps a procedure's body, the text after its "AS".
    platform::SqlParams params;
    params.set(QStringLiteral("NAME"), name);
    const QVariant stored = SelectValueParams(
        QStringLiteral("SELECT RDB$PROCEDURE_SOURCE FROM RDB$PROCEDURES WHERE "
                       "RDB$PROCEDURE_NAME = :NAME"),
        params, QVariant());
    const QStringList statements = SplitScript(readResource(QStringLiteral(":/upgrade/procs/") + file));
    const QString current = statements.isEmpty() ? QString() : normalizedSql(statements.last());
    const QString body = normalizedSql(stored.toString());
    // A procedure is written again only when this build carries a later
    // revision of it: a text of the same or a later revision (written by
    // this build, or by a later one) is left as it is, so two builds on one
    // database do not write their own texts in turn.
    if (!stored.isNull() && !body.isEmpty() &&
        (current.endsWith(body) || ProcedureRevision(body) >= ProcedureRevision(current)))
      continue;
    out.append(name);
  }
  return out;
}

bool Tdm::IsPlaceholderProcedure(const QString& text) {
  // Comments and blanks left out, the block that the text ends with is the
  // procedure's own (an inner block would be followed by the outer END):
  // a placeholder's is empty or only exits.
  static const QRegularExpression comments(QStringLiteral("/\\*.*?\\*/|--[^\\n]*"),
                                           QRegularExpression::DotMatchesEverythingOption);
  static const QRegularExpression emptyBlock(
      QStringLiteral("(^|\\bAS |; )BEGIN (EXIT; )?END$"),
      QRegularExpression::CaseInsensitiveOption);
  QString s = text;
  s.remove(comments);
  s.replace(u';', QStringLiteral(" ; "));
  s = s.simplified();
  s.replace(QStringLiteral(" ;"), QStringLiteral(";"));
  return emptyBlock.match(s).hasMatch();
}

int Tdm::ProcedureRevision(const QString& text) {
  // A placeholder is older than any real text, whatever mark it carries
  // (those of earlier builds carry none).
  if (IsPlaceholderProcedure(text)) return 0;
  static const QRegularExpression mark(QStringLiteral("/\\*\\s*revision\\s+(\\d+)\\s*\\*/"),
                                       QRegularExpression::CaseInsensitiveOption);
  const QRegularExpressionMatch m = mark.match(text);
  return m.hasMatch() ? m.captured(1).toInt() : 1;
}

QStringList Tdm::MissingIndexes() {
  QStringList out;
  QStringList lines = readResource(QStringLiteral(":/upgrade/indexes.sql")).split(u'\n');
  lines.removeIf([](const QString& l) { return l.trimmed().startsWith(QStringLiteral("--")); });
  for (const QString& statement : SplitScript(lines.join(u'\n'))) {
    // CREATE [UNIQUE] [ASC|DESC] INDEX name ON ...
    const QStringList words = statement.simplified().split(u' ');
    const qsizetype at = words.indexOf(QStringLiteral("INDEX"));
    if (at < 0 || at + 1 >= words.size()) continue;
    platform::SqlParams params;
    params.set(QStringLiteral("NAME"), words[at + 1].toUpper());
    if (SelectValueParams(QStringLiteral("SELECT COUNT(*) FROM RDB$INDICES WHERE "
                                         "RDB$INDEX_NAME = :NAME"),
                          params, 0)
            .toInt() == 0)
      out.append(statement);
  }
  return out;
}

void Tdm::KeepObjectsCurrent() {
  // A database already at the current version gets the procedures and the
  // indexes of this build without a new version number, so workstations
  // still running the previous build go on working with it (and read the
  // same, corrected procedures). It runs before any dataset opens.
  QStringList failed;
  QMap<QString, QString> whyFailed;
  const auto run = [&](const QString& statement, const QString& what) {
    QSqlQuery q(database());
    if (q.exec(statement)) return true;
    whyFailed.insert(what, q.lastError().text());
    return false;
  };
  // A procedure that calls another one that is missing or outdated too
  // fails until that one is written: the failed ones are tried again as
  // long as a round writes something.
  const QStringList outdated = OutdatedProcedures();
  QStringList pending = outdated;
  while (!pending.isEmpty()) {
    QStringList again;
    for (const QString& name : pending) {
      const QStringList statements =
          SplitScript(readResource(QStringLiteral(":/upgrade/procs/%1.sql").arg(name)));
      if (!statements.isEmpty() && !run(statements.last(), name)) again.append(name);
    }
    if (again.size() == pending.size()) break;
    pending = again;
  }
  for (const QString& name : outdated)
    if (pending.contains(name)) failed.append(name + QStringLiteral(": ") + whyFailed.value(name));
  for (const QString& statement : MissingIndexes())
    if (!run(statement, statement))
      failed.append(statement + QStringLiteral(": ") + whyFailed.value(statement));
  if (!failed.isEmpty())
    message(QStringLiteral("Az adatbázis eljárásainak vagy indexeinek frissítése nem sikerült "
                           "(a program a következő indításkor újra megpróbálja):\n") +
            failed.join(u'\n'));
}

bool Tdm::ExternalFunctionsWork() {
  // The library's substr takes the first and the last position.
  QSqlQuery q(database());
  return q.exec(QStringLiteral("SELECT SUBSTR('abcd', 2, 3) FROM RDB$DATABASE")) &&
         q.next() && q.value(0).toString() == QStringLiteral("bc");
}

static QString trimControls(const QString& s) {
  qsizetype b = 0, e = s.size();
  while (b < e && s[b].unicode() <= 32) ++b;
  while (e > b && s[e - 1].unicode() <= 32) --e;
  return s.mid(b, e - b);
}

static void splitInto(const QString& scriptIn, QStringList& out) {
  QString script = scriptIn;
  script.replace(QStringLiteral("SET TERM !! ;"), QStringLiteral("SET TERM !!;"));
  script.replace(QStringLiteral("SET TERM ; !!"), QStringLiteral("SET TERM ;!!"));
  const QString open = QStringLiteral("SET TERM !!;");
  const QString close = QStringLiteral("SET TERM ;!!");
  const qsizetype at = script.indexOf(open);
  QString head, tail;
  if (at >= 0) {
    head = trimControls(script.left(at));
    tail = trimControls(script.mid(at + open.size()));
  } else {
    head = script;
  }
  // The head is cut at every semicolon; the scripts keep semicolons out of
  // the literals of their plain statements.
  QString statement;
  for (QChar c : head) {
    if (c == u';') {
      const QString s = trimControls(statement);
      if (!s.isEmpty()) out.append(s);
      statement.clear();
    } else {
      statement += c;
    }
  }
  const QString last = trimControls(statement);
  if (!last.isEmpty()) out.append(last);

  if (tail.isEmpty()) return;
  // One block: a procedure or trigger ending with "!!".
  const qsizetype end = tail.indexOf(QStringLiteral("!!"));
  const QString block = trimControls(end >= 0 ? tail.left(end) : tail);
  if (!block.isEmpty()) out.append(block);
  const qsizetype restAt = tail.indexOf(close);
  if (restAt >= 0) {
    const QString rest = trimControls(tail.mid(restAt + close.size()));
    if (!rest.isEmpty()) splitInto(rest, out);
  }
}

QStringList Tdm::SplitScript(const QString& script) {
  QStringList out;
  splitInto(script, out);
  return out;
}

void Tdm::ExecScript(const QString& script) {
  for (const QString& statement : SplitScript(script)) ExecSql(statement);
}
