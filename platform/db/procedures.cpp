/*
 * Keeps one process-wide table of callable bodies behind a mutex; each operation trims and
 * lower-cases the name it is given, so " KF_SP_Xthelp " and "kf_sp_xthelp" reach the same entry.
 */
#include "platform/db/procedures.h"

#include <QHash>
#include <QMutex>

namespace qorv {

namespace {

struct Registry
{
    QMutex mutex;
    QHash<QString, std::pair<QString, Procedure>> byKey;   // lower-case name -> (name, body)
};

Registry& registry()
{
    // Built on first use, so an add() made while another file's statics are initialised finds it
    // ready.
    static Registry r;
    return r;
}

}   // namespace

void ProcedureRegistry::add(const QString& name, Procedure body)
{
    Registry& r = registry();
    QMutexLocker lock(&r.mutex);
    r.byKey.insert(name.trimmed().toLower(), {name.trimmed(), std::move(body)});
}

bool ProcedureRegistry::contains(const QString& name)
{
    Registry& r = registry();
    QMutexLocker lock(&r.mutex);
    return r.byKey.contains(name.trimmed().toLower());
}

void ProcedureRegistry::remove(const QString& name)
{
    Registry& r = registry();
    QMutexLocker lock(&r.mutex);
    r.byKey.remove(name.trimmed().toLower());
}

QStringList ProcedureRegistry::names()
{
    Registry& r = registry();
    QMutexLocker lock(&r.mutex);
    QStringList out;
    for (const auto& entry : std::as_const(r.byKey))
        out << entry.first;
    out.sort(Qt::CaseInsensitive);
    return out;
}

Procedure ProcedureRegistry::find(const QString& name)
{
    Registry& r = registry();
    QMutexLocker lock(&r.mutex);
    const auto it = r.byKey.constFind(name.trimmed().toLower());
    // Returns a copy, so the caller runs the body after the lock is released; the mutex is not
    // recursive, and a body may use the registry itself.
    return it == r.byKey.constEnd() ? Procedure() : it->second;
}

}   // namespace qorv
