// Every function of the function tree opened as the shell's tree opens it, with every right,
// and each window it shows (the free ones it leaves open and the modal ones it shows, a list's
// query dialog among them) held against the table of window shapes below: the client area its
// design gives in twips, whether its border is fixed, whether it opens maximised. A window the
// walk reaches without a row in the table fails the walk, so a new window comes with its
// shape. A few windows open only from a key of another window (a card from its list, a picker
// from its box); kOpenedByKeys presses those keys, and what they open is held against the
// table in the same way. Those a key opens only over a row of another window, and Keepdesk's
// windows, which no function of the tree opens, are made as their keys make them.

#include <QAbstractButton>
#include <QAction>
#include <QApplication>
#include <QDialog>
#include <QScopeGuard>
#include <QTest>
#include <QToolBar>

#include "common/forms/controls/window_shape.h"
#include "common/forms/lookup/lookup_service.h"
#include "common/forms/print/page_setup_dialog.h"
#include "common/forms/print/print_profile.h"
#include "common/windows/outsourcing/outsourcing_lists.h"
#include "common/windows/payment/money_entry_window.h"
#include "common/windows/workorder/order_picker.h"
#include "database/system/system_database.h"
#include "common/forms/frame/library_frame.h"
#include "common/forms/layout/column_settings.h"
#include "common/windows/customer/gy_frm_linkman.h"
#include "common/windows/rights/older_scheme.h"
#include "common/windows/rights/rights_forms.h"
#include "libs/base/public_common.h"
#include "libs/business/customer_goods_lookup.h"
#include "libs/business/yw_public.h"
#include "libs/finance/cwgl_public.h"
#include "libs/finance/receivables.h"
#include "libs/finance/supplier_settlement.h"
#include "libs/warehouse/ck_public.h"
#include "libs/warehouse/ledgers/stock_ledgers.h"
#include "libs/warehouse/lists/material_receipt_lists.h"
#include "sysadmin/accounts/frm_newdatabase.h"
#include "sysadmin/accounts/frm_restoer_database.h"
#include "sysadmin/accounts/keepdesk.h"
#include "sysadmin/console/xt_control.h"
#include "sysadmin/designer/header_items_picker.h"
#include "platform/compat/twips.h"
#include "platform/dialogs/dialog_test.h"
#include "tests/libs/all_sections/clerk_screen.h"
#include "tests/support/function_walk.h"
#include "tests/support/installation.h"
#include "tests/support/library_fixture.h"

#include <cstdlib>
#include <memory>
#include <vector>

using namespace qorv;
using namespace qorv::test;

namespace {

constexpr auto Fixed = WindowBorder::Fixed;
constexpr auto Sizable = WindowBorder::Sizable;
constexpr auto Maximised = WindowStart::Maximised;
constexpr auto Normal = WindowStart::Normal;

// A client area in twips.
struct Twips
{
    int width = 0;
    int height = 0;
};

// A window of a library (a section's, or "Keepdesk") by its caption, or by its object name where
// its family names its windows apart (its class name where it has none), and the shape it opens
// in. A window whose layout cannot fit the design's size names why in `unfit` and the size it
// opens at in `opensAt`: it opens at that size, no other.
struct ShapeRow
{
    const char* library;
    const char* window;
    WindowShape shape;
    const char* unfit = nullptr;
    Twips opensAt {};
};

// The windows whose design gives their size (twips of the client area), border and start.
const ShapeRow kShapes[] = {
    {"Rootvale", "Gy_Person", {11130, 8130}},
    {"Rootvale", "Gy_setPaperGD", {8550, 5595, Fixed}},
    {"Rootvale", "Gy_MaterialSet", {8355, 5865, Fixed}},
    {"Ordervale", "客户分类设置", {11235, 8295}},
    {"Ordervale", "客户地区分类设置", {11235, 8295}},
    {"Ordervale", "客户行业分类设置", {11235, 8295}},
    {"Ordervale", "frmXSDDXZ", {11145, 9195}},
    {"Millvale", "frmGDSLCXTY", {10380, 9090}},
    {"Stockvale", "KF_FrmIssueUse", {9375, 6465}},
    {"Stockvale", "入库汇总表查询条件", {7185, 4245, Fixed}},
    {"Stockvale", "出库汇总表查询条件", {7185, 4290, Fixed}},
    {"Stockvale", "统计分析_库存月报查询条件", {7485, 4170}},
    {"Gatevale", "RS_Set_RoleFrm", {0, 0, Sizable, Maximised}},
    {"Ledgervale", "frmGDJZ", {8280, 5955, Fixed}},
    {"Stockvale", "KF_FrmDigest", {4170, 3900, Fixed}},
    {"Rootvale", "gy_FrmLinkMan", {11400, 7725, Fixed}},
    {"Ordervale", "Xs_Cus_ContentLstFrm", {0, 0, Sizable, Maximised}},
    {"Ordervale", "Xs_Cus_ContentCountLstFrm", {0, 0, Sizable, Maximised}},
    {"Buyvale", "Cg_OrderList", {0, 0, Sizable, Maximised}},
    {"Buyvale", "Cg_GoodsInputList", {0, 0, Sizable, Maximised}},
    {"Buyvale", "Cg_GoodsOutputList", {0, 0, Sizable, Maximised}},
    {"Buyvale", "Cg_PaymentList", {0, 0, Sizable, Maximised}},
    {"Buyvale", "Cg_ReceiptTotalList", {0, 0, Sizable, Maximised}},
    {"Stockvale", "代储入库单列表", {0, 0, Sizable, Maximised}},
    {"Stockvale", "采购入库单列表", {0, 0, Sizable, Maximised}},
    {"Stockvale", "产成品入库单列表", {0, 0, Sizable, Maximised}},
    {"Stockvale", "其它入库单列表", {0, 0, Sizable, Maximised}},
    {"Stockvale", "领料申请单列表", {0, 0, Sizable, Maximised}},
    {"Stockvale", "安全库存预警", {0, 0, Sizable, Maximised}},
    {"Stockvale", "低储预警", {0, 0, Sizable, Maximised}},
    {"Stockvale", "超储预警", {0, 0, Sizable, Maximised}},
    {"Stockvale", "保质期预警", {0, 0, Sizable, Maximised}},
    {"Stockvale", "呆滞积压分析", {0, 0, Sizable, Maximised}},
    {"Stockvale", "库龄分析", {0, 0, Sizable, Maximised}},
    {"Stockvale", "收发存汇总表", {12465, 8595}},
    {"Stockvale", "收发类别汇总表", {12465, 8595}},
    {"Stockvale", "业务类型汇总表", {12465, 8595}},
    {"Stockvale", "物料批次汇总表", {0, 0, Sizable, Maximised}},
    {"Stockvale", "批次物料汇总表", {0, 0, Sizable, Maximised}},
    {"Stockvale", "入库汇总表", {12465, 8595}},
    {"Stockvale", "出库汇总表", {12465, 8595}},
    {"Stockvale", "物料货区汇总表", {0, 0, Sizable, Maximised}},
    {"Stockvale", "货区物料汇总表", {0, 0, Sizable, Maximised}},
    {"Stockvale", "物料采购及领用对比分析", {12465, 8595}},
    {"Stockvale", "帐簿分析_库存台帐", {12705, 8595}},
    {"Stockvale", "帐簿分析_批次台帐", {11835, 8565}},
    {"Stockvale", "帐簿分析_材料台帐", {12795, 8595}},
    {"Ledgervale", "工单收款", {0, 0, Sizable, Maximised}},
    {"Ledgervale", "frmGDskSelect", {0, 0, Sizable, Maximised}},
    {"Ledgervale", "frmGDskhzSelect", {0, 0, Sizable, Maximised}},
    {"Ledgervale", "外协付款", {0, 0, Sizable, Maximised}},
    {"Ledgervale", "frmWXFKSelect", {0, 0, Sizable, Maximised}},
    {"Ledgervale", "frmWXFKhzSelect", {0, 0, Sizable, Maximised}},
    {"Ledgervale", "供应商结算", {0, 0, Sizable, Maximised}},
    {"Ledgervale", "frmGYSskSelect", {0, 0, Sizable, Maximised}},
    {"Ledgervale", "frmGYSskhzSelect", {0, 0, Sizable, Maximised}},
    {"Ledgervale", "frmYWYYJKHLB", {0, 0, Sizable, Maximised}},
    {"Ledgervale", "frmLRFXB", {0, 0, Sizable, Maximised}},
    {"Rootvale", "Gy_Customer", {9315, 6045}},
    {"Ordervale", "Gy_Customer", {9315, 6045}},
    {"Rootvale", "Gy_Material", {13095, 9030}},
    {"Rootvale", "Gy_MaterialFormula", {12075, 8475}},
    {"Rootvale", "Gy_printKZ", {8430, 5460, Fixed}},
    {"Rootvale", "frmHTTK", {10935, 6645, Fixed}},
    {"Ordervale", "frmGongDan", {13305, 10065, Fixed}},
    {"Gatevale", "子系统选择", {4695, 1890, Fixed}},
    {"Gatevale", "系统权限查询列表", {0, 0, Sizable, Maximised}},
    {"Gatevale", "Frm_Log", {0, 0, Sizable, Maximised}},
    {"Rootvale", "Gy_Project", {11580, 8340}},
    {"Ordervale", "Xs_B_ContentItem", {9525, 7530}},
    {"Buyvale", "Cg_PurTypeSet", {9375, 7110, Fixed}},
    {"Gatevale", "RS_Set_GroupFrm", {9135, 6360}},
    {"Gatevale", "OpAcc_BS_Operator", {9975, 7410, Fixed}},
    {"Millvale", "frmCJCXTJ", {5160, 4800, Fixed}},
    {"Buyvale", "Cg_GoodsInputQuery", {4980, 4890, Fixed}},
    {"Buyvale", "Cg_GoodsOutputQuery", {4980, 3990, Fixed}},
    {"Buyvale", "Cg_OrderListQuery", {4755, 5505, Fixed}},
    {"Buyvale", "Cg_PaymentQuery", {4680, 4155, Fixed}},
    {"Buyvale", "Cg_ReciptTotalQuery", {4845, 3330, Fixed}},
    {"Ledgervale", "frmGDskCXTJ", {4995, 2520, Fixed}},
    {"Ledgervale", "frmGDskhzCXTJ", {4995, 3075, Fixed}},
    {"Ledgervale", "frmGYSskCXTJ", {4995, 2940, Fixed}},
    {"Ledgervale", "frmGYSskhzCXTJ", {5010, 2370, Fixed}},
    {"Ledgervale", "frmLRFXBCXTJ", {5625, 3105, Fixed}},
    {"Ledgervale", "frmYWYKHCXTJ", {5400, 4095, Fixed}},
    {"Ledgervale", "frmWXFKCXTJ", {4995, 2265, Fixed}},
    {"Ledgervale", "frmWXFKhzCXTJ", {4995, 2505, Fixed}},
    {"Ordervale", "frmXSDDCXTJ", {5955, 5355, Fixed}},
    {"Stockvale", "收发存汇总表查询条件", {4410, 3105, Fixed}},
    {"Stockvale", "收发类别汇总表查询条件", {4620, 2655, Fixed}},
    {"Stockvale", "物料采购及领用对比分析查询条件", {4440, 3000, Fixed}},
    {"Stockvale", "帐簿分析_材料台帐查询条件", {3990, 3105, Fixed}},
    {"Stockvale", "帐簿分析_库存台帐查询条件", {3945, 4065, Fixed}},
    {"Stockvale", "帐簿分析_批次台帐查询条件", {4080, 4305, Fixed}},
    {"Stockvale", "盘点单列表查询条件", {5055, 5625, Fixed}},
    {"Stockvale", "销售出库单列表查询条件", {4740, 6225, Fixed}},
    // The material receipt list's conditions (4650 x 4800); the settlement's own list of material
    // receipts has a dialog of the same caption, designed at 5235 x 5130.
    {"Stockvale", "材料入库单列表查询条件", {4650, 4800, Fixed}},
    // The settlement's dialog of the same caption, named by its layout group in the test.
    {"Stockvale", "KF_BalanceMateInQuery", {5235, 5130, Fixed}},
    // The receipt lists' conditions: their design fixes the border and gives no size.
    {"Stockvale", "采购入库单列表查询条件", {0, 0, Fixed}},
    {"Stockvale", "期初采购入库单列表查询条件", {0, 0, Fixed}},
    {"Stockvale", "期初数据列表查询条件", {0, 0, Fixed}},
    // The area and batch summaries' conditions and the customer feedback's: fixed as well,
    // their designs giving no size.
    {"Stockvale", "货区物料汇总表查询条件", {0, 0, Fixed}},
    {"Stockvale", "物料货区汇总表查询条件", {0, 0, Fixed}},
    {"Stockvale", "批次物料汇总表查询条件", {0, 0, Fixed}},
    {"Stockvale", "物料批次汇总表查询条件", {0, 0, Fixed}},
    {"Ordervale", "Xs_Cus_IdeaBackCndFrm", {0, 0, Fixed}},
    // The production plan's conditions, and the supplier settlement's, which are the warehouse
    // purchase receipt list's dialog: fixed, without a size, as well.
    {"Millvale", "frmGDCXTJ", {0, 0, Fixed}},
    {"Ledgervale", "采购入库单列表查询条件", {0, 0, Fixed}},
    {"Stockvale", "结算单查询条件", {4305, 4170, Fixed}},
    // The customer list's conditions, the delivery notes' and the surveys'.
    {"Rootvale", "客户查询条件", {4830, 3720}},
    {"Ordervale", "客户查询条件", {4830, 3720}},
    {"Ordervale", "Xs_Ccx_ConsignList", {5025, 5325}},
    {"Ordervale", "Xs_Cus_ContentCndFrm", {4770, 3285}},
    {"Ordervale", "Xs_Cus_ContentCountCndFrm", {4785, 3225}},
    {"Keepdesk", "Xt_Control", {0, 0, Sizable, Maximised}},
    {"Keepdesk", "RS_Set_RoleFrm", {0, 0, Sizable, Maximised}},
    {"Keepdesk", "Frm_GroupUser", {8775, 5805}},
    {"Keepdesk", "Frm_NewUser", {6105, 4650, Fixed}},
    {"Keepdesk", "Form_Userpassword", {3930, 960, Fixed}},
    {"Keepdesk", "Frm_Authorization", {8925, 6360}},
    {"Keepdesk", "表格显示项目设置(打印)", {5130, 6615}},
    // Keepdesk's account-set dialogs, fixed at the size their layout asks for; the entry designer's
    // header items at the size they always opened at, the print designer's at its design's.
    {"Keepdesk", "新建帐套", {0, 0, Fixed}},
    {"Keepdesk", "帐套恢复", {0, 0, Fixed}},
    {"Keepdesk", "表头项目", {4500, 5400, Fixed}},
    {"Keepdesk", "打印表头项目", {4215, 3360, Fixed}},
    // The windows a key or a box of another window opens: the page setup, the code lookup, the
    // product-name lookup, the payment and receipt
    // windows of a list's row, the outsourcing work order choice.
    {"Rootvale", "打印页面设置", {6075, 4950, Fixed}},
    {"Rootvale", "XT_TybmczFrm", {8415, 9015, Fixed}},
    {"Ordervale", "frmKHGoodcx", {7695, 7935, Fixed}},
    {"Ordervale", "frmWXFK", {10200, 7200, Fixed}},
    {"Ledgervale", "frmWXFK", {11175, 7095, Fixed}},
    {"Ledgervale", "frmGDJS", {13500, 7200, Fixed}},
    {"Ledgervale", "frmGYSJS", {10200, 7200, Fixed}},
    {"Ledgervale", "KF_FrmStockIn", {13200, 8400, Fixed}},
    {"Ledgervale", "frmWXGDXZCX", {10410, 8835, Fixed}},
    {"Ledgervale", "frmYJKHBZ", {13500, 9000, Fixed}},
    {"Ordervale", "frmXSDD", {13350, 10005, Fixed}},
    // Fixed at the size their document's stored layout gives (the account template's bill
    // designs 1102, 1104, 1105 and 1212), which replaces the form's own design size at load.
    {"Buyvale", "Cg_OrderInput", {13200, 9000, Fixed}},
    {"Buyvale", "Cg_GoodsInput", {13200, 9000, Fixed}},
    {"Buyvale", "Cg_GoodsOutput", {13200, 9000, Fixed}},
    {"Stockvale", "KF_FrmMateIn", {13200, 8400, Fixed}},
};

// The windows that keep the size they open at, their border and start held: those whose design
// gives no size (the base-data list-and-card windows, the other document entry forms, most lists,
// the other query dialogs).
// A new window comes with a row above.
const ShapeRow kShapesAsTheyOpen[] = {
    {"Rootvale", "Gy_Department", {0, 0, Sizable, Normal}},
    {"Rootvale", "Gy_Warehouse", {0, 0, Sizable, Normal}},
    {"Rootvale", "KF_FrmArea", {0, 0, Sizable, Normal}},
    {"Rootvale", "客户档案列表", {0, 0, Sizable, Normal}},
    {"Rootvale", "客户分类设置", {0, 0, Sizable, Normal}},
    {"Rootvale", "客户地区分类设置", {0, 0, Sizable, Normal}},
    {"Rootvale", "客户行业分类设置", {0, 0, Sizable, Normal}},
    {"Rootvale", "Gy_Supplier", {0, 0, Sizable, Normal}},
    {"Rootvale", "供应商分类设置", {0, 0, Sizable, Normal}},
    {"Rootvale", "供应商地区分类设置", {0, 0, Sizable, Normal}},
    {"Rootvale", "供应商行业分类设置", {0, 0, Sizable, Normal}},
    {"Rootvale", "Gy_TransferCompany", {0, 0, Sizable, Normal}},
    {"Rootvale", "Gy_MaterialQuery", {0, 0, Sizable, Normal}},
    {"Rootvale", "物料分类设置", {0, 0, Sizable, Normal}},
    {"Rootvale", "GY_jgjx", {0, 0, Sizable, Normal}},
    {"Rootvale", "frmBZFS", {0, 0, Sizable, Normal}},
    {"Rootvale", "GY_makeProcess", {0, 0, Sizable, Normal}},
    {"Rootvale", "GY_printStyle", {0, 0, Sizable, Normal}},
    {"Rootvale", "Gy_setGGCC", {0, 0, Sizable, Normal}},
    {"Rootvale", "Gy_ForeignCurrency", {0, 0, Sizable, Normal}},
    {"Rootvale", "Gy_InOutClass", {0, 0, Sizable, Normal}},
    {"Rootvale", "结算方式设置", {0, 0, Sizable, Normal}},
    {"Rootvale", "付款方式设置", {0, 0, Sizable, Normal}},
    {"Rootvale", "运输方式设置", {0, 0, Sizable, Normal}},
    {"Rootvale", "计量单位设置", {0, 0, Sizable, Normal}},
    {"Rootvale", "送货方式设置", {0, 0, Sizable, Normal}},
    {"Rootvale", "Gy_ProjectSort", {0, 0, Sizable, Normal}},
    {"Rootvale", "Gy_CodeScheme", {0, 0, Sizable, Normal}},
    {"Rootvale", "Gy_BillNumber", {0, 0, Sizable, Normal}},
    {"Ordervale", "frmXSDDCX", {0, 0, Sizable, Normal}},
    {"Ordervale", "工单查询条件", {0, 0, Sizable, Normal}},
    {"Ordervale", "工单查询", {0, 0, Sizable, Normal}},
    {"Ordervale", "frmWXGD", {0, 0, Sizable, Normal}},
    {"Ordervale", "外协工单查询条件", {0, 0, Sizable, Normal}},
    {"Ordervale", "外协查询", {0, 0, Sizable, Normal}},
    {"Ordervale", "客户档案列表", {0, 0, Sizable, Normal}},
    {"Ordervale", "Xs_Cus_Contentment", {0, 0, Sizable, Normal}},
    {"Ordervale", "Xs_Cus_IdeaBack", {0, 0, Sizable, Normal}},
    {"Ordervale", "Xs_Cus_IdeaBackLstFrm", {0, 0, Sizable, Normal}},
    {"Ordervale", "Xs_C_ConsignBill", {0, 0, Sizable, Normal}},
    {"Ordervale", "Xs_C_ConsignList", {0, 0, Sizable, Normal}},
    {"Ordervale", "Xs_Qcx_QuitWareList", {0, 0, Sizable, Normal}},
    {"Ordervale", "Xs_Q_QuitWareList", {0, 0, Sizable, Normal}},
    {"Millvale", "frmGDSelect", {0, 0, Sizable, Normal}},
    {"Millvale", "Gy_Department", {0, 0, Sizable, Normal}},
    {"Millvale", "工单查询条件", {0, 0, Sizable, Normal}},
    {"Millvale", "工单查询", {0, 0, Sizable, Normal}},
    {"Millvale", "外协工单查询条件", {0, 0, Sizable, Normal}},
    {"Millvale", "外协查询", {0, 0, Sizable, Normal}},
    {"Millvale", "WS_SolidProductInput", {0, 0, Sizable, Normal}},
    {"Millvale", "WS_SolidProductQuery", {0, 0, Sizable, Normal}},
    {"Millvale", "WS_SolidProductList", {0, 0, Sizable, Normal}},
    {"Millvale", "FrmDayRepot", {0, 0, Sizable, Normal}},
    {"Millvale", "frmSCRBB", {0, 0, Sizable, Normal}},
    {"Millvale", "frmSCSLHZCX", {0, 0, Sizable, Normal}},
    {"Millvale", "frmJTGZYJHZ", {0, 0, Sizable, Normal}},
    {"Stockvale", "KF_FrmAccInfo", {0, 0, Sizable, Normal}},
    {"Stockvale", "期初数据列表", {0, 0, Sizable, Normal}},
    {"Stockvale", "期初采购入库单列表", {0, 0, Sizable, Normal}},
    {"Stockvale", "物资库存率设置", {0, 0, Sizable, Normal}},
    {"Stockvale", "物资供耗率设置", {0, 0, Sizable, Normal}},
    {"Stockvale", "Kf_Consignment", {0, 0, Sizable, Normal}},
    {"Stockvale", "代储入库单列表查询条件", {0, 0, Sizable, Normal}},
    {"Stockvale", "KF_FrmStockIn", {0, 0, Sizable, Normal}},
    {"Stockvale", "KF_FrmProductIn", {0, 0, Sizable, Normal}},
    {"Stockvale", "产成品入库单列表查询条件", {0, 0, Sizable, Normal}},
    {"Stockvale", "KF_FrmOtherIn", {0, 0, Sizable, Normal}},
    {"Stockvale", "其它入库单列表查询条件", {0, 0, Sizable, Normal}},
    {"Stockvale", "材料入库单列表", {0, 0, Sizable, Normal}},
    {"Stockvale", "KF_FrmIssueApply", {0, 0, Sizable, Normal}},
    {"Stockvale", "领料申请单列表查询条件", {0, 0, Sizable, Normal}},
    {"Stockvale", "KF_FrmMateOut", {0, 0, Sizable, Normal}},
    {"Stockvale", "材料出库单列表查询条件", {0, 0, Sizable, Normal}},
    {"Stockvale", "材料出库单列表", {0, 0, Sizable, Normal}},
    {"Stockvale", "KF_FrmSellOut", {0, 0, Sizable, Normal}},
    {"Stockvale", "成品出库单列表", {0, 0, Sizable, Normal}},
    {"Stockvale", "KF_FrmOtherOut", {0, 0, Sizable, Normal}},
    {"Stockvale", "其它出库单列表查询条件", {0, 0, Sizable, Normal}},
    {"Stockvale", "其它出库单列表", {0, 0, Sizable, Normal}},
    {"Stockvale", "KF_FrmDBD", {0, 0, Sizable, Normal}},
    {"Stockvale", "调拨单列表查询条件", {0, 0, Sizable, Normal}},
    {"Stockvale", "调拨单列表", {0, 0, Sizable, Normal}},
    {"Stockvale", "KF_FrmPDD", {0, 0, Sizable, Normal}},
    {"Stockvale", "盘点单列表", {0, 0, Sizable, Normal}},
    {"Stockvale", "现存量查询条件", {0, 0, Sizable, Normal}},
    {"Stockvale", "现存量", {0, 0, Sizable, Normal}},
    {"Stockvale", "KF_ModifyNowQuan", {0, 0, Sizable, Normal}},
    {"Stockvale", "过滤条件", {0, 0, Sizable, Normal}},
    {"Stockvale", "Balance_KF_HandBalance", {0, 0, Sizable, Normal}},
    {"Stockvale", "Balance_KF_Autobalance", {0, 0, Sizable, Normal}},
    {"Stockvale", "结算单列表", {0, 0, Sizable, Normal}},
    {"Stockvale", "安全库存预警查询条件", {0, 0, Sizable, Normal}},
    {"Stockvale", "低储预警查询条件", {0, 0, Sizable, Normal}},
    {"Stockvale", "超储预警查询条件", {0, 0, Sizable, Normal}},
    {"Stockvale", "保质期预警查询条件", {0, 0, Sizable, Normal}},
    {"Stockvale", "呆滞积压分析查询条件", {0, 0, Sizable, Normal}},
    {"Stockvale", "库龄分析查询条件", {0, 0, Sizable, Normal}},
    {"Stockvale", "业务类型汇总表查询条件", {0, 0, Sizable, Normal}},
    {"Stockvale", "统计分析_库存日报查询条件", {0, 0, Sizable, Normal}},
    {"Stockvale", "统计分析_库存日报", {0, 0, Sizable, Normal}},
    {"Stockvale", "统计分析_库存月报", {0, 0, Sizable, Normal}},
    {"Stockvale", "库存预测分析查询条件", {0, 0, Sizable, Normal}},
    {"Stockvale", "库存预测分析", {0, 0, Sizable, Normal}},
    {"Stockvale", "安全库存分析查询条件", {0, 0, Sizable, Normal}},
    {"Stockvale", "安全库存分析", {0, 0, Sizable, Normal}},
    {"Stockvale", "产品销售统计分析查询条件", {0, 0, Sizable, Normal}},
    {"Stockvale", "产品销售统计分析", {0, 0, Sizable, Normal}},
    {"Stockvale", "月物资需求计划追溯分析查询条件", {0, 0, Sizable, Normal}},
    {"Stockvale", "月物资需求计划追溯分析", {0, 0, Sizable, Normal}},
    {"Stockvale", "帐簿分析_库存流水帐查询条件", {0, 0, Sizable, Normal}},
    {"Stockvale", "帐簿分析_库存流水帐", {0, 0, Sizable, Normal}},
    {"Stockvale", "帐簿分析_库存对帐表查询条件", {0, 0, Sizable, Normal}},
    {"Stockvale", "帐簿分析_库存对帐表", {0, 0, Sizable, Normal}},
    {"Stockvale", "KF_FrmCheck", {0, 0, Sizable, Normal}},
    {"Ledgervale", "工单查询条件", {0, 0, Sizable, Normal}},
    {"Ledgervale", "外协工单查询条件", {0, 0, Sizable, Normal}},
    {"Gatevale", "OpAcc_BS_Group", {0, 0, Sizable, Normal}},
    {"Gatevale", "OpAcc_BS_Role", {0, 0, Sizable, Normal}},
};

// A window that a function's window opens by a key: the function, the window that has the key
// (as the rows name it) and the key (a toolbar key's or a button's object name).
struct KeyOpening
{
    const char* function;
    const char* window;
    const char* key;
};

const KeyOpening kOpenedByKeys[] = {
    {"Gy_Customer", "客户档案列表", "xz"},        {"ywgl_Customer", "客户档案列表", "xz"},
    {"Gy_Material", "Gy_Material", "zj"},         {"ywgl_printGD", "frmGongDan", "Kvcommand1_13"},
    {"scgl_scrblr", "FrmDayRepot", "Kvcommandd"},
};

QString nameOf(const QWidget& w)
{
    if (!w.objectName().isEmpty())
        return w.objectName();
    return QString::fromLatin1(w.metaObject()->className()).section(QStringLiteral("::"), -1);
}

// Whether `row` names `w` of `library`: its caption, else its name.
bool names(const ShapeRow& row, const QString& library, const QString& name)
{
    return QString::fromLatin1(row.library) == library && QString::fromUtf8(row.window) == name;
}

// The row of `w` by its caption, else its name; `nameFirst`: by its name, else its caption.
const ShapeRow* rowOf(const QString& library, const QWidget& w, bool nameFirst = false)
{
    const QStringList order =
        nameFirst ? QStringList {nameOf(w), w.windowTitle()} : QStringList {w.windowTitle(), nameOf(w)};
    for (const QString& name : order) {
        for (const ShapeRow& r : kShapes)
            if (names(r, library, name))
                return &r;
        for (const ShapeRow& r : kShapesAsTheyOpen)
            if (names(r, library, name))
                return &r;
    }
    return nullptr;
}

QString describe(const QSize& size, bool fixed, bool maximised)
{
    const QString area = size.isEmpty()
        ? QStringLiteral("no size")
        : QStringLiteral("%1 x %2 twips").arg(size.width() * kTwipsPerPixel96).arg(size.height() * kTwipsPerPixel96);
    return QStringLiteral("%1, %2, %3")
        .arg(area, fixed ? QStringLiteral("fixed") : QStringLiteral("sizable"),
             maximised ? QStringLiteral("maximised") : QStringLiteral("normal"));
}

// Whether a window of `size` is at the design's `pixels`: twips round to whole pixels, so a
// pixel either way is the design's size.
bool atSize(const QSize& size, const QSize& pixels)
{
    return std::abs(size.width() - pixels.width()) <= 1 && std::abs(size.height() - pixels.height()) <= 1;
}

// What is wrong with the shape `w` of `library` opened in; empty when it is its row's.
QString shapeFault(const QString& library, const QWidget& w, bool nameFirst = false)
{
    const bool fixed = w.minimumSize() == w.maximumSize();
    const bool maximised = w.windowState() & Qt::WindowMaximized;
    const QString opened = describe(w.size(), fixed, maximised);
    const ShapeRow* row = rowOf(library, w, nameFirst);
    if (!row)
        return QStringLiteral("%1 \"%2\" has no row: it opens %3").arg(nameOf(w), w.windowTitle(), opened);
    const WindowShape& s = row->shape;
    const bool sized = !s.pixels().isEmpty() && s.start != Maximised;
    // A row that cannot fit its design's size opens at the size it states, which the test holds
    // as it holds a design's.
    const WindowShape held = row->unfit ? WindowShape {.width = row->opensAt.width, .height = row->opensAt.height} : s;
    const bool sizeFits = !sized || atSize(w.size(), held.pixels());
    if (row->unfit && sized)
        qInfo("%s \"%s\" opens %s: %s", qPrintable(nameOf(w)), qPrintable(w.windowTitle()), qPrintable(opened),
              row->unfit);
    // A maximised window restores to a size a clerk can work in, not to what its controls
    // needed before they were made.
    if (maximised && s.pixels().isEmpty()
        && (w.normalGeometry().width() < twipsToPixels(kFrameWidth) / 2
            || w.normalGeometry().height() < twipsToPixels(kFrameHeight) / 2))
        return QStringLiteral("%1 \"%2\" opens maximised and restores to %3 x %4 pixels")
            .arg(nameOf(w), w.windowTitle())
            .arg(w.normalGeometry().width())
            .arg(w.normalGeometry().height());
    if ((s.border == Fixed) != fixed || (s.start == Maximised) != maximised || !sizeFits)
        return QStringLiteral("%1 \"%2\" opens %3 where its design gives %4")
            .arg(nameOf(w), w.windowTitle(), opened, describe(s.pixels(), s.border == Fixed, s.start == Maximised));
    return {};
}

// Answers a function's prompts as the walk does and holds each modal window it shows against
// the table while it is shown.
class ShapeScript : public WalkAnswers
{
public:
    ShapeScript(const QString& library, const QString& function) : library_(library), function_(function) { }

    QStringList faults;
    int seen = 0;

    // Holds `w` against its row, then presses the keys kOpenedByKeys lists for it.
    void check(QWidget& w)
    {
        QCoreApplication::processEvents();
        ++seen;
        if (const QString f = shapeFault(library_, w); !f.isEmpty())
            faults << f;
        for (const KeyOpening& o : kOpenedByKeys)
            if (function_ == QLatin1String(o.function)
                && (w.windowTitle() == QString::fromUtf8(o.window) || nameOf(w) == QLatin1String(o.window)))
                press(w, QString::fromLatin1(o.key));
    }

protected:
    int modal(QWidget& form, bool isDialog) override
    {
        return shownThenRejected(form, isDialog, 3, [this](QWidget& w) { check(w); });
    }

private:
    // Presses the toolbar key or button named `key` of `window`; a free window it opens is
    // checked and closed, a modal one modal() checks.
    void press(QWidget& window, const QString& key)
    {
        QSet<QWidget*> before;
        for (QWidget* w : QApplication::topLevelWidgets())
            before.insert(w);
        QAction* action = nullptr;
        for (QToolBar* bar : window.findChildren<QToolBar*>())
            for (QAction* a : bar->actions())
                if (!action && a->objectName() == key && a->isEnabled())
                    action = a;
        QAbstractButton* button = window.findChild<QAbstractButton*>(key);
        const int seenBefore = seen;
        if (action)
            action->trigger();
        else if (button && button->isEnabled())
            button->click();
        else
            faults << QStringLiteral("%1 has no key %2 to press").arg(nameOf(window), key);
        QCoreApplication::processEvents();
        for (QWidget* w : QApplication::topLevelWidgets())
            if (!before.contains(w) && w->isVisible()) {
                check(*w);
                closeWalkedWindow(*w);
            }
        if (seen == seenBefore)
            faults << QStringLiteral("the key %1 of %2 opened no window").arg(key, nameOf(window));
    }

    QString library_;
    QString function_;
};

}   // namespace

class TstWindowShapes : public QObject, public LibraryFixture
{
    Q_OBJECT

    // The login of operator 001, his role holding every right of the tree.
    void loginWithEveryRight()
    {
        saveLogin();
        grantOnly(everyRightOfTheTree(*conn));
    }

private slots:
    void initTestCase()
    {
        loginName = QStringLiteral("操作员.张三");
        openAccountSet(QStringLiteral("DBSHAPE"), [](Connection& c) {
            addCalendar(c, 2026);
            readyForDailyWork(c);
        });
        addOperator(QStringLiteral("001"), QStringLiteral("张三"), QStringLiteral("01"), QStringLiteral("操作员"));
    }

    void cleanupTestCase() { closeAccountSet(); }

    void walk_data()
    {
        QTest::addColumn<QString>("section");
        QTest::addColumn<QString>("library");
        for (const shell::SectionEntry& s : shell::shellSections())
            QTest::newRow(qPrintable(s.library)) << s.code << s.library;
    }

    // Each window a function opens, and what the keys of kOpenedByKeys open, in its row's shape.
    void walk()
    {
        QFETCH(QString, section);
        QFETCH(QString, library);
        loginWithEveryRight();

        QStringList faults;
        int windows = 0;
        for (const TreeKey& k : treeKeysOf(*conn, section)) {
            if (!programOfKey(k.key).isEmpty())
                continue;
            ShapeScript script(library, k.key);
            OpenedFunction f = openFunction(classIdOf(library), k.key, [] { QCoreApplication::processEvents(); });
            for (const QPointer<QWidget>& w : f.windows)
                if (w)
                    script.check(*w);
            script.closing = true;
            f.close();
            windows += script.seen;
            for (const QString& fault : script.faults)
                faults << k.key + QStringLiteral(": ") + fault;
        }
        qInfo("%s: %d windows held against their shapes", qPrintable(library), windows);
        for (const QString& fault : faults)
            qInfo("%s", qPrintable(fault));   // the test's message keeps only its first lines
        QVERIFY2(faults.isEmpty(), qPrintable(QStringLiteral("%1 windows not in their shape").arg(faults.size())));
    }

    // The windows a key opens only over a row of another window (a work order's discount, a
    // ledger's summary columns, a customer's contacts, the frame of a customer's sub-records),
    // made as their keys make them.
    void windowsOverARow()
    {
        loginWithEveryRight();
        QString error;
        for (LibraryFrame* f :
             {&rootvale::rootvaleFrame(), &stockvale::stockvaleFrame(), &ledgervale::ledgervaleFrame()})
            QVERIFY2(f->InitLibrary(&error), qPrintable(error));
        ledgervale::frmGDJZ discount(ledgervale::ledgervaleFrame(), QStringLiteral("SCD2026050001"),
                                     QStringLiteral("100"));
        stockvale::KF_FrmDigest columns(stockvale::stockvaleFrame());
        gy_FrmLinkMan contacts(rootvale::rootvaleFrame());
        contacts.openFor(QStringLiteral("C01"), QStringLiteral("客户编码:C01    客户名称:华光书局"));
        const std::pair<QString, QWidget*> windows[] = {
            {QStringLiteral("Ledgervale"), &discount},
            {QStringLiteral("Stockvale"), &columns},
            {QStringLiteral("Rootvale"), &contacts},
        };
        QStringList faults;
        for (const auto& [library, w] : windows) {
            w->show();
            QCoreApplication::processEvents();
            if (const QString f = shapeFault(library, *w); !f.isEmpty())
                faults << f;
            w->hide();
        }
        QVERIFY2(faults.isEmpty(), qPrintable(faults.join(QLatin1Char('\n'))));
    }

    // The windows a key, a box or a list's row of another window opens, made as that key makes
    // them, each held against its row by its name first (a payment window bears its list's
    // caption): a row that fixes a border finds a window whose size cannot be dragged.
    void windowsOfKeysBoxesAndRows()
    {
        loginWithEveryRight();
        QString error;
        for (LibraryFrame* f : {&rootvale::rootvaleFrame(), &stockvale::stockvaleFrame(),
                                &ledgervale::ledgervaleFrame(), &ordervale::ordervaleFrame()})
            QVERIFY2(f->InitLibrary(&error), qPrintable(error));
        LibraryFrame& root = rootvale::rootvaleFrame();
        LibraryFrame& ledger = ledgervale::ledgervaleFrame();
        LibraryFrame& order = ordervale::ordervaleFrame();
        std::vector<std::pair<QString, std::unique_ptr<QWidget>>> windows;
        const auto add = [&windows](const char* library, QWidget* w) {
            windows.emplace_back(QString::fromLatin1(library), std::unique_ptr<QWidget>(w));
        };
        add("Rootvale", new DY_Dyymsz(&root.connection(), QStringLiteral("Gy_Person"), PrintProfile::of(root)));
        add("Rootvale",
            new XT_TybmczFrm(root.connection(), LookupProfile::of(root), LookupContext::of(root), LookupRequest {}));
        add("Ordervale",
            new frmKHGoodcx(order.connection(), LookupProfile::of(order), LookupContext::of(order),
                            QStringLiteral("gy_material"), QString(), QStringLiteral("C01")));
        add("Ordervale",
            new MoneyEntryWindow(order, outsourcingPaymentOptions(OutsourcingDesk::Business), QStringLiteral("WX0001"),
                                 QStringLiteral("100")));
        add("Ledgervale",
            new MoneyEntryWindow(ledger, outsourcingPaymentOptions(OutsourcingDesk::Finance), QStringLiteral("WX0001"),
                                 QStringLiteral("100")));
        add("Ledgervale", new ledgervale::frmGDJS(ledger, {}));
        add("Ledgervale", new ledgervale::frmGYSJS(ledger, QStringLiteral("CGRK0001"), QStringLiteral("100")));
        auto* receipt = new ledgervale::FinanceStockIn(ledger);
        receipt->open({});   // its stored layout gives its size
        add("Ledgervale", receipt);
        add("Ledgervale", new OrderPicker(ledger, OrderPickerOptions::outsourcingWorkOrders()));
        // The settlement's material receipt conditions bear the warehouse list's caption and the
        // family's name: held by the name of their layout group.
        auto* settlementReceipts = new stockvale::Balance_KF_MateInQuery(stockvale::stockvaleFrame(), nullptr);
        settlementReceipts->setObjectName(QStringLiteral("KF_BalanceMateInQuery"));
        add("Stockvale", settlementReceipts);
        QStringList faults;
        for (const auto& [library, w] : windows) {
            w->show();
            QCoreApplication::processEvents();
            if (const QString f = shapeFault(library, *w, true); !f.isEmpty())
                faults << f;
            w->hide();
        }
        QVERIFY2(faults.isEmpty(), qPrintable(faults.join(QLatin1Char('\n'))));
    }

    // Keepdesk's console restored stands at the main window's top left corner, as wide as it less
    // 60 twips and as high as it less 1450; the role rights window is never narrower than 6000
    // twips nor lower than 4000.
    void consoleAndRoleRightsSizes()
    {
        LibraryFrame& keepdesk = LibraryFrame::of(Library::Keepdesk);
        auto c = std::make_shared<Connection>(inst->openAsSuite(db));
        keepdesk.setConnection(c);
        const auto dropConnection = qScopeGuard([&keepdesk] { keepdesk.setConnection({}); });
        const rights::RightsContext ctx {&keepdesk, c, false};
        QWidget main;
        main.resize(1200, 700);
        rights::Xt_Control console(ctx, &main);
        console.setWindowFlag(Qt::Window);
        QCOMPARE(console.normalGeometry().topLeft(), QPoint(0, 0));
        QCOMPARE(console.normalGeometry().size(), QSize(1200 - twipsToPixels(60), 700 - twipsToPixels(1450)));
        rights::RS_Set_RoleFrm roles(ctx);
        QCOMPARE(roles.minimumSize(), QSize(twipsToPixels(6000), twipsToPixels(4000)));
    }

    // Keepdesk's windows of the rights and of the print layout, which no function of the tree
    // opens, in their rows' shapes too.
    void keepdeskWindows()
    {
        LibraryFrame& keepdesk = LibraryFrame::of(Library::Keepdesk);
        auto c = std::make_shared<Connection>(inst->openAsSuite(db));
        keepdesk.setConnection(c);
        const auto dropConnection = qScopeGuard([&keepdesk] { keepdesk.setConnection({}); });
        const rights::RightsContext ctx {&keepdesk, c, false};
        std::vector<std::unique_ptr<QWidget>> windows;
        windows.push_back(std::make_unique<rights::Xt_Control>(ctx));
        windows.push_back(std::make_unique<rights::RS_Set_RoleFrm>(ctx));
        windows.push_back(std::make_unique<rights::Frm_GroupUser>(ctx));
        windows.push_back(std::make_unique<rights::Frm_NewUser>(ctx, rights::Frm_NewUser::NewUser));
        windows.push_back(std::make_unique<rights::Form_Userpassword>(ctx));
        windows.push_back(std::make_unique<rights::Frm_Authorization>(ctx, QLatin1Char('U'), QStringLiteral("001")));
        windows.push_back(std::make_unique<XT_BgxsxmszFrm>(
            *c, QStringLiteral("KF_StockInGrid"),
            ColumnSettingsOptions::printedColumns(QStringLiteral("系统管理"), QStringLiteral("default"))));
        // The account-set dialogs read the system database; the designers' header items pickers
        // the account set's layout rows.
        Connection system = inst->admin().open(systemDatabaseName());
        createSystemDatabaseSchema(system);   // the backups' table beside the account sets'
        keepdesk::setSystemConnection(std::move(system));
        const auto dropSystem = qScopeGuard([] { keepdesk::closeSystemConnection(); });
        windows.push_back(std::make_unique<keepdesk::Frm_Newdatabase>());
        windows.push_back(std::make_unique<keepdesk::Frm_RestoerDatabase>());
        windows.push_back(std::make_unique<keepdesk::XT_TItem>(*c, QStringLiteral("1201")));
        windows.push_back(
            std::make_unique<keepdesk::XT_TItem>(*c, QStringLiteral("1201"), nullptr, QStringLiteral("default")));
        QStringList faults;
        for (const std::unique_ptr<QWidget>& w : windows) {
            w->show();
            QCoreApplication::processEvents();
            if (const QString f = shapeFault(QStringLiteral("Keepdesk"), *w); !f.isEmpty())
                faults << f;
            w->hide();
        }
        QVERIFY2(faults.isEmpty(), qPrintable(faults.join(QLatin1Char('\n'))));
    }
};

// A maximised window takes a clerk's 1366x768 screen.
int main(int argc, char** argv) { return runOnClerkScreen<TstWindowShapes>(argc, argv); }

#include "tst_window_shapes.moc"
