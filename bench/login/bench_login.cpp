// What the suite's login costs a program.
//
// First the connection openings: eight openings of an account set as the suite's login, beside
// eight bare openings done plainly the same way (Qt's own connection): on SQLite the master
// file opened with the data layer's pragmas, the login's stored hash read from it (the hash
// itself is not checked: that is the suite's own work) and the file closed, then the account
// set's file opened with the same pragmas and write-ahead logging; on PostgreSQL the server's
// connection as the suite's login opens it (the server checking the login) with the setting
// the data layer sends. The ratio of the two follows. The first opening of a process is printed
// apart: it pays the slow hash of the login once.
//
// Then the shell's windows, each in a program of its own started afresh for every round:
//   - from the program's start to the login window painted with its lists filled (the
//     account set of the last login chosen, its operators and years read);
//   - from OK to the main window painted.
// Beside it a bare Qt program that sends what the suite's program sent: a run of the suite's
// program (after the warm-up) records every connection it opened and every statement with its
// values (watchNewConnections), split where its login window had painted and where OK was
// clicked; the bare opens a plain connection where the suite opened one, in the same way as the
// openings above, closes it where the suite closed it, and sends each statement prepared once a
// connection (without values run as it is), reading every row. Before its dialog shows it sends
// the statements the suite sent before its login window painted, and fills the dialog's lists
// from their rows; at the password's first key those sent until OK (the suite checks the login
// while the clerk types); on OK the rest, then its main window, with the title from their first
// row. The dialog has the login window's size and the same kinds of widgets; the main window a
// menu bar, labels, a tree and a status bar. So the ratio shows the suite's own client work:
// its windows, its data layer and its password check. The two programs take turns, one warm-up
// round each, then seven rounds; the medians and their ratio are printed.
// Each pair of programs runs twice: once OK is clicked the moment the window has painted,
// with the password put in at once; once the password is typed first, a key every 60 ms as
// a quick clerk types it (what the suite does while the clerk types shows there); each with a
// recording of its own.
// On SQLite and, when the environment names the test server, on PostgreSQL.
#include "bench/common/replay.h"
#include "database/system/system_database.h"
#include "platform/db/connection.h"
#include "platform/db/engine_text.h"
#include "platform/db/transaction.h"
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
#include <QMutex>
#include <QProcess>
#include <QPushButton>
#include <QDataStream>
#include <QFile>
#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlRecord>
#include <QSqlQuery>
#include <QStatusBar>
#include <QTemporaryDir>
#include <QTimer>
#include <QTreeWidget>
#include <QHash>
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

// `clicking` is called just before the click.
void typeAndClick(std::function<void(const QString&)> setText, QPushButton* ok, bool typed,
                  std::function<void()> clicking = {})
{
    const QString password = QStringLiteral("admin");
    const auto click = [ok, clicking] {
        if (clicking)
            clicking();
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

// What a run of the suite's program sent: each event with the serial number of its connection
// (watchNewConnections): "OPEN" with the database, a statement with its values, "CLOSE"; and,
// with serial 0, "WINDOW" where the login window had painted and "OK" where OK was clicked.
struct Sent
{
    quint64 serial = 0;
    QString text;
    QVariantList values;
};
using Sending = QVector<Sent>;

QDataStream& operator<<(QDataStream& s, const Sent& e) { return s << e.serial << e.text << e.values; }
QDataStream& operator>>(QDataStream& s, Sent& e) { return s >> e.serial >> e.text >> e.values; }

// The recording of "--record <file>": the login check opens its connection in a thread.
QMutex sentLock;
Sending sent;

void mark(const char* what)
{
    const QMutexLocker lock(&sentLock);
    sent.push_back({0, QString::fromLatin1(what), {}});
}

void writeSent(const QString& path)
{
    const QMutexLocker lock(&sentLock);
    try {
        bench::writeFile(path, sent);
    } catch (const DbError&) {
        std::fprintf(stderr, "cannot write %s\n", qPrintable(path));
        std::exit(4);
    }
}

// "--suite [--record <file>]": the shell's login window, as the program starts it; OK with the
// template operator's password; its main window. With --record, what it sent until then is
// written to the file.
int suiteProgram()
{
    QApplication::setApplicationName(QStringLiteral("Deskhall"));
    const QStringList args = qApp->arguments();
    const int at = args.indexOf(QStringLiteral("--record"));
    const QString record = at > 0 ? args.value(at + 1) : QString();
    if (!record.isEmpty())
        watchNewConnections([](quint64 serial, const QString& text, const QVariantList& values) {
            const QMutexLocker lock(&sentLock);
            sent.push_back({serial, text, values});
        });
    loadQtTranslations();
    watchdog();
    auto* login = new shell::frmLogin;
    login->setAttribute(Qt::WA_DeleteOnClose);
    PaintWatch mainPainted([](QWidget* w) { return qobject_cast<shell::frmMain*>(w) != nullptr; }, [] { return true; },
                           [record] {
                               say("main", nowUs());
                               if (!record.isEmpty()) {
                                   watchNewConnections({});
                                   writeSent(record);
                               }
                               qApp->exit(0);
                           });
    PaintWatch loginPainted([login](QWidget* w) { return w == login; },
                            [login] { return login->CzyCombo->ListCount() > 0; },
                            [login] {
                                mark("WINDOW");
                                say("window", nowUs());
                                say("size", qint64(login->width()) * 100000 + login->height());
                                typeAndClick([login](const QString& t) { login->MmText->setText(t); }, login->QdCommand,
                                             typedArgument(), [] { mark("OK"); });
                            });
    bringToFront(login);
    return qApp->exec();
}

// The plain connections of the bare program, opened as the data layer opens them: on SQLite
// the file with the same pragmas (and write-ahead logging on an account set's file), on
// PostgreSQL as the suite's login with the setting the data layer sends first (which a recording
// holds already).
class PlainConnections
{
public:
    explicit PlainConnections(QString masterFile) : master_(std::move(masterFile)) { }

    QSqlDatabase open(const QString& database, bool sendSetting)
    {
        const InstallSettings settings = InstallSettings::current();
        const QString name = QStringLiteral("bare-%1").arg(++opened_);
        if (settings.engine == Engine::Sqlite) {
            QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), name);
            db.setDatabaseName(database);
            must(db.open(), db);
            QSqlQuery q(db);
            q.exec(QStringLiteral("PRAGMA busy_timeout = 10000"));
            must(q.exec(QStringLiteral("PRAGMA foreign_keys = ON")), q);
            must(q.exec(QStringLiteral("SELECT COUNT(*) FROM sqlite_master")), q);
            if (database != master_) {
                q.exec(QStringLiteral("PRAGMA journal_mode = WAL"));
                q.exec(QStringLiteral("PRAGMA synchronous = NORMAL"));
            }
            return db;
        }
        const ServerAddress address = ServerAddress::of(QStringLiteral("127.0.0.1"), settings);
        QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QPSQL"), name);
        db.setHostName(address.host);
        db.setPort(address.port);
        db.setDatabaseName(database);
        db.setUserName(settings.physicalRoleName(InstallSettings::suiteUser()));
        db.setPassword(settings.suitePassword);
        db.setConnectOptions(QStringLiteral("connect_timeout=%1").arg(qMax(1, settings.connectTimeout)));
        must(db.open(), db);
        if (sendSetting) {
            QSqlQuery q(db);
            must(q.exec(QStringLiteral("SET client_min_messages = warning")), q);
        }
        return db;
    }

    static void close(QSqlDatabase& db)
    {
        const QString name = db.connectionName();
        db.close();
        db = QSqlDatabase();
        QSqlDatabase::removeDatabase(name);
    }

    // The error read once the call it follows has run (an argument of its own would be read
    // in any order).
    static void must(bool ok, const QSqlQuery& q)
    {
        if (!ok)
            throw DbError(DbError::Other, q.lastError().text());
    }
    static void must(bool ok, const QSqlDatabase& db)
    {
        if (!ok)
            throw DbError(DbError::Other, db.lastError().text());
    }

private:
    QString master_;
    int opened_ = 0;
};

// Sends a part of a recording again on plain connections: each statement prepared once a
// connection (a statement without values run as it is), every row read; the texts of each
// result's rows (their first two columns, trimmed) kept for the windows.
class PlainReplay
{
public:
    explicit PlainReplay(PlainConnections& connections) : connections_(connections) { }
    ~PlainReplay()
    {
        for (auto it = open_.begin(); it != open_.end(); ++it) {
            it->prepared.clear();
            PlainConnections::close(it->db);
        }
    }

    // Sends the events of `r` from `from` up to the next of serial 0; returns where it stopped.
    qsizetype send(const Sending& r, qsizetype from, QList<QStringList>& results)
    {
        qsizetype i = from;
        for (; i < r.size() && r.at(i).serial != 0; ++i)
            try {
                run(r.at(i), results);
            } catch (const DbError& e) {
                QStringList values;
                for (const QVariant& v : r.at(i).values)
                    values << QString::fromLatin1(v.typeName()) + QLatin1Char('=') + v.toString();
                throw DbError(DbError::Other,
                              QStringLiteral("%1 (%2; %3)").arg(e.text(), r.at(i).text, values.join(QLatin1Char(','))));
            }
        return i < r.size() ? i + 1 : i;
    }

private:
    struct Open
    {
        QSqlDatabase db;
        QHash<QString, QSqlQuery> prepared;
    };

    void run(const Sent& e, QList<QStringList>& results)
    {
        if (e.text == QLatin1String("OPEN")) {
            open_[e.serial].db = connections_.open(e.values.value(0).toString(), false);
            return;
        }
        auto it = open_.find(e.serial);
        if (it == open_.end())
            throw DbError(DbError::Other, QStringLiteral("a statement of a connection not opened"));
        if (e.text == QLatin1String("CLOSE")) {
            it->prepared.clear();
            PlainConnections::close(it->db);
            open_.erase(it);
            return;
        }
        QSqlDatabase& db = it->db;
        if (e.text == QLatin1String("BEGIN")) {
            const bool immediate = db.driverName() == QLatin1String("QSQLITE")
                && TransactionMode(e.values.value(0).toInt()) == TransactionMode::Write;
            QSqlQuery q(db);
            PlainConnections::must(q.exec(immediate ? QStringLiteral("BEGIN IMMEDIATE") : QStringLiteral("BEGIN")), q);
            return;
        }
        if (e.values.isEmpty()) {
            QSqlQuery q(db);
            q.setForwardOnly(true);
            PlainConnections::must(q.exec(e.text), q);
            read(q, results);
            return;
        }
        auto p = it->prepared.find(e.text);
        if (p == it->prepared.end()) {
            p = it->prepared.insert(e.text, QSqlQuery(db));
            p->setForwardOnly(true);
            PlainConnections::must(p->prepare(e.text), *p);
        }
        for (int v = 0; v < e.values.size(); ++v)
            p->bindValue(v, e.values.at(v));
        PlainConnections::must(p->exec(), *p);
        read(*p, results);
        p->finish();
    }

    static void read(QSqlQuery& q, QList<QStringList>& results)
    {
        if (!q.isSelect())
            return;
        const int columns = q.record().count();
        QStringList texts;
        while (q.next()) {
            QString text = q.value(0).toString().trimmed();
            if (columns > 1)
                text += QLatin1Char('-') + q.value(1).toString().trimmed();
            for (int c = 2; c < columns; ++c)
                (void)q.value(c);
            texts << text;
        }
        results << texts;
    }

    PlainConnections& connections_;
    QHash<quint64, Open> open_;
};

// The bare main window: a menu bar, labels, a tree and a status bar; the title the first text
// of what was read for it.
QMainWindow* bareMain(const QList<QStringList>& read)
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
    auto* tree = new QTreeWidget(central);
    body->addWidget(tree, 1);
    layout->addLayout(body, 1);
    main->setCentralWidget(central);
    for (int i = 0; i < 6; ++i)
        main->statusBar()->addWidget(new QLabel(QStringLiteral("就绪"), main), 1);
    for (const QStringList& texts : read)
        if (!texts.isEmpty()) {
            title->setText(texts.first());
            break;
        }
    return main;
}

// "--bare <recording> <master file> <width> <height>": a dialog of the login window's size with
// labels, boxes, lists and buttons, its lists filled from what the suite's statements before its
// window painted read; those until OK sent at the password's first key; on OK the rest, and the
// bare main window.
int bareProgram(const QStringList& args)
{
    watchdog();
    const Sending recording = bench::readFile<Sending>(args.at(0));
    PlainConnections connections(args.at(1));
    PlainReplay replay(connections);
    auto* dialog = new QDialog;
    dialog->setAttribute(Qt::WA_DeleteOnClose);
    auto* layout = new QVBoxLayout(dialog);
    layout->addWidget(new QLabel(QStringLiteral("系统登录"), dialog));
    auto* grid = new QGridLayout;
    QList<QComboBox*> lists;
    QLineEdit* password = nullptr;
    for (int row = 0; row < 6; ++row) {
        grid->addWidget(new QLabel(QStringLiteral("帐    套:"), dialog), row, 0);
        if (row % 2 == 0)
            grid->addWidget(password = new QLineEdit(dialog), row, 1);
        else {
            lists << new QComboBox(dialog);
            grid->addWidget(lists.last(), row, 1);
        }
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
    QList<QStringList> read;
    qsizetype at = replay.send(recording, 0, read);
    for (qsizetype i = 0; i < read.size(); ++i)
        lists.at(i % lists.size())->addItems(read.at(i));
    dialog->setFixedSize(args.at(2).toInt(), args.at(3).toInt());
    QObject::connect(ok, &QPushButton::clicked, dialog, [dialog, &replay, &recording, &at] {
        QList<QStringList> forMain;
        at = replay.send(recording, at, forMain);
        QMainWindow* main = bareMain(forMain);
        main->showMaximized();
        dialog->close();
    });
    PaintWatch mainPainted([](QWidget* w) { return qobject_cast<QMainWindow*>(w) != nullptr; }, [] { return true; },
                           [] {
                               say("main", nowUs());
                               qApp->exit(0);
                           });
    bool typing = false;
    PaintWatch dialogPainted([dialog](QWidget* w) { return w == dialog; }, [] { return true; },
                             [ok, password, &replay, &recording, &at, &typing] {
                                 say("window", nowUs());
                                 typeAndClick(
                                     [password, &replay, &recording, &at, &typing](const QString& t) {
                                         if (!typing) {
                                             typing = true;
                                             QList<QStringList> checked;
                                             at = replay.send(recording, at, checked);
                                         }
                                         password->setText(t);
                                     },
                                     ok, typedArgument());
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
// `takeBack` before each bare run.
bool runRounds(const char* engine, const QStringList& suiteArgs, const QStringList& bareArgs, bool typed,
               const std::function<void()>& takeBack)
{
    std::vector<double> suiteWindow, suiteMain, bareWindow, bareMain;
    for (int round = 0; round < kRounds; ++round) {
        const WindowTimes s = startProgram(suiteArgs);
        takeBack();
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
    // The warm-up round: the first login also replaces the template operator's older digest by
    // a hash, as it does once in an installation; the recordings are made after it.
    const WindowTimes first = startProgram({QStringLiteral("--suite")});
    if (first.window < 0)
        return false;
    const QString master = inst.isPostgres() ? QString() : SqliteMaster(inst.settings()).path();
    QTemporaryDir dir;
    for (const bool typed : {false, true}) {
        QStringList suiteArgs = {QStringLiteral("--suite")};
        if (typed)
            suiteArgs << QStringLiteral("--typed");
        const QString recording = dir.filePath(typed ? QStringLiteral("typed.rec") : QStringLiteral("at-once.rec"));
        // The recording's run is the suite's warm-up of this way of putting the password in.
        if (startProgram(suiteArgs + QStringList {QStringLiteral("--record"), recording}).window < 0)
            return false;
        const Sending r = bench::readFile<Sending>(recording);
        int statements = 0, connections = 0;
        for (const Sent& e : r) {
            if (e.text == QLatin1String("OPEN"))
                ++connections;
            else if (e.serial != 0 && e.text != QLatin1String("CLOSE"))
                ++statements;
        }
        std::printf("%-10s recorded %s: %d connections, %d statements\n", engine,
                    typed ? "password typed" : "password at once", connections, statements);
        // QORV_BENCH_SHOW_SENT set: what was recorded, an event a line.
        if (qEnvironmentVariableIsSet("QORV_BENCH_SHOW_SENT"))
            for (const Sent& e : r)
                std::printf("  %llu %s\n", static_cast<unsigned long long>(e.serial), qPrintable(e.text.left(160)));
        // The login's session row the recorded run wrote goes before each bare run, which writes it
        // again under the same token.
        QVariantList tokens;
        for (const Sent& e : r)
            if (e.text.startsWith(QLatin1String("INSERT INTO Xt_LoginSession ")))
                tokens << e.values.value(0);
        const auto takeBack = [&] {
            Connection c = inst.openAsSuite(db);
            for (const QVariant& token : std::as_const(tokens))
                c.exec(QStringLiteral("DELETE FROM Xt_LoginSession WHERE TokenHash = ?"), {token});
        };
        QStringList bareArgs = {QStringLiteral("--bare"), recording, master, QString::number(first.width),
                                QString::number(first.height)};
        if (typed)
            bareArgs << QStringLiteral("--typed");
        takeBack();
        if (startProgram(bareArgs).window < 0)
            return false;
        if (!runRounds(engine, suiteArgs, bareArgs, typed, takeBack))
            return false;
    }
    return true;
}

// One bare opening, done plainly as the suite's login opens a connection (above).
void bareOpening(const test::Installation& inst, PlainConnections& connections, const QString& db)
{
    if (inst.isPostgres()) {
        QSqlDatabase c = connections.open(inst.settings().physicalDatabaseName(db), true);
        PlainConnections::close(c);
        return;
    }
    const SqliteMaster master(inst.settings());
    {
        QSqlDatabase m = connections.open(master.path(), false);
        {
            QSqlQuery q(m);
            q.setForwardOnly(true);
            PlainConnections::must(q.prepare(QStringLiteral("SELECT password_hash FROM qorv_logins WHERE login = ?")),
                                   q);
            q.bindValue(0, InstallSettings::suiteUser());
            PlainConnections::must(q.exec(), q);
            while (q.next())
                (void)q.value(0).toString();
        }
        PlainConnections::close(m);
    }
    QSqlDatabase c = connections.open(master.databaseFile(db), false);
    PlainConnections::close(c);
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
    PlainConnections connections(inst.isPostgres() ? QString() : SqliteMaster(inst.settings()).path());
    bareOpening(inst, connections, db);   // a warm-up, as the suite's first opening
    const double bare = millisecondsOf([&] {
        for (int i = 0; i < kOpenings; ++i)
            bareOpening(inst, connections, db);
    });
    std::printf("%-10s first opening %7.1f ms, then %d openings %7.1f ms, bare %7.1f ms, ratio %5.2fx\n", engine, first,
                kOpenings, suite, bare, bare > 0 ? suite / bare : 0.0);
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
