#include "shell/forms/shell_common.h"

#include "database/server/login_lists.h"
#include "database/account/login_session.h"
#include "platform/db/held_login.h"
#include "platform/dialogs/dialogs.h"
#include "platform/host/host.h"
#include "platform/settings/settings.h"
#include "shell/data/shell_rows.h"

#include <QDialog>
#include <QFont>
#include <QLabel>

namespace qorv::shell {

LoginContext& loginContext()
{
    static LoginContext context;
    return context;
}

DataEnvi& dataEnvi()
{
    static DataEnvi envi;
    return envi;
}

void DataEnvi::useAccountSet(Connection conn, const QString& connectionText)
{
    AccountSetConnection.close();
    AccountSetConnection = std::move(conn);
    AccountSetText = connectionText;
}

Connection openSuiteConnection(const QString& connectionText) { return openHeldOrSuite(connectionText); }

int ShowMsg(const QString& prompt, int kind, int iconKind, QWidget* parent)
{
    return qorv::ShowMsg(kTitle, prompt, kind, iconKind, parent);
}

LoadResult LoadLoginValues(QWidget* parent, const std::optional<OpenedSession>& opened)
{
    LoadResult result;
    const LoginValues values = LoginValues::load();
    if (values.Xtsjljc.trimmed().isEmpty()) {
        ShowMsg(QStringLiteral("系统没有注册!"), kMsgOk, kIconError, parent);
        result.status = LoadResult::NotRegistered;
        return result;
    }

    // Everything is converted and the connection opened before the record
    // changes, so a failure leaves the shell on its former login.
    // The operator and his role come from the login's session row (below),
    // not from the settings file, which the operator can edit.
    LoginContext next = loginContext();
    next.AccountSetCode = values.Xtztbm;
    next.CompanyName = values.Xtdwm;
    const std::optional<QDate> date = values.loginDate();
    const std::optional<int> year = values.accountingYear();
    if (!date || !year) {
        result.status = LoadResult::Failed;
        result.error = QStringLiteral("登录信息中的操作日期或会计年度无效!");
        return result;
    }
    next.LoginDate = *date;
    next.AccYear = qint16(*year);
    next.ServerName = values.ServerName;

    // The connection the login has just opened on these values serves; any
    // other is opened afresh and replaces it only once everything has loaded.
    // Either way the session is read from the account set itself.
    DataEnvi& envi = dataEnvi();
    // A connection the login window left reading its lists as the lookup login (a new login
    // cancelled) reads nothing else: the operator's own one is opened again.
    const bool keep = envi.AccountSetConnection.isOpen() && envi.AccountSetText == values.Xtsjljc
        && !server::isLookupLogin(envi.AccountSetConnection);
    Connection fresh;
    try {
        if (!keep)
            fresh = openSuiteConnection(values.Xtsjljc);
        Connection& conn = keep ? envi.AccountSetConnection : fresh;
        // The session the login has just written on this connection, for the token the values
        // hold and this workstation, is not asked for again.
        const bool justOpened = keep && opened && opened->token == values.XtSession
            && opened->row.hostName.compare(localHostName().trimmed(), Qt::CaseInsensitive) == 0;
        const account::LoginSession session =
            justOpened ? opened->row : account::requireLoginSession(conn, values.XtSession, localHostName());
        next.RoleCode = session.roleCode;
        next.OperatorName = session.operatorLabel;
        next.OperatorCode = session.operatorCode;
        if (const std::optional<qint16> period = periodOf(conn, next.LoginDate))
            next.Period = *period;
    } catch (const DbError& e) {
        result.status = LoadResult::Failed;
        result.error = e.text();
        return result;
    }

    if (!keep)
        envi.useAccountSet(std::move(fresh), values.Xtsjljc);
    loginContext() = next;
    return result;
}

int HasRoleRight(const QString& functionKey)
{
    // Only while the login's session lasts: an operator deleted since, or
    // logged in with a role deleted since, holds nothing any more, as every
    // library refuses to start for him.
    Connection& conn = dataEnvi().AccountSetConnection;
    if (!account::findLoginSession(conn, LoginValues::load().XtSession))
        return 2;
    return roleHoldsFunction(conn, functionKey, loginContext().RoleCode) ? 1 : 2;
}

bool CheckFunctionRight(const QString& functionKey, const QString& operatorCode, int mode, bool logFlag,
                        bool messageFlag, QWidget* parent)
{
    Connection& conn = dataEnvi().AccountSetConnection;
    const QString key = functionKey.trimmed();

    // The function's row gives the log text; without one nothing is logged.
    std::optional<QString> workList;
    try {
        workList = functionLogText(conn, key);
    } catch (const DbError&) {
    }

    bool granted = false;
    if (mode == 1 || mode == 3) {
        try {
            granted = HasRoleRight(functionKey) == 1;
            if (!granted && messageFlag)
                ShowMsg(QStringLiteral("没有权限,请与管理员联系!   "), kMsgOk, kIconInformation, parent);
        } catch (const DbError&) {
            granted = false;
            if (messageFlag)
                ShowMsg(QStringLiteral("语法错误,没有权限,请与管理员联系!   "), kMsgOk, kIconInformation, parent);
        }
    }

    if (((mode == 1 && granted) || mode == 2) && workList) {
        try {
            writeUsageLog(conn,
                          {operatorCode, localHostName(), *workList, kLogSystemName, userNameUpper(),
                           logFlag ? QStringLiteral("进入") : QStringLiteral("完成")});
        } catch (const DbError&) {
        }
    }

    return (mode == 1 || mode == 3) && granted;
}

void startFixedDialog(QDialog* dialog, const QString& name, const QString& caption)
{
    dialog->setObjectName(name);
    dialog->setWindowTitle(caption);
    dialog->setWindowFlags(Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::WindowTitleHint
                           | Qt::WindowCloseButtonHint);
}

void setHeadingFont(QLabel* label, double scale)
{
    QFont f = label->font();
    f.setBold(true);
    f.setPointSizeF(f.pointSizeF() * scale);
    label->setFont(f);
}

}   // namespace qorv::shell
