#pragma once
// The program's forms and data modules, made in their fixed order, each one
// instance in its global for the whole run, and the wiring of what the
// forms of one folder ask of another's (the main window's items included).
// The program's entry calls them around its connection:
//
//   formFomenu = urlapok::CreateMainWindow();    // 1, the main form
//   dm = new Tdm(&app); dm->Open();              // 2
//   urlapok::CreateForms(&app);                  // 3 .. 59 and the wiring
//   ... app.exec() ...
//   urlapok::FreeForms();
//
// Tests that need the program's windows as the user meets them make them
// the same way on a data module of their own.

class QObject;
class TformFomenu;

namespace urlapok {

// 1: the main window; the other forms are its children.
TformFomenu* CreateMainWindow();

// 3 to 59 after dm (which must be open): every other form and data module
// in the program's order (the data modules owned by moduleOwner), then
// WireMenus().
void CreateForms(QObject* moduleOwner);

// Gives the main window's items and the forms' hooks their windows. Throws
// std::logic_error naming the main window's items left without a window.
void WireMenus();

// Frees the forms (the main window takes its children with it) and clears
// their globals; the data modules go with their owner.
void FreeForms();

}  // namespace urlapok
