#include "libs/finance/commission/commission.h"
#include "database/procedures/audit_mark.h"
#include "libs/finance/commission/commission_store.h"

#include "common/forms/doclist/list_shorthand.h"
#include "common/forms/controls/ftextbox.h"
#include "common/forms/controls/tab_order.h"
#include "common/documents/values/written_values.h"
#include "common/forms/frame/library_frame.h"
#include "libs/finance/statements/statements.h"
#include "common/forms/doclist/list_window_parts.h"
#include "platform/compat/numbers.h"
#include "platform/compat/text_routines.h"
#include "platform/db/record_set.h"

#include <QAbstractButton>
#include <QAction>
#include <QKeyEvent>
#include <QColor>
#include <QLabel>

namespace qorv::ledgervale {

namespace {

using namespace list_shorthand;

bool databaseBand(const Row& r) { return !r.isNull("flag") && r.toInt("flag") == 1; }

}   // namespace

// ------------------------------------------------------------------ commission standard

MasterDataSettings commissionStandardSettings()
{
    MasterDataSettings s;
    s.formKey = QStringLiteral("CWGL_yjkhbz");
    s.reportTitle = QStringLiteral("业绩考核标准");
    s.editRightKey = QStringLiteral("CWGL_yjkhbz_edit");
    // The lower bound takes the card's second place; bands are not compared with one another.
    s.useTable(QStringLiteral("yw_yjkhbz"), QStringLiteral("ID"), QStringLiteral("downNum"));
    s.uniqueNames = false;
    s.listColumns = {{"001", "ID"}, {"002", "downNum"}, {"003", "topNum"}, {"004", "tcbl"}};
    s.cardFields = {{0, "ID"}, {1, "downNum"}, {2, "topNum"}, {3, "tcbl"}};
    s.codeMessage = QStringLiteral("编码重复!");
    s.inUseMessage = QStringLiteral("已被使用,不能删除!");
    s.deleteErrorMessage = QStringLiteral("系统出现异常,不能被删除!");
    // A band of the database is never deleted, even when another workstation changed its flag
    // after this one read it.
    s.deleteStatements = {QStringLiteral("DELETE FROM yw_yjkhbz WHERE ID = ? AND COALESCE(flag, 0) <> 1")};
    s.ownChecksFirst = true;
    s.caretAtEndOnFocus = true;
    // A fixed dialog border; its design gives no size, it keeps the frame's.
    s.shape.border = WindowBorder::Fixed;
    return s;
}

frmYJKHBZ::frmYJKHBZ(LibraryFrame& frame, QWidget* parent) : MasterDataForm(frame, commissionStandardSettings(), parent)
{
    setObjectName(QStringLiteral("frmYJKHBZ"));
    setWindowTitle(QStringLiteral("业务员提成标准"));
    labHJ->hide();   // the window counts no bands
    load();
    // The design's Tab order: box 0, box 1, the grid, box 2, box 3, the first box's lookup button,
    // 保存 and 取消 (the toolbar between box 1 and the grid takes no focus). Enter moves on as Tab
    // does up to box 3, the grid included (tab indexes below 10).
    QList<QWidget*> order;
    for (int i : {0, 1})
        if (card.hasBox(i))
            order << card.box(i);
    order << &CzxsGrid;
    for (int i : {2, 3})
        if (card.hasBox(i))
            order << card.box(i);
    if (QAbstractButton* b = card.lookupButton(0))
        order << b;
    order << BcCommand << QxCommand;
    setTabOrderWhole(order);
    CzxsGrid.installEventFilter(this);
}

bool frmYJKHBZ::eventFilter(QObject* watched, QEvent* e)
{
    if (watched == &CzxsGrid && e->type() == QEvent::KeyPress) {
        const int key = static_cast<QKeyEvent*>(e)->key();
        if (key == Qt::Key_Return || key == Qt::Key_Enter) {
            focusNextChild();
            return true;
        }
    }
    return MasterDataForm::eventFilter(watched, e);
}

void frmYJKHBZ::prepareCard(int mode)
{
    // A new band: its lower bound open again after a database band was looked at.
    if (mode == 1 && card.hasBox(1))
        card.box(1)->setEnabled(true);
}

void frmYJKHBZ::fillCardFromRecord(const Row& record)
{
    MasterDataForm::fillCardFromRecord(record);
    if (card.hasBox(1))
        card.box(1)->setEnabled(!databaseBand(record));
}

bool frmYJKHBZ::checkOwnControls()
{
    if (Val(card.text(2).trimmed()) < Val(card.text(1).trimmed())) {
        message(QStringLiteral("下限天数不能大于上限天数!"), 1);
        return false;
    }
    // Day counts beyond their integer columns and rates no number holds are refused here, with
    // the box named, instead of failing in the engine.
    QVector<WrittenValue> values;
    for (const CardField& f : commissionStandardSettings().cardFields)
        values << WrittenValue {captionOfColumn(f.field), QStringLiteral("yw_yjkhbz"), f.field,
                                Val(card.text(f.box).trimmed())};
    if (const auto r = firstRefusedValue(values)) {
        message(r->message, 1);
        return false;
    }
    return true;
}

bool frmYJKHBZ::mayDelete(const QString& code)
{
    const RecordSet rs = commissionStandardFlag(db(), code);
    if (!rs.isEmpty() && databaseBand(rs.first())) {
        message(QStringLiteral("该标准系统默认,不允许删除!"), 1);
        return false;
    }
    return true;
}

// ------------------------------------------------------------------ commission list

DocumentListOptions commissionListOptions()
{
    // The list checks its own right again on "cx" (not the business library's work order key).
    DocumentListOptions o = statementListOptions("业务员提成列表", "业务员提成列表", "CWGL_yjkhlb", "CWGL_ywyyjkh");
    o.printTitle = QStringLiteral("业绩考核列表");
    // This list offers no help.
    o.toolbarKeys = {QStringLiteral("ymsz"), QStringLiteral("dy"), QStringLiteral("yl"), QStringLiteral("|"),
                     QStringLiteral("cx"),   QStringLiteral("sx"), QStringLiteral("|"),  QStringLiteral("fh")};
    o.view = QStringLiteral("yw_PeronAndReceMony");
    // One customer's rows (his box filled): the columns of the view, from the work orders the
    // condition keeps with each one's receipts found by the receipts' index on the work order,
    // not from every receipt with its work order looked up.
    o.partySource = QStringLiteral(
        "(SELECT m.ID, g.jbr, m.gdh, g.khmc, g.yjmc, g.jhrq, g.yjsl, g.yjsla, g.yjslb, "
        "COALESCE(g.yjsl, 0) + COALESCE(g.yjsla, 0) + COALESCE(g.yjslb, 0) AS yjslhj, g.yjdw, g.yszj, m.Fdate, "
        "m.Dmoney, m.hkzq, m.tcbl, m.tc, g.kdrq FROM YW_printGD g CROSS JOIN YW_receiveMeony m "
        "WHERE m.gdh = g.scdh AND m.skbz = 'scd') v WHERE (%1)");
    o.orderBy = QStringLiteral("jbr, ID");
    o.cells = {{"001", "jbr"},
               {"002", "gdh"},
               {"003", "khmc"},
               {"004", "yjmc"},
               {"005", "jhrq", CK::Date},
               {"006", "yjslhj", CK::Number},
               {"007", "yjdw"},
               {"008", "yszj", CK::NumberNotZero},
               {"009", "Fdate"},
               {"010", "Dmoney", CK::NumberNotZero},
               {"012", "hkzq"},
               // The rate in the library's number text: a negative rate below 1 as "-.5".
               ListCell::custom("013", "tcbl",
                                [](const QVariant& v) { return NumberTextBareSign(storedNumber(v).value_or(0)); }),
               {"014", "tc"},
               {"015", "kdrq", CK::Date}};
    return o;
}

QueryDialogOptions commissionListQueryOptions()
{
    QueryDialogOptions o = statementQuery("业务员提成查询", "frmYWYKHCXTJ");
    o.shape = {.width = 5400, .height = 4095, .border = WindowBorder::Fixed};
    o.rows = {{"开单日期:", 0, 1}, {"交货日期:", 6, 7}, {"回款日期:", 8, 9}, {"工单编号:", 2},
              {"业务员:", 3},      {"客户名称:", 4},    {"印件名称:", 5}};
    o.lockedBoxes = {0, 1, 6, 7, 8, 9};
    o.conditions = {{0, CT::Text, "kdrq", CO::AtLeast, CV::Date},  {1, CT::Text, "kdrq", CO::AtMost, CV::Date},
                    {2, CT::Text, "gdh", CO::Contains, CV::Text},  {3, CT::Text, "jbr", CO::Contains, CV::Text},
                    {4, CT::Text, "khmc", CO::Contains, CV::Text}, {5, CT::Text, "yjmc", CO::Contains, CV::Text},
                    {6, CT::Text, "jhrq", CO::AtLeast, CV::Date},  {7, CT::Text, "jhrq", CO::AtMost, CV::Date},
                    {8, CT::Text, "Fdate", CO::AtLeast, CV::Text}, {9, CT::Text, "Fdate", CO::AtMost, CV::Text}};
    // The customer's box names the list's party: his receipts are read alone, his work orders
    // found by their customer's text index.
    o.conditions[4].party = true;
    o.conditions[4].foundIn = SearchColumn {QStringLiteral("YW_printGD"), QStringLiteral("khmc")};
    // The work order's box is the receipts' own number: found by their text index.
    o.conditions[2].foundIn = SearchColumn {QStringLiteral("YW_receiveMeony"), QStringLiteral("gdh")};
    return o;
}

frmYWYYJKHLB::frmYWYYJKHLB(LibraryFrame& frame) : DocumentListWindow(frame, commissionListOptions())
{
    setObjectName(QStringLiteral("frmYWYYJKHLB"));
}

// ------------------------------------------------------------------ profit analysis

namespace {

// More work orders than one query of the analysis ever selects.
constexpr int kAnalysedOrders = 1000000000;

}   // namespace

// The analysis's rows of a party (a customer, a work order): per audited work order that meets the
// list's condition ("%1", on the work orders' own columns) its charges, receivable, received (its
// receipts), costs (material issued to it, outsourcing and labour from its profit rows) and what
// follows from them, with its reprint and supplementary-print flags. The condition selects the work
// orders first (tested before the audit's mark, whose trimming costs more than most conditions);
// each one's receipts, issues and profit rows are then found by their indexes on the work order, so
// that one customer's or one work order's analysis reads that party's rows alone, whatever the size
// of the books. (The analysis of many work orders reads the view that groups each kind of row at
// once: a look-up per work order costs more there.) The work orders are read under a cap no query
// reaches (kAnalysedOrders): the engines then take each sum as a value of its row, added up once,
// instead of writing it again into every column that shows it.
QString profitAnalysisSource()
{
    const QString sums =
        QStringLiteral(
            "(SELECT SUM(COALESCE(m.Dmoney, 0)) FROM YW_receiveMeony m WHERE m.gdh = g.scdh AND m.skbz = 'scd') "
            "AS received, "
            "(SELECT SUM(COALESCE(s.IssueMoney, 0)) FROM Gy_InOutMain h JOIN Gy_InOutSub s "
            "ON s.InOutMainID = h.InOutMainID WHERE h.BillCode = '1204' AND h.IssueNum = g.scdh AND ")
        + setMarkTerm(QStringLiteral("h.KFChecker"))
        + QStringLiteral(") AS issued, "
                         "(SELECT SUM(COALESCE(p.wxcb, 0)) FROM yw_lrtjHZ p WHERE p.scdh = g.scdh) AS outsourced, "
                         "(SELECT SUM(COALESCE(p.rgcb, 0)) FROM yw_lrtjHZ p WHERE p.scdh = g.scdh) AS labour");
    const QString orders =
        QStringLiteral("(SELECT g.scdh, g.kdrq, g.khmc, g.yjmc, g.jbr, g.ifkp, g.sjf, g.bf, g.ysf, g.clf, g.jgf, "
                       "g.yssf, g.qtfy, g.yszj, g.ifJZ, g.jzje, g.ifCY, g.ifBY, %1 FROM YW_printGD g "
                       "WHERE (%2) AND COALESCE(TRIM(g.Checker), '') <> '' LIMIT %3) w")
            .arg(sums, QStringLiteral("%1"), QString::number(kAnalysedOrders));
    const QString received = QStringLiteral("COALESCE(w.received, 0)"),
                  cost = QStringLiteral("(COALESCE(w.issued, 0) + COALESCE(w.outsourced, 0) + COALESCE(w.labour, 0))");
    return QStringLiteral(
               "(SELECT w.scdh, w.kdrq, w.khmc, w.yjmc, w.jbr, w.ifkp, w.sjf, w.bf, w.ysf, w.clf, w.jgf, w.yssf, "
               "w.qtfy, COALESCE(w.yszj, 0) AS yszj, %1 AS jieqing, w.ifJZ, COALESCE(w.jzje, 0) AS jzje, "
               "COALESCE(w.issued, 0) AS clcb, COALESCE(w.outsourced, 0) AS wxcb, COALESCE(w.labour, 0) AS rgcb, "
               "w.ifCY, w.ifBY, %2 AS zcb, %1 - %2 AS lrsk, "
               "CASE WHEN COALESCE(w.ifJZ, 1) = 0 THEN COALESCE(w.yszj, 0) - %1 END AS wsk, "
               "COALESCE(w.yszj, 0) - %2 AS lrys, "
               "CASE WHEN COALESCE(w.ifJZ, 1) <> 0 THEN COALESCE(w.jzje, 0) END AS yhje FROM %3) v")
        .arg(received, cost, orders);
}

QColor reprintColour() { return QColor(250, 244, 217); }

QColor supplementaryPrintColour() { return QColor(250, 228, 233); }

DocumentListOptions profitAnalysisOptions(LibraryFrame& frame)
{
    DocumentListOptions o = statementListOptions("利润分析", "利润分析列表", "CWGL_lrfxb", "");
    o.printTitle = QStringLiteral("利润分析表");
    // Every work order's costs grouped at once; one customer's or work order's read alone.
    o.view = QStringLiteral("yw_v_cbfx");
    o.partySource = profitAnalysisSource();
    if (frame.login().InvoicedOrdersOnly != 0)
        o.baseCondition = QStringLiteral("ifkp = '是'");
    o.orderBy = QStringLiteral("scdh");
    o.cells = {{"001", "scdh"},
               {"002", "yjmc"},
               {"003", "khmc"},
               {"004", "sjf", CK::NumberNotZero},
               {"005", "bf", CK::NumberNotZero},
               {"006", "ysf", CK::NumberNotZero},
               {"007", "clf", CK::NumberNotZero},
               {"008", "jgf", CK::NumberNotZero},
               {"009", "yssf", CK::NumberNotZero},
               {"010", "qtfy", CK::NumberNotZero},
               {"011", "yszj", CK::NumberNotZero},
               {"012", "clcb", CK::NumberNotZero},
               {"013", "wxcb", CK::NumberNotZero},
               {"014", "rgcb", CK::NumberNotZero},
               {"015", "zcb", CK::NumberNotZero},
               {"016", "lrsk", CK::NumberNotZero},
               {"017", "jieqing", CK::NumberNotZero},
               {"018", "wsk", CK::NumberNotZero},
               {"019", "lrys", CK::NumberNotZero},
               {"020", "jbr"},
               {"021", "yhje", CK::NumberNotZero}};
    // The flags come with each row: no look-up per row.
    o.colourFields = {QStringLiteral("ifCY"), QStringLiteral("ifBY")};
    o.rowColours = [](const Row& r, int, QColor& back, QColor&) {
        // A NULL flag reads as not set.
        if (r.toBool("ifCY"))
            back = reprintColour();
        if (r.toBool("ifBY"))
            back = supplementaryPrintColour();
    };
    o.legend = {{supplementaryPrintColour(), QStringLiteral("补印工单")},
                {reprintColour(), QStringLiteral("重印工单")}};
    return o;
}

QueryDialogOptions profitAnalysisQueryOptions()
{
    QueryDialogOptions o = statementQuery("利润分析表查询条件", "frmLRFXBCXTJ");
    o.shape = {.width = 5625, .height = 3105, .border = WindowBorder::Fixed};
    o.rows = {{"开单日期:", 0, 1}, {"工单号:", 2}, {"客户名称:", 3}, {"印件名称:", 4}, {"业务员:", 5}};
    o.conditions = {{0, CT::Text, "kdrq", CO::AtLeast, CV::Date},  {1, CT::Text, "kdrq", CO::AtMost, CV::Date},
                    {2, CT::Text, "scdh", CO::Contains, CV::Text}, {3, CT::Text, "khmc", CO::Contains, CV::Text},
                    {4, CT::Text, "yjmc", CO::Contains, CV::Text}, {5, CT::Text, "jbr", CO::Contains, CV::Text}};
    // The work order's and the customer's boxes name the analysis's party: its rows are read alone.
    o.conditions[2].party = true;
    o.conditions[3].party = true;
    // Both are the work orders' own columns: found by their text index.
    o.conditions[2].foundIn = SearchColumn {QStringLiteral("YW_printGD"), QStringLiteral("scdh")};
    o.conditions[3].foundIn = SearchColumn {QStringLiteral("YW_printGD"), QStringLiteral("khmc")};
    return o;
}

}   // namespace qorv::ledgervale
