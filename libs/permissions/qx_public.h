#pragma once

// Gatevale's public class QXPublic: opens the functions of the permissions
// section by key. Keys compare exactly. The five maintenance keys open without
// a rights check (and without a log row) for an operator whose ManagerFlag is
// set; every other opening is checked under the login's role and logs "进入".
// Each window is one per library: opening its key again shows the same window.

#include "common/forms/frame/library_frame.h"
#include "platform/plugins/section_library.h"

#include <QString>
#include <QStringList>
#include <QWidget>

namespace qorv::gatevale {

LibraryFrame& gatevaleFrame();

// The open window of a key, if any (tests).
QWidget* openWindow(const QString& key);

class QXPublic : public SectionLibrary
{
public:
    void Zxxymk(const QString& gnsy) override;
};

// True when the operator's ManagerFlag is non-zero; throws DbError when the
// operator has no row.
bool HasManagerFlag(const QString& operatorCode);

}   // namespace qorv::gatevale
