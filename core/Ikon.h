#pragma once
// A holder of pictures, never shown: the OK / cancel marks
// (ikonRendbenmegse), the other 32 x 32 marks (ikonEgyeb) and the small
// document mark (imageDok, hidden). One instance, formIkon, made at
// start-up.

#include <QDialog>
#include <QList>
#include <QPixmap>
#include <memory>

namespace Ui {
class TformIkon;
}

class TformIkon : public QDialog {
  Q_OBJECT

 public:
  explicit TformIkon(QWidget* parent = nullptr);
  ~TformIkon() override;

  QList<QPixmap> ikonRendbenmegse;  // 0: OK, 1: cancel
  QList<QPixmap> ikonEgyeb;         // 0: information, 1: question, 2: document

 private:
  std::unique_ptr<Ui::TformIkon> ui;
};

extern TformIkon* formIkon;
