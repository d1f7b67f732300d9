#pragma once
// The two windows that serve the main window's tools: created once after the
// main window, shown modally when needed, alive as long as the main window.

namespace orv {

class TForm2;
class TForm3;

// Creates the folder chooser, then the log viewer. Both read the texts the main
// window's set-up has filled, so call it after creating the main window. A
// second call replaces both windows (each test starts a fresh program).
void createSecondaryWindows();

// Null before createSecondaryWindows().
TForm2* form2();
TForm3* form3();

} // namespace orv
