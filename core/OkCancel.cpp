#include "OkCancel.h"

#include <QAbstractButton>
#include <QDialog>
#include <QIcon>

#include "DialogPictures.h"

void SetOkCancelIcons(QAbstractButton* ok, QAbstractButton* cancel) {
  if (ok) {
    ok->setIcon(QIcon(dialogpictures::Ok(32)));
    ok->setIconSize(QSize(20, 20));
  }
  if (cancel) {
    cancel->setIcon(QIcon(dialogpictures::Cancel(32)));
    cancel->setIconSize(QSize(20, 20));
  }
}

void SetUpOkCancel(QDialog* sheet, QAbstractButton* ok, QAbstractButton* cancel, bool* result,
                   std::function<bool()> check) {
  SetOkCancelIcons(ok, cancel);
  QObject::connect(ok, &QAbstractButton::clicked, sheet, [sheet, result, check] {
    if (check && !check()) return;
    *result = true;
    sheet->accept();
  });
  QObject::connect(cancel, &QAbstractButton::clicked, sheet, [sheet, result] {
    *result = false;
    sheet->reject();
  });
}
