// The title banner: its default state and the shape it paints.

#include <QImage>
#include <QtTest>

#include "Ablaknev.h"

namespace {

bool isBanner(const QImage& img, int x, int y) {
  return img.pixelColor(x, y) == TAblaknev::BannerColor();
}

int darkPixels(const QImage& img) {
  int n = 0;
  for (int y = 0; y < img.height(); ++y)
    for (int x = 0; x < img.width(); ++x)
      if (qGray(img.pixel(x, y)) < 60) ++n;
  return n;
}

}  // namespace

class TestAblaknev : public QObject {
  Q_OBJECT

 private Q_SLOTS:
  void defaults() {
    TAblaknev banner;
    QCOMPARE(banner.size(), QSize(100, 32));
    QCOMPARE(banner.Text(), QStringLiteral("Proba"));
    QVERIFY(banner.BannerFont().italic());
  }

  // At 100 x 32: a circle of diameter 32 between x 68 and 100 and the bar
  // from x 0 to 84; nothing else is painted.
  void shape_data() {
    QTest::addColumn<int>("x");
    QTest::addColumn<int>("y");
    QTest::addColumn<bool>("banner");
    QTest::newRow("top left") << 0 << 0 << true;
    QTest::newRow("bottom left") << 0 << 31 << true;
    QTest::newRow("last column of the bar, top") << 83 << 0 << true;
    QTest::newRow("just right of the bar, top corner") << 86 << 0 << false;
    QTest::newRow("middle of the circle") << 84 << 16 << true;
    QTest::newRow("right end, middle row") << 98 << 16 << true;
    QTest::newRow("top right corner") << 99 << 0 << false;
    QTest::newRow("bottom right corner") << 99 << 31 << false;
    QTest::newRow("inside circle, right") << 95 << 10 << true;
  }
  void shape() {
    QFETCH(int, x);
    QFETCH(int, y);
    QFETCH(bool, banner);
    TAblaknev w;
    w.setText(QString());
    const QImage img = w.grab().toImage();
    QCOMPARE(img.size(), QSize(100, 32));
    QCOMPARE(isBanner(img, x, y), banner);
  }

  void textIsWrittenNotWrapped() {
    TAblaknev w;
    w.resize(200, 32);
    w.setText(QString());
    QCOMPARE(darkPixels(w.grab().toImage()), 0);
    w.setText(QStringLiteral("Felhasználók nyilvántartása és jogosultságai"));
    const QImage img = w.grab().toImage();
    QVERIFY(darkPixels(img) > 50);
    QCOMPARE(w.size(), QSize(200, 32));  // cut off, not grown
    // Text starts at x = 10: the first ten columns keep the banner colour.
    for (int y = 0; y < 32; ++y) QVERIFY(isBanner(img, 5, y));
  }
};

QTEST_MAIN(TestAblaknev)
#include "tst_ablaknev.moc"
