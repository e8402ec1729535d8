// The server's audit guard of the stock documents lets an operator's own login mark, unmark,
// insert audited or delete audited a document of a bill code only with a right the guard lists
// for that code. Every window that audits stock documents is held here to that list, with the
// right its own options check, so that a window whose right the list lacks (its clerks refused
// by the server at every audit) fails here; and every right the list gives is one a window of
// that code audits with, so that none is left behind once its window has gone. The audited
// document's guards name their rights as the tree's keys.
#include "common/documents/shipping/finished_goods_issue.h"
#include "common/documents/stock/material_receipt.h"
#include "common/documents/stock/opening_documents.h"
#include "common/documents/stock/other_stock.h"
#include "common/documents/stock/stock_store.h"
#include "common/documents/stock/stock_transfer.h"
#include "common/windows/stockforms/kf_frm_dbd.h"
#include "common/windows/stockforms/kf_frm_mate_in.h"
#include "common/windows/stockforms/kf_frm_mate_out.h"
#include "common/windows/stockforms/kf_frm_other_stock.h"
#include "common/windows/stockforms/kf_frm_pdd.h"
#include "common/windows/stockforms/kf_frm_sell_out.h"
#include "common/windows/stockforms/kf_frm_stock_in.h"
#include "database/account/function_tree.h"
#include "database/server/audited_document_guards.h"
#include "database/server/stock_guards.h"
#include "libs/warehouse/opening/opening_forms.h"
#include "libs/warehouse/receipts/product_receipt_form.h"
#include "tests/libs/warehouse/stock_store_windows.h"

#include <QTest>

#include <vector>

using namespace qorv;
using namespace qorv::stockvale;

namespace {

// A window, the bill code of the documents whose audit mark it writes, and the right it checks.
struct Writer
{
    QString window, billCode, right;
};

Writer ofKind(const char* window, const StockStoreFormKind& k)
{
    return {QLatin1String(window), k.policy->billCode, k.options.checkRightKey};
}

std::vector<Writer> writers()
{
    // Each window on the stock store, its own kind's documents.
    std::vector<Writer> w;
    for (const test::StockStoreWindow& s : test::stockStoreWindows())
        w.push_back(ofKind(s.window, s.kind));
    w.insert(
        w.end(),
        {
            // The material issue's audit receives what was bought for it directly.
            {QStringLiteral("material issue's purchase receipt"), purchaseReceiptPolicy().billCode,
             KF_FrmMateOut::issueKind().options.checkRightKey},
            // The transfer's audit writes its issue and receipt; the count's posting its shortage
            // and surplus.
            {QStringLiteral("transfer's issue"), transferIssuePolicy().billCode,
             KF_FrmDBD::transferOptions().checkRightKey},
            {QStringLiteral("transfer's receipt"), transferReceiptPolicy().billCode,
             KF_FrmDBD::transferOptions().checkRightKey},
            {QStringLiteral("count's shortage"), otherIssuePolicy().billCode, KF_FrmPDD::countOptions().checkRightKey},
            {QStringLiteral("count's surplus"), otherReceiptPolicy().billCode, KF_FrmPDD::countOptions().checkRightKey},
            // The settlements write material receipts, and the settlement bill's delete takes them
            // with it; the settlement windows and the bill's list are reached through their keys.
            {QStringLiteral("settlement bill"), settlementReceiptPolicy().billCode, QStringLiteral("Kf_BanlanceList")},
            {QStringLiteral("automatic settlement"), settlementReceiptPolicy().billCode,
             QStringLiteral("Kf_AutoBanlance")},
            {QStringLiteral("manual settlement"), settlementReceiptPolicy().billCode, QStringLiteral("Kf_HandBalance")},
            {QStringLiteral("settlement's receipts list"), settlementReceiptPolicy().billCode,
             QStringLiteral("Kf_BalanceMateIn")},
            // The charge-only settlement writes an audited red copy of each purchase or opening
            // receipt it settles; the bill's delete takes the copies back.
            {QStringLiteral("charge-only settlement's red purchase receipt"), purchaseReceiptPolicy().billCode,
             QStringLiteral("Kf_HandBalance")},
            {QStringLiteral("charge-only settlement's red opening receipt"), openingReceiptPolicy().billCode,
             QStringLiteral("Kf_HandBalance")},
            {QStringLiteral("settlement bill's red purchase receipt"), purchaseReceiptPolicy().billCode,
             QStringLiteral("Kf_BanlanceList")},
            {QStringLiteral("settlement bill's red opening receipt"), openingReceiptPolicy().billCode,
             QStringLiteral("Kf_BanlanceList")},
        });
    return w;
}

const QStringList* guardedRights(const QString& billCode)
{
    for (const auto& [code, rights] : server::stockAuditRights())
        if (code == billCode)
            return &rights;
    return nullptr;
}

}   // namespace

class TstStockAuditRights : public QObject
{
    Q_OBJECT

private slots:
    void windowsRightIsGuarded_data()
    {
        QTest::addColumn<QString>("billCode");
        QTest::addColumn<QString>("right");
        for (const Writer& w : writers())
            QTest::newRow(qPrintable(w.window)) << w.billCode << w.right;
    }

    // The server lets the window's clerks audit: its right is listed for its bill code.
    void windowsRightIsGuarded()
    {
        QFETCH(QString, billCode);
        QFETCH(QString, right);
        QVERIFY2(!right.isEmpty(), "the window audits with no right of its own");
        const QStringList* rights = guardedRights(billCode);
        QVERIFY2(rights, qPrintable(QStringLiteral("bill code %1 is not guarded").arg(billCode)));
        QVERIFY2(rights->contains(right),
                 qPrintable(QStringLiteral("%1 does not audit bill code %2 on the server").arg(right, billCode)));
    }

    // Every right the guard gives belongs to a window that audits that bill code with it.
    void everyGuardedRightHasItsWindow()
    {
        const std::vector<Writer> known = writers();
        for (const auto& entry : server::stockAuditRights()) {
            const QString code = entry.first;
            for (const QString& right : entry.second) {
                const bool held = std::any_of(known.begin(), known.end(),
                                              [&](const Writer& w) { return w.billCode == code && w.right == right; });
                QVERIFY2(held, qPrintable(QStringLiteral("no window audits bill code %1 with %2").arg(code, right)));
            }
        }
    }

    // The transfer's audit mark is the transfer window's audit right's on the server, and the
    // writes the guards let through on an audited document name rights the shell's tree holds
    // (a misspelt key would refuse its window's clerks at every payment or settlement).
    void auditedDocumentRightsAreTheWindows()
    {
        QCOMPARE(server::transferAuditRights(), QStringList {KF_FrmDBD::transferOptions().checkRightKey});
        QStringList keys;
        for (const account::FunctionRow& r : account::functionRows())
            keys << QString::fromLatin1(r.gnsy);
        for (const auto* writes : {&server::auditedHeaderWrites(), &server::auditedLineWrites()})
            for (const auto& [column, rights] : *writes) {
                QVERIFY2(!rights.isEmpty(), qPrintable(column));
                for (const QString& right : rights)
                    QVERIFY2(keys.contains(right), qPrintable(QStringLiteral("%1: no key %2").arg(column, right)));
            }
    }
};

QTEST_GUILESS_MAIN(TstStockAuditRights)
#include "tst_stock_audit_rights.moc"
