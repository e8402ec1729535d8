#pragma once

// The warehouse's month-end close and its reopening, warehouse by warehouse, without a window.
//
//   const qorv::ClosingPeriod p = qorv::monthClosingPeriod(conn, qorv::MonthAction::Close);
//   const auto listed = qorv::monthClosingWarehouses(conn, operatorCode, p, qorv::MonthAction::Close);
//   qorv::MonthRun run;
//   run.operatorName = login.operatorName;  run.period = p;
//   run.warehouses = codes of `listed`;  run.selected = which of them the user chose;
//   run.checkUnaudited = options.KF_Check == 1;  run.withMaterialReceipts = IsReceiptByWarehouse(conn);
//   const qorv::MonthOutcome r = qorv::closeMonth(conn, run);    // or reopenMonth
//   frame.ShowMsg(r.message, kMsgOk, r.ok ? kIconInformation : kIconError);
//
// A run is one transaction. It first takes the listed warehouses' posting locks, then locks the
// period's calendar row and the warehouses' rows (on PostgreSQL exclusive posting locks and FOR
// UPDATE, on SQLite the write lock of its transaction), and only then reads what it guards:
// whether the period and the warehouses are still as listed, and the unaudited documents. Every
// stock document save and unaudit reads the same rows under a share lock inside its own
// transaction, and an audit holds its warehouse's posting lock from its mark on
// (stock_document_checks.h), so a document written while a close runs is either in before the
// close looks (and an unaudited one refuses the close) or comes after it and is refused as
// closed. A run that fails leaves nothing behind ("月末结帐失败,系统恢复到初始状态!").
//
// What closes a warehouse is the template's procedures (month_close_procedures.h): KF_SP_Check
// and KF_SP_MateCheck per warehouse, KF_SP_UnCheck and KF_SP_UnMateCheck to reopen.
#include "common/documents/docstate/outcome.h"

#include <QDate>
#include <QString>
#include <QStringList>
#include <QVector>

#include <functional>

namespace qorv {

class Connection;

enum class MonthAction { Close, Reopen };

struct ClosingPeriod
{
    int year = 0;
    int period = 0;
    bool found = false;                                                               // a calendar row qualified
    QString label() const { return QStringLiteral("%1.%2").arg(year).arg(period); }   // "2024.3"
};

// The period a close works on: the first period the warehouse has not closed. A reopening works
// on that period while some warehouse is already closed inside it, else on the last closed one.
ClosingPeriod monthClosingPeriod(Connection& conn, MonthAction action);

struct ClosingWarehouse
{
    QString code;
    QString name;
    QString entry() const { return code + QLatin1Char('-') + name; }   // "W1-原料库"
};

// The operator's warehouses a close (still open in the period) or a reopening (closed in it)
// can take, in code order. A closed period lists none to close and every warehouse of the
// operator to reopen.
QVector<ClosingWarehouse> monthClosingWarehouses(Connection& conn, const QString& operatorCode,
                                                 const ClosingPeriod& period, MonthAction action);

struct UnauditedDocument
{
    QString kind;   // "采购入库单" ... "未知单据类型"
    QString number;
    QDate date;
};

// The stock documents of the period in the warehouses that nobody has audited (KFChecker
// blank: empty, spaces or Null, blankMarkTerm()), material receipts (1212) only when
// `withMaterialReceipts`.
QVector<UnauditedDocument> unauditedDocuments(Connection& conn, const ClosingPeriod& period,
                                              const QStringList& warehouses, bool withMaterialReceipts);

// The close's refusal listing them, line by line.
QString unauditedDocumentsText(const QVector<UnauditedDocument>& documents);

inline const QString nothingChosenText = QStringLiteral("您没有选仓库,请先选择!");
inline const QString monthClosedText = QStringLiteral("月末结帐成功!");
inline const QString monthCloseFailedText = QStringLiteral("月末结帐失败,系统恢复到初始状态!");
inline const QString monthReopenedText = QStringLiteral("恢复月末结帐成功!");
inline const QString monthReopenFailedText = QStringLiteral("恢复月末结帐失败,系统恢复到初始状态!");
inline const QString costingClosedText = QStringLiteral("存货核算系统已经完成本月结帐,不允许恢复月末结帐!");

struct MonthRun
{
    QString operatorName;
    ClosingPeriod period;
    QStringList warehouses;       // the listed warehouses, in list order
    QVector<bool> selected;       // which of them are chosen (the same length)
    bool checkUnaudited = true;   // the stock-posting option: unaudited documents refuse a close
    bool withMaterialReceipts = false;
    // After each listed warehouse, chosen or not: done of total. May run again when the
    // transaction is run again.
    std::function<void(int done, int total)> progress;
    // Inside the transaction, after the locks and the checks, before the first warehouse.
    std::function<void(Connection&)> afterChecks;
};

// Done, refused or failed (the database's failure, rolled back), with the message as the window
// shows it.
struct MonthOutcome : Outcome<>
{
    QVector<UnauditedDocument> unaudited {};   // the close refused for these
};

MonthOutcome closeMonth(Connection& conn, const MonthRun& run);
MonthOutcome reopenMonth(Connection& conn, const MonthRun& run);

}   // namespace qorv
