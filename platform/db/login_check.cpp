/*
 * Verifies a SQLite login against the master file in a worker thread. The outcome travels through
 * the atomic state_, which passed() waits for, open() consults and the finished signal reports.
 * Other engines count as passed from construction and get no thread.
 */
#include "platform/db/login_check.h"

#include "platform/db/sqlite_master.h"

#include <QThread>

namespace qorv {

LoginCheck::LoginCheck(const QString& user, const QString& password, const InstallSettings& settings, QObject* parent)
    : QObject(parent), user_(user.trimmed()), password_(password), settings_(settings)
{
    if (settings_.engine != Engine::Sqlite) {
        state_ = Passed;
        return;
    }
    thread_ = QThread::create([this] {
        bool ok = false;
        try {
            ok = SqliteMaster(settings_).verifyLogin(user_, password_);
        } catch (...) {
            // A master file that cannot be read proves nothing.
        }
        // Stored before the thread ends, so neither passed() after its wait nor the handler of
        // finished can still find Running.
        state_ = ok ? Passed : Failed;
    });
    connect(thread_, &QThread::finished, this, [this] { emit finished(state_ == Passed); });
}

void LoginCheck::start()
{
    if (thread_ && !started_) {
        started_ = true;
        thread_->start();
    }
}

LoginCheck::~LoginCheck()
{
    // The worker uses this object's members, so they must outlive it.
    if (thread_) {
        if (started_)
            thread_->wait();
        delete thread_;
    }
}

bool LoginCheck::passed()
{
    // Waiting on a thread never started returns at once with state_ still Running, hence start()
    // first.
    if (state_ == Running) {
        start();
        thread_->wait();
    }
    return state_ == Passed;
}

bool LoginCheck::covers(const QString& user, const QString& password, const InstallSettings& settings) const
{
    return settings.engine == settings_.engine && settings.dataFolder == settings_.dataFolder
        && user.trimmed().compare(user_, Qt::CaseInsensitive) == 0 && password == password_;
}

Connection LoginCheck::open(const QString& connectionText, const QString& user, const QString& password,
                            const InstallSettings& settings) const
{
    const bool same = settings.engine == Engine::Sqlite && covers(user, password, settings);
    return Connection::openAs(ConnectionText::parse(connectionText), user, password, settings, !(same && isRunning()));
}

}   // namespace qorv
