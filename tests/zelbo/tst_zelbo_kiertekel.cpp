// Expression evaluation of libzelbo: the exported _kiertekel against tables
// of expressions whose values were worked out by hand from the evaluation
// rules, the evaluator class itself, long and deeply nested input, and a
// comparison with a plain recursive evaluator on random expressions.

#include <QtTest>
#include <atomic>
#include <cmath>
#include <cstring>
#include <functional>
#include <random>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "Zelboejezes.h"
#include "zelbo.h"

Q_DECLARE_METATYPE(std::string)

namespace {

// Expected value for rows whose evaluation fails: the export returns NaN there, and egyezik treats
// NaN as matching only NaN.
const double hiba = std::numeric_limits<double>::quiet_NaN();

// Exact comparison: NaN only matches NaN.
bool egyezik(double kapott, double vart) {
  // NaN compares unequal to everything, itself included, so an error row can only be checked with
  // isnan.
  if (std::isnan(vart)) return std::isnan(kapott);
  return kapott == vart;
}

// Seventeen significant digits are enough to tell any two doubles apart, so a failure message
// shows the exact value.
QByteArray leiras(double x) { return QByteArray::number(x, 'g', 17); }

std::string ismetel(const std::string& s, std::size_t n) {
  std::string r;
  // Reserving the final size first means each append copies once, even for the million-character
  // inputs below.
  r.reserve(s.size() * n);
  for (std::size_t i = 0; i < n; ++i) r += s;
  return r;
}

// A plain recursive evaluator that follows the rules word by word: trims,
// strips enclosing parentheses with a counter, scans with 1-based positions,
// recurses into each part. Slow and recursive, but easy to check against the
// rules; the library must give the same values.
class Mintaertekelo {
 public:
  // Thrown for every error; mintaErtek turns it into NaN.
  struct Hiba {};

  // kornyezet tells a top-level comma what to do: "min", "max", "elso", "masodik" or "ha".
  // Operands evaluated recursively get an empty context, except function arguments and the branch
  // chosen by ha.
  long double ki(std::string s, const std::string& kornyezet) {
    s = vag(s);
    if (s.empty()) return 0;
    // The outer pair is removed only if the text between it stays balanced and never closes more
    // than it opened. For example, "(1)+(2)" keeps its parentheses because the inner ")" drops the
    // depth below zero, and "((1)" keeps them because the depth ends at 1.
    while (s.size() >= 2 && s.front() == '(' && s.back() == ')') {
      int melyseg = 0;
      bool negativ = false;
      for (std::size_t i = 1; i + 1 < s.size(); ++i) {
        if (s[i] == '(') ++melyseg;
        if (s[i] == ')' && --melyseg < 0) negativ = true;
      }
      if (negativ || melyseg != 0) break;
      s = vag(s.substr(1, s.size() - 2));
      // "()" and "( )" end up empty here and give 0.
      if (s.empty()) return 0;
    }

    const int n = static_cast<int>(s.size());
    int hol = 0;  // 1-based position of the chosen operator, 0 if none
    int szint = -1;
    std::string op;
    int p = 1;
    while (p <= n) {
      // A group is skipped whole, so operators inside parentheses never become split points at
      // this level.
      if (s[p - 1] == '(') {
        int m = 1;
        while (m > 0 && p < n) {
          ++p;
          if (s[p - 1] == '(') ++m;
          if (s[p - 1] == ')') --m;
        }
        // This steps past the closing ")". The character after a group is then looked at as an
        // operator, even if it is "(": that is why "(1)(2)" finds no operator and fails as a
        // number.
        ++p;
        // An unclosed group runs to the end of the text, leaving no operator at this level; the
        // number check then rejects the text.
        if (p > n) break;
      }
      std::string jelolt;
      int l = -1;
      // A two-character operator is tried only when at least one character follows it. For "3>=",
      // the ">" at position 2 is taken alone, then the "=" at position 3 wins the tie, giving
      // (3>0)=0, which is 0.
      if (p + 1 < n) {
        jelolt = s.substr(p - 1, 2);
        l = prioritas(jelolt);
      }
      if (l < 0) {
        jelolt = s.substr(p - 1, 1);
        l = prioritas(jelolt);
      }
      if (l >= 0) {
        // Higher numbers bind looser, and szint starts at -1 so the first operator is always
        // taken. With ">=", ties move right, so the rightmost of equal operators is chosen and
        // "1-2-3" becomes (1-2)-3. With the strict ">" used for ",", the leftmost comma is kept.
        if (jelolt == "," ? l > szint : l >= szint) {
          hol = p;
          szint = l;
          op = jelolt;
        }
        p += static_cast<int>(jelolt.size());
      } else {
        p += 1;
      }
    }

    // With no operator, the text is a name prefix followed by its argument, or a number. Each
    // prefix is cut off and the rest is evaluated with that name as the context. For example,
    // "max5" gives 5, "min" gives 0, and "maximum" leaves "imum", which is not a number.
    if (hol == 0) {
      std::string k = s;
      for (char& c : k) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
      if (k.rfind("min", 0) == 0) return ki(k.substr(3), "min");
      if (k.rfind("max", 0) == 0) return ki(k.substr(3), "max");
      if (k.rfind("ha", 0) == 0) return ki(k.substr(2), "ha");
      return szam(k);
    }
    // An operator at position 1 has no left operand. Only "+", "-" and "!" give a value; any other
    // operator gives 0 without evaluating the rest, so "*5" is 0.
    if (hol == 1) {
      const std::string r = s.substr(op.size());
      if (op == "+") return ki(r, "");
      if (op == "-") return -ki(r, "");
      if (op == "!") return ki(r, "") == 0 ? 1 : 0;
      return 0;
    }
    // Everything before the operator is the left side and everything after it is the right side.
    // Either side may be empty, and an empty side evaluates to 0: "5*" is 5*0 and "2*-3" is
    // (2*0)-3.
    const std::string bal = s.substr(0, hol - 1);
    const std::string jobb = s.substr(hol - 1 + op.size());
    // The right side is skipped when the left already decides the result, so "0&(1/0)" is 0. Both
    // "&" and "|" give 1 or 0, never an operand's value.
    if (op == "&") {
      if (ki(bal, "") == 0) return 0;
      return ki(jobb, "") != 0 ? 1 : 0;
    }
    if (op == "|") {
      if (ki(bal, "") != 0) return 1;
      return ki(jobb, "") != 0 ? 1 : 0;
    }
    // With these contexts, the comma evaluates only one side. For "ha", the left side is the
    // condition, and the rest is evaluated with "elso" or "masodik", so the branch not taken is
    // never evaluated and "ha(1,10,1/0)" is 10.
    if (op == ",") {
      if (kornyezet == "elso") return ki(bal, "");
      if (kornyezet == "masodik") return ki(jobb, "");
      if (kornyezet == "ha") return ki(jobb, ki(bal, "") != 0 ? "elso" : "masodik");
    }
    // Every remaining operator evaluates both sides first. A comma with no context, or with an
    // unknown one, therefore still fails on "1,x".
    const long double a = ki(bal, "");
    const long double b = ki(jobb, "");
    // Each result must stay finite in long double; 1e4000*1e4000 throws here.
    if (op == "+") return veges(a + b);
    if (op == "-") return veges(a - b);
    if (op == "*") return veges(a * b);
    if (op == "/") {
      if (b == 0) throw Hiba{};
      return veges(a / b);
    }
    // Each comparison converts to 1 or 0.
    if (op == ">") return a > b;
    if (op == ">=") return a >= b;
    if (op == "<") return a < b;
    if (op == "<=") return a <= b;
    if (op == "!=") return a != b;
    if (op == "=") return a == b;
    if (op == ",") {
      if (kornyezet == "min") return std::min(a, b);
      if (kornyezet == "max") return std::max(a, b);
    }
    // A binary "!" and a comma outside min/max land here and give 0, after both sides have been
    // evaluated.
    return 0;
  }

 private:
  // Every byte up to and including the space counts as a blank, control characters included.
  static std::string vag(const std::string& s) {
    std::size_t a = 0, b = s.size();
    while (a < b && static_cast<unsigned char>(s[a]) <= ' ') ++a;
    while (b > a && static_cast<unsigned char>(s[b - 1]) <= ' ') --b;
    return s.substr(a, b - a);
  }
  // There are fourteen operators on five levels, matching what operatorTabla expects of the
  // library; any other text gives -1.
  static int prioritas(const std::string& t) {
    static const std::pair<const char*, int> tabla[] = {
        {",", 4}, {"+", 3},  {"-", 3}, {"*", 2},  {"/", 2},  {"&", 1}, {"|", 1},
        {">", 0}, {">=", 0}, {"<", 0}, {"<=", 0}, {"!=", 0}, {"=", 0}, {"!", 0}};
    for (const auto& [szoveg, szint] : tabla)
      if (t == szoveg) return szint;
    return -1;
  }
  // This rejects the overflow of a sum, difference, product or quotient.
  static long double veges(long double x) {
    if (!std::isfinite(x)) throw Hiba{};
    return x;
  }
  // The first "." becomes the decimal comma, then the text must read as a
  // number with the comma as separator.
  static long double szam(std::string t) {
    // Only text without operator characters reaches here, so it has no comma. After the first
    // point becomes a comma, the pattern allows a single separator, and "1.5.2" (now "1,5.2")
    // fails. The exponent takes only digits, because a sign would have split the text.
    const auto pont = t.find('.');
    if (pont != std::string::npos) t[pont] = ',';
    static const QRegularExpression minta(
        QStringLiteral("^([0-9]+(,[0-9]*)?|,[0-9]+)([eE][0-9]+)?$"));
    // Examples: "2." and ".5" match, while "." and "1e" do not.
    if (!minta.match(QString::fromStdString(t)).hasMatch()) throw Hiba{};
    const auto vesszo = t.find(',');
    if (vesszo != std::string::npos) t[vesszo] = '.';
    std::istringstream be(t);
    // The classic locale makes "." the decimal point whatever the global locale is.
    be.imbue(std::locale::classic());
    long double x = 0;
    be >> x;
    // A number beyond long double range, such as 1e5000 or a hundred thousand nines, fails or
    // reads as infinite; either way it is an error.
    if (!be || !std::isfinite(x)) throw Hiba{};
    return x;
  }
};

// This gives the reference value in the form the export returns it.
double mintaErtek(const std::string& s) {
  try {
    Mintaertekelo m;
    const double d = static_cast<double>(m.ki(s, ""));
    // A long double result that does not fit a double also becomes NaN. For example, 1e300*1e300
    // is finite in the reference evaluator but infinite as a double.
    return std::isfinite(d) ? d : hiba;
  } catch (const Mintaertekelo::Hiba&) {
    return hiba;
  }
}

}  // namespace

class TestZelboKiertekel : public QObject {
  Q_OBJECT

 private slots:
  void kifejezesek_data();
  void kifejezesek();
  void nullMutato();
  void operatorTabla_data();
  void operatorTabla();
  void kornyezetek_data();
  void kornyezetek();
  void osztalyHibatDob_data();
  void osztalyHibatDob();
  void bovitettPontossag();
  void hosszuEsMely_data();
  void hosszuEsMely();
  void hosszHatar();
  void veletlenKifejezesekMintaSzerint();
  void tobbSzalon();
};

void TestZelboKiertekel::kifejezesek_data() {
  QTest::addColumn<std::string>("kifejezes");
  QTest::addColumn<double>("vart");

  // The split is at the loosest operator, the rightmost of equal ones.
  QTest::newRow("sum") << std::string("1+2") << 3.0;
  // "+" is looser than "*", so the split is at "+" and gives (2*3)+4.
  QTest::newRow("product before sum") << std::string("2*3+4") << 10.0;
  QTest::newRow("sum after product") << std::string("2+3*4") << 14.0;
  // The rightmost "-" is the split point: (1-2)-3 is -4.
  QTest::newRow("minus chain is left to right") << std::string("1-2-3") << -4.0;
  QTest::newRow("division chain is left to right") << std::string("8/4/2") << 1.0;
  QTest::newRow("minus then plus") << std::string("2-3+4") << 3.0;
  QTest::newRow("division gives fraction") << std::string("10/4") << 2.5;
  // Comparisons bind tighter than arithmetic.
  QTest::newRow("1+2>2 is 1+(2>2)") << std::string("1+2>2") << 1.0;
  QTest::newRow("1+1=2 is 1+(1=2)") << std::string("1+1=2") << 1.0;
  QTest::newRow("2*3>5 is 2*(3>5)") << std::string("2*3>5") << 0.0;
  QTest::newRow("(2*3)>5") << std::string("(2*3)>5") << 1.0;
  QTest::newRow("and of comparisons") << std::string("1=1&2=2") << 1.0;
  // "&" and "|" share level 1, so the rightmost one splits: (1|0)&0 is 0.
  QTest::newRow("1|0&0 is (1|0)&0") << std::string("1|0&0") << 0.0;
  QTest::newRow("1&0|1 is (1&0)|1") << std::string("1&0|1") << 1.0;
  QTest::newRow("or true") << std::string("0|1") << 1.0;
  QTest::newRow("or false") << std::string("0|0") << 0.0;
  QTest::newRow("and gives 1, not the operand") << std::string("2&3") << 1.0;
  QTest::newRow("and false") << std::string("2&0") << 0.0;
  QTest::newRow(">= holds") << std::string("3>=3") << 1.0;
  QTest::newRow("> fails") << std::string("3>3") << 0.0;
  QTest::newRow("> holds") << std::string("3>2") << 1.0;
  QTest::newRow("< holds") << std::string("2<3") << 1.0;
  QTest::newRow("<= fails") << std::string("3<=2") << 0.0;
  QTest::newRow("<= holds") << std::string("3<=3") << 1.0;
  QTest::newRow("!= holds") << std::string("1!=2") << 1.0;
  QTest::newRow("!= fails") << std::string("2!=2") << 0.0;
  QTest::newRow("= holds") << std::string("2=2") << 1.0;
  QTest::newRow("= fails") << std::string("2=3") << 0.0;
  QTest::newRow("blank before >=") << std::string("3 >=2") << 1.0;
  // ">=" at the very end is ">" and "=": (3>0)=0.
  QTest::newRow("two-character operator at the end") << std::string("3>=") << 0.0;

  // Operators with nothing before them, missing operands.
  QTest::newRow("unary minus") << std::string("-5") << -5.0;
  QTest::newRow("unary plus") << std::string("+5") << 5.0;
  QTest::newRow("unary minus over product") << std::string("-2*3") << -6.0;
  QTest::newRow("-2+5 splits at +") << std::string("-2+5") << 3.0;
  // The rightmost "-" splits: the left "-" alone is -(0), so the result is 0-5.
  QTest::newRow("--5 is (-empty)-5") << std::string("--5") << -5.0;
  QTest::newRow("2*-3 is (2*empty)-3") << std::string("2*-3") << -3.0;
  QTest::newRow("missing right operand") << std::string("3-") << 3.0;
  QTest::newRow("missing factor") << std::string("5*") << 0.0;
  QTest::newRow("* with nothing before") << std::string("*5") << 0.0;
  QTest::newRow("/ with nothing before") << std::string("/5") << 0.0;
  QTest::newRow("> with nothing before") << std::string(">5") << 0.0;
  QTest::newRow("not 0") << std::string("!0") << 1.0;
  QTest::newRow("not 5") << std::string("!5") << 0.0;
  // The rightmost "!" splits as a binary operator. It evaluates "!" (which is 1) and "5", then
  // gives 0.
  QTest::newRow("!!5 is (!empty)!5") << std::string("!!5") << 0.0;
  QTest::newRow("not of a comparison") << std::string("!(1=2)") << 1.0;
  // "+" splits first: (!1)+1 is 0+1.
  QTest::newRow("!1+1 is (!1)+1") << std::string("!1+1") << 1.0;
  QTest::newRow("! between operands") << std::string("2!3") << 0.0;
  QTest::newRow("negated group") << std::string("-(2+3)") << -5.0;

  // Parentheses.
  QTest::newRow("group first") << std::string("(1+2)*3") << 9.0;
  QTest::newRow("group second") << std::string("2*(3+4)") << 14.0;
  QTest::newRow("two groups") << std::string("(2+3)*(4-1)") << 15.0;
  QTest::newRow("enclosed twice") << std::string("((1+2)*(3+4))") << 21.0;
  QTest::newRow("nested pairs") << std::string("((2))") << 2.0;
  QTest::newRow("nested pairs with blanks") << std::string("( ( 2 ) )") << 2.0;
  // These outer parentheses do not enclose the whole text, so the split is at "+".
  QTest::newRow("pairs that do not enclose") << std::string("(1)+(2)") << 3.0;
  // The character right after a group is looked at as an operator, not as
  // the start of another group: the "," inside "(2,5)" is the split point
  // (the ha takes 1|(1)(2 = 1), not the "+" after it (1|(1)(2,5) + 3 = 4).
  QTest::newRow("no group right after a group") << std::string("ha(1,1|(1)(2,5)+3)") << 1.0;
  QTest::newRow("empty pair") << std::string("()") << 0.0;
  QTest::newRow("empty nested pair") << std::string("(())") << 0.0;
  QTest::newRow("pair of blanks") << std::string("( )") << 0.0;

  // Numbers.
  QTest::newRow("decimal") << std::string("1.5") << 1.5;
  QTest::newRow("no integer part") << std::string(".5") << 0.5;
  QTest::newRow("no fraction digits") << std::string("2.") << 2.0;
  QTest::newRow("leading zeros") << std::string("007") << 7.0;
  QTest::newRow("exponent") << std::string("1e3") << 1000.0;
  QTest::newRow("capital exponent") << std::string("1E3") << 1000.0;
  QTest::newRow("decimal with exponent") << std::string("2.5e2") << 250.0;
  QTest::newRow("decimal sum") << std::string("1.5+1.25") << 2.75;
  QTest::newRow("blanks around") << std::string(" 42 ") << 42.0;
  QTest::newRow("control characters are blanks") << std::string("\t7\n") << 7.0;
  QTest::newRow("empty") << std::string("") << 0.0;
  QTest::newRow("blanks only") << std::string("   ") << 0.0;
  // A comma with no context evaluates both sides and gives 0.
  QTest::newRow("comma without function") << std::string("1,5") << 0.0;
  QTest::newRow("list without function") << std::string("1,2,3") << 0.0;

  // Functions.
  QTest::newRow("max") << std::string("max(2,7)") << 7.0;
  QTest::newRow("max in capitals") << std::string("MAX(2,7)") << 7.0;
  QTest::newRow("max mixed case, larger first") << std::string("Max(7,2)") << 7.0;
  QTest::newRow("min") << std::string("min(2,7)") << 2.0;
  QTest::newRow("min larger first") << std::string("min(3,1)") << 1.0;
  // The leftmost comma splits, so the second argument is "2,3" with no context, which is 0;
  // min(1,0) is 0.
  QTest::newRow("min of three is min(1, 2,3)") << std::string("min(1,2,3)") << 0.0;
  QTest::newRow("functions in a sum") << std::string("max(1,2)+max(3,4)") << 6.0;
  QTest::newRow("nested functions") << std::string("max(2,min(7,3))") << 3.0;
  QTest::newRow("negative arguments") << std::string("max(-2,-7)") << -2.0;
  QTest::newRow("negated function") << std::string("-max(2,7)") << -7.0;
  QTest::newRow("arguments are expressions") << std::string("max(1+2,3*2)") << 6.0;
  QTest::newRow("blank after name") << std::string("max (2,7)") << 7.0;
  QTest::newRow("name without parentheses") << std::string("max5") << 5.0;
  QTest::newRow("name alone") << std::string("min") << 0.0;
  QTest::newRow("name with empty pair") << std::string("max()") << 0.0;
  QTest::newRow("ha true") << std::string("ha(5>0, 10, 20)") << 10.0;
  QTest::newRow("ha false") << std::string("ha(0, 10, 20)") << 20.0;
  QTest::newRow("ha in capitals") << std::string("HA(0,1,2)") << 2.0;
  QTest::newRow("ha with one branch, true") << std::string("ha(1,2)") << 2.0;
  // With one branch, "2" is evaluated under elso or masodik; it has no comma, so it is 2 either
  // way.
  QTest::newRow("ha with one branch, false") << std::string("ha(0,2)") << 2.0;
  QTest::newRow("ha with a function branch") << std::string("ha(2>1,max(1,5),0)") << 5.0;
  QTest::newRow("ha skips the false branch") << std::string("ha(1,10,1/0)") << 10.0;
  QTest::newRow("ha skips the true branch") << std::string("ha(0,1/0,20)") << 20.0;
  QTest::newRow("and skips the right side") << std::string("0&(1/0)") << 0.0;
  QTest::newRow("or skips the right side") << std::string("1|(1/0)") << 1.0;

  // Errors.
  QTest::newRow("division by zero") << std::string("1/0") << hiba;
  QTest::newRow("zero by zero") << std::string("0/0") << hiba;
  QTest::newRow("negated division by zero") << std::string("-1/0") << hiba;
  // "/" is looser than "&", so the split is at "/", and 0&1 is then divided by 0.
  QTest::newRow("& binds tighter than /: (0&1)/0") << std::string("0&1/0") << hiba;
  QTest::newRow("and evaluates the right side") << std::string("1&(1/0)") << hiba;
  QTest::newRow("or evaluates the right side") << std::string("0|(1/0)") << hiba;
  QTest::newRow("letters") << std::string("abc") << hiba;
  QTest::newRow("unknown name starting like max") << std::string("maximum") << hiba;
  QTest::newRow("two numbers") << std::string("1 2") << hiba;
  QTest::newRow("two decimal points") << std::string("1.5.2") << hiba;
  QTest::newRow("point alone") << std::string(".") << hiba;
  QTest::newRow("exponent without digits") << std::string("1e") << hiba;
  // "+" splits the text, and "1e" on its left is not a number.
  QTest::newRow("1e+3 is 1e + 3") << std::string("1e+3") << hiba;
  QTest::newRow("hexadecimal") << std::string("0x10") << hiba;
  QTest::newRow("infinity word") << std::string("inf") << hiba;
  QTest::newRow("nan word") << std::string("nan") << hiba;
  QTest::newRow("unclosed group") << std::string("(1") << hiba;
  QTest::newRow("unclosed group after operator") << std::string("1+(2") << hiba;
  QTest::newRow("surplus closing") << std::string("1)") << hiba;
  // The outer pair is not stripped, because "(1" inside it ends at depth 1. The unclosed group
  // then leaves no operator.
  QTest::newRow("outer pair does not match") << std::string("((1)") << hiba;
  QTest::newRow("groups side by side") << std::string("(1)(2)") << hiba;
  QTest::newRow("comma evaluates both sides") << std::string("1,x") << hiba;
  QTest::newRow("! between operands evaluates both") << std::string("2!x") << hiba;
  QTest::newRow("number too large") << std::string("1e5000") << hiba;
  // The product is finite in extended precision but overflows as a double, so the export gives
  // NaN.
  QTest::newRow("product too large for double") << std::string("1e300*1e300") << hiba;
  QTest::newRow("product too large") << std::string("1e4000*1e4000") << hiba;
}

void TestZelboKiertekel::kifejezesek() {
  QFETCH(std::string, kifejezes);
  QFETCH(double, vart);
  const double kapott = _kiertekel(kifejezes.c_str());
  QVERIFY2(egyezik(kapott, vart), "got " + leiras(kapott) + ", expected " + leiras(vart));
}

// A null pointer evaluates like empty text, to 0 and not NaN.
void TestZelboKiertekel::nullMutato() { QCOMPARE(_kiertekel(nullptr), 0.0); }

void TestZelboKiertekel::operatorTabla_data() {
  QTest::addColumn<std::string>("szoveg");
  QTest::addColumn<int>("szint");
  QTest::newRow(",") << std::string(",") << 4;
  QTest::newRow("+") << std::string("+") << 3;
  QTest::newRow("-") << std::string("-") << 3;
  QTest::newRow("*") << std::string("*") << 2;
  QTest::newRow("/") << std::string("/") << 2;
  QTest::newRow("&") << std::string("&") << 1;
  QTest::newRow("|") << std::string("|") << 1;
  QTest::newRow(">") << std::string(">") << 0;
  QTest::newRow(">=") << std::string(">=") << 0;
  QTest::newRow("<") << std::string("<") << 0;
  QTest::newRow("<=") << std::string("<=") << 0;
  QTest::newRow("!=") << std::string("!=") << 0;
  QTest::newRow("=") << std::string("=") << 0;
  QTest::newRow("!") << std::string("!") << 0;
  QTest::newRow("empty") << std::string() << -1;
  QTest::newRow("reversed >=") << std::string("=>") << -1;
  QTest::newRow("==") << std::string("==") << -1;
  QTest::newRow("<>") << std::string("<>") << -1;
  QTest::newRow("operator with a blank") << std::string("+ ") << -1;
  QTest::newRow("longer text") << std::string(">=>") << -1;
  QTest::newRow("parenthesis") << std::string("(") << -1;
  QTest::newRow("letter") << std::string("x") << -1;
}

void TestZelboKiertekel::operatorTabla() {
  QFETCH(std::string, szoveg);
  QFETCH(int, szint);
  const Zelboejezes z;
  // The operator count must equal the fourteen rows with a level above.
  QCOMPARE(z.muveletSzam, 14);
  // Only exact operator texts have a level. Reversed, doubled, padded or longer texts give -1.
  QCOMPARE(int(z.prioritas(szoveg)), szint);
}

void TestZelboKiertekel::kornyezetek_data() {
  QTest::addColumn<std::string>("kifejezes");
  QTest::addColumn<std::string>("kornyezet");
  QTest::addColumn<double>("vart");
  QTest::newRow("min") << std::string("2,7") << std::string("min") << 2.0;
  QTest::newRow("max") << std::string("2,7") << std::string("max") << 7.0;
  QTest::newRow("elso") << std::string("2,7") << std::string("elso") << 2.0;
  QTest::newRow("masodik") << std::string("2,7") << std::string("masodik") << 7.0;
  QTest::newRow("none") << std::string("2,7") << std::string() << 0.0;
  QTest::newRow("unknown context") << std::string("2,7") << std::string("atlag") << 0.0;
  // Contexts are matched exactly, and only name prefixes are lower-cased.
  QTest::newRow("context is case-sensitive") << std::string("2,7") << std::string("MAX") << 0.0;
  QTest::newRow("ha false takes the second") << std::string("0,1,2") << std::string("ha") << 2.0;
  QTest::newRow("ha true takes the first") << std::string("3,1,2") << std::string("ha") << 1.0;
  QTest::newRow("no comma, context unused") << std::string("5") << std::string("max") << 5.0;
  // The enclosing pair is stripped before the comma is looked for, so the context still applies.
  QTest::newRow("context applies inside an enclosing pair")
      << std::string("(2,7)") << std::string("max") << 7.0;
  QTest::newRow("elso leaves the right side") << std::string("2,x") << std::string("elso") << 2.0;
  QTest::newRow("masodik leaves the left side")
      << std::string("x,7") << std::string("masodik") << 7.0;
  QTest::newRow("leftmost comma with elso") << std::string("1,2,3") << std::string("elso") << 1.0;
  // masodik takes "2,3" after the leftmost comma, and that is evaluated with no context, which is
  // 0.
  QTest::newRow("rest without context with masodik")
      << std::string("1,2,3") << std::string("masodik") << 0.0;
}

void TestZelboKiertekel::kornyezetek() {
  QFETCH(std::string, kifejezes);
  QFETCH(std::string, kornyezet);
  QFETCH(double, vart);
  const Zelboejezes z;
  const double kapott = static_cast<double>(z.kiertekel(kifejezes, kornyezet));
  QVERIFY2(egyezik(kapott, vart), "got " + leiras(kapott) + ", expected " + leiras(vart));
}

void TestZelboKiertekel::osztalyHibatDob_data() {
  QTest::addColumn<std::string>("kifejezes");
  QTest::newRow("division by zero") << std::string("1/0");
  QTest::newRow("not a number") << std::string("abc");
  QTest::newRow("unclosed group") << std::string("(1");
  QTest::newRow("overflow") << std::string("1e4000*1e4000");
}

// Inside the library an error is an exception; only the export turns it
// into NaN.
void TestZelboKiertekel::osztalyHibatDob() {
  QFETCH(std::string, kifejezes);
  const Zelboejezes z;
  // A failure must reach the caller as Zelboejezes::Hiba, not as a NaN return value.
  QVERIFY_THROWS_EXCEPTION(Zelboejezes::Hiba, z.kiertekel(kifejezes));
}

void TestZelboKiertekel::bovitettPontossag() {
  // 0.1 and 0.2 read in extended precision add up to a value that rounds
  // to the double nearest 0.3; in double arithmetic the sum would be the
  // next double above it.
  QVERIFY(0.1 + 0.2 != 0.3);
  QCOMPARE(_kiertekel("0.1+0.2"), 0.3);
  // An intermediate 1e600 is no problem in extended precision ...
  QCOMPARE(_kiertekel("1e300*1e300/1e300"), 1e300);
  // The 4001-digit number is far beyond the double range, yet the comparison returns 1.
  QCOMPARE(_kiertekel(("1" + std::string(4000, '0') + ">1").c_str()), 1.0);
  // ... but as a result it does not fit a double; the class gives it.
  const Zelboejezes z;
  QVERIFY(z.kiertekel("1e300*1e300") > 1e599L);
  QVERIFY(std::isnan(_kiertekel("1e300*1e300")));
}

void TestZelboKiertekel::hosszuEsMely_data() {
  QTest::addColumn<std::string>("kifejezes");
  QTest::addColumn<double>("vart");
  // The expected values here are worked out by hand, because the reference evaluator recurses once
  // per operator or nesting level.
  QTest::newRow("sum of 200000 ones") << ismetel("1+", 199999) + "1" << 200000.0;
  QTest::newRow("sum with blanks") << ismetel("1 + ", 99999) + "1" << 100000.0;
  // 1000000 minus 300000 ones is 700000.
  QTest::newRow("differences") << "1000000" + ismetel("-1", 300000) << 700000.0;
  QTest::newRow("products and sums") << ismetel("2*3+", 100000) + "0" << 600000.0;
  QTest::newRow("100000 nested pairs")
      << ismetel("(", 100000) + "2*3" + ismetel(")", 100000) << 6.0;
  // An odd number of negations leaves -1.
  QTest::newRow("100001 nested negations")
      << ismetel("-(", 100001) + "1" + ismetel(")", 100001) << -1.0;
  // In 1-(1-(...(1))), each level flips the value between 0 and 1; with an even number of levels,
  // the result is 1.
  QTest::newRow("right-nested differences")
      << ismetel("1-(", 100000) + "1" + ismetel(")", 100000) << 1.0;
  QTest::newRow("left-nested sums")
      << ismetel("(", 100000) + "0" + ismetel("+1)", 100000) << 100000.0;
  QTest::newRow("nested max") << ismetel("max(1,", 100000) + "7" + ismetel(")", 100000) << 7.0;
  // Each ha has a true condition, so it takes its middle argument, down to 7.
  QTest::newRow("nested ha") << ismetel("ha(1,", 100000) + "7" + ismetel(",0)", 100000) << 7.0;
  // Only the leftmost comma is max's separator. The rest is a list with no context, worth 0, and
  // max(5,0) is 5.
  QTest::newRow("long list in max is max(5, list)")
      << "max(5," + ismetel("1,", 100000) + "1)" << 5.0;
  QTest::newRow("one ! before 0") << std::string("!0") << 1.0;
  // The rightmost "!" is binary, and a binary "!" gives 0 whatever its operands are.
  QTest::newRow("a million ! before 0") << ismetel("!", 1000000) + "0" << 0.0;
  // The run of minuses to the left of the last one evaluates to zero, and 0-1 is -1.
  QTest::newRow("a million - before 1, rightmost splits") << ismetel("-", 1000000) + "1" << -1.0;
  // The prefixes are cut off one after another until "7" is left.
  QTest::newRow("a million names") << ismetel("max", 1000000) + "7" << 7.0;
  QTest::newRow("long number") << std::string(4000, '1') + "<0" << 0.0;
  QTest::newRow("too long a number") << std::string(100000, '9') << hiba;
  QTest::newRow("tiny number reads as 0") << "0." + std::string(5000, '0') + "1=0" << 1.0;
  QTest::newRow("small number is not 0") << "0." + std::string(4000, '0') + "1>0" << 1.0;
  QTest::newRow("a million unclosed") << ismetel("(", 1000000) << hiba;
  QTest::newRow("a million surplus") << ismetel(")", 1000000) << hiba;
  QTest::newRow("a million operators") << ismetel("+", 1000000) << 0.0;
  // Each comma splits with no context and gives 0 once both empty sides are evaluated.
  QTest::newRow("a million commas") << ismetel(",", 1000000) << 0.0;
  QTest::newRow("a million blanks") << std::string(1000000, ' ') << 0.0;
}

// Long and deeply nested input is evaluated, not refused, and quickly.
void TestZelboKiertekel::hosszuEsMely() {
  QFETCH(std::string, kifejezes);
  QFETCH(double, vart);
  QElapsedTimer ido;
  ido.start();
  const double kapott = _kiertekel(kifejezes.c_str());
  QVERIFY2(egyezik(kapott, vart), "got " + leiras(kapott) + ", expected " + leiras(vart));
  QVERIFY2(ido.elapsed() < 5000, QByteArray::number(ido.elapsed()) + " ms");
}

void TestZelboKiertekel::hosszHatar() {
  // 16 MiB is the longest text evaluated.
  std::string s(std::size_t(1) << 24, ' ');
  s.back() = '1';
  QCOMPARE(_kiertekel(s.c_str()), 1.0);
  s.push_back('1');
  QVERIFY(std::isnan(_kiertekel(s.c_str())));
}

// The library against the plain evaluator on random input: well-formed
// expressions with random blanks and parentheses, random strings of the
// characters that matter, and random bytes.
void TestZelboKiertekel::veletlenKifejezesekMintaSzerint() {
  // A fixed seed gives the same 45000 inputs on every run, so a failing expression can be
  // reproduced.
  std::mt19937 rnd(20240517);
  // This returns a value in [0, n), used for every random choice below.
  auto egy = [&](int n) { return static_cast<int>(rnd() % static_cast<unsigned>(n)); };
  const char* const ops[] = {"+",  "-", "*",  "/",  "&", "|", ">",
                             ">=", "<", "<=", "!=", "=", "!", ","};
  const char* const szamok[] = {"0", "1", "2", "3", "7", "10", "0.5", "2.5", ".5", "1e2"};
  const char* const nevek[] = {"min", "max", "ha", "MAX", "Ha"};

  // At depth 0 or below, only a number is possible. Above that, a choice out of ten gives a number
  // (3), a binary operator (4), a prefix operator (1), or a named call with two or three arguments
  // (2). Any operator, the comma included, may appear anywhere, so much of the output is outside
  // the rules' intended shape.
  std::function<std::string(int)> kifejezes = [&](int melyseg) -> std::string {
    const int v = melyseg <= 0 ? egy(3) : egy(10);
    std::string s;
    if (v < 3) {
      s = szamok[egy(10)];
    } else if (v < 7) {
      s = kifejezes(melyseg - 1) + ops[egy(14)] + kifejezes(melyseg - 1);
    } else if (v < 8) {
      s = std::string(ops[egy(14)]) + kifejezes(melyseg - 1);
    } else {
      s = std::string(nevek[egy(5)]) + "(" + kifejezes(melyseg - 1) + "," + kifejezes(melyseg - 1);
      if (egy(2)) s += "," + kifejezes(melyseg - 1);
      s += ")";
    }
    // A quarter of the subexpressions get a pair of parentheses, and a sixth get a blank on either
    // side, which exercises stripping and trimming.
    if (egy(4) == 0) s = "(" + s + ")";
    if (egy(6) == 0) s = " " + s;
    if (egy(6) == 0) s += " ";
    return s;
  };

  // These are the characters the rules react to, plus "e" and "x" for exponents and non-numbers.
  const std::string abc = "0123456789.()+-*/&|<>=!, ex";
  int ervenyes = 0;
  for (int i = 0; i < 45000; ++i) {
    std::string s;
    if (i % 3 == 0) {
      s = kifejezes(1 + egy(5));
    } else if (i % 3 == 1) {
      const int n = egy(24);
      for (int k = 0; k < n; ++k) s += abc[egy(static_cast<int>(abc.size()))];
    } else {
      // Any byte but the terminating zero.
      const int n = egy(12);
      // Byte values 1 to 255: a zero would end the C string that _kiertekel reads.
      for (int k = 0; k < n; ++k) s += static_cast<char>(1 + egy(255));
    }
    const double vart = mintaErtek(s);
    const double kapott = _kiertekel(s.c_str());
    if (!std::isnan(vart)) ++ervenyes;
    // This stops at the first disagreement and prints the input, so the case can be rerun by hand.
    if (!egyezik(kapott, vart))
      QFAIL(qPrintable(QStringLiteral("\"%1\": got %2, expected %3")
                           .arg(QString::fromStdString(s), QString::number(kapott, 'g', 17),
                                QString::number(vart, 'g', 17))));
  }
  // Enough of them must have a value for the comparison to mean something.
  QVERIFY2(ervenyes > 8000, QByteArray::number(ervenyes));
}

void TestZelboKiertekel::tobbSzalon() {
  const std::vector<std::pair<std::string, double>> esetek = {{"(1+2)*3", 9.0},
                                                              {"max(2,7)", 7.0},
                                                              {"ha(0, 10, 20)", 20.0},
                                                              {ismetel("1+", 9999) + "1", 10000.0},
                                                              {"1.5+1.25", 2.75}};
  std::atomic<int> hibak{0};
  std::vector<std::thread> szalak;
  // Eight threads each make 200 pairs of calls to the export concurrently; every wrong value and
  // every non-NaN "1/0" adds to hibak.
  for (int t = 0; t < 8; ++t) {
    szalak.emplace_back([&, t] {
      for (int i = 0; i < 200; ++i) {
        // Offsetting by t makes the threads evaluate different cases at the same moment.
        const auto& [kif, vart] = esetek[(i + t) % esetek.size()];
        if (_kiertekel(kif.c_str()) != vart) ++hibak;
        if (!std::isnan(_kiertekel("1/0"))) ++hibak;
      }
    });
  }
  // All threads are joined before the count is read.
  for (auto& sz : szalak) sz.join();
  QCOMPARE(hibak.load(), 0);
}

QTEST_APPLESS_MAIN(TestZelboKiertekel)
#include "tst_zelbo_kiertekel.moc"
