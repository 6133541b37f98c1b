#pragma once
// The message box: a text of up to 60 characters a line, broken at spaces,
// in a window that grows one line height for each further line; " Tovább"
// (or Enter) closes it. One instance, formInformacio, made at start-up.
//
// The whole text is always shown, the box centred on the screen: a line
// wider than the label in the box's font widens the box as far as the
// screen lets it, a line wider still is broken again where it fits, and a
// text taller than the screen stops the box at the screen's height and
// scrolls inside it. The next message starts from the design size.
//
// Tests and callers that must not block: while TformInformacio::interceptor
// is set, ShowText hands the text to it and shows nothing, e.g.
//   QStringList shown;
//   TformInformacio::interceptor = [&](const QString& t) { shown << t; };
// Reset it to nullptr when done.

#include <QDialog>
#include <QFontMetrics>
#include <QRect>
#include <QString>
#include <QStringList>
#include <functional>
#include <memory>

namespace Ui {
class TformInformacio;
}

class TformInformacio : public QDialog {
  Q_OBJECT

 public:
  static constexpr int kLineWidth = 60;  // characters

  // When set, ShowText calls it instead of showing the box.
  static inline std::function<void(const QString& text)> interceptor;

  explicit TformInformacio(QWidget* parent = nullptr);
  ~TformInformacio() override;

  // Shows the text modally and returns when the box is closed; the box is
  // back at its design size afterwards.
  void ShowText(const QString& text);

  // Puts the text into the box broken into lines, and sizes the label, the
  // panel, the button's place and the window for the number of lines.
  void WrapText(const QString& text);

  // The lines a text is shown in: a rest longer than `width` characters is
  // broken at the last space among its first `width` characters (the space
  // itself is dropped); with none there, at a space right after them, or
  // else after `width` characters. Line breaks in the text are kept. An
  // empty text gives no line.
  static QStringList WrapLines(const QString& text, int width = kLineWidth);

  // The lines broken again so that each fits `width` pixels in the font of
  // `metrics`: at the last space that fits, or, in a word wider than that,
  // after the last character that fits. Lines that fit stay as they are.
  static QStringList FitLines(const QStringList& lines, const QFontMetrics& metrics, int width);

  // The width a line of text takes in a label of that font.
  static int LineWidth(const QFontMetrics& metrics, const QString& line);

  // How many pixels wider than `width` the widest line needs, at most
  // `most`: what a box widens by to show its lines unbroken.
  static int Widening(const QStringList& lines, const QFontMetrics& metrics, int width, int most);

  // What the window system adds around a dialog: borders and title bar.
  static constexpr int kFrameWidth = 20;
  static constexpr int kFrameHeight = 40;

  // The height of one line of text (the label's design height).
  int LineHeight() const { return lineHeight_; }

 private Q_SLOTS:
  void btnTovabbClick();

 private:
  std::unique_ptr<Ui::TformInformacio> ui;
  class QScrollArea* scroll_ = nullptr;  // holds the label inside the panel
  int lineHeight_ = 20;
  int labelWidth_ = 0;  // the label's design width
};

extern TformInformacio* formInformacio;
