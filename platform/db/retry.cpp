#include "platform/db/retry.h"

#include <QRandomGenerator>
#include <QThread>

namespace qorv {

void retryPause(const RetryPolicy& policy, int nextTry)
{
    const int low = qMax(0, policy.minPauseMs);
    const int high = qMax(low, policy.maxPauseMs);
    // Random, so that two workstations that met once do not meet again at the same moment.
    const int ms = (low + int(QRandomGenerator::global()->bounded(high - low + 1))) * qMax(1, nextTry - 1);
    QThread::msleep(ulong(ms));
}

}   // namespace qorv
