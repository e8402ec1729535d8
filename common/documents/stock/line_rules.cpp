/*
 * Finds the master data behind what is typed into a stock document line and tests the line's cells
 * one rule at a time. A rule reads the shared LineRuleContext and a RuleLine, passes with nullopt,
 * or stops at its first failing test with a message and the key of the cell to open. Rules that
 * depend on an account option pass at once when that option is off, before reading the database.
 * Presence and validity are separate questions: materialKnown and batchKnown let an empty cell
 * through, so a caller that needs the cell filled also runs materialGiven or batchGiven. No state
 * is kept between calls; found values leave through the return value or a reference parameter.
 */
#include "common/documents/stock/line_rules.h"

#include "common/documents/stock/batch_sources.h"
#include "common/documents/stock/input_routines.h"
#include "common/documents/stock/line_stock.h"
#include "common/documents/stock/stock_cover.h"
#include "common/documents/stock/stock_level.h"
#include "platform/compat/dates.h"
#include "platform/compat/numbers.h"
#include "platform/db/connection.h"

namespace qorv {

namespace {

std::optional<RuleRefusal> refused(const QString& message, const QString& key) { return RuleRefusal {message, key}; }

// Blanks alone count as empty here. The rules that call isEmpty() on a cell directly rely on
// RuleLine holding trimmed texts instead.
bool empty(const QString& text) { return text.trimmed().isEmpty(); }

}   // namespace

RecordSet findMaterial(Connection& conn, const QString& text, const MaterialFilter& filter)
{
    const QString t = text.trimmed();
    // Without this stop an empty text would go on to be compared with every code and name, and
    // could match a material stored with an empty name.
    if (t.isEmpty())
        return {};
    // The brackets around the OR matter: the filters below are appended with AND, which binds
    // tighter, so without them a match by code would escape every filter.
    QString sql = QStringLiteral(
        "SELECT MNumber, MName, model, primaryunitname, saleunitname, ispcgl, isbzqgl, IsAssiUnit, IsGrade, "
        "ispurchase, planprice, avgpurprice, consultprice FROM Gy_Material WHERE (MNumber = ? OR MName = ?)");
    if (filter.active)
        sql += QStringLiteral(" AND stopflag = 0");
    if (filter.purchasable)
        sql += QStringLiteral(" AND ispurchase = 1");
    if (filter.producible)
        sql += QStringLiteral(" AND isproduce = 1");
    // A null ischarge counts as not a charge; a plain comparison with 0 would drop those rows.
    if (filter.goods)
        sql += QStringLiteral(" AND COALESCE(ischarge, 0) = 0");
    if (filter.soldOrProduced)
        sql += QStringLiteral(" AND (issale = 1 OR isproduce = 1)");
    // A code before a name shared by several materials.
    sql += QStringLiteral(" ORDER BY CASE WHEN MNumber = ? THEN 0 ELSE 1 END, MNumber");
    // The text is bound three times: code, name, and the CASE of the ordering. If "B7" is one
    // material's code and also the name of material "A1", B7 sorts with 0 and A1 with 1, so B7 is
    // the row returned although A1 comes first by code.
    return conn.query(sql, {t, t, t}, 1);
}

RecordSet findWorkOrderProduct(Connection& conn, const QString& workOrder)
{
    const QString t = workOrder.trimmed();
    if (t.isEmpty())
        return {};
    // The inner join gives no row when the linked product is absent from Gy_Material. stopflag is
    // not tested, so a stopped material is still found, unlike with findMaterial's default filter.
    return conn.query(QStringLiteral("SELECT m.MNumber, m.MName, m.model, m.primaryunitname, m.ispcgl, m.isbzqgl, "
                                     "m.IsAssiUnit, m.planprice, v.ysdj FROM yw_v_GDtoWL v "
                                     "JOIN Gy_Material m ON m.MNumber = v.MNumber WHERE v.gdh = ? ORDER BY m.MNumber"),
                      {t}, 1);
}

std::optional<double> materialPlanPrice(Connection& conn, const QString& code)
{
    if (empty(code))
        return std::nullopt;
    // Matches the code only, never the name, and finds stopped materials too.
    const RecordSet rs =
        conn.query(QStringLiteral("SELECT planprice FROM Gy_Material WHERE MNumber = ?"), {code.trimmed()}, 1);
    if (rs.isEmpty())
        return std::nullopt;
    return rs.first().toDouble("planprice");
}

RecordSet findAssiUnit(Connection& conn, const QString& material, const QString& text)
{
    // Both texts are bound as they come, neither trimmed nor tested for empty as findMaterial
    // does, so the caller prepares them.
    return conn.query(
        QStringLiteral("SELECT AssiUnitCode, AssiUnitName, ConverRate1, ConverRate2 FROM Gy_UnitConver "
                       "WHERE mnumber = ? AND (AssiUnitCode = ? OR AssiUnitName = ?) ORDER BY AssiUnitCode"),
        {material, text, text}, 1);
}

RecordSet findGrade(Connection& conn, const QString& text)
{
    return conn.query(
        QStringLiteral(
            "SELECT gradecode, gradename FROM qc_grade WHERE gradecode = ? OR gradename = ? ORDER BY gradecode"),
        {text, text}, 1);
}

RecordSet findWarehouse(Connection& conn, const QString& code)
{
    return conn.query(QStringLiteral("SELECT FreezeFlag, ishqgl, pricemode FROM Gy_Warehouse WHERE WhCode = ?"), {code},
                      1);
}

std::optional<RuleRefusal> materialKnown(const LineRuleContext& ctx, const RuleLine& line, const MaterialFilter& filter)
{
    // An empty cell passes without a query. The filter decides what "known" means: by default a
    // stopped material is refused like one that does not exist.
    if (empty(line.material) || !findMaterial(ctx.conn, line.material, filter).isEmpty())
        return std::nullopt;
    return refused(filter.purchasable ? ctx.texts.materialNotPurchasable : ctx.texts.materialUnknown,
                   ctx.keys.material);
}

std::optional<RuleRefusal> materialGiven(const LineRuleContext& ctx, const RuleLine& line)
{
    if (!empty(line.material))
        return std::nullopt;
    return refused(ctx.texts.materialFirst, ctx.keys.material);
}

std::optional<RuleRefusal> areaInWarehouse(const LineRuleContext& ctx, const QString& typed, QString& code,
                                           QString& name)
{
    // FindGoodsArea answers true when the area is not acceptable, so the negated call is the
    // passing case. No option is looked at here; the caller decides whether areas apply.
    if (!FindGoodsArea(ctx.conn, ctx.warehouse, typed.trimmed(), code, name))
        return std::nullopt;
    return refused(ctx.texts.areaUnknown, ctx.keys.area);
}

std::optional<RuleRefusal> areaGiven(const LineRuleContext& ctx, const RuleLine& line)
{
    if (ctx.options.KF_Area != 1 || !ctx.areaShown || !line.area.isEmpty())
        return std::nullopt;
    return refused(ctx.texts.areaMissing, ctx.keys.area);
}

std::optional<RuleRefusal> batchGiven(const LineRuleContext& ctx, const RuleLine& line)
{
    if (ctx.options.KF_Batch != 1 || !line.batchManaged || !line.batch.isEmpty())
        return std::nullopt;
    return refused(ctx.texts.batchMissing, ctx.keys.batch);
}

std::optional<RuleRefusal> batchKnown(const LineRuleContext& ctx, const RuleLine& line)
{
    // The order of the tests keeps PickBatches last, so the database is read only for a
    // batch-managed material with a batch typed.
    if (ctx.options.KF_Batch != 1 || !line.batchManaged || empty(line.batch)
        || !PickBatches(ctx.conn, line.material.trimmed(), line.batch.trimmed(), 0, ctx.warehouse).isEmpty())
        return std::nullopt;
    return refused(ctx.texts.batchUnknown, ctx.keys.batch);
}

std::optional<RuleRefusal> areaBeforeQuantity(const LineRuleContext& ctx, const RuleLine& line)
{
    // The same condition as areaGiven, but with the wording for a quantity typed too early.
    if (ctx.options.KF_Area != 1 || !ctx.areaShown || !empty(line.area))
        return std::nullopt;
    return refused(ctx.texts.areaFirst, ctx.keys.area);
}

std::optional<RuleRefusal> batchBeforeQuantity(const LineRuleContext& ctx, const RuleLine& line)
{
    if (ctx.options.KF_Batch != 1 || !line.batchManaged || !empty(line.batch))
        return std::nullopt;
    return refused(ctx.texts.batchFirst, ctx.keys.batch);
}

std::optional<RuleRefusal> expiryValid(const LineRuleContext& ctx, const RuleLine& line)
{
    // Only the missing date is decided here; format and range are left to expiryDateValid, which
    // looks neither at KF_Quan nor at the material.
    if (ctx.options.KF_Quan != 1 || !line.shelfLife)
        return std::nullopt;
    if (line.expiry.trimmed().isEmpty())
        return refused(ctx.texts.expiryEmpty, ctx.keys.expiry);
    return expiryDateValid(ctx, line);
}

std::optional<RuleRefusal> expiryDateValid(const LineRuleContext& ctx, const RuleLine& line)
{
    const QString t = line.expiry.trimmed();
    if (t.isEmpty())
        return std::nullopt;
    const std::optional<QDate> day = parseDateText(t);
    // The message shows today's date as the sample of the expected format.
    if (!day)
        return refused(QStringLiteral("日期格式不正确!(格式:")
                           + QDate::currentDate().toString(QStringLiteral("yyyy-MM-dd")) + QStringLiteral(")"),
                       ctx.keys.expiry);
    // For a document of 2026-03-05, an expiry of 2026-03-05 passes and 2026-03-04 is refused. A
    // context without a valid date skips the comparison.
    if (ctx.date.isValid() && ctx.date > *day)
        return refused(ctx.texts.expiryTooEarly, ctx.keys.expiry);
    return std::nullopt;
}

std::optional<RuleRefusal> expiryGiven(const LineRuleContext& ctx, const RuleLine& line)
{
    if (ctx.options.KF_Quan != 1 || !line.shelfLife || !line.expiry.isEmpty())
        return std::nullopt;
    return refused(ctx.texts.expiryMissing, ctx.keys.expiry);
}

std::optional<RuleRefusal> unitRatesTyped(const LineRuleContext& ctx, const RuleLine& line)
{
    if (empty(line.assiUnit))
        return refused(ctx.texts.assiUnitTyped, ctx.keys.assiUnit);
    if (empty(line.rate1))
        return refused(ctx.texts.rate1Typed, ctx.keys.rateNumerator);
    // An empty rate2Typed switches this test off, for a document that does not ask for the
    // denominator.
    if (!ctx.texts.rate2Typed.isEmpty() && empty(line.rate2))
        return refused(ctx.texts.rate2Typed, ctx.keys.rateDenominator);
    return std::nullopt;
}

bool keepsAssiUnit(const LineRuleContext& ctx, const RuleLine& line)
{
    return ctx.options.AssiUnit == 1 && line.hasAssiUnit;
}

std::optional<RuleRefusal> unitRatesValid(const LineRuleContext& ctx, const RuleLine& line, bool withQuantity)
{
    if (!keepsAssiUnit(ctx, line))
        return std::nullopt;
    if (empty(line.assiUnit))
        return refused(ctx.texts.assiUnitMissing, ctx.keys.assiUnit);
    // The rates are compared as numbers, so "0" or "0.00" is refused here although unitRatesTyped,
    // which only looks for text, accepts it.
    if (Val(line.rate1.trimmed()) == 0)
        return refused(ctx.texts.rate1Zero, ctx.keys.rateNumerator);
    if (Val(line.rate2.trimmed()) == 0)
        return refused(ctx.texts.rate2Zero, ctx.keys.rateDenominator);
    if (withQuantity && Val(line.assiQuantity.trimmed()) == 0)
        return refused(ctx.texts.assiQuantityZero, ctx.keys.assiQuantity);
    return std::nullopt;
}

std::optional<bool> materialGraded(Connection& conn, const QString& material)
{
    // The default filter applies, so a stopped material gives nullopt, which gradeGiven then
    // treats as not kept by grade.
    const RecordSet m = findMaterial(conn, material);
    if (m.isEmpty())
        return std::nullopt;
    return Val(m.first().string("IsGrade").trimmed()) != 0;
}

std::optional<RuleRefusal> gradeGiven(const LineRuleContext& ctx, const RuleLine& line)
{
    if (!line.grade.isEmpty() || empty(line.material) || !materialGraded(ctx.conn, line.material).value_or(false))
        return std::nullopt;
    return refused(ctx.texts.gradeMissing, ctx.keys.grade);
}

std::optional<RuleRefusal> quantityOfPercent(const LineRuleContext& ctx, double base, double percent, double due,
                                             bool percentTyped, const QString& key, double& quantity)
{
    // Cleared first, so a refusal leaves 0 and not the caller's earlier quantity.
    quantity = 0;
    if (percentTyped && (percent <= 0 || percent > 100))
        return refused(ctx.texts.percentRange, key);
    const double q = base * percent / 100;
    // Tested whether or not the percentage was typed. Base 200 at 25 percent makes 50: a due of 50
    // passes, a due of 40 is refused.
    if (q > due)
        return refused(ctx.texts.percentAboveDue, key);
    quantity = q;
    return std::nullopt;
}

std::optional<RuleRefusal> signsAgree(const LineRuleContext& ctx, const RuleLine& line, bool quantityTyped)
{
    const double q = Val(line.quantity.trimmed());
    const double a = Val(line.amount.trimmed());
    const LineRuleTexts& t = ctx.texts;
    // This branch returns on its own so that the refusal stays at the cell just typed. Quantity 5
    // against amount -10 is refused at the quantity when that was typed, otherwise at the amount
    // by the tests below.
    if (quantityTyped) {
        if (a > 0 && q < 0 && !t.quantityAgainstPositive.isEmpty())
            return refused(t.quantityAgainstPositive, ctx.keys.quantity);
        if (a < 0 && q > 0 && !t.quantityAgainstNegative.isEmpty())
            return refused(t.quantityAgainstNegative, ctx.keys.quantity);
        return std::nullopt;
    }
    if (q > 0 && a < 0 && !t.amountAgainstPositive.isEmpty())
        return refused(t.amountAgainstPositive, ctx.keys.amount);
    if (q < 0 && a > 0 && !t.amountAgainstNegative.isEmpty())
        return refused(t.amountAgainstNegative, ctx.keys.amount);
    return std::nullopt;
}

std::optional<RuleRefusal> quantityNotZero(const LineRuleContext& ctx, const RuleLine& line)
{
    // Negative quantities pass; only zero is refused.
    if (Val(line.quantity.trimmed()) != 0)
        return std::nullopt;
    return refused(ctx.texts.quantityZero, ctx.keys.quantity);
}

// Equal flags mean stock goes out: receipt and red are both true for a red receipt and both false
// for a blue issue.
bool takesStockOut(const LineRuleContext& ctx) { return ctx.receipt == ctx.red; }

std::optional<RuleRefusal> stockCovers(const LineRuleContext& ctx, const RuleLine& line, double& stock)
{
    stock = 0;
    if (!takesStockOut(ctx))
        return std::nullopt;
    const double q = Val(line.quantity.trimmed());
    const StockOptions& o = ctx.options;
    // The position is built from the area, unit and grade codes, not from the cells' typed texts,
    // so the caller must have filled the codes before this rule runs.
    const LineStockKey key {ctx.warehouse,        line.material.trimmed(),     line.areaCode.trimmed(),
                            line.batch.trimmed(), line.assiUnitCode.trimmed(), line.gradeCode.trimmed(),
                            ctx.project};
    // Not covered is also no stock row of the line at all, whatever the quantity (0 too).
    if (GetLineStock(ctx.conn, {o.KF_Batch == 1, o.AssiUnit == 1}, key, q, ctx.documentId, stock)
        || !shortageRefused(o, line.batchManaged))
        return std::nullopt;
    // The issue's words, or the red receipt's (its quantity goes back out of stock).
    const QString prefix = ctx.receipt ? ctx.texts.redReceiptShort : ctx.texts.issueShort;
    // Reached only when GetLineStock reports the line as not covered and shortageRefused then
    // confirms the refusal; the number shown is the stock GetLineStock wrote.
    return refused(prefix + numberText(stock), ctx.keys.quantity);
}

QString stockLevelWarning(const LineRuleContext& ctx, const RuleLine& line, double quantity, int direction)
{
    const StockOptions& o = ctx.options;
    if (o.KF_Alart != 1)
        return {};
    StockLevelQuery s;
    s.byWarehouse = o.KF_HLFlag;
    s.warehouse = ctx.warehouse;
    s.material = line.material.trimmed();
    s.area = line.areaCode.trimmed();
    s.quantity = quantity;
    s.direction = direction;
    s.documentId = ctx.documentId;
    // Calls the overload that takes a StockLevelQuery, not this function again. The quantity is
    // the caller's argument; line.quantity is not read.
    return stockLevelWarning(ctx.conn, s);
}

RecordSet defaultAssiUnit(Connection& conn, const QString& material)
{
    return conn.query(QStringLiteral("SELECT AssiUnitCode, AssiUnitName, ConverRate1, ConverRate2 FROM Gy_UnitConver "
                                     "WHERE mnumber = ? AND DefaultFlag = 1"),
                      {material}, 1);
}

QVariant assiUnitNameOf(Connection& conn, const QString& material, const QString& code)
{
    return conn.scalar(QStringLiteral("SELECT AssiUnitName FROM Gy_UnitConver WHERE mnumber = ? AND AssiUnitCode = ?"),
                       {material, code});
}

std::optional<QString> gradeName(Connection& conn, const QString& code)
{
    const RecordSet g = conn.query(QStringLiteral("SELECT gradename FROM qc_grade WHERE gradecode = ?"), {code}, 1);
    // nullopt means an unknown code, while a grade stored with a blank name gives an empty string.
    // The explicit optional is needed because nullopt and a QString share no common type for the
    // conditional.
    return g.isEmpty() ? std::nullopt : std::optional<QString>(g.first().string("gradename").trimmed());
}

RecordSet warehouseByCodeOrName(Connection& conn, const QString& typed)
{
    // Unlike findWarehouse this also accepts a name, so the text is bound twice; it is compared
    // untrimmed.
    return conn.query(QStringLiteral("SELECT PriceMode, ishqgl FROM Gy_Warehouse WHERE WhCode = ? OR WhName = ?"),
                      {typed, typed}, 1);
}

}   // namespace qorv
