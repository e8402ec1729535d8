// The work order as the work order window of Ordervale (and its copy in Millvale) keeps it: a
// plain structure loaded from and saved to the work order tables, without any widget.
//
//   qorv::WorkOrder wo = qorv::NewWorkOrder(conn, QDate::currentDate(), operatorName);   // number reserved
//   wo.header.khmc = ...;  wo.materials.append(...);
//   const qorv::WorkOrderSaveResult r = qorv::SaveWorkOrder(conn, wo, currentComponent);
//   if (!r.ok()) ShowMsg(r.message);
//   std::optional<qorv::WorkOrder> again = qorv::LoadWorkOrder(conn, wo.header.scdh);
//
// Every write of a stored work order (the save, a component's record, renaming or deleting a
// component) runs in one transaction that first locks the header row and compares its
// RowVersion with the version the clerk's copy was loaded with; the write raises the version
// and hands the new one back into the copy. A clerk whose copy is older (another clerk saved in
// between) or whose work order was audited or deleted meanwhile is refused with a message and
// nothing of the write is stored. Database errors other than those come back as messages of the
// result (the save) or as DbError (the other routines).
#pragma once

#include "common/documents/docstate/outcome.h"
#include "platform/db/record_set.h"

#include <QByteArray>
#include <QDate>
#include <QString>
#include <QStringList>
#include <QVector>

#include <exception>
#include <optional>

namespace qorv {

class Connection;

// The tables an order of the work order's shape is kept in, its number register and the texts
// that differ between the families: the work order (YW_printGD ...) and the sales order
// (YW_xsdd ...), which keeps the same columns table for table. Every routine below takes the
// family; the default is the work order. Table names are the suite's own identifiers.
struct OrderFamily
{
    QString header;       // YW_printGD / YW_xsdd
    QString components;   // the component list (xhID order)
    QString records;      // a component's print format and imposition record
    QString materials;
    QString steps;
    QString numbers;     // the number register (TheCode)
    QString prefix;      // "SCD" / "XSDD"
    QString savedText;   // the save's success message, the number follows
    // The header checks of the default warehouse and of the earlier order of a reprint or a
    // supplementary print (the work order's; the sales order checks neither).
    bool warehouseAndSourceChecks = true;
    // A work order names its sales order in ddbh: the save that takes a sales order over locks
    // it and refuses one not audited (or unaudited meanwhile).
    bool takesOverSalesOrders = false;
};

const OrderFamily& workOrderFamily();
const OrderFamily& salesOrderFamily();

// The refusal of a work order save whose sales order (ddbh) is stored but not audited.
QString salesOrderNotAuditedMessage();

// What the work order's windows say when the work order asked for is not stored (never saved,
// or deleted meanwhile).
inline const QString missingWorkOrderText = QStringLiteral("可能原因：\r\n①该工单不存在。\r\n②该工单已被删除。");

// A component's print format and imposition record (YW_printGDBJ).
struct ComponentRecord
{
    QString bjgg;                                    // print format
    double bjc = 0, bjk = 0;                         // item length, width
    double zmys = 0, fmys = 0, zmzs = 0, fmzs = 0;   // colours and spot colours, front and back
    QString zbfs;                                    // plate way
    double psbs = 0, ps = 0, pbsl = 0;               // PS plates, pages, items per press sheet
    double kzccc = 0, kzcck = 0, kzks = 0;           // press sheet length, width; press sheets per paper sheet
    QString yzcc, yzks, yzSize, yjSize;              // the four captions under the pictures
    QByteArray lbt, kzt;                             // imposition and cutting pictures (bitmap bytes)

    bool operator==(const ComponentRecord&) const = default;
};

// The header row YW_printGD, columns the work order window reads and writes. Texts are kept
// trimmed; numbers are doubles; flags are truth values.
struct WorkOrderHeader
{
    QString scdh;                       // work order number
    QDate kdrq;                         // order date
    QString jbr;                        // salesman
    QString khmc;                       // customer name
    QString khry;                       // contact person
    QString shdz;                       // delivery address
    QString shfs;                       // delivery way
    QDate jhrq;                         // delivery date
    QString lxdh;                       // contact telephone
    QString yjzl;                       // product class name
    QString by1;                        // product class code
    QString yjmc;                       // product name
    double yjsl = 0;                    // product quantity
    QString yjdw;                       // product unit
    double yjc = 0, yjk = 0, yjg = 0;   // product length, width, height
    QString Model;                      // product print format
    double ym = 0;                      // page count
    QString ddbh;                       // sales order number
    QString yjbh;                       // product number
    QString yjsm;                       // remarks
    QString whcodename;                 // default warehouse name
    QString whcode;                     // default warehouse code
    double sjf = 0;                     // design fee
    double fpbl = 0;                    // invoice rate in percent
    double clf = 0;                     // paper fee
    double jgf = 0;                     // post-press fee
    double ysdj = 0;                    // unit price
    double qtfy = 0;                    // other fees
    double yszj = 0;                    // total
    double bf = 0;                      // plate fee
    double ysf = 0;                     // printing fee
    double yssf = 0;                    // binding fee
    QString zdrq;                       // making time "yyyy-mm-dd hh:mm"
    QString zdr;                        // maker
    QString Checker;                    // auditor, empty while not audited (read only: the save never audits)
    QString bzyq;                       // packing requirement
    bool sfzdwf = false;                // whole order given out (整单外发)
    bool ifJJ = false;                  // urgent
    bool ifCY = false;                  // reprint
    bool ifBY = false;                  // supplementary print
    QString dyDH;                       // earlier work order number
    int jgfs = 1;                       // price mode 1 or 2
    int sfwfpd = 0;                     // outsourcing flag (read only: the save sets it from the step rows)
    QByteArray lbt, kzt;                // pictures (read only: no function of the window writes them)
    QString wlbh;                       // product material (read only: the audit links it)
    // Read only, shown by the work order viewer and never written by the save: the order's own print
    // format and imposition (bjc ... kzks, lbt, kzt as a component record keeps them), the pages of
    // cover, inside and inserts, and who makes film, plates and design (codes 1, 2; design 3 both).
    ComponentRecord print;
    double skfm = 0, sknw = 0, skcy = 0;
    int fl = 0, ctpzb = 0, sheji = 0;

    bool operator==(const WorkOrderHeader&) const = default;
};

// A component: its name and its record, none when it has no stored record.
struct WorkOrderComponent
{
    QString name;
    std::optional<ComponentRecord> record;

    bool operator==(const WorkOrderComponent&) const = default;
};

// A material row (YW_printGDsubWL).
struct MaterialLine
{
    QString sx;       // row number as the grid holds it
    QString bjname;   // component
    QString wlbm, wlmc, wlgg, wldw;
    double zs = 0, jfs = 0;   // quantity, allowance
    QString batchnum;
    double wldj = 0, wlje = 0;
    bool sfzdz = false;   // stored as "是"/"否"
    QString beizhu;

    bool operator==(const MaterialLine&) const = default;
};

// A process-step row (YW_printGDsubGX).
struct StepLine
{
    qint64 gdid = 0;   // given by the database; 0 for a row not stored yet
    QString jgsx;      // processing order
    QString bjname;    // component
    QString gxbm, gxmc, gxfl, jgjx, jgbm;
    bool givenOut = false;   // the step is given out to another firm (grid column "008")
    bool sfzd = false;       // stored as "是"/"否"
    QString dw;
    double jgsl = 0, fhs = 0;
    QString sjcc, gyyq, bz;
    int wcFlag = 0;   // production state, read only (kept by the production functions)

    bool operator==(const StepLine&) const = default;
};

struct WorkOrder
{
    WorkOrderHeader header;
    QVector<WorkOrderComponent> components;   // in their stored order
    QVector<MaterialLine> materials;          // in sx order
    QVector<StepLine> steps;                  // in gdid order
    bool stored = false;                      // a header row exists
    qint64 version = 0;                       // RowVersion of the header when loaded or last written

    bool operator==(const WorkOrder&) const = default;
};

// "是" or "否".
QString yesNoText(bool value);

// A number column as its box shows it: the number as the runtime wrote it ("0.5", "1000"),
// empty for 0.
QString numberBoxText(double value);

// The product class code of a class name: the InvSortCode of the first material class under "02"
// whose name equals `name`; empty when there is none.
QString ProductClassCode(Connection& conn, const QString& name);

// The base data the work order window chooses from that does not exist yet, as messages that
// say which and where to make it: customers (box 3), product classes, that is material classes
// whose code starts "02" (box 37), units (box 9), warehouses for the default warehouse (box 54).
// Only the boxes in `boxes` are looked at (all of them when empty); the messages come in that
// order.
QStringList MissingWorkOrderBaseData(Connection& conn, const QVector<int>& boxes = {});

// The work order of `number` (trimmed) with its components in xhID order (each with its record),
// materials and steps; none when no header row exists ("可能原因：..." is the caller's message).
std::optional<WorkOrder> LoadWorkOrder(Connection& conn, const QString& number,
                                       const OrderFamily& family = workOrderFamily());

// The stored record of a component; none when it has none.
std::optional<ComponentRecord> LoadComponentRecord(Connection& conn, const QString& number, const QString& component,
                                                   const OrderFamily& family = workOrderFamily());

// The next work order number, "SCD" + yyyymm of `today` (the workstation's date) + a serial of at
// least four digits, reserved at once in JL_OtherPonderInfo. Taken from the monthly counter, so two
// clerks never receive the same number; a number whose reservation was deleted is not handed out
// again unless DiscardUnsavedWorkOrder gave it back. Runs in a transaction of its own, repeated
// when it meets another workstation's; a database error reaches the caller as DbError.
QString ReserveWorkOrderNumber(Connection& conn, const QDate& today, const OrderFamily& family = workOrderFamily());

// A new work order: a reserved number (ReserveWorkOrderNumber with `today`, the workstation's
// date), one component "印件" whose empty record and list entry are stored at once, the order
// and delivery dates `today`, the maker `maker` and the making time now.
WorkOrder NewWorkOrder(Connection& conn, const QDate& today, const QString& maker,
                       const OrderFamily& family = workOrderFamily());

// The message that refuses a write of a work order audited since it was opened.
// A new work order on the unsaved number `number` that the window already holds (新工单 pressed
// again): the number stays reserved, whatever component rows it got are replaced by one component
// "印件" with an empty record, dates and maker as NewWorkOrder gives them. Refused with
// WorkOrderConflict when a header of the number was stored meanwhile.
WorkOrder RestartWorkOrder(Connection& conn, const QString& number, const QDate& today, const QString& maker,
                           const OrderFamily& family = workOrderFamily());

// Fills the unsaved work order `wo` from the stored work order `source` (调入开单): in one
// transaction the component list and records of wo's number are replaced by copies of the
// source's. Returns the source as loaded (its header, materials and steps for the window to show;
// wo.components takes the copies). None when the source does not exist: then nothing is changed.
std::optional<WorkOrder> CopyWorkOrderInto(Connection& conn, WorkOrder& wo, const QString& source);

// Fills the unsaved work order `wo` from the sales order `order` (订单导入) the same way from the
// sales order's tables (YW_xsdd, YW_xsddBJ, YW_xsddsubBJ, YW_xsddsubWL, YW_xsddsubGX, with the
// columns of the work order's). None when the sales order (or the sales order tables) does not
// exist: then nothing is changed.
std::optional<WorkOrder> ImportSalesOrderInto(Connection& conn, WorkOrder& wo, const QString& order);

// The auditor of the stored work order `number`; empty when unaudited, none when it has no header.
std::optional<QString> WorkOrderAuditor(Connection& conn, const QString& number,
                                        const OrderFamily& family = workOrderFamily());

// The stored header row (every column) of the order `number` (trimmed) in `headerTable`, the
// header table of an order family (YW_printGD, YW_xsdd), never a typed name; empty when it is
// not stored. Throws DbError.
RecordSet OrderHeaderRow(Connection& conn, const QString& headerTable, const QString& number);

// True when a header row of `number` (compared as given) is stored.
bool WorkOrderStored(Connection& conn, const QString& number, const OrderFamily& family = workOrderFamily());
// The stored version (RowVersion) of `number` (compared as given), which every write raises; -1
// when it has no header row.
qint64 WorkOrderVersion(Connection& conn, const QString& number, const OrderFamily& family = workOrderFamily());

QString auditedWorkOrderMessage();
// The message that refuses a write of a work order changed or deleted by another clerk since it
// was opened.
QString changedWorkOrderMessage();

// A write refused because the stored work order is no longer the one the copy was loaded from;
// message() is the text to show. Thrown by the component routines below.
class WorkOrderConflict : public std::exception
{
public:
    explicit WorkOrderConflict(QString message) : message_(std::move(message)), bytes_(message_.toUtf8()) { }
    QString message() const { return message_; }
    const char* what() const noexcept override { return bytes_.constData(); }

private:
    QString message_;
    QByteArray bytes_;
};

// Stores the component list of `wo` (in its order; xhID follows it) and the record of component
// `current` from `record`, replacing that component's stored record, in one transaction. Also
// puts the record into wo.components. For a stored work order the version is checked and raised
// (WorkOrderConflict when refused).
void SaveComponentRecord(Connection& conn, WorkOrder& wo, const QString& current, const ComponentRecord& record,
                         const OrderFamily& family = workOrderFamily());

// What a component command did.
enum class ComponentChange {
    Done,
    Ignored,         // an empty name, or no such component: nothing happens, no message
    NameTaken,       // "该部件已存在,不能重复!"
    LastComponent,   // "唯一部件名称,不允许删除!"
};

// The message a form shows for a result (empty for Done and Ignored).
QString componentChangeMessage(ComponentChange change);

// Appends a component named `typed` (as typed) to `wo` when its trimmed text is not empty and no
// component has that name; nothing is stored (the list is stored with the next component record
// or save).
ComponentChange AddComponent(WorkOrder& wo, const QString& typed);

// Gives component `oldName` the name `newName` (trimmed) in its list entry, record, material and
// step rows, stored and in `wo`, in one transaction; the material and step rows of `wo` are
// numbered 1, 2, 3 again. Refused when the new name is taken, its own included.
ComponentChange RenameComponent(Connection& conn, WorkOrder& wo, const QString& oldName, const QString& newName,
                                const OrderFamily& family = workOrderFamily());

// Deletes component `name` with its list entry, record, material and step rows, stored and in
// `wo`, in one transaction; the remaining rows are numbered 1, 2, 3 again. Refused for the only
// component. (The question before it is the form's.)
ComponentChange DeleteComponent(Connection& conn, WorkOrder& wo, const QString& name,
                                const OrderFamily& family = workOrderFamily());

// Why a save was refused before it wrote anything.
struct WorkOrderRefusal
{
    QString message;
    QString focus;   // the control the form focuses: "LrText(3)", "DTPicker2", ... ; empty: unchanged
};

// The header checks of the save, in their order; none when all pass. quantityText is the text
// of the quantity box as typed (empty and zero are told apart there).
std::optional<WorkOrderRefusal> CheckWorkOrderHeader(const WorkOrderHeader& header, const QString& quantityText,
                                                     const OrderFamily& family = workOrderFamily());

// Done with the success text ("生产单保存完毕! 单号:..."), else Refused with the reason.
using WorkOrderSaveResult = Outcome<>;

// Saves `wo` in one transaction: the header (inserted for a new work order, updated for a stored
// one), the component list, the record of component `current` (from wo.components), and all
// material and step rows (replacing the stored ones); the header's outsourcing flag follows the
// last step row; a missing reservation of the number comes back. A stored work order is first
// locked and compared with wo.version; audited or changed meanwhile, the save is refused and
// nothing is written. A failed save leaves `wo` as it was (a new work order stays new).
// The header checks are the caller's (CheckWorkOrderHeader), as are the grid row checks.
// On success wo.stored is true and wo.version the stored version.
WorkOrderSaveResult SaveWorkOrder(Connection& conn, WorkOrder& wo, const QString& current,
                                  const OrderFamily& family = workOrderFamily());

// Closing the window on a work order never saved: when no header row of `number` exists, its
// reservation, component list and records are deleted, and the number is given back to the
// month's counter when no later number was handed out since (the next new work order then shows
// it again). False when a header exists (nothing deleted).
bool DiscardUnsavedWorkOrder(Connection& conn, const QString& number, const OrderFamily& family = workOrderFamily());

// The product material of a work order (yw_WLtoGD): replaces the work order's link rows with one
// row (material, work order, unit price) and sets wlbh of the header, in the caller's
// transaction (its own when none is open).
void LinkProductMaterial(Connection& conn, const QString& workOrder, const QString& material, double unitPrice);

}   // namespace qorv
