#pragma once

// A plain automatic settlement for a benchmark to time beside the suite's run: what a careful
// engineer writes against the same tables, with statements of its own, for the books the
// settlement benches fill (every warehouse's material receipts off, no receipt line marked for
// costing). It reads and writes the same rows as the suite's run with no conditions, takes the
// same locks and runs the settlement in one transaction:
//   - before the transaction: whether an audited purchase receipt line waits, the option of the
//     material receipts (refused when on: this program writes none), the open invoices counted
//     and as many ids of the settlement's bill type taken in a short transaction of their own
//     (so that the run holds no rule of Gy_BillNumber while it runs);
//   - in the transaction: the settlement writers' lock, the open invoice lines, the receipt
//     lines that wait for settlement (every open purchase and opening purchase line of a
//     warehouse open for costing, matched in memory: no plan of the engine can pair them), the
//     lines paired by project, supplier, material and quantity, the oldest receipt line first;
//     then per invoice with every line paired: its header locked and its lines read again
//     under the lock (a line changed since skips the invoice), the receipts' headers locked in id
//     order, the settlement's header under the next number, its lines, relations and guard rows,
//     and each receipt line credited only while its open quantity is the one paired (else the
//     run fails); after the thousandth settlement the headers' statistics brought up to date
//     (the check of each settlement line's key on its header is planned once a session: planned
//     on the statistics of an account set that held no settlement, PostgreSQL reads every header
//     written so far for each line); the numbers' counter advanced once by the settlements
//     written;
//   - after it: the ids not used given back while no other draw of the type came after them.
//
//   const bench::PlainSettlement::Result r = bench::PlainSettlement(c, login).run();
//
// Header-only.

#include "platform/db/bound_values.h"
#include "platform/db/connection.h"
#include "platform/db/db_error.h"
#include "platform/db/record_set.h"
#include "platform/db/statistics.h"
#include "platform/db/transaction.h"

#include <QDate>
#include <QHash>
#include <QString>
#include <QVariant>
#include <QVector>

#include <algorithm>
#include <cmath>
#include <tuple>
#include <vector>

namespace qorv::bench {

class PlainSettlement
{
public:
    struct Login
    {
        QString operatorName;
        QDate date;
        int year = 0, period = 0;
    };
    struct Result
    {
        bool ok = false;
        qint64 settlements = 0;
    };

    PlainSettlement(Connection& c, Login login) : c_(c), login_(std::move(login)) { }

    Result run()
    {
        Result out;
        if (!c_.scalar("SELECT 1 FROM Gy_InOutMain h JOIN Gy_InOutSub s ON s.InOutMainID = h.InOutMainID "
                       "WHERE s.BalanceDate IS NULL AND TRIM(COALESCE(h.KFChecker, '')) <> '' "
                       "AND h.BillCode IN ('1201', '1211') LIMIT 1")
                 .isValid())
            return out;
        if (c_.scalar("SELECT ItemValue FROM Gy_AccInformation WHERE SystemCode = 'chhs' "
                      "AND ItemCode = 'Chhs_ClrkdKfsc'")
                .toString()
                .trimmed()
            == QLatin1String("1"))
            throw DbError(DbError::Other, QStringLiteral("the plain settlement writes no material receipts"));
        const qint64 invoices =
            c_.scalar(QStringLiteral("SELECT COUNT(DISTINCT i.InvoiceMainID) ") + openInvoiceLines()).toLongLong();
        takeIds(invoices);
        {
            Transaction tx(c_);
            c_.lockName(QStringLiteral("settlement writers"));
            readInvoiceLines();
            readReceiptLines();
            for (qsizetype from = 0; from < lines_.size();) {
                qsizetype to = from;
                while (to < lines_.size() && lines_.at(to).invoice == lines_.at(from).invoice)
                    ++to;
                if (settleInvoice(from, to) && ++out.settlements == settlementsBeforeStatistics)
                    refreshStatistics(c_, {QStringLiteral("Kf_BalanceMain")});
                from = to;
            }
            advanceNumbers(out.settlements);
            tx.commit();
        }
        giveBackIds(invoices - out.settlements);
        out.ok = true;
        return out;
    }

private:
    static constexpr qint64 settlementsBeforeStatistics = 1000;

    // Project, supplier and material, trimmed, and the quantity in millionths.
    using Key = QString;

    struct InvoiceLine
    {
        qint64 invoice = 0, line = 0;
        double quantity = 0;
        int receipt = -1;   // the receipt line paired, an index into receipts_
    };
    struct ReceiptLine
    {
        qint64 document = 0, line = 0;
        double open = 0, evaluation = 0, emoney = 0;
        bool used = false;
    };

    static QString openInvoiceLines()
    {
        return QStringLiteral("FROM Cg_InvoiceMain i JOIN Cg_InvoiceSub s ON s.InvoiceMainID = i.InvoiceMainID "
                              "JOIN Gy_Material m ON m.MNumber = s.MNumber WHERE i.BanlanceDate IS NULL "
                              "AND NOT EXISTS (SELECT 1 FROM Kf_BalanceInvoiceLine b WHERE b.InvoiceMainID = "
                              "s.InvoiceMainID AND b.InvoiceSubID = s.InvoiceSubID)");
    }

    static double stockQuantity(const Row& r, int at)
    {
        const auto factor = [&](int i) { return r.isNull(i) || r.toDouble(i) == 0 ? 1.0 : r.toDouble(i); };
        return (r.toDouble(at) - r.toDouble(at + 1) - r.toDouble(at + 2)) * (factor(at + 3) / factor(at + 4));
    }

    static Key keyOf(const QString& project, const QString& supplier, const QString& material, double quantity)
    {
        return project.trimmed() + QChar(0x1f) + supplier.trimmed() + QChar(0x1f) + material.trimmed() + QChar(0x1f)
            + QString::number(std::llround(quantity * 1e6));
    }

    void readInvoiceLines()
    {
        c_.eachRow(QStringLiteral("SELECT i.InvoiceMainID, s.InvoiceSubID, i.ProjectCode, i.SupplierCode, s.MNumber, "
                                  "s.Quantity, s.InreasonWasteQuan, s.NotinreasonWasteQuan, m.purinvcon1, "
                                  "m.purinvcon2 ")
                       + openInvoiceLines() + QStringLiteral(" ORDER BY i.InvoiceMainID, s.InvoiceSubID"),
                   {}, [&](const Row& r) {
                       InvoiceLine l;
                       l.invoice = r.toInt64(0);
                       l.line = r.toInt64(1);
                       l.quantity = stockQuantity(r, 5);
                       keys_.push_back(keyOf(r.string(2), r.string(3), r.string(4), l.quantity));
                       lines_ << l;
                   });
    }

    // The waiting receipt lines of the invoice lines' keys, the oldest first under each key.
    void readReceiptLines()
    {
        for (const Key& k : keys_)
            byKey_[k];
        struct Read
        {
            ReceiptLine line;
            Key key;
        };
        std::vector<Read> read;
        c_.eachRow("SELECT h.InOutMainID, s.InOutSubID, h.PrjCode, h.SupplierCode, s.MNumber, s.FactReceiptQuan, "
                   "s.BalanceQuan, s.EvaluationMoney, s.EMoney FROM Gy_InOutMain h JOIN Gy_InOutSub s "
                   "ON s.InOutMainID = h.InOutMainID JOIN Gy_Warehouse w ON w.WhCode = h.WhCode "
                   "WHERE w.EndDealFlagChhs = 0 AND h.BillCode IN ('1201', '1211') "
                   "AND (s.BalanceDate IS NULL OR s.BalanceQuan IS NOT NULL) "
                   "AND COALESCE(s.FactReceiptQuan, 0) - COALESCE(s.BalanceQuan, 0) <> 0",
                   {}, [&](const Row& r) {
                       ReceiptLine l;
                       l.open = r.toDouble(5) - r.toDouble(6);
                       Key key = keyOf(r.string(2), r.string(3), r.string(4), l.open);
                       if (!byKey_.contains(key))
                           return;
                       l.document = r.toInt64(0);
                       l.line = r.toInt64(1);
                       l.evaluation = r.toDouble(7);
                       l.emoney = r.toDouble(8);
                       read.push_back({l, std::move(key)});
                   });
        std::sort(read.begin(), read.end(), [](const Read& a, const Read& b) {
            return std::tie(a.line.document, a.line.line) < std::tie(b.line.document, b.line.line);
        });
        for (const Read& r : read) {
            byKey_[r.key] << int(receipts_.size());
            receipts_ << r.line;
        }
    }

    // Each line of lines_[from, to) paired with the first receipt line of its key that no
    // invoice settled before and no earlier line of its invoice took; false when one finds none.
    bool pair(qsizetype from, qsizetype to)
    {
        bool all = true;
        for (qsizetype i = from; i < to; ++i) {
            lines_[i].receipt = -1;
            for (int idx : byKey_.value(keys_.at(std::size_t(i)))) {
                bool taken = receipts_.at(idx).used;
                for (qsizetype j = from; j < i && !taken; ++j)
                    taken = lines_.at(j).receipt == idx;
                if (!taken) {
                    lines_[i].receipt = idx;
                    break;
                }
            }
            all = all && lines_.at(i).receipt >= 0;
        }
        return all;
    }

    // Settles the invoice of lines_[from, to) when each of its lines, read again under its
    // header's lock, has its pair of that quantity.
    bool settleInvoice(qsizetype from, qsizetype to)
    {
        const qint64 invoice = lines_.at(from).invoice;
        if (!pair(from, to))
            return false;
        const RecordSet head = c_.lockForUpdate("SELECT ProjectCode, SupplierCode, DeptCode, PersonCode "
                                                "FROM Cg_InvoiceMain WHERE InvoiceMainID = ? AND BanlanceDate IS NULL",
                                                {invoice});
        if (head.isEmpty())
            return false;
        const QString project = head.first().string(0).trimmed();
        struct Line
        {
            qint64 line;
            QString material;
            double quantity, price, money, tax, total;
            int receipt;
        };
        QVector<Line> settled;
        bool complete = true;
        c_.eachRow("SELECT s.InvoiceSubID, s.MNumber, s.Quantity, s.InreasonWasteQuan, s.NotinreasonWasteQuan, "
                   "m.purinvcon1, m.purinvcon2, s.NotinreasonWasteMoney, s.MoneyBb, s.TaxMoneyBb, s.TotalMoneyBb "
                   "FROM Cg_InvoiceSub s JOIN Gy_Material m ON m.MNumber = s.MNumber WHERE s.InvoiceMainID = ? "
                   "ORDER BY s.InvoiceSubID",
                   {invoice}, [&](const Row& r) {
                       const qsizetype at = from + settled.size();
                       if (at >= to || lines_.at(at).line != r.toInt64(0)) {
                           complete = false;
                           return;
                       }
                       const ReceiptLine& receipt = receipts_.at(lines_.at(at).receipt);
                       const double q = stockQuantity(r, 2);
                       if (std::fabs(q - receipt.open) >= 0.000001) {
                           complete = false;
                           return;
                       }
                       const double money = project.isEmpty() ? r.toDouble(8) : r.toDouble(10);
                       const double tax = r.toDouble(9);
                       settled << Line {r.toInt64(0),
                                        r.string(1).trimmed(),
                                        q,
                                        q == 0 ? 0 : (money - r.toDouble(7)) / q,
                                        money,
                                        tax,
                                        project.isEmpty() ? money + tax : money,
                                        lines_.at(at).receipt};
                   });
        if (!complete || settled.size() != to - from)
            return false;
        QVector<qint64> documents;
        for (const Line& l : settled)
            documents << receipts_.at(l.receipt).document;
        std::sort(documents.begin(), documents.end());
        documents.erase(std::unique(documents.begin(), documents.end()), documents.end());
        QVariantList ids;
        for (qint64 d : documents)
            ids << d;
        if (c_.lockForUpdate(QStringLiteral("SELECT InOutMainID FROM Gy_InOutMain WHERE InOutMainID IN (%1) "
                                            "ORDER BY InOutMainID")
                                 .arg(placeholders(int(ids.size()))),
                             ids)
                .count()
            != ids.size())
            throw DbError(DbError::Other, QStringLiteral("a receipt went while the plain settlement ran"));
        const Row& h = head.first();
        const qint64 id = nextId_++;
        c_.exec("INSERT INTO Kf_BalanceMain (BalanceMainId, BillNum, BillCode, PrjCode, SupplierCode, OperType, "
                "DeptCode, PersonCode, Maker, BillDate, KjYear, Period, BanlType, RkdFlag, Checker) "
                "VALUES (?, ?, '1210', ?, ?, '库房结算', ?, ?, ?, ?, ?, ?, 1, NULL, '')",
                {id, nextNumber(), orNull(project), orNull(h.string(1)), orNull(h.string(2)), orNull(h.string(3)),
                 login_.operatorName, login_.date, login_.year, login_.period});
        for (const Line& l : settled) {
            ReceiptLine& receipt = receipts_[l.receipt];
            c_.exec("INSERT INTO Kf_BalanceSub (BalanceMainId, BalanceSubId, MNumber, Quan, Price, EMoney, TaxMoney, "
                    "TotalMoney) VALUES (?, ?, ?, ?, ?, ?, ?, ?)",
                    {id, l.line, l.material, l.quantity, l.price, l.money, l.tax, l.total});
            c_.exec(
                "INSERT INTO Kf_BalanceRelation (BalanceMainID, InvoiceMainID, InvoiceSubID, InOutMainID, "
                "InOutSubID, NowBalanceQuan, BalanceQuan, EvaluationMoney, EMoney) VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?)",
                {id, invoice, l.line, receipt.document, receipt.line, l.quantity, l.quantity, receipt.evaluation,
                 receipt.emoney});
            c_.exec("INSERT INTO Kf_BalanceInvoiceLine (InvoiceMainID, InvoiceSubID, BalanceMainId) VALUES (?, ?, ?)",
                    {invoice, l.line, id});
            if (c_.exec("UPDATE Gy_InOutSub SET NowBalanceQuan = ?, BalanceQuan = COALESCE(BalanceQuan, 0) + ? "
                        "WHERE InOutMainID = ? AND InOutSubID = ? "
                        "AND ABS(COALESCE(FactReceiptQuan, 0) - COALESCE(BalanceQuan, 0) - ?) < 0.000001",
                        {l.quantity, l.quantity, receipt.document, receipt.line, receipt.open})
                != 1)
                throw DbError(DbError::Other, QStringLiteral("a receipt line changed while the plain settlement ran"));
            receipt.used = true;
        }
        return true;
    }

    // The ids of the settlement's bill type: every rule of the type advanced by `count`.
    void takeIds(qint64 count)
    {
        Transaction tx(c_);
        type_ = c_.scalar("SELECT TRIM(COALESCE(BillType, '')) FROM Gy_BillNumber WHERE BillCode = '1210'").toString();
        c_.exec("UPDATE Gy_BillNumber SET IDNow = IDNow + ? WHERE TRIM(COALESCE(BillType, '')) = ?", {count, type_});
        nextId_ = c_.scalar("SELECT IDNow FROM Gy_BillNumber WHERE BillCode = '1210'").toLongLong() - count;
        end_ = nextId_ + count;
        tx.commit();
    }

    void giveBackIds(qint64 unused)
    {
        if (unused <= 0)
            return;
        Transaction tx(c_);
        c_.exec("UPDATE Gy_BillNumber SET IDNow = IDNow - ? WHERE TRIM(COALESCE(BillType, '')) = ? "
                "AND (SELECT IDNow FROM Gy_BillNumber WHERE BillCode = '1210') = ?",
                {unused, type_, end_});
        tx.commit();
    }

    // The settlement's numbers: the rule's prefix and its serial filled with zeros to its length
    // (the rule of the template; another is refused), the serials from the counter's next one.
    QString nextNumber()
    {
        if (prefix_.isNull()) {
            const RecordSet rule =
                c_.query("SELECT BillCodeMode, Profix, Glida, CodeLen FROM Gy_BillNumber WHERE BillCode = '1210'");
            if (rule.isEmpty() || rule.first().toInt(0) != 0 || rule.first().toInt(2) != 0)
                throw DbError(DbError::Other, QStringLiteral("the plain settlement numbers by a plain serial only"));
            prefix_ = rule.first().string(1).trimmed();
            length_ = rule.first().toInt(3);
            // The counter row locked from the first number on, as a draw would lock it.
            const RecordSet now = c_.lockForUpdate("SELECT NowNumber FROM Gy_Maxnum WHERE BillCode = '1210'");
            hadCounter_ = !now.isEmpty();
            firstSerial_ = serial_ = hadCounter_ ? now.first().toInt64(0) : 1;
        }
        const QString s = QString::number(serial_++);
        return prefix_ + s.rightJustified(length_, QLatin1Char('0'));
    }

    void advanceNumbers(qint64 settlements)
    {
        if (settlements == 0)
            return;
        if (hadCounter_)
            c_.exec("UPDATE Gy_Maxnum SET NowNumber = NowNumber + ? WHERE BillCode = '1210'", {settlements});
        else
            c_.exec("INSERT INTO Gy_Maxnum (BillCode, NowNumber) VALUES ('1210', ?)", {firstSerial_ + settlements});
    }

    Connection& c_;
    Login login_;
    QVector<InvoiceLine> lines_;
    std::vector<Key> keys_;   // of lines_, by index
    QVector<ReceiptLine> receipts_;
    QHash<Key, QVector<int>> byKey_;   // receipts_ of each key, the oldest first
    QString type_, prefix_;
    int length_ = 0;
    bool hadCounter_ = false;
    qint64 nextId_ = 0, end_ = 0, serial_ = 0, firstSerial_ = 0;
};

}   // namespace qorv::bench
