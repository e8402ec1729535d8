/*
 * Answers two yes-or-no questions about a process, each with a single read.
 */
#include "libs/base/printparams/process_store.h"

#include "platform/db/connection.h"

namespace qorv::rootvale {

bool processNamedBySteps(Connection& conn, const QString& name)
{
    return !conn.query(QStringLiteral("SELECT gxmc FROM YW_printGDsubGX WHERE gxmc = ?"), {name}, 1).isEmpty();
}

bool processKeptForGood(Connection& conn, const QString& code)
{
    const QVariant flag = conn.scalar(QStringLiteral("SELECT flag FROM GY_printProcess WHERE ProcessNo = ?"), {code});
    // An unknown code and a null flag both count as not kept.
    return flag.isValid() && !flag.isNull() && flag.toInt() == 1;
}

}   // namespace qorv::rootvale
