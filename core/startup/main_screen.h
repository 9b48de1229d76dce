// The main screen under the tool bar, drawn once at start-up from AMB_LD:
//   "D"  the firm's data: six labels in OFONTETITULO, black on white, at text rows 6, 11, 13, 15,
//        17 and 19 of column 1 (a row is 15 pixels plus 2 from the top, a column 6 pixels);
//   "L"  the logo AMB_PRIPATHIMAGEM stretched into a thin-bordered frame at AMB_PRIME/AMB_PRIMS,
//        AMB_PRILIMAGEM by AMB_PRIAIMAGEM pixels (a missing file leaves the frame empty);
//   anything else leaves the screen empty.
#pragma once

class QWidget;

namespace core {

void drawMainScreen(QWidget *screen);

} // namespace core
