#pragma once

// The classes a process step is filed under (GY_printProcess.ProcessClass), in the order the
// process window's choice lists them.

#include <QStringList>

namespace qorv::basedata {

const QStringList& processClasses();

}   // namespace qorv::basedata
