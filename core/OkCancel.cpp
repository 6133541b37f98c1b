/*
 * Wires the OK and Cancel buttons of the program's sheets. Before OK closes a sheet,
 * TypedNumbersAccepted checks that every editable line edit holds input its field accepts.
 * SetUpOkCancel sets the icons and connects each button to a lambda that writes *result and closes
 * the sheet with accept() or reject().
 */
#include "OkCancel.h"

#include <QAbstractButton>
#include <QDialog>
#include <QIcon>
#include <QLineEdit>
#include <QTabWidget>

#include "DBControl.h"
#include "DialogPictures.h"
#include "NumericEdit.h"
#include "Uzenet.h"

bool TypedNumbersAccepted(QWidget* form) {
  for (QLineEdit* edit : form->findChildren<QLineEdit*>()) {
    if (!edit->isEnabled() || edit->isReadOnly() || edit->isHidden()) continue;
    // What is still being typed counts too.
    if (auto* number = qobject_cast<TNumericEdit*>(edit)) number->Validate();
    const QString refusal = platform::RefusedInput(edit);
    if (refusal.isEmpty()) continue;
    uzenet::Inform(refusal);
    // An edit on a page not in front is brought forward.
    for (QWidget* w = edit->parentWidget(); w && w != form; w = w->parentWidget()) {
      auto* tabs = qobject_cast<QTabWidget*>(w);
      if (!tabs) continue;
      for (int i = 0; i < tabs->count(); ++i)
        if (tabs->widget(i)->isAncestorOf(edit)) tabs->setCurrentIndex(i);
    }
    edit->setFocus();
    edit->selectAll();
    // The first refused edit stops the scan, so only one message appears.
    return false;
  }
  return true;
}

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
  // The lambdas keep the raw result pointer, so it must stay valid while the buttons can be
  // clicked; in the callers it is a member of the sheet.
  QObject::connect(ok, &QAbstractButton::clicked, sheet, [sheet, result, check] {
    if (!TypedNumbersAccepted(sheet)) return;
    if (check && !check()) return;
    *result = true;
    sheet->accept();
  });
  QObject::connect(cancel, &QAbstractButton::clicked, sheet, [sheet, result] {
    *result = false;
    sheet->reject();
  });
}
