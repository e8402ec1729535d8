#include "common/forms/frame/library_frame.h"

#include "common/documents/accountset/account_options.h"
#include "common/documents/accountset/operator_rights.h"
#include "common/documents/frame/frame_services.h"
#include "common/forms/frame/function_rights.h"
#include "common/forms/frame/own_login_prompt.h"
#include "database/account/login_session.h"
#include "database/account/operator_roles.h"
#include "database/procedures/template_procedures.h"
#include "platform/compat/numbers.h"
#include "platform/db/connection.h"
#include "platform/db/held_login.h"
#include "platform/db/install_settings.h"
#include "platform/dialogs/dialogs.h"
#include "platform/host/host.h"
#include "platform/settings/settings.h"

#include <QDir>
#include <QFileInfo>
#include <QHash>

#include <cmath>
#include <stdexcept>

namespace qorv {

namespace {

// The number a stored option text begins with, rounded half to even, or
// nothing when it does not fit.
std::optional<qint64> optionNumber(const QString& text, bool wide)
{
    const double v = Val(text.trimmed());
    if (wide) {
        if (auto n = CLng(v))
            return *n;
        return std::nullopt;
    }
    if (auto n = CInt(v))
        return *n;
    return std::nullopt;
}

// The account set of the login values, opened as the operator: with the login
// the shell holds for him; on a workstation whose installation file withholds
// the suite's login, when the library was started by itself, with the
// password he types (held from then on for the rest of the process); else as
// the suite's login of an older installation file.
Connection openAsOperator(const LoginValues& v)
{
    const InstallSettings settings = InstallSettings::current();
    if (heldLogin(v.Xtsjljc) || !settings.suiteLoginWithheld())
        return openHeldOrSuite(v.Xtsjljc);
    const QString code = v.Xtczybm.trimmed();
    const QString label = v.Xtczy.trimmed();
    OwnLoginPrompt prompt(code + QLatin1Char('-') + label.mid(label.lastIndexOf(QLatin1Char('.')) + 1));
    if (execModal(prompt) != QDialog::Accepted)
        return openHeldOrSuite(v.Xtsjljc);   // refused: no login is held
    const HeldLogin own {v.Xtsjljc, account::operatorRoleName(ConnectionText::parse(v.Xtsjljc).database, code),
                         prompt.password()};
    try {
        Connection c = Connection::open(own.connectionText, own.user, ownLoginPassword(own.password), settings);
        holdLogin(own);
        return c;
    } catch (const DbError& e) {
        if (e.kind() == DbError::LoginRefused)
            throw DbError(DbError::LoginRefused, QStringLiteral("用户密码错误!"));
        throw;
    }
}

}   // namespace

LibraryFrame::LibraryFrame(const LibraryProfile& profile) : profile_(profile) { }

LibraryFrame::~LibraryFrame() = default;

LibraryFrame& LibraryFrame::of(Library library)
{
    static QHash<int, LibraryFrame*> frames;   // live as long as the library is loaded
    LibraryFrame*& f = frames[static_cast<int>(library)];
    if (!f)
        f = new LibraryFrame(LibraryProfile::of(library));
    return *f;
}

bool LibraryFrame::isConnected() const { return connection_ && connection_->isOpen(); }

Connection& LibraryFrame::connection()
{
    if (!isConnected())
        throw DbError(DbError::Other, QStringLiteral("%1: 数据库连接未打开").arg(profile_.name));
    return *connection_;
}

bool LibraryFrame::InitLibrary(QString* error)
{
    try {
        registerTemplateProcedures();

        const LoginValues v = LoginValues::load();
        // The operator and his role are not taken from the settings file,
        // which the operator can edit: they come from the login's session
        // row below. Until it is found the login record names nobody.
        login_.RoleCode.clear();
        login_.OperatorName.clear();
        login_.OperatorCode.clear();
        login_.AccountSetCode = v.Xtztbm;
        login_.CompanyName = v.Xtdwm;
        const std::optional<QDate> date = v.loginDate();
        if (!date)
            throw std::runtime_error(QStringLiteral("登录日期无效: \"%1\"").arg(v.Xtrq).toStdString());
        login_.LoginDate = *date;
        const std::optional<int> year = v.accountingYear();
        if (!year || !CInt(double(*year)))
            throw std::runtime_error(QStringLiteral("会计年度无效: \"%1\"").arg(v.XtYear).toStdString());
        login_.AccYear = *year;
        login_.ServerName = v.ServerName;

        // A new connection object for every start-up: the windows opened
        // earlier keep theirs. An empty text must not open the server's own
        // database, so it is refused here.
        connection_.reset();
        if (ConnectionText::parse(v.Xtsjljc).database.trimmed().isEmpty())
            throw DbError(DbError::DatabaseMissing, QStringLiteral("登录信息中没有帐套数据库的连接字符串"));
        // As the operator: his own server login where the shell holds it or he types his password.
        auto opened = std::make_shared<Connection>(openAsOperator(v));

        // The session the shell's login wrote when the operator proved his
        // password: without it the library does not start.
        const account::LoginSession session = account::requireLoginSession(*opened, v.XtSession, LocalComputerName());
        login_.RoleCode = session.roleCode;
        const QString& label = session.operatorLabel;
        login_.OperatorName =
            profile_.operatorNameAfterLastDot ? label.mid(label.lastIndexOf(QLatin1Char('.')) + 1) : label;
        login_.OperatorCode = session.operatorCode;
        connection_ = std::move(opened);

        if (const std::optional<int> period = PeriodOfDate(*connection_, login_.LoginDate))
            login_.Period = *period;

        LoadAccOptions();
        return true;
    } catch (const DbError& e) {
        if (error)
            *error = e.text();
    } catch (const std::exception& e) {
        if (error)
            *error = QString::fromStdString(e.what());
    }
    return false;
}

void LibraryFrame::LoadAccOptions()
{
    Connection& conn = connection();

    if (profile_.readsBaseCurrency) {
        // Without a standard currency the start-up goes on with an empty one,
        // so the currency window itself can still be opened to set it.
        const std::optional<StandardCurrency> cur = ReadStandardCurrency(conn);
        login_.BaseCurrencyCode = cur ? cur->code : QString();
        login_.BaseCurrencyName = cur ? cur->name : QString();
    }

    if (profile_.assiUnit == AssiUnitRule::TrimmedFlag) {
        const std::optional<QString> value = AssiUnitOptionValue(conn, true);
        login_.AssiUnitOn = (value && Val(*value) == 1.0) ? 1 : 0;
    } else if (profile_.assiUnit == AssiUnitRule::UntrimmedRaw) {
        const std::optional<QString> value = AssiUnitOptionValue(conn, false);
        if (!value)
            throw DbError(DbError::Other, QStringLiteral("选项 AssiUnit 不存在"));
        const std::optional<qint16> n = CInt(value->trimmed());
        if (!n)
            throw DbError(DbError::Other, QStringLiteral("选项 AssiUnit 的值无效"));
        login_.AssiUnitOn = *n;
    }

    const QVector<AccountOption> items = FinanceOptions(conn);
    auto load = [&](const char* item, int& field, bool wide) {
        for (const AccountOption& o : items) {
            if (o.code == QLatin1String(item)) {
                const std::optional<qint64> n = optionNumber(o.value, wide);
                if (!n)
                    throw DbError(DbError::Other, QStringLiteral("选项 %1 的值超出范围").arg(QLatin1String(item)));
                field = int(*n);
                return;
            }
        }
    };
    load("cwjezws", login_.AmountDigits, false);
    load("cwslzws", login_.QuantityDigits, false);
    load("cwdjzws", login_.PriceDigits, false);
    load("cwjexsws", login_.AmountDecimals, false);
    load("cwslxsws", login_.QuantityDecimals, false);
    load("cwdjxsws", login_.PriceDecimals, false);
    if (profile_.readsInvoicedOrdersOnly)
        load("cwglifkp", login_.InvoicedOrdersOnly, false);
    load("hx_RecCount", login_.RecCountOption, true);
    if (profile_.loadsStockOptions)
        LoadStockOptions(conn, stockOptions_);
}

int LibraryFrame::HasRoleRight(const QString& functionKey)
{
    return RoleRight(connection(), login_.RoleCode, functionKey, profile_.trimRoleRightArguments);
}

bool LibraryFrame::CheckFunctionRight(const QString& functionKey, const QString& operatorCode, int mode, bool entryFlag,
                                      bool messageFlag)
{
    FunctionRights rights(profile_, isConnected() ? connection_.get() : nullptr, login_.RoleCode,
                          {LocalComputerName(), LocalUserName()});
    return rights.check(functionKey, operatorCode, mode, entryFlag, messageFlag);
}

XtHelpQuery LibraryFrame::QueryXtHelp(const QString& lookupCode, const QString& paramName, const QString& paramValue)
{
    const LookupText text = ReadLookupText(connection(), lookupCode, paramName, paramValue);
    XtHelpQuery q;
    q.query = text.query;
    q.condition = text.condition;
    return q;
}

int LibraryFrame::ShowMsg(const QString& prompt, int kind, int iconKind, QWidget* parent) const
{
    return qorv::ShowMsg(profile_, prompt, kind, iconKind, parent);
}

QString LibraryFrame::helpFile() const
{
    if (profile_.helpFile.isEmpty())
        return {};
    return QDir(programDir()).filePath(profile_.helpFile);
}

bool LibraryFrame::PressF1() const { return qorv::PressF1(helpFile()); }

bool PressF1(const QString& helpFile)
{
    if (helpFile.isEmpty() || !QFileInfo::exists(helpFile))
        return false;
    return openWithDesktop(helpFile);
}

QString LibraryFrame::LocalComputerName() { return localHostName(); }

QString LibraryFrame::LocalUserName() { return userNameUpper(); }

}   // namespace qorv
