// Text substitution of libzelbo through the exported _behelyettesit.
// Expected texts were worked out by hand: the leftmost occurrence is
// replaced, then the search starts again from the beginning; where that
// would not end, each occurrence of the original text is replaced once.

#include <QtTest>
#include <cstdlib>
#include <string>

#include "zelbo.h"

Q_DECLARE_METATYPE(std::string)

namespace {

// The result as a string, released the way the header says.
std::string csere(const char* text, const char* what, const char* with) {
  char* p = _behelyettesit(text, what, with);
  if (!p) return "<null>";
  std::string r(p);
  std::free(p);
  return r;
}

std::string ismetel(const std::string& s, std::size_t n) {
  std::string r;
  for (std::size_t i = 0; i < n; ++i) r += s;
  return r;
}

}  // namespace

class TestZelboBehelyettesit : public QObject {
  Q_OBJECT

 private slots:
  void csereTabla_data();
  void csereTabla();
  void nullMutatok_data();
  void nullMutatok();
  void novekedesMegall();
  void hosszuSzoveg();
  void tulNagyEredmenyNull();
};

void TestZelboBehelyettesit::csereTabla_data() {
  QTest::addColumn<std::string>("text");
  QTest::addColumn<std::string>("what");
  QTest::addColumn<std::string>("with");
  QTest::addColumn<std::string>("vart");

  QTest::newRow("single") << std::string("hello") << std::string("l") << std::string("L")
                          << std::string("heLLo");
  QTest::newRow("repeated") << std::string("abcabc") << std::string("b") << std::string("")
                            << std::string("acac");
  QTest::newRow("whole text") << std::string("abc") << std::string("abc") << std::string("")
                              << std::string("");
  QTest::newRow("deletion") << std::string("aXbXc") << std::string("X") << std::string("")
                            << std::string("abc");
  QTest::newRow("not found") << std::string("abc") << std::string("x") << std::string("y")
                             << std::string("abc");
  QTest::newRow("longer than the text")
      << std::string("abc") << std::string("abcd") << std::string("x") << std::string("abc");
  QTest::newRow("case-sensitive") << std::string("Abc") << std::string("a") << std::string("x")
                                  << std::string("Abc");
  QTest::newRow("empty what copies the text")
      << std::string("abc") << std::string("") << std::string("x") << std::string("abc");
  QTest::newRow("empty text") << std::string("") << std::string("a") << std::string("b")
                              << std::string("");
  QTest::newRow("all empty") << std::string("") << std::string("") << std::string("")
                             << std::string("");
  QTest::newRow("8-bit bytes") << std::string("\xe1rv\xedzt\xfbr\xf5") << std::string("\xfb")
                               << std::string("u") << std::string("\xe1rv\xedztur\xf5");
  // A replacement forms a new occurrence with its neighbours: replaced too.
  QTest::newRow("aab, ab -> b") << std::string("aab") << std::string("ab") << std::string("b")
                                << std::string("b");
  QTest::newRow("two blanks to one") << std::string("a  b   c    d") << std::string("  ")
                                     << std::string(" ") << std::string("a b c d");
  QTest::newRow("overlapping, aaa")
      << std::string("aaa") << std::string("aa") << std::string("b") << std::string("ba");
  QTest::newRow("overlapping, aaaa")
      << std::string("aaaa") << std::string("aa") << std::string("a") << std::string("a");
  QTest::newRow("abab, ab -> ba") << std::string("abab") << std::string("ab") << std::string("ba")
                                  << std::string("bbaa");
  QTest::newRow("abcbc, bc -> c") << std::string("abcbc") << std::string("bc") << std::string("c")
                                  << std::string("acc");
  // a^n b becomes b^(2^n) a^n: every a doubles the b's it passes.
  QTest::newRow("doubling, settles")
      << std::string("aaaab") << std::string("ab") << std::string("bba")
      << std::string(16, 'b') + std::string(4, 'a');
  QTest::newRow("doubling ten times")
      << std::string(10, 'a') + "b" << std::string("ab") << std::string("bba")
      << std::string(1024, 'b') + std::string(10, 'a');
  // The replacement holds the searched text: each original occurrence is
  // replaced once, and the inserted text is not searched again.
  QTest::newRow("x -> xx") << std::string("xx") << std::string("x") << std::string("xx")
                           << std::string("xxxx");
  QTest::newRow("- -> --") << std::string("a-b") << std::string("-") << std::string("--")
                           << std::string("a--b");
  QTest::newRow("a -> aa") << std::string("aaa") << std::string("a") << std::string("aa")
                           << std::string("aaaaaa");
  QTest::newRow("aa -> aaa, no overlaps")
      << std::string("aaa") << std::string("aa") << std::string("aaa") << std::string("aaaa");
  QTest::newRow("b -> abb") << std::string("ab") << std::string("b") << std::string("abb")
                            << std::string("aabb");
  QTest::newRow("same text") << std::string("abab") << std::string("ab") << std::string("ab")
                             << std::string("abab");
  QTest::newRow("not in the text")
      << std::string("abc") << std::string("x") << std::string("xx") << std::string("abc");
}

void TestZelboBehelyettesit::csereTabla() {
  QFETCH(std::string, text);
  QFETCH(std::string, what);
  QFETCH(std::string, with);
  QFETCH(std::string, vart);
  QCOMPARE(csere(text.c_str(), what.c_str(), with.c_str()), vart);
}

void TestZelboBehelyettesit::nullMutatok_data() {
  QTest::addColumn<int>("melyik");  // which argument is null
  QTest::addColumn<std::string>("vart");
  QTest::newRow("text") << 0 << std::string("");
  QTest::newRow("what: copy") << 1 << std::string("abcabc");
  QTest::newRow("with: deletion") << 2 << std::string("acac");
}

void TestZelboBehelyettesit::nullMutatok() {
  QFETCH(int, melyik);
  QFETCH(std::string, vart);
  const char* args[] = {"abcabc", "b", "X"};
  args[melyik] = nullptr;
  QCOMPARE(csere(args[0], args[1], args[2]), vart);
  QCOMPARE(csere(nullptr, nullptr, nullptr), std::string());
}

// ab -> bba on a^40 b would give 2^40 b's: the repetition is given up and
// the one occurrence of the original text is replaced once.
void TestZelboBehelyettesit::novekedesMegall() {
  QElapsedTimer ido;
  ido.start();
  QCOMPARE(csere((std::string(40, 'a') + "b").c_str(), "ab", "bba"), std::string(39, 'a') + "bba");
  QVERIFY2(ido.elapsed() < 10000, QByteArray::number(ido.elapsed()) + " ms");
}

void TestZelboBehelyettesit::hosszuSzoveg() {
  // A million blanks collapse to one in one pass over the text.
  QElapsedTimer ido;
  ido.start();
  QCOMPARE(csere(std::string(1000000, ' ').c_str(), "  ", " "), std::string(" "));
  // A thousand x's to 999 shrinks the text by one a round: a million rounds
  // of a thousand characters, past the limit, so each of the 1000 original
  // occurrences is replaced once.
  const std::string hosszu(1000000, 'x');
  QCOMPARE(csere(hosszu.c_str(), std::string(1000, 'x').c_str(), std::string(999, 'x').c_str()),
           std::string(999000, 'x'));
  // Separated occurrences are all replaced.
  QCOMPARE(csere(ismetel("ab ", 100000).c_str(), "ab", "c"), ismetel("c ", 100000));
  QVERIFY2(ido.elapsed() < 10000, QByteArray::number(ido.elapsed()) + " ms");
}

// 100000 occurrences of 100000 bytes each would be 10^10 bytes: NULL.
void TestZelboBehelyettesit::tulNagyEredmenyNull() {
  char* p = _behelyettesit(std::string(100000, 'a').c_str(), "a", std::string(100000, 'b').c_str());
  QVERIFY(p == nullptr);
}

QTEST_APPLESS_MAIN(TestZelboBehelyettesit)
#include "tst_zelbo_behelyettesit.moc"
