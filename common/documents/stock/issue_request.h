#pragma once

// The issue request (bill code 1209, Kf_IssueMain / Kf_IssueSub) without its window: a
// department asks a warehouse for materials before they are issued. Saved and deleted as a
// document of its own tables; its audit reserves the requested quantities on the materials
// (Gy_Material.allocatestorage) in one procedure with its Checker (issue_request_audit.sql, on a
// server the owner's function that asks the audit right), so two workstations auditing one
// request reserve once; its unaudit takes the reservation back and is refused once a material
// issue names the request (Gy_InOutMain.IssueId). The material
// issue made from a request consumes the reservation through issueFromRequest(): its audit
// records what it issued in the request lines (factIssueQuan) and releases as much of the
// reservation as the lines still held. The operations answer as the stock documents do
// (StockOutcome; a refused line counts from 1).
//
//   qorv::IssueRequest r;
//   r.header.warehouse = "01"; r.header.date = QDate(2026, 3, 5); r.lines = ...;
//   qorv::StockOutcome o = qorv::saveIssueRequest(conn, r, {login.operatorName, options.AssiUnit == 1});
//   o = qorv::auditIssueRequest(conn, r.header.id, login.operatorName);
#include "common/documents/stock/stock_store.h"

#include <QByteArray>
#include <QDate>
#include <QPair>
#include <QString>
#include <QVector>

#include <functional>
#include <optional>

namespace qorv {

class Connection;
struct OwnDocumentTables;
struct LinkKind;

inline const QString issueRequestBillCode = QStringLiteral("1209");

struct IssueRequestHeader
{
    qint64 id = 0;   // IssueMainId; 0 while new
    QString billNum;
    QString warehouse;
    QDate date;
    QString dept, issueUse, remark, person, project;
    QString maker, checker, chalkitupMan;   // as stored
    bool systemMade = false;                // mrpflag
    // The stored state the window showed (ownDocumentVersion); a save over a request changed
    // since by another workstation is refused. Empty: not compared.
    QByteArray storedVersion;
};

// The request's tables as the own-table store writes them.
const OwnDocumentTables& issueRequestTables();

struct IssueRequest
{
    IssueRequestHeader header;
    QVector<StockLine> lines;
};

struct IssueRequestContext
{
    QString operatorName;
    bool assiUnits = false;   // AssiUnit is 1: the auxiliary cells are stored
    // The layout's rules of one line (required cells): the refused cell's code and message.
    std::function<std::optional<QPair<QString, QString>>(const StockLine&)> lineRules = {};
};

// The checks of the save that need no window: the header's texts (number, remark) fit their
// columns (a refusal names the box), the period of the date, the warehouse's closing of the
// month, the lines' layout rules, at least one line. Reads, writes nothing.
StockOutcome checkIssueRequest(Connection& conn, IssueRequest& r, const IssueRequestContext& ctx);

// The checks, then one transaction: a new request draws its number and id; a stored one is
// written over (its issue purpose kept) with its lines replaced, refused when it was audited,
// posted, made by the system or used meanwhile.
StockOutcome saveIssueRequest(Connection& conn, IssueRequest& r, const IssueRequestContext& ctx);

StockOutcome deleteIssueRequest(Connection& conn, qint64 id);
StockOutcome auditIssueRequest(Connection& conn, qint64 id, const QString& operatorName);
StockOutcome unauditIssueRequest(Connection& conn, qint64 id);

// The change guard of modify and delete, empty when the request may change (or is gone).
QString issueRequestChangeRefusal(Connection& conn, qint64 id);

// The link of a material issue to the request it answers: the request's lines, what each
// asks for, what issues took (factIssueQuan); open while the request is audited.
const LinkKind& issueFromRequest();

// The id of the audited request numbered `number`, 0 for none.
qint64 openIssueRequest(Connection& conn, const QString& number);

// The stored request `id` as its window shows it: every column of KF_V_IssueApply, one row a line
// in line order; no row when it is not stored.
RecordSet issueRequestViewRows(Connection& conn, qint64 id);
// The cost object (`costObject`) or the project whose code or name is `text`, as one row of its
// code and its name; no row when there is none.
RecordSet issueRequestTarget(Connection& conn, const QString& text, bool costObject);

}   // namespace qorv
