#pragma once

// The data layer of product inspection requests (报检单, bill code 2414, ids from the rule
// 2412): a header in PP_ApplyIOMain and its lines in PP_ApplyIOSub, read back through
// PP_V_SolidList. The products of work orders are offered for inspection through them; the
// finished-product receipt of the warehouse takes audited requests as its source
// (inspectionReceiptLink()).
//
// Save: the own-document store, header and all lines in one transaction with id and number
// taken inside it; a save over a stored request rewrites its header and all its lines as one
// conditional update that refuses an audited one. Delete: lines and header together, refused
// while audited. States, each one conditional update of the stored row in one transaction, so
// of two workstations changing one request at once the second is refused and nothing is
// written twice:
//   audit      Checker set          unaudit   Checker cleared (refused while a line is taken)
//   approve    ExecuteChecker set   unapprove ExecuteChecker cleared
//   complete   IFComplete 1 (only while IfBuildDemand is set; again when complete already)
//   reopen     IFComplete 0
//
//   InspectionRequest r;  r.date = day;  r.lines = {{"P1", "W1", {}, 0, 1200}};
//   if (saveInspectionRequest(conn, r, operatorLabel).kind == OwnSaveResult::Done) use(r.id, r.number);
//   const StateResult a = approveInspection(conn, r.id, operatorLabel);

#include "common/documents/docstate/document_state.h"
#include "common/documents/docstate/own_document.h"

#include <QByteArray>
#include <QDate>
#include <QString>
#include <QVector>

#include <optional>

namespace qorv::millvale {

inline const QString inspectionBillCode = QStringLiteral("2414");

inline const QString inspectionGoneText = QStringLiteral("没有找到当前单据,可能已被其他用户删除!");
inline const QString inspectionAuditedText = QStringLiteral("该单据已审核,不能修改或删除!");
inline const QString inspectionAlreadyAuditedText = QStringLiteral("当前单据已经审核,不能重复审核!");
inline const QString inspectionNotAuditedText = QStringLiteral("当前单据没有审核,不能放弃审核!");
inline const QString inspectionTakenText = QStringLiteral("当前单据已被其他系统调用,不能放弃审核!");
inline const QString inspectionAlreadyApprovedText = QStringLiteral("当前单据已经批准,不能重复批准!");
inline const QString inspectionNotApprovedText = QStringLiteral("当前单据尚未批准,不能弃批!");
inline const QString inspectionNotGeneratedText = QStringLiteral("当前单据不是生成状态,不能进行完成操作!");
inline const QString inspectionNotCompleteText = QStringLiteral("当前单据不是完成状态,不能进行弃完操作!");
inline const QString inspectionWorkOrderMissingText = QStringLiteral("此工单号不存在!");
inline const QString inspectionProductMissingText = QStringLiteral("此产品编码不存在或已停用!");

const OwnDocumentTables& inspectionTables();

// The request as the source of the finished-product receipt: inspectionReceiptLink() of
// common/documents/stock/product_receipt.h.

struct InspectionLine
{
    QString product;           // MNumber, "001"
    QString workOrder;         // BatchNum: the work order's number, "005"
    QString assiUnitCode;      // grid column 1
    double assiQuantity = 0;   // "007"
    double planQuantity = 0;   // "009"
    QString remark;            // "011"
    QString gradeCode;         // "010"'s code
};

struct InspectionRequest
{
    qint64 id = 0;    // 0: a new request
    QString number;   // a new request takes its own at saving
    QDate date;
    QString deptCode, personCode, remark;
    QVector<InspectionLine> lines;
    // The stored state the window showed (ownDocumentVersion); a save over a request changed
    // since by another workstation is refused. Empty: not compared.
    QByteArray storedVersion;
};

// Saves the request: Maker becomes the name after the last "." of `operatorLabel`, Checker
// empty. Throws DbError after a rollback for any other failure.
OwnSaveResult saveInspectionRequest(Connection& conn, InspectionRequest& r, const QString& operatorLabel);

// Deletes an unaudited request (also when it is gone already); throws DbError after a rollback.
OwnDeleteResult deleteInspectionRequest(Connection& conn, qint64 id);

// The state steps; `operatorLabel` as the login names the operator ("role.name" or the name).
// A request gone answers Missing with inspectionGoneText.
StateResult auditInspection(Connection& conn, qint64 id, const QString& operatorLabel);
StateResult unauditInspection(Connection& conn, qint64 id);
StateResult approveInspection(Connection& conn, qint64 id, const QString& operatorLabel);
StateResult unapproveInspection(Connection& conn, qint64 id);
StateResult completeInspection(Connection& conn, qint64 id);
StateResult reopenInspection(Connection& conn, qint64 id);

// The product a line takes from the work order numbered `workOrder` (trimmed): none when there
// is no such work order; an empty product when the work order names no product material or
// its material is missing (the line then keeps what it has).
struct WorkOrderProduct
{
    QString mnumber, mname, model, unit;
    bool found() const { return !mnumber.isEmpty(); }
};
std::optional<WorkOrderProduct> productOfWorkOrder(Connection& conn, const QString& workOrder);

// The producible, active material whose code or name is `text` (trimmed); none when there is
// none (the first by code when several are).
std::optional<WorkOrderProduct> producibleProduct(Connection& conn, const QString& text);

// The rate converrate1 / converrate2 of the auxiliary unit `assiUnitCode` of `product`: none
// without such a unit or with a rate of 0.
std::optional<double> auxiliaryRate(Connection& conn, const QString& product, const QString& assiUnitCode);

}   // namespace qorv::millvale
