// The RTF reader (text, code pages, \u escapes, formatting, skipped
// destinations), the filling of placeholders in an RTF template, and the
// escaping that writers use.

#include <QTemporaryDir>
#include <QTextBlock>
#include <QTextDocument>
#include <QtTest>

#include "report/Report.h"
#include "report/Rtf.h"

using namespace platform::report;

// Each private slot is run as a test by Qt Test, and each *_data slot fills the rows its namesake
// reads with QFETCH.
class TstReportRtf : public QObject {
  Q_OBJECT

 private slots:
  void plainText_data();
  void plainText();
  void characterFormats_data();
  void characterFormats();
  void paragraphFormats();
  void fillTemplate_data();
  void fillTemplate();
  void fillTemplateFile();
  void escapeRoundTrip_data();
  void escapeRoundTrip();
};

void TstReportRtf::plainText_data() {
  QTest::addColumn<QByteArray>("rtf");
  QTest::addColumn<QString>("text");

  QTest::newRow("cp1250 bytes") << QByteArray("{\\rtf1\\ansi\\ansicpg1250 T\\'fcnde \\'f5r\\'fcl "
                                              "\\'d5 \\'db \\'e1\\'e9\\'ed\\'f3\\'fa}")
                                << QStringLiteral("Tünde őrül Ő Ű áéíóú");
  // With no \ansicpg, the row's name and its expected text show the bytes read in the Hungarian
  // code page.
  QTest::newRow("no code page: Hungarian")
      << QByteArray("{\\rtf1\\ansi \\'f5\\'fb}") << QStringLiteral("őű");
  QTest::newRow("cp1252 document") << QByteArray("{\\rtf1\\ansi\\ansicpg1252 \\'f5\\'80}")
                                   << QStringLiteral("õ€");
  // The same \'f5 byte comes out as two different characters. Under \f0 the font's \fcharset
  // decides, and under \f1 (\fcharset0) the document's \ansicpg1252 applies.
  QTest::newRow("font charset 238 wins")
      << QByteArray("{\\rtf1\\ansi\\ansicpg1252\\deff0{\\fonttbl{\\f0\\fswiss\\fcharset238 Arial CE;}"
                    "{\\f1\\froman\\fcharset0 Times New Roman;}}\\f0 \\'f5\\f1 \\'f5}")
      << QStringLiteral("őõ");
  QTest::newRow("unicode escapes") << QByteArray("{\\rtf1\\ansi\\uc1 \\u337?\\u369?\\u336?}")
                                   << QStringLiteral("őűŐ");
  QTest::newRow("unicode, byte fallback")
      << QByteArray("{\\rtf1\\ansi\\ansicpg1250 \\u337\\'f5x}") << QStringLiteral("őx");
  QTest::newRow("two fallback bytes") << QByteArray("{\\rtf1\\uc2 \\u8364\\'80\\'80y}")
                                      << QStringLiteral("€y");
  QTest::newRow("negative code") << QByteArray("{\\rtf1 \\u-1?}") << QString(QChar(0xFFFF));
  // A group opened with \* and an unknown word is dropped whole, including its nested groups, and
  // the text on either side joins up.
  QTest::newRow("unknown destination skipped")
      << QByteArray("{\\rtf1 a{\\*\\xyzzy rejtett {\\b be\\'e1gyazott}}b}") << QStringLiteral("ab");
  // Font table, colour table, stylesheet, info and header groups all hold text, but none of it
  // reaches the result.
  QTest::newRow("known destinations skipped")
      << QByteArray("{\\rtf1{\\fonttbl{\\f0 Arial;}}{\\colortbl;\\red255\\green0\\blue0;}"
                    "{\\stylesheet{\\s0 Normal;}}{\\info{\\title C\\'edm}{\\author X}}"
                    "{\\header fej}Sz\\'f6veg}")
      << QStringLiteral("Szöveg");
  // Unknown words are ignored with or without a parameter, even a negative one. The space ending
  // each is a delimiter and not text, so the letters run together.
  QTest::newRow("unknown words ignored") << QByteArray("{\\rtf1 a\\foo b\\bar12 c\\baz-3 d}")
                                         << QStringLiteral("abcd");
  // The field instruction is dropped and only its result stays in the text.
  QTest::newRow("field result kept")
      << QByteArray("{\\rtf1 {\\field{\\*\\fldinst PAGE}{\\fldrslt 3}}. oldal}")
      << QStringLiteral("3. oldal");
  QTest::newRow("escaped symbols") << QByteArray("{\\rtf1 \\{x\\} \\\\ a\\~b}")
                                   << (QStringLiteral("{x} \\ a") + QChar(0xA0) + u'b');
  // \par and \line both become a newline, while the CR LF in the source adds nothing.
  QTest::newRow("paragraphs and lines")
      << QByteArray("{\\rtf1 egy\\par kett\\'f5\\line h\\'e1rom\r\n\\par n\\'e9gy}")
      << QStringLiteral("egy\nkettő\nhárom\nnégy");
  QTest::newRow("tab") << QByteArray("{\\rtf1 a\\tab b}") << QStringLiteral("a\tb");
  QTest::newRow("typography") << QByteArray("{\\rtf1 \\ldblquote x\\rdblquote \\endash \\emdash}")
                              << (QChar(0x201C) + QStringLiteral("x") + QChar(0x201D) + QChar(0x2013) +
                                  QChar(0x2014));
  // \bin3 takes the next three bytes as data, so the braces among them neither open nor close a
  // group.
  QTest::newRow("binary data skipped") << QByteArray("{\\rtf1 a\\bin3 {}}b}") << QStringLiteral("ab");
  QTest::newRow("line breaks in the source are not text")
      << QByteArray("{\\rtf1 al\r\nma}") << QStringLiteral("alma");
}

void TstReportRtf::plainText() {
  QFETCH(QByteArray, rtf);
  QFETCH(QString, text);
  QCOMPARE(rtf::plainText(rtf), text);
}

// Each row names one word of the source in characterFormats and the format its fragment must
// carry. The family is the face the font is printed in, not the name written in the font table.
void TstReportRtf::characterFormats_data() {
  QTest::addColumn<QString>("word");
  QTest::addColumn<bool>("bold");
  QTest::addColumn<bool>("italic");
  QTest::addColumn<bool>("underline");
  QTest::addColumn<double>("points");
  QTest::addColumn<QString>("family");
  QTest::newRow("plain") << "sima" << false << false << false << 12.0 << "Liberation Serif";
  QTest::newRow("bold") << "félkövér" << true << false << false << 12.0 << "Liberation Serif";
  QTest::newRow("italic") << "dőlt" << false << true << false << 12.0 << "Liberation Serif";
  QTest::newRow("underline") << "aláhúzott" << false << false << true << 12.0 << "Liberation Serif";
  // This word follows the bold group's closing brace, so formatting set inside a group must end
  // with it.
  QTest::newRow("group ends bold") << "utána" << false << false << false << 12.0 << "Liberation Serif";
  // \fs counts half points, so \fs36 gives 18.
  QTest::newRow("size") << "nagy" << false << false << false << 18.0 << "Liberation Serif";
  // the fonts as the faces they are printed in: Arial's, Times New
  // Roman's, and by its kind a fixed-pitch face the table names
  QTest::newRow("font") << "arial" << true << false << false << 10.0 << "Liberation Sans";
  QTest::newRow("fixed pitch") << "konzol" << false << false << false << 12.0 << "Liberation Mono";
  // \plain after \b\i resets everything to the defaults, including the 12-point size every row
  // without \fs expects.
  QTest::newRow("plain resets") << "alap" << false << false << false << 12.0 << "Liberation Serif";
}

void TstReportRtf::characterFormats() {
  QFETCH(QString, word);
  QFETCH(bool, bold);
  QFETCH(bool, italic);
  QFETCH(bool, underline);
  QFETCH(double, points);
  QFETCH(QString, family);
  // Every row's word is in one paragraph. The test finds the fragments whose space-split words
  // include the row's word, so each word must appear in a fragment of its own format.
  const QByteArray src =
      "{\\rtf1\\ansi\\ansicpg1250\\deff0{\\fonttbl{\\f0\\froman\\fcharset238 Times New Roman;}"
      "{\\f1\\fswiss\\fcharset238 Arial;}{\\f2\\fmodern\\fcharset238 Lucida Console;}}"
      "sima {\\b f\\'e9lk\\'f6v\\'e9r} {\\i d\\'f5lt} {\\ul al\\'e1h\\'fazott\\ulnone} ut\\'e1na "
      "{\\fs36 nagy} {\\f1\\fs20\\b arial} {\\f2 konzol}\\b\\i\\plain  alap}";
  QTextDocument doc;
  rtf::read(src, &doc);
  // found fails the row if the word ends up in no fragment at all, for instance when it was merged
  // into a neighbour.
  bool found = false;
  for (QTextBlock b = doc.begin(); b.isValid(); b = b.next()) {
    for (auto it = b.begin(); !it.atEnd(); ++it) {
      const QTextFragment f = it.fragment();
      if (!f.text().split(u' ').contains(word)) continue;
      found = true;
      const QTextCharFormat cf = f.charFormat();
      // Bold is accepted as any weight at or above QFont::Bold, not one exact weight.
      QCOMPARE(cf.fontWeight() >= QFont::Bold, bold);
      QCOMPARE(cf.fontItalic(), italic);
      QCOMPARE(cf.fontUnderline(), underline);
      QCOMPARE(cf.fontPointSize(), points);
      // Only the first of the fragment's families is compared.
      QCOMPARE(cf.fontFamilies().toStringList().value(0), family);
    }
  }
  QVERIFY2(found, qPrintable(doc.toPlainText()));
}

// Each \pard resets the paragraph properties before new ones are set. The first paragraph sets
// none and must read as left-aligned.
void TstReportRtf::paragraphFormats() {
  const QByteArray src =
      "{\\rtf1\\ansi\\ansicpg1250 bal\\par"
      "\\pard\\qc k\\'f6z\\'e9p\\par"
      "\\pard\\qr jobb\\par"
      "\\pard\\qj sorkiz\\'e1rt\\par"
      "\\pard\\li1440\\fi-720 beh\\'fazott\\par"
      "\\pard\\tqr\\tx2880\\tx4320 a\\tab b\\tab c\\par}";
  QTextDocument doc;
  rtf::read(src, &doc);
  // Six \par give exactly six blocks, so no empty block may follow the last \par.
  QCOMPARE(doc.blockCount(), 6);
  QTextBlock b = doc.begin();
  QCOMPARE(b.text(), QStringLiteral("bal"));
  QCOMPARE(b.blockFormat().alignment() & Qt::AlignHorizontal_Mask, Qt::AlignLeft);
  b = b.next();
  QCOMPARE(b.text(), QStringLiteral("közép"));
  QCOMPARE(b.blockFormat().alignment() & Qt::AlignHorizontal_Mask, Qt::AlignHCenter);
  b = b.next();
  QCOMPARE(b.blockFormat().alignment() & Qt::AlignHorizontal_Mask, Qt::AlignRight);
  b = b.next();
  QCOMPARE(b.blockFormat().alignment() & Qt::AlignHorizontal_Mask, Qt::AlignJustify);
  b = b.next();
  // an inch is 96 of Qt's document units; the first line hangs half an inch out
  QCOMPARE(b.blockFormat().leftMargin(), 96.0);
  QCOMPARE(b.blockFormat().textIndent(), -48.0);
  b = b.next();
  // \tqr applies only to the \tx that follows it. 2880 twips, two inches, gives a right tab at
  // 192, and 4320 gives a plain left tab at 288.
  const QList<QTextOption::Tab> tabs = b.blockFormat().tabPositions();
  QCOMPARE(tabs.size(), 2);
  QCOMPARE(tabs[0].position, 192.0);
  QCOMPARE(tabs[0].type, QTextOption::RightTab);
  QCOMPARE(tabs[1].position, 288.0);
  QCOMPARE(tabs[1].type, QTextOption::LeftTab);
}

// A placeholder is a bracketed name. In the source it may be split by groups or control words, and
// it is matched on its plain text. The third column checks how the value was written into the
// source.
void TstReportRtf::fillTemplate_data() {
  QTest::addColumn<QByteArray>("rtf");
  QTest::addColumn<QString>("text");       // plain text after filling
  QTest::addColumn<QByteArray>("contains"); // a piece of the filled source

  QTest::newRow("simple") << QByteArray("{\\rtf1\\ansi\\ansicpg1250 N\\'e9v: [NEV].\\par}")
                          << QStringLiteral("Név: Őze Áron.") << QByteArray("\\u336\\'d5ze");
  QTest::newRow("cut by formatting")
      << QByteArray("{\\rtf1 {\\b [NE}V] v\\'e9ge}") << QStringLiteral("Őze Áron vége")
      << QByteArray("{\\b {\\uc1 ");
  // Control words found inside the name are kept after the value, so the formatting they set still
  // reaches what follows.
  QTest::newRow("cut by a control word")
      << QByteArray("{\\rtf1 x[TAJ\\b SZAM\\b0 ]y}") << QStringLiteral("x123 456 789y")
      << QByteArray("x123 456 789\\b \\b0 y");
  QTest::newRow("name with accents") << QByteArray("{\\rtf1 [SZ\\'dcL]}")
                                     << QStringLiteral("1940. 03. 05.") << QByteArray("1940");
  // A name the resolver does not know stays in the text as it was written, brackets included.
  QTest::newRow("unknown stays") << QByteArray("{\\rtf1 [NINCS] [NEV]}")
                                 << QStringLiteral("[NINCS] Őze Áron") << QByteArray("[NINCS]");
  // A placeholder inside a \* group is left alone, and only the visible one is filled.
  QTest::newRow("hidden text untouched")
      << QByteArray("{\\rtf1 {\\*\\bookmark [NEV]}[NEV]}") << QStringLiteral("Őze Áron")
      << QByteArray("{\\*\\bookmark [NEV]}");
  // Braces and the backslash in a value are escaped, and its newline becomes \line.
  QTest::newRow("special characters") << QByteArray("{\\rtf1 <[JEL]>}")
                                      << QStringLiteral("<a{b}\\c\nd>")
                                      << QByteArray("a\\{b\\}\\\\c\\line d");
}

void TstReportRtf::fillTemplate() {
  QFETCH(QByteArray, rtf);
  QFETCH(QString, text);
  QFETCH(QByteArray, contains);
  // The resolver returns nullopt for every name except these four, and that is what leaves an
  // unknown placeholder unfilled.
  const auto resolve = [](const QString& name) -> std::optional<QString> {
    if (name == u"NEV") return QStringLiteral("Őze Áron");
    if (name == u"TAJSZAM") return QStringLiteral("123 456 789");
    if (name == u"SZÜL") return QStringLiteral("1940. 03. 05.");
    if (name == u"JEL") return QStringLiteral("a{b}\\c\nd");
    return std::nullopt;
  };
  const QByteArray filled = rtf::fillTemplate(rtf, resolve);
  QCOMPARE(rtf::plainText(filled), text);
  QVERIFY2(filled.contains(contains), filled.constData());
}

void TstReportRtf::fillTemplateFile() {
  QTemporaryDir dir;
  const QString in = dir.filePath(QStringLiteral("sablon.rtf"));
  const QString out = dir.filePath(QStringLiteral("kitoltott.rtf"));
  {
    QFile f(in);
    QVERIFY(f.open(QIODevice::WriteOnly));
    f.write("{\\rtf1\\ansi\\ansicpg1250 Alul\\'edrott [NEV] kijelentem\\par}");
  }
  // The template is written to a temporary folder, filled into a second file, and read back
  // through plainText.
  rtf::fillTemplateFile(in, out, [](const QString& n) -> std::optional<QString> {
    if (n == u"NEV") return QStringLiteral("Kis Éva");
    return std::nullopt;
  });
  QFile f(out);
  QVERIFY(f.open(QIODevice::ReadOnly));
  QCOMPARE(rtf::plainText(f.readAll()), QStringLiteral("Alulírott Kis Éva kijelentem"));
  // a missing template and an unwritable target are reported
  QVERIFY_THROWS_EXCEPTION(ReportError, rtf::fillTemplateFile(dir.filePath(QStringLiteral("nincs.rtf")), out,
                                                               [](const QString&) { return std::nullopt; }));
  QVERIFY_THROWS_EXCEPTION(ReportError, rtf::fillTemplateFile(in, dir.filePath(QStringLiteral("nincs/ki.rtf")),
                                                               [](const QString&) { return std::nullopt; }));
}

void TstReportRtf::escapeRoundTrip_data() {
  QTest::addColumn<QString>("text");
  QTest::newRow("Hungarian") << QStringLiteral("Árvíztűrő tükörfúrógép ÁRVÍZTŰRŐ TÜKÖRFÚRÓGÉP");
  QTest::newRow("markup characters") << QStringLiteral("{a} \\b \\par");
  QTest::newRow("breaks and tabs") << QStringLiteral("egy\nkettő\thárom");
  QTest::newRow("outside cp1250") << QStringLiteral("€ ∑ 漢字");
}

// escapeText must produce only 7-bit bytes, and plainText must read them back to the original
// text.
void TstReportRtf::escapeRoundTrip() {
  QFETCH(QString, text);
  const QByteArray esc = rtf::escapeText(text);
  for (char c : esc) QVERIFY2(uchar(c) < 0x80, esc.constData());  // 7-bit clean
  QCOMPARE(rtf::plainText("{\\rtf1\\ansi\\ansicpg1250 " + esc + "}"), text);
  // a reader that skips \u sees the Windows-1250 byte (or '?')
  QString withoutUnicode = QString::fromLatin1(esc);
  withoutUnicode.remove(QRegularExpression(QStringLiteral("\\\\u-?[0-9]+")));
  QString fallback;
  // This builds that reader's expected text. Newline and tab pass through, a character encode1250
  // maps comes back from its decoded byte, and one it maps to zero becomes '?'.
  for (QChar c : text) {
    const unsigned char b = rtf::encode1250(c);
    fallback += (c == u'\n' || c == u'\t') ? c : b ? rtf::decodeByte(b, 1250) : QChar(u'?');
  }
  QCOMPARE(rtf::plainText("{\\rtf1\\ansi\\ansicpg1250 " + withoutUnicode.toLatin1() + "}"), fallback);
}

QTEST_MAIN(TstReportRtf)
#include "tst_report_rtf.moc"
