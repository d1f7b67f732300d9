#pragma once
// The program's list of pages: which page class fills which tab of the main
// window, with the one context and run lock they share.

#include "shell/tform1.h"

namespace orv {

struct PageContext;

// For TForm1's constructor: TForm1 window(mainWindowPages());
TForm1::PageBuilder mainWindowPages();

// The context the window's pages were given (null for a window without them).
PageContext* pageContextOf(const TForm1& window);

} // namespace orv
