#include "common/documents/schedule/production_schedule.h"

#include "common/documents/values/written_values.h"
#include "platform/compat/numbers.h"
#include "platform/db/connection.h"
#include "platform/db/engine_sql.h"
#include "platform/db/record_set.h"
#include "platform/db/retry.h"
#include "platform/db/transaction.h"

#include <QStringList>

namespace qorv {

namespace {

// Two workstations on one step wait for each other on the step's row; a busy answer runs the
// whole transaction again.
const RetryPolicy kRetry = {8, 5, 40};

QString inList(const QVector<int>& values)
{
    QStringList v;
    for (int x : values)
        v << QString::number(x);
    return v.join(QStringLiteral(", "));
}

// The department row of `key` (its isEnd read as the lists read it), -1 when there is none.
int storedDeptState(Connection& conn, const StepKey& key)
{
    const RecordSet rs =
        conn.query(QStringLiteral("SELECT isEnd FROM scgl_bmgdb WHERE gdh = ? AND bjmc = ? AND gxh = ?"),
                   {key.workOrder, key.component, key.stepNumber}, 1);
    return rs.isEmpty() ? -1 : stateNumber(rs.first().value(0));
}

int storedStepState(Connection& conn, qint64 stepId)
{
    const RecordSet rs = conn.query(QStringLiteral("SELECT wcFlag FROM YW_printGDsubGX WHERE gdid = ?"), {stepId}, 1);
    return rs.isEmpty() ? -1 : stateNumber(rs.first().value(0));
}

// A workshop change of one step: the values of the transition's stepSet.
struct StepChange
{
    const StepTransition* transition = nullptr;
    StepKey key;
    QVariantList values;
};

// The step rows first (their wcFlag guards the pair: every writer changes the step row before
// its department row, so the step row's lock orders two workstations on one step), then the
// department rows; the first change that finds nothing to change refuses the whole call.
ScheduleResult applyWorkshopChanges(Connection& conn, const QVector<StepChange>& changes)
{
    return withRetry(
        conn,
        [&]() -> ScheduleResult {
            Transaction tx(conn);
            for (int i = 0; i < changes.size(); ++i) {
                const StepChange& c = changes.at(i);
                const StepTransition& t = *c.transition;
                const QString deptTerm =
                    QStringLiteral("gdh = ? AND bjmc = ? AND gxh = ? AND COALESCE(isEnd, 0) IN (%1)")
                        .arg(inList(t.deptFrom));
                const QVariantList keyValues {c.key.workOrder, c.key.component, c.key.stepNumber};
                QString set = QStringLiteral("wcFlag = %1").arg(t.stepTo);
                if (!t.stepSet.isEmpty())
                    set += QStringLiteral(", ") + t.stepSet;
                QVariantList values = c.values;
                values << keyValues;
                const int steps = conn.exec(QStringLiteral("UPDATE YW_printGDsubGX SET %1 WHERE gdid IN "
                                                           "(SELECT gdid FROM scgl_bmgdb WHERE %2) AND wcFlag IN (%3)")
                                                .arg(set, deptTerm, inList(t.stepFrom)),
                                            values);
                int depts = 0;
                if (steps > 0) {
                    if (t.deptTo == -1)
                        depts = conn.exec(QStringLiteral("DELETE FROM scgl_bmgdb WHERE %1").arg(deptTerm), keyValues);
                    else
                        depts = conn.exec(
                            QStringLiteral("UPDATE scgl_bmgdb SET isEnd = %1 WHERE %2").arg(t.deptTo).arg(deptTerm),
                            keyValues);
                }
                if (steps == 0 || depts == 0) {
                    ScheduleResult r;
                    r.kind = ScheduleResult::Refused;
                    r.line = i + 1;
                    r.storedState = storedDeptState(conn, c.key);
                    return r;   // rolled back: nothing of the call stays
                }
            }
            tx.commit();
            ScheduleResult r;
            r.changed = int(changes.size());
            return r;
        },
        kRetry);
}

// The first released step holding a value its department work order's column does not take.
std::optional<ValueRefusal> refusedReleaseValue(const QVector<StepRelease>& steps)
{
    const QString t = QStringLiteral("scgl_bmgdb");
    return firstRefusedLine(int(steps.size()), [&](int i) -> QVector<WrittenValue> {
        const StepRelease& s = steps.at(i);
        return {{QStringLiteral("工单号"), t, QStringLiteral("gdh"), s.key.workOrder},
                {QStringLiteral("部件名称"), t, QStringLiteral("bjmc"), s.key.component},
                {QStringLiteral("加工部门"), t, QStringLiteral("bm"), s.department},
                {QStringLiteral("工序名称"), t, QStringLiteral("gxmc"), s.process},
                {QStringLiteral("工序次序"), t, QStringLiteral("gxh"), s.key.stepNumber},
                {QStringLiteral("加工机器"), t, QStringLiteral("jgdev"), s.machine},
                {QStringLiteral("单位"), t, QStringLiteral("dww"), s.unit},
                {QStringLiteral("加工数量"), t, QStringLiteral("jgsl"), s.quantity},
                {QStringLiteral("放损数"), t, QStringLiteral("fhs"), s.allowance}};
    });
}

ScheduleResult refusedAt(int index, int stored)
{
    ScheduleResult r;
    r.kind = ScheduleResult::Refused;
    r.line = index + 1;
    r.storedState = stored;
    return r;
}

}   // namespace

QString planStateWord(int wcFlag)
{
    switch (wcFlag) {
    case StepNotReleased: return QStringLiteral("未下达");
    case StepReleased: return QStringLiteral("已下达");
    case StepInProduction: return QStringLiteral("生产中");
    case StepFinished: return QStringLiteral("已完工");
    default: return {};
    }
}

QColor planStateColour(int wcFlag)
{
    switch (wcFlag) {
    case StepNotReleased: return QColor(255, 255, 192);
    case StepReleased: return QColor(255, 224, 192);
    case StepInProduction: return QColor(192, 255, 192);
    case StepFinished: return QColor(255, 192, 192);
    default: return {};
    }
}

QString workshopStateWord(int isEnd)
{
    switch (isEnd) {
    case DeptNotStarted: return QStringLiteral("未开工");
    case DeptStarted: return QStringLiteral("生产中");
    case DeptFinished: return QStringLiteral("完成");
    default: return {};
    }
}

QColor workshopStateColour(int isEnd)
{
    switch (isEnd) {
    case DeptNotStarted: return QColor(255, 224, 192);
    case DeptStarted: return QColor(192, 255, 192);
    case DeptFinished: return QColor(255, 192, 192);
    default: return {};
    }
}

int workshopStateOfWord(const QString& word)
{
    for (int s : {DeptNotStarted, DeptStarted, DeptFinished})
        if (word == workshopStateWord(s))
            return s;
    return -1;
}

int stateNumber(const QVariant& value)
{
    if (value.isNull() || !value.isValid())
        return 0;
    return int(Val(value.toString().trimmed()));
}

QDateTime noPlannedDate() { return QDateTime(QDate(1900, 10, 10), QTime(0, 0)); }

bool isNoPlannedDate(const QDateTime& value) { return value.isValid() && value.date() == QDate(1900, 10, 10); }

QDateTime stepDateTime(const QVariant& value)
{
    if (value.isNull() || !value.isValid())
        return {};
    if (value.typeId() == QMetaType::QDateTime)
        return value.toDateTime();
    if (value.typeId() == QMetaType::QDate)
        return QDateTime(value.toDate(), QTime(0, 0));
    const QString t = value.toString().trimmed();
    for (const char* f :
         {"yyyy-MM-dd HH:mm:ss.zzz", "yyyy-MM-dd HH:mm:ss", "yyyy-MM-ddTHH:mm:ss", "yyyy-MM-dd HH:mm", "yyyy-MM-dd"}) {
        const QDateTime d = QDateTime::fromString(t.left(QString::fromLatin1(f).size()), QString::fromLatin1(f));
        if (d.isValid())
            return d;
    }
    return {};
}

namespace {

// "yyyy-MM-dd HH:mm" written digit by digit: lists make this text for every row, and the
// pattern formatter costs several times the rest of the row.
QString minuteText(const QDateTime& d)
{
    const QDate day = d.date();
    const QTime t = d.time();
    if (day.year() < 1000 || day.year() > 9999)
        return d.toString(QStringLiteral("yyyy-MM-dd HH:mm"));
    char16_t b[16];
    const auto put = [&](int at, int value, int width) {
        for (int i = width - 1; i >= 0; --i, value /= 10)
            b[at + i] = char16_t(u'0' + value % 10);
    };
    put(0, day.year(), 4);
    b[4] = u'-';
    put(5, day.month(), 2);
    b[7] = u'-';
    put(8, day.day(), 2);
    b[10] = u' ';
    put(11, t.hour(), 2);
    b[13] = u':';
    put(14, t.minute(), 2);
    return QString(reinterpret_cast<const QChar*>(b), 16);
}

}   // namespace

QString stepTimeText(const QVariant& value)
{
    // The text SQLite keeps ("yyyy-MM-dd HH:mm:ss") is cut, not parsed: lists make this cell for
    // every row.
    if (value.typeId() == QMetaType::QString) {
        const QString t = value.toString();
        if (t.size() >= 16 && t.at(4) == QLatin1Char('-') && t.at(7) == QLatin1Char('-')
            && t.at(13) == QLatin1Char(':'))
            return t.startsWith(QLatin1String("1900-10-10")) ? QString() : t.left(10) + QLatin1Char(' ') + t.mid(11, 5);
    }
    const QDateTime d = stepDateTime(value);
    if (!d.isValid() || isNoPlannedDate(d))
        return {};
    return minuteText(d);
}

const QVector<StepTransition>& stepTransitions()
{
    static const QVector<StepTransition> rows = {
        {StepAction::Release, {StepNotReleased}, StepReleased, {}, -2, {}},
        {StepAction::Start,
         {StepReleased},
         StepInProduction,
         {DeptNotStarted},
         DeptStarted,
         QStringLiteral("kgDate = ?, kgr = ?")},
        // A released step that was never started may be finished directly.
        {StepAction::Finish,
         {StepReleased, StepInProduction},
         StepFinished,
         {DeptNotStarted, DeptStarted},
         DeptFinished,
         QStringLiteral("wcsl = ?, wcDate = ?, wcr = ?")},
        {StepAction::UndoFinish,
         {StepFinished},
         StepInProduction,
         {DeptFinished},
         DeptStarted,
         QStringLiteral("wcsl = 0, wcDate = NULL, wcr = ''")},
        {StepAction::UndoStart,
         {StepInProduction},
         StepReleased,
         {DeptStarted},
         DeptNotStarted,
         QStringLiteral("kgDate = NULL, kgr = ''")},
        {StepAction::UndoRelease, {StepReleased}, StepNotReleased, {DeptNotStarted}, -1, QStringLiteral("scjhsx = 0")},
        {StepAction::Sequence,
         {StepNotReleased, StepReleased, StepInProduction},
         -1,
         {},
         -3,
         QStringLiteral("scjhsx = ?")},
    };
    return rows;
}

const StepTransition& stepTransition(StepAction action)
{
    for (const StepTransition& t : stepTransitions())
        if (t.action == action)
            return t;
    return stepTransitions().first();
}

ScheduleResult releaseSteps(Connection& conn, const QVector<StepRelease>& steps)
{
    const StepTransition& t = stepTransition(StepAction::Release);
    // Only a step of a work order that is still audited is released (the unaudit resets the steps).
    // The work order is found by its key from the step's own: a list of every audited work order
    // (scdh IN (SELECT ...)) was read whole for each step on SQLite.
    const QString update =
        QStringLiteral("UPDATE YW_printGDsubGX SET wcFlag = %1 WHERE gdid = ? AND wcFlag IN (%2) AND "
                       "EXISTS (SELECT 1 FROM YW_printGD g WHERE g.scdh = YW_printGDsubGX.scdh "
                       "AND TRIM(COALESCE(g.Checker, '')) <> '')")
            .arg(t.stepTo)
            .arg(inList(t.stepFrom));
    static const ReadLockedSelect lockWorkOrder(
        QStringLiteral("SELECT g.scdh FROM YW_printGD g WHERE g.scdh = (SELECT s.scdh FROM YW_printGDsubGX s "
                       "WHERE s.gdid = ?)"));
    const auto dated = [](const QDateTime& d) {
        // Minute precision; a date not given is the day that stands for it.
        if (!d.isValid())
            return noPlannedDate();
        return QDateTime(d.date(), QTime(d.time().hour(), d.time().minute()));
    };
    if (const auto v = refusedReleaseValue(steps)) {
        ScheduleResult r = refusedAt(v->line - 1, storedStepState(conn, steps.at(v->line - 1).stepId));
        r.message = v->message;
        return r;
    }
    return withRetry(
        conn,
        [&]() -> ScheduleResult {
            Transaction tx(conn);
            for (int i = 0; i < steps.size(); ++i) {
                const StepRelease& s = steps.at(i);
                // The step's work order first, held against an unaudit until the release ends:
                // an unaudit under way ends before the update reads whether the work order is
                // still audited (an update that waited for the step row the unaudit resets would
                // still read the work order as it stood when the update began, audited), and an
                // unaudit after it finds the released step.
                conn.query(lockWorkOrder.of(conn), {s.stepId});
                if (conn.exec(update, {s.stepId}) == 0)
                    return refusedAt(i, storedStepState(conn, s.stepId));
                conn.exec(
                    QStringLiteral("INSERT INTO scgl_bmgdb (gdid, gdh, bjmc, bm, gxmc, gxh, jgdev, dww, jgsl, fhs, "
                                   "ksrq, jsrq) VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?)"),
                    {s.stepId, s.key.workOrder, s.key.component, s.department, s.process, s.key.stepNumber, s.machine,
                     s.unit, s.quantity, s.allowance, dated(s.plannedStart), dated(s.plannedEnd)});
            }
            tx.commit();
            ScheduleResult r;
            r.changed = int(steps.size());
            return r;
        },
        kRetry);
}

ScheduleResult setStepSequence(Connection& conn, const QVector<qint64>& stepIds, int sequence)
{
    const StepTransition& t = stepTransition(StepAction::Sequence);
    const QString update = QStringLiteral("UPDATE YW_printGDsubGX SET %1 WHERE gdid = ? AND wcFlag IN (%2)")
                               .arg(t.stepSet, inList(t.stepFrom));
    return withRetry(
        conn,
        [&]() -> ScheduleResult {
            Transaction tx(conn);
            for (int i = 0; i < stepIds.size(); ++i)
                if (conn.exec(update, {sequence, stepIds.at(i)}) == 0)
                    return refusedAt(i, storedStepState(conn, stepIds.at(i)));
            tx.commit();
            ScheduleResult r;
            r.changed = int(stepIds.size());
            return r;
        },
        kRetry);
}

ScheduleResult startSteps(Connection& conn, const QVector<StepKey>& steps, const QDateTime& when,
                          const QString& operatorName)
{
    QVector<StepChange> changes;
    for (const StepKey& k : steps)
        changes.append({&stepTransition(StepAction::Start), k, {when, operatorName}});
    return applyWorkshopChanges(conn, changes);
}

ScheduleResult finishStep(Connection& conn, const StepKey& step, double quantity, const QDateTime& when,
                          const QString& operatorName)
{
    return applyWorkshopChanges(conn, {{&stepTransition(StepAction::Finish), step, {quantity, when, operatorName}}});
}

ScheduleResult undoSteps(Connection& conn, const QVector<StepKey>& steps, const QVector<int>& shown)
{
    QVector<StepChange> changes;
    QVector<int> given;   // the index among `steps` of each change
    for (int i = 0; i < steps.size(); ++i) {
        const int s = i < shown.size() ? shown.at(i) : -1;
        const StepAction a = s == DeptFinished ? StepAction::UndoFinish
            : s == DeptStarted                 ? StepAction::UndoStart
            : s == DeptNotStarted              ? StepAction::UndoRelease
                                               : StepAction::Release;
        if (a == StepAction::Release)
            continue;   // a state the workshop does not know: nothing to take back
        changes.append({&stepTransition(a), steps.at(i), {}});
        given << i;
    }
    ScheduleResult r = applyWorkshopChanges(conn, changes);
    if (r.line > 0)
        r.line = given.at(r.line - 1) + 1;
    return r;
}

}   // namespace qorv
