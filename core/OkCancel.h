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

// Every number box of the form that the user can type into (a number edit,
// a one-line edit on a number field) holds a number it takes: true.
// Otherwise the first one that holds a refused text (a number beyond its
// range or column, a negative number where it takes none, a text that is no
// number; platform/DBControl.h) is named in the message box, gets the focus
// with its text selected (its page brought forward), and the result is
// false: the form does not act on a number it would have to cut, and saves
// nothing of the row. Call it before a form acts on its edits.
bool TypedNumbersAccepted(QWidget* form);

// The marks of an OK and a Cancel button, at the size the dialogs show them
// (either may be null).
void SetOkCancelIcons(QAbstractButton* ok, QAbstractButton* cancel);

void SetUpOkCancel(QDialog* sheet, QAbstractButton* ok, QAbstractButton* cancel, bool* result,
                   std::function<bool()> check = {});

// Enter on a button that has the focus presses that button in every window
// of the program (ProgramKeys.h); a sheet does nothing for it.
