/*
 * Loads, edits and saves an order kept in several tables; one code path serves two kinds of order,
 * since the OrderFamily argument supplies table names and switches. A caller takes a WorkOrder
 * copy from NewWorkOrder, RestartWorkOrder or LoadWorkOrder, changes it in memory and hands it to
 * SaveWorkOrder, while component renames, deletes and record saves go to the database at once.
 * Writes that start from such a copy first lock the header row and compare its RowVersion with the
 * copy's version. The copy changes after the commit, so a refused write leaves it as it was.
 * `stored` tells a merely reserved number from a saved order.
 */
#include "common/documents/workorder/work_order.h"
#include "common/documents/values/written_values.h"

#include "common/documents/docstate/column_fields.h"
#include "common/documents/numbering/numbering.h"
#include "platform/compat/numbers.h"
#include "platform/db/connection.h"
#include "platform/db/engine_sql.h"
#include "platform/db/retry.h"

#include <QDateTime>

#include <functional>

namespace qorv {

namespace {

// The component that NewWorkOrder and RestartWorkOrder start an order with, so it has one before
// the user adds more.
const QString kFirstComponent = QStringLiteral("印件");

// The header fields the save writes, in its order (scdh only into a new row), and the header's
// reads of them.
const ColumnFields<WorkOrderHeader>& headerFields()
{
    using H = WorkOrderHeader;
    // A column listed here is both read by readHeader and written by SaveWorkOrder. sfwfpd, wlbh,
    // lbt and kzt are left out on purpose of that double role: readHeader reads them itself, and a
    // save's main header statement leaves their stored values alone.
    static const ColumnFields<H> fields = {{"kdrq", &H::kdrq},     {"jbr", &H::jbr},
                                           {"khmc", &H::khmc},     {"khry", &H::khry},
                                           {"shdz", &H::shdz},     {"shfs", &H::shfs},
                                           {"jhrq", &H::jhrq},     {"lxdh", &H::lxdh},
                                           {"yjzl", &H::yjzl},     {"by1", &H::by1},
                                           {"yjmc", &H::yjmc},     {"yjsl", &H::yjsl},
                                           {"yjdw", &H::yjdw},     {"yjc", &H::yjc},
                                           {"yjk", &H::yjk},       {"yjg", &H::yjg},
                                           {"Model", &H::Model},   {"ym", &H::ym},
                                           {"ddbh", &H::ddbh},     {"yjbh", &H::yjbh},
                                           {"yjsm", &H::yjsm},     {"whcodename", &H::whcodename},
                                           {"whcode", &H::whcode}, {"sjf", &H::sjf},
                                           {"fpbl", &H::fpbl},     {"clf", &H::clf},
                                           {"jgf", &H::jgf},       {"ysdj", &H::ysdj},
                                           {"qtfy", &H::qtfy},     {"yszj", &H::yszj},
                                           {"bf", &H::bf},         {"ysf", &H::ysf},
                                           {"yssf", &H::yssf},     {"zdrq", &H::zdrq},
                                           {"zdr", &H::zdr},       {"Checker", &H::Checker},
                                           {"bzyq", &H::bzyq},     {"sfzdwf", &H::sfzdwf},
                                           {"ifJJ", &H::ifJJ},     {"ifCY", &H::ifCY},
                                           {"ifBY", &H::ifBY},     {"dyDH", &H::dyDH},
                                           {"jgfs", &H::jgfs}};
    return fields;
}

// Column names in the order in which headerValues gives the values. SaveWorkOrder and
// writtenValueRefusal pair the two lists by index, so both must keep coming from headerFields().
const QStringList& headerColumns()
{
    static const QStringList columns = headerFields().columns();
    return columns;
}

QVariantList headerValues(const WorkOrderHeader& h)
{
    // The save never audits: it writes the auditor's column empty.
    WorkOrderHeader written = h;
    // Works on a copy, so the caller's header keeps its auditor until the save has committed.
    // Writing an empty Checker cannot wipe out an audit, because lockAndCheck has already refused
    // an audited row under the same lock.
    written.Checker = QStringLiteral("");
    return headerFields().values(written);
}

// A record's fields, in the order its save writes them after scdh and bjmc (a picture as it is
// stored: the bitmap bytes, or NULL for none). Read from a row, a column the row lacks (a header
// row holds no format name, pages or captions; a sales order header none of them) reads as empty.
const ColumnFields<ComponentRecord>& recordFields()
{
    using C = ComponentRecord;
    // The order must match the column list in writeRecord's INSERT, which is spelled out by hand:
    // 20 fields here plus scdh and bjmc make its 22 placeholders. A field added here needs its
    // column and its mark added there too.
    static const ColumnFields<C> fields = {
        {"bjgg", &C::bjgg}, {"bjc", &C::bjc},   {"bjk", &C::bjk},     {"zmys", &C::zmys},     {"fmys", &C::fmys},
        {"zmzs", &C::zmzs}, {"fmzs", &C::fmzs}, {"zbfs", &C::zbfs},   {"psbs", &C::psbs},     {"ps", &C::ps},
        {"pbsl", &C::pbsl}, {"lbt", &C::lbt},   {"kzccc", &C::kzccc}, {"kzcck", &C::kzcck},   {"kzks", &C::kzks},
        {"kzt", &C::kzt},   {"yzcc", &C::yzcc}, {"yzks", &C::yzks},   {"yzSize", &C::yzSize}, {"yjSize", &C::yjSize}};
    return fields;
}

// Serves rows of the records table and header rows alike, which is why it uses readPresent and not
// read.
ComponentRecord readRecord(const Row& r)
{
    ComponentRecord c;
    recordFields().readPresent(r, c);
    return c;
}

// Turns a header row of either family into a header. Key texts are trimmed here, so that later
// comparisons and queries work on the bare number.
WorkOrderHeader readHeader(const Row& r)
{
    WorkOrderHeader h;
    h.scdh = r.string("scdh").trimmed();
    headerFields().read(r, h);
    h.sfwfpd = r.toInt("sfwfpd");
    h.lbt = r.bytes("lbt");
    h.kzt = r.bytes("kzt");
    h.wlbh = r.string("wlbh").trimmed();
    // The header row carries print fields under the same column names as a component record, so
    // the same reader fills them.
    h.print = readRecord(r);
    // The columns read through this helper may be absent from a family's header table; an absent
    // one gives 0 instead of a failed read. The whole-number fields below cut off the fraction, so
    // 2.7 would become 2.
    const auto number = [&r](const char* c) { return r.hasColumn(c) ? r.toDouble(c) : 0.0; };
    h.skfm = number("skfm");
    h.sknw = number("sknw");
    h.skcy = number("skcy");
    h.fl = int(number("fl"));
    h.ctpzb = int(number("ctpzb"));
    h.sheji = int(number("sheji"));
    return h;
}

// Replaces one component's record by delete and insert, so it works the same whether or not a row
// exists. It opens no transaction: the caller must hold one, or a failed insert would lose the old
// record.
void writeRecord(Connection& conn, const OrderFamily& f, const QString& number, const QString& component,
                 const ComponentRecord& c)
{
    conn.exec(QStringLiteral("DELETE FROM %1 WHERE scdh = ? AND bjmc = ?").arg(f.records), {number, component});
    conn.exec(QStringLiteral("INSERT INTO %1 (scdh, bjmc, bjgg, bjc, bjk, zmys, fmys, zmzs, fmzs, zbfs, psbs, "
                             "ps, pbsl, lbt, kzccc, kzcck, kzks, kzt, yzcc, yzks, yzSize, yjSize) "
                             "VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?)")
                  .arg(f.records),
              QVariantList {number, component} + recordFields().values(c));
}

// The component list in the order of `wo`: xhID rises with each insert, so it reads back so.
void writeComponentList(Connection& conn, const OrderFamily& f, const WorkOrder& wo)
{
    // The whole list is rewritten instead of patched, which also stores components that
    // AddComponent has put into memory alone. Must run inside the caller's transaction, as the
    // list is empty between the delete and the inserts.
    const QString number = wo.header.scdh.trimmed();
    conn.exec(QStringLiteral("DELETE FROM %1 WHERE scdh = ?").arg(f.components), {number});
    for (const WorkOrderComponent& c : wo.components)
        conn.exec(QStringLiteral("INSERT INTO %1 (scdh, bjname) VALUES (?, ?)").arg(f.components),
                  {number, c.name.trimmed()});
}

// Locks the stored header of `wo` and makes sure the copy may write: a stored work order must
// still carry the copy's version and be unaudited; a new one must still have no header.
void lockAndCheck(Connection& conn, const OrderFamily& f, const WorkOrder& wo)
{
    // The lock lasts until the caller's transaction ends, so what is tested here still holds when
    // the caller writes. Hence this call comes first in the transactions that use it.
    const RecordSet rs = conn.lockForUpdate(
        QStringLiteral("SELECT RowVersion, Checker FROM %1 WHERE scdh = ?").arg(f.header), {wo.header.scdh.trimmed()});
    // With no header expected, a row found means that the number has meanwhile been saved from
    // another copy; going on would mix two orders under one number.
    if (!wo.stored) {
        if (!rs.isEmpty())
            throw WorkOrderConflict(changedWorkOrderMessage());
        return;
    }
    if (rs.isEmpty())
        throw WorkOrderConflict(changedWorkOrderMessage());
    // The audit is tested before the version, so a user whose copy is both outdated and audited is
    // told of the audit.
    if (!rs.first().string("Checker").trimmed().isEmpty())
        throw WorkOrderConflict(auditedWorkOrderMessage());
    // Example: two clerks load version 4; the first save raises the row to 5, and the second,
    // still carrying 4, is refused here instead of overwriting the first one's work.
    if (rs.first().toInt64("RowVersion") != wo.version)
        throw WorkOrderConflict(changedWorkOrderMessage());
}

// Raises the stored version of a stored work order; the version the copy gets after the commit.
qint64 raiseVersion(Connection& conn, const OrderFamily& f, const WorkOrder& wo)
{
    // An order without a header has no RowVersion to raise, so the copy keeps its version.
    if (!wo.stored)
        return wo.version;
    conn.exec(QStringLiteral("UPDATE %1 SET RowVersion = RowVersion + 1 WHERE scdh = ?").arg(f.header),
              {wo.header.scdh.trimmed()});
    // Equals the stored value, because lockAndCheck found both versions the same and the lock has
    // kept others out since. Callers put it into the copy after the commit; doing so earlier would
    // leave the copy one ahead after a rollback and make its next write fail.
    return wo.version + 1;
}

// The grid renumbers its rows after a component was renamed or deleted.
void renumber(WorkOrder& wo)
{
    // Numbers run from 1 in list order: after the second of three rows is removed, the rest read
    // "1" and "2". This touches the copy alone; the stored rows get the new numbers with the next
    // SaveWorkOrder.
    for (int i = 0; i < wo.materials.size(); ++i)
        wo.materials[i].sx = QString::number(i + 1);
    for (int i = 0; i < wo.steps.size(); ++i)
        wo.steps[i].jgsx = QString::number(i + 1);
}

// Finds a component by its trimmed name, with case counting; of equal names the first is returned,
// and -1 means none.
int componentIndex(const WorkOrder& wo, const QString& name)
{
    for (int i = 0; i < wo.components.size(); ++i)
        if (wo.components.at(i).name.trimmed() == name.trimmed())
            return i;
    return -1;
}

// The components (in xhID order, each with its record), materials and steps of `no`.
void loadParts(Connection& conn, WorkOrder& wo, const QString& no, const OrderFamily& t)
{
    // The components must be read before the records, since a record is attached by looking its
    // name up in this list.
    for (const Row& r :
         conn.query(QStringLiteral("SELECT bjname FROM %1 WHERE scdh = ? ORDER BY xhID").arg(t.components), {no})) {
        WorkOrderComponent c;
        c.name = r.string("bjname").trimmed();
        wo.components.append(c);
    }
    for (const Row& r : conn.query(QStringLiteral("SELECT * FROM %1 WHERE scdh = ?").arg(t.records), {no})) {
        const int i = componentIndex(wo, r.string("bjmc"));
        // A record whose component is not in the list is dropped, and of several records for one
        // component the first one read is kept.
        if (i >= 0 && !wo.components[i].record)
            wo.components[i].record = readRecord(r);
    }
    for (const Row& r :
         conn.query(QStringLiteral("SELECT * FROM %1 WHERE scdh = ? ORDER BY sx").arg(t.materials), {no})) {
        using M = MaterialLine;
        // The listed texts are taken as stored, while batchnum and beizhu are read apart below and
        // trimmed. Being static, the table is built once and not per row.
        static const ColumnFields<M> fields =
            ColumnFields<M> {{"bjname", &M::bjname}, {"wlbm", &M::wlbm}, {"wlmc", &M::wlmc},
                             {"wlgg", &M::wlgg},     {"wldw", &M::wldw}, {"zs", &M::zs},
                             {"jfs", &M::jfs},       {"wldj", &M::wldj}, {"wlje", &M::wlje}}
                .withTexts(ColumnText::AsStored);
        MaterialLine m;
        // A NULL sequence number stays an empty text, so it can be told from a real number.
        m.sx = r.isNull("sx") ? QString() : numberText(r.toDouble("sx"));
        fields.read(r, m);
        m.batchnum = r.string("batchnum").trimmed();
        // The flag is stored as the text yesNoText gives; any other content, an empty one
        // included, reads as false. The step flags below follow the same rule.
        m.sfzdz = r.string("sfzdz").trimmed() == yesNoText(true);
        m.beizhu = r.string("beizhu").trimmed();
        wo.materials.append(m);
    }
    // gdid is the id a row got when it was inserted, so this order gives the steps back as
    // SaveWorkOrder wrote them, whatever their jgsx says.
    for (const Row& r :
         conn.query(QStringLiteral("SELECT * FROM %1 WHERE scdh = ? ORDER BY gdid").arg(t.steps), {no})) {
        using S = StepLine;
        static const ColumnFields<S> fields =
            ColumnFields<S> {{"gdid", &S::gdid}, {"jgsx", &S::jgsx}, {"bjname", &S::bjname}, {"gxbm", &S::gxbm},
                             {"gxmc", &S::gxmc}, {"gxfl", &S::gxfl}, {"jgjx", &S::jgjx},     {"jgbm", &S::jgbm},
                             {"dw", &S::dw},     {"jgsl", &S::jgsl}, {"fhs", &S::fhs},       {"sjcc", &S::sjcc},
                             {"gyyq", &S::gyyq}, {"bz", &S::bz},     {"wcFlag", &S::wcFlag}}
                .withTexts(ColumnText::AsStored);
        StepLine s;
        fields.read(r, s);
        s.givenOut = r.string("sfwf").trimmed() == yesNoText(true);
        s.sfzd = r.string("sfzd").trimmed() == yesNoText(true);
        wo.steps.append(s);
    }
}

// A work order that names a stored sales order takes it over: the sales order is locked (an
// unaudit of it waits for this transaction, or this one for the unaudit) and must be audited.
void lockSalesOrderTakenOver(Connection& conn, const OrderFamily& f, const WorkOrderHeader& h)
{
    // Called by SaveWorkOrder inside its transaction, after the order's own header is locked. A
    // family without the take-over switch, or an order with an empty ddbh, takes no further lock.
    const QString order = h.ddbh.trimmed();
    if (!f.takesOverSalesOrders || order.isEmpty())
        return;
    const OrderFamily& sales = salesOrderFamily();
    const RecordSet rs =
        conn.lockForUpdate(QStringLiteral("SELECT Checker FROM %1 WHERE scdh = ?").arg(sales.header), {order});
    // A ddbh that matches no sales order passes, so the field may also hold an order number from
    // elsewhere; the refusal is for a sales order that exists and has an empty Checker.
    if (!rs.isEmpty() && rs.first().string("Checker").trimmed().isEmpty())
        throw WorkOrderConflict(salesOrderNotAuditedMessage());
}

}   // namespace

// The values are assigned by position, so they must follow the order in which OrderFamily declares
// its members; swapping two table names would compile and send rows to the wrong table.
// CopyWorkOrderInto and LinkProductMaterial name this header table literally, so a renamed table
// has to be changed there as well.
const OrderFamily& workOrderFamily()
{
    static const OrderFamily f {QStringLiteral("YW_printGD"),
                                QStringLiteral("YW_printBJ"),
                                QStringLiteral("YW_printGDBJ"),
                                QStringLiteral("YW_printGDsubWL"),
                                QStringLiteral("YW_printGDsubGX"),
                                QStringLiteral("JL_OtherPonderInfo"),
                                QStringLiteral("SCD"),
                                QStringLiteral("生产单保存完毕! 单号:"),
                                true,
                                true};
    return f;
}

// The same positional layout with the sales order's tables. Both switches are off: a sales order
// takes over no other sales order, and CheckWorkOrderHeader ends before the warehouse and source
// number tests.
const OrderFamily& salesOrderFamily()
{
    static const OrderFamily f {QStringLiteral("YW_xsdd"),
                                QStringLiteral("YW_xsddBJ"),
                                QStringLiteral("YW_xsddsubBJ"),
                                QStringLiteral("YW_xsddsubWL"),
                                QStringLiteral("YW_xsddsubGX"),
                                QStringLiteral("JL_OtherPonderInfoxsdd"),
                                QStringLiteral("XSDD"),
                                QStringLiteral("销售单保存完毕! 单号:"),
                                false,
                                false};
    return f;
}

QString salesOrderNotAuditedMessage() { return QStringLiteral("该销售订单未审核 或 已弃审,不能用于生产工单!"); }

// These words are stored in the flag columns and compared again on loading. Changing them would
// make existing rows read as false.
QString yesNoText(bool value) { return value ? QStringLiteral("是") : QStringLiteral("否"); }

// Zero becomes an empty text, so an unset number leaves its box blank.
QString numberBoxText(double value) { return value == 0 ? QString() : numberText(value); }

// Thrown by lockAndCheck as the text of a WorkOrderConflict; SaveWorkOrder hands it back as its
// refusal.
QString auditedWorkOrderMessage() { return QStringLiteral("该工程单已审核确认,不允许修改!"); }

// Used by lockAndCheck for three cases: the stored header is gone, its version has moved on, or a
// header has appeared for an order that was still unsaved.
QString changedWorkOrderMessage() { return QStringLiteral("该工单已被其他操作员修改或删除,请关闭后重新打开再修改!"); }

QString ProductClassCode(Connection& conn, const QString& name)
{
    // Only classes whose code begins with 02 count. If several bear the same name, the ordering
    // and the limit of one row pick the lowest code; an unknown name gives an empty text.
    const RecordSet rs = conn.query(QStringLiteral("SELECT InvSortCode FROM Kf_InvSort WHERE InvSortCode LIKE '02%' "
                                                   "AND InvSortName = ? ORDER BY InvSortCode"),
                                    {name.trimmed()}, 1);
    return rs.isEmpty() ? QString() : rs.first().string("InvSortCode").trimmed();
}

// No value means that no record is stored, which differs from a stored record whose fields are all
// empty. Both names are trimmed, as writeRecord's callers trim them on saving.
std::optional<ComponentRecord> LoadComponentRecord(Connection& conn, const QString& number, const QString& component,
                                                   const OrderFamily& family)
{
    const RecordSet rs = conn.query(QStringLiteral("SELECT * FROM %1 WHERE scdh = ? AND bjmc = ?").arg(family.records),
                                    {number.trimmed(), component.trimmed()}, 1);
    if (rs.isEmpty())
        return std::nullopt;
    return readRecord(rs.first());
}

std::optional<WorkOrder> LoadWorkOrder(Connection& conn, const QString& number, const OrderFamily& family)
{
    const QString no = number.trimmed();
    // One consistent state: a save of another clerk lands wholly before or wholly after.
    const bool outermost = !conn.inTransaction();
    // Whether a transaction was already open is noted before this line, because afterwards one is
    // open in any case. Called from CopyWorkOrderInto, the load runs inside that transaction and
    // leaves its snapshot setting alone.
    Transaction tx(conn, Transaction::Read);
    if (outermost)
        readOneSnapshot(conn);
    const RecordSet head = OrderHeaderRow(conn, family.header, no);
    // Nothing has been written so far, so leaving without a commit loses nothing.
    if (head.isEmpty())
        return std::nullopt;
    WorkOrder wo;
    wo.header = readHeader(head.first());
    wo.stored = true;
    // Kept with the copy as the mark that lockAndCheck later compares; it comes from the same
    // snapshot as the parts read below.
    wo.version = head.first().toInt64("RowVersion");

    loadParts(conn, wo, no, family);
    tx.commit();
    return wo;
}

// Tells which master tables are still empty, one message per table. An empty `boxes` asks for all
// four tests; {3, 9} asks only for customers and units.
QStringList MissingWorkOrderBaseData(Connection& conn, const QVector<int>& boxes)
{
    struct Need
    {
        // The number of the header box that needs the data, the same number CheckWorkOrderHeader
        // uses in names such as LrText(37).
        int box;
        const char* sql;
        const char* message;
    };
    static const Need needs[] = {
        {3, "SELECT 1 FROM Gy_Customer", "还没有客户: 请先在 客户档案 中建立客户(或用本窗口客户名称旁的\"新增\")。"},
        {37, "SELECT 1 FROM Kf_InvSort WHERE InvSortCode LIKE '02%'",
         "还没有产品分类: 请先在 物料分类设置 中建立编码以\"02\"开头的分类。"},
        {9, "SELECT 1 FROM Gy_UnitSet", "还没有计量单位: 请先在 计量单位设置 中建立产品的单位。"},
        {54, "SELECT 1 FROM Gy_Warehouse", "还没有仓库: 请先在 仓库档案设置 中建立产品的默认仓库。"},
    };
    QStringList missing;
    for (const Need& n : needs) {
        if (!boxes.isEmpty() && !boxes.contains(n.box))
            continue;
        // One row is enough to show that the table has data, so the query is limited to one.
        if (conn.query(QString::fromUtf8(n.sql), {}, 1).isEmpty())
            missing << QString::fromUtf8(n.message);
    }
    return missing;
}

QString ReserveWorkOrderNumber(Connection& conn, const QDate& today, const OrderFamily& family)
{
    // withRetry may run the call again after a failure, so nothing outside the reservation is
    // changed in here.
    return withRetry(conn, [&] {
        return ReserveMonthlyNumber(conn, family.prefix, family.numbers, QStringLiteral("TheCode"), today);
    });
}

// Reserves a number and stores the first component with an empty record, but writes no header:
// until SaveWorkOrder runs, `stored` is false and DiscardUnsavedWorkOrder can undo it all.
WorkOrder NewWorkOrder(Connection& conn, const QDate& today, const QString& maker, const OrderFamily& family)
{
    WorkOrder wo;
    wo.header.scdh = ReserveWorkOrderNumber(conn, today, family);
    wo.header.kdrq = today;
    // Delivery starts on the order date; CheckWorkOrderHeader accepts equal dates, so the default
    // passes.
    wo.header.jhrq = today;
    wo.header.zdr = maker.trimmed();
    // Taken from this machine's clock and not from `today`, because it also carries the time of
    // day.
    wo.header.zdrq = QDateTime::currentDateTime().toString(QStringLiteral("yyyy-MM-dd hh:mm"));
    // The component must be in the list before the next call, which stores the list as it stands
    // and then attaches the record to the entry of that name.
    wo.components.append({kFirstComponent, std::nullopt});
    SaveComponentRecord(conn, wo, kFirstComponent, ComponentRecord {}, family);
    return wo;
}

// Begins an order afresh under a number the caller already holds, dropping the components and
// records stored for it. It throws a WorkOrderConflict when a header exists for the number. It
// does not write the reservation; SaveWorkOrder adds that if it is missing.
WorkOrder RestartWorkOrder(Connection& conn, const QString& number, const QDate& today, const QString& maker,
                           const OrderFamily& family)
{
    WorkOrder wo;
    wo.header.scdh = number.trimmed();
    wo.header.kdrq = today;
    wo.header.jhrq = today;
    wo.header.zdr = maker.trimmed();
    wo.header.zdrq = QDateTime::currentDateTime().toString(QStringLiteral("yyyy-MM-dd hh:mm"));
    wo.components.append({kFirstComponent, ComponentRecord {}});
    withRetry(conn, [&] {
        Transaction tx(conn);
        lockAndCheck(conn, family, wo);
        // writeRecord clears just the row of its own component, so records of other components
        // left from the earlier start must go here.
        conn.exec(QStringLiteral("DELETE FROM %1 WHERE scdh = ?").arg(family.records), {wo.header.scdh});
        writeComponentList(conn, family, wo);
        writeRecord(conn, family, wo.header.scdh, kFirstComponent, ComponentRecord {});
        tx.commit();
    });
    return wo;
}

namespace {

// Inside one transaction that locks `wo` first: `read` reads the work order to take the parts
// from (nothing: nothing is written), and `wo`'s stored components become its components.
std::optional<WorkOrder> takeComponents(Connection& conn, WorkOrder& wo,
                                        const std::function<std::optional<WorkOrder>()>& read)
{
    // `wo` gives the target number and the version to check. Its own materials, steps and header
    // stay untouched; the caller gets the source order back and can take those parts from it.
    const QString number = wo.header.scdh.trimmed();
    std::optional<WorkOrder> from;
    withRetry(conn, [&] {
        // A repeated attempt must not keep what an earlier, rolled back one has read.
        from.reset();
        Transaction tx(conn);
        const OrderFamily& f = workOrderFamily();
        lockAndCheck(conn, f, wo);
        from = read();
        // Leaves before the first write, so the target's stored components stay as they are.
        if (!from)
            return;
        // Records are removed for the whole order, because the target may have had components that
        // the source lacks.
        conn.exec(QStringLiteral("DELETE FROM %1 WHERE scdh = ?").arg(f.records), {number});
        // The new list goes into a scratch copy, so `wo` still shows its old components if the
        // transaction fails.
        WorkOrder copy = wo;
        copy.components = from->components;
        writeComponentList(conn, f, copy);
        // A component without a record gets none, so it reads back from the target just as it did
        // from the source.
        for (const WorkOrderComponent& c : copy.components)
            if (c.record)
                writeRecord(conn, f, number, c.name, *c.record);
        tx.commit();
    });
    // Reached after the commit, or with no source found; in the latter case `wo` keeps its
    // components.
    if (from)
        wo.components = from->components;
    return from;
}

}   // namespace

std::optional<WorkOrder> CopyWorkOrderInto(Connection& conn, WorkOrder& wo, const QString& source)
{
    return takeComponents(conn, wo, [&] {
        // The source's header row is locked first: a save of the source (which locks it too)
        // lands wholly before or wholly after the copy, so the copy is of one state.
        conn.lockForUpdate(QStringLiteral("SELECT scdh FROM YW_printGD WHERE scdh = ?"), {source.trimmed()});
        // Runs after takeComponents has locked and checked the target. An unknown source gives no
        // value, which makes takeComponents write nothing.
        return LoadWorkOrder(conn, source);
    });
}

std::optional<WorkOrder> ImportSalesOrderInto(Connection& conn, WorkOrder& wo, const QString& order)
{
    // A database without the sales order table gives the same answer as an unknown order, instead
    // of a failed query.
    if (!conn.tableExists(QStringLiteral("YW_xsdd")))
        return std::nullopt;
    // The return type is written out because the lambda returns both std::nullopt and a WorkOrder,
    // from which no common type can be deduced.
    return takeComponents(conn, wo, [&]() -> std::optional<WorkOrder> {
        const RecordSet head = conn.query(QStringLiteral("SELECT * FROM YW_xsdd WHERE scdh = ?"), {order.trimmed()}, 1);
        if (head.isEmpty())
            return std::nullopt;
        WorkOrder from;
        from.header = readHeader(head.first());
        // The sales order's parts are read by the same reader with the other family's tables;
        // takeComponents then writes the components into the work order's tables.
        loadParts(conn, from, order.trimmed(), salesOrderFamily());
        return from;
    });
}

// Three answers: no value when the order has no header, an empty text when it is unaudited, and
// otherwise the auditor's name.
std::optional<QString> WorkOrderAuditor(Connection& conn, const QString& number, const OrderFamily& family)
{
    const RecordSet rs =
        conn.query(QStringLiteral("SELECT Checker FROM %1 WHERE scdh = ?").arg(family.header), {number.trimmed()}, 1);
    if (rs.isEmpty())
        return std::nullopt;
    return rs.first().string("Checker").trimmed();
}

// Takes the table name itself and not a family. It selects all columns, and as these may differ
// between header tables, readHeader tests for some of them before reading.
RecordSet OrderHeaderRow(Connection& conn, const QString& headerTable, const QString& number)
{
    return conn.query(QStringLiteral("SELECT * FROM %1 WHERE scdh = ?").arg(headerTable), {number.trimmed()}, 1);
}

// True once a header exists; a number that is merely reserved gives false. `number` goes into the
// query as given, without the trim OrderHeaderRow does.
bool WorkOrderStored(Connection& conn, const QString& number, const OrderFamily& family)
{
    return !conn.query(QStringLiteral("SELECT scdh FROM %1 WHERE scdh = ?").arg(family.header), {number}, 1).isEmpty();
}

qint64 WorkOrderVersion(Connection& conn, const QString& number, const OrderFamily& family)
{
    const QVariant v =
        conn.scalar(QStringLiteral("SELECT RowVersion FROM %1 WHERE scdh = ?").arg(family.header), {number});
    // -1 stands for no header. A saved order cannot reach it, since the first save writes 1 and
    // later writes add 1.
    return v.isValid() ? v.toLongLong() : -1;
}

// Stores one component's record together with the whole component list, so a component just added
// in memory is stored along with it. Works before the first save too: lockAndCheck then demands
// that no header exists, and the version stays the same. A conflict is thrown to the caller.
void SaveComponentRecord(Connection& conn, WorkOrder& wo, const QString& current, const ComponentRecord& record,
                         const OrderFamily& family)
{
    const QString name = current.trimmed();
    const qint64 version = withRetry(conn, [&] {
        Transaction tx(conn);
        lockAndCheck(conn, family, wo);
        writeComponentList(conn, family, wo);
        // With no current component, the list is still stored and the version raised, but no
        // record is written.
        if (!name.isEmpty())
            writeRecord(conn, family, wo.header.scdh.trimmed(), name, record);
        const qint64 v = raiseVersion(conn, family, wo);
        tx.commit();
        return v;
    });
    // Outside the retried part, so the copy follows a committed write and not an attempt that was
    // rolled back.
    wo.version = version;
    const int i = componentIndex(wo, name);
    if (i >= 0)
        wo.components[i].record = record;
}

// Done and Ignored give an empty text, which means there is nothing to tell the user.
QString componentChangeMessage(ComponentChange change)
{
    switch (change) {
    case ComponentChange::NameTaken: return QStringLiteral("该部件已存在,不能重复!");
    case ComponentChange::LastComponent: return QStringLiteral("唯一部件名称,不允许删除!");
    default: return QString();
    }
}

// Changes the copy alone; the database learns of the new component with the next
// SaveComponentRecord or SaveWorkOrder. A blank name is ignored, and a name already in the list is
// refused, because names are the key that ties records, materials and steps to a component.
ComponentChange AddComponent(WorkOrder& wo, const QString& typed)
{
    const QString name = typed.trimmed();
    if (name.isEmpty())
        return ComponentChange::Ignored;
    for (const WorkOrderComponent& c : wo.components)
        if (c.name == name)
            return ComponentChange::NameTaken;
    wo.components.append({typed, std::nullopt});
    return ComponentChange::Done;
}

// Renames in the four stored tables first and in the copy after the commit. Lines not yet saved
// are renamed in the copy too, so the next save does not bring the old name back.
ComponentChange RenameComponent(Connection& conn, WorkOrder& wo, const QString& oldName, const QString& newName,
                                const OrderFamily& family)
{
    const QString from = oldName.trimmed();
    const QString to = newName.trimmed();
    const int index = componentIndex(wo, from);
    if (to.isEmpty() || index < 0)
        return ComponentChange::Ignored;
    // The old entry is still in the list, so renaming a component to its own name also ends here,
    // without a write.
    for (const WorkOrderComponent& c : wo.components)
        if (c.name == to)
            return ComponentChange::NameTaken;
    const QString number = wo.header.scdh.trimmed();
    const qint64 version = withRetry(conn, [&] {
        Transaction tx(conn);
        lockAndCheck(conn, family, wo);
        // The records table calls the component bjmc, the other three bjname, hence the separate
        // statement.
        conn.exec(QStringLiteral("UPDATE %1 SET bjmc = ? WHERE scdh = ? AND bjmc = ?").arg(family.records),
                  {to, number, from});
        for (const QString& table : {family.materials, family.steps, family.components})
            conn.exec(QStringLiteral("UPDATE %1 SET bjname = ? WHERE scdh = ? AND bjname = ?").arg(table),
                      {to, number, from});
        const qint64 v = raiseVersion(conn, family, wo);
        tx.commit();
        return v;
    });
    wo.version = version;
    wo.components[index].name = to;
    // The grid lines keep their component's name as plain text, so each matching line must be
    // changed to stay attached to it.
    for (MaterialLine& m : wo.materials)
        if (m.bjname.trimmed() == from)
            m.bjname = to;
    for (StepLine& s : wo.steps)
        if (s.bjname.trimmed() == from)
            s.bjname = to;
    renumber(wo);
    return ComponentChange::Done;
}

// Removes a component with its record, materials and steps, in the database and then in the copy.
// Like the rename it raises the version, so other copies loaded earlier are refused on their next
// write.
ComponentChange DeleteComponent(Connection& conn, WorkOrder& wo, const QString& name, const OrderFamily& family)
{
    const QString gone = name.trimmed();
    // Tested before the name is looked up, so an order with one component gets this answer
    // whatever name is passed. It keeps the last component from being removed.
    if (wo.components.size() == 1)
        return ComponentChange::LastComponent;
    const int index = componentIndex(wo, gone);
    if (index < 0)
        return ComponentChange::Ignored;
    const QString number = wo.header.scdh.trimmed();
    const qint64 version = withRetry(conn, [&] {
        Transaction tx(conn);
        lockAndCheck(conn, family, wo);
        conn.exec(QStringLiteral("DELETE FROM %1 WHERE scdh = ? AND bjmc = ?").arg(family.records), {number, gone});
        // The lines go in the same transaction as the component, so none is left naming a
        // component that the list no longer has.
        for (const QString& table : {family.materials, family.steps, family.components})
            conn.exec(QStringLiteral("DELETE FROM %1 WHERE scdh = ? AND bjname = ?").arg(table), {number, gone});
        const qint64 v = raiseVersion(conn, family, wo);
        tx.commit();
        return v;
    });
    wo.version = version;
    // The index found before the transaction still fits, as the list in memory has not changed in
    // between.
    wo.components.removeAt(index);
    wo.materials.removeIf([&](const MaterialLine& m) { return m.bjname.trimmed() == gone; });
    wo.steps.removeIf([&](const StepLine& s) { return s.bjname.trimmed() == gone; });
    renumber(wo);
    return ComponentChange::Done;
}

// Tests run in a fixed order and the first failure is returned, as a message and the name of the
// box concerned. It reads no database and SaveWorkOrder does not call it, so a caller who wants
// these rules must run it before saving. The quantity comes as text, because a number alone could
// not tell a blank box from a typed zero.
std::optional<WorkOrderRefusal> CheckWorkOrderHeader(const WorkOrderHeader& h, const QString& quantityText,
                                                     const OrderFamily& family)
{
    const auto blank = [](const QString& s) { return s.trimmed().isEmpty(); };
    if (blank(h.khmc))
        return WorkOrderRefusal {QStringLiteral("客户名称不能为空"), QStringLiteral("LrText(3)")};
    // Compared only when both dates are set. Ordered on the 10th, delivery on the 10th passes and
    // on the 9th is refused.
    if (h.kdrq.isValid() && h.jhrq.isValid() && h.jhrq < h.kdrq)
        return WorkOrderRefusal {QStringLiteral("交货日期 不能小于 开单日期"), QStringLiteral("DTPicker2")};
    if (blank(h.yjzl))
        return WorkOrderRefusal {QStringLiteral("产品分类不能为空"), QStringLiteral("LrText(37)")};
    if (blank(h.yjmc))
        return WorkOrderRefusal {QStringLiteral("印件名称不能为空"), QStringLiteral("LrText(7)")};
    if (blank(quantityText))
        return WorkOrderRefusal {QStringLiteral("印件数量不能为空"), QStringLiteral("LrText(8)")};
    // A text that is no number (a lone point) counts as zero.
    if (Val(quantityText.trimmed()) == 0)
        return WorkOrderRefusal {QStringLiteral("印件数量不能为零"), QStringLiteral("LrText(8)")};
    if (blank(h.yjdw))
        return WorkOrderRefusal {QStringLiteral("印件单位不能为空"), QStringLiteral("LrText(9)")};
    // The sales order family ends here; the rules below concern the warehouse and the reprint
    // marks.
    if (!family.warehouseAndSourceChecks)
        return std::nullopt;
    if (blank(h.whcodename))
        return WorkOrderRefusal {QStringLiteral("默认仓库不能为空"), QStringLiteral("LrText(54)")};
    // With both marks set and dyDH blank, this message comes first; the refusal of both marks
    // together shows once dyDH is filled. These refusals name no box.
    if (h.ifCY && blank(h.dyDH))
        return WorkOrderRefusal {QStringLiteral(" 选择 [ 重印 ] 时, 被调用单号 不能为空"), QString()};
    if (h.ifBY && blank(h.dyDH))
        return WorkOrderRefusal {QStringLiteral(" 选择 [ 补印 ] 时, 被调用单号 不能为空"), QString()};
    if (h.ifCY && h.ifBY)
        return WorkOrderRefusal {QStringLiteral(" 不允许同时选择 [ 重印 ] 和 [ 补印 ] "), QString()};
    return std::nullopt;
}

namespace {

// The captions of the header boxes by their columns, which a refused value's message names.
const QHash<QString, QString>& headerCaptions()
{
    // A header column without an entry is still checked; its refusal then shows the column name in
    // place of a caption.
    static const QHash<QString, QString> captions {
        {QStringLiteral("khmc"), QStringLiteral("客户名称")},
        {QStringLiteral("jbr"), QStringLiteral("业务员")},
        {QStringLiteral("shdz"), QStringLiteral("送货地址")},
        {QStringLiteral("shfs"), QStringLiteral("送货方式")},
        {QStringLiteral("khry"), QStringLiteral("联系人")},
        {QStringLiteral("lxdh"), QStringLiteral("联系电话")},
        {QStringLiteral("by1"), QStringLiteral("被调用单号")},
        {QStringLiteral("yjzl"), QStringLiteral("产品分类")},
        {QStringLiteral("yjsl"), QStringLiteral("产品数量")},
        {QStringLiteral("yjbh"), QStringLiteral("产品编号")},
        {QStringLiteral("ym"), QStringLiteral("页码(P数)")},
        {QStringLiteral("yjmc"), QStringLiteral("产品名称")},
        {QStringLiteral("yjdw"), QStringLiteral("产品单位")},
        {QStringLiteral("ddbh"), QStringLiteral("订单号")},
        {QStringLiteral("Model"), QStringLiteral("产品规格")},
        {QStringLiteral("bzyq"), QStringLiteral("包装要求")},
        {QStringLiteral("whcodename"), QStringLiteral("默认仓库")},
        {QStringLiteral("yjsm"), QStringLiteral("说明")},
        {QStringLiteral("yszj"), QStringLiteral("总价")},
    };
    return captions;
}

// What the save writes, as the shared check of written values judges it: the header's boxes,
// then the material and the step rows (a row's refusal says its line).
std::optional<ValueRefusal> writtenValueRefusal(const OrderFamily& f, const WorkOrder& wo)
{
    // Called before the transaction opens, so a value that cannot be stored is refused without
    // taking a lock.
    QVector<WrittenValue> head;
    const QStringList& columns = headerColumns();
    const QVariantList values = headerValues(wo.header);
    for (int i = 0; i < columns.size(); ++i)
        head << WrittenValue {headerCaptions().value(columns.at(i), columns.at(i)), f.header, columns.at(i),
                              values.at(i)};
    // scdh is not among the header columns, so it is added by hand to be judged like the rest.
    head << WrittenValue {QStringLiteral("工单编号"), f.header, QStringLiteral("scdh"), wo.header.scdh.trimmed()};
    if (auto r = firstRefusedValue(head))
        return r;
    // A grid row's values by its columns and their captions, as the grids show them.
    const auto row = [](const QString& table, const QStringList& names, const QStringList& captions,
                        const QVariantList& v) {
        // Names, captions and values are matched by index. A column added to one of the lists
        // below must be added to the other two at the same place, or the captions shift or the
        // access runs past the end.
        QVector<WrittenValue> out;
        for (int i = 0; i < names.size(); ++i)
            out << WrittenValue {captions.at(i), table, names.at(i), v.at(i)};
        return out;
    };
    if (auto r = firstRefusedLine(int(wo.materials.size()), [&](int i) {
            const MaterialLine& m = wo.materials.at(i);
            return row(f.materials, {"wlbm", "wlmc", "wlgg", "wldw", "zs", "jfs", "batchnum", "wldj", "wlje", "beizhu"},
                       {"物料编码", "物料名称", "规格型号", "单位", "张数", "加放数", "批号", "单价", "金额", "备注"},
                       {m.wlbm, m.wlmc, m.wlgg, m.wldw, m.zs, m.jfs, m.batchnum.trimmed(), m.wldj, m.wlje,
                        m.beizhu.trimmed()});
        }))
        return r;
    // Reached when the header and the materials have passed. No value from here means that the
    // save may go ahead.
    return firstRefusedLine(int(wo.steps.size()), [&](int i) {
        const StepLine& s = wo.steps.at(i);
        return row(f.steps, {"gxbm", "gxmc", "gxfl", "jgjx", "jgbm", "dw", "jgsl", "fhs", "sjcc", "gyyq", "bz"},
                   {"工序编码", "工序名称", "工序类别", "加工机型", "加工部门", "单位", "加工数量", "放数", "实际尺寸",
                    "工艺要求", "备注"},
                   {s.gxbm, s.gxmc, s.gxfl, s.jgjx, s.jgbm, s.dw, s.jgsl, s.fhs, s.sjcc, s.gyyq, s.bz});
    });
}

// The save's words for a failure, before the reason.
const QString saveFailedPrefix = QStringLiteral("出现错误,请检查录入的数据是否正确; ");

}   // namespace

// Refusals come back as a result instead of an exception. Values are judged first; then one
// transaction locks and checks the order and any sales order it takes over, writes the header,
// replaces the lines and commits. Of the component records, the one of `current` alone is written;
// the others must have been stored by SaveComponentRecord.
WorkOrderSaveResult SaveWorkOrder(Connection& conn, WorkOrder& wo, const QString& current, const OrderFamily& family)
{
    if (const auto r = writtenValueRefusal(family, wo))
        return {WorkOrderSaveResult::Refused, saveFailedPrefix + r->message};
    const QString number = wo.header.scdh.trimmed();
    const QString component = current.trimmed();
    const int currentIndex = componentIndex(wo, component);
    QVector<qint64> stepIds;
    qint64 version = 0;
    try {
        version = withRetry(conn, [&] {
            // A repeated attempt would otherwise append its ids behind those of the rolled back
            // one, and steps would get ids that do not exist.
            stepIds.clear();
            Transaction tx(conn);
            lockAndCheck(conn, family, wo);
            // Comes before the first write, so an unaudited sales order stops the save with
            // nothing changed.
            lockSalesOrderTakenOver(conn, family, wo.header);
            QStringList columns = headerColumns();
            QVariantList values = headerValues(wo.header);
            if (!wo.stored) {
                // Name and value are put in front together, which keeps the two lists in step; the
                // version is appended to both in the same way.
                columns.prepend(QStringLiteral("scdh"));
                values.prepend(number);
                columns << QStringLiteral("RowVersion");
                values << 1;
                QStringList marks;
                for (int i = 0; i < columns.size(); ++i)
                    marks << QStringLiteral("?");
                conn.exec(QStringLiteral("INSERT INTO %1 (%2) VALUES (%3)")
                              .arg(family.header, columns.join(QStringLiteral(", ")), marks.join(QStringLiteral(", "))),
                          values);
            } else {
                // Stored lines are removed and inserted again below, so deleted, moved and changed
                // rows need no comparison. The ids of the steps change with it.
                conn.exec(QStringLiteral("DELETE FROM %1 WHERE scdh = ?").arg(family.steps), {number});
                conn.exec(QStringLiteral("DELETE FROM %1 WHERE scdh = ?").arg(family.materials), {number});
                QStringList sets;
                for (const QString& c : columns)
                    sets << c + QStringLiteral(" = ?");
                // Carries no placeholder, so no value is added for it. The number appended next
                // therefore belongs to the WHERE, which has the last mark.
                sets << QStringLiteral("RowVersion = RowVersion + 1");
                values << number;
                conn.exec(QStringLiteral("UPDATE %1 SET %2 WHERE scdh = ?")
                              .arg(family.header, sets.join(QStringLiteral(", "))),
                          values);
            }
            // The component list goes with the save, so no stored line names a component the
            // stored list lacks.
            writeComponentList(conn, family, wo);
            // The current component gets a record even if the copy holds none for it: an empty one
            // is written then.
            if (!component.isEmpty()) {
                const ComponentRecord record = currentIndex >= 0 && wo.components.at(currentIndex).record
                    ? *wo.components.at(currentIndex).record
                    : ComponentRecord {};
                writeRecord(conn, family, number, component, record);
            }
            // sx is text in the copy and is stored as a number through Val. The order of rows on
            // loading depends on it, while the steps depend on their insertion order.
            for (const MaterialLine& m : wo.materials)
                conn.exec(QStringLiteral("INSERT INTO %1 (scdh, sx, bjname, wlbm, wlmc, wlgg, wldw, zs, jfs, "
                                         "batchnum, wldj, wlje, sfzdz, beizhu) "
                                         "VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?)")
                              .arg(family.materials),
                          {number, Val(m.sx), m.bjname, m.wlbm, m.wlmc, m.wlgg, m.wldw, m.zs, m.jfs,
                           m.batchnum.trimmed(), m.wldj, m.wlje, yesNoText(m.sfzdz), m.beizhu.trimmed()});
            // A set sfzdwf in the header marks all steps as given out in the table, whatever their
            // own flag says.
            for (const StepLine& s : wo.steps) {
                conn.exec(QStringLiteral("INSERT INTO %1 (scdh, jgsx, bjname, gxbm, gxmc, gxfl, jgjx, jgbm, "
                                         "sfwf, sfzd, dw, jgsl, fhs, sjcc, gyyq, bz) "
                                         "VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?)")
                              .arg(family.steps),
                          {number, s.jgsx, s.bjname, s.gxbm, s.gxmc, s.gxfl, s.jgjx, s.jgbm,
                           yesNoText(wo.header.sfzdwf || s.givenOut), yesNoText(s.sfzd), s.dw, s.jgsl, s.fhs, s.sjcc,
                           s.gyyq, s.bz});
                // Has to be read straight after its insert, before another one replaces the
                // connection's last id. The ids end up in the order of wo.steps.
                stepIds << conn.lastInsertId();
            }
            // The last step row decides the header's outsourcing flag.
            if (!wo.steps.isEmpty())
                conn.exec(QStringLiteral("UPDATE %1 SET sfwfpd = ? WHERE scdh = ?").arg(family.header),
                          {wo.steps.last().givenOut ? 1 : 0, number});
            // The reservation of a number whose row was lost comes back with the save.
            conn.exec(QStringLiteral("INSERT INTO %1 (TheCode) SELECT ? WHERE NOT EXISTS "
                                     "(SELECT 1 FROM %1 WHERE TheCode = ?)")
                          .arg(family.numbers),
                      {number, number});
            tx.commit();
            // Matches what was just written: 1 for a new row, and otherwise one more than the
            // version lockAndCheck found equal.
            return wo.stored ? wo.version + 1 : qint64(1);
        });
    } catch (const WorkOrderConflict& e) {
        // A conflict's message stands by itself, as the typed data is not to blame; a database
        // error gets the words that ask the user to check the entries.
        return {WorkOrderSaveResult::Refused, e.message()};
    } catch (const DbError& e) {
        return {WorkOrderSaveResult::Refused, saveFailedPrefix + e.text()};
    }
    // From here on the transaction is committed. After a refusal the copy has kept its state and
    // version, so the user can correct it and save again.
    wo.stored = true;
    wo.version = version;
    // Mirrors the flag the transaction wrote to the header. Without steps neither is touched.
    if (!wo.steps.isEmpty())
        wo.header.sfwfpd = wo.steps.last().givenOut ? 1 : 0;
    wo.header.Checker.clear();
    for (int i = 0; i < wo.steps.size(); ++i) {
        // The step rows are new, so the copy takes over their new ids. The insert names no wcFlag,
        // and the copy starts it at 0 again.
        wo.steps[i].gdid = stepIds.value(i);
        wo.steps[i].wcFlag = 0;
    }
    return {WorkOrderSaveResult::Done, family.savedText + wo.header.scdh};
}

// Undoes NewWorkOrder for an order that was not saved. It returns false and deletes nothing if a
// header exists under the number. Materials and steps need no delete, because SaveWorkOrder writes
// them in the same transaction as the header.
bool DiscardUnsavedWorkOrder(Connection& conn, const QString& number, const OrderFamily& family)
{
    const QString no = number.trimmed();
    return withRetry(conn, [&] {
        Transaction tx(conn);
        if (!conn.lockForUpdate(QStringLiteral("SELECT scdh FROM %1 WHERE scdh = ?").arg(family.header), {no})
                 .isEmpty())
            return false;
        // The reservation goes before the number is given back, and all of it in one transaction,
        // so a failure leaves the number reserved with its parts.
        conn.exec(QStringLiteral("DELETE FROM %1 WHERE TheCode = ?").arg(family.numbers), {no});
        conn.exec(QStringLiteral("DELETE FROM %1 WHERE scdh = ?").arg(family.components), {no});
        conn.exec(QStringLiteral("DELETE FROM %1 WHERE scdh = ?").arg(family.records), {no});
        // The next new order takes the number again when no later one was handed out.
        GiveBackMonthlyNumber(conn, family.prefix, family.numbers, no);
        tx.commit();
        return true;
    });
}

// Ties a work order to one material: an earlier link is replaced, so repeating the call adds no
// second row. The tables are those of the work order family. wlbh is not among the columns
// SaveWorkOrder writes, so a later save keeps the link, and RowVersion stays as it is.
void LinkProductMaterial(Connection& conn, const QString& workOrder, const QString& material, double unitPrice)
{
    const QString no = workOrder.trimmed();
    Transaction tx(conn);
    conn.exec(QStringLiteral("DELETE FROM yw_WLtoGD WHERE gdh = ?"), {no});
    conn.exec(QStringLiteral("INSERT INTO yw_WLtoGD (MNumber, gdh, CKPrice) VALUES (?, ?, ?)"),
              {material.trimmed(), no, unitPrice});
    conn.exec(QStringLiteral("UPDATE YW_printGD SET wlbh = ? WHERE scdh = ?"), {material.trimmed(), no});
    tx.commit();
}

}   // namespace qorv
