#pragma once

// The rules of one stock document line, written once for every window that types such lines:
// the lookup of a typed material (by code or name), and the tests a cell or a whole line must
// pass (material known, storage area of the warehouse, batch, expiry date, auxiliary unit and
// rates, quality grade, quantity, quantity against stock). Each rule reads a small value of the
// line (RuleLine) and answers nothing when it holds, else a refusal: its kind, its message and
// the layout key of the cell to correct. The window shows the refusal and opens that cell; the
// rules show nothing and write nothing.
//
//   qorv::LineRuleContext ctx{conn, options};
//   ctx.warehouse = "01";  ctx.date = documentDate;
//   qorv::RuleLine line = ...;                          // the cells, trimmed
//   if (const auto refused = qorv::batchGiven(ctx, line))
//       form.fail(row, refused->message, refused->key);
//
//   // the material a clerk typed into a line, active and purchasable
//   const qorv::RecordSet m = qorv::findMaterial(conn, typed, {.purchasable = true});
//   if (!m.isEmpty())
//       ...   // m.first().string("MNumber"), m.first().toBool("ispcgl") ...
//
// Every typed value reaches the statements as a bound parameter. A failed statement reaches
// the caller (DbError).

#include "common/documents/accountset/stock_options.h"
#include "common/documents/stock/stock_store.h"
#include "platform/db/record_set.h"

#include <QDate>
#include <QString>

#include <optional>

namespace qorv {

class Connection;

// ------------------------------------------------------------------ the material of a line

// Which materials a typed code or name may name. By default the active ones (stopflag 0).
struct MaterialFilter
{
    bool active = true;            // stopflag = 0
    bool purchasable = false;      // ispurchase = 1
    bool producible = false;       // isproduce = 1
    bool goods = false;            // not a charge (ischarge 0 or empty)
    bool soldOrProduced = false;   // issale = 1 or isproduce = 1 (what a sales issue may take out)
};

// The material whose code, else whose name, is `text` (the first by code when several share a
// name) among those `filter` admits, as one row with the columns MNumber, MName, model,
// primaryunitname, saleunitname, ispcgl, isbzqgl, IsAssiUnit, IsGrade, ispurchase, planprice,
// avgpurprice and consultprice; no row when there is none (or the text is empty).
RecordSet findMaterial(Connection& conn, const QString& text, const MaterialFilter& filter = {});

// The product material of work order `workOrder` (its link yw_v_GDtoWL) as one row with the
// columns MNumber, MName, model, primaryunitname, ispcgl, isbzqgl, IsAssiUnit, planprice and the
// work order's unit price ysdj; no row when the work order has none (or the text is empty).
RecordSet findWorkOrderProduct(Connection& conn, const QString& workOrder);

// The plan price of material `code`; none when the material is unknown.
std::optional<double> materialPlanPrice(Connection& conn, const QString& code);

// The auxiliary unit of `material` whose code or name is `text` (the first by code when one
// unit's code is another's name), as one row with the columns AssiUnitCode, AssiUnitName,
// ConverRate1 and ConverRate2; no row when the material has none such.
RecordSet findAssiUnit(Connection& conn, const QString& material, const QString& text);

// The quality grade whose code or name is `text` (the first by code), as one row with the
// columns gradecode and gradename; no row when there is none.
RecordSet findGrade(Connection& conn, const QString& text);

// The warehouse of code `code` as one row with the columns FreezeFlag (being counted), ishqgl
// (keeps storage areas) and pricemode; no row when there is none.
RecordSet findWarehouse(Connection& conn, const QString& code);

// ------------------------------------------------------------------ the rules

// What a rule refused: its message and the cell to correct. The windows tell no two refusals
// apart: each says its message and opens its cell.
struct RuleRefusal
{
    QString message;
    QString key;   // layout key of the cell to correct
};

// The layout keys of a line's cells: the store's, with the auxiliary quantity and the grade (a
// window whose columns carry other keys gives its own).
struct RuleKeys : StockColumns
{
    QString assiQuantity = QStringLiteral("015");
    QString grade = QStringLiteral("017");
    QString amount = QStringLiteral("009");
};

// The words of the refusals; a document that says one otherwise gives its own.
struct LineRuleTexts
{
    QString materialUnknown = QStringLiteral("此物料编码不存在!");
    QString materialNotPurchasable = QStringLiteral("此物料编码不存在或不具有采购属性!");
    QString materialFirst = QStringLiteral("请先输入物料!");
    QString areaUnknown = QStringLiteral("此货区不存在或不属于本仓库或不是末级货区!");
    QString areaMissing = QStringLiteral("仓库设置为货区管理,货区不能为空!");
    QString areaFirst = QStringLiteral("请先输入货区!");
    QString batchMissing = QStringLiteral("物料设置为批次管理,批号不能为空!");
    QString batchFirst = QStringLiteral("请先输入批号!");
    QString batchUnknown = QStringLiteral("此批号不存在!");
    QString expiryMissing = QStringLiteral("物料设置为保质期管理,失效日期不能为空!");
    QString expiryEmpty = QStringLiteral("此物料为保质期管理的物料,失效日期不能为空!");
    QString expiryTooEarly = QStringLiteral("失效日期不能小于单据日期!");
    QString assiUnitUnknown = QStringLiteral("此辅助计量单位不存在!");
    QString assiUnitTyped = QStringLiteral("请输入辅助计量单位!");
    QString rate1Typed = QStringLiteral("请输入换算率分子!");
    QString rate2Typed = QStringLiteral("请输入换算率分母!");   // empty: the denominator is not asked for
    QString assiQuantityTyped = QStringLiteral("请输入辅助数量!");
    QString assiUnitMissing = QStringLiteral("辅助计量单位不能为空!");
    QString rate1Zero = QStringLiteral("换算率分子不能为零!");
    QString rate2Zero = QStringLiteral("换算率分母不能为零!");
    QString assiQuantityZero = QStringLiteral("辅助数量不能为零!");
    QString gradeMissing = QStringLiteral("此物料需要等级管理，质量等级不能为空!");
    QString quantityZero = QStringLiteral("实收数量不能为0!");
    QString issueShort = QStringLiteral("您要出库的数量大于现存量,现存量为:");
    QString redReceiptShort = QStringLiteral("红字入库的数量大于现存量,现存量为:");
    QString workOrderUnknown = QStringLiteral("物料档案没有该工单号对应的产品名称,建议您先去添加!");
    QString percentRange = QStringLiteral("请输入零到一百的数值!");
    QString percentAboveDue = QStringLiteral("出库数量不能大于应发数量!");
    QString quantityAgainstPositive = QStringLiteral("金额为正值,数量不允许为负值!");
    QString quantityAgainstNegative = QStringLiteral("金额为负值,数量不允许为正值!");
    QString amountAgainstPositive = QStringLiteral("数量为正值,金额不允许为负值!");
    QString amountAgainstNegative = QStringLiteral("数量为负值,金额不允许为正值!");
};

// One line as the rules read it: its cells' texts (trimmed) and the material's flags.
struct RuleLine
{
    QString material, area, areaCode, batch, quantity, expiry, grade, gradeCode, assiUnit, assiUnitCode, rate1, rate2,
        assiQuantity, amount;
    bool batchManaged = false, shelfLife = false, hasAssiUnit = false;
};

// What the rules know of the document the line stands in.
struct LineRuleContext
{
    LineRuleContext(Connection& c, const StockOptions& o) : conn(c), options(o) { }
    Connection& conn;
    StockOptions options;
    RuleKeys keys;
    LineRuleTexts texts;
    QString warehouse;
    QString project;
    QDate date;               // the document's date (the expiry date may not lie before it)
    bool areaShown = false;   // the storage-area column is shown (the warehouse keeps areas)
    bool receipt = true;      // a receipt (else an issue)
    bool red = false;         // a red document: a receipt's line takes stock out, an issue's brings it back
    qint64 documentId = 0;
};

// The material of the line, among those `filter` admits (the refusal names the purchasable
// when the filter asks for them).
std::optional<RuleRefusal> materialKnown(const LineRuleContext& ctx, const RuleLine& line,
                                         const MaterialFilter& filter = {});
// A cell other than the material's needs the material first.
std::optional<RuleRefusal> materialGiven(const LineRuleContext& ctx, const RuleLine& line);
// The typed area (code or name) is a leaf storage area of the warehouse: written into
// `code` and `name` when it is.
std::optional<RuleRefusal> areaInWarehouse(const LineRuleContext& ctx, const QString& typed, QString& code,
                                           QString& name);
// Line leave: a warehouse that keeps areas (its column shown, KF_Area on) needs the area.
std::optional<RuleRefusal> areaGiven(const LineRuleContext& ctx, const RuleLine& line);
// A batch-managed material under KF_Batch needs its batch.
std::optional<RuleRefusal> batchGiven(const LineRuleContext& ctx, const RuleLine& line);
// The batch typed is an open batch of the material in the warehouse (an issue's).
std::optional<RuleRefusal> batchKnown(const LineRuleContext& ctx, const RuleLine& line);
// An issue's quantity needs the area and the batch first (the quantity cell then refused).
std::optional<RuleRefusal> areaBeforeQuantity(const LineRuleContext& ctx, const RuleLine& line);
std::optional<RuleRefusal> batchBeforeQuantity(const LineRuleContext& ctx, const RuleLine& line);
// The expiry date typed for a shelf-life material: given, a date, not before the document's
// date (the same day passes). A material without shelf life passes (its cell is emptied).
std::optional<RuleRefusal> expiryValid(const LineRuleContext& ctx, const RuleLine& line);
// An expiry date typed, whatever the material: a date, not before the document's date (the
// same day passes); an empty cell passes.
std::optional<RuleRefusal> expiryDateValid(const LineRuleContext& ctx, const RuleLine& line);
// Line leave: a shelf-life material under KF_Quan needs its expiry date.
std::optional<RuleRefusal> expiryGiven(const LineRuleContext& ctx, const RuleLine& line);
// An auxiliary quantity typed needs the auxiliary unit and both rates typed.
std::optional<RuleRefusal> unitRatesTyped(const LineRuleContext& ctx, const RuleLine& line);
// Line leave: an auxiliary-unit material under AssiUnit needs its unit and rates other than
// zero, and with `withQuantity` its auxiliary quantity too. False for a line that keeps no
// auxiliary unit (`keepsAssiUnit`: its auxiliary cells are to be emptied).
std::optional<RuleRefusal> unitRatesValid(const LineRuleContext& ctx, const RuleLine& line, bool withQuantity = false);
bool keepsAssiUnit(const LineRuleContext& ctx, const RuleLine& line);
// Line leave: a material kept by grade (IsGrade) needs its grade.
std::optional<RuleRefusal> gradeGiven(const LineRuleContext& ctx, const RuleLine& line);
// Whether the material (code or name, active) is kept by grade; none when it is unknown.
std::optional<bool> materialGraded(Connection& conn, const QString& material);
// The quantity a percentage of a base quantity makes (base × percent / 100), written into
// `quantity`: with `percentTyped` the percentage lies above 0 and at most 100, and the quantity
// is not above `due` (an empty due counts as 0, so it then refuses any positive quantity). The
// refusal names the cell `key`.
std::optional<RuleRefusal> quantityOfPercent(const LineRuleContext& ctx, double base, double percent, double due,
                                             bool percentTyped, const QString& key, double& quantity);
// The quantity and the amount do not have opposite signs: the quantity just typed against the
// amount (`quantityTyped`), else the amount just typed against the quantity; refused at the cell
// typed. A zero (or empty) one passes, and so does a pair whose refusal text is empty (a document
// that lets those signs disagree).
std::optional<RuleRefusal> signsAgree(const LineRuleContext& ctx, const RuleLine& line, bool quantityTyped);
// The quantity is not zero (an empty text is zero).
std::optional<RuleRefusal> quantityNotZero(const LineRuleContext& ctx, const RuleLine& line);
// Whether the line takes stock out: a blue issue's, a red receipt's.
bool takesStockOut(const LineRuleContext& ctx);
// A line taking stock out within the stock of its position, as KF_Allow lets it go below (never
// for a batch-managed material under KF_Batch); `stock` receives the stock found. Other lines
// pass unread.
std::optional<RuleRefusal> stockCovers(const LineRuleContext& ctx, const RuleLine& line, double& stock);
// The stock-level warning (KF_Alart) of the line moving `quantity` in `direction` (1: into
// stock, 0: out of it), empty when none is due.
QString stockLevelWarning(const LineRuleContext& ctx, const RuleLine& line, double quantity, int direction);

// The default auxiliary unit of `material` (DefaultFlag 1) as one row with the columns
// AssiUnitCode, AssiUnitName, ConverRate1 and ConverRate2; no row when it has none.
RecordSet defaultAssiUnit(Connection& conn, const QString& material);

// The stored name of `material`'s auxiliary unit `code` (as stored); null when the material has
// no such unit.
QVariant assiUnitNameOf(Connection& conn, const QString& material, const QString& code);

// The name (trimmed) of the quality grade of code `code`; none when there is none.
std::optional<QString> gradeName(Connection& conn, const QString& code);

// The warehouse whose code or name is `typed` as one row with the columns PriceMode and ishqgl;
// no row when there is none.
RecordSet warehouseByCodeOrName(Connection& conn, const QString& typed);

}   // namespace qorv
