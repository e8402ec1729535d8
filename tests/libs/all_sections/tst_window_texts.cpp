// The words of the document lists: each list of the purchasing, business and warehouse
// libraries, opened on a fresh account set, says its own document's name in the message of a
// document gone, the refresh question after its entry form, the delete question and the
// message of a failed delete.

#include <QTest>

#include <functional>
#include <memory>

#include "common/forms/doclist/document_list_window.h"
#include "common/forms/frame/library_frame.h"
#include "libs/business/delivery_notes/delivery_note_list.h"
#include "libs/business/sales_returns/sales_return_list.h"
#include "libs/purchasing/notices/notice_lists.h"
#include "libs/purchasing/orders/cg_order_list.h"
#include "libs/warehouse/material_receipt_lists.h"
#include "libs/warehouse/opening_lists.h"
#include "libs/warehouse/receipt_lists.h"
#include "libs/warehouse/settlement_bills.h"
#include "libs/warehouse/stock_lists.h"
#include "tests/support/entry_form.h"
#include "tests/support/library_fixture.h"

using namespace qorv;
using namespace qorv::stockvale;

namespace {

using ListMaker = std::function<std::unique_ptr<DocumentListWindow>(LibraryFrame&)>;

template <class List> ListMaker maker()
{
    return [](LibraryFrame& frame) -> std::unique_ptr<DocumentListWindow> { return std::make_unique<List>(frame); };
}

struct ListTexts
{
    const char* name;
    Library library;
    ListMaker make;
    // The document's words as the list says them.
    const char *gone, *refresh, *deleteAsk, *deleteFailed;
};

}   // namespace

Q_DECLARE_METATYPE(ListMaker)
Q_DECLARE_METATYPE(qorv::Library)

class TstListTexts : public QObject, public test::LibraryFixture
{
    Q_OBJECT

private slots:
    void initTestCase() { openAccountSetAs(QStringLiteral("DBLISTTEXTS"), QStringLiteral("张三"), QStringLiteral("仓管")); }
    void cleanupTestCase() { closeAccountSet(); }
    void init() { saveLogin(); }

    void documentWords_data()
    {
        QTest::addColumn<Library>("library");
        QTest::addColumn<ListMaker>("make");
        QTest::addColumn<QString>("gone");
        QTest::addColumn<QString>("refresh");
        QTest::addColumn<QString>("deleteAsk");
        QTest::addColumn<QString>("deleteFailed");
        const ListTexts rows[] = {
            {"purchase orders", Library::Buyvale, maker<buyvale::Cg_OrderList>(), "此采购订单已被其他用户删除!",
             "采购订单发生变化,是否刷新采购订单列表?", "请确认是否删除当前采购订单?",
             "删除采购订单过程中出现异常,程序自动恢复删除前状态!"},
            {"receipt notices", Library::Buyvale, maker<buyvale::Cg_GoodsInputList>(), "此收料通知单已被其他用户删除!",
             "收料通知单发生变化,是否刷新收料通知单列表?", "请确认是否删除当前收料通知单?",
             "删除收料通知单过程中出现异常,程序自动恢复删除前状态!"},
            {"return notices", Library::Buyvale, maker<buyvale::Cg_GoodsOutputList>(),
             "此退货通知单已被其他用户删除!", "退货通知单发生变化,是否刷新退货通知单列表?",
             "请确认是否删除当前退货通知单?", "删除退货通知单过程中出现异常,程序自动恢复删除前状态!"},
            {"delivery notes", Library::Ordervale, maker<ordervale::Xs_C_ConsignList>(), "此发货单已被其他用户删除!",
             "发货单发生变化,是否刷新发货单列表?", "请确认是否删除当前发货单?",
             "删除发货单过程中出现异常,程序自动恢复删除前状态!"},
            {"sales returns", Library::Ordervale, maker<ordervale::Xs_Q_QuitWareList>(), "此退货单已被其他用户删除!",
             "退货单发生变化,是否刷新退货单列表?", "请确认是否删除当前退货单?",
             "删除退货单过程中出现异常,程序自动恢复删除前状态!"},
            {"opening stock", Library::Stockvale, maker<KF_FrmStartcxjg>(), "此期初单据已被其他用户删除!",
             "期初单据发生变化,是否刷新期初单据列表?", "请确认是否删除当前期初单据?",
             "删除期初单据过程中出现异常,程序自动恢复删除前状态!"},
            {"opening purchase receipts", Library::Stockvale, maker<KF_FrmStartStockInList>(),
             "此期初采购入库单已被其他用户删除!", "期初采购入库单发生变化,是否刷新期初采购入库单列表?",
             "请确认是否删除当前期初采购入库单?", "删除期初采购入库单过程中出现异常,程序自动恢复删除前状态!"},
            {"purchase receipts", Library::Stockvale, maker<KF_FrmStockInList>(), "此采购入库单已被其他用户删除!",
             "采购入库单发生变化,是否刷新采购入库单列表?", "请确认是否删除当前采购入库单?",
             "删除采购入库单过程中出现异常,程序自动恢复删除前状态!"},
            {"product receipts", Library::Stockvale, maker<KF_FrmProductInList>(), "此产成品入库单已被其他用户删除!",
             "产成品入库单发生变化,是否刷新产成品入库单列表?", "请确认是否删除当前产成品入库单?",
             "删除产成品入库单过程中出现异常,程序自动恢复删除前状态!"},
            {"consignment receipts", Library::Stockvale, maker<Kf_ConsignmentList>(), "此代储入库单已被其他用户删除!",
             "代储入库单发生变化,是否刷新代储入库单列表?", "请确认是否删除当前代储入库单?",
             "删除代储入库单过程中出现异常,程序自动恢复删除前状态!"},
            {"other receipts", Library::Stockvale, maker<KF_FrmOtherInList>(), "此其它入库单已被其它用户删除!",
             "其它入库单发生变化,是否刷新其它入库单列表?", "请确认是否删除当前其它入库单?",
             "删除其它入库单过程中出现异常,程序自动恢复删除前状态!"},
            {"material issues", Library::Stockvale, maker<KF_FrmMateOutList>(), "此材料出库单已被其他用户删除!",
             "材料出库单发生变化,是否刷新材料出库单列表?", "请确认是否删除当前材料出库单?",
             "删除材料出库单过程中出现异常,程序自动恢复删除前状态!"},
            {"other issues", Library::Stockvale, maker<KF_FrmOtherOutList>(), "此其它出库单已被其它用户删除!",
             "其它出库单发生变化,是否刷新其它出库单列表?", "请确认是否删除当前其它出库单?",
             "删除其它出库单过程中出现异常,程序自动恢复删除前状态!"},
            {"sales issues", Library::Stockvale, maker<KF_FrmSellOutList>(), "此销售出库单已被其他用户删除!",
             "销售出库单发生变化,是否刷新销售出库单列表?", "请确认是否删除当前销售出库单?",
             "删除销售出库单过程中出现异常,程序自动恢复删除前状态!"},
            {"transfers", Library::Stockvale, maker<KF_FrmDBDcxjg>(), "此调拨单已被其他用户删除!",
             "调拨单发生变化,是否刷新调拨单列表?", "请确认是否删除当前调拨单?",
             "删除调拨单过程中出现异常,程序自动恢复删除前状态!"},
            {"stock counts", Library::Stockvale, maker<KF_FrmPDDcxjg>(), "此盘点单已被其他用户删除!",
             "盘点单发生变化,是否刷新盘点单列表?", "请确认是否删除当前盘点单?",
             "删除盘点单过程中出现异常,程序自动恢复删除前状态!"},
            {"material receipts", Library::Stockvale, maker<KF_FrmMateInCxjg>(), "此材料入库单已被其他用户删除!",
             "材料入库单发生变化,是否刷新材料入库单列表?", "请确认是否删除当前材料入库单?",
             "删除材料入库单过程中出现异常,程序自动恢复删除前状态!"},
            {"settlement material receipts", Library::Stockvale, maker<Balance_KF_MateInList>(),
             "此材料入库单已被其他用户删除!", "材料入库单发生变化,是否刷新材料入库单列表?", nullptr, nullptr},
            {"issue requests", Library::Stockvale, maker<KF_FrmIssueApplyCxjg>(), "此领料申请单已被其他用户删除!",
             "领料申请单发生变化,是否刷新领料申请单列表?", "请确认是否删除当前领料申请单?",
             "删除领料申请单过程中出现异常,程序自动恢复删除前状态!"},
            {"settlement bills", Library::Stockvale, maker<Balance_KF_BillList>(), "此结算单已被其他用户删除!",
             "结算单发生变化,是否刷新结算单列表?", "请确认是否删除当前结算单?",
             "删除结算单过程中出现异常,程序自动恢复删除前状态!"},
        };
        const auto text = [](const char* t) { return t ? QString::fromUtf8(t) : QString(); };
        for (const ListTexts& r : rows)
            QTest::newRow(r.name) << r.library << r.make << text(r.gone) << text(r.refresh) << text(r.deleteAsk)
                                  << text(r.deleteFailed);
    }

    // A text the row leaves empty is one the list has no use for.
    void documentWords()
    {
        QFETCH(Library, library);
        QFETCH(ListMaker, make);
        std::unique_ptr<LibraryFrame> frame;
        test::startFrame(frame, library);
        QVERIFY(frame);
        const std::unique_ptr<DocumentListWindow> list = make(*frame);
        QFETCH(QString, gone);
        QFETCH(QString, refresh);
        QFETCH(QString, deleteAsk);
        QFETCH(QString, deleteFailed);
        const DocumentListOptions& o = list->options();
        const std::pair<QString, QString> shown[] = {
            {o.goneText, gone}, {o.refreshText, refresh}, {o.deleteAskText, deleteAsk}, {o.deleteFailedText, deleteFailed}};
        for (const auto& [said, want] : shown)
            if (!want.isEmpty())
                QCOMPARE(said, want);
    }
};

QTEST_MAIN(TstListTexts)
#include "tst_list_texts.moc"
