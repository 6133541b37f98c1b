/*
 * Fills the picture holder once, at construction: two lists of 32-pixel marks in the index order
 * the header gives, and a 14-pixel document mark.
 */
#include "Ikon.h"

#include "ui_Ikon.h"

#include "DialogPictures.h"

TformIkon* formIkon = nullptr;

TformIkon::TformIkon(QWidget* parent) : QDialog(parent), ui(new Ui::TformIkon) {
  ui->setupUi(this);
  ikonRendbenmegse << dialogpictures::Ok(32) << dialogpictures::Cancel(32);
  ikonEgyeb << dialogpictures::Information(32) << dialogpictures::Question(32)
            << dialogpictures::Document(32);
  ui->imageDok->setPixmap(dialogpictures::Document(14));
}

TformIkon::~TformIkon() = default;
