#pragma once

// Ledgervale's public class CWGLYSYFPublic and its function table.
//
// The shell creates CWGLYSYFPublic by its class identifier for every opening
// of a finance function (the creation runs the library start-up) and calls
// Zxxymk with the function key. Eleven keys open a result list modelessly and
// its query-condition dialog modally over it; the commission standard opens
// one modal window. Six keys open under another key's right (the reports
// under the right of the function they report on). The windows belong to
// later parts of the library; until a key has been given its windows, it
// passes the rights check, logs "进入" and ends in the not-finished message:
//
//   qorv::ledgervale::cwglDispatcher().setList<frmGDSelect, frmGDCXTJ>("CWGL_gdjs");
//   qorv::ledgervale::cwglDispatcher().setWindow("CWGL_yjkh",
//       [](qorv::LibraryFrame& f) { return new frmYJKHBZ(f); });

#include "common/forms/frame/function_table.h"
#include "platform/plugins/section_library.h"

#include <QString>
#include <QVector>

namespace qorv::ledgervale {

using qorv::FunctionRow;

// The twelve keys in the order of comparison.
const QVector<FunctionRow>& functionTable();

// Ledgervale's frame and the library-wide dispatcher built from functionTable().
LibraryFrame& ledgervaleFrame();
SectionDispatcher& cwglDispatcher();

class CWGLYSYFPublic : public SectionLibrary
{
public:
    void Zxxymk(const QString& gnsy) override;
};

}   // namespace qorv::ledgervale
