// Which page class fills which tab of the main window.
#include "shell/tform1.h"

namespace orv {

void TForm1::createPages()
{
}

} // namespace orv
