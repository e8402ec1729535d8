#pragma once

// The check of a login's password, run beside a window so that the window can be filled and
// painted while it runs.
//
// On SQLite the data layer checks a login against the slow hash the master file holds: the
// first opening of a process takes the better part of a tenth of a second for it (later ones
// find it remembered, platform/security/password_hash.h). A LoginCheck verifies the login in a
// thread of its own; while it runs, open() opens with every other check of an opening and
// leaves the password to it. Whoever opened so has no proof of the login until passed() says
// true: such a connection only reads for the window that asked, and nothing is written or
// handed on before. Once the check has finished, open() is Connection::open() (quick when the
// check passed, refused again when it failed).
// On PostgreSQL the server checks the login at every opening: there is nothing to run beside,
// the check has passed from the start and open() is Connection::open().
//
//   auto* check = new qorv::LoginCheck(qorv::InstallSettings::suiteUser(), settings.suitePassword,
//                                      settings, window);
//   QObject::connect(check, &qorv::LoginCheck::finished, window, [](bool passed) { ... });
//   check->start();                                   // e.g. once the window has painted
//   qorv::Connection c = check->open(connectionText, user, password, settings);   // throws DbError
//   if (!check->passed()) ...                                                       // waits for it

#include "platform/db/connection.h"
#include "platform/db/install_settings.h"

#include <QObject>
#include <QString>

#include <atomic>

class QThread;

namespace qorv {

class LoginCheck : public QObject
{
    Q_OBJECT
public:
    LoginCheck(const QString& user, const QString& password, const InstallSettings& settings,
               QObject* parent = nullptr);
    ~LoginCheck() override;   // waits for the thread

    // Runs the verification in its thread (harmless once started). Until then the login is
    // as unproved as while it runs.
    void start();

    bool isRunning() const { return state_ == Running; }
    // Whether the login has been proved; starts the thread when not yet started and waits for it.
    bool passed();

    // Whether this check is of that login: the same user and password on the same data folder
    // (the installation's password may have been replaced since the check was made).
    bool covers(const QString& user, const QString& password, const InstallSettings& settings) const;

    // Opens as Connection::open() does; while the check runs, for this check's login on its
    // data folder, without waiting for the password's verification.
    Connection open(const QString& connectionText, const QString& user, const QString& password,
                    const InstallSettings& settings) const;

signals:
    // Once, in the thread that made the check, when the thread has found the result; not when
    // the check passed from the start.
    void finished(bool passed);

private:
    enum State { Running, Passed, Failed };
    QString user_;
    QString password_;
    InstallSettings settings_;
    std::atomic<int> state_ {Running};
    QThread* thread_ = nullptr;
    bool started_ = false;
};

}   // namespace qorv
