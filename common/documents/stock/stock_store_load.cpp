// The lines of the stock documents as the views of their documents read them, and a line's
// material as a row names it.
#include "common/documents/stock/stock_store.h"

#include "platform/db/record_set.h"

#include <QVarLengthArray>

namespace qorv {

// Turns rows of stock data into line values: a whole record set becomes a list of lines through a
// caller's map of column names, while a single row under fixed column names fills just the
// material's part of a line that already exists. The first reads by column position, worked out on
// the first row and reused after it, so its reads must keep one order for every row. The two share
// no state.
QVector<StockLine> viewStockLines(const RecordSet& rows, const ViewLineColumns& c)
{
    QVector<StockLine> lines;
    lines.reserve(rows.count());
    // Every line reads the same columns in the same order: each is found by its name on the
    // first line, and the others read it by its position.
    QVarLengthArray<int, 32> positions;
    for (const Row& r : rows) {
        StockLine l;
        // Restarts at 0 for each row. With only material and batch mapped, row one stores two
        // positions, and row two takes them back as positions[0] and positions[1].
        qsizetype next = 0;
        // Whether a read happens may depend on the column map alone, never on a row's values: a
        // read skipped for one row would shift every later field of it to a wrong column.
        const auto position = [&](const char* column) {
            if (next == positions.size())
                positions.push_back(rows.requireColumn(column));
            return positions[next++];
        };
        // An unmapped (null) column uses up no position and leaves the field at its default.
        const auto text = [&](const char* column, QString& into) {
            if (column)
                into = r.string(position(column)).trimmed();
        };
        const auto number = [&](const char* column, double& into) {
            if (column)
                into = r.toDouble(position(column));
        };
        const auto flag = [&](const char* column, bool& into) {
            if (column)
                into = r.toBool(position(column));
        };
        text(c.material, l.material);
        text(c.materialName, l.materialName);
        text(c.model, l.model);
        text(c.unitName, l.unitName);
        text(c.area, l.area);
        text(c.areaName, l.areaName);
        text(c.areaIn, l.areaIn);
        text(c.areaInName, l.areaInName);
        text(c.batch, l.batch);
        text(c.grade, l.grade);
        text(c.gradeName, l.gradeName);
        flag(c.batchManaged, l.batchManaged);
        flag(c.shelfLife, l.shelfLife);
        flag(c.hasAssiUnit, l.hasAssiUnit);
        number(c.quantity, l.quantity);
        number(c.price, l.price);
        number(c.amount, l.amount);
        number(c.planPrice, l.planPrice);
        number(c.planAmount, l.planAmount);
        // Tested here as the helpers do, since position() must not be called for an unmapped
        // column.
        if (c.expiry)
            l.expiry = r.date(position(c.expiry));
        text(c.assiUnit, l.assiUnit);
        text(c.assiUnitName, l.assiUnitName);
        number(c.rate1, l.rate1);
        number(c.rate2, l.rate2);
        number(c.assiQuantity, l.assiQuantity);
        number(c.bookQuantity, l.bookQuantity);
        number(c.countedQuantity, l.countedQuantity);
        text(c.cause, l.cause);
        text(c.project, l.project);
        text(c.costObject, l.costObject);
        number(c.issued, l.issued);
        number(c.quantityDue, l.quantityDue);
        number(c.outGas, l.outGas);
        lines << l;
    }
    return lines;
}

// Overwrites the material's fields and leaves the rest of the line, such as quantity, price, area
// and assiUnitName, as the caller had it.
void materialOf(StockLine& l, const Row& r)
{
    l.material = r.string("MNumber").trimmed();
    l.materialName = r.string("MName").trimmed();
    l.model = r.string("Model").trimmed();
    l.unitName = r.string("PrimaryUnitName").trimmed();
    // Any nonzero number counts as set, not just 1.
    l.batchManaged = r.toInt("Ispcgl") != 0;
    l.shelfLife = r.toInt("Isbzqgl") != 0;
    l.hasAssiUnit = r.toInt("IsAssiUnit") != 0;
    l.assiUnit = r.string("AssiUnitCode").trimmed();
}

}   // namespace qorv
