#include "platform/secrets/secrets.h"

#ifdef QORV_HAVE_KEYCHAIN

#include <QCoreApplication>
#include <QEventLoop>
#include <QTimer>

#include <memory>

#include <qt6keychain/keychain.h>

namespace qorv {

namespace {

const QString kService = QStringLiteral("qorvERP");

// A secret store that does not answer must not hang the program; the time
// leaves room for the desktop asking the user to unlock the store.
constexpr int kTimeoutMs = 60000;

struct Outcome
{
    bool finished = false;
    QKeychain::Error error = QKeychain::OtherError;
    QString text;
};

// Runs a keychain job to its end (or the time-out) and returns what it gave.
// The job deletes itself when it finishes, also after a time-out.
template <class Job> Outcome run(Job* job, const QString& key)
{
    auto outcome = std::make_shared<Outcome>();
    if (!QCoreApplication::instance()) {
        delete job;
        return *outcome;
    }
    job->setAutoDelete(true);
    job->setInsecureFallback(false);   // never a clear-text file instead of the store
    job->setKey(key);
    QEventLoop loop;
    QObject::connect(job, &QKeychain::Job::finished, &loop, [outcome, &loop](QKeychain::Job* done) {
        outcome->finished = true;
        outcome->error = done->error();
        if (auto* read = qobject_cast<QKeychain::ReadPasswordJob*>(done))
            outcome->text = read->textData();
        loop.quit();
    });
    QTimer::singleShot(kTimeoutMs, &loop, &QEventLoop::quit);
    job->start();
    if (!outcome->finished)
        loop.exec(QEventLoop::ExcludeUserInputEvents);
    return *outcome;
}

}   // namespace

bool rememberSecret(const QString& key, const QString& value)
{
    auto* job = new QKeychain::WritePasswordJob(kService);
    job->setTextData(value);
    const Outcome outcome = run(job, key);
    return outcome.finished && outcome.error == QKeychain::NoError;
}

std::optional<QString> recallSecret(const QString& key)
{
    const Outcome outcome = run(new QKeychain::ReadPasswordJob(kService), key);
    if (!outcome.finished || outcome.error != QKeychain::NoError)
        return std::nullopt;
    return outcome.text;
}

bool forgetSecret(const QString& key)
{
    const Outcome outcome = run(new QKeychain::DeletePasswordJob(kService), key);
    return outcome.finished && (outcome.error == QKeychain::NoError || outcome.error == QKeychain::EntryNotFound);
}

}   // namespace qorv

#else

// Built without a secret store library: nothing is ever remembered.
namespace qorv {

bool rememberSecret(const QString&, const QString&) { return false; }

std::optional<QString> recallSecret(const QString&) { return std::nullopt; }

bool forgetSecret(const QString&) { return false; }

}   // namespace qorv

#endif
