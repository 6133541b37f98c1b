/*
 * Asks a yes/no question modally and tells whether "Igen" was pressed. Both Execute overloads go
 * through ask, which measures the texts and widens and grows the labels, the page and the buttons
 * from the design geometry. It then runs the dialog and puts the design geometry back, so each
 * call starts from the same layout. Only b_igenClick sets answer_; "Nem" rejects and leaves it
 * false.
 */
#include "Biztos.h"

#include "ui_Biztos.h"

#include <QFontMetrics>
#include <algorithm>

#include "DialogPictures.h"
#include "FontSubstitutes.h"
#include "FormPlacement.h"
#include "Informacio.h"
#include "OkCancel.h"

TformBiztos* formBiztos = nullptr;

TformBiztos::TformBiztos(QWidget* parent)
    : QDialog(parent, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                          Qt::MSWindowsFixedSizeDialogHint),
      ui(new Ui::TformBiztos) {
  controls::InstallFontSubstitutes();
  ui->setupUi(this);
  setFixedSize(size());
  ui->Image1->setPixmap(dialogpictures::Question(96));
  SetOkCancelIcons(ui->b_igen, ui->b_nem);
  // The design heights are read once, before any call resizes the labels, and serve as the height
  // of one line.
  questionHeight_ = ui->kerdes1->height();
  detailHeight_ = ui->kerdes2->height();
  connect(ui->b_igen, &QPushButton::clicked, this, &TformBiztos::b_igenClick);
  connect(ui->b_nem, &QPushButton::clicked, this, &QDialog::reject);
}

TformBiztos::~TformBiztos() = default;

bool TformBiztos::Execute(const QString& question) {
  return ask(question, QString(), false);
}

bool TformBiztos::Execute(const QString& question, const QString& detail) {
  return ask(question, detail, true);
}

bool TformBiztos::ask(const QString& question, const QString& detail, bool twoLines) {
  answer_ = false;
  // The interceptor answers before any layout is touched, so the dialog keeps its design geometry.
  if (interceptor) return interceptor(question, detail);
  const QSize designQuestion = ui->kerdes1->size(), designDetail = ui->kerdes2->size();
  const QSize designPage = ui->PageControl1->size();
  const QPoint designYes = ui->b_igen->pos(), designNo = ui->b_nem->pos();
  const QSize designSize = size();

  // A text wider than its label widens the dialog, as far as the screen
  // lets it; what is still too wide is broken into lines that fit.
  const QFontMetrics questionFont(ui->kerdes1->font()), detailFont(ui->kerdes2->font());
  const QStringList questionText = question.split(u'\n'), detailText = detail.split(u'\n');
  const QRect screen = ScreenArea(this);
  // The widening is capped at what is left of the screen after the frame and the current width;
  // with no valid screen the cap passed is 0.
  const int most = screen.isValid() ? screen.width() - TformInformacio::kFrameWidth - width() : 0;
  const int widen =
      std::max(TformInformacio::Widening(questionText, questionFont, designQuestion.width(), most),
               TformInformacio::Widening(detailText, detailFont, designDetail.width(), most));
  const QStringList questionLines =
      TformInformacio::FitLines(questionText, questionFont, designQuestion.width() + widen);
  const QStringList detailLines =
      TformInformacio::FitLines(detailText, detailFont, designDetail.width() + widen);
  // A label always keeps at least one line of height, even when the fitted text has no lines.
  const int questionCount = std::max(1, int(questionLines.size()));
  const int detailCount = std::max(1, int(detailLines.size()));
  // Extra height is one label height per added line; for example, a three-line question with a
  // 16-pixel line grows the dialog by 32. Detail lines count only in the two-line form.
  const int growth = (questionCount - 1) * questionHeight_ +
                     (twoLines ? (detailCount - 1) * detailHeight_ : 0);

  ui->kerdes1->setText(questionLines.join(u'\n'));
  ui->kerdes2->setText(detailLines.join(u'\n'));
  ui->kerdes1->resize(designQuestion.width() + widen, questionCount * questionHeight_);
  ui->kerdes2->resize(designDetail.width() + widen, detailCount * detailHeight_);
  // The one-line form drops the question to y 28; the two-line form puts it at 16, with the detail
  // at 44 pushed down by the extra question lines (two lines of 16 put it at 60).
  ui->kerdes1->move(ui->kerdes1->x(), twoLines ? 16 : 28);
  if (twoLines) ui->kerdes2->move(ui->kerdes2->x(), 44 + (questionCount - 1) * questionHeight_);
  ui->PageControl1->resize(designPage.width() + widen, designPage.height() + growth);
  // The buttons move right by half the widening, so they keep their place relative to the middle,
  // and down by the growth.
  ui->b_igen->move(designYes.x() + widen / 2, designYes.y() + growth);
  ui->b_nem->move(designNo.x() + widen / 2, designNo.y() + growth);
  setFixedSize(designSize.width() + widen, designSize.height() + growth);
  CenterOnScreen(this);
  setWindowTitle(QStringLiteral("MEGERŐSÍTÉS"));
  ui->b_igen->setFocus();
  exec();

  // Back at the design layout for the next question.
  ui->kerdes1->resize(designQuestion);
  ui->kerdes2->resize(designDetail);
  ui->PageControl1->resize(designPage);
  ui->b_igen->move(designYes);
  ui->b_nem->move(designNo);
  setFixedSize(designSize);
  return answer_;
}

void TformBiztos::b_igenClick() {
  answer_ = true;
  accept();
}
