#pragma once
// The forms name the fonts they were designed with ("Tahoma", "Arial Black",
// "Microsoft Sans Serif"). Where those are not installed (Linux), these
// substitutes of similar width are used instead, so texts fit the sizes the
// forms give them.

namespace controls {

// Registers the substitutes with QFont; safe to call any number of times.
// Every control and dialog calls it when it is built.
void InstallFontSubstitutes();

}  // namespace controls
