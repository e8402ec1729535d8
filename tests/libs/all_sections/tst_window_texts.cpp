// The texts windows compose from pieces, read from the windows opened on a fresh account set:
// - each document list of the purchasing, business and warehouse libraries says its own
//   document's name in the message of a document gone, the refresh question after its entry
//   form, the delete question and the message of a failed delete;
// - the captions of the layout's boxes (the layout's name and a colon) on the cards and
//   entry forms that show them;
// - the captions and labels of query dialogs made from their report's name;
// - the tooltips of the document forms' keys that a form words apart from its family;
// - the names, titles, printed list and right of the small master-data windows of the other
//   libraries, and the messages of a record they refuse.

#include <QAction>
#include <QDialog>
#include <QGroupBox>
#include <QLabel>
#include <QToolBar>
#include <QTest>

#include <functional>
#include <memory>

#include "common/forms/doclist/document_list_window.h"
#include "common/forms/doclist/query_dialog.h"
#include "common/forms/frame/library_frame.h"
#include "common/forms/masterdata/master_data_form.h"
#include "common/windows/customer/gy_customer.h"
#include "common/windows/customer/gy_frm_linkman.h"
#include "common/windows/materialcard/gy_material_set.h"
#include "common/windows/outsourcing/outsourcing_form.h"
#include "common/windows/stockforms/kf_frm_mate_out.h"
#include "common/windows/stockforms/kf_frm_dbd.h"
#include "common/windows/stockforms/kf_frm_issue_apply.h"
#include "common/windows/stockforms/kf_frm_pdd.h"
#include "common/windows/stockforms/kf_frm_sell_out.h"
#include "common/windows/stockforms/kf_frm_stock_in.h"
#include "libs/base/base_set_settings.h"
#include "libs/base/gy_base_sort_set.h"
#include "libs/base/gy_department.h"
#include "libs/base/gy_project.h"
#include "libs/base/gy_project_sort.h"
#include "libs/base/gy_transfer_company.h"
#include "libs/base/printparams/gy_jgjx.h"
#include "libs/base/printparams/gy_set_ggcc.h"
#include "libs/business/delivery_notes/delivery_note_list.h"
#include "libs/business/surveys/xs_b_content_item.h"
#include "libs/finance/commission/commission.h"
#include "libs/finance/supplier_settlement.h"
#include "libs/purchasing/reports/cg_pur_type_set.h"
#include "libs/warehouse/settings/issue_uses.h"
#include "libs/warehouse/analyses/stock_alerts.h"
#include "libs/warehouse/ledgers/stock_ledgers.h"
#include "libs/business/sales_returns/sales_return_list.h"
#include "libs/production/daily_record_entry.h"
#include "libs/production/inspection/ws_solid_product_input.h"
#include "libs/purchasing/notices/cg_notice_input.h"
#include "libs/purchasing/notices/notice_lists.h"
#include "libs/purchasing/orders/cg_order_input.h"
#include "libs/purchasing/orders/cg_order_list.h"
#include "libs/warehouse/lists/material_receipt_lists.h"
#include "libs/warehouse/opening/opening_forms.h"
#include "libs/warehouse/opening/opening_lists.h"
#include "libs/warehouse/lists/receipt_lists.h"
#include "libs/warehouse/receipts/product_receipt_form.h"
#include "libs/warehouse/settlement/settlement_bills.h"
#include "libs/warehouse/lists/stock_lists.h"
#include "platform/db/connection.h"
#include "tests/support/entry_form.h"
#include "tests/support/installation.h"
#include "tests/support/library_fixture.h"
#include "tests/support/shown_tips.h"

using namespace qorv;
using namespace qorv::stockvale;
using qorv::ledgervale::frmYJKHBZ;
using qorv::rootvale::Gy_Project;
using qorv::rootvale::Gy_ProjectSort;
using qorv::rootvale::Gy_setGGCC;

namespace {

using ListMaker = std::function<std::unique_ptr<DocumentListWindow>(LibraryFrame&)>;
using NoticeFormOf = const buyvale::NoticeForm& (*)();

// Makes a document list type into a function that builds it later. The data slots run with no
// frame at hand, so a row stores this maker and the test calls it once its frame has started.
// `List` needs a constructor taking the frame alone and must derive from DocumentListWindow, since
// documentWords reads the options through that base.
template <class List> ListMaker maker()
{
    return [](LibraryFrame& frame) -> std::unique_ptr<DocumentListWindow> { return std::make_unique<List>(frame); };
}

// One row of documentWords_data. The four texts are plain UTF-8 literals, and a null pointer
// stands for a text the row does not check; it becomes an empty QString before it reaches the
// test.
struct ListTexts
{
    const char* name;
    Library library;
    ListMaker make;
    // The document's words as the list says them.
    const char *gone, *refresh, *deleteAsk, *deleteFailed;
};

using WindowMaker = std::function<std::unique_ptr<QWidget>(LibraryFrame&)>;

// The counterpart of maker() for windows tested through QWidget alone. The caller owns the result,
// and deleting it through the base pointer is sound because QWidget's destructor is virtual.
template <class Window> WindowMaker window()
{
    return [](LibraryFrame& frame) -> std::unique_ptr<QWidget> { return std::make_unique<Window>(frame); };
}

// An entry form as its opener leaves it: opened on a new document.
template <class Form> WindowMaker entryForm()
{
    // The form comes from the openEntryForm helper rather than from a bare constructor call, which
    // is what sets this maker apart from window().
    return [](LibraryFrame& frame) -> std::unique_ptr<QWidget> { return test::openEntryForm<Form>(frame, 1000, 700); };
}

// A notice's entry form, of the notice `form` names.
WindowMaker notice(NoticeFormOf form)
{
    // The function pointer is captured by value because the lambda outlives this call: it sits in
    // a test row until the row runs. `form()` is likewise called when the window is built, not
    // when the row is added.
    return [form](LibraryFrame& frame) -> std::unique_ptr<QWidget> {
        return std::make_unique<buyvale::Cg_NoticeInput>(frame, form());
    };
}

// The supplier classes, a window of the class editor.
WindowMaker supplierClasses()
{
    // The class editor takes a description of the classes it edits besides the frame, so window()
    // cannot build it. The description is looked up by key when the window is made and
    // dereferenced at once, so the key must be one that findBaseSortSet knows.
    return [](LibraryFrame& frame) {
        return std::unique_ptr<QWidget>(std::make_unique<rootvale::Gy_BaseSortSet>(
            frame, *rootvale::findBaseSortSet(QStringLiteral("Gy_SupplierSort"))));
    };
}

// For dialogs whose constructor takes a second argument after the frame. It is passed as null, and
// the returned pointer is what owns the dialog.
template <class Dialog> WindowMaker dialog()
{
    return [](LibraryFrame& frame) -> std::unique_ptr<QWidget> { return std::make_unique<Dialog>(frame, nullptr); };
}

// The texts of the labels a window holds.
QStringList labelTexts(const QWidget& w)
{
    QStringList texts;
    // findChildren searches the whole tree below the window, so labels inside nested boxes are
    // found too, and so are hidden ones. The order of the result carries no meaning for the
    // callers, which ask whether a text is contained.
    for (const QLabel* l : w.findChildren<QLabel*>())
        texts << l->text();
    return texts;
}

}   // namespace

// Test data columns hold their cells by Qt metatype, so the column types that are not Qt's own are
// declared here. The macro has to stand outside the unnamed namespace and ahead of the addColumn
// and QFETCH calls that use these types.
Q_DECLARE_METATYPE(ListMaker)
Q_DECLARE_METATYPE(WindowMaker)
Q_DECLARE_METATYPE(qorv::Library)

class TstWindowTexts : public QObject, public test::LibraryFixture
{
    Q_OBJECT

    std::unique_ptr<LibraryFrame> frame_;

    // The window `make` builds on a new frame of `library`, which lives until the next; null when
    // the frame does not start.
    std::unique_ptr<QWidget> windowOf(Library library, const WindowMaker& make)
    {
        // The old frame goes before the new one starts, so two frames of this fixture do not live
        // side by side. The window built on the old frame is gone by then: each test holds it in a
        // local pointer that ends with its row, while the frame stays in the member.
        frame_.reset();
        test::startFrame(frame_, library);
        // The maker gets a reference into `frame_`, so the window must not outlive the next call.
        // A frame that did not start gives null here, which the callers turn into a failed QVERIFY
        // instead of a crash.
        return frame_ ? make(*frame_) : nullptr;
    }

private slots:
    // Runs once, ahead of all rows. The rights are granted before any frame is built. DISTINCT
    // grants a key that stands at several places of the tree once, and entries with an empty key
    // are left out of the query.
    void initTestCase()
    {
        openAccountSetAs(QStringLiteral("DBWINDOWTEXTS"), QStringLiteral("张三"), QStringLiteral("仓管"));
        // Every right of the tree: the windows open as they would for their clerk.
        for (const Row& r :
             conn->query(QStringLiteral("SELECT DISTINCT gnsy FROM Xt_xtgnb WHERE gnsy <> '' ORDER BY gnsy")))
            test::Installation::grantRight(*conn, QStringLiteral("01"), r.string("gnsy"));
    }
    void cleanupTestCase()
    {
        // The frame of the last row is still alive here, because windowOf replaces it only on its
        // next call. It is destroyed before the account set it was started on is closed; keep this
        // order.
        frame_.reset();
        closeAccountSet();
    }
    // QTest calls this before each data row, not once per test function, so every window below is
    // opened after a fresh saveLogin.
    void init() { saveLogin(); }

    // Each text is written out in full instead of being composed from the document's name.
    // Composing it here would repeat the way the lists may build it, and a wrong piece could then
    // pass on both sides.
    void documentWords_data()
    {
        QTest::addColumn<Library>("library");
        QTest::addColumn<ListMaker>("make");
        QTest::addColumn<QString>("gone");
        QTest::addColumn<QString>("refresh");
        QTest::addColumn<QString>("deleteAsk");
        QTest::addColumn<QString>("deleteFailed");
        // The comparison is exact, so small differences in wording count. The gone messages of
        // other receipts and other issues write 其它用户, where the remaining rows write 其他用户. The two
        // material receipt lists share their gone and refresh texts, but the settlement one has
        // null for both delete texts.
        const ListTexts rows[] = {
            {"purchase orders", Library::Buyvale, maker<buyvale::Cg_OrderList>(), "此采购订单已被其他用户删除!",
             "采购订单发生变化,是否刷新采购订单列表?", "请确认是否删除当前采购订单?",
             "删除采购订单过程中出现异常,程序自动恢复删除前状态!"},
            {"receipt notices", Library::Buyvale, maker<buyvale::Cg_GoodsInputList>(), "此收料通知单已被其他用户删除!",
             "收料通知单发生变化,是否刷新收料通知单列表?", "请确认是否删除当前收料通知单?",
             "删除收料通知单过程中出现异常,程序自动恢复删除前状态!"},
            {"return notices", Library::Buyvale, maker<buyvale::Cg_GoodsOutputList>(), "此退货通知单已被其他用户删除!",
             "退货通知单发生变化,是否刷新退货通知单列表?", "请确认是否删除当前退货通知单?",
             "删除退货通知单过程中出现异常,程序自动恢复删除前状态!"},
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
        // Turns a null pointer into a null QString, for which isEmpty() is true, so documentWords
        // skips it. The settlement material receipts row yields two of these, for deleteAsk and
        // deleteFailed.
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
        // Declared before the list on purpose: locals are destroyed in reverse order, so the list
        // goes while the frame it refers to still exists. This test keeps its own frame and does
        // not touch `frame_`.
        std::unique_ptr<LibraryFrame> frame;
        test::startFrame(frame, library);
        QVERIFY(frame);
        const std::unique_ptr<DocumentListWindow> list = make(*frame);
        QFETCH(QString, gone);
        QFETCH(QString, refresh);
        QFETCH(QString, deleteAsk);
        QFETCH(QString, deleteFailed);
        const DocumentListOptions& o = list->options();
        // Pairs what the list says with what the row wants. The order matches the columns, so a
        // failure follows the sequence gone, refresh, delete question, failed delete.
        const std::pair<QString, QString> shown[] = {{o.goneText, gone},
                                                     {o.refreshText, refresh},
                                                     {o.deleteAskText, deleteAsk},
                                                     {o.deleteFailedText, deleteFailed}};
        // An empty wanted text is skipped whatever the list holds, so the row makes no claim about
        // it. QCOMPARE leaves the function at the first mismatch; later texts of that row are then
        // not compared.
        for (const auto& [said, want] : shown)
            if (!want.isEmpty())
                QCOMPARE(said, want);
    }

    // The captions of the layout's boxes, each its layout name and a colon, as the window
    // shows them.
    void boxCaptions_data()
    {
        QTest::addColumn<Library>("library");
        QTest::addColumn<WindowMaker>("make");
        QTest::addColumn<QStringList>("captions");
        // Converts the literals with fromUtf8 so that the Chinese captions reach the row as the
        // same text the labels hold. The captions need not be complete: a window may show further
        // labels that the row does not list.
        const auto row = [](const char* name, Library library, WindowMaker make,
                            std::initializer_list<const char*> captions) {
            QStringList c;
            for (const char* t : captions)
                c << QString::fromUtf8(t);
            QTest::newRow(name) << library << make << c;
        };
        // The colon is part of the wanted text, and where a caption names a unit, the unit stands
        // before it, as in 印件长X(mm):. A label without the colon would not match.
        row("print formats", Library::Rootvale, window<Gy_setGGCC>(),
            {"规格名称:", "印件长X(mm):", "印件宽Y(mm):", "开纸长X(mm):", "开纸宽Y(mm):", "排版联数:"});
        // The one row here that goes through entryForm, so its captions are read from a form
        // opened on a new document. The others are read right after construction.
        row("outsourcing order", Library::Ordervale, entryForm<FrmWXGD>(),
            {"施工单号:", "外协地址:", "加工总金额:", "说明:", "制表人:", "制表日期:"});
        row("survey items", Library::Ordervale, window<ordervale::Xs_B_ContentItem>(),
            {"调查项目编码:", "调查项目名称:"});
        row("issue uses", Library::Stockvale, window<KF_FrmIssueUse>(), {"领料用途编码:", "领料用途名称:"});
        row("purchase types", Library::Buyvale, window<buyvale::Cg_PurTypeSet>(), {"采购类型编码:", "采购类型名称:"});
        row("commission standard", Library::Ledgervale, window<frmYJKHBZ>(),
            {"平均回款周期下限天数:", "平均回款周期上限天数:", "该区间提成比例:"});
        row("project classes", Library::Rootvale, window<Gy_ProjectSort>(), {"项目类别编码:", "项目类别名称:"});
        row("projects", Library::Rootvale, window<Gy_Project>(),
            {"项目编码:", "所属部门:", "实际开始计划:", "实际结束时间:", "计划开始时间:", "计划结束时间:",
             "项目描述:"});
    }

    void boxCaptions()
    {
        QFETCH(Library, library);
        QFETCH(WindowMaker, make);
        QFETCH(QStringList, captions);
        const std::unique_ptr<QWidget> w = windowOf(library, make);
        QVERIFY(w);
        const QStringList shown = labelTexts(*w);
        // contains() on a string list matches whole entries, not parts: a label 项目编码 would not
        // satisfy 项目编码:. The failure message is the first caption that is missing.
        for (const QString& c : captions)
            QVERIFY2(shown.contains(c), qPrintable(c));
    }

    // A master-data window's object name, title and list frame title; its report code, printed
    // list title and edit right; its messages of a code or name taken, a record in use and a
    // failed delete; whether its list shows the record count.
    void masterDataNames_data()
    {
        QTest::addColumn<Library>("library");
        QTest::addColumn<WindowMaker>("make");
        QTest::addColumn<QStringList>("face");
        QTest::addColumn<QStringList>("identity");
        QTest::addColumn<QStringList>("refusals");
        QTest::addColumn<bool>("countShown");
        // The lists built here are read by position in masterDataNames, so each row must give
        // three texts for the face, three for the identity and four for the refusals. A shorter
        // list would be indexed past its end.
        const auto texts = [](std::initializer_list<const char*> list) {
            QStringList t;
            for (const char* s : list)
                t << QString::fromUtf8(s);
            return t;
        };
        // The window's object name and its report code differ here, Xs_B_ContentItem against
        // Xs_ContentItem, so one cannot be derived from the other. The in-use message speaks of
        // the code (该编码), where the other two rows name the record itself.
        QTest::newRow("survey items") << Library::Ordervale << window<ordervale::Xs_B_ContentItem>()
                                      << texts({"Xs_B_ContentItem", "调查项目设置", "调查项目"})
                                      << texts({"Xs_ContentItem", "调查项目设置", "ywgl_B_ContentItemedit"})
                                      << texts({"调查项目编码重复!", "调查项目名称重复!", "该编码已经被使用,不能删除!",
                                                "出现未知情况,该编码不能被删除!"})
                                      << false;
        // Upper and lower case count: the report code begins with KF_ and the edit right with Kf_,
        // and QCOMPARE tells them apart.
        QTest::newRow("issue uses") << Library::Stockvale << window<KF_FrmIssueUse>()
                                    << texts({"KF_FrmIssueUse", "领料用途设置", "领料用途"})
                                    << texts({"KF_GetMaterial", "领料用途设置", "Kf_GetMaterial_Edit"})
                                    << texts({"领料用途编码重复!", "领料用途名称重复!",
                                              "该领料用途已经被使用,不能删除!", "出现未知情况,该编码不能被删除!"})
                                    << false;
        // Here the object name and the report code are the same text. This is the one row whose
        // list shows the record count, and its failed-delete message names the purchase type
        // instead of the code.
        QTest::newRow("purchase types") << Library::Buyvale << window<buyvale::Cg_PurTypeSet>()
                                        << texts({"Cg_PurTypeSet", "采购类型设置", "采购类型列表"})
                                        << texts({"Cg_PurTypeSet", "采购类型设置", "Cg_PurTypeSet_edit"})
                                        << texts({"采购类型编码重复!", "采购类型名称重复!",
                                                  "该采购类型已经被使用,不能删除!",
                                                  "出现未知情况,该采购类型不能被删除!"})
                                        << true;
    }

    void masterDataNames()
    {
        QFETCH(Library, library);
        QFETCH(WindowMaker, make);
        QFETCH(QStringList, face);
        QFETCH(QStringList, identity);
        QFETCH(QStringList, refusals);
        QFETCH(bool, countShown);
        const std::unique_ptr<QWidget> w = windowOf(library, make);
        // Also covers a frame that did not start: a dynamic_cast of a null pointer gives null, so
        // the one QVERIFY below catches both a missing window and a window of another kind.
        const auto* form = dynamic_cast<const MasterDataForm*>(w.get());
        QVERIFY(form);
        QCOMPARE(form->objectName(), face[0]);
        QCOMPARE(form->windowTitle(), face[1]);
        // The list's frame is not looked up by name. The titles of all group boxes at any depth
        // are gathered, one of them must be the wanted title, and on failure the titles found are
        // printed, separated by bars.
        QStringList frameTitles;
        for (const QGroupBox* g : form->findChildren<QGroupBox*>())
            frameTitles << g->title();
        QVERIFY2(frameTitles.contains(face[2]), qPrintable(frameTitles.join(QLatin1Char('|'))));
        // The messages are read from the settings the form was built with. No record is entered or
        // deleted, so the test fixes the wording and not the moment at which a message appears.
        const MasterDataSettings& s = form->settings();
        QCOMPARE(s.report(), identity[0]);
        QCOMPARE(s.reportTitle, identity[1]);
        QCOMPARE(s.editRightKey, identity[2]);
        QCOMPARE(s.codeMessage, refusals[0]);
        QCOMPARE(s.nameMessage, refusals[1]);
        QCOMPARE(s.inUseMessage, refusals[2]);
        QCOMPARE(s.deleteErrorMessage, refusals[3]);
        // isHidden() alone would not do: the form is not shown here, and a Qt widget counts as
        // hidden until it is shown. The attribute tells that show or hide was called on the label
        // itself, so both together mean it was hidden on purpose. With countShown true and no such
        // call, false && true gives false, which equals !countShown.
        QCOMPARE(form->labHJ->testAttribute(Qt::WA_WState_ExplicitShowHide) && form->labHJ->isHidden(), !countShown);
    }

    // The query dialogs named after their report, and a label a dialog words as its own.
    void queryDialogTexts_data()
    {
        QTest::addColumn<Library>("library");
        QTest::addColumn<WindowMaker>("make");
        QTest::addColumn<QString>("caption");
        QTest::addColumn<QString>("label");
        const auto row = [](const char* name, Library library, WindowMaker make, const char* caption,
                            const char* label) {
            // The caption is wanted in full, the report's name followed by 查询条件: 超储预警 gives
            // 超储预警查询条件. The label is one of those the dialog holds, not its whole set.
            QTest::newRow(name) << library << make << QString::fromUtf8(caption) << QString::fromUtf8(label);
        };
        row("safe stock alert", Library::Stockvale, dialog<KF_AlertSafeQuery>(), "安全库存预警查询条件", "仓库:");
        row("over stock alert", Library::Stockvale, dialog<KF_AlertExceedQuery>(), "超储预警查询条件", "仓库:");
        row("low stock alert", Library::Stockvale, dialog<KF_AlertMinQuery>(), "低储预警查询条件", "仓库:");
        row("material ledger", Library::Stockvale, dialog<KF_FrmMateAccCxtj>(), "帐簿分析_材料台帐查询条件",
            "会计期间:");
        row("stock ledger", Library::Stockvale, dialog<KF_FrmStockAccCxtj>(), "帐簿分析_库存台帐查询条件", "会计期间:");
        row("batch ledger", Library::Stockvale, dialog<KF_FrmBatchAccCxtj>(), "帐簿分析_批次台帐查询条件", "会计期间:");
        // The one dialog of this table opened on a Ledgervale frame; the rows above use Stockvale.
        // Its label names the purchasing department, 采购部门:.
        row("supplier settlement receipts", Library::Ledgervale, dialog<ledgervale::KF_FrmStockInQuery>(),
            "采购入库单列表查询条件", "采购部门:");
    }

    // The tooltips of the keys where a window words them apart from its family: on document
    // forms the new key without the trailing blank, the exit key naming its shortcut, and a
    // form's own words; on base-data windows the add, modify and delete keys without naming the
    // record. A purchase receipt and the departments keep their families' words.
    void keyTips_data()
    {
        QTest::addColumn<Library>("library");
        QTest::addColumn<WindowMaker>("make");
        QTest::addColumn<QStringList>("tips");   // "key=tooltip"
        // Shared by the document forms below. Neither text ends in a blank, and that is the point
        // of the xz entry: the purchase receipt row wants the same words with a blank at the end.
        const QStringList shortcuts {QStringLiteral("xz=点击或按F5增加"), QStringLiteral("fh=点击或按Ctrl+X退出")};
        // Adding the lists makes a new one, so `shortcuts` stays as it is for the next rows. The
        // blank at the end of the bc text is wanted and must survive editing; the same holds for
        // dy in the transfer row.
        QTest::newRow("stock count") << Library::Stockvale << window<KF_FrmPDD>()
                                     << shortcuts + QStringList {QStringLiteral("bc=点击或按F6保存 ")};
        QTest::newRow("transfer") << Library::Stockvale << window<KF_FrmDBD>()
                                  << shortcuts + QStringList {QStringLiteral("dy=点击或按Ctrl+P打印 ")};
        QTest::newRow("issue request") << Library::Stockvale << window<KF_FrmIssueApply>() << shortcuts;
        QTest::newRow("sales issue") << Library::Stockvale << window<KF_FrmSellOut>() << shortcuts;
        QTest::newRow("consignment receipt") << Library::Stockvale << window<Kf_Consignment>() << shortcuts;
        QTest::newRow("opening stock") << Library::Stockvale << window<KF_StartInput>() << shortcuts;
        QTest::newRow("settlement bill") << Library::Stockvale << window<Balance_KF_Bill>() << shortcuts;
        QTest::newRow("purchase order") << Library::Buyvale << window<buyvale::Cg_OrderInput>() << shortcuts;
        QTest::newRow("receipt notice") << Library::Buyvale << notice(&buyvale::NoticeForm::receipt) << shortcuts;
        QTest::newRow("return notice") << Library::Buyvale << notice(&buyvale::NoticeForm::returned) << shortcuts;
        QTest::newRow("inspection request")
            << Library::Millvale << window<millvale::WS_SolidProductInput>() << shortcuts;
        // A counter-check: this form keeps the blank after 增加, so a change that dropped it for the
        // whole family would pass the rows above and fail here.
        QTest::newRow("purchase receipt")
            << Library::Stockvale << window<KF_FrmStockIn>() << QStringList {QStringLiteral("xz=点击或按F5增加 ")};
        // These texts stop at the verb. The departments row at the end is their counter-check,
        // with 增加记录, 修改记录 and 删除当前记录 for the same three keys.
        const QStringList plain {QStringLiteral("zj=点击或按F5增加"), QStringLiteral("xg=点击或按F3修改"),
                                 QStringLiteral("sc=点击或按Ctrl+D删除")};
        QTest::newRow("supplier classes") << Library::Rootvale << supplierClasses() << plain;
        QTest::newRow("project classes") << Library::Rootvale << window<Gy_ProjectSort>() << plain;
        QTest::newRow("projects") << Library::Rootvale << window<Gy_Project>() << plain;
        QTest::newRow("issue uses") << Library::Stockvale << window<KF_FrmIssueUse>() << plain;
        QTest::newRow("purchase types") << Library::Buyvale << window<buyvale::Cg_PurTypeSet>() << plain;
        QTest::newRow("departments") << Library::Rootvale << window<rootvale::Gy_Department>()
                                     << QStringList {QStringLiteral("zj=点击或按F5增加记录"),
                                                     QStringLiteral("xg=点击或按F3修改记录"),
                                                     QStringLiteral("sc=点击或按Ctrl+D删除当前记录")};
    }

    void keyTips()
    {
        QFETCH(Library, library);
        QFETCH(WindowMaker, make);
        QFETCH(QStringList, tips);
        const std::unique_ptr<QWidget> w = windowOf(library, make);
        QVERIFY(w);
        for (const QString& t : tips) {
            // Splits at the first equals sign. For "xz=点击或按F5增加" eq is 2, so left(2) gives the key
            // xz and mid(3) the tooltip. The remainder is not trimmed, which keeps a trailing
            // blank in the comparison.
            const qsizetype eq = t.indexOf(QLatin1Char('='));
            // The key is found by the action's object name, not by its caption, anywhere below the
            // window. The window need not be shown, because toolTip() reads the property of the
            // action.
            const QAction* key = w->findChild<QAction*>(t.left(eq));
            QVERIFY2(key, qPrintable(t));
            QCOMPARE(key->toolTip(), t.mid(eq + 1));
        }
    }

    // The entry forms' and the master-data windows' toolbars: a key without a tip of its own shows
    // no tooltip, never its caption.
    void keysWithoutTipShowNone_data()
    {
        // The columns hold no wanted texts, because the rule is the same for every window: no tip
        // may equal its key's caption. To cover another window, add a row with its library and
        // maker.
        QTest::addColumn<Library>("library");
        QTest::addColumn<WindowMaker>("make");
        QTest::newRow("daily record") << Library::Millvale << window<millvale::FrmDayRepot>();
        QTest::newRow("purchase order") << Library::Buyvale << window<buyvale::Cg_OrderInput>();
        QTest::newRow("receipt notice") << Library::Buyvale << notice(&buyvale::NoticeForm::receipt);
        QTest::newRow("purchase receipt") << Library::Stockvale << window<KF_FrmStockIn>();
        QTest::newRow("material card") << Library::Rootvale << window<Gy_MaterialSet>();
        QTest::newRow("product receipt") << Library::Stockvale << window<stockvale::KF_FrmProductIn>();
        // The lambda is wrapped in WindowMaker by hand because the row's << takes the type of what
        // it is given, and a bare lambda would not match the column's type. The card needs an
        // Opening besides the frame, so window() cannot build it.
        QTest::newRow("customer card") << Library::Ordervale << WindowMaker([](LibraryFrame& frame) {
            return std::unique_ptr<QWidget>(
                std::make_unique<Gy_Customer>(frame, Gy_Customer::Opening {QStringLiteral("1"), {}, {}}));
        });
        QTest::newRow("contacts") << Library::Ordervale << window<gy_FrmLinkMan>();
        QTest::newRow("supplier classes") << Library::Rootvale << supplierClasses();
        QTest::newRow("carriers") << Library::Rootvale << window<rootvale::Gy_TransferCompany>();
        QTest::newRow("processing kinds") << Library::Rootvale << window<rootvale::GY_jgjx>();
        QTest::newRow("material issue") << Library::Stockvale << window<KF_FrmMateOut>();
        QTest::newRow("stock count") << Library::Stockvale << window<KF_FrmPDD>();
    }
    void keysWithoutTipShowNone()
    {
        QFETCH(Library, library);
        QFETCH(WindowMaker, make);
        const std::unique_ptr<QWidget> w = windowOf(library, make);
        QVERIFY(w);
        // Toolbars report themselves visible only once their window is shown, and the loop below
        // passes over those that are not. Without this step it would find no keys at all.
        w->show();
        QVERIFY(QTest::qWaitForWindowExposed(w.get()));
        QStringList captionsAsTips;
        int keys = 0;
        for (QToolBar* bar : w->findChildren<QToolBar*>()) {
            if (!bar->isVisible())   // a print preview's, kept for later
                continue;
            // What the bar shows is asked for, not QAction::toolTip(): Qt returns the action's
            // text there when no tip was set, so the property cannot tell a missing tip from a
            // caption used as one. The map goes from caption to shown tip.
            const QMap<QString, QString> tips = test::shownTips(*bar);
            // `keys` counts every entry looked at, with or without a tip, and is advanced along
            // with the iterator. Captions that turn up as tips are collected rather than failed at
            // once, so one run names them all.
            for (auto it = tips.cbegin(); it != tips.cend(); ++it, ++keys)
                if (it.value() == it.key())
                    captionsAsTips << it.key();
        }
        // Guards against an empty pass: if no toolbar were visible or none gave an entry, the list
        // of offenders would be empty too and the next check would succeed without having tested
        // anything.
        QVERIFY(keys > 0);
        QVERIFY2(captionsAsTips.isEmpty(), qPrintable(captionsAsTips.join(QLatin1Char(' '))));
    }

    // QTest finds the rows by name, through the _data suffix, so this test may stand apart from
    // queryDialogTexts_data. Renaming one of the two means renaming the other.
    void queryDialogTexts()
    {
        QFETCH(Library, library);
        QFETCH(WindowMaker, make);
        QFETCH(QString, caption);
        QFETCH(QString, label);
        const std::unique_ptr<QWidget> d = windowOf(library, make);
        QVERIFY(d);
        // The title is compared whole, while the label need only be among those the dialog holds.
        // The dialog is built but not run, so no query is made here.
        QCOMPARE(d->windowTitle(), caption);
        QVERIFY2(labelTexts(*d).contains(label), qPrintable(label));
    }
};

// Supplies main() with the application object the widgets need. The moc output is included below
// because the Q_OBJECT class is defined in this source file and not in a header; its name follows
// the file's name.
QTEST_MAIN(TstWindowTexts)
#include "tst_window_texts.moc"
