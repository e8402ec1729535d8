#include "common/forms/frame/function_rights.h"

#include "common/documents/accountset/operator_rights.h"
#include "common/documents/frame/frame_services.h"
#include "platform/db/connection.h"
#include "platform/dialogs/dialogs.h"

#include <exception>

namespace qorv {

FunctionRights::FunctionRights(const LibraryProfile& profile, Connection* connection, QString loginRoleCode,
                               Workstation workstation)
    : profile_(profile), conn_(connection), roleCode_(std::move(loginRoleCode)), workstation_(std::move(workstation))
{ }

bool FunctionRights::writeLog(const QString& functionKey, const QString& operatorCode, bool entryFlag) const
{
    if (!conn_)
        return false;
    const QString userId = profile_.roleFromOperatorArgument ? operatorCode.trimmed() : operatorCode;
    return WriteUsageLog(
        *conn_, {functionKey, userId, workstation_.computer, profile_.systemName, workstation_.user, entryFlag});
}

bool FunctionRights::check(const QString& functionKey, const QString& operatorCode, int mode, bool entryFlag,
                           bool messageFlag) const
{
    if (mode != CheckAndLog && mode != LogOnly && mode != CheckOnly)
        return false;

    bool allowed = false;
    if (mode == CheckAndLog || mode == CheckOnly) {
        int outcome = 0;
        try {
            if (!conn_ || !conn_->isOpen())
                throw DbError(DbError::Other, QStringLiteral("no connection"));
            const QString role = profile_.roleFromOperatorArgument ? operatorCode : roleCode_;
            outcome = RoleRight(*conn_, role, functionKey,
                                profile_.trimRoleRightArguments || profile_.roleFromOperatorArgument);
        } catch (const std::exception&) {
            outcome = 0;
        }
        allowed = outcome == 1;
        if (!allowed && (messageFlag || profile_.messageAlways))
            ShowMsg(profile_, outcome == 2 ? profile_.refusalText : profile_.errorText, kMsgOk, profile_.refusalIcon);
    }

    if ((mode == CheckAndLog && allowed) || mode == LogOnly)
        writeLog(functionKey, operatorCode, entryFlag);
    return mode == LogOnly ? false : allowed;
}

}   // namespace qorv
