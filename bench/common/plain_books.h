#pragma once
// Plain programs for questions the books are asked most: one material's stock ledger of a span
// in one warehouse, a warehouse's monthly report per material and grade, and what one customer
// owes. Each is written the way a careful engineer
// would write it against the tables, on plain prepared QSqlQuery objects kept for the next call:
// not the suite's statements. They read the same rows the suite's calls read (the posted
// document lines, the stock corrections and, where the account set takes them in, the opening
// stock lines; the audited work orders and their receipts) and return the figures the bench
// compares with the suite's.
#include "platform/db/db_error.h"

#include <QDate>
#include <QSqlDatabase>
#include <QSqlQuery>
#include <QString>
#include <QVariant>

#include <memory>
#include <vector>

namespace qorv::bench {

class PlainBooks
{
public:
    explicit PlainBooks(QSqlDatabase db) : db_(std::move(db)) { }

    struct LedgerLine
    {
        QDate date;
        qint64 document = 0, line = 0;
        int period = 0;   // year * 100 + period, which the ledger's month totals go by
        QString billCode, billNum, inOutClass, operType;
        double receipt = 0, issue = 0, balance = 0, assiReceipt = 0, assiIssue = 0;
    };
    struct Ledger
    {
        QString name, model, unit;
        double opening = 0;
        std::vector<LedgerLine> lines;
        double closing() const { return lines.empty() ? opening : lines.back().balance; }
    };

    // The material's moves in `warehouse` from `from` to `to` (days), after its balance on
    // `from`: the opening stock, the posted lines and corrections before it.
    Ledger ledger(const QString& warehouse, const QString& material, const QDate& from, const QDate& to)
    {
        Ledger l;
        const QDate end = to.addDays(1);
        QSqlQuery& names = prepared(names_, "SELECT MName, Model, PrimaryUnitName FROM Gy_Material WHERE MNumber = ?");
        run(names, {material});
        if (names.next()) {
            l.name = names.value(0).toString().trimmed();
            l.model = names.value(1).toString().trimmed();
            l.unit = names.value(2).toString().trimmed();
        }
        names.finish();

        QSqlQuery& opening = prepared(
            opening_,
            "SELECT COALESCE(SUM(COALESCE(o.Quan, 0)), 0) FROM Kf_StartSub o "
            "JOIN KF_StartMain m ON m.StartMainId = o.StartMainId WHERE m.WhCode = ? AND o.MNumber = ? "
            "AND EXISTS (SELECT 1 FROM Gy_AccInformation WHERE SystemCode = 'KF' AND ItemCode = 'KFStartIntoQuan' "
            "AND ItemValue = '1')");
        l.opening += sum(opening, {warehouse, material});

        QSqlQuery& moves = prepared(moves_, ledgerMovesStatement());
        // Every move up to the span's end in one pass, in date order: those before the span
        // make its opening balance.
        run(moves, {warehouse, material, end, warehouse, material, end});
        double balance = l.opening;
        while (moves.next()) {
            LedgerLine line;
            line.date = moves.value(0).toDate();
            if (line.date < from) {
                l.opening += moves.value(5).toDouble() - moves.value(6).toDouble();
                balance = l.opening;
                continue;
            }
            line.document = moves.value(1).toLongLong();
            line.line = moves.value(2).toLongLong();
            line.billCode = moves.value(3).toString().trimmed();
            line.billNum = moves.value(4).toString().trimmed();
            line.receipt = moves.value(5).toDouble();
            line.issue = moves.value(6).toDouble();
            line.period = moves.value(7).toInt();
            line.inOutClass = moves.value(8).toString().trimmed();
            line.operType = moves.value(9).toString().trimmed();
            line.assiReceipt = moves.value(10).toDouble();
            line.assiIssue = moves.value(11).toDouble();
            balance += line.receipt - line.issue;
            line.balance = balance;
            l.lines.push_back(line);
        }
        moves.finish();
        return l;
    }

    // The statement of a ledger's moves: the warehouse, material and end day, twice. Each move
    // with what a ledger's line shows: its period (a correction's the period its day falls in),
    // the document's in/out class and operation and the assistant quantities.
    static const char* ledgerMovesStatement()
    {
        return "SELECT h.BillDate, h.InOutMainID, s.InOutSubID, h.BillCode, h.BillNum, "
               "COALESCE(s.FactReceiptQuan, 0), COALESCE(s.FactIssueQuan, 0), h.kjYear * 100 + h.Period, "
               "h.InOutClassCode, h.OperType, COALESCE(s.AssiReceiptQuan, 0), COALESCE(s.AssiIssueQuan, 0) "
               "FROM Gy_InOutSub s JOIN Gy_InOutMain h ON h.InOutMainID = s.InOutMainID "
               "WHERE h.WhCode = ? AND s.MNumber = ? AND h.BillDate < ? "
               "AND EXISTS (SELECT 1 FROM Kf_NowQuanMove p WHERE p.InOutMainID = h.InOutMainID) "
               "UNION ALL SELECT AdjustTime, 0, AdjustID, '', '', CASE WHEN Quan > 0 THEN Quan ELSE 0 END, "
               "CASE WHEN Quan < 0 THEN -Quan ELSE 0 END, COALESCE((SELECT MAX(k.KjYear * 100 + k.Period) "
               "FROM Gy_kjrlb k WHERE k.qsrq <= AdjustTime), 0), '', '', "
               "CASE WHEN AssiQuan > 0 THEN AssiQuan ELSE 0 END, CASE WHEN AssiQuan < 0 THEN -AssiQuan ELSE 0 END "
               "FROM Kf_NowQuanAdjust WHERE WhCode = ? AND MNumber = ? AND AdjustTime < ? "
               "ORDER BY 1, 2, 3";
    }

    struct ReportRow
    {
        QString material, grade, name, model, unit;
        double opening = 0, receipts = 0, issues = 0;
    };

    // The month's report of `warehouse` per material and grade: the balance before `from`, the
    // receipts and issues up to `to`; a material and grade that neither held nor moved stock
    // gets no row. The moves are summed first and the materials' names joined to the sums, one
    // a row, not to every move.
    std::vector<ReportRow> report(const QString& warehouse, const QDate& from, const QDate& to)
    {
        QSqlQuery& q = prepared(
            report_,
            "SELECT g.MNumber, g.GradeCode, m.MName, m.Model, m.PrimaryUnitName, g.o, g.r, g.i FROM ("
            "SELECT x.MNumber, x.GradeCode, SUM(CASE WHEN x.d < ? THEN x.r - x.i ELSE 0 END) AS o, "
            "SUM(CASE WHEN x.d >= ? THEN x.r ELSE 0 END) AS r, SUM(CASE WHEN x.d >= ? THEN x.i ELSE 0 END) AS i "
            "FROM ("
            "SELECT s.MNumber, COALESCE(s.GradeCode, '') AS GradeCode, h.BillDate AS d, "
            "COALESCE(s.FactReceiptQuan, 0) AS r, COALESCE(s.FactIssueQuan, 0) AS i "
            "FROM Gy_InOutSub s JOIN Gy_InOutMain h ON h.InOutMainID = s.InOutMainID "
            "WHERE h.WhCode = ? AND h.BillDate < ? "
            "AND EXISTS (SELECT 1 FROM Kf_NowQuanMove p WHERE p.InOutMainID = h.InOutMainID) "
            "UNION ALL SELECT MNumber, COALESCE(GradeCode, ''), AdjustTime, "
            "CASE WHEN Quan > 0 THEN Quan ELSE 0 END, CASE WHEN Quan < 0 THEN -Quan ELSE 0 END "
            "FROM Kf_NowQuanAdjust WHERE WhCode = ? AND AdjustTime < ? "
            "UNION ALL SELECT o.MNumber, COALESCE(o.gradecode, ''), NULL, COALESCE(o.Quan, 0), 0 FROM Kf_StartSub o "
            "JOIN KF_StartMain sm ON sm.StartMainId = o.StartMainId WHERE sm.WhCode = ? "
            "AND EXISTS (SELECT 1 FROM Gy_AccInformation WHERE SystemCode = 'KF' AND ItemCode = 'KFStartIntoQuan' "
            "AND ItemValue = '1')) x GROUP BY x.MNumber, x.GradeCode) g "
            "LEFT JOIN Gy_Material m ON m.MNumber = g.MNumber ORDER BY g.MNumber, g.GradeCode");
        const QDate end = to.addDays(1);
        run(q, {from, from, from, warehouse, end, warehouse, end, warehouse});
        std::vector<ReportRow> rows;
        while (q.next()) {
            ReportRow r;
            r.opening = q.value(5).toDouble();
            r.receipts = q.value(6).toDouble();
            r.issues = q.value(7).toDouble();
            if (r.opening == 0 && r.receipts == 0 && r.issues == 0)
                continue;
            r.material = q.value(0).toString().trimmed();
            r.grade = q.value(1).toString().trimmed();
            r.name = q.value(2).toString().trimmed();
            r.model = q.value(3).toString().trimmed();
            r.unit = q.value(4).toString().trimmed();
            rows.push_back(r);
        }
        q.finish();
        return rows;
    }

    struct Balance
    {
        double due = 0, received = 0, discount = 0;
    };

    // What the customer's audited work orders are worth, what was received on them and what
    // a discount settlement wrote off.
    Balance customer(const QString& name)
    {
        Balance b;
        QSqlQuery& orders = prepared(
            orders_,
            "SELECT COALESCE(SUM(yszj), 0), COALESCE(SUM(CASE WHEN ifJZ <> 0 THEN COALESCE(jzje, 0) ELSE 0 END), 0) "
            "FROM YW_printGD WHERE khmc = ? AND COALESCE(TRIM(Checker), '') <> ''");
        run(orders, {name});
        if (orders.next()) {
            b.due = orders.value(0).toDouble();
            b.discount = orders.value(1).toDouble();
        }
        orders.finish();
        QSqlQuery& received = prepared(received_,
                                       "SELECT COALESCE(SUM(m.Dmoney), 0) FROM YW_receiveMeony m "
                                       "JOIN YW_printGD g ON g.scdh = m.gdh WHERE m.skbz = 'scd' AND g.khmc = ? "
                                       "AND COALESCE(TRIM(g.Checker), '') <> ''");
        b.received = sum(received, {name});
        return b;
    }

    // The statement of joinedCustomerSummary(): the customer's name twice.
    static const char* joinedCustomerSummaryStatement()
    {
        return "SELECT g.khmc, SUM(COALESCE(g.yszj, 0)), SUM(COALESCE(r.received, 0)), "
               "SUM(CASE WHEN g.ifJZ <> 0 THEN COALESCE(g.jzje, 0) ELSE 0 END) "
               "FROM YW_printGD g LEFT JOIN (SELECT m.gdh, SUM(COALESCE(m.Dmoney, 0)) AS received "
               "FROM YW_printGD w JOIN YW_receiveMeony m ON m.gdh = w.scdh WHERE w.khmc = ? AND m.skbz = 'scd' "
               "GROUP BY m.gdh) r ON r.gdh = g.scdh WHERE g.khmc = ? AND COALESCE(TRIM(g.Checker), '') <> '' "
               "GROUP BY g.khmc";
    }
    // The statement of customerSummary(): the customer's name.
    static const char* customerSummaryStatement()
    {
        return "SELECT khmc, SUM(COALESCE(yszj, 0)), SUM(COALESCE(received, 0)), SUM(discount) "
               "FROM (SELECT khmc, yszj, CASE WHEN ifJZ <> 0 THEN COALESCE(jzje, 0) ELSE 0 END AS discount, "
               "(SELECT SUM(COALESCE(m.Dmoney, 0)) FROM YW_receiveMeony m WHERE m.gdh = g.scdh AND m.skbz = 'scd') "
               "AS received FROM YW_printGD g WHERE khmc = ? AND COALESCE(TRIM(Checker), '') <> '') w GROUP BY khmc";
    }

    struct CustomerSummary
    {
        int rows = 0;   // one when the customer has audited work orders, else none
        QString name;
        double due = 0, received = 0, open = 0, discount = 0;
    };

    // The business summary's row of one customer: what the customer's audited work orders are
    // worth, what was received on them, what a discount settlement wrote off and what is still
    // owed. The customer's work orders (by the index on the customer), each with the sum of its
    // receipts (by the index on the receipts' work order), added up by the engine; what is owed
    // follows from the three sums.
    CustomerSummary customerSummary(const QString& name)
    {
        return customerRow(prepared(summary_, customerSummaryStatement()), {name});
    }

    // The same row from one statement that joins the customer's work orders to their receipts
    // grouped by work order.
    CustomerSummary joinedCustomerSummary(const QString& name)
    {
        return customerRow(prepared(joined_, joinedCustomerSummaryStatement()), {name, name});
    }

private:
    QSqlQuery& prepared(std::unique_ptr<QSqlQuery>& q, const char* sql)
    {
        if (!q) {
            q = std::make_unique<QSqlQuery>(db_);
            q->setForwardOnly(true);
            if (!q->prepare(QString::fromUtf8(sql)))
                throw DbError(DbError::Other, QString::fromUtf8(sql));
        }
        return *q;
    }
    static void run(QSqlQuery& q, const QVariantList& values)
    {
        for (int i = 0; i < values.size(); ++i)
            q.bindValue(i, values.at(i));
        if (!q.exec())
            throw DbError(DbError::Other, q.lastQuery());
    }
    // A customer's row read from `q` run with `values`: name, due, received, discount.
    static CustomerSummary customerRow(QSqlQuery& q, const QVariantList& values)
    {
        run(q, values);
        CustomerSummary s;
        while (q.next()) {
            ++s.rows;
            s.name = q.value(0).toString().trimmed();
            s.due = q.value(1).toDouble();
            s.received = q.value(2).toDouble();
            s.discount = q.value(3).toDouble();
            s.open = s.due - s.received - s.discount;
        }
        q.finish();
        return s;
    }
    static double sum(QSqlQuery& q, const QVariantList& values)
    {
        run(q, values);
        const double v = q.next() ? q.value(0).toDouble() : 0;
        q.finish();
        return v;
    }

    QSqlDatabase db_;
    std::unique_ptr<QSqlQuery> names_, opening_, moves_, report_, orders_, received_, summary_, joined_;
};

}   // namespace qorv::bench
