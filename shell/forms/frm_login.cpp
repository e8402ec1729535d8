#include "shell/forms/frm_login.h"

#include "common/forms/controls/fcombo.h"
#include "common/forms/controls/ftextbox.h"
#include "common/forms/controls/key_filters.h"
#include "common/forms/controls/xt_calendar.h"
#include "platform/compat/dates.h"
#include "platform/compat/numbers.h"
#include "platform/db/install_settings.h"
#include "platform/db/login_check.h"
#include "platform/db/server_address.h"
#include "platform/dialogs/dialogs.h"
#include "platform/host/host.h"
#include "platform/settings/settings.h"
#include "shell/forms/frm_main.h"
#include "shell/forms/program_starter.h"
#include "shell/data/login_road.h"
#include "shell/forms/xt_edit_password.h"

#include <QFont>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QScreen>
#include <QStyle>
#include <QTimer>
#include <QVBoxLayout>

namespace qorv::shell {

namespace {

const QString kSystemDatabase = QStringLiteral("qorvsysDataBase");
// The status line while the server is tested.
const QString kWaitText = QStringLiteral("系统正在连接数据服务器,请稍等...");
// The refusal of a server test.
const QString kTestFailedText = QStringLiteral(
    "数据服务器连接测试失败!\r\n\r\n原因①:您第一次使用请先创建帐套!\r\n\r\n原因②:连接的数据服务器不正确!");

// The halves of a list entry "code-name", split at the first "-" and trimmed.
QString codeOf(const QString& entry)
{
    const int dash = entry.indexOf(QLatin1Char('-'));
    return (dash < 0 ? entry : entry.left(dash)).trimmed();
}

QString nameOf(const QString& entry)
{
    const int dash = entry.indexOf(QLatin1Char('-'));
    return dash < 0 ? QString() : entry.mid(dash + 1).trimmed();
}

// The stored login_mode after a login (OK) or a cancel: "0" stays "0".
QString nextLoginMode(const QString& ifUsed)
{
    const QString before = readSetting(kLoginApplication, kLoginSection, QStringLiteral("login_mode"), QString());
    const QString t = before.trimmed();
    return (t.isEmpty() || t == QLatin1String("0")) ? QStringLiteral("0") : ifUsed;
}

}   // namespace

frmLogin::frmLogin(QWidget* parent, bool relogin) : QDialog(parent), relogin_(relogin)
{
    startFixedDialog(this, QStringLiteral("frmLogin"), kProgramTitle);

    auto* heading = new QLabel(QStringLiteral("系统登录"), this);
    heading->setObjectName(QStringLiteral("Label1"));
    setHeadingFont(heading, 1.8);
    heading->setAlignment(Qt::AlignCenter);

    auto makeBox = [this](const char* name) {
        auto* box = new FTextBox(this);
        box->setObjectName(QString::fromLatin1(name));
        box->setLook(FTextBox::Look::Shell);
        return box;
    };
    auto makeList = [this](const char* name) {
        auto* list = new FCombo(this);
        list->setObjectName(QString::fromLatin1(name));
        list->setEnabledText(false);
        return list;
    };
    auto makeButton = [this](const char* name, const QString& caption) {
        auto* b = new QPushButton(caption, this);
        b->setObjectName(QString::fromLatin1(name));
        b->setAutoDefault(false);
        return b;
    };

    ServerText = makeBox("ServerText");
    LjqdCommand = makeButton("LjqdCommand", QStringLiteral("测试连接"));
    ZtCombo = makeList("ZtCombo");
    KjyearCombo = makeList("KjyearCombo");
    CzrqText = makeBox("CzrqText");
    Rlcommand = makeButton("Rlcommand", QString());
    Rlcommand->setIcon(style()->standardIcon(QStyle::SP_FileDialogDetailedView));
    Rlcommand->setFixedWidth(28);
    CzyCombo = makeList("CzyCombo");
    MmText = makeBox("MmText");
    MmText->setPasswordChar(QStringLiteral("*"));
    DdtsLabel = new QLabel(QStringLiteral("*********************************"), this);
    DdtsLabel->setObjectName(QStringLiteral("DdtsLabel"));
    DdtsLabel->setAlignment(Qt::AlignCenter);
    // The status line keeps one height whatever it shows (the wait text's
    // Chinese needs a taller line than the stars or nothing), so the window,
    // which takes its layout's size, does not jump while the server is tested.
    {
        const QString stars = DdtsLabel->text();
        DdtsLabel->setText(kWaitText);
        const int waitHeight = DdtsLabel->sizeHint().height();
        DdtsLabel->setText(stars);
        DdtsLabel->setMinimumHeight(qMax(waitHeight, DdtsLabel->sizeHint().height()));
    }
    QdCommand = makeButton("QdCommand", QStringLiteral("确定(&O)"));
    XgmaCommand = makeButton("XgmaCommand", QStringLiteral("密码(&M)"));
    QxCommand = makeButton("QxCommand", QStringLiteral("取消(&C)"));
    jcbutton1 = makeButton("jcbutton1", QStringLiteral("帐套(&Z)"));

    auto* grid = new QGridLayout;
    int row = 0;
    auto addRow = [&](const QString& caption, QWidget* field, QWidget* extra = nullptr) {
        grid->addWidget(new QLabel(caption, this), row, 0);
        if (extra) {
            grid->addWidget(field, row, 1);
            grid->addWidget(extra, row, 2);
        } else {
            grid->addWidget(field, row, 1, 1, 2);
        }
        ++row;
    };
    addRow(QStringLiteral("数据服务器:"), ServerText, LjqdCommand);
    addRow(QStringLiteral("帐    套:"), ZtCombo);
    addRow(QStringLiteral("会计年度:"), KjyearCombo);
    addRow(QStringLiteral("操作日期:"), CzrqText, Rlcommand);
    addRow(QStringLiteral("用 户 名:"), CzyCombo);
    addRow(QStringLiteral("密    码:"), MmText);
    grid->setColumnMinimumWidth(1, 220);

    auto* buttons = new QHBoxLayout;
    buttons->addWidget(QdCommand);
    buttons->addWidget(XgmaCommand);
    buttons->addWidget(QxCommand);
    buttons->addWidget(jcbutton1);

    auto* layout = new QVBoxLayout(this);
    layout->addWidget(heading);
    layout->addLayout(grid);
    layout->addWidget(DdtsLabel);
    layout->addLayout(buttons);
    layout->setSizeConstraint(QLayout::SetFixedSize);

    connect(LjqdCommand, &QPushButton::clicked, this, &frmLogin::LjqdCommand_Click);
    connect(QdCommand, &QPushButton::clicked, this, &frmLogin::QdCommand_Click);
    connect(QxCommand, &QPushButton::clicked, this, &frmLogin::QxCommand_Click);
    connect(XgmaCommand, &QPushButton::clicked, this, &frmLogin::XgmaCommand_Click);
    connect(jcbutton1, &QPushButton::clicked, this, &frmLogin::jcbutton1_Click);
    connect(Rlcommand, &QPushButton::clicked, this, &frmLogin::PickDate);
    connect(ZtCombo, &FCombo::Click, this, &frmLogin::LoadAccountSet);

    // The date box takes digits, "-" and Backspace only; F2 opens the calendar.
    connect(CzrqText, &FTextBox::KeyPress, this, [](qint16& key) { FilterDigitDashKey(key); });
    connect(CzrqText, &FTextBox::KeyDown, this, [this](qint16& code, qint16&) {
        if (code == 113)
            QTimer::singleShot(0, this, &frmLogin::PickDate);
    });
    // Enter in the server box goes to the test button, in the password box it logs in.
    connect(ServerText, &FTextBox::KeyPress, this, [this](qint16& key) {
        if (key != 13)
            return;
        key = 0;
        if (LjqdCommand->isEnabled())
            LjqdCommand->setFocus();
    });
    connect(MmText, &FTextBox::KeyPress, this, [this](qint16& key) {
        if (key != 13)
            return;
        key = 0;
        QTimer::singleShot(0, this, &frmLogin::QdCommand_Click);
    });

    // The first server test runs once the window has been painted.
    Timer1 = new QTimer(this);
    Timer1->setObjectName(QStringLiteral("Timer1"));
    Timer1->setInterval(1);
    connect(Timer1, &QTimer::timeout, this, &frmLogin::Timer1_Timer);

    adjustSize();
    if (QScreen* screen = this->screen())
        move(screen->availableGeometry().center() - rect().center());
    // At the program's start: an installation file open to others, or a
    // published suite password on a server, is told; the program runs on.
    // The connection test waits for the warning to be closed: started before,
    // it would run inside the warning's loop, with the server box not yet
    // filled, and stack its own message over the warning.
    if (!relogin_) {
        const QString warnings = InstallSettings::warnings();
        if (!warnings.isEmpty())
            ShowMsg(warnings, kMsgOk, kIconWarning, this);
    }
    prepareSuiteCheck();
    LoadSavedLogin();
    Timer1->start();
}

frmLogin::~frmLogin() = default;

void frmLogin::Timer1_Timer()
{
    Timer1->stop();
    if (!TestServer())
        return;
    try {
        useTestedSystemConnection();
        FillAccountSets();
    } catch (const DbError& e) {
        ShowMsg(e.text(), kMsgOk, kIconError, this);
        return;
    }
    LoadSavedLogin();
    MmText->setFocus();
}

bool frmLogin::TestServer()
{
    const QString server = ServerText->Text().trimmed();
    if (server.isEmpty()) {
        ShowMsg(QStringLiteral("数据服务器名不能为空!"), kMsgOk, kIconError, this);
        ServerText->setFocus();
        return false;
    }
    connectionText_ = ConnectionText::build(server, kSystemDatabase);
    showStatus(kWaitText);
    testConnection_.close();
    // A server that does not answer is waited for with the window painted
    // (the event loop runs; typing and clicks wait), and then named with its port.
    const ServerAddress address = ServerAddress::of(server);
    setCursor(Qt::WaitCursor);
    const bool answers = serverAnswers(address);
    unsetCursor();
    try {
        if (!answers)
            throw DbError(DbError::ServerUnreachable, address.notAnsweringText());
        testConnection_ = openSuite(connectionText_);
    } catch (const DbError& e) {
        showStatus(QString());
        ShowMsg(e.kind() == DbError::ServerUnreachable
                    ? kTestFailedText + QStringLiteral("\r\n\r\n") + address.notAnsweringText()
                    : kTestFailedText,
                kMsgOk, kIconError, this);
        return false;
    }
    showStatus(QString());
    return true;
}

void frmLogin::prepareSuiteCheck()
{
    const InstallSettings settings = InstallSettings::current();
    const InstallSettings::Login lists = settings.listLogin();
    suiteCheck_ = new LoginCheck(lists.user, lists.password, settings, this);
    connect(suiteCheck_, &LoginCheck::finished, this, &frmLogin::suiteLoginChecked);
    // It runs while the clerk types his password: begun with the window, it slowed the
    // window's painting and its first openings down by about as much as it saved (measured).
    // OK, or the test button, waits for it when it has not finished.
    connect(MmText, &FTextBox::Change, suiteCheck_, &LoginCheck::start);
}

Connection frmLogin::openSuite(const QString& connectionText)
{
    const InstallSettings settings = InstallSettings::current();
    const InstallSettings::Login lists = settings.listLogin();
    // Keepdesk's first administrator login rewrites the installation file while this window
    // may be open: a check of the login the window started with proves nothing of the one the
    // installation holds now, and the opening then checks that one itself.
    if (suiteCheck_ && !suiteCheck_->covers(lists.user, lists.password, settings))
        dropSuiteCheck();
    // Before an operator is known the window reads its lists as the lookup login (the suite's
    // login where an older installation file still names it), whatever login an earlier one
    // left held.
    if (!suiteCheck_)
        return Connection::open(connectionText, lists.user, lists.password, settings);
    return suiteCheck_->open(connectionText, lists.user, lists.password, settings);
}

void frmLogin::dropSuiteCheck()
{
    if (!suiteCheck_)
        return;
    suiteCheck_->disconnect(this);
    disconnect(MmText, nullptr, suiteCheck_, nullptr);
    suiteCheck_->deleteLater();
    suiteCheck_ = nullptr;
}

void frmLogin::suiteLoginChecked(bool passed)
{
    dropSuiteCheck();
    DataEnvi& envi = dataEnvi();
    // A window that opened nothing on the unproved login (its server test failed) hears of
    // the refusal at its next test, as before.
    if (passed || (!envi.SystemConnection.isOpen() && !testConnection_.isOpen()))
        return;
    // A refused login leaves the window as a failed server test does: nothing listed from
    // the connections it opened, which go.
    testConnection_.close();
    envi.SystemConnection.close();
    envi.AccountSetConnection.close();
    ZtCombo->Clear();
    KjyearCombo->Clear();
    CzyCombo->Clear();
    CzrqText->setText(QString());
    showStatus(QString());
    ShowMsg(kTestFailedText, kMsgOk, kIconError, this);
}

bool frmLogin::suiteLoginRefused()
{
    if (!suiteCheck_)
        return false;
    setCursor(Qt::WaitCursor);
    const bool passed = suiteCheck_->passed();
    unsetCursor();
    dropSuiteCheck();
    if (passed)
        return false;
    showStatus(QString());
    ShowMsg(kTestFailedText, kMsgOk, kIconError, this);
    return true;
}

void frmLogin::useTestedSystemConnection()
{
    // The connection that has just passed the test serves the window: the
    // system database is not opened a second time.
    DataEnvi& envi = dataEnvi();
    envi.SystemConnection.close();
    envi.SystemConnection = std::move(testConnection_);
}

void frmLogin::showStatus(const QString& text)
{
    // Painted at once, both ways: what follows the test (the account-set
    // lookups, a refusal's message box) runs before the window would paint
    // again, and the status line must not go on saying that it connects.
    DdtsLabel->setText(text);
    DdtsLabel->repaint();
}

void frmLogin::FillAccountSets()
{
    const QVector<AccountSetEntry> sets = enabledAccountSets(dataEnvi().SystemConnection);
    ZtCombo->Clear();
    for (const AccountSetEntry& set : sets)
        ZtCombo->AddItem(set.number + QLatin1Char('-') + set.name);
}

void frmLogin::LoadSavedLogin()
{
    const LoginValues values = LoginValues::load();
    connectionText_ = values.Xtsjljc;
    saved_.OperatorName = values.Xtczy;
    saved_.OperatorCode = values.Xtczybm;
    saved_.AccountSetCode = values.Xtztbm;
    saved_.CompanyName = values.Xtdwm;
    if (!values.Xtrq.trimmed().isEmpty()) {
        if (const std::optional<QDate> d = parseDateText(values.Xtrq.trimmed()))
            saved_.LoginDate = *d;
    }
    saved_.AccYear = qint16(Val(values.XtYear));
    saved_.ServerName = values.ServerName.trimmed();

    ServerText->setText(saved_.ServerName.isEmpty() ? QStringLiteral("127.0.0.1") : saved_.ServerName);
    if (!saved_.AccountSetCode.trimmed().isEmpty()) {
        for (int i = 0; i < ZtCombo->ListCount(); ++i) {
            if (codeOf(ZtCombo->List(i)).compare(saved_.AccountSetCode.trimmed(), Qt::CaseInsensitive) == 0)
                ZtCombo->setListIndex(i);
        }
    }
}

void frmLogin::LoadAccountSet()
{
    try {
        DataEnvi& envi = dataEnvi();
        const QString number = codeOf(ZtCombo->Text());
        if (const std::optional<QString> database = accountSetDatabase(envi.SystemConnection, number))
            chosenDatabase_ = *database;
        if (!OpenAccountSet())
            return;
        envi.useAccountSet(std::move(testConnection_), connectionText_);
        Connection& conn = envi.AccountSetConnection;
        const bool sameSet = number.compare(saved_.AccountSetCode.trimmed(), Qt::CaseInsensitive) == 0;

        const QVector<OperatorListEntry> operators = operatorList(conn);
        CzyCombo->Clear();
        int match = -1;
        for (const OperatorListEntry& op : operators) {
            CzyCombo->AddItem(op.code + QLatin1Char('-') + op.name);
            if (match < 0 && op.code.compare(saved_.OperatorCode, Qt::CaseInsensitive) == 0)
                match = CzyCombo->ListCount() - 1;
        }
        if (match >= 0)
            CzyCombo->setListIndex(match);
        if (match < 0 || !sameSet)
            CzyCombo->setText(CzyCombo->List(0));

        const QVector<int> years = calendarYears(conn);
        KjyearCombo->Clear();
        int yearMatch = -1;
        for (const int year : years) {
            KjyearCombo->AddItem(QString::number(year));
            if (yearMatch < 0 && year == saved_.AccYear)
                yearMatch = KjyearCombo->ListCount() - 1;
        }
        if (yearMatch >= 0)
            KjyearCombo->setListIndex(yearMatch);
        if (yearMatch < 0 || !sameSet) {
            const std::optional<int> open = firstOpenYear(conn);
            KjyearCombo->setText(open ? QString::number(*open) : QString());
        }

        CzrqText->setText(dateText(serverToday(conn)));
    } catch (const DbError&) {
        // The lists stay as far as they were filled.
    }
}

QString frmLogin::accountSetText() const
{
    return ConnectionText::build(ServerText->Text().trimmed(), chosenDatabase_);
}

bool frmLogin::OpenAccountSet()
{
    connectionText_ = accountSetText();
    testConnection_.close();
    try {
        testConnection_ = openSuite(connectionText_);
    } catch (const DbError&) {
        ShowMsg(QStringLiteral("系统帐套连接失败!"), kMsgOk, kIconError, this);
        return false;
    }
    return true;
}

bool frmLogin::CheckLogin(bool found)
{
    if (ZtCombo->Text().trimmed().isEmpty()) {
        ShowMsg(QStringLiteral("帐套不能为空,请创建帐套!"), kMsgOk, kIconError, this);
        ZtCombo->setFocus();
        return false;
    }
    const std::optional<QDate> date = parseDateText(CzrqText->Text().trimmed());
    if (!date) {
        ShowMsg(QStringLiteral("日期格式不正确!(格式:") + dateText(QDate::currentDate()) + QLatin1Char(')'), kMsgOk,
                kIconError, this);
        CzrqText->setFocus();
        return false;
    }
    CzrqText->setText(dateText(*date));
    if (Val(CzrqText->Text().left(4)) != Val(KjyearCombo->Text())) {
        ShowMsg(QStringLiteral("操作日期与会计年度不一致!"), kMsgOk, kIconError, this);
        CzrqText->setFocus();
        return false;
    }
    if (CzyCombo->Text().trimmed().isEmpty()) {
        ShowMsg(QStringLiteral("用户名不能为空!"), kMsgOk, kIconError, this);
        CzyCombo->setFocus();
        return false;
    }
    const PasswordCheck check =
        checkLoginPassword(dataEnvi().AccountSetConnection, codeOf(CzyCombo->Text()), MmText->Text(), found);
    upgradePassword_ = check.upgrade;
    ownLoginMayLogIn_ = check.ownLoginMayLogIn;
    if (check.why == Refusal::UnknownOperator) {
        ShowMsg(QStringLiteral("此用户不存在!"), kMsgOk, kIconError, this);
        CzyCombo->setFocus();
        return false;
    }
    if (check.why == Refusal::WrongPassword) {
        ShowMsg(QStringLiteral("用户密码错误!"), kMsgOk, kIconError, this);
        MmText->setFocus();
        return false;
    }
    return true;
}

void frmLogin::PickDate()
{
    const QDate fallback = saved_.LoginDate.isValid() ? saved_.LoginDate : QDate::currentDate();
    const QString day =
        XT_calendar::pick(this, CzrqText->Text().trimmed(), fallback, CalendarOptions::forBuild(CalendarBuild::Shell));
    if (!day.trimmed().isEmpty())
        CzrqText->setText(day.trimmed());
    CzrqText->setFocus();
}

void frmLogin::LjqdCommand_Click()
{
    if (!TestServer()) {
        startKeepdesk();
        return;
    }
    if (suiteLoginRefused()) {
        startKeepdesk();
        return;
    }
    try {
        useTestedSystemConnection();
        ShowMsg(QStringLiteral("连接测试成功!"), kMsgOk, kIconInformation, this);
        FillAccountSets();
    } catch (const DbError& e) {
        ShowMsg(e.text(), kMsgOk, kIconError, this);
        return;
    }
    if (ZtCombo->ListCount() > 0)
        ZtCombo->setListIndex(0);
}

void frmLogin::QdCommand_Click()
{
    opened_.reset();
    if (!TestServer()) {
        startKeepdesk();
        return;
    }
    const QString typed = CzyCombo->Text().trimmed();
    if (typed.isEmpty())
        return;

    // Nothing is written until every check has passed and the account set is
    // open: a database error on the way leaves the window open and the stored
    // login as it was.
    try {
        DataEnvi& envi = dataEnvi();
        const std::optional<OperatorEntry> op = findOperator(envi.AccountSetConnection, typed, true);
        if (!op) {
            ShowMsg(QStringLiteral("此用户名不存在!"), kMsgOk, kIconError, this);
            return;
        }
        CzyCombo->setTag(op->roleName + QLatin1Char('.') + op->name);
        CzyCombo->setText(op->code + QLatin1Char('-') + op->name);

        // The operator was just found on the window's connection: his check asks for him once.
        if (!CheckLogin(true))
            return;
        // An account set that cannot be opened ends the login here: its values
        // would hand every library a connection that fails. The one the window
        // holds open on the same text serves (a new opening would read the
        // account set's whole schema again).
        connectionText_ = accountSetText();
        const bool held = envi.AccountSetConnection.isOpen() && envi.AccountSetText == connectionText_;
        if (!held && !OpenAccountSet())
            return;
        // Nothing is written before the suite login has been proved.
        if (suiteLoginRefused()) {
            startKeepdesk();
            return;
        }
        Connection opened = std::move(testConnection_);
        Connection& conn = held ? envi.AccountSetConnection : opened;
        LoginRequest request;
        request.connectionText = connectionText_;
        request.database = chosenDatabase_;
        request.operatorCode = op->code;
        request.password = MmText->Text();
        request.upgradePassword = upgradePassword_;
        request.previousToken = LoginValues::load().XtSession;
        request.hostName = localHostName();
        // CheckLogin() read it on the window's connection, which the login goes on with.
        if (held)
            request.ownLoginMayLogIn = ownLoginMayLogIn_;
        LoginOutcome done = logIn(conn, request);
        if (done.why == Refusal::WrongPassword) {
            ShowMsg(QStringLiteral("用户密码错误!"), kMsgOk, kIconError, this);
            MmText->setFocus();
            return;
        }
        if (done.own)
            envi.useAccountSet(std::move(*done.own), connectionText_);
        else if (!held)
            envi.useAccountSet(std::move(opened), connectionText_);
        if (!handOver(op->roleCode, done.token))
            return;
        if (done.session)
            opened_ = OpenedSession {done.token, *done.session};
    } catch (const DbError& e) {
        ShowMsg(e.text(), kMsgOk, kIconError, this);
        return;
    }
    finishLogin();
}

bool frmLogin::handOver(const QString& roleCode, const QString& token)
{
    LoginContext next = loginContext();
    next.ServerName = ServerText->Text().trimmed();
    next.OperatorName = CzyCombo->Tag();
    next.OperatorCode = codeOf(CzyCombo->Text());
    next.AccountSetCode = codeOf(ZtCombo->Text());
    next.CompanyName = nameOf(ZtCombo->Text());
    next.LoginDate = *parseDateText(CzrqText->Text());
    next.AccYear = qint16(Val(KjyearCombo->Text()));
    next.RoleCode = roleCode;

    LoginValues values;
    values.Xtsjljc = connectionText_;
    values.Xt_RoleCode = next.RoleCode;
    values.Xtczy = next.OperatorName;
    values.Xtczybm = next.OperatorCode;
    values.Xtztbm = next.AccountSetCode;
    values.Xtdwm = next.CompanyName;
    values.Xtrq = dateText(next.LoginDate);
    values.XtYear = QString::number(next.AccYear);
    values.ServerName = next.ServerName;
    values.login_mode = nextLoginMode(QStringLiteral("10"));
    values.XtSession = token;
    if (!values.save()) {
        endLogin(dataEnvi().AccountSetConnection, token);
        ShowMsg(QStringLiteral("登录信息保存失败!"), kMsgOk, kIconError, this);
        return false;
    }
    loginContext() = next;
    return true;
}

void frmLogin::finishLogin()
{
    hide();
    emit loggedIn();
    if (!relogin_) {
        auto* main = new frmMain;
        main->setAttribute(Qt::WA_DeleteOnClose);
        if (main->Form_Load(opened_)) {
            // Sized to the screen too, for desktops that do not maximise.
            if (QScreen* screen = this->screen())
                main->resize(screen->availableGeometry().size());
            main->showMaximized();
        } else
            main->deleteLater();
    }
    done(QDialog::Accepted);
}

void frmLogin::QxCommand_Click()
{
    writeSetting(kLoginApplication, kLoginSection, QStringLiteral("login_mode"), nextLoginMode(QStringLiteral("20")));
    done(QDialog::Rejected);
}

void frmLogin::XgmaCommand_Click()
{
    const QString typed = CzyCombo->Text().trimmed();
    if (typed.isEmpty())
        return;
    try {
        const std::optional<OperatorEntry> op = findOperator(dataEnvi().AccountSetConnection, typed, false);
        if (!op) {
            ShowMsg(QStringLiteral("此用户名不存在!"), kMsgOk, kIconError, this);
            return;
        }
        CzyCombo->setText(op->code + QLatin1Char('-') + op->name);
    } catch (const DbError& e) {
        ShowMsg(e.text(), kMsgOk, kIconError, this);
        return;
    }
    XT_EditPassword change(MmText, CzyCombo, this);
    execModal(change);
}

void frmLogin::jcbutton1_Click() { startKeepdesk(); }

void frmLogin::startKeepdesk() { startShellProgram(QStringLiteral("Keepdesk.exe")); }

}   // namespace qorv::shell
