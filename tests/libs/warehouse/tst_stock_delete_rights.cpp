// The server's delete of the stock documents (xt_delete_stock_rows) lets an operator's own login
// delete a document of a bill code, or write its lines anew, only with a right it lists for that
// code: a right of the kind's own windows and lists, for a document of his warehouses, or of a
// window of another kind that deletes the documents it made, wherever they lie. Every window and
// list that deletes or rewrites stock documents is held here to those lists, with the right its
// own options check before the delete, so that a window whose right a list lacks (its clerks
// refused by the server at every delete) fails here; and every right the lists give is one a
// window of that code deletes with, so that none is left behind once its window has gone.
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
#include "database/server/stock_delete_guards.h"
#include "libs/warehouse/lists/material_receipt_lists.h"
#include "libs/warehouse/lists/receipt_lists.h"
#include "libs/warehouse/lists/stock_lists.h"
#include "libs/warehouse/opening/opening_forms.h"
#include "libs/warehouse/opening/opening_lists.h"
#include "libs/warehouse/receipts/product_receipt_form.h"
#include "libs/warehouse/settlement/settlement_bills.h"
#include "tests/libs/warehouse/stock_store_windows.h"

#include <QTest>

#include <algorithm>
#include <vector>

using namespace qorv;
using namespace qorv::stockvale;

namespace {

// A window, the bill code of the documents it deletes or rewrites, the right it checks first,
// and whether it offers only the operator's warehouses (the kind's own windows) or deletes what
// it made wherever that lies.
struct Deleter
{
    QString window, billCode, right;
    bool ownKind;
};

QString deleteRight(const DocumentFormOptions& o)
{
    return o.deleteRightKey.isEmpty() ? o.editRightKey : o.deleteRightKey;
}

Deleter ofKind(const char* window, const StockStoreFormKind& k)
{
    return {QLatin1String(window), k.policy->billCode, deleteRight(k.options), true};
}

Deleter ofList(const char* window, const StockPolicy& kind, const DocumentListOptions& o)
{
    return {QLatin1String(window), kind.billCode, o.deleteRight.isEmpty() ? o.editRight : o.deleteRight, true};
}

Deleter made(const char* window, const StockPolicy& kind, const QString& right)
{
    return {QLatin1String(window), kind.billCode, right, false};
}

std::vector<Deleter> deleters()
{
    // Each window on the stock store deletes and rewrites its own kind's documents, and its list
    // deletes them.
    std::vector<Deleter> d;
    for (const test::StockStoreWindow& s : test::stockStoreWindows())
        d.push_back(ofKind(s.window, s.kind));
    d.insert(
        d.end(),
        {
            ofList("purchase receipts' list", purchaseReceiptPolicy(), stockInListOptions()),
            ofList("material receipts' list", materialReceiptPolicy(), mateInListOptions()),
            ofList("material issues' list", materialIssuePolicy(), mateOutListOptions()),
            ofList("finished-goods issues' list", *KF_FrmSellOut::sellOutKind().policy, sellOutListOptions()),
            ofList("other receipts' list", otherReceiptPolicy(), otherInListOptions()),
            ofList("other issues' list", otherIssuePolicy(), otherOutListOptions()),
            ofList("product receipts' list", *KF_FrmProductIn::productReceiptKind().policy, productInListOptions()),
            ofList("consignment receipts' list", *Kf_Consignment::consignmentKind().policy, consignmentListOptions()),
            ofList("opening purchase receipts' list", *KF_FrmStartStockIn::openingReceiptKind().policy,
                   openingReceiptListOptions()),
            // (The material issue's unaudit deletes what was bought for it directly inside the
            // owner's function, which asks the issue's audit right itself.)
            // The transfer's delete (the window's and the list's) deletes its issue and receipt (its
            // audit writes them and its unaudit deletes them inside the owner's functions, which ask
            // the audit right themselves); the undo of a count's posting its shortage and surplus.
            made("transfer's issue, deleted", transferIssuePolicy(), deleteRight(KF_FrmDBD::transferOptions())),
            made("transfer's receipt, deleted", transferReceiptPolicy(), deleteRight(KF_FrmDBD::transferOptions())),
            made("transfers' list", transferIssuePolicy(), transferListOptions().editRight),
            made("transfers' list, receipt", transferReceiptPolicy(), transferListOptions().editRight),
            made("count's shortage", otherIssuePolicy(), KF_FrmPDD::countOptions().checkRightKey),
            made("count's surplus", otherReceiptPolicy(), KF_FrmPDD::countOptions().checkRightKey),
            // The settlement bill's delete takes its material receipts and the red copies it made of
            // settled purchase and opening purchase receipts; the settlement's own receipt window,
            // which checks no right, is reached through its list's key.
            made("settlement bill", settlementReceiptPolicy(), billListOptions().editRight),
            made("settlement bill's red copy", purchaseReceiptPolicy(), billListOptions().editRight),
            made("settlement bill's red opening copy", *KF_FrmStartStockIn::openingReceiptKind().policy,
                 billListOptions().editRight),
            made("settlement's receipt", settlementReceiptPolicy(), QStringLiteral("Kf_BalanceMateIn")),
        });
    return d;
}

const std::vector<std::pair<QString, QStringList>>& rightsOf(bool ownKind)
{
    return ownKind ? server::stockDeleteRights() : server::madeDocumentDeleteRights();
}

// Whether `rights` names `right`, as the server compares them (without regard to case).
bool names(const QStringList& rights, const QString& right) { return rights.contains(right, Qt::CaseInsensitive); }

}   // namespace

class TstStockDeleteRights : public QObject
{
    Q_OBJECT

private slots:
    void windowsRightIsGuarded_data()
    {
        QTest::addColumn<QString>("billCode");
        QTest::addColumn<QString>("right");
        QTest::addColumn<bool>("ownKind");
        for (const Deleter& d : deleters())
            QTest::newRow(qPrintable(d.window)) << d.billCode << d.right << d.ownKind;
    }

    // The server lets the window's clerks delete: its right is listed for its bill code, among
    // the rights of the kind's own windows or of the windows that made the documents.
    void windowsRightIsGuarded()
    {
        QFETCH(QString, billCode);
        QFETCH(QString, right);
        QFETCH(bool, ownKind);
        QVERIFY2(!right.isEmpty(), "the window deletes with no right of its own");
        const auto& map = rightsOf(ownKind);
        const auto row = std::find_if(map.begin(), map.end(), [&](const auto& r) { return r.first == billCode; });
        QVERIFY2(row != map.end(), qPrintable(QStringLiteral("bill code %1 is not guarded").arg(billCode)));
        QVERIFY2(names(row->second, right),
                 qPrintable(QStringLiteral("%1 does not delete bill code %2 on the server").arg(right, billCode)));
    }

    // Every right the lists give belongs to a window that deletes that bill code with it.
    void everyGuardedRightHasItsWindow()
    {
        const std::vector<Deleter> known = deleters();
        for (const bool ownKind : {true, false})
            for (const auto& entry : rightsOf(ownKind))
                for (const QString& right : entry.second) {
                    const QString& code = entry.first;
                    const bool held = std::any_of(known.begin(), known.end(), [&](const Deleter& d) {
                        return d.ownKind == ownKind && d.billCode == code && names({d.right}, right);
                    });
                    QVERIFY2(held,
                             qPrintable(QStringLiteral("no window deletes bill code %1 with %2").arg(code, right)));
                }
    }
};

QTEST_GUILESS_MAIN(TstStockDeleteRights)
#include "tst_stock_delete_rights.moc"
