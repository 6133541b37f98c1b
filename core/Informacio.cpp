#include "Informacio.h"

#include "ui_Informacio.h"

#include <QScrollArea>
#include <QScrollBar>

#include <algorithm>

#include "DialogPictures.h"
#include "FontSubstitutes.h"
#include "FormPlacement.h"

TformInformacio* formInformacio = nullptr;

TformInformacio::TformInformacio(QWidget* parent)
    : QDialog(parent, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                          Qt::MSWindowsFixedSizeDialogHint),
      ui(new Ui::TformInformacio) {
  controls::InstallFontSubstitutes();
  ui->setupUi(this);
  setFixedSize(size());
  ui->pnlKerdes->setBackgroundRole(QPalette::Base);
  ui->imgInformacio->setPixmap(dialogpictures::Information(96));
  lineHeight_ = ui->lblKerdes->height();
  labelWidth_ = ui->lblKerdes->width();
  // The label lies in a scroll area of its own size, which scrolls only
  // when a text is taller than the screen leaves room for.
  scroll_ = new QScrollArea(ui->pnlKerdes);
  scroll_->setObjectName(QStringLiteral("scrollKerdes"));
  scroll_->setFrameShape(QFrame::NoFrame);
  scroll_->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
  scroll_->setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);
  scroll_->setBackgroundRole(QPalette::Base);
  scroll_->viewport()->setBackgroundRole(QPalette::Base);
  scroll_->setFocusPolicy(Qt::NoFocus);
  scroll_->setGeometry(ui->lblKerdes->geometry());
  scroll_->setWidget(ui->lblKerdes);
  connect(ui->btnTovabb, &QPushButton::clicked, this, &TformInformacio::btnTovabbClick);
}

TformInformacio::~TformInformacio() = default;

QStringList TformInformacio::WrapLines(const QString& text, int width) {
  QStringList lines;
  const QStringList paragraphs = text.split(u'\n');
  for (QString rest : paragraphs) {
    if (rest.endsWith(u'\r')) rest.chop(1);
    while (rest.size() > width) {
      qsizetype space = rest.left(width).lastIndexOf(u' ');
      // With no space among them, a space right after them still ends a
      // full line; a word longer than a line is cut.
      if (space < 0 && rest.at(width) == u' ') space = width;
      if (space >= 0) {
        lines << rest.left(space);
        rest = rest.mid(space + 1);
      } else {
        lines << rest.left(width);
        rest = rest.mid(width);
      }
    }
    if (!rest.isEmpty()) lines << rest;
  }
  return lines;
}

int TformInformacio::LineWidth(const QFontMetrics& metrics, const QString& line) {
  // As a label measures its text: its box, which may pass the advance.
  return std::max(metrics.horizontalAdvance(line),
                  metrics.boundingRect(0, 0, 1 << 20, 1 << 10, Qt::TextExpandTabs, line).width());
}

QStringList TformInformacio::FitLines(const QStringList& lines, const QFontMetrics& metrics,
                                     int width) {
  QStringList fitted;
  for (QString rest : lines) {
    while (LineWidth(metrics, rest) > width) {
      // The longest beginning that fits (at least one character).
      qsizetype fit = 1;
      while (fit < rest.size() && LineWidth(metrics, rest.left(fit + 1)) <= width) ++fit;
      // Broken at the last space in it, or at a space right after it.
      const qsizetype space = rest.left(fit + 1).lastIndexOf(u' ');
      if (space > 0) {
        fitted << rest.left(space);
        rest = rest.mid(space + 1);
      } else {
        fitted << rest.left(fit);
        rest = rest.mid(fit);
      }
    }
    if (!rest.isEmpty()) fitted << rest;
  }
  return fitted;
}

int TformInformacio::Widening(const QStringList& lines, const QFontMetrics& metrics, int width,
                              int most) {
  int widest = 0;
  for (const QString& line : lines) widest = std::max(widest, LineWidth(metrics, line));
  return std::clamp(widest - width, 0, std::max(0, most));
}

void TformInformacio::WrapText(const QString& text) {
  const QFontMetrics metrics(ui->lblKerdes->font());
  const QStringList wrapped = WrapLines(text);
  const QRect screen = ScreenArea(this);
  // A line wider than the label widens the box, as far as the screen lets
  // it; what is still too wide is broken again.
  const int widen = Widening(wrapped, metrics, labelWidth_,
                             screen.isValid() ? screen.width() - kFrameWidth - width() : 0);
  int labelWidth = labelWidth_ + widen;
  QStringList lines = FitLines(wrapped, metrics, labelWidth);
  int count = int(lines.size());
  int growth = (count - 1) * lineHeight_;
  int shownHeight = lineHeight_ * count;  // of the scroll area

  // The box grows no taller than the screen: the rest of the text scrolls.
  const int room = screen.height() - kFrameHeight - (height() - lineHeight_);
  if (screen.isValid() && growth + lineHeight_ > room) {
    labelWidth -= scroll_->verticalScrollBar()->sizeHint().width();
    lines = FitLines(wrapped, metrics, labelWidth);
    count = int(lines.size());
    const int shownLines = std::max(1, room / lineHeight_);
    shownHeight = shownLines * lineHeight_;
    growth = (shownLines - 1) * lineHeight_;
  }

  ui->lblKerdes->resize(labelWidth, lineHeight_ * count);
  ui->lblKerdes->setText(lines.join(u'\n'));
  scroll_->resize(labelWidth_ + widen, shownHeight);
  scroll_->verticalScrollBar()->setValue(0);
  ui->pnlKerdes->resize(ui->pnlKerdes->width() + widen, ui->pnlKerdes->height() + growth);
  // The button stays in the middle under the panel.
  ui->btnTovabb->move(ui->btnTovabb->x() + widen / 2, ui->btnTovabb->y() + growth);
  setFixedSize(width() + widen, height() + growth);
}

void TformInformacio::ShowText(const QString& text) {
  if (interceptor) {
    interceptor(text);
    return;
  }
  const QSize labelSize = ui->lblKerdes->size();
  const QSize scrollSize = scroll_->size();
  const QSize panelSize = ui->pnlKerdes->size();
  const QPoint buttonAt = ui->btnTovabb->pos();
  const QSize formSize = size();

  WrapText(text);
  CenterOnScreen(this);
  ui->btnTovabb->setFocus();
  exec();

  ui->lblKerdes->resize(labelSize);
  scroll_->resize(scrollSize);
  ui->pnlKerdes->resize(panelSize);
  ui->btnTovabb->move(buttonAt);
  setFixedSize(formSize);
}

void TformInformacio::btnTovabbClick() { accept(); }
