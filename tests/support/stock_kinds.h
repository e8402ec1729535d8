#pragma once

// The main kinds of stock document as their windows make them, for the tests that save and audit
// one of each through its window as the operator's own login: a purchase receipt, a material
// issue, an other receipt and issue, a transfer and a count. The account set they stand on holds
// warehouses 01 and 02 (the transfer's), the receipt and issue classes 21 and Q9, the material M1
// with 10 of it in warehouse 01. Header only; for tests that link common_stockforms and
// Qt6::Widgets.
//
//   const test::Kind& k = test::stockKinds().value("transfer");
//   auto f = k.open(*frame);
//   k.fill(*f, f->lines().fixedRows());
//   test::pressSaying(*f, "bc", {test::kSaved});
//   k.audit(*f);

#include <QHash>
#include <QString>
#include <QStringList>
#include <QTest>

#include <functional>
#include <memory>

#include "common/forms/frame/library_frame.h"
#include "common/windows/stockforms/kf_frm_dbd.h"
#include "common/windows/stockforms/kf_frm_mate_out.h"
#include "common/windows/stockforms/kf_frm_other_stock.h"
#include "common/windows/stockforms/kf_frm_pdd.h"
#include "common/windows/stockforms/kf_frm_stock_in.h"
#include "platform/dialogs/dialog_test.h"
#include "tests/support/entry_form.h"

namespace qorv::test {

inline const QString kSaved = QStringLiteral("单据保存完毕! 单据号:");

// One kind of document as its window makes it: the function key of the tree (the role's
// rights are it, its "_edit" and `auditRight`), the window, what the clerk types before the
// save and presses after it, and what the books then read.
struct Kind
{
    QString function, auditRight;
    std::function<std::unique_ptr<DocumentEntryForm>(LibraryFrame&)> open;
    std::function<void(DocumentEntryForm&, int row)> fill;
    // After the save: the audit as the clerk gives it (the count: activated and posted).
    std::function<void(DocumentEntryForm&)> audit;
    QString saveFailed;   // the window's own text for a failed save
    // Counted before and after: the kind's stored documents, and what the audit changed.
    const char* stored;
    const char* audited;
    double auditedValue;
};

template <class Form> inline std::function<std::unique_ptr<DocumentEntryForm>(LibraryFrame&)> opener()
{
    return [](LibraryFrame& frame) -> std::unique_ptr<DocumentEntryForm> {
        return test::openEntryForm<Form>(frame, 1100, 600);
    };
}

inline void pressSaying(DocumentEntryForm& f, const char* key, const QStringList& messages)
{
    TestDialogScript script;
    for (const QString& m : messages)
        script.message(m);
    QVERIFY2(f.press(QString::fromLatin1(key)), key);
    QVERIFY2(script.finished(), qPrintable(script.report()));
}

inline void auditKey(DocumentEntryForm& f) { pressSaying(f, "shsh", {}); }

inline const char* const kStockOfM1 =
    "SELECT COALESCE(SUM(EndQuan), 0) FROM Kf_NowQuan WHERE MNumber = 'M1' AND WhCode = '01'";
inline const QString kStoreFailed = QStringLiteral("保存过程中出现异常,程序自动恢复保存前状态!");

inline const QHash<QString, Kind>& stockKinds()
{
    static const QHash<QString, Kind> k {
        {QStringLiteral("purchase receipt"),
         {QStringLiteral("Kf_StockIn"), QStringLiteral("Kf_StockIn_check"), opener<KF_FrmStockIn>(),
          [](DocumentEntryForm& f, int row) {
              typeBox(f, 3, QStringLiteral("01"));
              test::typeSteps(f, row, {"001=M1", "011=3", "008=2"});
          },
          auditKey, QStringLiteral("保存过程中出现异常,自动恢复保存前状态!"),
          "SELECT COUNT(*) FROM Gy_InOutMain WHERE BillCode = '1201'", kStockOfM1, 13}},
        {QStringLiteral("material issue"),
         {QStringLiteral("Kf_MaterialOut"), QStringLiteral("Kf_MaterialOut_check"), opener<KF_FrmMateOut>(),
          [](DocumentEntryForm& f, int row) {
              typeBox(f, 1, QStringLiteral("01"));
              typeBox(f, 5, QStringLiteral("21"));
              test::typeSteps(f, row, {"001=M1", "011=2"});
          },
          auditKey, kStoreFailed, "SELECT COUNT(*) FROM Gy_InOutMain WHERE BillCode = '1204'", kStockOfM1, 8}},
        {QStringLiteral("other receipt"),
         {QStringLiteral("Kf_OtherIn"), QStringLiteral("Kf_OtherIn_check"), opener<KF_FrmOtherIn>(),
          [](DocumentEntryForm& f, int row) {
              typeBox(f, 1, QStringLiteral("01"));
              typeBox(f, 5, QStringLiteral("Q9"));
              test::typeSteps(f, row, {"001=M1", "007=4", "008=2"});
          },
          auditKey, kStoreFailed, "SELECT COUNT(*) FROM Gy_InOutMain WHERE BillCode = '1203'", kStockOfM1, 14}},
        {QStringLiteral("other issue"),
         {QStringLiteral("Kf_OtherOut"), QStringLiteral("Kf_OtherOut_check"), opener<KF_FrmOtherOut>(),
          [](DocumentEntryForm& f, int row) {
              typeBox(f, 1, QStringLiteral("01"));
              typeBox(f, 5, QStringLiteral("Q9"));
              test::typeSteps(f, row, {"001=M1", "007=4"});
          },
          auditKey, kStoreFailed, "SELECT COUNT(*) FROM Gy_InOutMain WHERE BillCode = '1206'", kStockOfM1, 6}},
        // The audited transfer writes its issue and receipt, unaudited: the stock stays.
        {QStringLiteral("transfer"),
         {QStringLiteral("Kf_DBD"), QStringLiteral("Kf_DBD_check"), opener<KF_FrmDBD>(),
          [](DocumentEntryForm& f, int row) {
              typeBox(f, KF_FrmDBD::WhOutBox, QStringLiteral("01"));
              typeBox(f, KF_FrmDBD::WhInBox, QStringLiteral("02"));
              test::typeSteps(f, row, {"001=M1", "008=4"});
          },
          auditKey, kStoreFailed, "SELECT COUNT(*) FROM KF_MoveMain",
          "SELECT COUNT(*) FROM Gy_InOutMain WHERE OperType IN ('调拨出库', '调拨入库')", 2}},
        // The count of the whole warehouse, 12 of M1 counted where 10 are booked: posted, its
        // gain is one receipt, unaudited.
        {QStringLiteral("count"),
         {QStringLiteral("Kf_PDD"), QStringLiteral("Kf_PDD_chalk"), opener<KF_FrmPDD>(),
          [](DocumentEntryForm& f, int row) {
              typeBox(f, 1, QStringLiteral("01"));
              pressSaying(f, "pk", {QStringLiteral("是否对整个仓库进行盘点?")});
              typeCell(f, row, QStringLiteral("008"), QStringLiteral("12"));
          },
          [](DocumentEntryForm& f) {
              pressSaying(f, "jh", {});
              pressSaying(f, "jz", {QStringLiteral("记帐成功!")});
          },
          kStoreFailed, "SELECT COUNT(*) FROM Kf_InventoryMain",
          "SELECT COUNT(*) FROM Gy_InOutMain WHERE BillCode IN ('1203', '1206')", 1}},
    };
    return k;
}

}   // namespace qorv::test
