#pragma once
// TAblaknev: the coloured title banner at the top of several windows. A bar
// of the colour #7A96DF whose right end is a half circle, with Text written
// on it in heavy italic letters ("Arial Black" 14 points). The text is
// neither wrapped nor shortened; what does not fit is cut off at the edge.
// Outside the bar the control paints nothing, so the form shows through.

#include <QColor>
#include <QFont>
#include <QString>
#include <QWidget>

class TAblaknev : public QWidget {
  Q_OBJECT
  Q_PROPERTY(QString Text READ Text WRITE setText)

 public:
  static QColor BannerColor() { return QColor(122, 150, 223); }
  // The banner's lettering.
  static QFont BannerFont();

  explicit TAblaknev(QWidget* parent = nullptr);
  ~TAblaknev() override;

  QString Text() const { return text_; }
  void setText(const QString& text);

  QSize sizeHint() const override;

 protected:
  void paintEvent(QPaintEvent* event) override;

 private:
  QString text_;
};
