/*
 * Parses and evaluates the expressions written in brackets inside memo texts. compileText splits a
 * text into literal pieces and [..] expressions, and a recursive-descent Parser turns each
 * expression into a Node tree of literals, field and variable references, calls, aggregates and
 * operators. evaluate walks a tree: it asks the Context for fields, variables and aggregates and
 * computes calls and operators itself. Typing is loose: NULL counts as 0 or "", texts convert to
 * numbers, and integer arithmetic stays integral when both sides are. The collect helpers walk
 * trees before evaluation, and errors are ExprError carrying a position in the parsed text.
 */
#include "Expression.h"

#include <QDateTime>

#include <cmath>

#include "Formatter.h"

namespace platform::report::expr {

namespace {

// Identifiers start with a letter or an underscore; digits may follow.
bool isIdentStart(QChar c) { return c.isLetter() || c == u'_'; }
bool isIdentChar(QChar c) { return c.isLetterOrNumber() || c == u'_'; }

// The names are upper case and are matched against the upper-cased identifier, so function names
// ignore case.
const QStringList& functionNames() {
  static const QStringList names = {
      QStringLiteral("IIF"),        QStringLiteral("FORMATFLOAT"),
      QStringLiteral("FORMATDATETIME"), QStringLiteral("TRIM"),
      QStringLiteral("UPPERCASE"),  QStringLiteral("LOWERCASE"),
      QStringLiteral("LENGTH"),     QStringLiteral("COPY"),
      QStringLiteral("POS"),        QStringLiteral("INTTOSTR"),
      QStringLiteral("FLOATTOSTR"), QStringLiteral("DATETOSTR"),
      QStringLiteral("ROUND"),      QStringLiteral("TRUNC"),
      QStringLiteral("ABS"),
  };
  return names;
}

const QStringList& aggregateNames() {
  static const QStringList names = {QStringLiteral("SUM"), QStringLiteral("COUNT"),
                                    QStringLiteral("AVG"), QStringLiteral("MIN"),
                                    QStringLiteral("MAX")};
  return names;
}

// Number of arguments each function takes (min, max).
std::pair<int, int> arity(const QString& f) {
  // Every function not listed takes exactly one argument; parseCall checks the name against
  // functionNames before asking here.
  if (f == u"IIF" || f == u"COPY") return {3, 3};
  if (f == u"FORMATFLOAT" || f == u"FORMATDATETIME" || f == u"POS") return {2, 2};
  if (f == u"ROUND") return {1, 2};
  return {1, 1};
}

class Parser {
 public:
  explicit Parser(const QString& text) : s_(text) {}

  // The whole text must be consumed, so "1 2" throws at the position of "2".
  NodePtr parseAll() {
    NodePtr n = parseOr();
    skipWs();
    if (p_ < s_.size())
      throw ExprError(QStringLiteral("váratlan karakter: '%1'").arg(s_[p_]), p_);
    return n;
  }

 private:
  void skipWs() {
    while (p_ < s_.size() && s_[p_].isSpace()) ++p_;
  }
  // Skipping whitespace first makes every token check ignore spaces.
  bool peek(QChar c) {
    skipWs();
    return p_ < s_.size() && s_[p_] == c;
  }
  bool eat(QChar c) {
    if (!peek(c)) return false;
    ++p_;
    return true;
  }
  // Operators are matched exactly, with no word boundary, unlike keyword().
  bool eatStr(const char* op) {
    skipWs();
    const QString o = QString::fromLatin1(op);
    if (s_.mid(p_, o.size()) != o) return false;
    p_ += int(o.size());
    return true;
  }
  void expect(QChar c) {
    if (!eat(c))
      throw ExprError(p_ < s_.size()
                          ? QStringLiteral("'%1' hiányzik, helyette: '%2'").arg(c).arg(s_[p_])
                          : QStringLiteral("'%1' hiányzik a kifejezés végén").arg(c),
                      p_);
  }
  // A keyword (and, or, not, div, mod) as a whole word.
  bool keyword(const char* kw) {
    skipWs();
    const QString k = QString::fromLatin1(kw);
    if (s_.mid(p_, k.size()).compare(k, Qt::CaseInsensitive) != 0) return false;
    const int end = p_ + int(k.size());
    // A following letter, digit, underscore or '#' means a longer name, so "order" is not read as
    // "or".
    if (end < s_.size() && (isIdentChar(s_[end]) || s_[end] == u'#')) return false;
    p_ = end;
    return true;
  }

  static NodePtr binary(const QString& op, NodePtr a, NodePtr b) {
    auto n = std::make_shared<Node>();
    n->kind = Node::Kind::Binary;
    n->op = op;
    n->args = {std::move(a), std::move(b)};
    return n;
  }

  // Precedence from loosest to tightest runs or, and, not, comparison, + and -, then * / div mod,
  // then unary and primary. The loops make operators left-associative, so a - b - c is (a - b) -
  // c.
  NodePtr parseOr() {
    NodePtr left = parseAnd();
    while (keyword("or")) left = binary(QStringLiteral("or"), left, parseAnd());
    return left;
  }
  NodePtr parseAnd() {
    NodePtr left = parseNot();
    while (keyword("and")) left = binary(QStringLiteral("and"), left, parseNot());
    return left;
  }
  NodePtr parseNot() {
    if (keyword("not")) {
      auto n = std::make_shared<Node>();
      n->kind = Node::Kind::Unary;
      n->op = QStringLiteral("not");
      n->args = {parseNot()};
      return n;
    }
    return parseCmp();
  }
  // The two-character operators are tried first, so "<=" is not read as "<" followed by "=". Only
  // one comparison is taken: in "a < b < c" the second "<" is left over and rejected as
  // unexpected.
  NodePtr parseCmp() {
    NodePtr left = parseAdd();
    static const char* ops[] = {"<=", ">=", "<>", "=", "<", ">"};
    for (const char* op : ops) {
      if (eatStr(op)) return binary(QString::fromLatin1(op), left, parseAdd());
    }
    return left;
  }
  NodePtr parseAdd() {
    NodePtr left = parseMul();
    for (;;) {
      if (eat(u'+')) left = binary(QStringLiteral("+"), left, parseMul());
      else if (eat(u'-')) left = binary(QStringLiteral("-"), left, parseMul());
      else return left;
    }
  }
  NodePtr parseMul() {
    NodePtr left = parseUnary();
    for (;;) {
      if (eat(u'*')) left = binary(QStringLiteral("*"), left, parseUnary());
      else if (eat(u'/')) left = binary(QStringLiteral("/"), left, parseUnary());
      else if (keyword("div")) left = binary(QStringLiteral("div"), left, parseUnary());
      else if (keyword("mod")) left = binary(QStringLiteral("mod"), left, parseUnary());
      else return left;
    }
  }
  // Unary minus binds tighter than * so -2*3 is (-2)*3, while a unary plus is just skipped.
  NodePtr parseUnary() {
    if (eat(u'-')) {
      auto n = std::make_shared<Node>();
      n->kind = Node::Kind::Unary;
      n->op = QStringLiteral("-");
      n->args = {parseUnary()};
      return n;
    }
    if (eat(u'+')) return parseUnary();
    return parsePrimary();
  }

  // Called at the opening quote, either kind. A doubled quote yields one, so 'it''s' reads it's. A
  // text without its closing quote throws at the opening position.
  QString readQuoted() {
    const QChar q = s_[p_];
    const int start = p_;
    ++p_;
    QString out;
    for (;;) {
      if (p_ >= s_.size()) throw ExprError(QStringLiteral("lezáratlan idézőjel"), start);
      if (s_[p_] == q) {
        if (p_ + 1 < s_.size() && s_[p_ + 1] == q) {
          out += q;
          p_ += 2;
          continue;
        }
        ++p_;
        return out;
      }
      out += s_[p_++];
    }
  }

  QString readIdent() {
    const int start = p_;
    while (p_ < s_.size() && isIdentChar(s_[p_])) ++p_;
    if (p_ < s_.size() && s_[p_] == u'#') ++p_;  // Page#, TotalPages#, Line#
    return s_.mid(start, p_ - start);
  }

  static NodePtr literal(const QVariant& v) {
    auto n = std::make_shared<Node>();
    n->kind = Node::Kind::Literal;
    n->literal = v;
    return n;
  }

  // A reference: dataset."field", dataset.field or a variable name.
  static NodePtr reference(const QString& text, int pos) {
    const QString t = text.trimmed();
    // the dot that separates the dataset from the field
    int dot = -1;
    QChar quote;
    for (int i = 0; i < t.size(); ++i) {
      const QChar c = t[i];
      if (!quote.isNull()) {
        if (c == quote) quote = QChar();
      } else if (c == u'"' || c == u'\'') {
        quote = c;
      } else if (c == u'.') {
        dot = i;
        break;
      }
    }
    auto n = std::make_shared<Node>();
    if (dot > 0) {
      // Matching quotes around the field are removed, so <Orders."Net Price"> names the dataset
      // Orders and the field Net Price.
      QString field = t.mid(dot + 1).trimmed();
      if (field.size() >= 2 && (field.front() == u'"' || field.front() == u'\'') &&
          field.back() == field.front())
        field = field.mid(1, field.size() - 2);
      const QString ds = t.left(dot).trimmed();
      if (ds.isEmpty() || field.isEmpty())
        throw ExprError(QStringLiteral("hibás mezőhivatkozás: %1").arg(text), pos);
      n->kind = Node::Kind::Field;
      n->name = ds;
      n->field = field;
    } else {
      if (t.isEmpty()) throw ExprError(QStringLiteral("üres hivatkozás"), pos);
      n->kind = Node::Kind::Variable;
      n->name = t;
    }
    return n;
  }

  NodePtr parsePrimary() {
    skipWs();
    if (p_ >= s_.size()) throw ExprError(QStringLiteral("a kifejezés hiányos"), p_);
    const QChar c = s_[p_];
    if (c == u'(') {
      ++p_;
      NodePtr n = parseOr();
      expect(u')');
      return n;
    }
    // Digits alone give a qlonglong literal and digits with a fraction a double, so 42 is integral
    // and 3.14 is not. A point counts only when a digit follows it, and a sign is left to
    // parseUnary.
    if (c.isDigit()) {
      const int start = p_;
      while (p_ < s_.size() && s_[p_].isDigit()) ++p_;
      if (p_ + 1 < s_.size() && s_[p_] == u'.' && s_[p_ + 1].isDigit()) {
        ++p_;
        while (p_ < s_.size() && s_[p_].isDigit()) ++p_;
      }
      const QString num = s_.mid(start, p_ - start);
      if (num.contains(u'.')) return literal(num.toDouble());
      return literal(num.toLongLong());
    }
    if (c == u'\'' || c == u'"') return literal(readQuoted());
    // A '<' in operand position opens a reference that ends at the first '>' outside quotes, so a
    // quoted field name may contain '>'.
    if (c == u'<') {
      const int start = p_;
      ++p_;
      QChar quote;
      int end = -1;
      for (int i = p_; i < s_.size(); ++i) {
        const QChar d = s_[i];
        if (!quote.isNull()) {
          if (d == quote) quote = QChar();
        } else if (d == u'"' || d == u'\'') {
          quote = d;
        } else if (d == u'>') {
          end = i;
          break;
        }
      }
      if (end < 0) throw ExprError(QStringLiteral("lezáratlan '<' hivatkozás"), start);
      NodePtr n = reference(s_.mid(p_, end - p_), start);
      p_ = end + 1;
      return n;
    }
    if (isIdentStart(c)) {
      const int start = p_;
      const QString ident = readIdent();
      const QString upper = ident.toUpper();
      // A name followed by '(' is a call, unless the name ends in '#'; the call name is passed
      // upper-cased.
      if (!ident.endsWith(u'#') && peek(u'(')) return parseCall(upper, start);
      // The name.field form; the field may be quoted or a plain identifier.
      if (peek(u'.')) {
        ++p_;
        skipWs();
        QString field;
        if (p_ < s_.size() && (s_[p_] == u'"' || s_[p_] == u'\'')) field = readQuoted();
        else if (p_ < s_.size() && isIdentStart(s_[p_])) field = readIdent();
        else throw ExprError(QStringLiteral("mezőnév hiányzik"), p_);
        auto n = std::make_shared<Node>();
        n->kind = Node::Kind::Field;
        n->name = ident;
        n->field = field;
        return n;
      }
      // TRUE and FALSE ignore case; any other name becomes a variable with its spelling as
      // written.
      if (upper == u"TRUE") return literal(true);
      if (upper == u"FALSE") return literal(false);
      auto n = std::make_shared<Node>();
      n->kind = Node::Kind::Variable;
      n->name = ident;
      return n;
    }
    throw ExprError(QStringLiteral("váratlan karakter: '%1'").arg(c), p_);
  }

  // Aggregate names are checked before function names. COUNT takes no argument or one band name,
  // while the other aggregates take an expression and an optional band name. The band argument
  // must have parsed as a bare Variable; it moves into bandName and is removed from args. For
  // example SUM(<Items.Price>, MasterData) keeps one argument and the band name MasterData.
  NodePtr parseCall(const QString& fn, int start) {
    expect(u'(');
    std::vector<NodePtr> args;
    if (!eat(u')')) {
      do {
        args.push_back(parseOr());
      } while (eat(u','));
      expect(u')');
    }
    auto n = std::make_shared<Node>();
    if (aggregateNames().contains(fn)) {
      n->kind = Node::Kind::Aggregate;
      n->name = fn;
      // COUNT(Band) and SUM(expr, Band): the band is a bare name
      const bool count = fn == u"COUNT";
      const size_t bandArg = count ? 0 : 1;
      if (args.size() > bandArg + 1 || (!count && args.empty()))
        throw ExprError(QStringLiteral("%1: hibás paraméterszám").arg(fn), start);
      if (args.size() == bandArg + 1) {
        if (args[bandArg]->kind != Node::Kind::Variable)
          throw ExprError(QStringLiteral("%1: a második paraméter egy adatsáv neve").arg(fn),
                          start);
        n->bandName = args[bandArg]->name;
        args.pop_back();
      }
      n->args = std::move(args);
      return n;
    }
    if (!functionNames().contains(fn))
      throw ExprError(QStringLiteral("ismeretlen függvény: %1").arg(fn), start);
    const auto [lo, hi] = arity(fn);
    if (int(args.size()) < lo || int(args.size()) > hi)
      throw ExprError(QStringLiteral("%1: hibás paraméterszám").arg(fn), start);
    n->kind = Node::Kind::Call;
    n->name = fn;
    n->args = std::move(args);
    return n;
  }

  QString s_;
  int p_ = 0;
};

// A date becomes its midnight and a time is put on 1899-12-30. A number counts days from that date
// with its fraction as the time of day, so 1.5 gives 1899-12-31 12:00. Anything else is read as a
// date literal, and a text that is no date gives an invalid QDateTime.
QDateTime toDateTime(const QVariant& v) {
  switch (v.metaType().id()) {
    case QMetaType::QDate: return QDateTime(v.toDate(), QTime(0, 0));
    case QMetaType::QDateTime: return v.toDateTime();
    case QMetaType::QTime: return QDateTime(QDate(1899, 12, 30), v.toTime());
    default: break;
  }
  if (isNumeric(v))  // days since the zero date, as the original platform counts
    return QDateTime(QDate(1899, 12, 30), QTime(0, 0))
        .addMSecs(qint64(std::llround(toNumber(v) * 86400000.0)));
  const QDate d = formatter::parseDateLiteral(v.toString());
  return d.isValid() ? QDateTime(d, QTime(0, 0)) : QDateTime();
}

// Returns -1, 0 or 1. When one side is NULL, NULL against 5 gives -1 (0 < 5), NULL against ""
// gives 0 and NULL against "a" gives -1. Otherwise two numbers compare numerically and two
// date-like values by time. Any other pair compares by display text, case-sensitively.
int compareValuesImpl(const QVariant& a, const QVariant& b) {
  const bool an = isNull(a), bn = isNull(b);
  if (an || bn) {
    if (an && bn) return 0;
    // NULL against a number counts as 0, against a text as ""
    if (isNumeric(an ? b : a)) {
      const double x = an ? 0 : toNumber(a), y = bn ? 0 : toNumber(b);
      return x < y ? -1 : (x > y ? 1 : 0);
    }
    return an ? (toText(b).isEmpty() ? 0 : -1) : (toText(a).isEmpty() ? 0 : 1);
  }
  if (isNumeric(a) && isNumeric(b)) {
    const double x = toNumber(a), y = toNumber(b);
    return x < y ? -1 : (x > y ? 1 : 0);
  }
  if (isDateLike(a) && isDateLike(b)) {
    const QDateTime x = toDateTime(a), y = toDateTime(b);
    return x < y ? -1 : (x > y ? 1 : 0);
  }
  const int c = QString::compare(toText(a), toText(b));
  return c < 0 ? -1 : (c > 0 ? 1 : 0);
}

// IIF evaluates only the branch it chooses, so the other branch's fields and aggregates are never
// asked for. Every other function evaluates all its arguments first. The parser has already
// checked the argument counts, so the fixed indices are in range.
Value callFunction(const Node& n, Context& ctx) {
  const QString& f = n.name;
  if (f == u"IIF")
    return toBool(evaluate(*n.args[0], ctx).v) ? evaluate(*n.args[1], ctx)
                                               : evaluate(*n.args[2], ctx);
  std::vector<QVariant> a;
  a.reserve(n.args.size());
  for (const NodePtr& arg : n.args) a.push_back(evaluate(*arg, ctx).v);
  if (f == u"FORMATFLOAT") return QVariant(formatter::formatFloat(toText(a[0]), toNumber(a[1])));
  if (f == u"FORMATDATETIME") {
    if (isNull(a[1])) return QVariant(QString());
    return QVariant(formatter::formatDateTime(toText(a[0]), toDateTime(a[1])));
  }
  if (f == u"TRIM") return QVariant(toText(a[0]).trimmed());
  if (f == u"UPPERCASE") return QVariant(toText(a[0]).toUpper());
  if (f == u"LOWERCASE") return QVariant(toText(a[0]).toLower());
  if (f == u"LENGTH") return QVariant(qlonglong(toText(a[0]).size()));
  if (f == u"COPY") {
    const QString s = toText(a[0]);
    // Positions count from 1: COPY('abcdef', 2, 3) gives "bcd". A start below 1 or past the end,
    // or a count of 0 or less, gives an empty text, and a count past the end is shortened.
    const qlonglong from = qlonglong(toNumber(a[1])), count = qlonglong(toNumber(a[2]));
    if (from < 1 || count <= 0 || from > s.size()) return QVariant(QString());
    return QVariant(s.mid(from - 1, count));
  }
  // The position counts from 1, and 0 means not found: POS('c', 'abc') gives 3.
  if (f == u"POS") return QVariant(qlonglong(toText(a[1]).indexOf(toText(a[0])) + 1));
  // Truncates toward zero, so -2.7 gives "-2".
  if (f == u"INTTOSTR") return QVariant(QString::number(qlonglong(std::trunc(toNumber(a[0])))));
  if (f == u"FLOATTOSTR") return QVariant(formatter::floatToText(toNumber(a[0])));
  if (f == u"DATETOSTR") {
    if (isNull(a[0])) return QVariant(QString());
    return QVariant(formatter::formatDate(formatter::shortDateFormat(), toDateTime(a[0]).date()));
  }
  if (f == u"ROUND") {
    const int decimals = a.size() > 1 ? int(toNumber(a[1])) : 0;
    const double r = formatter::roundHalfAway(toNumber(a[0]), decimals);
    // With zero or negative decimals the rounded result is returned as an integer, otherwise as a
    // double.
    if (decimals <= 0) return QVariant(qlonglong(r));
    return QVariant(r);
  }
  if (f == u"TRUNC") return QVariant(qlonglong(std::trunc(toNumber(a[0]))));
  if (f == u"ABS") {
    // Integer inputs keep their integer type; everything else becomes a double.
    if (a[0].metaType().id() == QMetaType::LongLong || a[0].metaType().id() == QMetaType::Int)
      return QVariant(qAbs(a[0].toLongLong()));
    return QVariant(std::fabs(toNumber(a[0])));
  }
  throw ExprError(QStringLiteral("ismeretlen függvény: %1").arg(f));
}

// Unlike isNumeric it leaves out Double and Float, so arithmetic can stay integral.
bool isIntegral(const QVariant& v) {
  switch (v.metaType().id()) {
    case QMetaType::Int:
    case QMetaType::UInt:
    case QMetaType::Short:
    case QMetaType::UShort:
    case QMetaType::LongLong:
    case QMetaType::ULongLong:
      return true;
    default:
      return false;
  }
}

}  // namespace

bool isNull(const QVariant& v) { return !v.isValid() || v.isNull(); }

int compare(const QVariant& a, const QVariant& b) { return compareValuesImpl(a, b); }

bool isNumeric(const QVariant& v) {
  switch (v.metaType().id()) {
    case QMetaType::Int:
    case QMetaType::UInt:
    case QMetaType::Short:
    case QMetaType::UShort:
    case QMetaType::LongLong:
    case QMetaType::ULongLong:
    case QMetaType::Double:
    case QMetaType::Float:
      return true;
    default:
      return false;
  }
}

bool isDateLike(const QVariant& v) {
  const int t = v.metaType().id();
  return t == QMetaType::QDate || t == QMetaType::QDateTime || t == QMetaType::QTime;
}

// NULL gives 0, true 1 and false 0. Dates give days since 1899-12-30, the reverse of toDateTime.
// Text loses its spaces and no-break spaces and a comma becomes a point, so "1 234,5" gives
// 1234.5. Text that still does not parse throws ExprError.
double toNumber(const QVariant& v) {
  if (isNull(v)) return 0;
  if (isNumeric(v)) return v.toDouble();
  if (v.metaType().id() == QMetaType::Bool) return v.toBool() ? 1 : 0;
  if (isDateLike(v))
    return double(QDateTime(QDate(1899, 12, 30), QTime(0, 0)).msecsTo(toDateTime(v))) /
           86400000.0;
  QString t = v.toString().trimmed();
  t.remove(u' ');
  t.remove(QChar(0x00A0));
  t.replace(u',', u'.');
  bool ok = false;
  const double d = t.toDouble(&ok);
  if (!ok)
    throw ExprError(QStringLiteral("nem szám: '%1'").arg(v.toString()));
  return d;
}

// Texts "true" and "false" ignore case; any other text is true unless it is empty or "0".
bool toBool(const QVariant& v) {
  if (isNull(v)) return false;
  if (v.metaType().id() == QMetaType::Bool) return v.toBool();
  if (isNumeric(v)) return v.toDouble() != 0;
  const QString t = v.toString().trimmed();
  if (t.compare(u"true", Qt::CaseInsensitive) == 0) return true;
  if (t.compare(u"false", Qt::CaseInsensitive) == 0) return false;
  return !t.isEmpty() && t != u"0";
}

QString toText(const QVariant& v) {
  if (isNull(v)) return QString();
  if (v.metaType().id() == QMetaType::QString) return v.toString();
  return formatter::displayText(v);
}

NodePtr parse(const QString& text) { return Parser(text).parseAll(); }

Value evaluate(const Node& n, Context& ctx) {
  switch (n.kind) {
    case Node::Kind::Literal: return Value(n.literal);
    case Node::Kind::Field: return ctx.field(n.name, n.field);
    case Node::Kind::Variable: return ctx.variable(n.name);
    case Node::Kind::Aggregate: return ctx.aggregate(n);
    case Node::Kind::Call: return callFunction(n, ctx);
    case Node::Kind::Unary: {
      const QVariant a = evaluate(*n.args[0], ctx).v;
      if (n.op == u"not") return Value(!toBool(a));
      // Negation keeps integer values integral; anything else becomes a double.
      if (isIntegral(a)) return Value(QVariant(-a.toLongLong()));
      return Value(QVariant(-toNumber(a)));
    }
    case Node::Kind::Binary: break;
  }
  const QString& op = n.op;
  // The right side is evaluated only when the left does not decide, and the result is always a
  // bool.
  if (op == u"and") {
    if (!toBool(evaluate(*n.args[0], ctx).v)) return Value(false);
    return Value(toBool(evaluate(*n.args[1], ctx).v));
  }
  if (op == u"or") {
    if (toBool(evaluate(*n.args[0], ctx).v)) return Value(true);
    return Value(toBool(evaluate(*n.args[1], ctx).v));
  }
  const QVariant a = evaluate(*n.args[0], ctx).v;
  const QVariant b = evaluate(*n.args[1], ctx).v;
  if (op == u"=") return Value(compareValuesImpl(a, b) == 0);
  if (op == u"<>") return Value(compareValuesImpl(a, b) != 0);
  if (op == u"<") return Value(compareValuesImpl(a, b) < 0);
  if (op == u">") return Value(compareValuesImpl(a, b) > 0);
  if (op == u"<=") return Value(compareValuesImpl(a, b) <= 0);
  if (op == u">=") return Value(compareValuesImpl(a, b) >= 0);
  // If either side is a text, + joins the display texts, so 'No. ' + 5 gives "No. 5". Two integral
  // or NULL sides give an integer, so NULL + 3 is 3. Otherwise the result is a double.
  if (op == u"+") {
    const bool text = a.metaType().id() == QMetaType::QString ||
                      b.metaType().id() == QMetaType::QString;
    if (text) return Value(QVariant(toText(a) + toText(b)));
    if ((isIntegral(a) || isNull(a)) && (isIntegral(b) || isNull(b)))
      return Value(QVariant(a.toLongLong() + b.toLongLong()));
    return Value(QVariant(toNumber(a) + toNumber(b)));
  }
  if (op == u"-") {
    if ((isIntegral(a) || isNull(a)) && (isIntegral(b) || isNull(b)))
      return Value(QVariant(a.toLongLong() - b.toLongLong()));
    return Value(QVariant(toNumber(a) - toNumber(b)));
  }
  if (op == u"*") {
    if ((isIntegral(a) || isNull(a)) && (isIntegral(b) || isNull(b)))
      return Value(QVariant(a.toLongLong() * b.toLongLong()));
    return Value(QVariant(toNumber(a) * toNumber(b)));
  }
  // Any other operator is a division; a divisor of 0 throws.
  const double y = toNumber(b);
  if (y == 0) throw ExprError(QStringLiteral("osztás nullával"));
  if (op == u"/") return Value(QVariant(toNumber(a) / y));
  // div and mod truncate both sides first, so 7.9 div 2 gives 3 and 7 mod -2 gives 1. A divisor of
  // 0.5 passes the first check but truncates to 0 and throws here.
  const qlonglong xi = qlonglong(std::trunc(toNumber(a))), yi = qlonglong(std::trunc(y));
  if (yi == 0) throw ExprError(QStringLiteral("osztás nullával"));
  if (op == u"div") return Value(QVariant(xi / yi));
  return Value(QVariant(xi % yi));  // mod
}

// Collects in preorder and does not descend into an aggregate, so only outermost aggregates are
// listed.
void collectAggregates(const NodePtr& node, std::vector<const Node*>& out) {
  if (!node) return;
  if (node->kind == Node::Kind::Aggregate) {
    out.push_back(node.get());
    return;  // an aggregate inside an aggregate is not supported
  }
  for (const NodePtr& a : node->args) collectAggregates(a, out);
}

// Lists each dataset name once, upper-cased and in first-seen order. Names inside aggregate
// arguments are included.
void collectDataSets(const Node& node, QStringList& out) {
  if (node.kind == Node::Kind::Field) {
    const QString up = node.name.toUpper();
    if (!out.contains(up)) out << up;
  }
  for (const NodePtr& a : node.args) collectDataSets(*a, out);
}

// upperName must already be upper case; each node's name is upper-cased before the comparison.
bool usesVariable(const Node& node, const QString& upperName) {
  if (node.kind == Node::Kind::Variable && node.name.toUpper() == upperName) return true;
  for (const NodePtr& a : node.args)
    if (usesVariable(*a, upperName)) return true;
  return false;
}

// For example "Total: [SUM(x)] kg" gives a literal "Total: ", an expression segment holding the
// tree and its source, and a literal " kg". An unmatched '[' throws, and so does a bracket with
// nothing but blanks. A parse error inside a bracket is rethrown with its position moved into the
// whole text.
std::vector<Segment> compileText(const QString& text) {
  std::vector<Segment> out;
  QString literal;
  int i = 0;
  while (i < text.size()) {
    const QChar c = text[i];
    if (c != u'[') {
      literal += c;
      ++i;
      continue;
    }
    // find the matching bracket, skipping quoted strings and nested brackets
    int depth = 0;
    int end = -1;
    QChar quote;
    // The depth starts at 0 and the opening '[' at j = i raises it to 1. The bracket ends where
    // the depth falls back to 0, and brackets inside quotes are not counted.
    for (int j = i; j < text.size(); ++j) {
      const QChar d = text[j];
      if (!quote.isNull()) {
        if (d == quote) quote = QChar();
        continue;
      }
      if (d == u'\'' || d == u'"') quote = d;
      else if (d == u'[') ++depth;
      else if (d == u']' && --depth == 0) {
        end = j;
        break;
      }
    }
    if (end < 0) throw ExprError(QStringLiteral("lezáratlan '['"), i);
    const QString src = text.mid(i + 1, end - i - 1);
    if (src.trimmed().isEmpty()) throw ExprError(QStringLiteral("üres kifejezés: []"), i);
    NodePtr node;
    try {
      node = parse(src);
    } catch (const ExprError& e) {
      throw ExprError(QStringLiteral("[%1]: %2").arg(src, e.message()),
                      i + 1 + std::max(0, e.pos()));
    }
    if (!literal.isEmpty()) {
      out.push_back(Segment{literal, nullptr, QString()});
      literal.clear();
    }
    out.push_back(Segment{QString(), node, src});
    i = end + 1;
  }
  if (!literal.isEmpty()) out.push_back(Segment{literal, nullptr, QString()});
  return out;
}

}  // namespace platform::report::expr
