#pragma once
// What the document forms share: the busy window for the span of a block.

#include "Pleasewait.h"

namespace dokumentumrutin {

using ::BusyWindow;

}  // namespace dokumentumrutin
