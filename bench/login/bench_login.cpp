// What the suite's login costs a program.
//
// First the connection openings: eight openings of an account set as the suite's login,
// beside eight bare openings of the same database file (which check nothing), and the ratio
// (SQLite); on PostgreSQL the suite's openings alone, the server checking the login. The
// first opening of a process is printed apart: it pays the slow hash of the login once.
//
// Then the shell's windows, each in a program of its own started afresh for every round:
//   - from the program's start to the login window painted with its lists filled (the
//     account set of the last login chosen, its operators and years read);
//   - from OK to the main window painted.
// Beside it a bare Qt program opens a dialog of the same size with the same kinds of
// widgets filled from one query, and on its OK a maximised main window with a menu bar,
// labels, a tree and a status bar, filled from one query. The two programs take turns, one
// warm-up round each, then seven rounds; the medians and their ratio are printed.
// Each pair of programs runs twice: once OK is clicked the moment the window has painted,
// with the password put in at once; once the password is typed first, a key every 60 ms as
// a quick clerk types it (what the suite does while the clerk types shows there).
// On SQLite and, when the environment names the test server, on PostgreSQL.
#include "database/system/system_database.h"
#include "platform/db/connection.h"
#include "platform/db/server_address.h"
#include "platform/db/sqlite_master.h"
#include "platform/dialogs/dialogs.h"
#include "platform/host/host.h"
#include "platform/settings/settings.h"
#include "shell/forms/frm_login.h"
#include "shell/forms/frm_main.h"
#include "shell/forms/shell_common.h"
#include "common/forms/controls/fcombo.h"
#include "common/forms/controls/ftextbox.h"
#include "tests/support/bench_setup.h"
#include "tests/support/installation.h"
#include "tests/support/library_fixture.h"

#include <QApplication>
#include <QComboBox>
#include <QDate>
#include <QDialog>
#include <QElapsedTimer>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMainWindow>
#include <QMenuBar>
#include <QProcess>
#include <QPushButton>
#include <QSqlDatabase>
#include <QSqlQuery>
#include <QStatusBar>
#include <QTimer>
#include <QTreeWidget>
#include <QVBoxLayout>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <functional>
#include <vector>

using namespace qorv;

namespace {

constexpr int kOpenings = 8;
constexpr int kRounds = 7;

double millisecondsOf(const std::function<void()>& body)
{
    QElapsedTimer t;
    t.start();
    body();
    return double(t.nsecsElapsed()) / 1e6;
}

// The machine's monotonic clock in microseconds, the same for every process.
qint64 nowUs()
{
    return std::chrono::duration_cast<std::chrono::microseconds>(std::chrono::steady_clock::now().time_since_epoch())
        .count();
}

void say(const char* what, qint64 value)
{
    std::printf("%s %lld\n", what, static_cast<long long>(value));
    std::fflush(stdout);
}

// ----- in the started programs ------------------------------------------------------------

// Calls `painted` once, after the first paint of a widget of a window `isOurs` accepts while
// `ready` holds: the whole window is painted in that one pass, so the call comes after it.
class PaintWatch : public QObject
{
public:
    PaintWatch(std::function<bool(QWidget*)> isOurs, std::function<bool()> ready, std::function<void()> painted)
        : isOurs_(std::move(isOurs)), ready_(std::move(ready)), painted_(std::move(painted))
    {
        qApp->installEventFilter(this);
    }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (!done_ && event->type() == QEvent::Paint && watched->isWidgetType()
            && isOurs_(static_cast<QWidget*>(watched)->window()) && ready_()) {
            done_ = true;
            QTimer::singleShot(0, this, painted_);
        }
        return false;
    }

private:
    std::function<bool(QWidget*)> isOurs_;
    std::function<bool()> ready_;
    std::function<void()> painted_;
    bool done_ = false;
};

// The clerk: the password put into `box` at once, or a key every 60 ms; then OK.
constexpr int kKeyMs = 60;

void typeAndClick(std::function<void(const QString&)> setText, QPushButton* ok, bool typed)
{
    const QString password = QStringLiteral("admin");
    const auto click = [ok] {
        say("ok", nowUs());
        ok->click();
    };
    if (!typed) {
        setText(password);
        click();
        return;
    }
    for (int i = 1; i <= password.size(); ++i)
        QTimer::singleShot(i * kKeyMs, ok, [setText, password, i] { setText(password.left(i)); });
    QTimer::singleShot((password.size() + 1) * kKeyMs, ok, click);
}

bool typedArgument() { return qApp->arguments().contains(QStringLiteral("--typed")); }

// A started program that shows a message box or waits on a refusal ends here.
void watchdog()
{
    QTimer::singleShot(20000, qApp, [] {
        std::fprintf(stderr, "no window within 20 s\n");
        std::exit(3);
    });
}

// "--suite": the shell's login window, as the program starts it; OK with the template
// operator's password; its main window.
int suiteProgram()
{
    QApplication::setApplicationName(QStringLiteral("Deskhall"));
    loadQtTranslations();
    watchdog();
    auto* login = new shell::frmLogin;
    login->setAttribute(Qt::WA_DeleteOnClose);
    PaintWatch mainPainted([](QWidget* w) { return qobject_cast<shell::frmMain*>(w) != nullptr; }, [] { return true; },
                           [] {
                               say("main", nowUs());
                               qApp->exit(0);
                           });
    PaintWatch loginPainted(
        [login](QWidget* w) { return w == login; }, [login] { return login->CzyCombo->ListCount() > 0; },
        [login] {
            say("window", nowUs());
            say("size", qint64(login->width()) * 100000 + login->height());
            typeAndClick([login](const QString& t) { login->MmText->setText(t); }, login->QdCommand, typedArgument());
        });
    bringToFront(login);
    return qApp->exec();
}

// The bare program's connection: the file of an SQLite database, or PostgreSQL's database
// as the suite's login.
QSqlDatabase bareDatabase(const QString& name, const QString& logical)
{
    const InstallSettings settings = InstallSettings::current();
    if (settings.engine == Engine::Sqlite) {
        QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), name);
        db.setDatabaseName(SqliteMaster(settings).databaseFile(logical));
        db.open();
        return db;
    }
    const ServerAddress address = ServerAddress::of(QStringLiteral("127.0.0.1"), settings);
    QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QPSQL"), name);
    db.setHostName(address.host);
    db.setPort(address.port);
    db.setDatabaseName(settings.physicalDatabaseName(logical));
    db.setUserName(settings.physicalRoleName(InstallSettings::suiteUser()));
    db.setPassword(settings.suitePassword);
    db.open();
    return db;
}

QStringList firstColumn(QSqlDatabase db, const QString& sql)
{
    QStringList out;
    QSqlQuery q(db);
    q.exec(sql);
    while (q.next())
        out << q.value(0).toString().trimmed() + QLatin1Char('-') + q.value(1).toString().trimmed();
    return out;
}

// The bare main window: a menu bar, labels, a tree and a status bar, filled from one query.
QMainWindow* bareMain(const QString& accountSet)
{
    auto* main = new QMainWindow;
    main->setAttribute(Qt::WA_DeleteOnClose);
    for (const char* menu : {"系统(&S)", "工具", "万年历", "帮助(&H)"})
        main->menuBar()->addMenu(QString::fromUtf8(menu))->addAction(QStringLiteral("退出"));
    auto* central = new QWidget(main);
    auto* layout = new QVBoxLayout(central);
    auto* title = new QLabel(central);
    layout->addWidget(title);
    auto* body = new QHBoxLayout;
    auto* column = new QVBoxLayout;
    for (int i = 0; i < 7; ++i)
        column->addWidget(new QLabel(QStringLiteral("公共资料"), central));
    body->addLayout(column);
    body->addWidget(new QTreeWidget(central), 1);
    layout->addLayout(body, 1);
    main->setCentralWidget(central);
    for (int i = 0; i < 6; ++i)
        main->statusBar()->addWidget(new QLabel(QStringLiteral("就绪"), main), 1);
    const QStringList company = firstColumn(bareDatabase(QStringLiteral("account"), accountSet),
                                            QStringLiteral("SELECT CoName, dwxtxs FROM GY_CompanyInfo"));
    title->setText(company.value(0));
    return main;
}

// "--bare <account set> <width> <height>": a dialog of the login window's size with labels,
// boxes, lists and buttons filled from one query; on OK the bare main window.
int bareProgram(const QStringList& args)
{
    watchdog();
    auto* dialog = new QDialog;
    dialog->setAttribute(Qt::WA_DeleteOnClose);
    auto* layout = new QVBoxLayout(dialog);
    layout->addWidget(new QLabel(QStringLiteral("系统登录"), dialog));
    auto* grid = new QGridLayout;
    QComboBox* sets = nullptr;
    QLineEdit* password = nullptr;
    for (int row = 0; row < 6; ++row) {
        grid->addWidget(new QLabel(QStringLiteral("帐    套:"), dialog), row, 0);
        if (row % 2 == 0)
            grid->addWidget(password = new QLineEdit(dialog), row, 1);
        else
            grid->addWidget(sets = new QComboBox(dialog), row, 1);
    }
    layout->addLayout(grid);
    layout->addWidget(new QLabel(QStringLiteral("*********"), dialog));
    auto* buttons = new QHBoxLayout;
    QPushButton* ok = nullptr;
    for (const char* caption : {"确定(&O)", "密码(&M)", "取消(&C)", "帐套(&Z)"}) {
        auto* b = new QPushButton(QString::fromUtf8(caption), dialog);
        ok = ok ? ok : b;
        buttons->addWidget(b);
    }
    layout->addLayout(buttons);
    sets->addItems(firstColumn(bareDatabase(QStringLiteral("system"), test::Installation::systemDatabaseName()),
                               QStringLiteral("SELECT Number, CountingRoomName FROM KeepSystem_DataBases")));
    dialog->setFixedSize(args.at(1).toInt(), args.at(2).toInt());
    const QString accountSet = args.at(0);
    QObject::connect(ok, &QPushButton::clicked, dialog, [dialog, accountSet] {
        QMainWindow* main = bareMain(accountSet);
        main->showMaximized();
        dialog->close();
    });
    PaintWatch mainPainted([](QWidget* w) { return qobject_cast<QMainWindow*>(w) != nullptr; }, [] { return true; },
                           [] {
                               say("main", nowUs());
                               qApp->exit(0);
                           });
    PaintWatch dialogPainted([dialog](QWidget* w) { return w == dialog; }, [] { return true; },
                             [ok, password] {
                                 say("window", nowUs());
                                 typeAndClick([password](const QString& t) { password->setText(t); }, ok,
                                              typedArgument());
                             });
    dialog->show();
    return qApp->exec();
}

// ----- the measuring program ----------------------------------------------------------------

struct WindowTimes
{
    double window = -1;   // ms from the start to the login window painted
    double main = -1;     // ms from OK to the main window painted
    int width = 0;
    int height = 0;
};

WindowTimes startProgram(const QStringList& args)
{
    QProcess p;
    const qint64 began = nowUs();
    p.start(QCoreApplication::applicationFilePath(), args);
    WindowTimes t;
    if (!p.waitForFinished(30000) || p.exitCode() != 0) {
        std::fprintf(stderr, "%s failed: %s\n", qPrintable(args.value(0)), p.readAllStandardError().constData());
        return t;
    }
    qint64 window = 0, ok = 0, main = 0;
    for (const QByteArray& line : p.readAllStandardOutput().split('\n')) {
        const QList<QByteArray> parts = line.split(' ');
        if (parts.size() != 2)
            continue;
        const qint64 v = parts.at(1).toLongLong();
        if (parts.at(0) == "window")
            window = v;
        else if (parts.at(0) == "ok")
            ok = v;
        else if (parts.at(0) == "main")
            main = v;
        else if (parts.at(0) == "size") {
            t.width = int(v / 100000);
            t.height = int(v % 100000);
        }
    }
    if (window && ok && main) {
        t.window = double(window - began) / 1000.0;
        t.main = double(main - ok) / 1000.0;
    }
    return t;
}

double median(std::vector<double> v)
{
    std::sort(v.begin(), v.end());
    return v.empty() ? -1 : v[v.size() / 2];
}

// The account set of the last login, chosen in the login window; the calendar of this year
// so that the login date the window proposes is in a year of the account set.
void prepareLogin(test::Installation& inst, const QString& db)
{
    Connection sys = inst.openAsSuite(test::Installation::systemDatabaseName());
    sys.exec(QStringLiteral("INSERT INTO KeepSystem_DataBases (DataBasesName, Number, CountingRoomName, YNuse, CoName) "
                            "VALUES (?, '001', '测试公司', '1', '测试公司')"),
             {db});
    Connection c = inst.openAsSuite(db);
    const int year = QDate::currentDate().year();
    c.exec(QStringLiteral("DELETE FROM Gy_kjrlb WHERE KjYear = ?"), {year});
    for (int p = 1; p <= 12; ++p) {
        const QDate start(year, p, 1);
        c.exec(QStringLiteral("INSERT INTO Gy_kjrlb (KjYear, Period, qsrq, zzrq) VALUES (?, ?, ?, ?)"),
               {year, p, start, start.addMonths(1).addDays(-1)});
    }
    LoginValues v;
    v.Xtsjljc = inst.connectionText(db);
    v.Xt_RoleCode = QStringLiteral("000");
    v.Xtczy = QStringLiteral("系统管理员.管理员");
    v.Xtczybm = QStringLiteral("000");
    v.Xtztbm = QStringLiteral("001");
    v.Xtdwm = QStringLiteral("测试公司");
    v.Xtrq = QDate::currentDate().toString(QStringLiteral("yyyy-MM-dd"));
    v.XtYear = QString::number(year);
    v.ServerName = inst.server();
    v.login_mode = QStringLiteral("0");
    if (!test::storeLoginValues(c, v))
        throw DbError(DbError::Other, QStringLiteral("the login values could not be stored"));
}

// The rounds of one way of putting the password in (`typed`: "--typed" or nothing).
bool runRounds(const char* engine, const QStringList& suiteArgs, const QStringList& bareArgs, bool typed)
{
    std::vector<double> suiteWindow, suiteMain, bareWindow, bareMain;
    for (int round = 0; round < kRounds; ++round) {
        const WindowTimes s = startProgram(suiteArgs);
        const WindowTimes b = startProgram(bareArgs);
        if (s.window < 0 || b.window < 0)
            return false;
        suiteWindow.push_back(s.window);
        suiteMain.push_back(s.main);
        bareWindow.push_back(b.window);
        bareMain.push_back(b.main);
    }
    const auto line = [engine](const char* what, double suite, double bare) {
        std::printf("%-10s %-28s suite %7.1f ms  bare %7.1f ms  ratio %5.2fx\n", engine, what, suite, bare,
                    bare > 0 ? suite / bare : 0.0);
    };
    line("start to login window", median(suiteWindow), median(bareWindow));
    line(typed ? "OK to main, password typed" : "OK to main window", median(suiteMain), median(bareMain));
    return true;
}

bool runWindows(test::Installation& inst, const char* engine, const QString& db)
{
    prepareLogin(inst, db);
    // The warm-up rounds: the first login also replaces the template operator's older
    // digest by a hash, as it does once in an installation.
    const WindowTimes first = startProgram({QStringLiteral("--suite")});
    if (first.window < 0)
        return false;
    const QStringList bareArgs = {QStringLiteral("--bare"), db, QString::number(first.width),
                                  QString::number(first.height)};
    if (startProgram(bareArgs).window < 0)
        return false;
    const QStringList suiteArgs = {QStringLiteral("--suite")};
    return runRounds(engine, suiteArgs, bareArgs, false)
        && runRounds(engine, suiteArgs + QStringList {QStringLiteral("--typed")},
                     bareArgs + QStringList {QStringLiteral("--typed")}, true);
}

bool run(const char* engine)
{
    test::useEngine(engine);
    test::Installation inst;
    inst.createSystemDatabase([](Connection& c) { createSystemDatabaseSchema(c); });
    const QString db = inst.createAccountSet(QStringLiteral("DBBENCH"));
    const double first = millisecondsOf([&] { inst.openAsSuite(db); });
    const double suite = millisecondsOf([&] {
        for (int i = 0; i < kOpenings; ++i)
            inst.openAsSuite(db);
    });
    std::printf("%-10s first opening %7.1f ms, then %d openings %7.1f ms", engine, first, kOpenings, suite);
    if (!inst.isPostgres()) {
        const QString file = SqliteMaster(inst.settings()).databaseFile(db);
        const double bare = millisecondsOf([&] {
            for (int i = 0; i < kOpenings; ++i)
                Connection::openSqliteFile(file, false);
        });
        std::printf(", bare %7.1f ms, ratio %5.2fx", bare, bare > 0 ? suite / bare : 0.0);
    }
    std::printf("\n");
    std::fflush(stdout);
    return runWindows(inst, engine, db);
}

}   // namespace

int main(int argc, char** argv)
{
    test::defaultPlatform();
    QApplication app(argc, argv);
    if (argc > 1 && qstrcmp(argv[1], "--suite") == 0)
        return suiteProgram();
    if (argc > 1 && qstrcmp(argv[1], "--bare") == 0)
        return bareProgram(app.arguments().mid(2));
    return test::runOnEngines(app, run);
}
