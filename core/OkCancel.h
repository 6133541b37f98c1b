#pragma once
// The OK / Cancel pair of the program's small sheets and pickers:
//
//   // in the constructor, after setupUi:
//   SetUpOkCancel(this, ui->btnOk, ui->btnCancel, &result_);
//   // a sheet that checks what was typed before it closes:
//   SetUpOkCancel(this, ui->btnOk, ui->btnCancel, &result_, [this] { return CheckInput(); });
//
// Both buttons get the program's OK and Cancel marks. OK first makes sure
// every number typed into the sheet was taken (TypedNumbersAccepted), then
// runs the check (when there is one); a check that returns false has told
// the user why and keeps the sheet open. Otherwise OK sets *result and closes the sheet with
// accept(). Cancel clears *result and closes it with reject(), which is
// also what Esc and the window's close button do.

#include <functional>

class QAbstractButton;
class QDialog;
class QWidget;

// Every number edit of the form that the user can type into holds a number
// the edit takes (within its range, see TNumericEdit): true. Otherwise the
// first one that does not is named in the message box, gets the focus with
// its text selected, and the result is false, so the form does not act on
// a number it would have to cut. Call it before a form acts on its edits.
bool TypedNumbersAccepted(QWidget* form);

// The marks of an OK and a Cancel button, at the size the dialogs show them
// (either may be null).
void SetOkCancelIcons(QAbstractButton* ok, QAbstractButton* cancel);

void SetUpOkCancel(QDialog* sheet, QAbstractButton* ok, QAbstractButton* cancel, bool* result,
                   std::function<bool()> check = {});

// Enter on a button that has the focus presses that button in every window
// of the program (ProgramKeys.h); a sheet does nothing for it.
