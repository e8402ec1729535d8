/*
 * Lists the process steps of a work order and turns the ticked ones into lines for an outsourcing
 * order. The list comes from one statement that also finds out, step by step, whether an
 * outsourcing line already names it. The pick then takes that same vector back with indexes into
 * it, so the caller must hand over the list unchanged between the two calls. Both only read;
 * storing the resulting lines is left to the order's own save.
 */
#include "common/documents/outsourcing/outsourcing_steps.h"

#include "common/documents/docstate/column_fields.h"
#include "platform/compat/numbers.h"
#include "platform/db/connection.h"
#include "platform/db/record_set.h"

namespace qorv {

namespace {

const QString yes = QStringLiteral("是");

// Goes through the column's text and Val instead of asking the row for a double; NULL counts as 0.
double leadingNumber(const Row& r, const char* column)
{
    return r.isNull(column) ? 0 : Val(r.string(column).trimmed());
}

// Tries the row's own date first, then the first ten characters of its text: "2031-07-05 08:30:00"
// is cut to "2031-07-05". If neither gives a date the result is invalid, as it is for NULL.
QDate dateOf(const Row& r, const char* column)
{
    if (r.isNull(column))
        return {};
    const QDate d = r.date(column);
    return d.isValid() ? d : QDate::fromString(r.string(column).trimmed().left(10), QStringLiteral("yyyy-MM-dd"));
}

}   // namespace

QVector<OutsourcingStep> outsourcingStepsOf(Connection& conn, const QString& workOrder, OutsourcingStepList list)
{
    QVector<OutsourcingStep> steps;
    const QString no = workOrder.trimmed();
    if (no.isEmpty())
        return steps;
    const bool outsourcedOnly = list == OutsourcingStepList::OutsourcedSteps;
    // The second value exists only together with the "AND TRIM(s.sfwf) = ?" part below; both hang
    // on outsourcedOnly, so placeholders and values stay equal in number.
    QVariantList values {no};
    if (outsourcedOnly)
        values << yes;
    // One read for every step: whether a line of an order of this work order names its part
    // and processing order.
    conn.eachRow(QStringLiteral("SELECT s.bjname, s.jgsx, s.gxbm, s.gxmc, s.dw, s.sjcc, s.gyyq, s.jgsl, s.fhs, s.sfwf, "
                                "(SELECT COUNT(*) FROM WX_V_wxcx w WHERE w.sgd = s.scdh AND w.bjmc = TRIM(s.bjname) "
                                "AND w.gxxh = TRIM(s.jgsx)) AS given FROM YW_printGDsubGX s WHERE s.scdh = ? ")
                     + (outsourcedOnly ? QStringLiteral("AND TRIM(s.sfwf) = ? ORDER BY s.jgsx")
                                       : QStringLiteral("ORDER BY s.gdid")),
                 values, [&steps](const Row& r) {
                     using S = OutsourcingStep;
                     static const ColumnFields<S> texts = {
                         {"bjname", &S::bjname}, {"jgsx", &S::jgsx}, {"gxbm", &S::gxbm}, {"gxmc", &S::gxmc},
                         {"dw", &S::dw},         {"sjcc", &S::sjcc}, {"gyyq", &S::gyyq}};
                     OutsourcingStep s;
                     texts.read(r, s);
                     s.jgsl = leadingNumber(r, "jgsl");
                     s.fhs = leadingNumber(r, "fhs");
                     s.givenOut = r.toInt("given") > 0;
                     s.outsourced = r.string("sfwf").trimmed() == yes;
                     steps.append(s);
                 });
    return steps;
}

// An unknown work order still yields its lines: only the header values stay empty and
// workOrderFound stays false, so the caller has to test that flag.
OutsourcingStepPick pickOutsourcingSteps(Connection& conn, const QString& workOrder,
                                         const QVector<OutsourcingStep>& steps, const QVector<int>& ticked)
{
    OutsourcingStepPick pick;
    pick.workOrder = workOrder.trimmed();
    const RecordSet head =
        conn.query(QStringLiteral("SELECT jbr, yjmc, kdrq, jhrq FROM YW_printGD WHERE scdh = ?"), {pick.workOrder}, 1);
    if (!head.isEmpty()) {
        pick.workOrderFound = true;
        pick.jbr = head.first().string("jbr").trimmed();
        pick.yjmc = head.first().string("yjmc").trimmed();
        pick.kdrq = dateOf(head.first(), "kdrq");
        pick.jhrq = dateOf(head.first(), "jhrq");
    }
    // Walks the list, not the ticks, so lines follow list order whatever order the ticks came in.
    // Ticks {2, 0, 2} give steps 0 and 2 once each, numbered 1 and 2; an index outside the list is
    // ignored.
    for (int i = 0; i < steps.size(); ++i) {
        if (!ticked.contains(i))
            continue;
        const OutsourcingStep& s = steps.at(i);
        OutsourcingLine l;
        l.xh = int(pick.lines.size()) + 1;
        l.bjmc = s.bjname;
        l.xmbh = s.gxbm;
        l.xmmc = s.gxmc;
        // The step's quantity becomes the quantity sent out and its fhs the wastage; shsl keeps
        // its default 0, since nothing has come back yet.
        l.fcsl = s.jgsl;
        l.slsh = s.fhs;
        l.dw = s.dw;
        l.sjcc = s.sjcc;
        l.gyyq = s.gyyq;
        l.gxxh = s.jgsx;
        pick.lines.append(l);
    }
    return pick;
}

}   // namespace qorv
