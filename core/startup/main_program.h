// MAIN, the program's start-up, and the program-wide main window.
//   prepareProgram  steps 2-6: the settings record with CVERSAO, Brazilian Portuguese for Qt's own
//                   texts and numbers, the F12 binding (inactive until the login), the screen fonts.
//   startUp         steps 8-22 in the working folder (the current folder): settings, config.ini,
//                   the version stamp, the table set, the access switches, the login, the decimal
//                   places and masks, the report header lines, the main window with its menu,
//                   message bar, tool bar and main screen, shown maximized. nullptr when the login
//                   was given up: the program then ends.
//   MAIN            steps 1-23: prepareProgram, the single-instance test (a second instance is
//                   told so and ends before touching any file), startUp, the message loop. Returns
//                   the program's exit code once the main window has closed.
//   FQUIT           closes all tables and ends the program at once, without any question.
// Both ways out close the engine: the tables, their indexes and this process's journal.
//   OWND            the main window while it exists, else nullptr.
#pragma once

#include <QString>
#include <memory>

namespace kit {
class MainWindow;
}

namespace core {

void prepareProgram();
std::unique_ptr<kit::MainWindow> startUp();
int MAIN();
[[noreturn]] void FQUIT();
kit::MainWindow *OWND();

// The message bar's text: maker, site, telephone and version.
QString messageBarText();

} // namespace core
