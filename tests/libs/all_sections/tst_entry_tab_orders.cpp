// Every document entry form the function tree opens (and those the new-document key of a list
// opens), walked by the keyboard as a clerk walks a new document: the focus put into the first
// header box, then Tab pressed again and again until the line grid takes it. The boxes it stops
// at, by their captions, are held against the order the form's header is to be filled in. A
// form the walk reaches without a row of its own fails it, so a new form comes with its order.

#include <QAbstractButton>
#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QDateEdit>
#include <QLabel>
#include <QTest>
#include <QTimer>
#include <QToolBar>

#include "common/forms/docform/document_entry_form.h"
#include "common/forms/doclist/document_list_window.h"
#include "common/forms/controls/ftextbox.h"
#include "common/forms/layout/header_box_panel.h"
#include "common/forms/linegrid/line_grid.h"
#include "tests/libs/all_sections/clerk_screen.h"
#include "tests/support/function_walk.h"
#include "tests/support/key_presses.h"
#include "tests/support/library_fixture.h"

#include <algorithm>
#include <map>

using namespace qorv;
using namespace qorv::test;

namespace {

// A form by its object name and the header boxes Tab takes a clerk through, from the first to
// the grid. A lookup key beside a box that takes the focus stands as "…".
struct TabRow
{
    const char* form;
    QStringList boxes;
};

// Each header in the order its boxes stand on the screen, row by row and left to right, none
// passed over (the box a document is made from least of all: a work order, a notice, a delivery
// note, the return's delivery note); then the blue/red choice where the form has one, and the
// grid. The material issue does not let the focus into its grid before a warehouse is chosen;
// the feedback record has no grid, and its Tab comes round to its first box. The work order's and
// the sales order's windows are walked once round from 客户名称, every control a stop.
const TabRow kTabOrders[] = {
    {"Cg_GoodsInput",
     {"收料日期", "采购计划", "采购订单", "供应商", "采购类型", "部门", "业务员", "仓库", "收发类别", "运输方式",
      "承运单位", "备注", "项目", "到货日期", "卸货地点", "车号", "grid"}},
    {"Cg_GoodsOutput",
     {"退货日期", "收料通知单", "采购计划", "采购订单", "供应商", "部门", "业务员", "仓库", "收发类别", "运输方式",
      "承运单位", "退货原因", "备注", "项目", "grid"}},
    {"Cg_OrderInput",
     {"订购日期", "制单日期", "供应商", "采购员", "交货日期", "联系人", "电话", "传真", "交货地点", "备注", "Text1",
      "grid"}},
    // The settlement bill is written by the settlements and shown, never typed (it has no save):
    // after its new-document key no header box takes the focus.
    {"Balance_KF_Bill", {"no enabled box"}},
    {"KF_FrmDBD",
     {"调拨单号", "调拨日期", "项目", "调出部门", "调出仓库", "出库类别", "调入部门", "调入仓库", "入库类别", "经手人",
      "备注", "调拨申请单", "grid"}},
    {"KF_FrmIssueApply", {"单据号", "仓库", "单据日期", "领料部门", "领料用途", "领料人", "项目", "备注", "grid"}},
    {"KF_FrmMateIn",
     {"发票号", "入库日期", "入库单号", "仓库", "供应商", "入库类别", "部门", "经手人", "备注", "grid"}},
    {"KF_FrmMateOut",
     {"工单号", "出库日期", "出库单号", "仓库", "领料部门", "出库类别", "领料用途", "经手人", "项目", "领料申请单",
      "备注", "原单号", "OptBlue", "«仓库不能为空!»", "仓库"}},
    {"KF_FrmOtherIn",
     {"入库日期", "仓库", "入库单号", "业务类型", "业务单号", "入库类别", "部门", "经手人", "项目", "备注", "OptBlue",
      "grid"}},
    {"KF_FrmOtherOut",
     {"出库日期", "仓库", "出库单号", "业务类型", "业务单号", "出库类别", "部门", "经手人", "项目", "备注", "OptBlue",
      "grid"}},
    {"KF_FrmPDD", {"仓库", "盘点日期", "部门", "盘盈入库类别", "盘亏出库类别", "盘点人", "项目", "备注", "grid"}},
    {"KF_FrmProductIn",
     {"入库日期", "仓库", "入库单号", "报检单号", "生产部门", "生产日期", "入库类别", "经手人", "原单据号", "备注",
      "OptBlue", "grid"}},
    {"KF_FrmStartStockIn",
     {"收料通知单", "入库日期", "入库单号", "仓库", "供应商", "入库类别", "部门", "经手人", "运输方式", "承运单位",
      "项目", "备注", "OptBlue", "grid"}},
    {"KF_StartInput", {"单据号", "仓库", "供应商", "部门", "经手人", "项目", "备注", "grid"}},
    {"KF_FrmSellOut",
     {"发货单号", "仓库", "出库单号", "客户", "出库日期", "出库类别", "部门", "运输方式", "承运单位", "经手人", "车号",
      "原出库单号", "备注", "OptBlue", "grid"}},
    {"KF_FrmStockIn",
     {"收货通知单", "入库日期", "入库单号", "仓库", "供应商", "入库类别", "部门", "业务员", "运输方式", "承运单位",
      "项目", "业务单号", "备注", "原单号", "OptBlue", "grid"}},
    {"Kf_Consignment",
     {"收料通知单", "入库日期", "入库单号", "仓库", "供应商", "入库类别", "部门", "经手人", "运输方式", "承运单位",
      "项目", "备注", "OptBlue", "grid"}},
    {"WS_SolidProductInput", {"报检日期", "报检部门", "报检人", "备注", "grid"}},
    {"Xs_C_ConsignBill",
     {"单据日期", "客户名称", "部门", "销售员", "仓库", "送货地址", "联系人", "联系电话", "送货人", "承运单位",
      "车牌号", "Text1", "grid"}},
    {"Xs_Cus_Contentment",
     {"调查日期", "客户", "联系人", "联系方式", "传真", "邮编", "地址", "产品", "记录人", "陈述", "备注", "grid"}},
    {"Xs_Cus_IdeaBack",
     {"反馈日期", "客户",     "地址",     "联系人",     "联系方式",   "产品",     "工单号",     "交货日期",
      "记录人",   "部门主管", "客户要求", "处理部门一", "处理日期一", "处理意见", "处理部门二", "处理日期二",
      "处理记录", "主管领导", "验证日期", "验证意见",   "评价",       "备注",     "反馈日期"}},
    {"Xs_Q_QuitWare",
     {"退货日期", "原发货单", "销售类型", "客户名称", "部门", "销售员", "币种", "汇率", "提货人", "仓库", "备注",
      "最终客户", "运输方式", "承运单位", "grid"}},
    // The work order window by its controls' keyboard numbers, one round from 客户名称: the
    // header's right end, the strip, the print record's page, the import key, the price way that
    // is chosen, the product frame with the second and third product rows below its sight, the
    // components, the prices and the header's left end. 修改 is off on a new work order.
    {"frmGongDan",
     {"客户名称",  "被调用单号", "业务员",    "送货方式",  "交货日期",  "开单日期",  "新工单",    "调入开单",
      "存盘",      "打印一",     "打印二",    "退出",      "补印",      "重印",      "加急",      "SSTab1",
      "拼版数量",  "开纸开数",   "P数(页码)", "印件规格",  "开纸长",    "开纸宽",    "正面颜色",  "反面颜色",
      "正面专色",  "反面专色",   "印件长",    "印件宽",    "装版方式",  "订单导入",  "页码(P数)", "整单外发",
      "价格方式1", "默认仓库",   "产品名称",  "产品数量",  "产品单位",  "订单号",    "产品编号",  "说明",
      "包装要求",  "产品分类",   "LrText_41", "LrText_42", "LrText_43", "LrText_44", "LrText_45", "LrText_46",
      "LrText_47", "LrText_48",  "LrText_49", "LrText_50", "LrText_51", "LrText_52", "产品规格",  "Text1",
      "增行",      "删行",       "编辑",      "CzxsGridd", "装订费",    "印刷费",    "版费",      "纸费",
      "后加工费",  "单价",       "其他费用",  "总价",      "制单日期",  "制单人",    "发票比率",  "设计费",
      "新增",      "送货地址",   "联系电话",  "联系人",    "客户名称"}},
    // Millvale's work order window by its own numbers: the header's boxes, the dates, the
    // components, the product frame with 默认仓库 last, the print record's page, the maker and the
    // date, then the strip and the header's start. Its prices and price ways lie out of sight.
    {"frmGongDana",
     {"客户名称",   "联系人",    "联系电话",  "送货地址",  "新增",      "交货日期",  "开单日期",  "Text1",
      "增行",       "删行",      "编辑",      "CzxsGridd", "产品名称",  "产品数量",  "产品单位",  "订单号",
      "产品编号",   "说明",      "包装要求",  "产品分类",  "LrText_41", "LrText_42", "LrText_43", "LrText_44",
      "LrText_45",  "LrText_46", "LrText_47", "LrText_48", "LrText_49", "LrText_50", "LrText_51", "LrText_52",
      "产品规格",   "页码(P数)", "默认仓库",  "SSTab1",    "拼版数量",  "开纸开数",  "P数(页码)", "印件规格",
      "开纸长",     "开纸宽",    "正面颜色",  "反面颜色",  "正面专色",  "反面专色",  "印件长",    "印件宽",
      "装版方式",   "制单人",    "制单日期",  "整单外发",  "订单导入",  "加急",      "重印",      "补印",
      "退出",       "打印二",    "打印一",    "存盘",      "调入开单",  "新工单",    "送货方式",  "业务员",
      "被调用单号", "客户名称"}},
    // The sales order window as its controls stand, one round from 客户名称: the order's frame,
    // the product frame (from 产品分类 on to 产品数量, not into the rows out of sight), the
    // components, the print record's page, the price way, the prices, then the strip.
    {"frmXSDD",
     {"客户名称",  "新增",      "业务员",   "订单日期",  "送货地址", "送货方式", "交货日期", "联系人",    "联系电话",
      "产品分类",  "产品数量",  "产品编号", "页码(P数)", "产品名称", "产品单位", "产品规格", "包装要求",  "说明",
      "CzxsGridd", "Text1",     "增行",     "删行",      "编辑",     "SSTab1",   "印件规格", "P数(页码)", "印件长",
      "印件宽",    "开纸长",    "开纸宽",   "正面颜色",  "正面专色", "反面颜色", "反面专色", "装版方式",  "开纸开数",
      "拼版数量",  "价格方式1", "设计费",   "版费",      "纸费",     "印刷费",   "后加工费", "制单人",    "装订费",
      "其他费用",  "发票比率",  "单价",     "总价",      "制单日期", "新增订单", "存盘",     "退出",      "打印",
      "整单外发",  "加急",      "客户名称"}},
    {"frmWXGD",
     {"经办人", "外协单位", "联系人", "联系方式", "外协地址", "印件名称", "加工总金额", "开始日期", "结束日期", "说明",
      "grid"}},
};

// The functions that open their form only while the warehouse's initialisation is going on.
const char* const kOpeningFunctions[] = {"Kf_StartInput", "Kf_StartStockIn"};

// The lists whose keys open an entry form no function opens itself (Millvale's work order from its
// list's 新增): the new-document key, or the
// list's query accepted with its conditions as they stand, its first row made current (the
// clerk's click on it, "row1") and that document shown.
const std::pair<const char*, const char*> kNewFromList[] = {
    {"Xs_Q_QuitWareList", "xz"},
    {"Kf_BanlanceList", "cx row1 Bill"},
    {"scgl_xjscgd", "zj"},
};

// The forms that open on a stored document, walked after their own new-document key.
const std::pair<const char*, const char*> kNewInForm[] = {
    {"Balance_KF_Bill", "xz"},
};

// The caption of the header box whose field `w` is, "grid" for the line grid, else its name.
QString stopName(DocumentEntryForm& form, QWidget* w)
{
    if (!w)
        return QStringLiteral("none");
    for (QWidget* p = w; p; p = p->parentWidget())
        if (p == &form.lines())
            return QStringLiteral("grid");
    HeaderBoxPanel& h = form.header();
    for (int i = 0; i <= h.boxCount(); ++i) {
        if (!h.hasBox(i))
            continue;
        FTextBox* b = h.box(i);
        if (w == b || w == b->textField())
            return h.layout().box(i).Name;
        if (w == h.lookupButton(i))
            return QStringLiteral("…");
    }
    return controlName(w);
}

// Tab from the first enabled header box to the grid: each stop once, a stop Tab comes back to
// ending the walk (a message shown on the way stands as «its text»; 40 presses at most).
QStringList tabToGrid(DocumentEntryForm& form, QStringList& said)
{
    HeaderBoxPanel& h = form.header();
    FTextBox* first = nullptr;
    for (const int i : h.tabOrder())
        if (!first && h.hasBox(i) && h.box(i)->Enabled() && h.box(i)->isVisible())
            first = h.box(i);
    if (!first)
        return {QStringLiteral("no enabled box")};
    first->textField()->setFocus();
    settleFocus();
    said.clear();
    QStringList stops {stopName(form, QApplication::focusWidget())};
    for (int k = 0; k < 40; ++k) {
        const QWidget* before = QApplication::focusWidget();
        press(Qt::Key_Tab);
        for (const QString& text : std::as_const(said))
            stops << QStringLiteral("«%1»").arg(text);
        said.clear();
        if (QApplication::focusWidget() == before)
            continue;   // a date box moving through its parts
        const QString now = stopName(form, QApplication::focusWidget());
        const bool again = stops.contains(now);
        stops << now;
        if (again || now == QLatin1String("grid") || now == QLatin1String("none"))
            break;
    }
    return stops;
}

// The caption that stands left of control `c` in its row, without its colon; empty when none.
QString captionBeside(QWidget* c)
{
    QLabel* best = nullptr;
    for (QLabel* l : c->parentWidget()->findChildren<QLabel*>(Qt::FindDirectChildrenOnly)) {
        const QRect g = l->geometry();
        if (l->text().isEmpty() || g.right() > c->geometry().left() + 2 || g.bottom() < c->geometry().top()
            || g.top() > c->geometry().bottom())
            continue;
        if (!best || g.right() > best->geometry().right())
            best = l;
    }
    if (!best)
        return {};
    QString text = best->text().trimmed();
    if (text.endsWith(QLatin1Char(':')) || text.endsWith(QChar(0xFF1A)))
        text.chop(1);
    return text.remove(QLatin1Char(' '));
}

// A stop of the work order window's family by what a clerk reads there: a box, combo or date by
// the caption beside it, a key or choice by its own caption, any other control by its name.
QString orderWindowStop(QWidget& window, QWidget* w)
{
    if (!w)
        return QStringLiteral("none");
    for (QWidget* p = w; p && p != &window; p = p->parentWidget()) {
        if (p->objectName().startsWith(QLatin1String("LrText_")) || qobject_cast<QComboBox*>(p)
            || qobject_cast<QDateEdit*>(p)) {
            const QString caption = captionBeside(p);
            return caption.isEmpty() ? controlName(p) : caption;
        }
        if (auto* b = qobject_cast<QAbstractButton*>(p); b && !b->text().isEmpty())
            return b->text().trimmed();
        if (!p->objectName().isEmpty() && !p->objectName().startsWith(QLatin1String("qt_")))
            return p->objectName();
    }
    return controlName(w);
}

// The work order window's Tab round: from 客户名称, the first header box a clerk fills, Tab
// pressed until the focus comes back to it (each stop once; 150 presses at most, a control that
// holds the focus for eight presses ending the walk).
QStringList orderWindowRound(QWidget& window, QStringList& said)
{
    auto* start = window.findChild<QWidget*>(QStringLiteral("LrText_3"));
    if (!start)
        return {QStringLiteral("no 客户名称")};
    start->setFocus();
    settleFocus();
    said.clear();
    const QWidget* first = QApplication::focusWidget();
    QStringList stops {orderWindowStop(window, QApplication::focusWidget())};
    for (int k = 0, still = 0; k < 150 && still < 8; ++k) {
        const QWidget* before = QApplication::focusWidget();
        press(Qt::Key_Tab);
        for (const QString& text : std::as_const(said))
            stops << QStringLiteral("«%1»").arg(text);
        said.clear();
        if (QApplication::focusWidget() == before) {
            ++still;
            continue;   // a date box moving through its parts
        }
        still = 0;
        stops << orderWindowStop(window, QApplication::focusWidget());
        if (QApplication::focusWidget() == first || !QApplication::focusWidget())
            break;
    }
    return stops;
}

// Presses the toolbar key `key` of the window `w`.
void pressKey(QWidget& w, const QString& key)
{
    for (QToolBar* bar : w.findChildren<QToolBar*>())
        for (QAction* a : bar->actions())
            if (a->objectName() == key && a->isEnabled()) {
                a->trigger();
                QCoreApplication::processEvents();
                return;
            }
}

// Answers the walk's prompts; each entry form shown is walked and its order kept by its name.
class TabScript : public WalkAnswers
{
public:
    std::map<QString, QStringList> orders;
    bool acceptingQuery = false;   // a list's query dialog answered with 确定

    void look(QWidget& w)
    {
        // Each library holds its own copy of the family, so the form is known by its class's name.
        if (orders.count(w.objectName()))
            return;
        if (w.inherits("qorv::FrmGongDan")) {
            w.activateWindow();
            if (!QTest::qWaitForWindowActive(&w))
                qWarning("%s did not become active", qPrintable(w.objectName()));
            orders[w.objectName()] = orderWindowRound(w, said);
            closing = true;
            return;
        }
        if (!w.inherits("qorv::DocumentEntryForm"))
            return;
        auto* form = static_cast<DocumentEntryForm*>(&w);
        w.activateWindow();
        if (!QTest::qWaitForWindowActive(&w))
            qWarning("%s did not become active", qPrintable(w.objectName()));
        for (const auto& [name, key] : kNewInForm)
            if (w.objectName() == QLatin1String(name))
                pressKey(w, QString::fromLatin1(key));
        orders[w.objectName()] = tabToGrid(*form, said);
        closing = true;   // the walked form's own questions as it is closed
    }

protected:
    int modal(QWidget& form, bool isDialog) override
    {
        if (acceptingQuery && form.inherits("qorv::QueryDialog")) {
            if (auto* ok = form.findChild<QAbstractButton*>(QStringLiteral("QdCommand")))
                ok->click();
            return QDialog::Accepted;
        }
        const bool wasClosing = closing;
        const int answer = shownThenRejected(form, isDialog, 2, [this](QWidget& w) { look(w); });
        closing = wasClosing;
        return answer;
    }
};

}   // namespace

class TstEntryTabOrders : public QObject, public LibraryFixture
{
    Q_OBJECT

private slots:
    void initTestCase()
    {
        loginName = QStringLiteral("操作员.张三");
        openAccountSet(QStringLiteral("DBTABORDER"), [](Connection& c) {
            addCalendar(c, 2026);
            readyForDailyWork(c);
            // What the stock documents ask for before they open.
            c.exec(QStringLiteral("INSERT INTO Gy_Material (MNumber, MName, primaryunitname, InvSortCode) "
                                  "VALUES ('M1', '铜版纸', '本', '0201')"));
        });
        addOperator(QStringLiteral("001"), QStringLiteral("张三"), QStringLiteral("01"), QStringLiteral("操作员"));
        // A settlement bill for its list to show, which its form opens on.
        conn->exec("INSERT INTO Kf_BalanceMain (BalanceMainId, BillNum, BillCode, OperType, Maker, BillDate, KjYear, "
                   "Period, RkdFlag, Checker) VALUES (1, 'JS1', '1210', '库房结算', '张三', ?, 2026, 5, 1, '')",
                   {QDate(2026, 5, 20)});
        conn->exec("INSERT INTO Kf_BalanceSub (BalanceMainId, BalanceSubId, MNumber, Quan, Price, EMoney) "
                   "VALUES (1, 1, 'M1', 4, 2, 8)");
        conn->exec("INSERT INTO Gy_Whlimit (czybm, whcode) VALUES ('001', 'W01')");
    }

    void cleanupTestCase() { closeAccountSet(); }

    // The warehouse's initialisation marked done or going on.
    void initialisationDone(bool done)
    {
        conn->exec(QStringLiteral("UPDATE Gy_AccInformation SET ItemValue = ? WHERE ItemCode = 'KFInit'"),
                   {done ? QStringLiteral("1") : QStringLiteral("0")});
    }

    // Each entry form's header, Tab by Tab from its first box to the grid, in its order.
    void headerTabOrders()
    {
        saveLogin();
        grantOnly(everyRightOfTheTree(*conn));
        TabScript script;
        for (const shell::SectionEntry& s : shell::shellSections()) {
            for (const TreeKey& k : treeKeysOf(*conn, s.code)) {
                if (!programOfKey(k.key).isEmpty())
                    continue;
                const bool opening = std::find_if(std::begin(kOpeningFunctions), std::end(kOpeningFunctions),
                                                  [&k](const char* key) { return k.key == QLatin1String(key); })
                    != std::end(kOpeningFunctions);
                if (opening)
                    initialisationDone(false);
                script.closing = false;
                OpenedFunction f = openFunction(s.classId, k.key, [] { QCoreApplication::processEvents(); });
                for (const QPointer<QWidget>& w : f.windows)
                    if (w)
                        script.look(*w);
                for (const auto& [list, key] : kNewFromList)
                    if (k.key == QLatin1String(list))
                        for (const QPointer<QWidget>& w : f.windows)
                            if (w) {
                                script.acceptingQuery = true;
                                for (const QString& each : QString::fromLatin1(key).split(QLatin1Char(' '))) {
                                    if (each == QLatin1String("row1") && w->inherits("qorv::DocumentListWindow")) {
                                        auto* list = static_cast<DocumentListWindow*>(w.data());
                                        list->selectId(list->rowId(list->CxbbGrid.fixedRows()));
                                    } else
                                        pressKey(*w, each);
                                    // A query's load runs from the list's one-shot timer.
                                    const QList<QTimer*> timers = w->findChildren<QTimer*>();
                                    QVERIFY(QTest::qWaitFor([&timers] {
                                        return std::none_of(timers.begin(), timers.end(), [](QTimer* t) {
                                            return t->isSingleShot() && t->isActive();
                                        });
                                    }));
                                }
                                script.acceptingQuery = false;
                            }
                script.closing = true;
                f.close();
                if (opening)
                    initialisationDone(true);
            }
        }
        QStringList faults;
        for (const auto& [form, stops] : script.orders) {
            const TabRow* row = nullptr;
            for (const TabRow& r : kTabOrders)
                if (form == QLatin1String(r.form))
                    row = &r;
            qInfo("%s: %s", qPrintable(form), qPrintable(stops.join(QStringLiteral(" → "))));
            if (!row)
                faults << form + QStringLiteral(": no row");
            else if (row->boxes != stops)
                faults << form + QStringLiteral(": ") + stops.join(QStringLiteral(" → ")) + QStringLiteral(", not ")
                        + row->boxes.join(QStringLiteral(" → "));
        }
        for (const TabRow& r : kTabOrders)
            if (!script.orders.count(QString::fromLatin1(r.form)))
                faults << QString::fromLatin1(r.form) + QStringLiteral(": not reached");
        for (const QString& f : faults)
            qInfo("%s", qPrintable(f));
        QVERIFY2(faults.isEmpty(), qPrintable(QStringLiteral("%1 forms out of their order").arg(faults.size())));
    }
};

int main(int argc, char** argv) { return runOnClerkScreen<TstEntryTabOrders>(argc, argv); }

#include "tst_entry_tab_orders.moc"
