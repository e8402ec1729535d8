#include "common/windows/stockforms/kf_frm_mate_in.h"
#include "common/forms/controls/tool_keys.h"

#include "common/forms/frame/library_frame.h"
#include "common/documents/stock/input_routines.h"
#include "common/documents/stock/material_receipt.h"
#include "platform/dialogs/dialogs.h"

namespace qorv {

namespace {

const StoredLineField kLines[] = {
    {"001", "MNumber", StoredLineField::Always},         {"002", "MName", StoredLineField::Always},
    {"003", "Model", StoredLineField::Always},           {"004", "PrimaryUnitName", StoredLineField::Always},
    {"005", "FactReceiptQuan", StoredLineField::Signed}, {"006", "PlanPrice", StoredLineField::NotZero},
    {"007", "AmountPrice", StoredLineField::NotZero},    {"008", "PlanMoney", StoredLineField::Signed},
    {"009", "EMoney", StoredLineField::Signed},
};

// The receipt's boxes from `first` on: date, number, warehouse, supplier, receipt class,
// department, person, remark, maker, auditor, poster; its lines' cells; no other box.
StockFormMap receiptMap(int first)
{
    StockFormMap m;
    int next = first;
    for (int* box : {&m.date, &m.number, &m.warehouse, &m.supplier, &m.inOutClass, &m.dept, &m.person, &m.remark,
                     &m.maker, &m.auditor, &m.poster})
        *box = next++;
    m.operType = m.business = m.project = m.invoice = -1;
    m.area = m.batch = m.expiry = m.grade = QString();
    m.price = QStringLiteral("007");
    m.amount = QStringLiteral("009");
    m.codeColumns = false;
    return m;
}

// A number as the grid shows it: empty for 0.
QString shown(double v) { return v == 0 ? QString() : QString::number(v, 'g', 15); }

}   // namespace

StockStoreFormKind MaterialReceiptForm::receiptKind(const StockPolicy& policy, const QString& designCode,
                                                    const StockFormMap& map)
{
    StockStoreFormKind k;
    k.policy = &policy;
    k.view = QStringLiteral("KF_V_MateIn");
    k.map = map;
    k.lineFields = kLines;
    StockFormOptions& o = k.options;
    o = storeOptions(policy.billCode, true, map);
    o.designCode = designCode;
    o.entryIdQuery = QStringLiteral("SELECT InOutMainID FROM Gy_InOutMain WHERE BillCode = ? AND BillDate = ? "
                                    "ORDER BY InOutMainID");
    o.entryIdValues = {DocumentFormOptions::EntryValue::BillCode, DocumentFormOptions::EntryValue::LoginDate};
    o.listIdQuery = QStringLiteral("SELECT DISTINCT a.InOutMainID FROM KF_V_MateIn a WHERE %1 ORDER BY a.InOutMainID");
    o.editRightKey = QStringLiteral("Kf_MaterialIn_edit");
    o.checkRightKey = QStringLiteral("Kf_MaterialIn_check");
    o.redBlue = false;
    o.stockLines = false;
    o.stockColumns = {};
    o.currentStockMenu = false;
    o.warehouseFirst = false;
    // A required box left empty takes the focus, the number box too.
    o.emptyNumberBoxUnfocused = false;
    o.enterLimit = 7;
    o.baseData = {stockneeds::anyWarehouse(), stockneeds::units(), stockneeds::materials()};
    o.lineKeys = {};
    o.lineKeys.quantity = QStringLiteral("005");
    o.lineKeys.planPrice = QStringLiteral("006");
    o.lineKeys.planAmount = QStringLiteral("008");
    o.lineKeys.price = QStringLiteral("007");
    o.lineKeys.amount = QStringLiteral("009");
    o.lineKeys.assiUnit = o.lineKeys.rate1 = o.lineKeys.rate2 = o.lineKeys.assiQuantity = QString();
    // A material taken goes through the quantity's and then the price's recomputation; a price
    // or an amount recomputes the line also when emptied, and a price without its quantity
    // empties only the amount.
    k.rules = defaultRules(true, o, map);
    k.rules.cells[map.price] = k.rules.cells[map.amount] = {CellStep::Recompute};
    k.rules.materialEffects << MaterialEffect::RecomputesLine;
    k.rules.amounts.priceDroppedWithoutQuantity = false;
    return k;
}

MaterialReceiptForm::MaterialReceiptForm(LibraryFrame& frame, const StockStoreFormKind& kind, QWidget* parent)
    : StockStoreForm(frame, kind, parent)
{ }

void MaterialReceiptForm::setMaterialTyping(bool on)
{
    LineGrid& g = lines();
    const int c = g.findColumn(QStringLiteral("001"));
    if (c >= 0)
        g.layout().columns[c].Edit = on;
}

void MaterialReceiptForm::fillNewDocument()
{
    StockStoreForm::fillNewDocument();
    setMaterialTyping(true);
}

void MaterialReceiptForm::headerAccepted(int box)
{
    StockStoreForm::headerAccepted(box);
    if (box == kind().map.invoice && !header().text(box).trimmed().isEmpty())
        fillFromInvoice();
}

DocumentResult MaterialReceiptForm::saveDocument()
{
    // The lines' required cells first, said as the receipt says them ("(第 n 条单据分录)-..."),
    // and a receipt without lines ("单据分录行数不能为零!").
    if (!markedLinesComplete())
        return DocumentResult::refused(QString());
    return StockStoreForm::saveDocument();
}

void MaterialReceiptForm::fillFromInvoice()
{
    HeaderBoxPanel& h = header();
    const StockFormMap& m = kind().map;
    const qint64 invoice = h.tag(m.invoice).trimmed().toLongLong();
    QString supplier;
    const QVector<StockLine> taken = invoiceReceiptLines(connection(), invoice, &supplier);
    clearLines();
    LineGrid& g = lines();
    if (taken.isEmpty()) {
        frame().ShowMsg(QStringLiteral("此材料不属于本仓库!"), kMsgOk, kIconError, this);
    } else {
        if (h.hasBox(m.supplier)) {
            h.setText(m.supplier, SupplierNameOf(connection(), supplier));
            h.setTag(m.supplier, supplier);
        }
        const int planCol = g.findColumn(formOptions().lineKeys.planPrice);
        const bool plan = planCol >= 0 && !g.colHidden(planCol);
        if (g.rows() < g.fixedRows() + taken.size())
            g.setRows(g.fixedRows() + int(taken.size()));
        int row = g.fixedRows();
        for (const StockLine& l : taken) {
            g.setTextMatrix(row, 0, QStringLiteral("*"));
            setCell(row, QStringLiteral("001"), l.material);
            setCell(row, QStringLiteral("002"), l.materialName);
            setCell(row, QStringLiteral("003"), l.model);
            setCell(row, QStringLiteral("004"), l.unitName);
            setCell(row, QStringLiteral("005"), shown(l.quantity));
            if (plan) {
                setCell(row, QStringLiteral("006"), shown(l.planPrice));
                setCell(row, QStringLiteral("008"), l.planPrice == 0 ? QString() : shown(l.planAmount));
            }
            setCell(row, QStringLiteral("009"), shown(l.amount));
            setCell(row, QStringLiteral("007"), shown(l.price));
            ++row;
        }
        g.ensureRows();
    }
    g.updateSums();
    // The lines are the invoice's: their materials are not typed.
    setMaterialTyping(false);
}

// ------------------------------------------------------------------ the two windows

StockStoreFormKind KF_FrmMateIn::mateInKind()
{
    StockFormMap m = receiptMap(1);
    m.invoice = 0;
    StockStoreFormKind k = receiptKind(materialReceiptPolicy(), QStringLiteral("1212"), m);
    // A receipt filled from an invoice takes no line of its own.
    k.copiedFromBox = m.invoice;
    // An amount of 0 leaves no price.
    k.rules.amounts.zeroAmountEmptiesPrice = true;
    k.options.border = WindowBorder::Fixed;
    return k;
}

KF_FrmMateIn::KF_FrmMateIn(LibraryFrame& frame, QWidget* parent) : MaterialReceiptForm(frame, mateInKind(), parent)
{
    setObjectName(QStringLiteral("KF_FrmMateIn"));
}

StockStoreFormKind Balance_KF_MateIn::balanceMateInKind()
{
    StockFormMap m = receiptMap(0);
    m.project = 11;
    StockStoreFormKind k = receiptKind(settlementReceiptPolicy(), QStringLiteral("1214"), m);
    // The settlement's list is the way in, behind its own right: the form's commands check none.
    k.options.editRightKey.clear();
    k.options.checkRightKey.clear();
    // A quantity gives the amount of its price, in the amount's decimals, as a price does.
    k.rules.amounts.quantityAmountAsPrice = true;
    // Closing drops what was typed, in every state, without a question.
    k.options.askBeforeClosing = false;
    k.options.keyTips = {{QStringLiteral("xz"), QStringLiteral("点击或按F5新增")},
                         {QStringLiteral("fh"), QString::fromUtf8(kCloseKey.tip)}};
    return k;
}

Balance_KF_MateIn::Balance_KF_MateIn(LibraryFrame& frame, QWidget* parent)
    : MaterialReceiptForm(frame, balanceMateInKind(), parent)
{
    setObjectName(QStringLiteral("Balance_KF_MateIn"));
}

}   // namespace qorv
