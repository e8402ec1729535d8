#include "libs/warehouse/receipts/product_receipt_form.h"
#include "libs/warehouse/receipts/product_receipt_rows.h"

#include "common/forms/doclist/entry_opening.h"
#include "common/forms/controls/ftextbox.h"
#include "common/windows/stockforms/kf_frm_sell_out.h"
#include "common/forms/frame/library_frame.h"
#include "common/forms/frame/section_dispatcher.h"
#include "common/forms/layout/header_box_panel.h"
#include "common/forms/linegrid/line_grid.h"
#include "common/documents/stock/line_rules.h"
#include "common/documents/stock/product_receipt.h"
#include "common/documents/stock/stock_store.h"
#include "libs/warehouse/lists/receipt_list_hooks.h"
#include "platform/compat/dates.h"
#include "platform/compat/numbers.h"
#include "platform/db/record_set.h"
#include "platform/dialogs/dialogs.h"

#include <QLabel>

namespace qorv::stockvale {

namespace {

// The receipt's boxes: the store's where it has them, the production date, the source request
// and the old number as the kind's own columns.
StockFormMap productReceiptMap()
{
    StockFormMap m;
    m.date = 0;
    m.warehouse = 1;
    m.number = 2;
    m.dept = 3;
    m.inOutClass = 5;
    m.remark = 6;
    m.maker = 7;
    m.auditor = 8;
    m.poster = 9;
    m.person = KF_FrmProductIn::ReceiptPersonBox;
    m.operType = -1;
    m.business = -1;
    m.project = -1;
    m.extraBoxes = {{KF_FrmProductIn::ProduceDateBox, "ProduceDate", nullptr, "ProduceDate", nullptr, false, true},
                    {KF_FrmProductIn::RequestBox, "ApplyCheckCode", nullptr, "ApplyCheckCode"},
                    {KF_FrmProductIn::OldNumberBox, "OldBillNum", nullptr, "OldBillNum"}};
    m.batch = QStringLiteral("006");
    m.grade = QStringLiteral("017");
    // In the order of the kind's line columns: work order, volume, PH, proportion, and the PH's
    // value again as the batch's chroma.
    m.extraCells = {{QStringLiteral("006"), "gdh", false, true},
                    {QStringLiteral("018"), "Volume", false},
                    {QStringLiteral("019"), "PH", false, true},
                    {QStringLiteral("020"), "Proportion", false},
                    {QStringLiteral("019"), "SellChroma", false}};
    return m;
}

// The request (its header table named `header`) has received products on some line.
QString receivedRequestCondition(const QString& header)
{
    return QStringLiteral("EXISTS (SELECT 1 FROM PP_ApplyIOSub s WHERE s.ApplyIOMainID = %1.ApplyIOMainID "
                          "AND COALESCE(s.FactReceiptQuan, 0) > 0)")
        .arg(header);
}

QString plain(double v) { return v == 0 ? QString() : numberText(v); }

}   // namespace

StockStoreFormKind KF_FrmProductIn::productReceiptKind()
{
    StockStoreFormKind k;
    k.policy = &productReceiptPolicy();
    k.view = QStringLiteral("KF_V_ProductIn");
    k.map = productReceiptMap();
    k.options = StockStoreForm::storeOptions(productReceiptBillCode, true, k.map);
    k.options.editRightKey = QStringLiteral("Kf_ProductIn_edit");
    k.options.checkRightKey = QStringLiteral("Kf_ProductIn_check");
    k.options.listIdQuery =
        QStringLiteral("SELECT DISTINCT a.InOutMainID FROM KF_V_ProductIn a WHERE %1 ORDER BY a.InOutMainID");
    k.options.dateEmptyMessage = QStringLiteral("入库日期不能为空!");
    // The current-stock query names warehouse, area and product a line each and counts the stock
    // without a work order.
    k.options.currentStockWords = {
        .partGap = QString(), .partEnd = QStringLiteral("\r\n"), .stockGap = QStringLiteral("  "), .lineBatch = false};
    // Auxiliary unit "013", numerator "014", denominator "015", auxiliary quantity "016".
    k.options.lineKeys.rate2 = QStringLiteral("015");
    k.options.lineKeys.assiQuantity = QStringLiteral("016");
    // The work order "006" is the line's batch, but the work order of every product: its cell
    // fills the line (checkChangedCell) and is never emptied for a product not kept by batch.
    k.rules = StockStoreForm::defaultRules(true, k.options, k.map);
    k.rules.cells.remove(k.map.batch);
    // Before the line is recomputed, a quantity typed on a red receipt, which takes the products
    // back out of stock, is held to the line's stock (of its work order while batches are kept,
    // as the save holds it); then the stock-level warning of what the quantity brings in (a red
    // one's taken out) while KF_Alart is on.
    CellSteps& quantity = k.rules.cells[k.options.lineKeys.quantity];
    const qsizetype recompute = quantity.indexOf(CellStep::Recompute);
    const qsizetype at = recompute < 0 ? quantity.size() : recompute;
    quantity.insert(at, CellStep::StockLevel);
    quantity.insert(at, CellStep::StockCover);
    return k;
}

KF_FrmProductIn::KF_FrmProductIn(LibraryFrame& frame, QWidget* parent)
    : StockStoreForm(frame, productReceiptKind(), parent)
{
    setObjectName(QStringLiteral("KF_FrmProductIn"));
}

void KF_FrmProductIn::headerAccepted(int box)
{
    StockStoreForm::headerAccepted(box);
    // No warehouse, no number of its numbering.
    if (box == 1 && boxText(1).trimmed().isEmpty() && header().hasBox(2))
        header().setText(2, QString());
    if (box != RequestBox)
        return;
    if (openMode() == QLatin1String("4")) {
        if (!boxText(RequestBox).isEmpty() && state() != State::Browse)
            fillFromDeliveryNote(boxTag(RequestBox).toLongLong());
        return;
    }
    fillFromRequest(boxText(RequestBox).trimmed());
}

bool KF_FrmProductIn::checkChangedCell(int row, int col, const QString& key, const QString& text)
{
    if (key == QLatin1String("006") && !text.isEmpty()) {
        // The product of the work order, with the work order's unit price.
        const RecordSet rs = findWorkOrderProduct(connection(), text);
        if (rs.isEmpty())
            return fail(row, QStringLiteral("物料档案没有该工单号对应的产品名称,建议您先去添加!"),
                        QStringLiteral("006"));
        fillLineMaterial(row, rs.first(), parseDateText(boxText(0)).value_or(frame().login().LoginDate));
        const double price = rs.first().toDouble("ysdj");
        setCell(row, QStringLiteral("008"), price == 0 ? QString() : numberText(price));
        if (!cell(row, QStringLiteral("007")).trimmed().isEmpty())
            recomputeLine(row, QStringLiteral("008"));
    }
    if (key == QLatin1String("018") && !text.isEmpty()) {
        // A measured volume gives the quantity by the line's PH and proportion (in per cent).
        const double v = Val(text) * Val(cell(row, QStringLiteral("019")).trimmed())
            * Val(cell(row, QStringLiteral("020")).trimmed());
        if (v != 0) {
            setCell(row, QStringLiteral("007"), numberText(v / 100));
            // A red receipt's quantity so given is held to the line's stock too, said at the volume.
            double stock = 0;
            if (const std::optional<RuleRefusal> shortage = stockCovers(ruleContext(), ruleLine(row), stock))
                return fail(row, shortage->message, QStringLiteral("018"));
            recomputeLine(row, QStringLiteral("007"));
        }
    }
    return StockStoreForm::checkChangedCell(row, col, key, text);
}

// The request's header values and its open lines replace what the receipt holds; a number of
// no audited request leaves the lines empty.
void KF_FrmProductIn::fillFromRequest(const QString& number)
{
    // The request emptied: a new receipt, so that no line of it stays without its request.
    if (number.isEmpty()) {
        if (state() != State::Browse)
            NewDocument();
        return;
    }
    const StockDocument d = receiptFromInspection(connection(), number, isRed());
    HeaderBoxPanel& h = header();
    const StockHeader& s = d.header;
    h.setTag(3, s.dept);
    h.setText(3, s.dept.isEmpty() ? QString() : departmentName(connection(), s.dept));
    h.setText(ProduceDateBox,
              extraValue(s, QStringLiteral("ProduceDate")).toDate().toString(QStringLiteral("yyyy-MM-dd")));
    if (!d.lines.isEmpty()) {
        h.setTag(ReceiptPersonBox, s.person);
        h.setText(ReceiptPersonBox, s.person.isEmpty() ? QString() : personName(connection(), s.person));
        h.setText(6, s.remark);
    }
    showLines(d.lines);
}

void KF_FrmProductIn::showCoded(int box, const QString& code, CodedName name)
{
    HeaderBoxPanel& h = header();
    if (!h.hasBox(box))
        return;
    h.setTag(box, code);
    h.setText(box, code.isEmpty() ? QString() : name(connection(), code));
}

void KF_FrmProductIn::showLines(const QVector<StockLine>& rows)
{
    LineGrid& g = lines();
    g.setRows(g.fixedRows());
    const QString areaKey = QStringLiteral("005");
    const int areaCol = g.findColumn(areaKey);
    for (const StockLine& l : rows) {
        const int row = g.appendEmptyRow();
        g.setTextMatrix(row, 0, QStringLiteral("*"));
        g.setTextMatrix(row, BatchFlag, flagText(l.batchManaged));
        g.setTextMatrix(row, ShelfLifeFlag, flagText(l.shelfLife));
        g.setTextMatrix(row, AssiUnitFlag, flagText(l.hasAssiUnit));
        g.setTextMatrix(row, AssiUnitCode, l.assiUnit);
        g.setTextMatrix(row, GradeCode, l.grade);
        setCell(row, QStringLiteral("001"), l.material);
        setCell(row, QStringLiteral("002"), l.materialName);
        setCell(row, QStringLiteral("003"), l.model);
        setCell(row, QStringLiteral("004"), l.unitName);
        if (!l.areaName.isEmpty() && areaCol >= 0 && !g.colHidden(areaCol)) {
            g.setTextMatrix(row, AreaCode, l.area);
            setCell(row, areaKey, l.areaName);
        }
        setCell(row, QStringLiteral("006"), l.batch);
        setCell(row, QStringLiteral("007"), numberText(l.quantity));
        setCell(row, QStringLiteral("008"), plain(l.price));
        setCell(row, QStringLiteral("009"), plain(l.amount));
        setCell(row, QStringLiteral("010"), l.expiry.isValid() ? dateText(l.expiry) : QString());
        setCell(row, QStringLiteral("011"), plain(l.planPrice));
        setCell(row, QStringLiteral("012"), plain(l.planAmount));
        setCell(row, QStringLiteral("013"),
                l.assiUnit.isEmpty() ? QString()
                                     : assiUnitNameOf(connection(), l.material, l.assiUnit).toString().trimmed());
        setCell(row, QStringLiteral("014"), plain(l.rate1));
        setCell(row, QStringLiteral("015"), plain(l.rate2));
        setCell(row, QStringLiteral("016"), plain(l.assiQuantity));
        setCell(row, QStringLiteral("017"), l.gradeName);
        setCell(row, QStringLiteral("018"), plain(l.extra.value(1).toDouble()));
        setCell(row, QStringLiteral("019"), l.extra.value(2).toString());
        setCell(row, QStringLiteral("020"), plain(l.extra.value(3).toDouble()));
    }
    g.ensureRows();
    g.updateSums();
    g.placeSumGrid();
}

void KF_FrmProductIn::openOtherMode(const DocumentOpening& opening)
{
    if (opening.mode != QLatin1String("4"))
        return;
    // Box 10 takes a delivery note of the operator's warehouses instead of an inspection request.
    HeaderBoxPanel& h = header();
    if (QLabel* label = h.label(RequestBox))
        label->setText(QStringLiteral("发货单号"));
    h.checkFailedMessage = [](int box) { return box == RequestBox ? QStringLiteral("此发货单号不存在!") : QString(); };
    buildFromIssue(opening.id);
}

void KF_FrmProductIn::buildFromIssue(qint64 issueId)
{
    NewDocument();
    if (state() != State::New)
        return;
    const StockDocument d = receiptFromIssue(connection(), issueId, frame().stockOptions());
    if (d.lines.isEmpty() && d.header.warehouse.isEmpty())
        return;   // no such issue: an empty new receipt
    issueId_ = issueId;
    issueNumber_ = extraValue(d.header, QStringLiteral("IssueNum")).toString();
    const StockHeader& s = d.header;
    HeaderBoxPanel& h = header();
    h.setText(0, s.date.isValid() ? s.date.toString(QStringLiteral("yyyy-MM-dd")) : QString());
    showCoded(1, s.warehouse, warehouseName);
    StockStoreForm::headerAccepted(1);
    showNextNumber();
    showCoded(3, s.dept, departmentName);
    h.setText(ProduceDateBox, s.date.isValid() ? s.date.toString(QStringLiteral("yyyy-MM-dd")) : QString());
    h.setTag(5, s.inOutClass);
    h.setText(5, QStringLiteral("产品入库"));
    h.setText(6, s.remark);
    h.setText(7, s.maker);
    showCoded(ReceiptPersonBox, s.person, personName);
    setRedShown(s.red);
    showLines(d.lines);
    // Only saving or leaving: the receipt stands as the issue made it.
    for (const char* k : {"xz", "xg", "sc", "zh", "sh", "fq", "first", "prev", "next", "last", "shsh", "shqs"})
        if (QAction* a = action(QString::fromLatin1(k)))
            a->setEnabled(false);
    for (const char* k : {"dy", "yl", "bc", "bz", "fh"})
        if (QAction* a = action(QString::fromLatin1(k)))
            a->setEnabled(true);
}

void KF_FrmProductIn::fillFromDeliveryNote(qint64 noteId)
{
    const StockDocument d = receiptLinesFromDeliveryNote(
        connection(), noteId, isRed(), parseDateText(boxText(0)).value_or(QDate()), frame().stockOptions());
    HeaderBoxPanel& h = header();
    const StockHeader& s = d.header;
    const QDate delivered = extraValue(s, QStringLiteral("ProduceDate")).toDate();
    if (!s.warehouse.isEmpty()) {
        showCoded(1, s.warehouse, warehouseName);
        showNextNumber();
        if (h.hasBox(2))
            h.box(2)->setEnabled(false);
        showCoded(ReceiptPersonBox, s.person, personName);
    }
    showCoded(3, s.dept, departmentName);
    h.setText(ProduceDateBox, delivered.isValid() ? delivered.toString(QStringLiteral("yyyy-MM-dd")) : QString());
    showLines(d.lines);
    if (d.lines.isEmpty())
        return;
    // The note's warehouse's price mode shows or hides the plan columns; its plan amounts are
    // written as a source's fill writes them.
    setPriceMode(s.priceMode);
    showPlanColumns(s.priceMode);
    const int first = lines().fixedRows();
    for (int i = 0; i < d.lines.size(); ++i)
        if (d.lines.at(i).planPrice != 0)
            setCell(first + i, QStringLiteral("012"),
                    sourcePlanAmountText(d.lines.at(i).planAmount, frame().numbers().AmountDecimals));
}

void KF_FrmProductIn::completeDocument(StockDocument& doc)
{
    // Box 10 holds a delivery note's number here: the receipt keeps its issue instead.
    if (openMode() == QLatin1String("4"))
        setSourceIssue(doc.header, issueId_, issueNumber_);
    // The work order is the batch of a product kept by batch (batches kept) only: another
    // product's stock stands under no batch, its work order kept with the line alone.
    for (StockLine& l : doc.lines)
        if (!l.batchManaged || frame().stockOptions().KF_Batch != 1)
            l.batch.clear();
}

void KF_FrmProductIn::adjustBoxCheck(int box, QString& sql, QHash<QChar, QVariant>& markers)
{
    if (box == RequestBox && openMode() != QLatin1String("4") && isRed()) {
        // A red receipt gives back what was received: only a request that has received some.
        sql += QStringLiteral(" AND ") + receivedRequestCondition(QStringLiteral("PP_ApplyIOMain"));
        return;
    }
    if (box != RequestBox || openMode() != QLatin1String("4"))
        return StockStoreForm::adjustBoxCheck(box, sql, markers);
    // A delivery note of the operator's warehouses in place of an inspection request: of the
    // kind its lookup lists, a sales return (1) on a red receipt, else a delivery note (0).
    sql = QStringLiteral("SELECT ConsignBillMainID AS ApplyIOMainID, ConsignCode AS BillNum FROM Xs_ConsignBillMain "
                         "WHERE ConsignCode = @ AND BillType = %1 AND TRIM(COALESCE(Checker, '')) <> '' "
                         "AND TRIM(COALESCE(AccountOpt, '')) = '' "
                         "AND storagecode IN (SELECT whcode FROM Gy_Whlimit WHERE czybm = $)")
              .arg(isRed() ? 1 : 0);
}

void KF_FrmProductIn::narrowBoxLookup(int box, HeaderLookup& ask)
{
    if (box == RequestBox && openMode() != QLatin1String("4") && isRed()) {
        // The audited requests that have received products, in place of the box's own list.
        XtHelpQuery {QStringLiteral("SELECT m.ApplyIOMainID, m.BillNum, m.billdate AS BillDate, d.DeptName "
                                    "FROM PP_ApplyIOMain m LEFT JOIN Gy_Department d ON d.DeptCode = m.DeptCode "
                                    "WHERE m.billcode = '2414' AND TRIM(COALESCE(m.Checker, '')) <> '' "
                                    "AND m.BillNum LIKE @ AND ")
                         + receivedRequestCondition(QStringLiteral("m")) + QStringLiteral(" ORDER BY m.BillNum"),
                     {}}
            .applyTo(frame().handOver());
        return;
    }
    if (box != RequestBox || openMode() != QLatin1String("4"))
        return StockStoreForm::narrowBoxLookup(box, ask);
    // Box 10 lists the delivery notes of the operator's warehouses (sales returns on a red
    // receipt) in place of the inspection requests.
    ask.helpType = 0;
    ask.helpCode = QStringLiteral("KF_ConsignHelp");
    narrowLookup(ask.helpCode, QStringLiteral("billtype"), isRed() ? QStringLiteral("1") : QStringLiteral("0"));
}

bool openProductReceiptFromIssue(LibraryFrame& frame, qint64 issueId, QWidget* parent)
{
    KF_FrmProductIn form(frame, parent);
    DocumentOpening o;
    o.mode = QStringLiteral("4");
    o.id = issueId;
    form.open(o);
    execModal(form);
    return form.documentChanged();
}

bool openProductReceiptFromList(LibraryFrame& frame, const ListOpening& opening, QWidget* parent)
{
    return openEntryModally<KF_FrmProductIn>(frame, opening, parent);
}

void addProductReceiptForm(SectionDispatcher& d)
{
    // The finished-goods issue's "creat" opens the receipt made from it.
    registerReceiptFromIssue([](LibraryFrame& f, qint64 issueId, bool, QWidget* parent) {
        openProductReceiptFromIssue(f, issueId, parent);
    });
    // The finished-product receipt list opens and deletes its receipts through this window and kind.
    registerReceiptEntry(productReceiptBill, {openProductReceiptFromList, &productReceiptPolicy()});
    d.setEntryWindow<KF_FrmProductIn>(QStringLiteral("Kf_ProductIn"));
}

}   // namespace qorv::stockvale
