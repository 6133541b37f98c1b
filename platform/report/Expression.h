#pragma once
// The expressions of report templates: what stands between square brackets
// in a memo's text, a group's condition and a data band's filter.
//
//   [frdsNaplo."DATUM"]            a field of a bound dataset
//   [<frdsNaplo."DATUM">]          the same in angle brackets
//   [Sorszam] [<Sorszam>]          a report variable
//   [Page#] [TotalPages#] [Line#] [Date] [Time]
//   [SUM(<frdsNaplo."MENNYISEG">)] aggregates: SUM COUNT AVG MIN MAX
//   [FormatFloat('#0 perc', <frdsNaplo."MENNYISEG">)]
//   [IIF(<frdsNaplo."MENNYISEG"> = 0, '-', <frdsNaplo."MENNYISEG">)]
//
// Operators: + - * / div mod, = <> < > <= >=, and or not, parentheses.
// Strings in single or double quotes (a quote doubled inside). Names of
// datasets, fields, variables and functions ignore case.

#include <QString>
#include <QVariant>

#include <functional>
#include <memory>
#include <vector>

#include "FieldDef.h"

namespace platform::report::expr {

// A syntax or evaluation error; pos is the 0-based offset in the source
// text where parsing stopped (-1 when unknown).
class ExprError : public std::exception {
 public:
  ExprError(QString message, int pos = -1) : message_(std::move(message)), pos_(pos) {}
  // A name that nothing answers: a variable, a dataset or a field.
  static ExprError unknownName(QString message) {
    ExprError e(std::move(message));
    e.unknownName_ = true;
    return e;
  }
  const QString& message() const { return message_; }
  int pos() const { return pos_; }
  bool isUnknownName() const { return unknownName_; }
  const char* what() const noexcept override { return "expression error"; }

 private:
  QString message_;
  int pos_;
  bool unknownName_ = false;
};

// A value with, when it was read from a field, the field's type and
// display format (so that a memo without a format of its own shows the
// field the way grids do).
struct Value {
  QVariant v;
  bool fromField = false;
  FieldType fieldType = FieldType::Text;
  QString fieldFormat;

  Value() = default;
  Value(QVariant value) : v(std::move(value)) {}  // NOLINT: implicit on purpose
};

struct Node;
using NodePtr = std::shared_ptr<Node>;

struct Node {
  enum class Kind { Literal, Field, Variable, Unary, Binary, Call, Aggregate };
  Kind kind = Kind::Literal;
  QVariant literal;        // Literal
  QString name;            // Field: dataset; Variable: name; Call/Aggregate: upper-case function
  QString field;           // Field: field name
  QString op;              // Unary/Binary: the operator, keywords in lower case
  std::vector<NodePtr> args;
  QString bandName;        // Aggregate: the data band named as second argument
};

// What evaluation asks of its surroundings.
class Context {
 public:
  virtual ~Context() = default;
  virtual Value field(const QString& dataSet, const QString& field) = 0;
  virtual Value variable(const QString& name) = 0;
  virtual Value aggregate(const Node& node) = 0;
};

NodePtr parse(const QString& text);
Value evaluate(const Node& node, Context& ctx);

// Every aggregate call in the tree (outermost first).
void collectAggregates(const NodePtr& node, std::vector<const Node*>& out);
// The datasets the tree reads, in order of appearance, without repeats
// (upper case).
void collectDataSets(const Node& node, QStringList& out);
// True when the tree reads the named variable (built-ins like "PAGE#").
bool usesVariable(const Node& node, const QString& upperName);

// Conversions used by evaluation and by the engine.
bool isNumeric(const QVariant& v);
bool isDateLike(const QVariant& v);
bool isNull(const QVariant& v);
double toNumber(const QVariant& v);
bool toBool(const QVariant& v);
// -1, 0, 1: numbers as numbers, dates as dates, anything else as text;
// NULL equals NULL, and counts as 0 against a number, "" against a text.
int compare(const QVariant& a, const QVariant& b);
// Plain text of a value: numbers with a decimal comma, dates in the short
// date format.
QString toText(const QVariant& v);

// A memo's text cut into literal parts and bracketed expressions.
struct Segment {
  QString literal;   // when expr is null
  NodePtr expr;
  QString source;    // the expression text between the brackets
};
// Throws ExprError with pos = offset in text.
std::vector<Segment> compileText(const QString& text);

}  // namespace platform::report::expr
