#include "libs/permissions/qx_public.h"
#include "common/documents/rights/rights_store.h"

#include "libs/permissions/frm_log.h"
#include "libs/permissions/gy_qs_query.h"
#include "platform/db/db_error.h"
#include "platform/dialogs/dialogs.h"
#include "platform/host/host.h"
#include "common/windows/rights/rights_forms.h"

#include <QHash>
#include <QPointer>

#include <functional>
#include <stdexcept>

namespace qorv::gatevale {

namespace {

struct Entry
{
    const char* key;
    bool managerSkips;
};

const Entry kEntries[] = {
    {"OPACC_RZXX", false},          {"OpAcc_BS_Group", true}, {"OpAcc_BS_Role", true},
    {"OpAcc_BS_Operator", true},    {"OpAcc_RS_Group", true}, {"OpAcc_RS_Role", true},
    {"OpAcc_QR_Distribute", false}, {"OpAcc_QR_Role", false}, {"OPACC_ztwh", false},
};

// The library's windows, one per window class.
QHash<QString, QPointer<QWidget>>& windows()
{
    static QHash<QString, QPointer<QWidget>> w;
    return w;
}

rights::RightsContext context()
{
    LibraryFrame& frame = gatevaleFrame();
    return rights::RightsContext {&frame, frame.sharedConnection(), true};
}

QWidget* makeWindow(const QString& windowClass)
{
    if (windowClass == QLatin1String("Frm_Log"))
        return new Frm_Log(gatevaleFrame());
    if (windowClass == QLatin1String("Gy_QsQueryList"))
        return new Gy_QsQueryList(gatevaleFrame());
    if (windowClass == QLatin1String("BS_Set_GroupFrm"))
        return new rights::BS_Set_GroupFrm(context());
    if (windowClass == QLatin1String("BS_Set_RoleFrm"))
        return new rights::BS_Set_RoleFrm(context());
    if (windowClass == QLatin1String("BS_Set_OperatorFrm"))
        return new rights::BS_Set_OperatorFrm(context());
    if (windowClass == QLatin1String("RS_Set_GroupFrm"))
        return new rights::RS_Set_GroupFrm(context());
    if (windowClass == QLatin1String("RS_Set_RoleFrm"))
        return new rights::RS_Set_RoleFrm(context());
    throw std::runtime_error("unknown window");
}

QString windowClassOf(const QString& key)
{
    static const QHash<QString, QString> classes = {
        {"OPACC_RZXX", "Frm_Log"},
        {"OpAcc_BS_Group", "BS_Set_GroupFrm"},
        {"OpAcc_BS_Role", "BS_Set_RoleFrm"},
        {"OpAcc_BS_Operator", "BS_Set_OperatorFrm"},
        {"OpAcc_RS_Group", "RS_Set_GroupFrm"},
        {"OpAcc_RS_Role", "RS_Set_RoleFrm"},
        {"OpAcc_QR_Distribute", "Gy_QsQueryList"},
        {"OpAcc_QR_Role", "Gy_QsQueryList"},
    };
    return classes.value(key);
}

// Shows the window of a class modelessly, the open one when there is one.
QWidget* showWindow(const QString& windowClass)
{
    QPointer<QWidget>& slot = windows()[windowClass];
    if (!slot) {
        slot = makeWindow(windowClass);
        slot->setAttribute(Qt::WA_DeleteOnClose);
    }
    slot->show();
    slot->raise();
    slot->activateWindow();
    return slot;
}

}   // namespace

LibraryFrame& gatevaleFrame() { return LibraryFrame::of(Library::Gatevale); }

QWidget* openWindow(const QString& key) { return windows().value(windowClassOf(key)).data(); }

bool HasManagerFlag(const QString& operatorCode)
{
    const std::optional<bool> flag = rights::managerFlag(gatevaleFrame().connection(), operatorCode);
    if (!flag)
        throw DbError(DbError::Other, QStringLiteral("no operator row"));
    return *flag;
}

void QXPublic::Zxxymk(const QString& gnsy)
{
    if (gnsy.trimmed().isEmpty())
        return;
    LibraryFrame& frame = gatevaleFrame();
    try {
        const Entry* entry = nullptr;
        for (const Entry& e : kEntries)
            if (gnsy == QLatin1String(e.key))
                entry = &e;
        if (!entry)
            return;
        const QString op = frame.login().OperatorCode;
        const bool manager = entry->managerSkips && HasManagerFlag(op);
        if (!manager && !frame.CheckFunctionRight(gnsy, op, 1, true, true))
            return;
        if (const QString program = programOfKey(gnsy); !program.isEmpty()) {
            startProgram(program);   // a missing program: nothing happens
            return;
        }
        QWidget* window = showWindow(windowClassOf(gnsy));
        if (auto* list = qobject_cast<Gy_QsQueryList*>(window))
            list->showQuery();
    } catch (const std::exception&) {
        frame.ShowMsg(frame.profile().notFinishedText, kMsgOk, kIconInformation);
    }
}

}   // namespace qorv::gatevale
