// The list windows of the function tree and their query dialogs, on both engines.
//
// Every function key is opened as the shell's tree opens it; each list window of the list family
// it shows (free or modal) is one row of the toolbar test, and each query dialog it shows over
// its list is driven by the dialog test where the table below names the dialog.
//
// The toolbar: the captions of the keys on the list's toolbar, in their order, are the table's for
// that function; a list window the table does not know fails, and so does a row of the table no
// function opens any more. For the lists of the tips table, each key shows the tooltip the
// table gives it when the mouse rests on it, and a key the table gives none shows none.
//
// The query dialogs: at load the option the dialog starts with is chosen (and the options stand
// left to right where the table says so); another one chosen
// stays chosen over "全清(&X)" where the dialog keeps it; the boxes that take no typing are exactly
// those the table names (a calendar or a lookup fills them); the boxes with a code lookup are
// those of the table, each showing its button, with its help code. A dialog of the table no
// function shows (at its opening, or at its list's 查询) fails.
//
// The keys: in every dialog with a 确定 key that a function shows over its window, and in the
// header boxes of every window the function tree opens, Tab, Shift+Tab and Enter are pressed on
// the control that holds the focus, as the clerk presses them, and the controls that take the
// focus are noted. Tab runs once through the dialog, reaching its 确定 key, and comes back to
// where it started, no control twice; Shift+Tab runs the same way backwards; Enter in a box moves
// on where Tab does, or leaves the focus where it is. In a header, Tab runs through the boxes by
// their layout rows' TabIndex (of two of one TabIndex the later box first; where the header
// table gives a design's own numbers, by those), read from the rows, not from the panel, and then
// leaves them, and Shift+Tab runs back through them; a header the table has no row for fails.
// A dialog of its own (not of the query dialog family) that the table of such dialogs names
// runs Tab in that table's order and lets Enter move on from the controls it names, and nowhere
// else.
#include <QAbstractButton>
#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDialog>
#include <QGridLayout>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QMap>
#include <QPushButton>
#include <QRadioButton>
#include <QSignalSpy>
#include <QTest>
#include <QToolBar>

#include <algorithm>
#include <initializer_list>

#include "common/forms/doclist/document_list_window.h"
#include "common/forms/doclist/query_dialog.h"
#include "common/forms/controls/ftextbox.h"
#include "common/forms/layout/header_box_panel.h"
#include "common/forms/lookup/lookup_service.h"
#include "platform/grid/grid.h"
#include "platform/dialogs/dialog_test.h"
#include "tests/support/function_walk.h"
#include "tests/support/key_presses.h"
#include "tests/support/shown_tips.h"
#include "tests/support/stock_window_fixture.h"

using namespace qorv;
using namespace qorv::test;

namespace {

// ---- the toolbars, by function key ----------------------------------------------------------

struct ListToolbar
{
    const char* key;
    QStringList captions;
};

const QVector<ListToolbar>& listToolbars();

// The tooltips a list's keys show, by caption ("" none), for the lists whose keys' tips the
// table gives.
struct ListTips
{
    const char* key;
    QMap<QString, QString> tips;
};

const QVector<ListTips>& listTips();
QVector<ListTips> moreListTips();

// ---- the query dialogs, by function key -----------------------------------------------------

// An option group: the option chosen at load, and another one chosen before "全清(&X)", which
// keeps it when `kept`; the captions of its options left to right where they stand in a row.
struct OptionRule
{
    int initial;
    int other;
    bool kept;
    QStringList across = {};
    QStringList down = {};   // the captions top to bottom, where they stand in a column
    // The array of the group's option buttons where it is not the dialog's own.
    const char* array = nullptr;
};

// A drop-down row (Combo n from 1): the item chosen at load, another one chosen before
// "全清(&X)", which keeps it when `kept`.
struct ComboRule
{
    int combo;
    int initial;
    int other;
    bool kept;
};

// A tick box of a frame of them (Check1 n): ticked at load; unticked before "全清(&X)", which
// leaves it so when `kept`.
struct CheckRule
{
    int check;
    bool kept;
};

struct DialogRules
{
    const char* key;
    const char* textGroup;
    // Each left out where the dialog has none.
    QVector<OptionRule> options = {};
    QVector<int> locked = {};          // the boxes that take no typing
    QMap<int, QString> lookups = {};   // box -> help code, every code lookup of the dialog
    QVector<ComboRule> combos = {};
    // Where given: the dialog's caption, the captions of its rows top to bottom (the hidden ones
    // left out), the captions of its frames of options left to right (left out: the dialog with a
    // caption has none), the boxes that start at the login date and those "全清(&X)" leaves as
    // they are.
    const char* caption = nullptr;
    QStringList rows = {};
    QStringList frames = {};
    QVector<int> loginDated = {};
    QVector<int> keptBoxes = {};
    // The frames of options one under another, at the same left edge.
    bool framesDown = false;
    // Where given: the controls Tab goes through, in that order, by object name.
    QStringList tabOrder = {};
    QVector<CheckRule> checks = {};
    // Where given: the controls of the Tab order from which Enter moves the focus on as Tab does;
    // from every other control of the order Enter moves nothing.
    QStringList enterMoves = {};
    // The frames of options stand in the frame of the boxes, under a separator line.
    bool framesInBoxFrame = false;
    // Where given: the boxes in which Enter does nothing (the design's tab positions of 30 and
    // more); in every other box it moves the focus on as Tab does. Tab reaches them after every
    // other box, so that Enter from the first box runs through all the others.
    QVector<int> enterStays = {};
    // Where given: the controls Tab goes through before 全清, 确定 and 取消, the keys closing the
    // round; Enter moves on from these controls, not from the keys (the tab order and the Enter
    // rule of the row).
    QStringList tabThenKeys = {};
    // Where given: the keys of the Tab order that Enter presses when one holds the focus (a click
    // as the mouse gives it); the Enter rule above passes them by.
    QStringList enterPresses = {};
};

const QVector<DialogRules>& dialogRules();

// The outsourcing dialog under function `key`, its first row captioned `dateCaption`: the
// completion state, and with `payment` the payment state too.
DialogRules outsourcingRules(const char* key, const char* dateCaption, bool payment)
{
    DialogRules r {
        .key = key,
        .textGroup = "frmWXDCXTJ",
        .options = {{1, 3, true}},
        .locked = {0, 1},
        .lookups = {{3, "gy_person"}, {4, "kf_CzyHelp"}, {6, "Xs_CZ_CustomerS"}},
        .caption = "外协工单查询条件",
        .rows = {QString::fromUtf8(dateCaption), "外协单号:", "经办人:", "制单人:", "外协单位:", "印件名称:"},
        .frames = {"完成状态"},
        .tabThenKeys = {"LrText0", "LrText1", "LrText2", "LrText3", "LrText4", "LrText6", "LrText5", "Opt_Check1",
                        "Opt_Check2", "Opt_Check3"}};
    if (payment) {
        r.options.append({8, 9, true});
        r.frames << QStringLiteral("付款状态");
        r.tabThenKeys << QStringList {"Opt_Check8",  "Opt_Check9", "Opt_Check10",
                                      "Opt_Check11", "Opt_Check0", "Opt_Check4"};
    }
    return r;
}

// The rows with their tab order and Enter rule filled from tabThenKeys, where they give it.
QVector<DialogRules> withKeysAfter(QVector<DialogRules> rules)
{
    for (DialogRules& r : rules)
        if (!r.tabThenKeys.isEmpty()) {
            r.tabOrder = r.tabThenKeys + QStringList {"Cmd_Clear", "QdCommand", "QxCommand"};
            r.enterMoves = r.tabThenKeys;
        }
    return rules;
}

// The row of `rows` for function `key` whose `field` (a text group, a window's name) is `value`
// (null: none).
template <class Row>
const Row* rowOf(const QVector<Row>& rows, const QString& key, const char* Row::*field, const QString& value)
{
    for (const Row& r : rows)
        if (key == QLatin1String(r.key) && value == QLatin1String(r.*field))
            return &r;
    return nullptr;
}

// The row of the dialog that function `key` shows with text group `group` (null: none).
const DialogRules* dialogRulesOf(const QString& key, const QString& group)
{
    return rowOf(dialogRules(), key, &DialogRules::textGroup, group);
}

const QVector<DialogRules>& dialogRules()
{
    static const QStringList kSummaryTabs = {
        "Combo1",       "Combo2",       "LrText7",      "LrText8",      "LrText0",      "LrText1",      "LrText2",
        "LrText3",      "LrText4",      "LrText5",      "LrText6",      "Combo3",       "Kvcommand1_0", "Kvcommand1_1",
        "Kvcommand1_2", "Kvcommand1_3", "Kvcommand1_4", "Kvcommand1_5", "Kvcommand1_6", "Kvcommand1_7", "Kvcommand1_8",
        "Lst_Check",    "QxCommand",    "QdCommand",    "Cmd_Clear",    "Command1"};
    static const QVector<DialogRules> rules = withKeysAfter({
        // 产品种类 as the eleventh row; Tab by the design's positions, Enter on below its limit.
        {.key = "scgl_scdd",
         .textGroup = "frmGDCXTJ",
         .options = {{5, 4, true, {"全部工单", "未下达", "已下达", "生产中", "已完工"}}},
         .locked = {0, 1, 8, 9, 10, 11, 12, 13, 14, 15},
         .lookups = {{3, "gy_person"},
                     {4, "kf_CzyHelp"},
                     {6, "Xs_CZ_CustomerSCD"},
                     {8, "Gy_jiagongjixingHelp"},
                     {9, "Gy_Department_help"},
                     {10, "Gy_jggxcz"}},
         .rows = {"开单日期:", "交货日期:", "完成日期:", "工单编号:", "订单号:", "业务员:", "制单人:", "客户名称:",
                  "产品名称:", "产品编号:", "产品种类:", "加工部门:", "加工工序:", "加工机器:"},
         .tabOrder = {"LrText7",  "Combo1",    "LrText6",    "LrText4",    "LrText3",    "LrText0",    "LrText1",
                      "LrText5",  "LrText2",   "Opt_Check4", "Opt_Check5", "Opt_Check6", "Opt_Check7", "Opt_Check8",
                      "LrText10", "LrText9",   "LrText8",    "LrText12",   "LrText11",   "LrText14",   "LrText13",
                      "LrText15", "Cmd_Clear", "QdCommand",  "QxCommand"},
         .enterMoves = {"LrText7", "Combo1", "LrText6", "LrText4", "LrText3", "LrText0", "LrText1", "LrText5",
                        "LrText2"}},
        {.key = "scgl_scpd",
         .textGroup = "frmCJCXTJ",
         .options = {{0, 1, true, {"全部", "未加工", "在加工", "已完成"}}},
         .locked = {0, 1, 2, 3, 7},
         .lookups = {{5, "Gy_Department_help"}, {6, "Gy_jiagongjixingHelp"}, {7, "Gy_jggxcz"}},
         .tabThenKeys = {"LrText0", "LrText2", "LrText1", "LrText3", "LrText4", "LrText5", "LrText7", "LrText6",
                         "Opt_Check1", "Opt_Check0", "Opt_Check2", "Opt_Check3"}},
        {.key = "scgl_scrbcx",
         .textGroup = "frmRBCXTJ",
         .options = {{1, 3, true}},
         .lookups = {{3, "gy_person"}, {4, "kf_CzyHelp"}, {6, "Xs_CZ_CustomerSCD"}, {7, "Gy_jggxcz"}},
         .tabThenKeys = {"LrText0", "LrText1", "LrText2", "LrText3", "LrText4", "LrText5", "LrText6", "LrText7",
                         "Opt_Check1", "Opt_Check2", "Opt_Check3"}},
        // The firm above the print item.
        outsourcingRules("scgl_wxjh", "制单日期:", false),
        // The same dialog over the outsourcing orders and the payables, with the payment state too.
        outsourcingRules("ywgl_wxcx", "制单日期:", true),
        outsourcingRules("CWGL_wxfkgl", "开始日期:", true),
        // The statements' dialogs.
        {"CWGL_gdsk", "frmGDskCXTJ", {}, {0, 1}, {{3, "gy_person"}, {4, "Xs_CZ_CustomerSCD"}}},
        {"CWGL_gdskhzb", "frmGDskhzCXTJ", {{1, 3, true}}, {0, 1}, {{2, "Xs_CZ_CustomerSCD"}, {3, "gy_person"}}},
        {"CWGL_wxfkcx", "frmWXFKCXTJ", {}, {0, 1}, {{3, "gy_person"}, {4, "Xs_CZ_CustomerS"}}},
        {"CWGL_wxhzb", "frmWXFKhzCXTJ", {{1, 3, true}}, {0, 1}, {{2, "Xs_CZ_CustomerS"}}},
        {"CWGL_cgfkcx", "frmGYSskCXTJ", {{1, 3, true}}, {0, 1}, {{3, "gy_person"}, {4, "KF_SupplierHelp"}}},
        {"CWGL_cgfktj", "frmGYSskhzCXTJ", {{1, 3, true}}, {0, 1}, {{2, "KF_SupplierHelp"}}},
        {"CWGL_ywyyjkh", "frmYWYKHCXTJ", {}, {0, 1, 6, 7, 8, 9}, {{3, "gy_person"}, {4, "Xs_CZ_CustomerSCD"}}},
        {"CWGL_lrfxb", "frmLRFXBCXTJ", {}, {0, 1}, {{3, "Xs_CZ_CustomerSCD"}, {5, "gy_person"}}},
        // The issue lists: 全清(&X) chooses the audit's 全部 again and leaves the red or blue choice.
        {.key = "Kf_MaterialOutList",
         .textGroup = "KF_MateOutQuery",
         .options = {{0, 1, false}, {5, 4, true}},
         .lookups =
             {{4, "Gy_material_wh"}, {6, "Gy_Department_help"}, {7, "Kf_InvSortHelp"}, {14, "Gy_ProjectSort_help"}},
         .tabOrder = {"LrText16",  "LrText15",  "LrText14",  "LrText8",   "LrText2",   "LrText3",   "LrText0",
                      "LrText4",   "LrText5",   "LrText6",   "LrText7",   "LrText1",   "OptCheck0", "OptCheck1",
                      "OptCheck2", "OptCheck3", "OptCheck4", "OptCheck5", "LrText13",  "LrText10",  "LrText9",
                      "LrText12",  "LrText11",  "LrText17",  "QxCommand", "QdCommand", "Cmd_Clear"},
         .enterMoves = {"LrText16", "LrText15", "LrText14", "LrText8", "LrText2", "LrText3", "LrText0", "LrText4",
                        "LrText5", "LrText6", "LrText7", "LrText1"}},
        {.key = "Kf_OtherOutList",
         .textGroup = "KF_OtherOutQuery",
         .options = {{0, 1, false}, {5, 4, true}},
         .lookups =
             {{4, "Gy_material_wh"}, {5, "KF_InOutClassHelp"}, {7, "Kf_InvSortHelp"}, {15, "Gy_ProjectSort_help"}},
         .tabOrder = {"LrText15",  "LrText14",  "LrText8",   "LrText2",  "LrText3",   "LrText0",   "LrText4",
                      "LrText5",   "LrText6",   "LrText7",   "LrText1",  "OptCheck0", "OptCheck1", "OptCheck2",
                      "OptCheck3", "OptCheck4", "OptCheck5", "LrText11", "LrText12",  "LrText9",   "LrText10",
                      "LrText13",  "QxCommand", "QdCommand", "Cmd_Clear"},
         .enterMoves = {"LrText15", "LrText14", "LrText8", "LrText2", "LrText3", "LrText0", "LrText4", "LrText5",
                        "LrText6", "LrText7", "LrText1"}},
        // The return notices' dialog shows no audit state.
        {.key = "Cg_thlb",
         .textGroup = "Cg_GoodsOutputQuery",
         .lookups = {{6, "Cg_SupplierHelp"}},
         .caption = "退货通知单列表查询条件",
         .rows = {"退货日期:", "退货单号:", "收料单号:", "订单号:", "供应商:", "采购物料分类:", "物料编码:", "部门:"},
         .loginDated = {0, 1},
         .tabThenKeys = {"LrText0", "LrText1", "LrText2", "LrText3", "LrText5", "LrText6", "LrText7", "LrText8",
                         "LrText10"}},
        // The purchase receipt notices and reports, the sales orders, delivery notes and returns,
        // the surveys and the feedback: their rows in order, the boxes out of sight left out.
        {.key = "Cg_xllb",
         .textGroup = "Cg_GoodsInputQuery",
         .options = {{0, 1, false}},
         .lookups = {{5, "Cg_SupplierHelp"}},
         .caption = "收料通知单列表查询条件",
         .rows = {"收料日期:", "收料单号:", "订单号:", "供应商:", "采购物料分类:", "物料编码:", "部门:", "采购类型:"},
         .frames = {"审核状态"},
         .loginDated = {0, 1},
         .tabThenKeys = {"LrText0", "LrText1", "LrText2", "LrText4", "LrText5", "LrText6", "LrText7", "LrText8",
                         "LrText11", "Opt_Check0", "Opt_Check1", "Opt_Check2"}},
        {.key = "Cg_slmxb",
         .textGroup = "Cg_PaymentQuery",
         .lookups = {{2, "Cg_SupplierHelp"}},
         .caption = "采购收料明细表查询条件",
         .rows = {"收料通知单号:", "订单号:", "供应商:", "采购物料分类:", "物料编码:", "收料日期:", "数量:", "金额:"},
         .loginDated = {5, 6},
         // The order number after the notice's; the lookup buttons after the boxes, at their
         // design's positions (the dates' and the supplier's here); the keys 全清, 确定, 取消,
         // each pressed by Enter; Enter on from every box and button.
         .tabOrder = {"LrText0", "LrText11", "LrText2", "LrText3", "LrText4", "LrText5", "LrText6", "LrText7",
                      "LrText8", "LrText9", "LrText10", "Kvcommand1_5", "Kvcommand1_6", "Kvcommand1_2", "Cmd_Clear",
                      "QdCommand", "QxCommand"},
         .enterMoves = {"LrText0", "LrText11", "LrText2", "LrText3", "LrText4", "LrText5", "LrText6", "LrText7",
                        "LrText8", "LrText9", "LrText10", "Kvcommand1_5", "Kvcommand1_6", "Kvcommand1_2"},
         .enterPresses = {"Cmd_Clear", "QxCommand", "QdCommand"}},
        {.key = "Cg_sltjb",
         .textGroup = "Cg_ReceiptTotalQuery",
         .lookups = {{2, "Cg_SupplierHelp"}, {4, "Cg_MaterialHelp"}, {8, "Cg_PersonHelp"}},
         .caption = "采购收料统计表查询条件",
         .rows = {"日期:", "供应商:", "采购物料分类:", "物料名称:", "部门:", "业务员:"},
         .loginDated = {0, 1},
         // Tab from the dates' calendar buttons, then the supplier; the lookup buttons at their
         // design's positions among the boxes; Enter on from every box and button, and it presses
         // the keys.
         .tabOrder = {"Kvcommand1_1", "Kvcommand1_0", "LrText2", "LrText0", "LrText1", "LrText3", "LrText4",
                      "Kvcommand1_4", "Kvcommand1_2", "Kvcommand1_8", "LrText8", "LrText7", "Cmd_Clear", "QdCommand",
                      "QxCommand"},
         .enterMoves = {"Kvcommand1_1", "Kvcommand1_0", "LrText2", "LrText0", "LrText1", "LrText3", "LrText4",
                        "Kvcommand1_4", "Kvcommand1_2", "Kvcommand1_8", "LrText8", "LrText7"},
         .enterPresses = {"Cmd_Clear", "QxCommand", "QdCommand"}},
        // The dates by calendar only; 全清(&X) empties the product kind and keeps both states; Tab
        // from 取消(&C).
        {.key = "ywgl_xxddlb",
         .textGroup = "frmXSDDCXTJ",
         .options = {{1, 0, true}, {0, 1, true, {}, {}, "Opt_Checkb"}},
         .locked = {0, 1},
         .lookups = {{3, "gy_person"}, {4, "kf_CzyHelp"}, {6, "Xs_CZ_CustomerSCD"}},
         .combos = {{1, -1, 0, false}},
         .caption = "销售订单查询条件",
         .rows = {"开单日期:", "订单编号:", "业务员:", "制单人:", "客户名称:", "产品名称:", "产品编号:", "产品种类:",
                  "联系人:"},
         .frames = {"审核状态", "是否加急"},
         .loginDated = {0, 1},
         .framesDown = true,
         // The calendar buttons (b, a) and the lookup buttons (d, e, f) at their places.
         .tabOrder = {"QxCommand",    "QdCommand",    "Opt_Checkb0",  "Opt_Checkb1", "Opt_Checkb2",
                      "LrText8",      "Kvcommand1_1", "Kvcommand1_0", "LrText2",     "LrText5",
                      "LrText1",      "LrText0",      "LrText3",      "LrText4",     "Kvcommand1_3",
                      "Kvcommand1_4", "LrText6",      "Kvcommand1_6", "Combo1",      "Opt_Check1",
                      "Opt_Check2",   "Opt_Check3",   "Opt_Check0",   "LrText7",     "Cmd_Clear"},
         .enterMoves = {"QxCommand", "QdCommand"},
         .framesInBoxFrame = true},
        {.key = "ywgl_sdbilllist",
         .textGroup = "ywgl_ConsignList",
         .options = {{0, 2, false}},
         .caption = "发货单列表查询条件",
         .rows = {"单据日期:", "客户名称:", "仓    库:", "工 单 号:", "发货单号:", "货物名称:", "部门名称:",
                  "销 售 员:", "审 核 人:", "制 单 人:", "送 货 人:"},
         .frames = {"审核状态"},
         .loginDated = {0, 1},
         .tabOrder = {"LrText0", "LrText1", "LrText2", "LrText8", "LrText3", "LrText4", "LrText5", "LrText6", "LrText7",
                      "LrText9", "LrText10", "LrText11", "Opt_Check0", "Opt_Check1", "Opt_Check2", "Cmd_Clear",
                      "QdCommand", "QxCommand"},
         .enterMoves = {"LrText0", "LrText1", "LrText2", "LrText8", "LrText3", "LrText4", "LrText5", "LrText6",
                        "LrText7", "LrText9", "LrText10", "LrText11", "Opt_Check0", "Opt_Check1", "Opt_Check2"}},
        {.key = "Xs_Q_QuitWareList",
         .textGroup = "Xs_Qcx_QuitWareList",
         .options = {{0, 1, false}},
         .lookups = {{2, "Xs_CZ_CustomerSCD"},
                     {4, "Xs_SaleMaterialHelp"},
                     {5, "Gy_Department_help"},
                     {6, "gy_person"},
                     {8, "Xs_CZ_CustomerSCD"}},
         .caption = "退货单列表查询条件",
         .rows = {"退货日期:", "客户名称:", "退货单号:", "货物名称:", "部门名称:", "销售员:", "销售类型:", "最终客户:"},
         .frames = {"审核状态"},
         .loginDated = {0, 1},
         .tabThenKeys = {"LrText0", "LrText1", "LrText2", "LrText3", "LrText4", "LrText5", "LrText6", "LrText7",
                         "LrText8", "Opt_Check0", "Opt_Check1", "Opt_Check2"}},
        // The audit state's options in one row.
        {.key = "ywgl_Cus_ContentList",
         .textGroup = "Xs_Cus_ContentQuery",
         .options = {{0, 1, false, {"全部", "未审核", "已审核"}}},
         .lookups = {{3, "Xs_CZ_CustomerSCD"}, {4, "Xs_ProductHelp"}, {5, "gy_person"}},
         .caption = "客户满意度调查表查询条件",
         .rows = {"调查日期:", "调查单号:", "客户名称:", "产品编码:", "记录人:"},
         .frames = {"审核状态"},
         .loginDated = {0, 1},
         .tabThenKeys = {"LrText0", "LrText1", "LrText2", "LrText3", "LrText4", "LrText5", "Opt_Check0", "Opt_Check1",
                         "Opt_Check2"}},
        {.key = "ywgl_Cus_ContentCount",
         .textGroup = "Xs_Cus_ContentQuery",
         .options = {{0, 2, false, {"全部", "未审核", "已审核"}}},
         .lookups = {{3, "Xs_CZ_CustomerSCD"}, {4, "Xs_ProductHelp"}, {5, "gy_person"}},
         .caption = "客户满意度调查统计表查询条件",
         .rows = {"调查日期:", "调查单号:", "客户名称:", "产品编码:", "记录人:"},
         .frames = {"审核状态"},
         .loginDated = {0, 1},
         .tabThenKeys = {"LrText0", "LrText1", "LrText2", "LrText3", "LrText4", "LrText5", "Opt_Check0", "Opt_Check1",
                         "Opt_Check2"}},
        {.key = "ywgl_Cus_IdeaBackList",
         .textGroup = "Xs_Cus_IdeaBackQuery",
         .options = {{0, 1, false, {"全部", "未审核", "已审核"}}},
         .lookups = {{3, "Xs_CZ_CustomerSCD"}, {6, "gy_person"}},
         .caption = "客户意见反馈单查询条件",
         .rows = {"反馈日期:", "反馈单号:", "客户名称:", "产品编码:", "工单号:", "记录人:"},
         .frames = {"审核状态"},
         .loginDated = {0, 1},
         .tabThenKeys = {"LrText0", "LrText1", "LrText2", "LrText3", "LrText4", "LrText5", "LrText6", "Opt_Check0",
                         "Opt_Check1", "Opt_Check2"}},
        // The material receipts: Tab by the design's positions, Enter on below 30.
        {.key = "Kf_MaterialInList",
         .textGroup = "KF_MateIncxtj",
         .options = {{0, 1, false}},
         .lookups = {{4, "Gy_material_wh"}, {6, "Gy_Department_help"}},
         .tabOrder = {"LrText1", "LrText6", "LrText5", "LrText4", "LrText0", "LrText3", "LrText2", "LrText8", "LrText7",
                      "OptCheck2", "OptCheck1", "OptCheck0", "LrText10", "LrText9", "LrText12", "LrText11", "QxCommand",
                      "QdCommand", "Cmd_Clear"},
         .enterMoves = {"LrText1", "LrText6", "LrText5", "LrText4", "LrText0", "LrText3", "LrText2", "LrText8",
                        "LrText7", "OptCheck2", "OptCheck1", "OptCheck0", "LrText10"}},
        // The other receipt lists: the frames one under another, their options left to right;
        // Enter does nothing in the amount, quantity and area boxes.
        {.key = "Kf_ProductInList",
         .textGroup = "KF_ProductInQuery",
         .options = {{5, 4, false, {"全部", "红字", "蓝字"}}, {0, 1, false, {"全部", "未审核", "已审核"}}},
         .lookups = {{4, "Gy_material_wh"}, {5, "Gy_Department_help"}, {7, "Kf_InvSortHelp"}},
         .caption = "产成品入库单列表查询条件",
         .frames = {"单据状态", "审核状态"},
         .framesDown = true,
         .enterStays = {9, 10, 11, 12, 13, 16}},
        {.key = "Kf_ConsignmentList",
         .textGroup = "Kf_ConsignmentQuery",
         .options = {{0, 1, false, {"全部", "未审核", "已审核"}}, {5, 4, false, {"全部", "红字", "蓝字"}}},
         .lookups = {{4, "Gy_material_wh"},
                     {6, "Gy_material_supplier"},
                     {7, "Kf_InvSortHelp"},
                     {13, "Gy_Department_help"},
                     {16, "Gy_ProjectSort_help"}},
         .caption = "代储入库单列表查询条件",
         .frames = {"审核状态", "单据状态"},
         .framesDown = true,
         .enterStays = {9, 10, 11, 12, 13, 14}},
        {.key = "Kf_OtherInList",
         .textGroup = "KF_OtherInQuery",
         .options = {{0, 1, false, {"全部", "未审核", "已审核"}}, {5, 4, false, {"全部", "红字", "蓝字"}}},
         .lookups =
             {{4, "Gy_material_wh"}, {5, "KF_InOutClassHelp"}, {7, "Kf_InvSortHelp"}, {15, "Gy_ProjectSort_help"}},
         .caption = "其它入库单列表查询条件",
         .frames = {"审核状态", "单据状态"},
         .framesDown = true,
         .enterStays = {9, 10, 11, 12, 13}},
        // The purchase orders: both states' 全部 again at 全清(&X).
        {.key = "Cg_orderlist",
         .textGroup = "Cg_OrderListQuery",
         .options = {{0, 1, false}, {0, 1, false, {}, {}, "Opt_Close"}},
         .lookups = {{2, "Cg_SupplierHelp"}, {5, "Cg_MaterialHelp"}, {9, "Cg_PersonHelp"}},
         .tabOrder = {"LrText0",    "LrText1",    "LrText13",   "LrText14",  "LrText2",    "LrText3",    "LrText5",
                      "LrText9",    "LrText15",   "LrText16",   "LrText17",  "Opt_Check0", "Opt_Check1", "Opt_Check2",
                      "Opt_Close0", "Opt_Close1", "Opt_Close2", "Cmd_Clear", "QdCommand",  "QxCommand"},
         .enterMoves = {"LrText0", "LrText1", "LrText13", "LrText14", "LrText2", "LrText3", "LrText5", "LrText9",
                        "LrText15", "LrText16", "LrText17", "Opt_Check0", "Opt_Check1", "Opt_Check2", "Opt_Close0",
                        "Opt_Close1", "Opt_Close2"}},
        {.key = "KF_DayReport",
         .textGroup = "KF_dayreportCxtj",
         .lookups = {{2, "Kf_InvSortHelp"}, {4, "Gy_ProjectSort_help"}}},
        {.key = "Kf_TransactSum",
         .textGroup = "KF_OpTypeSumQuery",
         .lookups = {{0, "Gy_material_wh"}, {1, "Kf_InvSortHelp"}},
         .tabOrder = {"Combo1", "Combo2", "LrText0", "LrText1", "LrText2", "LrText3", "QxCommand", "QdCommand",
                      "Cmd_Clear"},
         .enterMoves = {"Combo1", "Combo2", "LrText0", "LrText1", "LrText2", "LrText3", "QxCommand", "QdCommand",
                        "Cmd_Clear"}},
        {.key = "Kf_Collate", .textGroup = "KF_CollateCxtj", .lookups = {{0, "Gy_material_wh"}}},
        // The warehouse's receipt and opening lists: the frames' 全部 again at 全清(&X).
        {.key = "Kf_StockInList",
         .textGroup = "KF_StockInQuery",
         .options = {{0, 1, false}, {6, 7, false}, {5, 4, false}},
         .lookups = {{4, "Gy_material_wh"},
                     {6, "Gy_material_supplier"},
                     {7, "Kf_InvSortHelp"},
                     {13, "Gy_Department_help"},
                     {16, "Gy_ProjectSort_help"}},
         .caption = "采购入库单列表查询条件",
         .rows = {"入库日期:", "单据号:", "仓库:", "收料通知单号:", "供应商:", "物料分类:", "物料编码:", "金额:",
                  "数量:", "部门:", "货区:", "项目类型:", "项目名称:", "原入库单号:"},
         .frames = {"审核状态", "结算状态", "单据状态"},
         .loginDated = {0, 1},
         .enterStays = {9, 10, 11, 12, 13, 14}},
        {.key = "Kf_StartStockInList",
         .textGroup = "KF_StartStockInQuery",
         .options = {{0, 1, false}},
         .lookups =
             {{4, "Gy_material_wh"}, {6, "Gy_material_supplier"}, {7, "Kf_InvSortHelp"}, {13, "Gy_Department_help"}},
         .caption = "期初采购入库单列表查询条件",
         .rows = {"入库日期:", "单据号:", "仓库:", "供应商:", "物料分类:", "物料编码:", "项目名称:", "金额:", "数量:",
                  "部门:", "货区:"},
         .frames = {"审核状态"},
         .loginDated = {0, 1},
         .enterStays = {9, 10, 11, 12, 13, 14}},
        {.key = "Kf_StartInputList",
         .textGroup = "KF_StartCxtj",
         .lookups =
             {{0, "Gy_material_wh"}, {3, "Kf_InvSortHelp"}, {5, "Gy_material_supplier"}, {11, "Gy_Department_help"}},
         .caption = "期初数据列表查询条件",
         .rows = {"仓库:", "单据号:", "物料分类:", "物料编码:", "供应商:", "批号:", "项目名称:", "数量:", "金额:",
                  "部门:", "货区:"},
         .enterStays = {11}},
        // The same dialog over the supplier settlement: fewer boxes, its own settlement options.
        {.key = "CWGL_cgfk",
         .textGroup = "KF_StockInQuery",
         .options = {{0, 1, false},
                     {5, 4, false},
                     {8, 0, false, {}, {"全部", "未结算", "部分结算", "未结清", "已结清", "结账"}, "Opt_Check"}},
         .lookups = {{4, "Gy_material_wh"}, {6, "Gy_material_supplier"}, {13, "Gy_Department_help"}},
         .rows = {"入库日期:", "单据号:", "仓库:", "收料通知单号:", "供应商:", "采购部门:"},
         .loginDated = {0, 1}},
        // The current stock, the alerts and the manual settlement's filter.
        {.key = "Kf_NowQuan",
         .textGroup = "KF_NowQuanCxtj",
         .options = {{0, 1, false}},
         .lookups = {{0, "Gy_material_wh"},
                     {1, "KF_MAreaHelp"},
                     {2, "Kf_InvSortHelp"},
                     {3, "KF_StockMaterialHelp"},
                     {4, "KF_StockProjectHelp"}},
         .caption = "现存量查询条件",
         .rows = {"仓库:", "货区:", "物料分类:", "物料编码:", "物料名称:", "规格型号:", "项目名称:"},
         .frames = {"属性"},
         .tabThenKeys = {"LrText0", "LrText1", "LrText2", "LrText3", "LrText6", "LrText5", "LrText4", "OptState0",
                         "OptState1", "OptState2"}},
        {.key = "Kf_SafeAlart",
         .textGroup = "Kf_alertsafe",
         .lookups = {{0, "Gy_material_wh"}, {1, "Gy_material_sort"}, {2, "KF_StockMaterialHelp"}},
         .combos = {{1, 0, 2, false}},
         .caption = "安全库存预警查询条件",
         .rows = {"仓库:", "物料分类:", "物料名称:", "查询类型:"},
         .tabThenKeys = {"LrText0", "LrText1", "LrText2", "Combo1"}},
        {.key = "Kf_LowerAlart",
         .textGroup = "Kf_alertsafe",
         .lookups = {{0, "Gy_material_wh"}, {1, "Gy_material_sort"}, {2, "KF_StockMaterialHelp"}},
         .caption = "低储预警查询条件",
         .rows = {"仓库:", "物料分类:", "物料名称:"},
         .tabThenKeys = {"LrText0", "LrText1", "LrText2"}},
        {.key = "Kf_OverAlart",
         .textGroup = "Kf_alertsafe",
         .lookups = {{0, "Gy_material_wh"}, {1, "Gy_material_sort"}, {2, "KF_StockMaterialHelp"}},
         .caption = "超储预警查询条件",
         .rows = {"仓库:", "物料分类:", "物料名称:"},
         .tabThenKeys = {"LrText0", "LrText1", "LrText2"}},
        {.key = "Kf_QualityAlart",
         .textGroup = "Kf_alerttime",
         .lookups = {{2, "Gy_material_wh"}, {3, "Kf_InvSortHelp"}, {4, "KF_StockMaterialHelp"}},
         .caption = "保质期预警查询条件",
         .rows = {"失效日期:", "仓库:", "物料分类:", "物料名称:", "批号:"},
         .tabOrder = {"LrText0", "LrText1", "LrText2", "LrText3", "LrText4", "LrText5", "Cmd_Clear", "QdCommand",
                      "QxCommand"},
         .enterMoves = {"LrText0", "LrText1", "LrText2", "LrText3", "LrText4", "LrText5"}},
        {.key = "Kf_DzjyAssay",
         .textGroup = "Kf_alertdzjy",
         .lookups = {{2, "Kf_InvSortHelp"}, {3, "KF_StockMaterialHelp"}},
         .combos = {{1, 0, 1, true}, {2, 0, 1, true}},
         .caption = "呆滞积压分析查询条件",
         .rows = {"日期:", "物料分类:", "物料名称:", "周转率:", "超储判断:", "查询类型:"},
         .loginDated = {1},
         .keptBoxes = {0, 1},
         .tabOrder = {"LrText0", "LrText1", "LrText2", "LrText3", "LrText4", "LrText5", "Combo1", "Combo2", "Cmd_Clear",
                      "QdCommand", "QxCommand"},
         .enterMoves = {"LrText0", "LrText1", "LrText2", "LrText3", "LrText4", "LrText5", "Combo1", "Combo2"}},
        {.key = "Kf_AgeAssay",
         .textGroup = "kf_alertwareage",
         .lookups = {{1, "Gy_material_wh"}, {2, "Kf_InvSortHelp"}, {3, "KF_StockMaterialHelp"}},
         .caption = "库龄分析查询条件",
         .rows = {"当前日期:", "仓库:", "物料分类:", "物料名称:", "批号:"},
         .loginDated = {0},
         .keptBoxes = {0},
         .tabThenKeys = {"LrText0", "LrText1", "LrText2", "LrText3", "LrText4"}},
        {.key = "Kf_HandBalance",
         .textGroup = "KF_HandBalanceQuery",
         .lookups = {{2, "Gy_material_supplier"},
                     {3, "Kf_InvSortHelp"},
                     {4, "KF_MaterialCodeHelp"},
                     {5, "Gy_ProjectSort_help"},
                     {6, "Cg_ProjectHelp"},
                     {7, "Gy_material_supplier"}},
         .caption = "过滤条件",
         .rows = {"日期:", "项目类型:", "项目名称:", "供应商:", "相关单位:", "原发票号:", "原入库单号:", "物料分类:",
                  "物料编码:"},
         .loginDated = {0, 1},
         .tabThenKeys = {"LrText0", "LrText1", "LrText5", "LrText6", "LrText2", "LrText7", "LrText8", "LrText9",
                         "LrText3", "LrText4"}},
        // The daily and monthly stock reports and the planning reports.
        {.key = "Kf_MonthReport",
         .textGroup = "KF_MonthReportCxtj",
         .lookups = {{2, "Kf_InvSortHelp"}, {5, "Gy_ProjectSort_help"}},
         .caption = "统计分析_库存月报查询条件",
         .rows = {"起始日期:", "结束日期:", "项目类型:", "项目名称:", "物料分类:", "物料编码(始):", "物料编码(终):",
                  "分类级次:"}},
        {.key = "Kf_SafeQuanAssay",
         .textGroup = "Kf_frmSafeStockCxtj",
         .lookups = {{0, "Kf_InvSortHelp"}},
         .caption = "安全库存分析查询条件",
         .rows = {"物料分类:", "物料编码:"}},
        // The project boxes out of sight.
        {.key = "Kf_ProduceSellAssay",
         .textGroup = "Kf_FrmProduceSellAss",
         .lookups = {{0, "Gy_material_wh"}, {1, "Kf_InvSortHelp"}},
         .caption = "产品销售统计分析查询条件",
         .rows = {"会计期间:", "仓库:", "物料分类:", "物料编码:"}},
        {.key = "Kf_StockForecastAssay",
         .textGroup = "Kf_frmStockForecastA",
         .lookups = {{1, "Gy_material_wh"}, {2, "Kf_InvSortHelp"}},
         .caption = "库存预测分析查询条件",
         .rows = {"预测月份:", "仓库:", "物料分类:", "物料名称:"},
         .keptBoxes = {0}},
        {.key = "Kf_MthMatePlanAssay",
         .textGroup = "Mrp_OtherPlanExecuteQuery",
         .lookups = {{3, "Gy_Department_help"}},
         .caption = "月物资需求计划追溯分析查询条件",
         .rows = {"计划年度:", "计划月份:", "生产部门:", "物料编码:", "项目:"}},
        // The receipt and issue summaries: the period range in one row above the boxes.
        {.key = "Kf_InOutSum",
         .textGroup = "Kf_suminout",
         .lookups = {{0, "Gy_material_wh"}, {1, "Kf_InvSortHelp"}, {3, "Gy_ProjectSort_help"}},
         .caption = "收发存汇总表查询条件",
         .rows = {"会计期间:", "仓库:", "项目类型:", "项目名称:", "物料分类:", "物料编码:"},
         .tabOrder = {"Combo1", "Combo2", "LrText0", "LrText3", "LrText4", "LrText1", "LrText2", "QxCommand",
                      "QdCommand", "Cmd_Clear"},
         .enterMoves = {"Combo1", "Combo2", "LrText0", "LrText3", "LrText4", "LrText1", "LrText2", "QxCommand",
                        "QdCommand", "Cmd_Clear"}},
        {.key = "Kf_InOutTypeSum",
         .textGroup = "Kf_inoutSumQuery",
         .lookups = {{0, "Gy_material_wh"}, {1, "Kf_InvSortHelp"}},
         .caption = "收发类别汇总表查询条件",
         .rows = {"会计期间:", "仓库:", "物料分类:", "物料名称:", "收发类别:"},
         .tabOrder = {"Combo1", "Combo2", "LrText0", "LrText1", "LrText2", "LrText3", "QxCommand", "QdCommand",
                      "Cmd_Clear"},
         .enterMoves = {"Combo1", "Combo2", "LrText0", "LrText1", "LrText2", "LrText3", "QxCommand", "QdCommand",
                        "Cmd_Clear"}},
        {.key = "Kf_InOutAssay",
         .textGroup = "Kf_suminout",
         .lookups = {{0, "Gy_material_wh"}, {1, "Kf_InvSortHelp"}, {3, "Gy_ProjectSort_help"}},
         .caption = "物料采购及领用对比分析查询条件",
         .rows = {"会计期间:", "仓库:", "项目类型:", "项目名称:", "物料分类:", "物料编码:"},
         .tabOrder = {"Combo1", "Combo2", "LrText0", "LrText3", "LrText4", "LrText1", "LrText2", "QxCommand",
                      "QdCommand", "Cmd_Clear"},
         .enterMoves = {"Combo1", "Combo2", "LrText0", "LrText3", "LrText4", "LrText1", "LrText2", "QxCommand",
                        "QdCommand", "Cmd_Clear"}},
        // The summary mode last; Tab by the design's positions, the lookup buttons and the
        // warehouse list after the summary mode, Enter on from all but the keys.
        {.key = "Kf_InSum",
         .textGroup = "Kf_InListQuery",
         .lookups = {{0, "Kf_InvSortHelp"},
                     {1, "KF_MaterialCodeHelp"},
                     {2, "KF_MaterialCodeHelp"},
                     {3, "Gy_material_supplier"},
                     {4, "Gy_Department_help"},
                     {7, "Gy_ProjectSort_help"},
                     {8, "Cg_ProjectHelp"}},
         .caption = "入库汇总表查询条件",
         .rows = {"会计期间:", "项目类型:", "项目名称:", "物料分类:", "物料编码:", "供应商:", "部门:", "日期:",
                  "汇总方式:"},
         .tabOrder = kSummaryTabs,
         .enterMoves = kSummaryTabs.mid(0, kSummaryTabs.indexOf("QxCommand")),
         .enterPresses = {"Cmd_Clear", "Command1", "QxCommand", "QdCommand"}},
        {.key = "Kf_OutSum",
         .textGroup = "Kf_OutListQuery",
         .lookups = {{0, "Kf_InvSortHelp"},
                     {1, "KF_MaterialCodeHelp"},
                     {2, "KF_MaterialCodeHelp"},
                     {3, "Gy_material_customer"},
                     {4, "Gy_Department_help"},
                     {7, "Gy_ProjectSort_help"},
                     {8, "Cg_ProjectHelp"}},
         .caption = "出库汇总表查询条件",
         .rows = {"会计期间:", "项目类型:", "项目名称:", "物料分类:", "物料编码:", "客户:", "部门:", "日期:",
                  "汇总方式:"},
         .tabOrder = kSummaryTabs,
         .enterMoves = kSummaryTabs.mid(0, kSummaryTabs.indexOf("QxCommand")),
         .enterPresses = {"Cmd_Clear", "Command1", "QxCommand", "QdCommand"}},
        // The ledgers: the period range first, the material's name under its code.
        {.key = "Kf_MaterialLedger",
         .textGroup = "KF_StockAccCxtj",
         .lookups = {{0, "Gy_material_wh"}, {2, "Kf_InvSortHelp"}, {3, "KF_StockMaterialHelp"}},
         .caption = "帐簿分析_材料台帐查询条件",
         .rows = {"会计期间:", "仓库:", "货区:", "物料分类:", "物料编码:", "物料名称:"},
         // The period to before the period from.
         .tabOrder = {"Combo2", "Combo1", "LrText0", "LrText2", "LrText3", "LrText1", "QxCommand", "QdCommand",
                      "Cmd_Clear"},
         .enterMoves = {"Combo2", "Combo1", "LrText0", "LrText2", "LrText3", "LrText1", "QxCommand", "QdCommand",
                        "Cmd_Clear"}},
        {.key = "Kf_DeskLedger",
         .textGroup = "KF_StockAccCxtj",
         .lookups = {{0, "Gy_material_wh"},
                     {2, "Kf_InvSortHelp"},
                     {3, "KF_StockMaterialHelp"},
                     {4, "Gy_ProjectSort_help"},
                     {6, "KF_StockGradeHelp"}},
         .caption = "帐簿分析_库存台帐查询条件",
         .rows = {"会计期间:", "仓库:", "货区:", "项目类型:", "项目名称:", "物料分类:", "物料编码:", "物料名称:",
                  "质量等级:"},
         .tabOrder = {"Combo2", "Combo1", "LrText0", "LrText1", "LrText4", "LrText5", "LrText2", "LrText3", "LrText6",
                      "Cmd_Clear", "QdCommand", "QxCommand"},
         .enterMoves = {"Combo2", "Combo1", "LrText0", "LrText1", "LrText4", "LrText5", "LrText2", "LrText3", "LrText6",
                        "Cmd_Clear", "QdCommand"}},
        {.key = "Kf_BatchLedger",
         .textGroup = "KF_BatchAccCxtj",
         .lookups =
             {{0, "Gy_material_wh"}, {2, "Kf_InvSortHelp"}, {3, "KF_StockMaterialHelp"}, {5, "Gy_ProjectSort_help"}},
         .caption = "帐簿分析_批次台帐查询条件",
         .rows = {"会计期间:", "仓库:", "货区:", "项目类型:", "项目名称:", "物料分类:", "物料编码:", "物料名称:",
                  "批号:"},
         .tabOrder = {"Combo2", "Combo1", "LrText0", "LrText1", "LrText5", "LrText6", "LrText2", "LrText3", "LrText4",
                      "QxCommand", "QdCommand", "Cmd_Clear"},
         .enterMoves = {"Combo2", "Combo1", "LrText0", "LrText1", "LrText5", "LrText6", "LrText2", "LrText3", "LrText4",
                        "QxCommand", "QdCommand", "Cmd_Clear"}},
        // The area and batch summaries, all four laid out alike, the periods in one row.
        {.key = "Kf_MreaMate",
         .textGroup = "KF_MareaMatetab_Find",
         .lookups =
             {{0, "Gy_material_wh"}, {1, "Kf_InvSortHelp"}, {2, "KF_StockMaterialHelp"}, {4, "Gy_ProjectSort_help"}},
         .caption = "货区物料汇总表查询条件",
         .rows = {"会计期间:", "仓库:", "项目类型:", "项目名称:", "物料分类:", "物料编码:", "物料名称:", "货区:"},
         .tabOrder = {"Combo1", "Combo2", "LrText0", "LrText4", "LrText5", "LrText1", "LrText2", "LrText3", "QxCommand",
                      "QdCommand", "Cmd_Clear"},
         .enterMoves = {"Combo1", "Combo2", "LrText0", "LrText4", "LrText5", "LrText1", "LrText2", "LrText3",
                        "QxCommand", "QdCommand", "Cmd_Clear"}},
        {.key = "Kf_MateMrea",
         .textGroup = "KF_MateMareatab_Find",
         .lookups =
             {{0, "Gy_material_wh"}, {1, "Kf_InvSortHelp"}, {2, "KF_StockMaterialHelp"}, {4, "Gy_ProjectSort_help"}},
         .caption = "物料货区汇总表查询条件",
         .rows = {"会计期间:", "仓库:", "项目类型:", "项目名称:", "物料分类:", "物料编码:", "物料名称:", "货区:"},
         .tabOrder = {"Combo1", "Combo2", "LrText0", "LrText4", "LrText5", "LrText1", "LrText2", "LrText3", "QxCommand",
                      "QdCommand", "Cmd_Clear"},
         .enterMoves = {"Combo1", "Combo2", "LrText0", "LrText4", "LrText5", "LrText1", "LrText2", "LrText3",
                        "QxCommand", "QdCommand", "Cmd_Clear"}},
        {.key = "Kf_BatchSum",
         .textGroup = "KF_Batchtab_Find",
         .lookups =
             {{0, "Gy_material_wh"}, {1, "Kf_InvSortHelp"}, {2, "KF_StockMaterialHelp"}, {4, "Gy_ProjectSort_help"}},
         .caption = "批次物料汇总表查询条件",
         .rows = {"会计期间:", "仓库:", "项目类型:", "项目名称:", "物料分类:", "物料编码:", "物料名称:", "批号:"},
         .tabOrder = {"Combo1", "Combo2", "LrText0", "LrText4", "LrText5", "LrText1", "LrText2", "LrText3", "QxCommand",
                      "QdCommand", "Cmd_Clear"},
         .enterMoves = {"Combo1", "Combo2", "LrText0", "LrText4", "LrText5", "LrText1", "LrText2", "LrText3",
                        "QxCommand", "QdCommand", "Cmd_Clear"}},
        {.key = "Kf_MaterialSum",
         .textGroup = "KF_Batchtab_Find",
         .lookups =
             {{0, "Gy_material_wh"}, {1, "Kf_InvSortHelp"}, {2, "KF_StockMaterialHelp"}, {4, "Gy_ProjectSort_help"}},
         .caption = "物料批次汇总表查询条件",
         .rows = {"会计期间:", "仓库:", "项目类型:", "项目名称:", "物料分类:", "物料编码:", "物料名称:", "批号:"},
         .tabOrder = {"Combo1", "Combo2", "LrText0", "LrText1", "LrText2", "LrText3", "LrText4", "LrText5", "QxCommand",
                      "QdCommand", "Cmd_Clear"},
         .enterMoves = {"Combo1", "Combo2", "LrText0", "LrText1", "LrText2", "LrText3", "LrText4", "LrText5",
                        "QxCommand", "QdCommand", "Cmd_Clear"}},
        // The transfer, count and issue request lists: the family's 全部 again at 全清(&X).
        {.key = "Kf_DbbList",
         .textGroup = "KF_DBDCxtj",
         .options = {{0, 1, false}},
         .lookups = {{4, "Gy_material_wh"},
                     {5, "Gy_material_wh"},
                     {6, "Kf_InvSortHelp"},
                     {7, "KF_StockMaterialHelp"},
                     {12, "KF_MAreaHelp"},
                     {13, "KF_MAreaHelp"},
                     {14, "Gy_ProjectSort_help"},
                     {15, "KF_StockProjectHelp"}},
         .caption = "调拨单列表查询条件",
         .rows = {"日期:", "单据号:", "转出仓库:", "转入仓库:", "物料分类:", "物料编码:", "金额:", "数量:", "转出货区:",
                  "转入货区:", "项目类型:", "项目名称:"},
         .frames = {"审核状态"},
         .loginDated = {0, 1},
         .tabOrder = {"LrText14", "LrText15", "LrText7",   "LrText2",   "LrText3",   "LrText0",  "LrText4",  "LrText5",
                      "LrText6",  "LrText1",  "OptCheck0", "OptCheck1", "OptCheck2", "LrText13", "LrText12", "LrText9",
                      "LrText8",  "LrText11", "LrText10",  "QxCommand", "QdCommand", "Cmd_Clear"},
         .enterMoves = {"LrText14", "LrText15", "LrText7", "LrText2", "LrText3", "LrText0", "LrText4", "LrText5",
                        "LrText6", "LrText1", "OptCheck0"}},
        {.key = "Kf_PddList",
         .textGroup = "KF_PDDCxtj",
         .options = {{0, 1, false}},
         .lookups = {{4, "Gy_material_wh"},
                     {5, "Gy_Department_help"},
                     {6, "Kf_InvSortHelp"},
                     {7, "KF_StockMaterialHelp"},
                     {12, "KF_MAreaHelp"},
                     {13, "KF_StockProjectHelp"},
                     {14, "Gy_ProjectSort_help"}},
         .caption = "盘点单列表查询条件",
         .rows = {"日期:", "单据号:", "仓库:", "部门:", "物料分类:", "物料编码:", "项目类型:", "项目名称:", "金额:",
                  "数量:", "货区:"},
         .frames = {"记帐状态"},
         .loginDated = {0, 1},
         .tabOrder = {"LrText13", "LrText14", "LrText7",  "LrText2",   "LrText3",   "LrText0",   "LrText4",
                      "LrText5",  "LrText6",  "LrText1",  "OptCheck0", "OptCheck1", "OptCheck2", "LrText12",
                      "LrText9",  "LrText8",  "LrText11", "LrText10",  "QxCommand", "QdCommand", "Cmd_Clear"},
         .enterMoves = {"LrText13", "LrText14", "LrText7", "LrText2", "LrText3", "LrText0", "LrText4", "LrText5",
                        "LrText6", "LrText1", "OptCheck0"}},
        // The work order under the numbers; 全清(&X) chooses 全部 again in both frames.
        {.key = "Kf_SellOutList",
         .textGroup = "KF_SellOutQuery",
         .options = {{0, 1, false}, {5, 4, false}},
         .lookups = {{4, "Gy_material_wh"},
                     {5, "KF_SellOutConsignHelp"},
                     {6, "Gy_material_customer"},
                     {7, "Kf_InvSortHelp"},
                     {8, "KF_StockMaterialHelp"},
                     {13, "KF_MAreaHelp"},
                     {15, "Mrp_WorkOrderHelp"}},
         .caption = "销售出库单列表查询条件",
         .rows = {"出库日期:", "单据号:", "工单号:", "仓库:", "发货单号:", "客户:", "物料分类:", "物料编码:",
                  "原出库单号:", "金额:", "数量:", "货区:"},
         .frames = {"审核状态", "单据状态"},
         .loginDated = {0, 1},
         .tabOrder = {"LrText14",  "LrText8",   "LrText2",   "LrText3",   "LrText0",   "LrText4",   "LrText5",
                      "LrText6",   "LrText7",   "LrText1",   "OptCheck0", "OptCheck1", "OptCheck2", "OptCheck3",
                      "OptCheck4", "OptCheck5", "LrText11",  "LrText12",  "LrText9",   "LrText10",  "LrText13",
                      "LrText15",  "QxCommand", "QdCommand", "Cmd_Clear"},
         .enterMoves = {"LrText14", "LrText8", "LrText2", "LrText3", "LrText0", "LrText4", "LrText5", "LrText6",
                        "LrText7", "LrText1", "OptCheck0", "OptCheck1"}},
        // The issue purpose box out of sight.
        {.key = "Kf_MRList",
         .textGroup = "KF_IssueApplyCxtj",
         .options = {{0, 1, false}},
         .lookups = {{4, "Gy_material_wh"},
                     {6, "Gy_Department_help"},
                     {7, "Kf_InvSortHelp"},
                     {8, "KF_StockMaterialHelp"},
                     {13, "KF_StockProjectHelp"},
                     {14, "Gy_ProjectSort_help"}},
         .caption = "领料申请单列表查询条件",
         .rows = {"单据日期:", "单据号:", "仓库:", "领料部门:", "物料分类:", "物料编码:", "项目类型:", "项目名称:",
                  "金额:", "数量:"},
         .frames = {"审核状态"},
         .loginDated = {0, 1},
         .tabOrder = {"LrText13", "LrText14", "LrText1",  "LrText7",   "LrText6",   "LrText4",   "LrText0",
                      "LrText3",  "LrText2",  "LrText8",  "OptCheck0", "OptCheck1", "OptCheck2", "LrText10",
                      "LrText9",  "LrText12", "LrText11", "QxCommand", "QdCommand", "Cmd_Clear"},
         .enterMoves = {"LrText13", "LrText14", "LrText1", "LrText7", "LrText6", "LrText4", "LrText0", "LrText3",
                        "LrText2", "LrText8"}},
        {.key = "Kf_BalanceMateIn",
         .textGroup = "KF_BalanceMateInQuery",
         .options = {{0, 1, false}},
         .lookups = {{4, "Gy_material_wh"},
                     {5, "Gy_Department_help"},
                     {6, "Kf_InvSortHelp"},
                     {7, "KF_StockMaterialHelp"},
                     {12, "Gy_ProjectSort_help"},
                     {13, "KF_StockProjectHelp"}},
         .caption = "材料入库单列表查询条件",
         .rows = {"单据日期:", "单据号:", "仓库:", "部门:", "物料分类:", "物料编码:", "项目类型:", "项目名称:", "金额:",
                  "数量:"},
         .frames = {"审核状态"},
         .loginDated = {0, 1},
         .tabOrder = {"LrText13", "LrText12", "LrText1",  "LrText5",   "LrText4",   "LrText0",   "LrText3",
                      "LrText2",  "LrText7",  "LrText6",  "OptCheck2", "OptCheck1", "OptCheck0", "LrText9",
                      "LrText8",  "LrText11", "LrText10", "QxCommand", "QdCommand", "Cmd_Clear"},
         .enterMoves = {"LrText13", "LrText12", "LrText1", "LrText5", "LrText4", "LrText0", "LrText3", "LrText2",
                        "LrText7", "LrText6", "OptCheck2"}},
        {.key = "Kf_BanlanceList",
         .textGroup = "Kf_BalanceBillQuery",
         .options = {{0, 1, false}},
         .lookups = {{3, "Gy_material_supplier"},
                     {4, "Kf_InvSortHelp"},
                     {5, "KF_StockMaterialHelp"},
                     {6, "Gy_ProjectSort_help"},
                     {7, "KF_StockProjectHelp"}},
         .caption = "结算单查询条件",
         .rows = {"结算日期:", "结算单号:", "供应商:", "物料分类:", "物料编码:", "项目类型:", "项目名称:"},
         .frames = {"审核状态"},
         .loginDated = {0, 1},
         .tabOrder = {"LrText0", "LrText1", "LrText2", "LrText3", "LrText4", "LrText5", "LrText6", "LrText7",
                      "Opt_Check0", "Opt_Check1", "Opt_Check2", "QxCommand", "QdCommand", "Cmd_Clear"},
         .enterMoves = {"LrText0", "LrText1", "LrText2", "LrText3", "LrText4", "LrText5", "LrText6", "LrText7",
                        "Opt_Check0", "Opt_Check1", "Opt_Check2", "QxCommand", "QdCommand"}},
        // The journal: the material's name under its code; 全清(&X) leaves the document kinds.
        {.key = "Kf_WaterLedger",
         .textGroup = "KF_GliadCxtj",
         .options = {{0, 1, false}},
         .lookups = {{0, "Gy_material_wh"}, {9, "Gy_material_supplier"}, {10, "Gy_Department_help"}},
         .caption = "帐簿分析_库存流水帐查询条件",
         .rows = {"仓库:", "单据号:", "日期:", "物料分类:", "物料编码:", "物料名称:", "项目类型:", "项目名称:",
                  "收发类别:", "客户:", "供应商:", "部门:", "业务员:", "批号:", "货区:", "制单人:", "审核人:"},
         .frames = {"审核状态"},
         .loginDated = {3, 4},
         .checks = {{0, true}, {1, true}},
         // Enter on from every box, option and document kind, not from the keys.
         .enterMoves = {"LrText0",  "LrText1",  "LrText2",  "LrText3",  "LrText4",    "LrText5",  "LrText6",
                        "LrText7",  "LrText8",  "LrText9",  "LrText10", "LrText11",   "LrText12", "LrText13",
                        "LrText14", "LrText15", "LrText16", "LrText17", "Opt_Check0", "Check10",  "Check11",
                        "Check12",  "Check13",  "Check14",  "Check15",  "Check16",    "ChkItem"}},
        {.key = "scgl_cpbjlb",
         .textGroup = "Mrp_SolidListQuery",
         .options = {{0, 1, false, {}, {"全部", "未审核", "审核"}}},
         .lookups = {{4, "Mrp_ProductHelp"}, {5, "Mrp_DeptHelp"}},
         .caption = "产品报检单列表查询条件",
         .rows = {"报检日期:", "单据号:", "产品编码:", "报检部门:"},
         .frames = {"审核状态"},
         .loginDated = {0, 1},
         .tabThenKeys = {"LrText0", "LrText1", "LrText2", "LrText3", "LrText4", "LrText5", "Opt_Check0", "Opt_Check1",
                         "Opt_Check2"}},
    });
    return rules;
}

// The boxes beside which a dialog's design places a lookup button whether or not the box's layout
// row gives a lookup, by the function key that shows it (a press on one whose row gives none does
// nothing).
const QMap<QString, QVector<int>>& designButtons()
{
    static const QVector<int> threeAlertBoxes {0, 1, 2}, summaryBoxes {0, 1, 2, 3, 4, 5, 6, 7, 8};
    static const QMap<QString, QVector<int>> buttons = {
        {"Kf_HandBalance", {0, 1, 2, 3, 4, 5, 6, 7}},
        {"Kf_QualityAlart", {0, 1, 2, 3, 4}},
        {"Kf_AgeAssay", {0, 1, 2, 3}},
        {"Kf_DzjyAssay", {0, 1, 2, 3}},
        {"Kf_NowQuan", {0, 1, 2, 3, 4}},
        // The safe-stock, over-stock and low-stock alerts: one design.
        {"Kf_SafeAlart", threeAlertBoxes},
        {"Kf_OverAlart", threeAlertBoxes},
        {"Kf_LowerAlart", threeAlertBoxes},
        {"Kf_InSum", summaryBoxes},
        {"Kf_OutSum", summaryBoxes},
    };
    return buttons;
}

// The header boxes of an entry form, by the function key that opens it and the text group of its
// panel: the boxes take the Tab order of their layout rows' TabIndex, the lower first; of two
// boxes of one TabIndex the later box comes first.
// A form whose design numbers its boxes' keyboard order itself gives those numbers (box ->
// number) instead; the boxes it leaves unnumbered come after, by their indexes.
struct HeaderOrder
{
    const char* key;
    const char* group;
    QMap<int, int> positions = {};
    // The window orders its boxes as they stand on the screen, which the entry forms' Tab table
    // (tst_entry_tab_orders) holds box by box: here only that Tab reaches each box once.
    bool screenOrder = false;
};

// The work order form's keyboard-order numbers of its boxes (Ordervale's window).
const QMap<int, int>& workOrderBoxPositions()
{
    static const QMap<int, int> positions = [] {
        QMap<int, int> p = {{54, 3},   {7, 6},    {8, 7},    {9, 8},    {13, 12},  {14, 13},  {15, 14},  {37, 18},
                            {53, 36},  {40, 81},  {39, 82},  {38, 83},  {27, 84},  {28, 85},  {29, 86},  {30, 87},
                            {31, 88},  {32, 89},  {33, 90},  {36, 91},  {35, 92},  {6, 114},  {5, 115},  {4, 116},
                            {3, 117},  {2, 118},  {1, 119},  {0, 120},  {23, 166}, {26, 167}, {34, 174}, {19, 175},
                            {24, 179}, {25, 180}, {16, 201}, {17, 202}, {55, 228}};
        for (int box = 41; box <= 52; ++box)
            p.insert(box, 21 + box - 41);
        return p;
    }();
    return positions;
}

const QVector<HeaderOrder>& headerOrders()
{
    static const QVector<HeaderOrder> rows = {
        // Ordervale: the sales order and work order form, the outsourcing order, the survey, the
        // feedback and the delivery note.
        {"ywgl_xxdd", "frmGongDan", {}, true},
        {"ywgl_printGD", "frmGongDan", workOrderBoxPositions()},
        {"ywgl_wxgd", "ywgl_wxdText"},
        {"ywgl_Cus_Contentment", "Xs_Cus_Contentment"},
        {"ywgl_Cus_IdeaBack", "Xs_Cus_IdeaBack"},
        {"ywgl_sdbilledit", "Xs_C_ConsignBill"},
        // Millvale: the inspection request and the two summaries' conditions.
        {"scgl_cpbjdlr", "WS_SolidProductInput"},
        {"scgl_scslhz", "frmSCSLHZCX"},
        {"scgl_jjtchz", "frmJTGZYJHZ"},
        // Buyvale: the purchase order, the receipt and the return notice.
        {"Cg_orderinput", "Cg_OrderInput"},
        {"Cg_sllr", "Cg_GoodsInput"},
        {"Cg_thlr", "Cg_GoodsOutput"},
        // Stockvale: the stock documents.
        {"Kf_Consignment", "Kf_Consignment"},
        {"Kf_StockIn", "KF_StockIn"},
        {"Kf_ProductIn", "KF_ProductIn"},
        {"Kf_OtherIn", "KF_OtherIn"},
        {"Kf_MaterialIn", "KF_MateIn"},
        {"KF_IssueApply", "KF_IssueApply"},
        {"Kf_MaterialOut", "KF_MateOut"},
        {"Kf_SellOut", "KF_SellOut"},
        {"Kf_OtherOut", "KF_OtherOut"},
        {"Kf_DBD", "KF_DBD"},
        {"Kf_PDD", "KF_PDD"},
    };
    return rows;
}

const HeaderOrder* headerOrderOf(const QString& key, const QString& group)
{
    return rowOf(headerOrders(), key, &HeaderOrder::group, group);
}

// A dialog of its own (not of the query dialog family) that a function shows: the controls Tab
// goes through from the first, by name, and those of them from which Enter moves the focus on as
// Tab does; from the others of the order Enter moves nothing.
struct OwnDialogKeys
{
    const char* key;
    const char* window;   // the dialog's object name
    QStringList tabOrder;
    QStringList enterMoves;
};

const QVector<OwnDialogKeys>& ownDialogKeys()
{
    // The material conditions: the customer box and the work-order options out of sight.
    static const QStringList material {"LrText_0", "LrText_1", "LrText_2", "LrText_4", "Lrcomb_0"};
    // The customer conditions: every control below the Enter limit, the keys 取消, 确定, 全清.
    static const QStringList customer {"LrText_0", "LrText_1", "LrText_2",  "LrText_3",  "LrText_4", "LrText_5",
                                       "LrText_6", "LrText_7", "QxCommand", "QdCommand", "Cmd_Clear"};
    static const QVector<OwnDialogKeys> rows = {
        {"Gy_Material", "Gy_MaterialQuery", material + QStringList {"Cmd_Clear", "QdCommand", "QxCommand"}, material},
        {"Gy_Customer", "Gy_CustomerQuery", customer, customer},
        {"ywgl_Customer", "Gy_CustomerQuery", customer, customer},
        // The supplier conditions: Enter moves on from the boxes alone (below 10).
        {"Gy_Supplier",
         "Gy_SupplierQuery",
         {"LrText_0", "LrText_1", "LrText_2", "LrText_3", "ChkStop", "Cmd_Clear", "QdCommand", "QxCommand"},
         {"LrText_0", "LrText_1", "LrText_2", "LrText_3"}},
    };
    return rows;
}

const OwnDialogKeys* ownDialogKeysOf(const QString& key, const QWidget& dialog)
{
    return rowOf(ownDialogKeys(), key, &OwnDialogKeys::window, dialog.objectName());
}

// Enter pressed on each of `stops` in turn (the controls of a dialog's Tab round, in order): each
// stop where it did not take the focus to the next stop while `enterMoves` names the stop, or
// did not leave it where it was while it does not.
QStringList enterRuleBroken(QWidget& dialog, const QStringList& stops, const QStringList& enterMoves)
{
    QStringList wrong;
    for (int i = 0; i < stops.size(); ++i) {
        QWidget* w = dialog.findChild<QWidget*>(stops.at(i));
        if (!w) {
            wrong << stops.at(i) + QStringLiteral(": not found");
            continue;
        }
        w->setFocus();
        settleFocus();
        const QString now = press(Qt::Key_Return);
        const bool moves = enterMoves.contains(stops.at(i));
        if (!dialog.isVisible() || now != (moves ? stops.value(i + 1, stops.first()) : stops.at(i)))
            wrong << QStringLiteral("Enter on %1 leaves the focus on %2").arg(stops.at(i), now);
        if (!dialog.isVisible())
            break;
    }
    return wrong;
}

// The arrays of a dialog's option buttons, by the function key that shows it: "frame caption:
// array" for each frame of option buttons (hidden ones too), in any order; none for a dialog
// without option buttons.
const QMap<QString, QStringList>& dialogOptionArrays()
{
    static const QStringList audit {"审核状态: Opt_Check"}, none {};
    static const QStringList stockAudit {"审核状态: OptCheck"},
        stockAuditColour {"审核状态: OptCheck", "单据状态: OptCheck"};
    static const QMap<QString, QStringList> arrays = {
        // Ordervale.
        {"ywgl_xxddlb", {"审核状态: Opt_Check", "是否加急: Opt_Checkb"}},
        {"ywgl_wxcx", {"完成状态: Opt_Check", "付款状态: Opt_Check"}},
        {"ywgl_Cus_ContentList", audit},
        {"ywgl_Cus_ContentCount", audit},
        {"ywgl_Cus_IdeaBackList", audit},
        {"ywgl_sdbilllist", audit},
        {"Xs_Q_QuitWareList", audit},
        // Millvale.
        {"scgl_scdd", {"选择: Opt_Check"}},
        {"scgl_scpd", {"完成状态: Opt_Check"}},
        {"scgl_wxjh", {"完成状态: Opt_Check"}},
        {"scgl_cpbjlb", audit},
        // Buyvale.
        {"Cg_orderlist", {"审核状态: Opt_Check", "完成状态: Opt_Close"}},
        {"Cg_xllb", audit},
        {"Cg_thlb", audit},   // the frame out of sight
        {"Cg_slmxb", none},
        {"Cg_sltjb", none},
        // Stockvale: the documents' lists name them OptCheck, the current stock OptState.
        {"Kf_StartInputList", none},
        {"Kf_StartStockInList", stockAudit},
        {"Kf_ConsignmentList", stockAuditColour},
        {"Kf_StockInList", {"审核状态: OptCheck", "结算状态: OptCheck", "单据状态: OptCheck"}},
        {"Kf_ProductInList", stockAuditColour},
        {"Kf_OtherInList", stockAuditColour},
        {"Kf_MaterialInList", stockAudit},
        {"Kf_MRList", stockAudit},
        {"Kf_MaterialOutList", stockAuditColour},
        {"Kf_SellOutList", stockAuditColour},
        {"Kf_OtherOutList", stockAuditColour},
        {"Kf_DbbList", stockAudit},
        {"Kf_PddList", {"记帐状态: OptCheck"}},
        {"Kf_NowQuan", {"属性: OptState"}},
        {"Kf_HandBalance", none},
        {"Kf_BanlanceList", audit},
        {"Kf_BalanceMateIn", stockAudit},
        {"Kf_SafeAlart", none},
        {"Kf_LowerAlart", none},
        {"Kf_OverAlart", none},
        {"Kf_QualityAlart", none},
        {"Kf_DzjyAssay", none},
        {"Kf_AgeAssay", none},
        {"Kf_InOutSum", none},
        {"Kf_InOutTypeSum", none},
        {"Kf_TransactSum", none},
        {"Kf_MaterialSum", none},
        {"Kf_BatchSum", none},
        {"Kf_InSum", none},
        {"Kf_OutSum", none},
        {"Kf_MateMrea", none},
        {"Kf_MreaMate", none},
        {"KF_DayReport", none},
        {"Kf_MonthReport", none},
        {"Kf_InOutAssay", none},
        {"Kf_StockForecastAssay", none},
        {"Kf_SafeQuanAssay", none},
        {"Kf_ProduceSellAssay", none},
        {"Kf_MthMatePlanAssay", none},
        {"Kf_WaterLedger", audit},
        {"Kf_DeskLedger", none},
        {"Kf_BatchLedger", none},
        {"Kf_MaterialLedger", none},
        {"Kf_Collate", none},
        // Ledgervale: the supplier settlement's own settlement frame beside the warehouse
        // dialog's OptCheck; the supplier statement's colour OptCheck.
        {"CWGL_gdsk", none},
        {"CWGL_gdskhzb", {"结算状态: Opt_Check"}},
        {"CWGL_wxfkgl", {"完成状态: Opt_Check", "付款状态: Opt_Check"}},
        {"CWGL_wxfkcx", none},
        {"CWGL_wxhzb", {"付款状态: Opt_Check"}},
        {"CWGL_cgfk", {"审核状态: OptCheck", "单据状态: OptCheck", "结算状态: Opt_Check"}},
        {"CWGL_cgfkcx", {"单据状态: OptCheck"}},
        {"CWGL_cgfktj", {"付款状态: Opt_Check"}},
        {"CWGL_ywyyjkh", none},
        {"CWGL_lrfxb", none},
    };
    return arrays;
}

// The supplier window shows its conditions at 查询 alone: pressed, for the walk to reach them.
void showSupplierConditions(QWidget& w)
{
    if (w.inherits("qorv::rootvale::Gy_Supplier"))
        for (QAction* a : w.findChildren<QAction*>(QStringLiteral("cx")))
            if (a->isVisible() && a->isEnabled()) {
                a->trigger();
                return;
            }
}

// Lets a window lay itself out and a list run the query it starts on a timer.
void settle()
{
    QTest::qWait(5);
    QCoreApplication::sendPostedEvents();
    QCoreApplication::processEvents();
}

bool isList(const QWidget& w) { return w.inherits("qorv::DocumentListWindow"); }

// The list windows of their own whose toolbars the tables give beside the family's: the work
// order lists and the master-data lists.
bool isOwnList(const QWidget& w)
{
    for (const char* c :
         {"qorv::WorkOrderList", "qorv::Gy_CustomerCxjg", "qorv::rootvale::Gy_Material", "qorv::rootvale::Gy_Supplier"})
        if (w.inherits(c))
            return true;
    return false;
}

// The captions of the keys a list's toolbar shows, in their order, separators left out.
QStringList toolbarCaptions(QWidget& list)
{
    QStringList captions;
    auto* bar = list.findChild<QToolBar*>(QStringLiteral("SzToolbar"));
    if (!bar)
        return {QStringLiteral("no toolbar")};
    for (const QAction* a : bar->actions())
        if (!a->isSeparator() && !a->objectName().isEmpty() && a->isVisible())
            captions << a->text();
    return captions;
}

// The tooltip each key of a list's toolbar shows when the mouse rests on it, by caption ("" for
// none).
QMap<QString, QString> shownTips(QWidget& list)
{
    auto* bar = list.findChild<QToolBar*>(QStringLiteral("SzToolbar"));
    return bar ? test::shownTips(*bar) : QMap<QString, QString>();
}

// Whether the tips table gives the keys' tips of the list of function `key` (reading them waits
// for each tip to hide).
bool tipsGiven(const QString& key)
{
    return std::any_of(listTips().cbegin(), listTips().cend(),
                       [&](const ListTips& t) { return key == QLatin1String(t.key); });
}

// Answers what a function shows: a message with OK (a question with No, Yes while its windows
// are being closed), a modal window rejected after `onModal` saw it shown (and one it shows).
class WalkScript : public WalkAnswers
{
public:
    std::function<void(QWidget&)> onModal;
    // While set, what a query dialog's box opens goes here instead (a lookup, the calendar or
    // any other window), shown; it is closed after unless the handler closed it.
    std::function<void(QWidget&)> onLookup;

private:
    int modal(QWidget& form, bool isDialog) override
    {
        if (onLookup && !closing) {
            form.show();
            settle();
            onLookup(form);
            if (form.isVisible())
                form.hide();
            return isDialog ? static_cast<QDialog&>(form).result() : 0;
        }
        // A modal list's own dialog comes as a modal window within it.
        return shownThenRejected(form, isDialog, 2, onModal ? [this](QWidget& w) {
            settle();
            onModal(w);
        } : std::function<void(QWidget&)>());
    }
};

// Opens `key` of `library` with `script` in force: the list windows it leaves open go to
// `onList`, the other windows to `onOther`; then its windows are closed.
void walkFunction(WalkScript& script, const QString& library, const QString& key,
                  const std::function<void(QWidget&)>& onList, const std::function<void(QWidget&)>& onOther = {})
{
    OpenedFunction opened = openFunction(classIdOf(library), key, settle);
    if (!opened.error.isEmpty()) {
        QTest::qFail(qPrintable(key + QStringLiteral(": ") + opened.error), __FILE__, __LINE__);
        return;
    }
    for (const QPointer<QWidget>& w : opened.windows)
        if (w && w->isVisible()) {
            if (isList(*w))
                onList(*w);
            else if (onOther)
                onOther(*w);
        }
    script.closing = true;
    opened.close();
    script.closing = false;
}

struct FoundList
{
    QString library, key, windowClass;
    QStringList captions;
    QMap<QString, QString> tips;
    QStringList refusedKeys;   // the list's toolbar keys no option made (a family list's only)
};

QVector<FoundList>& foundLists()
{
    static QVector<FoundList> lists;
    return lists;
}

// A query dialog of the list family the walk met over a list, with its text group, its boxes and
// those that show a lookup button.
struct FoundDialog
{
    QString key, name, textGroup;
    QVector<int> boxes, buttons;
    QString caption;
    QStringList rows, frames;
    // What each box's lookup button did when pressed (see pressLookups).
    QMap<int, QString> opened = {};
    // The arrays of its option buttons, a "frame caption: array" for each frame of them (see
    // optionArrays).
    QStringList arrays = {};
    // The object names that more than one of its option buttons bear.
    QStringList sharedNames = {};
};

QVector<FoundDialog>& foundDialogs()
{
    static QVector<FoundDialog> dialogs;
    return dialogs;
}

// The library of each function key the walk met.
QHash<QString, QString>& libraryOf()
{
    static QHash<QString, QString> libraries;
    return libraries;
}

// The captions of the dialog's rows of boxes and drop-downs, top to bottom.
QStringList rowCaptions(QWidget& dialog)
{
    QStringList captions;
    auto* frame = dialog.findChild<QWidget*>(QStringLiteral("Frame1"));
    auto* grid = frame ? qobject_cast<QGridLayout*>(frame->layout()) : nullptr;
    if (!grid)
        return {QStringLiteral("no rows")};
    for (int r = 0; r < grid->rowCount(); ++r)
        if (QLayoutItem* item = grid->itemAtPosition(r, 0))
            if (auto* label = qobject_cast<QLabel*>(item->widget()); label && !label->isHidden())
                captions << label->text();
    return captions;
}

// The captions of the dialog's frames of options, left to right (then top to bottom).
QStringList frameCaptions(QWidget& dialog)
{
    QMap<QPair<int, int>, QString> frames;
    for (QGroupBox* g : dialog.findChildren<QGroupBox*>())
        if (g->objectName() != QLatin1String("Frame1") && !g->isHidden()
            && !g->findChildren<QRadioButton*>().isEmpty()) {
            const QPoint at = g->mapTo(&dialog, QPoint(0, 0));
            frames.insert({at.y() / 8, at.x()}, g->title());
        }
    return frames.values();
}

// ---- the keys pressed ------------------------------------------------------------------------

// The boxes of a panel that take the focus from the keyboard, in the panel's Tab order (a box
// its window keeps out of Tab, one its frame does not show, is none).
QVector<FTextBox*> focusableBoxes(QWidget& window, const HeaderBoxPanel& panel)
{
    QVector<FTextBox*> boxes;
    for (int i : panel.tabOrder())
        if (FTextBox* b = panel.box(i); b && b->isVisibleTo(&window) && b->isEnabled() && b->textField()->isEnabled()
            && (b->textField()->focusPolicy() & Qt::TabFocus))
            boxes << b;
    return boxes;
}

// Where the keys took the focus in one window a function showed.
struct KeyWalk
{
    QString key, window;
    // A dialog with a 确定 key: Tab's and Shift+Tab's rounds of the whole dialog. Else the run of
    // its header boxes: Tab from the first box and Shift+Tab from the last.
    bool dialog = false;
    QString ok;          // the name of its 确定 key, where the key takes a press
    QStringList boxes;   // the panel's boxes that take the focus, in the panel's Tab order
    // The panel's text group, and the names of those boxes by their indexes.
    QString group;
    QMap<int, QString> boxNames;
    QStringList tab, back;
    QStringList enter;   // each box where Enter took the focus neither on as Tab does nor nowhere
    QStringList said;    // what the window said meanwhile
    // A text box after the header boxes that Tab does not leave (it types a tab character there).
    QString trapped;
    // A query dialog in the family's Tab order: its keys, in the order they close the round, and
    // the boxes its design puts at tab positions of 30 and more (after the others).
    QStringList familyKeys;
    QStringList lateBoxes;
    // A query dialog: whether the dialog table has its row, and the round Tab takes there where
    // the row gives its order (the Tab stops of it, the first again at the end).
    bool query = false, hasRow = false;
    QStringList expected;
    // A dialog of its own whose order the table of such dialogs gives.
    bool own = false;
};

// Where Tab and Shift+Tab took the focus in a walk, and what the window said meanwhile.
QString keysSeen(const KeyWalk& k)
{
    return QStringLiteral("Tab: %1; Shift+Tab: %2; said: %3")
        .arg(k.tab.join(QLatin1Char(' ')), k.back.join(QLatin1Char(' ')), k.said.join(QStringLiteral(" / ")));
}

QVector<KeyWalk>& keyWalks()
{
    static QVector<KeyWalk> walks;
    return walks;
}

// Enter in each box of `boxes`: the box where it took the focus elsewhere than Tab from the
// same box does, with both places; a box whose rule lets Enter move nothing keeps the focus.
QStringList enterSteps(const QVector<FTextBox*>& boxes)
{
    QStringList wrong;
    for (FTextBox* b : boxes)
        if (const EnterStep s = enterStep(*b); !s.moves() && !s.stays())
            wrong << QStringLiteral("%1: Enter to %2, Tab to %3").arg(s.from, s.byEnter, s.byTab);
    return wrong;
}

// The 确定 key of a window (null: none shown).
QPushButton* okKey(QWidget& w)
{
    for (QPushButton* b : w.findChildren<QPushButton*>())
        if (b->text().startsWith(QStringLiteral("确定")) && b->isVisibleTo(&w))
            return b;
    return nullptr;
}

// Presses the keys in `w` if it is a dialog with a 确定 key or shows header boxes of a panel that
// the keyboard reaches, and notes where they took the focus.
void walkKeys(const QString& key, QWidget& w, const QStringList& said)
{
    QPushButton* ok = okKey(w);
    QVector<FTextBox*> boxes;
    const HeaderBoxPanel* panel = nullptr;
    // The section libraries are plugins with their own copy of the families: a panel is known by
    // its class name.
    for (QObject* p : w.findChildren<QObject*>())
        if (boxes.isEmpty() && p->inherits("qorv::HeaderBoxPanel")) {
            panel = static_cast<HeaderBoxPanel*>(p);
            boxes = focusableBoxes(w, *panel);
        }
    if (!ok && boxes.isEmpty())
        return;
    w.activateWindow();
    if (!QTest::qWaitForWindowActive(&w))
        return;
    settle();
    KeyWalk k;
    k.key = key;
    k.window = QString::fromLatin1(w.metaObject()->className()) + QLatin1Char(' ') + w.windowTitle();
    k.dialog = ok != nullptr;
    const qsizetype before = said.size();
    for (FTextBox* b : boxes)
        k.boxes << controlName(b->textField());
    if (panel && !boxes.isEmpty()) {
        k.group = panel->layout().groupCode;
        for (int i = 0; i <= panel->boxCount(); ++i)
            if (boxes.contains(panel->box(i)))
                k.boxNames.insert(i, controlName(panel->box(i)->textField()));
    }
    if (ok) {
        if (ok->isEnabled())
            k.ok = controlName(ok);
        if (auto* query = w.inherits("qorv::QueryDialog") ? static_cast<QueryDialog*>(&w) : nullptr) {
            k.query = true;
            const DialogRules* row = dialogRulesOf(key, query->options().textGroup);
            k.hasRow = row != nullptr;
            if (row && !row->tabOrder.isEmpty()) {
                k.expected = tabStops(w, row->tabOrder);
                k.expected << k.expected.first();
            }
            if (query->options().tabOrder.isEmpty()) {
                for (QWidget* key : std::initializer_list<QWidget*> {query->QxCommand, query->QdCommand,
                                                                     query->Cmd_Clear, query->Command1})
                    if (key && key->isVisibleTo(&w))
                        k.familyKeys << controlName(key);
                for (int box : query->options().lateBoxes)
                    k.lateBoxes << QStringLiteral("LrText%1").arg(box);
            }
        }
        // From the control that has the focus as the dialog shows.
        k.tab = tabRun(false);
        k.back = tabRun(true);
        if (const OwnDialogKeys* own = k.query ? nullptr : ownDialogKeysOf(key, w)) {
            k.own = true;
            k.expected = own->tabOrder;
            k.expected << k.expected.first();
            k.enter += enterRuleBroken(w, own->tabOrder, own->enterMoves);
        }
    } else {
        // From the first box until every box has had the focus, and one press more; then back
        // from the box reached last to the first.
        boxes.first()->setFocus();
        settle();
        QSet<QString> unseen(k.boxes.cbegin(), k.boxes.cend());
        unseen.remove(focusName());
        bool all = unseen.isEmpty();
        k.tab = tabRun(false, [&](const QString& name) {
            if (all)
                return true;
            unseen.remove(name);
            all = unseen.isEmpty();
            return false;
        });
        // A text box Tab reaches after the boxes is left by Tab as a box is (a grid moves on from
        // cell to cell, a text box does not keep the key as a character).
        if (QWidget* after = QApplication::focusWidget();
            after && (after->inherits("QPlainTextEdit") || after->inherits("QTextEdit"))) {
            if (press(Qt::Key_Tab) == controlName(after))
                k.trapped = controlName(after);
        }
        // What Tab does beyond the boxes is the next control's (a grid moves on from cell to
        // cell).
        for (FTextBox* b : boxes)
            if (k.tab.size() > 1 && controlName(b->textField()) == k.tab.at(k.tab.size() - 2))
                b->setFocus();
        settle();
        k.back = tabRun(true, [&](const QString& name) { return name == k.boxes.first(); });
    }
    k.enter = enterSteps(boxes);
    k.said = said.mid(before);
    keyWalks().append(k);
}
QLineEdit* boxField(QWidget& dialog, int box)
{
    QWidget* b = dialog.findChild<QWidget*>(QStringLiteral("LrText%1").arg(box));
    return b ? b->findChild<QLineEdit*>() : nullptr;
}

}   // namespace

class TstListWindows : public QObject, public test::StockWindowFixture
{
    Q_OBJECT

    // The help code of box `box` in text group `group` (empty: none).
    QString helpCode(const QString& group, int box)
    {
        const RecordSet rs = conn->query(QStringLiteral("SELECT help_code, help_flag, help_type FROM Xt_text_input "
                                                        "WHERE Text_Group_Code = ? AND text_index = ?"),
                                         {group, box});
        if (rs.isEmpty() || rs.first().toInt("help_flag") == 0 || rs.first().toInt("help_type") != 0)
            return {};
        return rs.first().string("help_code").trimmed();
    }

    static FoundDialog dialogFound(const QString& key, QueryDialog& d)
    {
        FoundDialog f {
            key, d.objectName(), d.options().textGroup, {}, {}, d.windowTitle(), rowCaptions(d), frameCaptions(d), {}};
        optionArrays(d, f);
        for (int box = 0; box < 40; ++box) {
            // A box out of sight (a hidden row) counts as none.
            auto* b = d.findChild<QWidget*>(QStringLiteral("LrText%1").arg(box));
            if (!boxField(d, box) || b->isHidden())
                continue;
            f.boxes << box;
            auto* button = d.findChild<QPushButton*>(QStringLiteral("Kvcommand1_%1").arg(box));
            if (button && !button->isHidden())
                f.buttons << box;
        }
        return f;
    }

    // The array of each frame of option buttons of `d` (hidden frames too), by the buttons'
    // object names: the name before the index that ends each of them ("Opt_Check" of
    // "Opt_Check12"; a button without an index shows as its whole name, the buttons of one frame
    // in different arrays as their names joined by "|"), and the names two buttons share.
    static void optionArrays(QueryDialog& d, FoundDialog& f)
    {
        QSet<QString> seen;
        for (QGroupBox* g : d.findChildren<QGroupBox*>()) {
            QStringList arrays;
            for (QRadioButton* b : g->findChildren<QRadioButton*>(Qt::FindDirectChildrenOnly)) {
                const QString name = b->objectName();
                if (seen.contains(name))
                    f.sharedNames << name;
                seen.insert(name);
                qsizetype end = name.size();
                while (end > 0 && name.at(end - 1).isDigit())
                    --end;
                const QString array = end < name.size() ? name.left(end) : name;
                if (!arrays.contains(array))
                    arrays << array;
            }
            if (!arrays.isEmpty())
                f.arrays << g->title() + QStringLiteral(": ") + arrays.join(QLatin1Char('|'));
        }
        std::sort(f.arrays.begin(), f.arrays.end());
    }

    // Presses the lookup button of each box of `d` in turn, the boxes in their order, and notes
    // what it did: "calendar" (the calendar opened), "picked" (the code lookup opened and its
    // first row was chosen), "empty" (it opened listing nothing, cancelled), "window <class>"
    // (another window), "said <text>" (a message box), "threw <what>", or "nothing".
    static void pressLookups(WalkScript& script, QWidget& dialog, FoundDialog& d)
    {
        for (int box : d.buttons) {
            auto* button = dialog.findChild<QPushButton*>(QStringLiteral("Kvcommand1_%1").arg(box));
            const qsizetype said = script.said.size();
            QString opened;
            script.onLookup = [&](QWidget& w) {
                if (!opened.isEmpty()) {
                    opened += QStringLiteral(", then window ") + QString::fromLatin1(w.metaObject()->className());
                } else if (w.inherits("qorv::XT_calendar")) {
                    opened = QStringLiteral("calendar");
                } else if (w.inherits("qorv::XT_TybmczFrm")) {
                    auto& f = static_cast<XT_TybmczFrm&>(w);
                    Grid& g = *f.CzxsGrid();
                    if (g.rows() > g.fixedRows()) {
                        opened = QStringLiteral("picked");
                        g.setRow(g.fixedRows());
                        f.ChooseRow();
                    } else {
                        opened = QStringLiteral("empty");
                        f.cancel();
                    }
                } else {
                    opened = QStringLiteral("window ") + QString::fromLatin1(w.metaObject()->className());
                }
            };
            try {
                button->click();
            } catch (const std::exception& e) {
                opened = QStringLiteral("threw ") + QString::fromUtf8(e.what());
            }
            script.onLookup = {};
            settle();
            for (qsizetype i = said; i < script.said.size(); ++i)
                opened += (opened.isEmpty() ? QString() : QStringLiteral(", then ")) + QStringLiteral("said ")
                    + script.said.at(i);
            d.opened.insert(box, opened.isEmpty() ? QStringLiteral("nothing") : opened);
        }
    }

    // Every function of the tree opened once: the list windows it shows and their toolbars, and
    // the query dialogs it shows over them.
    void findLists()
    {
        foundLists().clear();
        foundDialogs().clear();
        keyWalks().clear();
        for (const shell::SectionEntry& s : shell::shellSections()) {
            const QString library = s.library;
            for (const TreeKey& k : treeKeysOf(*conn, s.code)) {
                if (!programOfKey(k.key).isEmpty())
                    continue;
                libraryOf().insert(k.key, library);
                const auto found = [&](QWidget& w) {
                    foundLists().append(
                        {library, k.key, QString::fromLatin1(w.metaObject()->className()), toolbarCaptions(w),
                         tipsGiven(k.key) ? shownTips(w) : QMap<QString, QString>(),
                         isList(w) ? static_cast<DocumentListWindow&>(w).refusedToolbarKeys() : QStringList()});
                };
                WalkScript script;
                script.onModal = [&](QWidget& w) {
                    walkKeys(k.key, w, script.said);
                    if (isList(w) || isOwnList(w))
                        found(w);
                    showSupplierConditions(w);
                    if (w.inherits("qorv::QueryDialog")) {
                        foundDialogs().append(dialogFound(k.key, static_cast<QueryDialog&>(w)));
                        pressLookups(script, w, foundDialogs().last());
                    }
                };
                walkFunction(
                    script, library, k.key,
                    [&](QWidget& w) {
                        walkKeys(k.key, w, script.said);
                        found(w);
                    },
                    [&](QWidget& w) {
                        walkKeys(k.key, w, script.said);
                        if (isOwnList(w))
                            found(w);
                        showSupplierConditions(w);
                    });
            }
        }
    }

private slots:
    void initTestCase()
    {
        QVERIFY(openStockWindows(QStringLiteral("DBLISTWINDOWS")));
        Connection& c = *conn;
        c.exec("UPDATE Gy_kjrlb SET beginflag = CASE WHEN Period = 1 THEN 1 ELSE 0 END");
        readyForDailyWork(c);
        c.exec("INSERT INTO Gy_Whlimit (czybm, whcode) VALUES ('001', 'W01')");
        // The settlement's material receipt list opens where the warehouse makes those receipts.
        c.exec("UPDATE Gy_AccInformation SET ItemValue = '1' WHERE ItemCode = 'Chhs_ClrkdKfsc'");
        saveLogin(QStringLiteral("001"), QStringLiteral("01"), QStringLiteral("2026-05-20"));
        QStringList rights;
        for (const Row& r :
             c.query(QStringLiteral("SELECT DISTINCT gnsy FROM Xt_xtgnb WHERE gnsy IS NOT NULL AND gnsy <> ''")))
            rights << r.string("gnsy").trimmed();
        grantOnly(rights);
        findLists();
        QVERIFY2(!foundLists().isEmpty(), "the function tree opens no list window");
        for (const FoundList& l : foundLists())
            qInfo("%s %s: %s [%s]", qPrintable(l.library), qPrintable(l.key), qPrintable(l.windowClass),
                  qPrintable(l.captions.join(QLatin1Char(' '))));
    }
    void cleanupTestCase() { closeStockWindows(); }
    void init() { startStockFrame(); }

    // Each list window of the tree shows the keys of its table row, in that order.
    void toolbarKeys_data()
    {
        QTest::addColumn<int>("found");
        for (int i = 0; i < foundLists().size(); ++i)
            QTest::addRow("%s %s", qPrintable(foundLists()[i].key), qPrintable(foundLists()[i].windowClass)) << i;
    }
    void toolbarKeys()
    {
        QFETCH(int, found);
        const FoundList& l = foundLists()[found];
        const ListToolbar* expected = nullptr;
        for (const ListToolbar& t : listToolbars())
            if (l.key == QLatin1String(t.key))
                expected = &t;
        QVERIFY2(expected,
                 qPrintable(QStringLiteral("no toolbar is given for this list; it shows: ")
                            + l.captions.join(QLatin1Char(' '))));
        QCOMPARE(l.captions, expected->captions);
    }

    // Every name a list of the tree orders its toolbar by is a key its options made.
    void everyToolbarKeyIsMade()
    {
        QStringList refused;
        for (const FoundList& l : foundLists())
            if (!l.refusedKeys.isEmpty())
                refused << l.key + QLatin1Char(':') + l.refusedKeys.join(QLatin1Char(' '));
        QCOMPARE(refused, QStringList());
    }

    // A name of the toolbar's order that no option made a key for is refused: the window says
    // which, shows the others in their order and no button for it.
    void toolbarKeyNoOptionMadeIsRefused()
    {
        DocumentListOptions o;
        o.caption = QStringLiteral("列表");
        o.gridCode = QStringLiteral("KF_BalanceBillList");
        o.documentActions = false;
        o.toolbarKeys = {QStringLiteral("dy"), QStringLiteral("xz"), QStringLiteral("|"), QStringLiteral("cx"),
                         QStringLiteral("zz"), QStringLiteral("dy"), QStringLiteral("fh")};
        QTest::ignoreMessage(QtWarningMsg, "列表: toolbar keys without a key: xz zz dy");
        DocumentListWindow list(*frame, o);
        QCOMPARE(list.refusedToolbarKeys(), (QStringList {"xz", "zz", "dy"}));
        QStringList shown;
        for (const QAction* a : list.SzToolbar->actions())
            if (!a->isSeparator())
                shown << a->objectName();
        QCOMPARE(shown, (QStringList {"dy", "cx", "fh"}));
        QVERIFY(!list.key(QStringLiteral("xz")));
    }

    // Each list of the tips table shows its keys' tooltips, and a key without one shows none.
    void toolbarTips_data()
    {
        QTest::addColumn<int>("tips");
        for (int i = 0; i < listTips().size(); ++i)
            QTest::addRow("%s", listTips()[i].key) << i;
    }
    void toolbarTips()
    {
        QFETCH(int, tips);
        const ListTips& t = listTips()[tips];
        bool met = false;
        for (const FoundList& l : foundLists())
            if (l.key == QLatin1String(t.key)) {
                met = true;
                QCOMPARE(l.tips, t.tips);
            }
        QVERIFY2(met, "no function opens this list");
    }

    // Every list of the table is still opened by its function.
    void everyListOfTheTableOpens()
    {
        QSet<QString> keys;
        for (const FoundList& l : foundLists())
            keys.insert(l.key);
        QStringList missing;
        for (const ListToolbar& t : listToolbars())
            if (!keys.contains(QLatin1String(t.key)))
                missing << QLatin1String(t.key);
        QCOMPARE(missing, QStringList());
    }

    // Every query dialog the tree shows over a list: each box whose row gives it a lookup or the
    // calendar shows its button beside it, and so does each box of the design buttons' table; no
    // other box does.
    void lookupButtons_data()
    {
        QTest::addColumn<int>("found");
        for (int i = 0; i < foundDialogs().size(); ++i)
            QTest::addRow("%s %s", qPrintable(foundDialogs()[i].key), qPrintable(foundDialogs()[i].name)) << i;
    }
    void lookupButtons()
    {
        QFETCH(int, found);
        const FoundDialog& d = foundDialogs()[found];
        QVERIFY2(!d.boxes.isEmpty(), "the dialog shows no box");
        QVector<int> looked;
        for (int box : d.boxes) {
            const RecordSet rs = conn->query(
                QStringLiteral("SELECT help_flag FROM Xt_text_input WHERE Text_Group_Code = ? AND text_index = ?"),
                {d.textGroup, box});
            if ((!rs.isEmpty() && rs.first().toInt("help_flag") != 0) || designButtons().value(d.key).contains(box))
                looked << box;
        }
        QCOMPARE(d.buttons, looked);
    }

    // Every query dialog the tree shows over a list: each lookup button opens its window, the
    // calendar where the box's row gives it, else the code lookup (its first row chosen, or
    // cancelled where it lists nothing), with no message and no exception. A button the design
    // places beside a box opens that box's lookup too: its row gives one, so no button stands
    // there opening nothing.
    void lookupsOpen_data() { lookupButtons_data(); }
    void lookupsOpen()
    {
        QFETCH(int, found);
        const FoundDialog& d = foundDialogs()[found];
        QStringList opened, expected;
        for (auto it = d.opened.cbegin(); it != d.opened.cend(); ++it) {
            const RecordSet rs = conn->query(QStringLiteral("SELECT help_flag, help_type FROM Xt_text_input "
                                                            "WHERE Text_Group_Code = ? AND text_index = ?"),
                                             {d.textGroup, it.key()});
            const bool calendar =
                !rs.isEmpty() && rs.first().toInt("help_flag") != 0 && rs.first().toInt("help_type") == 1;
            // Whether it listed rows depends on the account set; either way the window opened.
            const QString box = QStringLiteral("box %1: ").arg(it.key());
            opened << box + (it.value() == QLatin1String("empty") ? QStringLiteral("picked") : it.value());
            expected << box + (calendar ? QStringLiteral("calendar") : QStringLiteral("picked"));
        }
        QCOMPARE(opened, expected);
    }

    // Every query dialog the tree shows over a list names its option buttons as its row of the
    // option arrays gives, frame by frame, and no two of its buttons share a name; a dialog
    // without a row fails.
    void optionButtonNames_data() { lookupButtons_data(); }
    void optionButtonNames()
    {
        QFETCH(int, found);
        const FoundDialog& d = foundDialogs()[found];
        const auto row = dialogOptionArrays().constFind(d.key);
        QVERIFY2(row != dialogOptionArrays().cend(),
                 qPrintable(QStringLiteral("no row gives the dialog's option arrays; it shows: ")
                            + d.arrays.join(QStringLiteral(" / "))));
        QStringList expected = *row;
        std::sort(expected.begin(), expected.end());
        QCOMPARE(d.arrays, expected);
        QCOMPARE(d.sharedNames, QStringList());
    }

    // Every dialog of the option arrays' table is still shown by its function.
    void everyDialogOfTheArraysShows()
    {
        QSet<QString> keys;
        for (const FoundDialog& d : foundDialogs())
            keys.insert(d.key);
        QStringList missing;
        for (auto it = dialogOptionArrays().cbegin(); it != dialogOptionArrays().cend(); ++it)
            if (!keys.contains(it.key()))
                missing << it.key();
        QCOMPARE(missing, QStringList());
    }

    // Every dialog with a 确定 key that the tree shows: Tab runs from the control that has the
    // focus as it shows through every control once, 确定 among them, and comes back to where it
    // started; Shift+Tab runs the same round backwards; Enter in a box moves on as Tab does or
    // stays. A query dialog in the family's order ends its round with 取消, 确定, 全清 (and 全选).
    void keysRunThroughEveryDialog_data() { keyWalks_data(true); }
    void keysRunThroughEveryDialog()
    {
        QFETCH(int, walk);
        const KeyWalk& k = keyWalks().at(walk);
        const QString seen = keysSeen(k);
        QVERIFY2(k.tab.first() != QLatin1String("none"), "no control has the focus as the dialog shows");
        QVERIFY2(visitedTwice(k.tab).isEmpty(),
                 qPrintable(visitedTwice(k.tab) + QStringLiteral(" twice before the round closes; ") + seen));
        QVERIFY2(k.tab.size() > 1 && k.tab.last() == k.tab.first(),
                 qPrintable(QStringLiteral("Tab does not come back; ") + seen));
        QVERIFY2(k.ok.isEmpty() || k.tab.contains(k.ok), qPrintable(QStringLiteral("Tab never reaches 确定; ") + seen));
        QStringList reversed(k.tab.crbegin(), k.tab.crend());
        QVERIFY2(k.back == reversed, qPrintable(QStringLiteral("Shift+Tab is not Tab backwards; ") + seen));
        QVERIFY2(k.enter.isEmpty(), qPrintable(k.enter.join(QStringLiteral("; "))));
        // A query dialog has its row in the dialog table; where the row gives the order, Tab runs
        // through it from the first control.
        QVERIFY2(!k.query || k.hasRow, qPrintable(QStringLiteral("no row of the dialog table; ") + seen));
        if (!k.expected.isEmpty())
            QCOMPARE(k.tab, k.expected);
        if (!k.familyKeys.isEmpty()) {
            // The boxes in their layout's order, those at the design's tab positions of 30 and more
            // after the others; the keys close the round.
            QStringList boxes, expectedBoxes, late;
            for (const QString& name : k.tab.mid(0, k.tab.size() - 1))
                if (k.boxes.contains(name))
                    boxes << name;
            for (const QString& name : k.boxes)
                (k.lateBoxes.contains(name) ? late : expectedBoxes) << name;
            expectedBoxes << late;
            QCOMPARE(boxes, expectedBoxes);
            const QStringList round = k.tab.mid(0, k.tab.size() - 1);
            QCOMPARE(round.mid(round.size() - k.familyKeys.size()), k.familyKeys);
        }
    }

    // The header boxes of every window of the tree that the keyboard reaches, outside a dialog:
    // Tab from the first box of their panel's order reaches every box once, in the order of the
    // header table's row, and then leaves them (or comes back to the first); Shift+Tab from the
    // box reached last runs the same way back to the first; Enter in a box moves on as Tab does or
    // stays.
    void keysRunThroughEveryHeader_data() { keyWalks_data(false); }
    void keysRunThroughEveryHeader()
    {
        QFETCH(int, walk);
        const KeyWalk& k = keyWalks().at(walk);
        const QString seen = keysSeen(k);
        QVERIFY2(visitedTwice(k.tab).isEmpty(),
                 qPrintable(visitedTwice(k.tab) + QStringLiteral(" twice before every box had the focus; ") + seen));
        for (const QString& box : k.boxes)
            QVERIFY2(k.tab.contains(box), qPrintable(QStringLiteral("Tab never reaches ") + box + "; " + seen));
        QVERIFY2(k.tab.last() == k.tab.first() || !k.boxes.contains(k.tab.last()),
                 qPrintable(QStringLiteral("Tab goes back into the boxes after the last; ") + seen));
        QVERIFY2(k.trapped.isEmpty(), qPrintable(QStringLiteral("Tab stays in ") + k.trapped + "; " + seen));
        const QStringList run = k.tab.mid(0, k.tab.size() - 1);
        QVERIFY2(k.back == QStringList(run.crbegin(), run.crend()),
                 qPrintable(QStringLiteral("Shift+Tab is not Tab backwards; ") + seen));
        QVERIFY2(k.enter.isEmpty(), qPrintable(k.enter.join(QStringLiteral("; "))));
        // The boxes in the order of their layout rows' TabIndex, read from the rows themselves.
        const HeaderOrder* row = headerOrderOf(k.key, k.group);
        QVERIFY2(row, qPrintable(QStringLiteral("no row of the header table; text group ") + k.group));
        if (row->screenOrder)
            return;
        QStringList expected;
        for (int i : row->positions.isEmpty() ? tabIndexOrder(k.group) : designOrder(row->positions, k.boxNames.keys()))
            if (k.boxNames.contains(i))
                expected << k.boxNames.value(i);
        QStringList reached;
        for (const QString& name : k.tab)
            if (k.boxes.contains(name) && !reached.contains(name))
                reached << name;
        QCOMPARE(reached, expected);
    }

    // `boxes` by the design's numbers, those it leaves unnumbered after them by their indexes.
    static QVector<int> designOrder(const QMap<int, int>& positions, QList<int> boxes)
    {
        std::stable_sort(boxes.begin(), boxes.end(),
                         [&](int a, int b) { return positions.value(a, 1000 + a) < positions.value(b, 1000 + b); });
        return QVector<int>(boxes.cbegin(), boxes.cend());
    }

    // The boxes of text group `group` by their rows' TabIndex, the lower first, of one TabIndex
    // the later box first (a box of several rows takes the last TabIndex given).
    QVector<int> tabIndexOrder(const QString& group)
    {
        QMap<int, int> tabIndex;
        for (const Row& r : conn->query(QStringLiteral("SELECT text_index, TabIndex FROM Xt_text_input "
                                                       "WHERE Text_Group_Code = ? ORDER BY text_index"),
                                        {group}))
            if (!r.isNull("TabIndex"))
                tabIndex.insert(r.toInt("text_index"), r.toInt("TabIndex"));
        QVector<int> order = tabIndex.keys();
        std::reverse(order.begin(), order.end());
        std::stable_sort(order.begin(), order.end(),
                         [&](int a, int b) { return tabIndex.value(a) < tabIndex.value(b); });
        return order;
    }

    void queryDialog_data()
    {
        QTest::addColumn<int>("rule");
        for (int i = 0; i < dialogRules().size(); ++i)
            QTest::addRow("%s %s", dialogRules()[i].key, dialogRules()[i].textGroup) << i;
    }
    void queryDialog()
    {
        QFETCH(int, rule);
        const DialogRules& r = dialogRules()[rule];
        const QString key = QLatin1String(r.key);
        QVERIFY2(libraryOf().contains(key), "no function of the tree has this key");
        int driven = 0;
        WalkScript script;
        // A list that opens without its dialog shows it at 查询.
        const auto query = [&](QWidget& list) {
            if (driven > 0)
                return;
            for (QAction* a : list.findChildren<QAction*>(QStringLiteral("cx")))
                if (a->isVisible() && a->isEnabled()) {
                    a->trigger();
                    break;
                }
        };
        script.onModal = [&](QWidget& w) {
            if (isList(w))
                query(w);
            if (!w.inherits("qorv::QueryDialog") || driven++ > 0)
                return;
            driveDialog(w, r);
        };
        walkFunction(script, libraryOf().value(key), key, query);
        if (!QTest::currentTestFailed())
            QVERIFY2(driven == 1,
                     qPrintable(QStringLiteral("the function shows no query dialog (said: %1)")
                                    .arg(script.said.join(QStringLiteral(" / ")))));
    }

private:
    // The key walks of dialogs (or of headers), one row each.
    static void keyWalks_data(bool dialogs)
    {
        QTest::addColumn<int>("walk");
        QSet<QString> rows;
        for (int i = 0; i < keyWalks().size(); ++i) {
            const KeyWalk& k = keyWalks().at(i);
            if (k.dialog != dialogs)
                continue;
            QString row = k.key + QLatin1Char(' ') + k.window;
            for (int n = 2; rows.contains(row); ++n)
                row = k.key + QLatin1Char(' ') + k.window + QStringLiteral(" #%1").arg(n);
            rows.insert(row);
            QTest::addRow("%s", qPrintable(row)) << i;
        }
    }

    void driveDialog(QWidget& dialog, const DialogRules& r)
    {
        const QString group = QLatin1String(r.textGroup);
        // The boxes that take no typing, and the code lookups of the boxes.
        QVector<int> locked;
        QMap<int, QString> lookups;
        for (int box = 0; box < 40; ++box) {
            QLineEdit* field = boxField(dialog, box);
            if (!field)
                continue;
            if (field->isReadOnly())
                locked << box;
            auto* button = dialog.findChild<QPushButton*>(QStringLiteral("Kvcommand1_%1").arg(box));
            const QString code = helpCode(group, box);
            if (button && !button->isHidden() && !code.isEmpty())
                lookups.insert(box, code);
        }
        if (r.caption) {
            QCOMPARE(dialog.windowTitle(), QString::fromUtf8(r.caption));
            QCOMPARE(frameCaptions(dialog), r.frames);
        }
        if (!r.rows.isEmpty())
            QCOMPARE(rowCaptions(dialog), r.rows);
        if (r.framesDown) {
            QVector<QGroupBox*> frames;
            for (QGroupBox* g : dialog.findChildren<QGroupBox*>())
                if (!g->isHidden() && !g->findChildren<QRadioButton*>().isEmpty()
                    && g->objectName() != QLatin1String("Frame1"))
                    frames << g;
            QVERIFY(frames.size() > 1);
            for (QGroupBox* g : frames) {
                QCOMPARE(g->mapTo(&dialog, QPoint(0, 0)).x(), frames.first()->mapTo(&dialog, QPoint(0, 0)).x());
                if (g != frames.first())
                    QVERIFY(g->mapTo(&dialog, QPoint(0, 0)).y() != frames.first()->mapTo(&dialog, QPoint(0, 0)).y());
            }
        }
        if (!r.tabOrder.isEmpty()) {
            // The first of the order has the focus as the dialog shows; Tab pressed from it
            // stops at each control of the order in turn and comes back to it.
            dialog.activateWindow();
            QVERIFY(QTest::qWaitForWindowActive(&dialog));
            QCOMPARE(focusName(), r.tabOrder.first());
            const QStringList stops = tabStops(dialog, r.tabOrder);
            QCOMPARE(tabRun(false), stops + QStringList {stops.first()});
        }
        if (!r.enterMoves.isEmpty()) {
            // The stops of the row's order, or else of the dialog's own round.
            QStringList stops = tabStops(dialog, r.tabOrder);
            if (stops.isEmpty()) {
                dialog.activateWindow();
                QVERIFY(QTest::qWaitForWindowActive(&dialog));
                stops = tabRun(false);
                stops.removeLast();
            }
            for (int i = 0; i < stops.size(); ++i) {
                if (r.enterPresses.contains(stops.at(i)))
                    continue;
                QWidget* w = dialog.findChild<QWidget*>(stops.at(i));
                QVERIFY(w);
                w->setFocus();
                QCOMPARE(focusName(), stops.at(i));
                const QString now = press(Qt::Key_Return);
                QVERIFY(dialog.isVisible());
                const bool moves = r.enterMoves.contains(stops.at(i));
                QVERIFY2(now == (moves ? stops.value(i + 1, stops.first()) : stops.at(i)),
                         qPrintable(QStringLiteral("Enter on %1 leaves the focus on %2").arg(stops.at(i), now)));
            }
        }
        // Enter in each box the keyboard reaches: nothing in those the row names, on as Tab does in
        // the others.
        for (int box = 0; box < 40 && !r.enterStays.isEmpty(); ++box) {
            // By name: the library's plugin has its own copy of the box's class.
            auto* b = dialog.findChild<QWidget*>(QStringLiteral("LrText%1").arg(box));
            if (!b || !b->isVisibleTo(&dialog) || !boxField(dialog, box)->isEnabled())
                continue;
            const EnterStep step = enterStep(*b);
            QVERIFY(dialog.isVisible());
            QVERIFY2(r.enterStays.contains(box) ? step.stays() : step.moves(),
                     qPrintable(QStringLiteral("Enter in box %1 takes the focus to %2, Tab to %3")
                                    .arg(box)
                                    .arg(step.byEnter, step.byTab)));
        }
        if (!r.enterStays.isEmpty()) {
            dialog.activateWindow();
            QVERIFY(QTest::qWaitForWindowActive(&dialog));
            // Once round from the first box.
            auto* first = dialog.findChild<QWidget*>(QStringLiteral("LrText0"));
            QVERIFY(first);
            first->setFocus();
            settleFocus();
            QStringList boxes;
            for (const QString& name : tabRun(false))
                if (name.startsWith(QLatin1String("LrText")) && !boxes.contains(name))
                    boxes << name;
            qsizetype firstStay = -1, lastMove = -1;
            for (qsizetype i = 0; i < boxes.size(); ++i) {
                const bool stays = r.enterStays.contains(boxes.at(i).mid(6).toInt());
                if (stays && firstStay < 0)
                    firstStay = i;
                if (!stays)
                    lastMove = i;
            }
            QVERIFY2(firstStay < 0 || lastMove < firstStay,
                     qPrintable(QStringLiteral("Tab reaches a box Enter moves on from after one where it stays: ")
                                + boxes.join(QLatin1Char(' '))));
        }
        if (r.framesInBoxFrame) {
            auto* boxFrame = dialog.findChild<QGroupBox*>(QStringLiteral("Frame1"));
            QVERIFY(boxFrame);
            QFrame* line = nullptr;
            for (QFrame* f : boxFrame->findChildren<QFrame*>())
                if (f->frameShape() == QFrame::HLine && !f->isHidden())
                    line = f;
            QVERIFY2(line, "no separator line in the frame of the boxes");
            int frames = 0;
            for (QGroupBox* g : dialog.findChildren<QGroupBox*>())
                if (!g->isHidden() && !g->findChildren<QRadioButton*>().isEmpty() && g != boxFrame) {
                    ++frames;
                    QVERIFY2(boxFrame->isAncestorOf(g), qPrintable(g->title()));
                    QVERIFY(g->mapTo(&dialog, QPoint(0, 0)).y() > line->mapTo(&dialog, QPoint(0, 0)).y());
                }
            QVERIFY(frames > 0);
            // The line under the last row of boxes.
            for (int box = 0; box < 40; ++box)
                if (QLineEdit* field = boxField(dialog, box); field && field->isVisible())
                    QVERIFY(field->mapTo(&dialog, QPoint(0, 0)).y() < line->mapTo(&dialog, QPoint(0, 0)).y());
        }
        // The boxes that start at the login date.
        const QString loginDate = QStringLiteral("2026-05-20");   // the login's date (initTestCase)
        for (int box : r.loginDated)
            QCOMPARE(boxField(dialog, box)->text(), loginDate);
        std::sort(locked.begin(), locked.end());
        QVector<int> expectedLocked = r.locked;
        std::sort(expectedLocked.begin(), expectedLocked.end());
        QCOMPARE(locked, expectedLocked);
        QCOMPARE(lookups, r.lookups);
        // A locked box keeps out what is typed into it.
        for (int box : r.locked) {
            QLineEdit* field = boxField(dialog, box);
            const QString before = field->text();
            QTest::keyClicks(field, QStringLiteral("12"));
            QCOMPARE(field->text(), before);
        }
        QPushButton* clear = nullptr;
        for (QPushButton* b : dialog.findChildren<QPushButton*>())
            if (b->text() == QStringLiteral("全清(&X)"))
                clear = b;
        QVERIFY(clear);
        for (const OptionRule& o : r.options) {
            const auto& query = static_cast<QueryDialog&>(dialog);
            const QString array = o.array ? QString::fromLatin1(o.array) : QString();
            QRadioButton* initial = query.option(o.initial, array);
            QRadioButton* other = query.option(o.other, array);
            QVERIFY(initial && other);
            QVERIFY2(initial->isChecked(), "the dialog does not start with its option");
            if (!o.across.isEmpty()) {
                // The group's options in one row, in their order from the left.
                QMap<int, QString> row;
                for (QRadioButton* b : initial->parentWidget()->findChildren<QRadioButton*>()) {
                    QCOMPARE(b->y(), initial->y());
                    row.insert(b->x(), b->text());
                }
                QCOMPARE(row.values(), o.across);
            }
            if (!o.down.isEmpty()) {
                // The group's options in one column, in their order from the top.
                QMap<int, QString> column;
                for (QRadioButton* b : initial->parentWidget()->findChildren<QRadioButton*>()) {
                    QCOMPARE(b->x(), initial->x());
                    column.insert(b->y(), b->text());
                }
                QCOMPARE(column.values(), o.down);
            }
            other->click();
            QVERIFY(other->isChecked());
            clear->click();
            QCOMPARE(other->isChecked(), o.kept);
            QCOMPARE(initial->isChecked(), !o.kept);
        }
        for (const ComboRule& c : r.combos) {
            auto* combo = dialog.findChild<QComboBox*>(QStringLiteral("Combo%1").arg(c.combo));
            QVERIFY(combo);
            QCOMPARE(combo->currentIndex(), c.initial);
            combo->setCurrentIndex(c.other);
            clear->click();
            QCOMPARE(combo->currentIndex(), c.kept ? c.other : c.initial);
        }
        for (const CheckRule& c : r.checks) {
            auto* check = dialog.findChild<QCheckBox*>(QStringLiteral("Check1%1").arg(c.check));
            QVERIFY(check);
            QVERIFY2(check->isChecked(), "the dialog does not start with the box ticked");
            check->setChecked(false);
            clear->click();
            QCOMPARE(check->isChecked(), !c.kept);
        }
        QMap<int, QString> keptTexts;
        for (int box : r.keptBoxes)
            keptTexts.insert(box, boxField(dialog, box)->text());
        clear->click();
        // "全清(&X)" empties every box, the dates too, but for those the dialog keeps.
        for (int box = 0; box < 40; ++box)
            if (QLineEdit* field = boxField(dialog, box))
                QVERIFY2(field->text() == keptTexts.value(box),
                         qPrintable(QStringLiteral("box %1 holds \"%2\"").arg(box).arg(field->text())));
        // Enter on a key the row names presses it, once, as its click does (a key that closes the
        // dialog is shown again for the next).
        for (const QString& name : r.enterPresses) {
            auto* key = dialog.findChild<QPushButton*>(name);
            QVERIFY2(key, qPrintable(name));
            if (!dialog.isVisible()) {
                dialog.show();
                dialog.activateWindow();
                QVERIFY(QTest::qWaitForWindowActive(&dialog));
            }
            key->setFocus();
            QCOMPARE(focusName(), name);
            QSignalSpy clicked(key, &QAbstractButton::clicked);
            press(Qt::Key_Return);
            QVERIFY2(clicked.count() == 1,
                     qPrintable(QStringLiteral("Enter on %1 presses it %2 times").arg(name).arg(clicked.count())));
        }
    }
};

namespace {

const QVector<ListToolbar>& listToolbars()
{
    // The family's document list with and without its column settings, a report with its query
    // only, and the statements.
    const QStringList documents = {"设置", "打印", "预览", "查询", "单据", "新增", "删除", "帮助", "退出"};
    const QStringList withColumns = {"设置", "打印", "预览", "表项", "查询", "单据", "新增", "删除", "帮助", "退出"};
    const QStringList report = {"设置", "打印", "预览", "查询", "帮助", "退出"};
    const QStringList refreshed = {"设置", "打印", "预览", "查询", "刷新", "帮助", "退出"};
    const QStringList sheets = {"设置", "打印", "预览", "查询", "刷新", "汇总", "明细",
                                "首张", "上张", "下张", "末张", "帮助", "退出"};
    const QStringList workOrders = {"设置", "打印", "预览", "新增", "修改", "删除", "审核",
                                    "弃审", "收款", "查询", "刷新", "帮助", "退出"};
    const QStringList customers = {"设置", "打印", "预览", "查询", "客户", "新增", "删除",
                                   "联系", "产品", "变更", "访履", "表项", "帮助", "退出"};
    static const QVector<ListToolbar> toolbars = {
        {"ywgl_xxddlb",
         {"设置", "打印", "预览", "新增", "修改", "删除", "审核", "弃审", "收款", "查询", "刷新", "帮助", "退出"}},
        {"ywgl_wxcx",
         {"设置", "打印", "预览", "新增", "修改", "删除", "审核", "弃审", "完成", "恢复", "付款", "查询", "刷新",
          "帮助", "退出"}},
        {"ywgl_Cus_ContentList", withColumns},
        {"ywgl_Cus_ContentCount", {"设置", "打印", "预览", "表项", "查询", "帮助", "退出"}},
        {"ywgl_Cus_IdeaBackList", withColumns},
        {"ywgl_sdbilllist", withColumns},
        {"Xs_Q_QuitWareList", withColumns},
        {"scgl_scdd", {"设置", "打印", "预览", "下达", "查询", "刷新", "退出"}},
        {"scgl_scpd", {"设置", "打印", "预览", "开工", "完成", "恢复", "查询", "刷新", "表项", "帮助", "退出"}},
        {"scgl_wxjh", {"设置", "打印", "预览", "发出", "完成", "恢复", "查询", "刷新", "退出"}},
        {"scgl_cpbjlb",
         {"设置", "打印", "预览", "表项", "查询", "新增", "单据", "删除", "全选", "全消", "下达", "帮助", "退出"}},
        {"scgl_scrbcx", {"设置", "打印", "预览", "新增", "删除", "查询", "刷新", "帮助", "退出"}},
        {"scgl_scslhz", {"设置", "打印", "预览", "查询", "退出"}},
        {"scgl_jjtchz", {"设置", "打印", "预览", "查询", "退出"}},
        {"Cg_orderlist", {"设置", "打印", "预览", "查询", "单据", "新增", "删除", "逾期", "帮助", "退出"}},
        {"Cg_xllb", {"设置", "打印", "预览", "查询", "单据", "新增", "删除", "处理", "帮助", "退出"}},
        {"Cg_thlb", documents},
        {"Cg_slmxb", report},
        {"Cg_sltjb", report},
        {"Kf_StartInputList", documents},
        {"Kf_StartStockInList", documents},
        {"Kf_ConsignmentList", documents},
        {"Kf_StockInList", withColumns},
        {"Kf_ProductInList", withColumns},
        {"Kf_OtherInList", withColumns},
        {"Kf_MaterialInList", {"设置", "打印", "预览", "查询", "单据", "新增", "删除", "核销", "弃销", "帮助", "退出"}},
        {"Kf_MRList", documents},
        {"Kf_MaterialOutList", withColumns},
        {"Kf_SellOutList", withColumns},
        {"Kf_OtherOutList", withColumns},
        {"Kf_DbbList", withColumns},
        {"Kf_PddList", withColumns},
        {"Kf_NowQuan", report},
        {"Kf_BanlanceList", {"设置", "打印", "预览", "查询", "单据", "删除", "帮助", "退出"}},
        {"Kf_BalanceMateIn", {"设置", "打印", "预览", "查询", "单据", "帮助", "退出"}},
        {"Kf_SafeAlart", report},
        {"Kf_LowerAlart", report},
        {"Kf_OverAlart", report},
        {"Kf_QualityAlart", report},
        {"Kf_DzjyAssay", report},
        {"Kf_AgeAssay", report},
        {"Kf_InOutSum", sheets},
        {"Kf_InOutTypeSum", sheets},
        {"Kf_TransactSum", sheets},
        {"Kf_MaterialSum", refreshed},
        {"Kf_BatchSum", report},
        {"Kf_InSum", refreshed},
        {"Kf_OutSum", refreshed},
        {"Kf_MateMrea", refreshed},
        {"Kf_MreaMate", refreshed},
        {"KF_DayReport", report},
        {"Kf_MonthReport", report},
        {"Kf_InOutAssay", refreshed},
        {"Kf_StockForecastAssay", report},
        {"Kf_SafeQuanAssay", {"设置", "打印", "预览", "查询", "保存", "帮助", "退出"}},
        {"Kf_ProduceSellAssay", refreshed},
        {"Kf_MthMatePlanAssay", report},
        {"Kf_WaterLedger", {"设置", "打印", "预览", "查询", "单据", "帮助", "退出"}},
        {"Kf_Collate", {"设置", "打印", "预览", "查询", "首张", "上张", "下张", "末张", "帮助", "退出"}},
        {"CWGL_gdsk", refreshed},
        {"CWGL_gdskhzb", refreshed},
        {"CWGL_wxfkgl", {"设置", "打印", "预览", "付款", "结账", "反结", "查询", "刷新", "帮助", "退出"}},
        {"CWGL_wxfkcx", refreshed},
        {"CWGL_wxhzb", refreshed},
        {"CWGL_cgfk", {"设置", "打印", "预览", "查询", "单据", "付款", "结账", "反结", "帮助", "退出"}},
        {"CWGL_cgfkcx", refreshed},
        {"CWGL_cgfktj", refreshed},
        {"CWGL_ywyyjkh", {"设置", "打印", "预览", "查询", "刷新", "退出"}},
        {"CWGL_lrfxb", refreshed},
        // The work order lists and the master-data lists, windows of their own.
        {"scgl_xjscgd", workOrders},
        {"ywgl_gdcx", workOrders},
        {"CWGL_gdjs",
         {"设置", "打印", "预览", "表项", "收款", "收款查询", "优惠结帐", "优惠恢复", "查询", "刷新", "帮助", "退出"}},
        {"Gy_Material", {"设置", "打印", "预览", "增加", "修改", "删除", "查询", "刷新", "帮助", "退出"}},
        {"ywgl_Customer", customers},
        {"Gy_Customer", customers},
        {"Gy_Supplier",
         {"设置", "打印", "预览", "增加", "保存", "修改", "删除", "列表", "首张", "上张", "下张", "末张", "查询",
          "刷新", "帮助", "退出"}},
    };
    return toolbars;
}

const QVector<ListTips>& listTips()
{
    const QString print = QStringLiteral("点击或按Ctrl+P打印"), find = QStringLiteral("点击或按Ctrl+F查询");
    const QString help = QStringLiteral("点击或按F1帮助"), quit = QStringLiteral("点击或按Ctrl+X退出");
    // The issue lists: no tip on 设置, 预览, 表项 and 单据.
    const QMap<QString, QString> issues {{"设置", ""},
                                         {"打印", print},
                                         {"预览", ""},
                                         {"表项", ""},
                                         {"查询", find},
                                         {"单据", ""},
                                         {"新增", "点击或按F5增加"},
                                         {"删除", "点击或按Ctrl+D删除"},
                                         {"帮助", help},
                                         {"退出", quit}};
    static const QVector<ListTips> tips = {
        {"scgl_scdd",
         {{"设置", ""},
          {"打印", print},
          {"预览", ""},
          {"下达", "点击或按F3修改"},
          {"查询", find},
          {"刷新", ""},
          {"退出", quit}}},
        // The workshop's 查询 and 刷新 without a tip.
        {"scgl_scpd",
         {{"设置", ""},
          {"打印", print},
          {"预览", ""},
          {"开工", "点击或按F5增加记录"},
          {"完成", "点击或按F3修改记录"},
          {"恢复", "点击或按Ctrl+D删除当前记录"},
          {"查询", ""},
          {"刷新", ""},
          {"表项", "分配部门"},
          {"帮助", help},
          {"退出", quit}}},
        {"Kf_MaterialOutList", issues},
        {"Kf_OtherOutList", issues},
    };
    static const QVector<ListTips> all = tips + moreListTips();
    return all;
}

// ---- the tips of the other lists whose keys' tips are given ---------------------------------

// A list's keys by its toolbar row: 打印, 查询, 新增, 删除, 帮助 and 退出 with the words naming
// their shortcuts, every other key without a tip, but where `own` gives a key's tip ("" none).
// A list `plain` shows no tip on any key.
struct TipsRow
{
    const char* key;
    QMap<QString, QString> own = {};
    bool plain = false;
};

QMap<QString, QString> tipsOfRow(const TipsRow& row)
{
    const QMap<QString, QString> shortcuts {{"打印", "点击或按Ctrl+P打印"}, {"查询", "点击或按Ctrl+F查询"},
                                            {"新增", "点击或按F5增加"},     {"删除", "点击或按Ctrl+D删除"},
                                            {"帮助", "点击或按F1帮助"},     {"退出", "点击或按Ctrl+X退出"}};
    QMap<QString, QString> tips;
    for (const ListToolbar& t : listToolbars())
        if (QLatin1String(t.key) == QLatin1String(row.key))
            for (const QString& c : t.captions)
                tips.insert(c, row.own.value(c, row.plain ? QString() : shortcuts.value(c)));
    return tips;
}

// Left out, their keys' tips not given: the delivery notes, the sales returns, the feedback,
// the outsourcing and the two production summaries.
QVector<ListTips> moreListTips()
{
    const QString modify = QStringLiteral("点击或按F3修改");
    const QMap<QString, QString> customers {
        {"查询", "点击或按Ctrl+F进入查询"}, {"新增", "点击或按F5增加记录"}, {"删除", "点击或按Ctrl+D删除当前记录"}};
    const QVector<TipsRow> rows = {
        {"ywgl_xxddlb", {{"修改", modify}}},
        {"ywgl_wxcx", {{"修改", modify}}},
        // The surveys' list and statistics: no key with a tip.
        {"ywgl_Cus_ContentList", {}, true},
        {"ywgl_Cus_ContentCount", {}, true},
        {"scgl_cpbjlb"},
        {"scgl_scrbcx"},
        {"Cg_orderlist"},
        {"Cg_xllb"},
        {"Cg_thlb"},
        {"Cg_slmxb"},
        {"Cg_sltjb"},
        {"Kf_StartInputList"},
        {"Kf_StartStockInList"},
        {"Kf_ConsignmentList"},
        {"Kf_StockInList"},
        {"Kf_ProductInList"},
        {"Kf_OtherInList"},
        {"Kf_MaterialInList"},
        {"Kf_MRList"},
        {"Kf_SellOutList"},
        {"Kf_DbbList"},
        {"Kf_PddList"},
        // The current stock's 设置 names the page setup.
        {"Kf_NowQuan", {{"设置", "打印页面设置"}}},
        {"Kf_BanlanceList"},
        {"Kf_BalanceMateIn"},
        {"Kf_SafeAlart"},
        {"Kf_LowerAlart"},
        {"Kf_OverAlart"},
        {"Kf_QualityAlart"},
        {"Kf_DzjyAssay"},
        {"Kf_AgeAssay"},
        {"Kf_InOutSum"},
        {"Kf_InOutTypeSum"},
        {"Kf_TransactSum"},
        {"Kf_MaterialSum"},
        {"Kf_BatchSum"},
        {"Kf_InSum"},
        {"Kf_OutSum"},
        {"Kf_MateMrea"},
        {"Kf_MreaMate"},
        {"KF_DayReport"},
        // The monthly report and the plan trace: no key with a tip.
        {"Kf_MonthReport", {}, true},
        {"Kf_InOutAssay"},
        {"Kf_StockForecastAssay"},
        {"Kf_SafeQuanAssay", {{"保存", "点击或按F6保存"}}},
        {"Kf_ProduceSellAssay"},
        {"Kf_MthMatePlanAssay", {}, true},
        // The journal's 查询 ends in a blank.
        {"Kf_WaterLedger", {{"查询", "点击或按Ctrl+F查询 "}}},
        {"Kf_Collate"},
        {"CWGL_gdsk"},
        {"CWGL_gdskhzb"},
        {"CWGL_wxfkgl"},
        {"CWGL_wxfkcx"},
        {"CWGL_wxhzb"},
        // The settlement's 付款 and 结账 carry the words of 新增 and 删除.
        {"CWGL_cgfk", {{"付款", "点击或按F5增加"}, {"结账", "点击或按Ctrl+D删除"}}},
        {"CWGL_cgfkcx"},
        {"CWGL_cgfktj"},
        {"CWGL_ywyyjkh"},
        {"CWGL_lrfxb"},
        {"scgl_xjscgd", {{"修改", modify}}},
        {"ywgl_gdcx", {{"修改", modify}}},
        {"CWGL_gdjs"},
        {"Gy_Material", {{"增加", "点击或按F5增加"}, {"修改", modify}}},
        {"ywgl_Customer", customers},
        {"Gy_Customer", customers},
        {"Gy_Supplier",
         {{"增加", "点击或按F5增加记录"}, {"修改", "点击或按F3修改记录"}, {"删除", "点击或按Ctrl+D删除当前记录"}}},
    };
    QVector<ListTips> tips;
    for (const TipsRow& r : rows)
        tips.append({r.key, tipsOfRow(r)});
    return tips;
}

}   // namespace

QTEST_MAIN(TstListWindows)
#include "tst_list_windows.moc"
