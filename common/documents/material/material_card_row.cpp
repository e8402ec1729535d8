/*
 * Turns what a material card holds into an ordered list of column names and values, without
 * touching the database. A few lambdas fix how a box or tick is read, and the list is built from
 * box numbers, partly through small tables. The result has the form of MaterialWrite::columns,
 * from which insertMaterial and updateMaterial make their statements; a column left out of it
 * keeps its stored value on a change.
 */
#include "common/documents/material/material_card_row.h"

#include "platform/compat/numbers.h"
#include "platform/db/bound_values.h"

#include <stdexcept>

namespace qorv::material {

QVector<QPair<QString, QVariant>> materialColumns(const MaterialCard& c, bool newMaterial)
{
    QVector<QPair<QString, QVariant>> v;
    auto text = [&c](int i) { return c.texts[i].trimmed(); };
    auto num = [&c](int i) { return QVariant(Val(c.texts[i])); };
    auto flag = [&c](int i) { return QVariant(c.checks[i] ? 1 : 0); };
    // A new material's unit code is written trimmed, even when that leaves an empty text; a change
    // hands the code to orNull instead.
    auto unitTag = [&](int i) { return newMaterial ? QVariant(c.tags[i].trimmed()) : orNull(c.tags[i]); };
    // The test applies only to a new material on a strict card, and an empty rate passes it.
    // Otherwise the text goes straight to Val, which takes the number it begins with.
    auto saleRate = [&](int i) {
        if (newMaterial && c.strictSaleRates && !text(i).isEmpty() && !CDbl(text(i)))
            throw std::runtime_error("sales rate is no number");   // out of the column's range
        return num(i);
    };
    if (newMaterial)
        v.append({QStringLiteral("MNumber"), text(0)});
    v.append({QStringLiteral("MName"), text(1)});
    v.append({QStringLiteral("model"), text(2)});
    // The code comes from the tag and the name from the text of the same box, so the two must be
    // set together.
    v.append({QStringLiteral("primaryunit"), c.tags[3].trimmed()});
    v.append({QStringLiteral("primaryunitname"), text(3)});
    v.append({QStringLiteral("purunit"), unitTag(4)});
    v.append({QStringLiteral("purunitname"), text(4)});
    v.append({QStringLiteral("purinvcon1"), num(5)});
    v.append({QStringLiteral("purinvcon2"), num(6)});
    v.append({QStringLiteral("saleunit"), unitTag(7)});
    v.append({QStringLiteral("saleunitname"), text(7)});
    v.append({QStringLiteral("saleinvcon1"), saleRate(8)});
    v.append({QStringLiteral("saleinvcon2"), saleRate(9)});
    v.append({QStringLiteral("invsortcode"), orNull(c.tags[11])});
    v.append({QStringLiteral("pursortcode"), orNull(c.tags[11])});
    v.append({QStringLiteral("whcode"), orNull(c.tags[12])});
    v.append({QStringLiteral("cess"), num(13)});
    v.append({QStringLiteral("caizhi"), text(14)});
    v.append({QStringLiteral("SellAccCode"), QVariant()});
    v.append({QStringLiteral("SellTaxAccCode"), QVariant()});
    const char* numbers[] = {"planprice", "consultcost", "consultprice", "lowprice", "newincost",      "newoutcost",
                             "highprice", "highstorage", "lowstorage",   "safequan", "overpurstandard"};
    // The place in the array picks the box: planprice is box 17, lowprice box 20, overpurstandard
    // box 27. A column put in between would shift all that follow.
    for (int k = 0; k < 11; ++k)
        v.append({QString::fromLatin1(numbers[k]), num(17 + k)});
    v.append({QStringLiteral("advcourse"), num(34)});
    v.append({QStringLiteral("batch"), num(35)});
    v.append({QStringLiteral("checktype"), c.checkType});
    v.append({QStringLiteral("unitweight"), num(38)});
    v.append({QStringLiteral("unitbulk"), num(39)});
    v.append({QStringLiteral("barcode"), text(40)});
    v.append({QStringLiteral("lowlevel"), text(41)});
    v.append({QStringLiteral("partno"), text(42)});
    v.append({QStringLiteral("drawingno"), text(43)});
    v.append({QStringLiteral("batchmeas"), c.batchMeasure});
    v.append({QStringLiteral("abcsort"), c.abcSort.trimmed()});
    v.append({QStringLiteral("propertyid"), c.property.trimmed().left(1)});
    const char* kinds[] = {"issale", "ispurchase", "isproduce", "isuse", "ischarge", "issubmit"};
    for (int k = 0; k < 6; ++k)
        v.append({QString::fromLatin1(kinds[k]), flag(k)});
    // Marks a material that is sold or made; never cleared by a change.
    if (c.checks[0] || c.checks[2])
        v.append({QStringLiteral("cpncdypd"), QStringLiteral("b")});
    // Ticks 6 to 20, each once but not in numeric order, so every column names its tick; `kinds`
    // above takes ticks 0 to 5. Ticks 6 and 7 set the two flags that refuseStockChanges guards.
    const struct
    {
        const char* column;
        int box;
    } flags[] = {{"ischeck", 9},   {"isbzqgl", 6},  {"isfew", 8},       {"IsDgtMnumber", 19}, {"isbpbj", 10},
                 {"IsDevChk", 17}, {"ispcgl", 7},   {"IsAssiUnit", 12}, {"IsPlan", 14},       {"IsLabor", 18},
                 {"stopflag", 11}, {"IsGrade", 15}, {"IsDiff", 16},     {"IsMRP", 13},        {"Islubricate", 20}};
    for (const auto& f : flags)
        v.append({QString::fromLatin1(f.column), flag(f.box)});
    const char* leads[] = {"AfterProduceLayTime", "FixedAheadTime", "CheckAheadTime", "AlterableAheadTime",
                           "SumAheadTime"};
    for (int k = 0; k < 5; ++k)
        v.append({QString::fromLatin1(leads[k]), num(48 + k)});
    v.append({QStringLiteral("OrderType"), c.orderType});
    v.append({QStringLiteral("BatchAdd"), num(53)});
    v.append({QStringLiteral("LowNum"), num(54)});
    v.append({QStringLiteral("DgtSupplierCode"), orNull(c.tags[55])});
    v.append({QStringLiteral("Customer"), orNull(c.tags[56])});
    v.append({QStringLiteral("Proportion"), num(57)});
    // Stored as a hundredth of what is typed: 45 in the box becomes 0.45.
    v.append({QStringLiteral("Chroma"), Val(c.texts[58]) / 100});
    v.append({QStringLiteral("Safety"), num(59)});
    // A change with an empty code leaves the column out, so the stored code stays; a new material
    // always gets the column.
    if (newMaterial || !c.tags[60].trimmed().isEmpty())
        v.append({QStringLiteral("QcItemCode"), orNull(c.tags[60])});
    v.append({QStringLiteral("StandardPGas"), num(61)});
    // The shelf life is kept as a number with its fraction (a year and a half).
    v.append({QStringLiteral("ExpireYear"), num(62)});
    v.append({QStringLiteral("ExpireMonth"), num(63)});
    v.append({QStringLiteral("ExpireDay"), num(64)});
    // Kept adds no column, which leaves the stored picture alone. Cleared writes an empty byte
    // array, not a null.
    if (c.picture == MaterialCard::Picture::Cleared)
        v.append({QStringLiteral("MPicture"), QByteArray("")});
    else if (c.picture == MaterialCard::Picture::Chosen)
        v.append({QStringLiteral("MPicture"), c.pictureBytes});
    // An empty work order box adds nothing, so it does not clear a stored gdh.
    if (c.linksWorkOrder && !c.workOrder.trimmed().isEmpty())
        v.append({QStringLiteral("gdh"), c.workOrder.trimmed()});
    return v;
}

}   // namespace qorv::material
