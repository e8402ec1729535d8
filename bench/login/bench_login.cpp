// What the suite's login costs a program.
//
// First the connection openings: eight openings of an account set as the suite's login, beside
// eight bare openings done plainly the same way (Qt's own connection): on SQLite the master
// file opened with the data layer's pragmas, the login's stored hash read from it and checked
// against the suite's password with libsodium (crypto_pwhash_str_verify), a pair found matching
// remembered for the process as the suite remembers it, and the file closed, then the account
// set's file opened with the same pragmas and write-ahead logging; on PostgreSQL the server's
// connection as the suite's login opens it (the server checking the login) with the setting
// the data layer sends. The ratio of the two follows. The first opening of a process is printed
// apart: it pays the slow hash of the login once (the bare's, untimed, before its openings).
//
// Then the shell's windows, each in a program of its own started afresh for every round:
//   - from the program's start to the login window painted with its lists filled (the
//     account set of the last login chosen, its operators and years read);
//   - from OK to the main window painted.
// Beside it a bare Qt program, a plain login with statements of its own (PlainLogin), as a
// careful engineer writes it against the system database and the account set: on SQLite the
// master file's folders of the databases read once; the account sets (with each one's database)
// from the system database; on the chosen account set's connection, kept for the login, its
// operators, years and the server's time; on OK the server tested as the login window tests it
// there (on PostgreSQL its port answering, then the system database opened and closed; on
// SQLite that file opened and closed), the operator with his role, his password hash
// (on PostgreSQL through the server's function that gives an operator's own hash), the account
// set's template version checked, the session written in one write transaction (on PostgreSQL
// by the server's function that writes it), the login day's period and the company's row. Its
// connections are opened in the same way as the openings above. Its login window is a plain
// dialog of the login window's size with the login window's widgets: the heading, the server's
// box with its test key, the lists of account sets, years and users, the date's box with its
// calendar key, the password's box, the status line as high as its wait text needs and the four
// keys, the last login's server in its box (the last login read from the shell's settings file).
// Once it shows, the dialog says on its status line that it connects while it reads the lists,
// and fills them as the shell does: the account sets in use, the operators and the years, the
// last login's chosen in each, the server's date in the date's box. On OK it signs the operator
// in, then shows its main window, built as the shell's of plain Qt widgets: the menus with their
// entries, the title area with the logo, the system title and the company's name over its
// coloured line, the column of the seven sections (a picture and a caption each), the function
// tree (empty, as the shell's until a section is chosen) and the status bar's six panels with
// the clock; filled from the rows read on OK (the company's name, system title and logo, the
// operator's role and name) and from the dialog (the account set's name, the date). It writes the
// login values as the shell does on OK, plainly with QSettings, into a file of its own beside the
// shell's. It checks the passwords where the
// suite's program does, plainly with libsodium: on SQLite the suite's login against its hash in
// the master file at the password's first key, in a thread of its own on a connection of its own
// (the suite checks the login while the clerk types), waited for once the operator's password
// has passed; the operator's hash against the password typed on OK, every time. The suite's
// program still records what it sent (watchNewConnections) once for each way of putting the
// password in, for the count of its connections and statements printed; the bare sends none of
// it. So the ratio shows the suite's own client work beside a plain login of the same rows,
// checks and write, the slow hashes on both sides. The windows are checked: an untimed run of
// each program writes the texts its windows showed, and the bench prints how many of the suite's
// texts the bare's windows lack and how many they show beyond them ("same", or WRONG). Before
// each bare run the sessions of the runs before are deleted. The two programs take turns, one
// warm-up round each, then seven rounds (QORV_BENCH_ROUNDS another number); the medians and
// their ratio are printed, and the median of each round's own ratio.
// Each pair of programs runs twice: once OK is clicked the moment the window has painted,
// with the password put in at once; once the password is typed first, a key every 60 ms as
// a quick clerk types it (what the suite does while the clerk types shows there).
// On SQLite and, when the environment names the test server, on PostgreSQL; there a second time
// ("pg own") as Keepdesk's administrator login leaves an installation: the file names the
// workstation's own lookup login, which reads the lists' views, and the operator has his own
// server login. The bare then reads the same views as the lookup login and at OK opens the account
// set as the operator's own login (the server checking his password, no stored hash read), and
// works through it from there. QORV_BENCH_ROAD=own measures that road alone.
#include "bench/common/replay.h"
#include "database/account/account_template.h"
#include "database/system/system_database.h"
#include "platform/db/connection.h"
#include "database/server/login_lists.h"
#include "database/account/operator_roles.h"
#include "platform/db/engine_text.h"
#include "platform/db/held_login.h"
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
#include "shell/data/shell_sections.h"

#include <QApplication>
#include <QComboBox>
#include <QDate>
#include <QDateTime>
#include <QDialog>
#include <QDir>
#include <QElapsedTimer>
#include <QFrame>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMainWindow>
#include <QMenu>
#include <QMenuBar>
#include <QMutex>
#include <QProcess>
#include <QPixmap>
#include <QPushButton>
#include <QDataStream>
#include <QFile>
#include <QFileInfo>
#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlRecord>
#include <QSqlQuery>
#include <QScreen>
#include <QSettings>
#include <QStatusBar>
#include <QStyle>
#include <QSysInfo>
#include <QTcpSocket>
#include <QTemporaryDir>
#include <QTime>
#include <QTimer>
#include <QTreeWidget>
#include <QHash>
#include <QVBoxLayout>

#include <sodium.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <functional>
#include <mutex>
#include <thread>
#include <optional>
#include <tuple>
#include <vector>

using namespace qorv;

namespace {

constexpr int kOpenings = 8;
constexpr int kRounds = 7;   // QORV_BENCH_ROUNDS sets another number

int rounds()
{
    const int asked = qEnvironmentVariableIntValue("QORV_BENCH_ROUNDS");
    return asked > 0 ? asked : kRounds;
}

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

// The texts a window shows, each once and sorted, for the check of the bare's windows against
// the suite's (a list of the suite's shows its text in a widget of its own too): its title, the
// texts of its labels, keys, boxes and lists as they show (the clock's left out), and every entry
// of its lists, its menus and its tree.
QStringList shownTexts(const QWidget* window)
{
    QStringList out {window->windowTitle()};
    const auto shown = [window](const QWidget* w) { return w->isVisibleTo(window); };
    for (const QLabel* l : window->findChildren<QLabel*>())
        if (shown(l) && !l->text().isEmpty() && !QTime::fromString(l->text(), QStringLiteral("HH:mm:ss")).isValid())
            out << l->text();
    for (const QPushButton* b : window->findChildren<QPushButton*>())
        if (shown(b) && !b->text().isEmpty())
            out << b->text();
    for (const QLineEdit* e : window->findChildren<QLineEdit*>())
        if (shown(e) && !e->text().isEmpty())
            out << e->text();
    for (const QComboBox* c : window->findChildren<QComboBox*>()) {
        if (shown(c) && !c->currentText().isEmpty())
            out << c->currentText();
        for (int i = 0; i < c->count(); ++i)
            out << QStringLiteral("entry ") + c->itemText(i);
    }
    for (const QMenuBar* bar : window->findChildren<QMenuBar*>())
        for (const QAction* a : bar->actions()) {
            out << QStringLiteral("menu ") + a->text();
            if (a->menu())
                for (const QAction* entry : a->menu()->actions())
                    if (!entry->isSeparator())
                        out << QStringLiteral("menu ") + entry->text();
        }
    for (QTreeWidget* tree : window->findChildren<QTreeWidget*>())
        for (QTreeWidgetItemIterator it(tree); *it; ++it)
            out << QStringLiteral("node ") + (*it)->text(0);
    out.sort();
    out.removeDuplicates();
    return out;
}

// "--texts <file>": the texts the login window showed once filled and the main window once
// painted, written to the file when the main window has painted.
QString textsArgument()
{
    const QStringList args = qApp->arguments();
    const int at = args.indexOf(QStringLiteral("--texts"));
    return at > 0 ? args.value(at + 1) : QString();
}

QList<QStringList> shownWindows;

void noteShown(const QWidget* window)
{
    if (!textsArgument().isEmpty() && window)
        shownWindows << shownTexts(window);
}

// The program's window of class W.
template <typename W> W* topLevel()
{
    for (QWidget* w : QApplication::topLevelWidgets())
        if (auto* found = qobject_cast<W*>(w))
            return found;
    return nullptr;
}

void writeShown()
{
    if (textsArgument().isEmpty())
        return;
    try {
        bench::writeFile(textsArgument(), shownWindows);
    } catch (const DbError&) {
        std::fprintf(stderr, "cannot write %s\n", qPrintable(textsArgument()));
        std::exit(4);
    }
}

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
                               noteShown(topLevel<shell::frmMain>());
                               writeShown();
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
                                noteShown(login);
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
    // `prefix` names the connections: one set for each thread.
    explicit PlainConnections(QString masterFile, QString prefix = QStringLiteral("bare"))
        : master_(std::move(masterFile)), prefix_(std::move(prefix))
    { }

    // `as`: the login it opens as on PostgreSQL (the name without the installation's prefix);
    // none, the suite's.
    QSqlDatabase open(const QString& database, bool sendSetting, const std::optional<InstallSettings::Login>& as = {})
    {
        const InstallSettings settings = InstallSettings::current();
        const QString name = QStringLiteral("%1-%2").arg(prefix_).arg(++opened_);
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
        const InstallSettings::Login login =
            as ? *as : InstallSettings::Login {InstallSettings::suiteUser(), settings.suitePassword};
        db.setUserName(settings.physicalRoleName(login.user));
        db.setPassword(login.password);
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
    QString prefix_;
    int opened_ = 0;
};

// The password checks of the bare, made plainly with libsodium as the suite's login makes them:
// a stored hash verified against the password, and for the suite's login a pair found matching
// remembered for the life of the process (the pair itself, under a lock: the login check runs in
// a thread of its own), so that a later check of it costs no slow hash. A hash that does not
// match stops the bare: it would have been refused.
class PlainPasswords
{
public:
    PlainPasswords()
    {
        if (sodium_init() < 0)
            throw DbError(DbError::Other, QStringLiteral("libsodium could not be initialised"));
    }

    static void verify(const QString& stored, const QString& password)
    {
        const QByteArray hash = stored.toLatin1();
        const QByteArray text = password.toUtf8();
        if (crypto_pwhash_str_verify(hash.constData(), text.constData(), static_cast<unsigned long long>(text.size()))
            != 0)
            throw DbError(DbError::LoginRefused, QStringLiteral("a stored hash does not match its password"));
    }

    void verifyRemembered(const QString& stored, const QString& password)
    {
        {
            const std::lock_guard<std::mutex> lock(mutex_);
            const auto it = remembered_.constFind(stored);
            if (it != remembered_.constEnd() && *it == password)
                return;
        }
        verify(stored, password);
        const std::lock_guard<std::mutex> lock(mutex_);
        remembered_.insert(stored, password);
    }

    // SQLite: the suite's login checked against its hash in the master file `masterPath`, on a
    // connection of `connections` opened and closed for it.
    void verifySuiteLogin(PlainConnections& connections, const QString& masterPath, const QString& password)
    {
        QSqlDatabase m = connections.open(masterPath, false);
        {
            QSqlQuery q(m);
            q.setForwardOnly(true);
            PlainConnections::must(q.prepare(QStringLiteral("SELECT password_hash FROM qorv_logins WHERE login = ?")),
                                   q);
            q.bindValue(0, InstallSettings::suiteUser());
            PlainConnections::must(q.exec(), q);
            if (!q.next())
                throw DbError(DbError::LoginRefused, QStringLiteral("the suite's login is not in the master file"));
            verifyRemembered(q.value(0).toString(), password);
        }
        PlainConnections::close(m);
    }

private:
    std::mutex mutex_;
    QHash<QString, QString> remembered_;
};

// What the bare read before its login window painted: the account sets (number, name, in use,
// database), the chosen account set's operators (code, name) and years, the server's time.
struct PlainLists
{
    QVector<QVariantList> sets, operators, years;
    QString serverTime;
};

// What the bare read once the operator signed in: his label in the session ("role.name") and
// the company's row (name, system title, logo).
struct PlainSignedIn
{
    QString operatorLabel;
    QVariantList company;
    QString roleCode;
    QString token;   // the session's, as the login values keep it
};

// The bare's login with statements of its own, as a careful engineer writes it against the
// system database and the account set: before the window paints, the account sets (and on
// SQLite the master file's folders of the databases), then on the chosen account set's
// connection, kept for the login, its operators, years and the server's time; the suite's login
// checked on SQLite against its stored hash (checkLogin(), in a thread of its own on a
// connection of its own; on PostgreSQL the server checks it as the connection opens); on OK the
// operator and his role read, his password hash checked against the password typed (on
// PostgreSQL through the server's function that gives an operator's own hash), the account
// set's template version checked, the session written in one write transaction (on PostgreSQL by
// the server's function that writes it), the login day's period and the company's row read.
class PlainLogin
{
public:
    PlainLogin(PlainConnections& connections, PlainPasswords& passwords, QString masterFile)
        : connections_(connections), passwords_(passwords), master_(std::move(masterFile)),
          settings_(InstallSettings::current()), sqlite_(settings_.engine == Engine::Sqlite),
          ownLogins_(!sqlite_ && settings_.suiteLoginWithheld())
    { }
    ~PlainLogin()
    {
        prepared_.clear();
        if (account_.isValid())
            PlainConnections::close(account_);
    }

    // The lists of the login window: the account set chosen is `saved`'s when it is in use,
    // else the first in use.
    PlainLists lists(const QString& savedSet)
    {
        PlainLists out;
        QHash<QString, QString> folders;
        if (sqlite_) {
            QSqlDatabase m = connections_.open(master_, false);
            {
                QSqlQuery q(m);
                q.setForwardOnly(true);
                PlainConnections::must(q.exec(QStringLiteral("SELECT name, folder FROM qorv_databases")), q);
                while (q.next())
                    folders.insert(q.value(0).toString().trimmed().toLower(), q.value(1).toString().trimmed());
            }
            PlainConnections::close(m);
        }
        folders_ = folders;
        {
            QSqlDatabase sys = connections_.open(where(systemDatabaseName(), folders), !sqlite_, listLogin());
            {
                QSqlQuery q(sys);
                q.setForwardOnly(true);
                PlainConnections::must(q.exec(QStringLiteral("SELECT Number, CountingRoomName, YNuse, DataBasesName "
                                                             "FROM %1 ORDER BY Number")
                                                  .arg(ownLogins_ ? QStringLiteral("xt_login_account_sets")
                                                                  : QStringLiteral("KeepSystem_DataBases"))),
                                       q);
                out.sets = rows(q);
            }
            PlainConnections::close(sys);
        }
        QString database;
        for (const QVariantList& r : std::as_const(out.sets))
            if (r.value(2).toString() == QLatin1String("1")
                && (database.isEmpty() || r.value(0).toString().trimmed().compare(savedSet, Qt::CaseInsensitive) == 0))
                database = r.value(3).toString().trimmed();
        if (database.isEmpty())
            throw DbError(DbError::DatabaseMissing, QStringLiteral("no account set in use"));
        database_ = database;
        account_ = connections_.open(where(database, folders), !sqlite_, listLogin());
        out.operators = read(QStringLiteral("SELECT czybm, czymc FROM %1 ORDER BY czybm").arg(operators()));
        out.years = read(QStringLiteral("SELECT DISTINCT KjYear FROM %1 ORDER BY KjYear").arg(calendar()));
        const QVector<QVariantList> now =
            read(sqlite_ ? QStringLiteral("SELECT datetime('now', 'localtime')")
                         : QStringLiteral("SELECT to_char(LOCALTIMESTAMP(0), 'YYYY-MM-DD HH24:MI:SS')"));
        out.serverTime = now.value(0).value(0).toString();
        return out;
    }

    // The first of the years whose books are still open, for a login whose last year is not there.
    int firstOpenYear()
    {
        return read(QStringLiteral("SELECT MIN(KjYear) FROM %1 WHERE COALESCE(cwzzjzbz, 0) = 0").arg(calendar()))
            .value(0)
            .value(0)
            .toInt();
    }

    // The server tested as the login window tests it at OK, before the operator is looked up:
    // on PostgreSQL its port answering, then the system database opened as the suite's login
    // and closed; on SQLite its file opened and closed.
    void testServer()
    {
        if (!sqlite_) {
            const ServerAddress address = ServerAddress::of(QStringLiteral("127.0.0.1"), settings_);
            QTcpSocket probe;
            probe.connectToHost(address.host, quint16(address.port));
            if (!probe.waitForConnected(qMax(1, settings_.connectTimeout) * 1000))
                throw DbError(DbError::ServerUnreachable, QStringLiteral("the server does not answer"));
            probe.abort();
        }
        QSqlDatabase sys = connections_.open(where(systemDatabaseName(), folders_), !sqlite_, listLogin());
        PlainConnections::close(sys);
    }

    // SQLite: the suite's login against its hash in the master file, on a connection of its own
    // (`own`, in the calling thread); the pair remembered.
    void checkLogin(PlainConnections& own) { passwords_.verifySuiteLogin(own, master_, settings_.suitePassword); }

    // The operator `code` signed in with `password` on `day`; `awaitLoginCheck` is waited for
    // once his password has passed, before anything is written.
    PlainSignedIn signIn(const QString& code, const QString& password, const QDate& day,
                         const std::function<void()>& awaitLoginCheck)
    {
        const QVector<QVariantList> op =
            read(QStringLiteral("SELECT c.czybm, c.czymc, c.RoleCode, r.RoleName%1 FROM %2 c "
                                "JOIN %3 r ON r.RoleCode = c.RoleCode WHERE c.czybm = ?")
                     .arg(sqlite_ ? QStringLiteral(", c.czmm") : QString(), operators(),
                          ownLogins_ ? QStringLiteral("xt_login_roles") : QStringLiteral("Sys_Role")),
                 {code});
        if (op.isEmpty())
            throw DbError(DbError::LoginRefused, QStringLiteral("the operator is not in the account set"));
        const QVariantList row = op.first();
        if (ownLogins_) {
            // His own login: the server checks his password as it opens; the lookup login's
            // connection, which reads the lists only, goes.
            QSqlDatabase own = connections_.open(
                where(database_, folders_), true,
                InstallSettings::Login {account::operatorRoleName(database_, code), ownLoginPassword(password)});
            prepared_.clear();
            PlainConnections::close(account_);
            account_ = own;
        } else {
            const QString hash = sqlite_
                ? row.value(4).toString()
                : read(QStringLiteral("SELECT czmm FROM xt_operator_password(?)"), {code}).value(0).value(0).toString();
            PlainPasswords::verify(hash.trimmed(), password);
        }
        if (awaitLoginCheck)
            awaitLoginCheck();
        if (read(QStringLiteral("SELECT MAX(TemplateVersion) FROM qorv_template")).value(0).value(0).toInt()
            != account::kTemplateVersion)
            throw DbError(DbError::Other, QStringLiteral("the account set's template is of another version"));
        PlainSignedIn out;
        out.roleCode = row.value(2).toString().trimmed();
        out.operatorLabel = row.value(3).toString().trimmed() + QLatin1Char('.') + row.value(1).toString().trimmed();
        // The session: a random token, stored only as its digest.
        unsigned char token[32], digest[crypto_hash_sha256_BYTES];
        randombytes_buf(token, sizeof token);
        crypto_hash_sha256(digest, token, sizeof token);
        const QString tokenHash =
            QString::fromLatin1(QByteArray(reinterpret_cast<const char*>(digest), sizeof digest).toHex());
        out.token = QString::fromLatin1(QByteArray(reinterpret_cast<const char*>(token), sizeof token).toHex());
        const QString host = QSysInfo::machineHostName();
        QSqlQuery tx(account_);
        PlainConnections::must(tx.exec(sqlite_ ? QStringLiteral("BEGIN IMMEDIATE") : QStringLiteral("BEGIN")), tx);
        if (sqlite_)
            read(QStringLiteral("INSERT INTO Xt_LoginSession (TokenHash, czybm, RoleCode, Xtczy, HostName, LoginTime) "
                                "VALUES (?, ?, ?, ?, ?, datetime('now', 'localtime'))"),
                 {tokenHash, row.value(0).toString().trimmed(), row.value(2).toString().trimmed(), out.operatorLabel,
                  host});
        else
            read(QStringLiteral("SELECT xt_open_login_session(?, ?, ?, NULL)"), {tokenHash, code, host});
        PlainConnections::must(tx.exec(QStringLiteral("COMMIT")), tx);
        read(QStringLiteral("SELECT Period FROM Gy_kjrlb WHERE qsrq <= ? AND zzrq >= ? ORDER BY KjYear, Period"),
             {boundValue(day, 0), boundValue(day, 1)});
        out.company = read(QStringLiteral("SELECT CoName, dwxtxs, comlog FROM GY_CompanyInfo")).value(0);
        return out;
    }

private:
    // The login the lists are read with: the lookup login where the installation file names it.
    std::optional<InstallSettings::Login> listLogin() const
    {
        return ownLogins_ ? std::optional<InstallSettings::Login>(settings_.listLogin()) : std::nullopt;
    }
    // The lists' sources: the lookup login reads the views of them only.
    QString operators() const { return ownLogins_ ? QStringLiteral("xt_login_operators") : QStringLiteral("Gy_Czygl"); }
    QString calendar() const { return ownLogins_ ? QStringLiteral("xt_login_calendar") : QStringLiteral("Gy_kjrlb"); }

    // Where the connection to `database` goes: on SQLite its file in the folder the master file
    // names for it (else in the data folder), on PostgreSQL its name on the server.
    QString where(const QString& database, const QHash<QString, QString>& folders) const
    {
        if (!sqlite_)
            return settings_.physicalDatabaseName(database);
        const QString inDataFolder = settings_.sqliteDatabasePath(database);
        const QString folder = folders.value(database.trimmed().toLower());
        return folder.isEmpty() ? inDataFolder : QDir(folder).filePath(QFileInfo(inDataFolder).fileName());
    }

    static QVector<QVariantList> rows(QSqlQuery& q)
    {
        QVector<QVariantList> out;
        const int columns = q.record().count();
        while (q.next()) {
            QVariantList cells;
            for (int c = 0; c < columns; ++c)
                cells << q.value(c);
            out << cells;
        }
        return out;
    }

    // A statement on the account set's connection, prepared once, every row read.
    QVector<QVariantList> read(const QString& sql, const QVariantList& values = {})
    {
        auto q = prepared_.find(sql);
        if (q == prepared_.end()) {
            q = prepared_.insert(sql, QSqlQuery(account_));
            q->setForwardOnly(true);
            PlainConnections::must(q->prepare(sql), *q);
        }
        for (int i = 0; i < values.size(); ++i)
            q->bindValue(i, values.at(i));
        PlainConnections::must(q->exec(), *q);
        QVector<QVariantList> out = q->isSelect() ? rows(*q) : QVector<QVariantList>();
        q->finish();
        return out;
    }

    PlainConnections& connections_;
    PlainPasswords& passwords_;
    const QString master_;
    const InstallSettings settings_;
    const bool sqlite_;
    const bool ownLogins_;   // PostgreSQL, the file naming the lookup login: each operator his own login
    QString database_;
    QSqlDatabase account_;
    QHash<QString, QSqlQuery> prepared_;
    QHash<QString, QString> folders_;   // SQLite: the master file's folders of the databases
};

// A label's font bold and `scale` times as large, as the shell's headings have it.
void boldScaled(QLabel* label, double scale)
{
    QFont f = label->font();
    f.setBold(true);
    f.setPointSizeF(f.pointSizeF() * scale);
    label->setFont(f);
}

// The trimmed text of a row's cell.
QString cellText(const QVariantList& row, int column) { return row.value(column).toString().trimmed(); }

// The bare main window, built as the shell's: the menus with their entries; the title area with
// the logo, the system title and the company's name over a coloured line; the column of the seven
// sections, each a picture and a caption in the button-text colour, the arrow hidden; the function
// tree, empty until a section is chosen; the status bar's six panels, the clock's ticking each
// second. Filled from what was read after OK: the company's row gives the name, the system title
// and the logo, the login's session row the operator; the account set's name and the date are the
// dialog's.
QMainWindow* bareMain(const PlainSignedIn& read, const QString& company, const QString& date)
{
    auto* main = new QMainWindow;
    main->setAttribute(Qt::WA_DeleteOnClose);
    main->setWindowTitle(shell::kProgramTitle);
    main->setMinimumSize(400, 400);
    QMenu* system = main->menuBar()->addMenu(QStringLiteral("系统(&S)"));
    system->addAction(QStringLiteral("重新注册"));
    system->addAction(QStringLiteral("单位信息"));
    system->addSeparator();
    system->addAction(QStringLiteral("退出"));
    QMenu* tools = main->menuBar()->addMenu(QStringLiteral("工具"));
    tools->addAction(QStringLiteral("divevo"));
    tools->addAction(QStringLiteral("换算工具"));
    main->menuBar()->addAction(QStringLiteral("万年历"));
    main->menuBar()->addMenu(QStringLiteral("帮助(&H)"))->addAction(QStringLiteral("关于"));

    auto* central = new QWidget(main);
    main->setCentralWidget(central);
    auto* logo = new QLabel(central);
    logo->setFixedSize(72, 72);
    logo->setScaledContents(true);
    auto* companyTitle = new QLabel(central);
    boldScaled(companyTitle, 1.6);
    auto* systemTitle = new QLabel(QStringLiteral("印 刷 管 理 系 统"), central);
    boldScaled(systemTitle, 2.2);
    systemTitle->setStyleSheet(QStringLiteral("color: #1f4e9a;"));
    auto* titleText = new QVBoxLayout;
    titleText->addWidget(systemTitle);
    titleText->addWidget(companyTitle);
    auto* title = new QHBoxLayout;
    title->addWidget(logo);
    title->addLayout(titleText, 1);
    auto* line = new QFrame(central);
    line->setFixedHeight(4);
    line->setStyleSheet(QStringLiteral("background: #1f4e9a;"));

    auto* column = new QWidget(central);
    column->setFixedWidth(150);
    auto* columnLayout = new QVBoxLayout(column);
    auto* arrow = new QLabel(QStringLiteral("▶"), column);
    arrow->hide();
    const QString captionColour = QStringLiteral("color: %1;").arg(main->palette().color(QPalette::ButtonText).name());
    for (const shell::SectionEntry& section : shell::shellSections()) {
        auto* row = new QHBoxLayout;
        auto* picture = new QLabel(column);
        picture->setPixmap(main->style()->standardIcon(QStyle::SP_DirIcon).pixmap(24, 24));
        QSizePolicy keep = picture->sizePolicy();
        keep.setRetainSizeWhenHidden(true);
        picture->setSizePolicy(keep);
        auto* caption = new QLabel(section.caption, column);
        QFont f = caption->font();
        f.setPointSizeF(f.pointSizeF() * 1.2);
        caption->setFont(f);
        caption->setStyleSheet(captionColour);
        for (QLabel* l : {picture, caption})
            l->setCursor(Qt::PointingHandCursor);
        row->addWidget(picture);
        row->addWidget(caption, 1);
        columnLayout->addLayout(row);
    }
    columnLayout->addStretch();
    auto* tree = new QTreeWidget(central);
    tree->setHeaderHidden(true);
    tree->setMinimumWidth(420);
    tree->setExpandsOnDoubleClick(false);
    auto* body = new QHBoxLayout;
    body->addWidget(column);
    body->addWidget(arrow, 0, Qt::AlignTop);
    body->addWidget(tree);
    body->addStretch(1);
    auto* layout = new QVBoxLayout(central);
    layout->addLayout(title);
    layout->addWidget(line);
    layout->addLayout(body, 1);

    const QString operatorName = read.operatorLabel;
    const QStringList panels {QStringLiteral("就绪"),
                              QStringLiteral("帐套: ") + company,
                              QStringLiteral("操作员: ")
                                  + operatorName.mid(operatorName.lastIndexOf(QLatin1Char('.')) + 1),
                              QStringLiteral("操作日期:") + date,
                              QTime::currentTime().toString(QStringLiteral("HH:mm:ss")),
                              QStringLiteral("【Pramblet】")};
    QLabel* clockPanel = nullptr;
    for (int i = 0; i < panels.size(); ++i) {
        auto* panel = new QLabel(panels.at(i), main->statusBar());
        panel->setFrameShape(QFrame::StyledPanel);
        main->statusBar()->addWidget(panel, 1);
        if (i == 4)
            clockPanel = panel;
    }
    auto* clock = new QTimer(main);
    QObject::connect(clock, &QTimer::timeout, clockPanel,
                     [clockPanel] { clockPanel->setText(QTime::currentTime().toString(QStringLiteral("HH:mm:ss"))); });
    clock->start(1000);

    if (const QVariantList& r = read.company; !r.isEmpty()) {
        companyTitle->setText(cellText(r, 0));
        if (!cellText(r, 1).isEmpty())
            systemTitle->setText(cellText(r, 1));
        QPixmap picture;
        if (picture.loadFromData(r.value(2).toByteArray()))
            logo->setPixmap(picture);
    }
    return main;
}

// The last login's values as the shell keeps them in its settings file.
struct SavedLogin
{
    QString server, accountSet, operatorCode;
    int year = 0;
};

SavedLogin savedLogin()
{
    QSettings ini(settingsFile(kLoginApplication), QSettings::IniFormat);
    ini.beginGroup(kLoginSection);
    return {ini.value(QStringLiteral("ServerName")).toString().trimmed(),
            ini.value(QStringLiteral("Xtztbm"), QStringLiteral("001")).toString().trimmed(),
            ini.value(QStringLiteral("Xtczybm")).toString().trimmed(), ini.value(QStringLiteral("XtYear")).toInt()};
}

// A list entry's code, before its "-".
QString entryCode(const QString& entry) { return entry.section(QLatin1Char('-'), 0, 0).trimmed(); }

// The bare login window, built as the shell's: the heading; the server's box with its test key,
// the account sets', years' and users' lists, the date's box with its calendar key and the
// password's box, each after its caption; the status line as high as its wait text needs; the
// four keys.
struct BareLogin
{
    QDialog* dialog = nullptr;
    QLineEdit *server = nullptr, *date = nullptr, *password = nullptr;
    QComboBox *sets = nullptr, *years = nullptr, *users = nullptr;
    QLabel* status = nullptr;
    QPushButton* ok = nullptr;
};

const QString kBareWaitText = QStringLiteral("系统正在连接数据服务器,请稍等...");

BareLogin bareLogin()
{
    BareLogin w;
    w.dialog = new QDialog;
    QDialog* d = w.dialog;
    d->setAttribute(Qt::WA_DeleteOnClose);
    d->setWindowTitle(shell::kProgramTitle);
    d->setWindowFlags(Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint);
    auto* heading = new QLabel(QStringLiteral("系统登录"), d);
    boldScaled(heading, 1.8);
    heading->setAlignment(Qt::AlignCenter);
    const auto key = [d](const QString& caption) {
        auto* b = new QPushButton(caption, d);
        b->setAutoDefault(false);
        return b;
    };
    w.server = new QLineEdit(d);
    w.sets = new QComboBox(d);
    w.years = new QComboBox(d);
    w.date = new QLineEdit(d);
    QPushButton* calendar = key(QString());
    calendar->setIcon(d->style()->standardIcon(QStyle::SP_FileDialogDetailedView));
    calendar->setFixedWidth(28);
    w.users = new QComboBox(d);
    w.password = new QLineEdit(d);
    w.password->setEchoMode(QLineEdit::Password);
    w.status = new QLabel(kBareWaitText, d);
    w.status->setAlignment(Qt::AlignCenter);
    const int waitHeight = w.status->sizeHint().height();
    w.status->setText(QStringLiteral("*********************************"));
    w.status->setMinimumHeight(std::max(waitHeight, w.status->sizeHint().height()));
    auto* grid = new QGridLayout;
    const QList<std::tuple<const char*, QWidget*, QWidget*>> rows {
        {"数据服务器:", w.server, key(QStringLiteral("测试连接"))},
        {"帐    套:", w.sets, nullptr},
        {"会计年度:", w.years, nullptr},
        {"操作日期:", w.date, calendar},
        {"用 户 名:", w.users, nullptr},
        {"密    码:", w.password, nullptr}};
    for (int row = 0; row < rows.size(); ++row) {
        const auto& [caption, field, extra] = rows.at(row);
        grid->addWidget(new QLabel(QString::fromUtf8(caption), d), row, 0);
        grid->addWidget(field, row, 1, 1, extra ? 1 : 2);
        if (extra)
            grid->addWidget(extra, row, 2);
    }
    grid->setColumnMinimumWidth(1, 220);
    auto* keys = new QHBoxLayout;
    for (const char* caption : {"确定(&O)", "密码(&M)", "取消(&C)", "帐套(&Z)"}) {
        QPushButton* b = key(QString::fromUtf8(caption));
        w.ok = w.ok ? w.ok : b;
        keys->addWidget(b);
    }
    auto* layout = new QVBoxLayout(d);
    layout->addWidget(heading);
    layout->addLayout(grid);
    layout->addWidget(w.status);
    layout->addLayout(keys);
    return w;
}

// The login window's lists filled from what was read before it painted, as the shell fills them:
// the account sets in use, the last login's chosen; its operators, the last login's chosen (the
// first where he is not there); the years, the last login's chosen (else the first open one); the
// date the server's.
void fillLogin(const BareLogin& w, const PlainLists& read, const SavedLogin& saved, PlainLogin& login)
{
    for (const QVariantList& r : read.sets)
        if (r.value(2).toString() == QLatin1String("1"))
            w.sets->addItem(r.value(0).toString() + QLatin1Char('-') + cellText(r, 1));
    for (int i = 0; i < w.sets->count(); ++i)
        if (entryCode(w.sets->itemText(i)).compare(saved.accountSet, Qt::CaseInsensitive) == 0)
            w.sets->setCurrentIndex(i);
    const bool sameSet = entryCode(w.sets->currentText()).compare(saved.accountSet, Qt::CaseInsensitive) == 0;
    int user = -1;
    for (const QVariantList& r : read.operators) {
        w.users->addItem(cellText(r, 0) + QLatin1Char('-') + cellText(r, 1));
        if (user < 0 && cellText(r, 0).compare(saved.operatorCode, Qt::CaseInsensitive) == 0)
            user = w.users->count() - 1;
    }
    w.users->setCurrentIndex(user >= 0 && sameSet ? user : 0);
    int year = -1;
    for (const QVariantList& r : read.years) {
        w.years->addItem(QString::number(r.value(0).toInt()));
        if (year < 0 && r.value(0).toInt() == saved.year)
            year = w.years->count() - 1;
    }
    if (year >= 0 && sameSet)
        w.years->setCurrentIndex(year);
    else
        w.years->setCurrentIndex(w.years->findText(QString::number(login.firstOpenYear())));
    w.date->setText(QDateTime::fromString(read.serverTime, QStringLiteral("yyyy-MM-dd HH:mm:ss"))
                        .date()
                        .toString(QStringLiteral("yyyy-MM-dd")));
}

// The login values written as the login window writes them on OK, plainly with QSettings: the
// same keys of the same section, into a file of the bare's own beside the shell's (the shell's
// next round reads its own).
void writeLoginValues(const BareLogin& w, const PlainSignedIn& signedIn)
{
    QSettings ini(settingsFile(kLoginApplication) + QStringLiteral(".bare"), QSettings::IniFormat);
    ini.beginGroup(kLoginSection);
    const QString set = w.sets->currentText();
    const QString user = w.users->currentText();
    const QList<std::pair<const char*, QString>> values {
        {"Xtsjljc", ConnectionText::build(w.server->text().trimmed(), set.section(QLatin1Char('-'), 0, 0).trimmed())},
        {"Xt_RoleCode", signedIn.roleCode},
        {"Xtczy", signedIn.operatorLabel},
        {"Xtczybm", entryCode(user)},
        {"Xtztbm", entryCode(set)},
        {"Xtdwm", set.section(QLatin1Char('-'), 1).trimmed()},
        {"Xtrq", w.date->text().trimmed()},
        {"XtYear", w.years->currentText()},
        {"ServerName", w.server->text().trimmed()},
        {"login_mode", QStringLiteral("0")},
        {"XtSession", signedIn.token}};
    for (const auto& [key, value] : values)
        ini.setValue(QLatin1String(key), value);
    ini.endGroup();
    ini.sync();
    if (ini.status() != QSettings::NoError)
        throw DbError(DbError::Other, QStringLiteral("the login values could not be written"));
}

// "--bare <master file> <width> <height>": the bare login window of the login window's size,
// the last login's server in its box; once shown, the wait text on its status line while the
// plain login reads the lists, then its lists filled from them; the suite's login checked from
// the password's first key on (SQLite); on OK the operator signed in and the bare main window.
int bareProgram(const QStringList& args)
{
    watchdog();
    PlainConnections connections(args.at(0));
    PlainPasswords passwords;
    PlainLogin login(connections, passwords, args.at(0));
    // SQLite: the suite's login checked at the password's first key in a thread of its own, on a
    // connection of its own; waited for once the operator's password has passed.
    std::thread check;
    QString checkError;
    const bool sqlite = InstallSettings::current().engine == Engine::Sqlite;
    const auto startCheck = [&] {
        if (!sqlite)
            return;
        check = std::thread([&] {
            try {
                PlainConnections own(args.at(0), QStringLiteral("bare-check"));
                login.checkLogin(own);
            } catch (const DbError& e) {
                checkError = e.text();
            }
        });
    };
    const std::function<void()> awaitLoginCheck = [&] {
        if (check.joinable())
            check.join();
        if (!checkError.isEmpty())
            throw DbError(DbError::LoginRefused, checkError);
    };
    const SavedLogin saved = savedLogin();
    const BareLogin w = bareLogin();
    w.server->setText(saved.server.isEmpty() ? QStringLiteral("127.0.0.1") : saved.server);
    w.dialog->setFixedSize(args.at(1).toInt(), args.at(2).toInt());
    if (QScreen* screen = w.dialog->screen())
        w.dialog->move(screen->availableGeometry().center() - w.dialog->rect().center());
    QTimer::singleShot(1, w.dialog, [&w, &login, &saved] {
        w.status->setText(kBareWaitText);
        w.status->repaint();
        const PlainLists read = login.lists(saved.accountSet);
        w.status->setText(QString());
        w.status->repaint();
        fillLogin(w, read, saved, login);
        w.password->setFocus();
    });
    bool typing = false;
    QObject::connect(w.ok, &QPushButton::clicked, w.dialog, [&] {
        if (!typing) {
            typing = true;
            startCheck();
        }
        login.testServer();
        const PlainSignedIn signedIn =
            login.signIn(entryCode(w.users->currentText()), w.password->text(),
                         QDate::fromString(w.date->text().trimmed(), QStringLiteral("yyyy-MM-dd")), awaitLoginCheck);
        writeLoginValues(w, signedIn);
        w.dialog->hide();
        QMainWindow* main =
            bareMain(signedIn, w.sets->currentText().section(QLatin1Char('-'), 1).trimmed(), w.date->text().trimmed());
        if (QScreen* screen = w.dialog->screen())
            main->resize(screen->availableGeometry().size());
        main->showMaximized();
        w.dialog->close();
    });
    PaintWatch mainPainted([](QWidget* widget) { return qobject_cast<QMainWindow*>(widget) != nullptr; },
                           [] { return true; },
                           [] {
                               say("main", nowUs());
                               noteShown(topLevel<QMainWindow>());
                               writeShown();
                               qApp->exit(0);
                           });
    PaintWatch dialogPainted([&w](QWidget* widget) { return widget == w.dialog; },
                             [&w] { return w.users->count() > 0; },
                             [&w, &typing, &startCheck] {
                                 say("window", nowUs());
                                 noteShown(w.dialog);
                                 typeAndClick(
                                     [&w, &typing, &startCheck](const QString& t) {
                                         if (!typing) {
                                             typing = true;
                                             startCheck();
                                         }
                                         w.password->setText(t);
                                     },
                                     w.ok, typedArgument());
                             });
    w.dialog->show();
    const int code = qApp->exec();
    if (check.joinable())
        check.join();
    return code;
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
    for (int round = 0, last = rounds(); round < last; ++round) {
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
    // The medians, their ratio, and each side's spread over the rounds (fastest to slowest);
    // then the median of each round's own ratio (its suite run beside the bare run right after,
    // which met much the same load of the machine).
    const auto line = [engine](const char* what, const std::vector<double>& suite, const std::vector<double>& bare) {
        const double s = median(suite), b = median(bare);
        const auto [suiteLow, suiteHigh] = std::minmax_element(suite.begin(), suite.end());
        const auto [bareLow, bareHigh] = std::minmax_element(bare.begin(), bare.end());
        std::vector<double> paired;
        for (std::size_t i = 0; i < suite.size() && i < bare.size(); ++i)
            if (bare[i] > 0)
                paired.push_back(suite[i] / bare[i]);
        std::printf("%-10s %-28s suite %7.1f ms  bare %7.1f ms  ratio %5.2fx  (%d rounds; suite %.1f-%.1f, bare "
                    "%.1f-%.1f ms; rounds' own ratios, median %.2fx)\n",
                    engine, what, s, b, b > 0 ? s / b : 0.0, int(suite.size()), *suiteLow, *suiteHigh, *bareLow,
                    *bareHigh, median(paired));
    };
    line("start to login window", suiteWindow, bareWindow);
    line(typed ? "OK to main, password typed" : "OK to main window", suiteMain, bareMain);
    return true;
}

// The bare's windows against the suite's, by the texts each showed (shownTexts): how many of the
// suite's the bare's lack, and how many the bare's show beyond them, the first of each named.
void compareShown(const char* engine, const QList<QStringList>& suite, const QList<QStringList>& bare)
{
    const char* names[] = {"login window", "main window"};
    for (int w = 0; w < 2; ++w) {
        QStringList lacking = suite.value(w), beyond = bare.value(w);
        for (const QString& t : bare.value(w))
            lacking.removeOne(t);
        for (const QString& t : suite.value(w))
            beyond.removeOne(t);
        std::printf("%-10s the bare's %s against the suite's: %lld texts, %lld lacking%s%s, %lld beyond%s%s  %s\n",
                    engine, names[w], static_cast<long long>(suite.value(w).size()),
                    static_cast<long long>(lacking.size()), lacking.isEmpty() ? "" : " (",
                    lacking.isEmpty() ? "" : qPrintable(lacking.first() + u')'), static_cast<long long>(beyond.size()),
                    beyond.isEmpty() ? "" : " (", beyond.isEmpty() ? "" : qPrintable(beyond.first() + u')'),
                    lacking.isEmpty() && beyond.isEmpty() ? "same" : "WRONG");
    }
}

// The installation as Keepdesk's administrator login leaves it (PostgreSQL): the file names the
// workstation's own lookup login, which reads the lists, and the operator of the login has his
// own server login with his password.
void giveOwnLogins(test::Installation& inst, const QString& db)
{
    const QString lookup = InstallSettings::ownLookupStem() + QStringLiteral("bench0000000");
    {
        Connection sys = inst.openAsAdmin(test::Installation::systemDatabaseName());
        server::keepOwnLookupLogin(sys, lookup, QStringLiteral("lookup-pw"), QStringLiteral("bench-wks"));
        Connection admin = inst.openAsAdmin(db);
        server::grantAccountSetLists(admin);
        account::makeOperatorRole(admin, QStringLiteral("000"), QStringLiteral("admin"));
    }
    if (!InstallSettings::writeLookupLogin(inst.settingsFile(), lookup, QStringLiteral("lookup-pw")))
        throw DbError(DbError::Other, QStringLiteral("the installation file could not be written"));
}

bool runWindows(test::Installation& inst, const char* engine, const QString& db)
{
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
        const QString suiteTexts = dir.filePath(QStringLiteral("suite.texts"));
        if (startProgram(suiteArgs
                         + QStringList {QStringLiteral("--record"), recording, QStringLiteral("--texts"), suiteTexts})
                .window
            < 0)
            return false;
        const Sending r = bench::readFile<Sending>(recording);
        int statements = 0, connections = 0, afterOk = 0;
        bool clicked = false;
        for (const Sent& e : r) {
            if (e.serial == 0 && e.text == QLatin1String("OK"))
                clicked = true;
            if (e.text == QLatin1String("OPEN"))
                ++connections;
            else if (e.serial != 0 && e.text != QLatin1String("CLOSE")) {
                ++statements;
                afterOk += clicked ? 1 : 0;
            }
        }
        std::printf("%-10s recorded %s: %d connections, %d statements (%d from OK)\n", engine,
                    typed ? "password typed" : "password at once", connections, statements, afterOk);
        // QORV_BENCH_SHOW_SENT set: what was recorded, an event a line.
        if (qEnvironmentVariableIsSet("QORV_BENCH_SHOW_SENT"))
            for (const Sent& e : r)
                std::printf("  %llu %s\n", static_cast<unsigned long long>(e.serial), qPrintable(e.text.left(160)));
        // The sessions the runs before wrote go before each bare run, which writes one of its own:
        // each program finds the table as small.
        const auto takeBack = [&] {
            Connection c = inst.openAsSuite(db);
            c.exec(QStringLiteral("DELETE FROM Xt_LoginSession"));
        };
        QStringList bareArgs = {QStringLiteral("--bare"), master, QString::number(first.width),
                                QString::number(first.height)};
        if (typed)
            bareArgs << QStringLiteral("--typed");
        takeBack();
        const QString bareTexts = dir.filePath(QStringLiteral("bare.texts"));
        if (startProgram(bareArgs + QStringList {QStringLiteral("--texts"), bareTexts}).window < 0)
            return false;
        compareShown(engine, bench::readFile<QList<QStringList>>(suiteTexts),
                     bench::readFile<QList<QStringList>>(bareTexts));
        if (!runRounds(engine, suiteArgs, bareArgs, typed, takeBack))
            return false;
    }
    return true;
}

// One bare opening, done plainly as the suite's login opens a connection (above).
void bareOpening(const test::Installation& inst, PlainConnections& connections, PlainPasswords& passwords,
                 const QString& db)
{
    if (inst.isPostgres()) {
        QSqlDatabase c = connections.open(inst.settings().physicalDatabaseName(db), true);
        PlainConnections::close(c);
        return;
    }
    const SqliteMaster master(inst.settings());
    passwords.verifySuiteLogin(connections, master.path(), inst.settings().suitePassword);
    QSqlDatabase c = connections.open(master.databaseFile(db), false);
    PlainConnections::close(c);
}

bool run(const char* engine)
{
    // QORV_BENCH_ROAD=own: the own-login road alone (PostgreSQL), for rounds of it in a row.
    const bool ownAlone = qEnvironmentVariable("QORV_BENCH_ROAD") == QLatin1String("own");
    if (ownAlone && qstrcmp(engine, "postgresql") != 0)
        return true;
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
    PlainPasswords passwords;
    bareOpening(inst, connections, passwords, db);   // a warm-up, as the suite's first opening
    const double bare = millisecondsOf([&] {
        for (int i = 0; i < kOpenings; ++i)
            bareOpening(inst, connections, passwords, db);
    });
    std::printf("%-10s first opening %7.1f ms, then %d openings %7.1f ms, bare %7.1f ms, ratio %5.2fx\n", engine, first,
                kOpenings, suite, bare, bare > 0 ? suite / bare : 0.0);
    std::fflush(stdout);
    prepareLogin(inst, db);
    if (!ownAlone && !runWindows(inst, engine, db))
        return false;
    if (!inst.isPostgres())
        return true;
    // Then as the shell logs in once the operators have their own logins.
    giveOwnLogins(inst, db);
    return runWindows(inst, "pg own", db);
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
