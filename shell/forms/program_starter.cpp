/*
 * Launches a named program through one process-wide replaceable hook, or through the host while
 * that hook is empty.
 */
#include "shell/forms/program_starter.h"

#include "platform/host/host.h"

#include <QFile>

namespace qorv::shell {

namespace {
ProgramStarter& starter()
{
    static ProgramStarter s;
    return s;
}
}   // namespace

bool startShellProgram(const QString& programName)
{
    // A replaced starter receives every name, without the file check below.
    if (starter())
        return starter()(programName);
    if (!QFile::exists(programPath(programName)))
        return false;
    return startProgram(programName);
}

void setProgramStarter(ProgramStarter s) { starter() = std::move(s); }

}   // namespace qorv::shell
