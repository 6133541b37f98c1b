/*
 * Compiles a filter text into a tree once and evaluates it for each row. The constructor tokenizes
 * the text, then Parser builds Node trees by recursive descent, with OR binding loosest, then AND,
 * then NOT and single comparisons. resolve walks the tree once to turn field names into cell
 * indexes, give every comparison a Number or Text domain and convert the literals to that domain,
 * so matches only reads cells and compares them. Non-text values compare as doubles from
 * numericKey, texts through QString::compare. Every error throws DataSetError carrying the whole
 * filter text.
 */
#include "FilterExpr.h"

#include <QDate>
#include <QDateTime>
#include <QTime>

#include "Formatter.h"

namespace platform::detail {

// A date's key is its Julian day times this value, and a date-time adds its milliseconds since
// midnight, so keys of one day always stay below those of the next.
static constexpr double kMsPerDay = 86400000.0;

double numericKey(const QVariant& v, FieldType type) {
  switch (v.metaType().id()) {
    case QMetaType::Int:
      return *static_cast<const int*>(v.constData());
    case QMetaType::Double:
      return *static_cast<const double*>(v.constData());
    case QMetaType::LongLong:
      return double(*static_cast<const qlonglong*>(v.constData()));
    case QMetaType::QDate:
      return double(static_cast<const QDate*>(v.constData())->toJulianDay()) *
             kMsPerDay;
    case QMetaType::QDateTime: {
      const QDateTime& dt = *static_cast<const QDateTime*>(v.constData());
      if (type == FieldType::Time) return dt.time().msecsSinceStartOfDay();
      double k = double(dt.date().toJulianDay()) * kMsPerDay;
      if (type != FieldType::Date) k += dt.time().msecsSinceStartOfDay();
      return k;
    }
    case QMetaType::QTime:
      return static_cast<const QTime*>(v.constData())->msecsSinceStartOfDay();
    case QMetaType::Bool:
      return *static_cast<const bool*>(v.constData()) ? 1 : 0;
    case QMetaType::QString: {
      const QString& s = *static_cast<const QString*>(v.constData());
      // A string cell in a Date or DateTime field is keyed by its date alone, with no time part.
      if (type == FieldType::Date || type == FieldType::DateTime) {
        const QDate d = formatter::parseDateLiteral(s);
        return double(d.toJulianDay()) * kMsPerDay;
      }
      return s.toDouble();
    }
    default:
      return v.toDouble();
  }
}

namespace {

enum class Tok { End, Ident, Number, String, LParen, RParen, Op, And, Or, Not, Is, Null };

// pos is the token's index in the text; messages show it plus one.
struct Token {
  Tok kind = Tok::End;
  QString text;
  int pos = 0;
};

// Every syntax and resolve error ends here. The message carries the full filter text and the
// reason, and since the function never returns, callers need no value after a call.
[[noreturn]] void fail(const QString& text, const QString& why) {
  throw DataSetError(
      QStringLiteral("Hibás szűrőfeltétel: \"%1\" (%2)").arg(text, why));
}

// Skips white space and always appends an End token whose pos is the text length, so the parser
// can peek at the next token without a bounds check.
std::vector<Token> tokenize(const QString& s) {
  std::vector<Token> out;
  const int n = s.size();
  int i = 0;
  while (i < n) {
    const QChar c = s[i];
    if (c.isSpace()) {
      ++i;
      continue;
    }
    Token t;
    t.pos = i;
    if (c == u'(' || c == u')') {
      t.kind = c == u'(' ? Tok::LParen : Tok::RParen;
      t.text = c;
      ++i;
    } else if (c == u'\'') {
      QString lit;
      ++i;
      bool closed = false;
      while (i < n) {
        if (s[i] == u'\'') {
          // Two quotes in a row inside a literal stand for one: 'O''Brien' yields O'Brien.
          if (i + 1 < n && s[i + 1] == u'\'') {
            lit += u'\'';
            i += 2;
            continue;
          }
          ++i;
          closed = true;
          break;
        }
        lit += s[i++];
      }
      if (!closed)
        fail(s, QStringLiteral("lezáratlan szöveg a(z) %1. karaktertől").arg(t.pos + 1));
      t.kind = Tok::String;
      t.text = lit;
    } else if (c == u'[' || c == u'"') {
      const QChar close = c == u'[' ? u']' : u'"';
      const int end = s.indexOf(close, i + 1);
      if (end < 0)
        fail(s, QStringLiteral("lezáratlan mezőnév a(z) %1. karaktertől").arg(i + 1));
      t.kind = Tok::Ident;
      t.text = s.mid(i + 1, end - i - 1);
      i = end + 1;
    } else if (c.isDigit() || (c == u'.' && i + 1 < n && s[i + 1].isDigit()) ||
               (c == u'-' && i + 1 < n && (s[i + 1].isDigit() || s[i + 1] == u'.') &&
                (out.empty() || out.back().kind == Tok::Op ||
                 out.back().kind == Tok::LParen))) {
      int j = i + 1;
      bool point = c == u'.';
      // At most one decimal point is taken, so 1.2.3 ends the number after 1.2.
      while (j < n && (s[j].isDigit() || (s[j] == u'.' && !point))) {
        if (s[j] == u'.') point = true;
        ++j;
      }
      t.kind = Tok::Number;
      t.text = s.mid(i, j - i);
      i = j;
    } else if (c.isLetter() || c == u'_') {
      int j = i + 1;
      while (j < n && (s[j].isLetterOrNumber() || s[j] == u'_' || s[j] == u'$')) ++j;
      t.text = s.mid(i, j - i);
      const QString up = t.text.toUpper();
      if (up == u"AND") t.kind = Tok::And;
      else if (up == u"OR") t.kind = Tok::Or;
      else if (up == u"NOT") t.kind = Tok::Not;
      else if (up == u"IS") t.kind = Tok::Is;
      else if (up == u"NULL") t.kind = Tok::Null;
      else t.kind = Tok::Ident;
      i = j;
    } else if (c == u'<' || c == u'>' || c == u'=' || c == u'!') {
      int j = i + 1;
      // Pairs are <=, >=, <>, == and !=; a lone ! is refused here, and == reaches the parser,
      // which has no operation for it.
      if (j < n && (s[j] == u'=' || (c == u'<' && s[j] == u'>'))) ++j;
      t.kind = Tok::Op;
      t.text = s.mid(i, j - i);
      if (t.text == u"!") fail(s, QStringLiteral("ismeretlen jel: !"));
      i = j;
    } else {
      fail(s, QStringLiteral("váratlan karakter: '%1' a(z) %2. helyen").arg(c).arg(i + 1));
    }
    out.push_back(t);
  }
  Token end;
  end.pos = n;
  out.push_back(end);
  return out;
}

enum class Domain { Number, Text };

}  // namespace

// One side of a comparison. For a field, resolve fills in its index and type. For a literal, the
// prepared value sits in num in the Number domain or in str in the Text domain.
struct Operand {
  enum Kind { Field, Number, String } kind = Number;
  QString name;      // field name or literal text
  int field = -1;
  FieldType type = FieldType::Text;
  // prepared literal
  double num = 0;
  QString str;
};

enum class Op { Eq, Ne, Lt, Gt, Le, Ge };

// And and Or use a and b, Not uses a, IsNull uses lhs and negate, and Cmp uses lhs, op and rhs
// plus the domain and the case rule set by resolve.
struct FilterExpr::Node {
  enum Kind { And, Or, Not, IsNull, Cmp } kind = Cmp;
  std::unique_ptr<Node> a, b;
  Operand lhs, rhs;
  Op op = Op::Eq;
  bool negate = false;  // IS NOT NULL
  Domain domain = Domain::Number;
  bool caseInsensitive = false;
};

namespace {

// One method per grammar rule over the token list. Since the list always ends in End, peek stays
// within it until parsing finishes.
class Parser {
 public:
  Parser(const QString& text, std::vector<Token> toks)
      : text_(text), t_(std::move(toks)) {}

  // Text left after a full expression is an error: in A = 1 B = 2 parsing stops at B.
  std::unique_ptr<FilterExpr::Node> parseAll() {
    auto n = expr();
    if (peek().kind != Tok::End)
      fail(text_, QStringLiteral("fölösleges szöveg a(z) %1. helyen: %2")
                      .arg(peek().pos + 1)
                      .arg(peek().text));
    return n;
  }

 private:
  using NodeP = std::unique_ptr<FilterExpr::Node>;
  const Token& peek() const { return t_[i_]; }
  Token take() { return t_[i_++]; }

  // OR chains lean left: A OR B OR C becomes (A OR B) OR C.
  NodeP expr() {
    NodeP left = term();
    while (peek().kind == Tok::Or) {
      take();
      auto n = std::make_unique<FilterExpr::Node>();
      n->kind = FilterExpr::Node::Or;
      n->a = std::move(left);
      n->b = term();
      left = std::move(n);
    }
    return left;
  }
  // AND is parsed below OR, so A OR B AND C groups as A OR (B AND C).
  NodeP term() {
    NodeP left = factor();
    while (peek().kind == Tok::And) {
      take();
      auto n = std::make_unique<FilterExpr::Node>();
      n->kind = FilterExpr::Node::And;
      n->a = std::move(left);
      n->b = factor();
      left = std::move(n);
    }
    return left;
  }
  // NOT takes a single factor: NOT A = 1 AND B = 2 reads as (NOT A = 1) AND B = 2.
  NodeP factor() {
    if (peek().kind == Tok::Not) {
      take();
      auto n = std::make_unique<FilterExpr::Node>();
      n->kind = FilterExpr::Node::Not;
      n->a = factor();
      return n;
    }
    if (peek().kind == Tok::LParen) {
      take();
      NodeP inner = expr();
      if (peek().kind != Tok::RParen)
        fail(text_, QStringLiteral("hiányzó ')' a(z) %1. helyen").arg(peek().pos + 1));
      take();
      return inner;
    }
    Operand left = operand();
    // The left side may also be a literal: 5 IS NULL parses and always evaluates false.
    if (peek().kind == Tok::Is) {
      take();
      auto n = std::make_unique<FilterExpr::Node>();
      n->kind = FilterExpr::Node::IsNull;
      if (peek().kind == Tok::Not) {
        take();
        n->negate = true;
      }
      if (peek().kind != Tok::Null)
        fail(text_, QStringLiteral("IS után NULL kell a(z) %1. helyen").arg(peek().pos + 1));
      take();
      n->lhs = left;
      return n;
    }
    if (peek().kind != Tok::Op)
      fail(text_, QStringLiteral("hiányzó összehasonlítás a(z) %1. helyen").arg(peek().pos + 1));
    const QString op = take().text;
    auto n = std::make_unique<FilterExpr::Node>();
    n->kind = FilterExpr::Node::Cmp;
    if (op == u"=") n->op = Op::Eq;
    else if (op == u"<>" || op == u"!=") n->op = Op::Ne;
    else if (op == u"<") n->op = Op::Lt;
    else if (op == u">") n->op = Op::Gt;
    else if (op == u"<=") n->op = Op::Le;
    else if (op == u">=") n->op = Op::Ge;
    else fail(text_, QStringLiteral("ismeretlen művelet: %1").arg(op));
    n->lhs = left;
    n->rhs = operand();
    return n;
  }
  // Consumes exactly one token. A number token must convert to a double; keywords, parentheses and
  // operators are refused here.
  Operand operand() {
    const Token t = take();
    Operand o;
    o.name = t.text;
    switch (t.kind) {
      case Tok::Ident: o.kind = Operand::Field; break;
      case Tok::Number: {
        bool ok = false;
        o.kind = Operand::Number;
        o.num = t.text.toDouble(&ok);
        if (!ok) fail(text_, QStringLiteral("hibás szám: %1").arg(t.text));
        break;
      }
      case Tok::String: o.kind = Operand::String; o.str = t.text; break;
      case Tok::End:
        fail(text_, QStringLiteral("váratlan vége"));
      default:
        fail(text_, QStringLiteral("mezőnév vagy érték kell a(z) %1. helyen: %2")
                        .arg(t.pos + 1)
                        .arg(t.text));
    }
    return o;
  }

  // Refers to the FilterExpr's own text for messages; the Parser exists only inside the
  // constructor.
  const QString& text_;
  std::vector<Token> t_;
  size_t i_ = 0;
};

bool isDateLike(FieldType t) {
  return t == FieldType::Date || t == FieldType::DateTime;
}

// Prepares a literal for comparison with a field of the given type.
void prepareLiteral(const QString& text, Operand& lit, FieldType type,
                    const QString& fieldName) {
  // A number literal beside a text field compares as its written text, so NEV = 12 compares with
  // "12".
  if (isTextType(type)) {
    if (lit.kind == Operand::Number) lit.str = lit.name;
    return;
  }
  if (lit.kind == Operand::Number) {
    // Date, date-time and time fields refuse bare numbers; other non-text fields keep the parsed
    // number.
    if (isDateLike(type) || type == FieldType::Time)
      fail(text, QStringLiteral("a(z) %1 mezőhöz dátum kell, nem szám: %2")
                     .arg(fieldName, lit.name));
    return;
  }
  // a string compared with a non-text field
  if (isDateLike(type)) {
    QDateTime dt;
    const QDate d = formatter::parseDateLiteral(lit.str);
    if (d.isValid()) {
      lit.num = double(d.toJulianDay()) * kMsPerDay;
      return;
    }
    // M/D/YYYY H:MM[:SS]
    const QStringList parts = lit.str.trimmed().split(u' ', Qt::SkipEmptyParts);
    if (parts.size() == 2) {
      const QDate dd = formatter::parseDateLiteral(parts[0]);
      QTime tt = QTime::fromString(parts[1], QStringLiteral("H:mm:ss"));
      if (!tt.isValid()) tt = QTime::fromString(parts[1], QStringLiteral("H:mm"));
      if (dd.isValid() && tt.isValid()) {
        lit.num = double(dd.toJulianDay()) * kMsPerDay + tt.msecsSinceStartOfDay();
        return;
      }
    }
    fail(text, QStringLiteral("hibás dátum a(z) %1 mezőhöz: '%2' (H/N/ÉÉÉÉ)")
                   .arg(fieldName, lit.str));
  }
  // Accepts H:mm:ss first and then H:mm; the key is milliseconds since midnight, as numericKey
  // gives for Time fields.
  if (type == FieldType::Time) {
    QTime tt = QTime::fromString(lit.str.trimmed(), QStringLiteral("H:mm:ss"));
    if (!tt.isValid()) tt = QTime::fromString(lit.str.trimmed(), QStringLiteral("H:mm"));
    if (!tt.isValid())
      fail(text, QStringLiteral("hibás időpont a(z) %1 mezőhöz: '%2'").arg(fieldName, lit.str));
    lit.num = tt.msecsSinceStartOfDay();
    return;
  }
  // Every other non-text field, Bool included, needs a string that reads as a number, such as '1'
  // or ' 2.5 '.
  bool ok = false;
  lit.num = lit.str.trimmed().toDouble(&ok);
  if (!ok)
    fail(text, QStringLiteral("a(z) %1 mezőhöz szám kell: '%2'").arg(fieldName, lit.str));
}

// Walks the whole tree depth first and fails on unknown field names. Only comparison nodes get the
// case rule and a domain. Two fields must be both text or both non-text; a single field sets the
// domain and prepares the literal opposite it; two literals compare as text when either is a
// string, so '10' < 9 compares "10" with "9" and is true.
void resolveNode(const QString& text, FilterExpr::Node* n,
                 const std::function<int(const QString&)>& fieldIndex,
                 const std::function<FieldType(int)>& fieldType, bool ci) {
  using N = FilterExpr::Node;
  auto resolveOperand = [&](Operand& o) {
    if (o.kind != Operand::Field) return;
    o.field = fieldIndex(o.name);
    if (o.field < 0) fail(text, QStringLiteral("ismeretlen mező: %1").arg(o.name));
    o.type = fieldType(o.field);
  };
  switch (n->kind) {
    case N::And:
    case N::Or:
      resolveNode(text, n->a.get(), fieldIndex, fieldType, ci);
      resolveNode(text, n->b.get(), fieldIndex, fieldType, ci);
      return;
    case N::Not:
      resolveNode(text, n->a.get(), fieldIndex, fieldType, ci);
      return;
    // The lhs of IS NULL is resolved even when it is a literal; such a literal needs no
    // preparation.
    case N::IsNull:
      resolveOperand(n->lhs);
      return;
    case N::Cmp: {
      resolveOperand(n->lhs);
      resolveOperand(n->rhs);
      n->caseInsensitive = ci;
      Operand& l = n->lhs;
      Operand& r = n->rhs;
      const bool lf = l.kind == Operand::Field, rf = r.kind == Operand::Field;
      if (lf && rf) {
        if (isTextType(l.type) != isTextType(r.type))
          fail(text, QStringLiteral("szöveg és nem szöveg nem hasonlítható: %1, %2")
                         .arg(l.name, r.name));
        n->domain = isTextType(l.type) ? Domain::Text : Domain::Number;
      } else if (lf || rf) {
        Operand& f = lf ? l : r;
        Operand& lit = lf ? r : l;
        prepareLiteral(text, lit, f.type, f.name);
        n->domain = isTextType(f.type) ? Domain::Text : Domain::Number;
      } else {
        // two literals
        if (l.kind == Operand::String || r.kind == Operand::String) {
          n->domain = Domain::Text;
          if (l.kind == Operand::Number) l.str = l.name;
          if (r.kind == Operand::Number) r.str = r.name;
        } else {
          n->domain = Domain::Number;
        }
      }
      return;
    }
  }
}

// Builds every operator from == and < alone, so the same code serves doubles and the int result of
// QString::compare compared with 0.
template <typename T>
bool applyOp(Op op, const T& a, const T& b) {
  switch (op) {
    case Op::Eq: return a == b;
    case Op::Ne: return !(a == b);
    case Op::Lt: return a < b;
    case Op::Gt: return b < a;
    case Op::Le: return !(b < a);
    case Op::Ge: return !(a < b);
  }
  return false;
}

// AND and OR short-circuit. A comparison with a NULL cell is false before the operator is looked
// at, so for a NULL A both A = 1 and A <> 1 are false and NOT (A = 1) is true. Cells are read at
// the indexes set by resolve, so resolve must run before a non-empty expression is matched.
bool evalNode(const FilterExpr::Node* n, const QVariant* row) {
  using N = FilterExpr::Node;
  switch (n->kind) {
    case N::And: return evalNode(n->a.get(), row) && evalNode(n->b.get(), row);
    case N::Or: return evalNode(n->a.get(), row) || evalNode(n->b.get(), row);
    case N::Not: return !evalNode(n->a.get(), row);
    case N::IsNull: {
      const bool isNull = n->lhs.kind == Operand::Field && isNullValue(row[n->lhs.field]);
      return n->negate ? !isNull : isNull;
    }
    case N::Cmp: break;
  }
  const Operand& l = n->lhs;
  const Operand& r = n->rhs;
  if (n->domain == Domain::Number) {
    double a, b;
    if (l.kind == Operand::Field) {
      const QVariant& v = row[l.field];
      if (isNullValue(v)) return false;
      a = numericKey(v, l.type);
    } else {
      a = l.num;
    }
    if (r.kind == Operand::Field) {
      const QVariant& v = row[r.field];
      if (isNullValue(v)) return false;
      b = numericKey(v, r.type);
    } else {
      b = r.num;
    }
    return applyOp(n->op, a, b);
  }
  // texts are read in place: no copies (and no shared counters touched)
  QString ta, tb;
  const QString* a;
  const QString* b;
  if (l.kind == Operand::Field) {
    const QVariant& v = row[l.field];
    if (isNullValue(v)) return false;
    if (v.metaType().id() == QMetaType::QString) {
      a = static_cast<const QString*>(v.constData());
    } else {
      ta = v.toString();
      a = &ta;
    }
  } else {
    a = &l.str;
  }
  if (r.kind == Operand::Field) {
    const QVariant& v = row[r.field];
    if (isNullValue(v)) return false;
    if (v.metaType().id() == QMetaType::QString) {
      b = static_cast<const QString*>(v.constData());
    } else {
      tb = v.toString();
      b = &tb;
    }
  } else {
    b = &r.str;
  }
  // Text comparisons follow the case rule set by resolve; a negative, zero or positive result then
  // goes through applyOp against 0.
  const int c = a->compare(*b, n->caseInsensitive ? Qt::CaseInsensitive : Qt::CaseSensitive);
  return applyOp(n->op, c, 0);
}

}  // namespace

// Blank or white-space-only text leaves no tree, and such a filter matches every row.
FilterExpr::FilterExpr(const QString& text) : text_(text) {
  if (text.trimmed().isEmpty()) return;
  Parser p(text_, tokenize(text_));
  root_ = p.parseAll();
}

FilterExpr::~FilterExpr() = default;

void FilterExpr::resolve(const std::function<int(const QString&)>& fieldIndex,
                         const std::function<FieldType(int)>& fieldType,
                         bool caseInsensitive) {
  // Marked resolved even when there is no tree, since nothing needs binding.
  if (root_) resolveNode(text_, root_.get(), fieldIndex, fieldType, caseInsensitive);
  resolved_ = true;
}

bool FilterExpr::matches(const QVariant* row) const {
  if (!root_) return true;
  return evalNode(root_.get(), row);
}

}  // namespace platform::detail
