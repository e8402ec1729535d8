#pragma once

// How the shell starts the suite's other programs (Keepdesk, Toolvane,
// Sheetwright, Datewell) from its own folder. Tests replace the starter so
// that nothing is really started.
//
//   if (!qorv::shell::startShellProgram("Toolvane.exe")) ShowMsg(...);

#include <QString>

#include <functional>

namespace qorv::shell {

// Starts the program of the program folder without arguments and without
// waiting; false when its file is missing or cannot be started.
bool startShellProgram(const QString& programName);

using ProgramStarter = std::function<bool(const QString& programName)>;
// Replaces the starter (an empty function puts the real one back).
void setProgramStarter(ProgramStarter starter);

}   // namespace qorv::shell
