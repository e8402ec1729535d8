#include "common/windows/workorder/work_order_lines.h"

#include "common/forms/layout/grid_layout.h"
#include "platform/compat/numbers.h"

namespace qorv {

namespace {

const QString kMarker = QStringLiteral("*");

// Reads one marked row by layout keys; a key the layout lacks reads the marker column.
class LineReader
{
public:
    LineReader(const GridLayout& layout, const LineGridCells& cells, int row)
        : layout_(layout), cells_(cells), row_(row)
    { }

    QString cell(const char* key) const
    {
        const int col = layout_.findColumn(QString::fromLatin1(key));
        return cells_.text(row_, col < 0 ? 0 : col);
    }
    double number(const char* key) const { return Val(cell(key).trimmed()); }
    bool yesNo(const char* key)
    {
        const std::optional<bool> b = CBool(cell(key));
        if (!b)
            failed = true;
        return b.value_or(false);
    }
    bool failed = false;

private:
    const GridLayout& layout_;
    const LineGridCells& cells_;
    int row_;
};

// The rows that hold lines to store: marked, with text in column 2.
QVector<int> storedRows(const LineGridCells& cells)
{
    QVector<int> rows;
    for (int r = cells.fixedRows; r < cells.rowCount; ++r) {
        if (cells.text(r, 0) != kMarker || cells.text(r, 2).isEmpty())
            break;
        rows << r;
    }
    return rows;
}

QString typeMismatch() { return QStringLiteral("出现错误,请检查录入的数据是否正确; 类型不匹配"); }

}   // namespace

std::optional<LineRefusal> CheckLineRows(const GridLayout& layout, const LineGridCells& cells)
{
    for (int r = cells.fixedRows; r < cells.rowCount; ++r) {
        if (cells.text(r, 0) != kMarker)
            break;
        for (int c = layout.beginCol(); c <= layout.lastCol(); ++c) {
            const LayoutColumn& lc = layout.column(c);
            const QString t = cells.text(r, c).trimmed();
            if ((lc.NotAllowEmpty == 1 && t.isEmpty()) || (lc.NotAllowEmpty == 2 && Val(t) == 0))
                return LineRefusal {r, c,
                                    QStringLiteral("( 第 ") + QString::number(r - cells.fixedRows + 1)
                                        + QStringLiteral(" 条单据分录)-") + lc.EmptyMessage};
        }
    }
    return std::nullopt;
}

std::optional<QString> MaterialLinesFromGrid(const GridLayout& layout, const LineGridCells& cells,
                                             QVector<MaterialLine>& lines)
{
    lines.clear();
    for (int r : storedRows(cells)) {
        LineReader in(layout, cells, r);
        MaterialLine m;
        m.sx = in.cell("001");
        m.bjname = in.cell("002");
        m.wlbm = in.cell("003");
        m.wlmc = in.cell("004");
        m.wlgg = in.cell("005");
        m.wldw = in.cell("006");
        m.zs = in.number("007");
        m.jfs = in.number("008");
        m.batchnum = in.cell("009").trimmed();
        m.wldj = in.number("010");
        m.wlje = in.number("011");
        m.sfzdz = in.yesNo("012");
        m.beizhu = in.cell("013").trimmed();
        if (in.failed) {
            lines.clear();
            return typeMismatch();
        }
        lines << m;
    }
    return std::nullopt;
}

std::optional<QString> StepLinesFromGrid(const GridLayout& layout, const LineGridCells& cells, QVector<StepLine>& lines)
{
    lines.clear();
    for (int r : storedRows(cells)) {
        LineReader in(layout, cells, r);
        StepLine s;
        s.jgsx = in.cell("001");
        s.bjname = in.cell("002");
        s.gxbm = in.cell("003");
        s.gxmc = in.cell("004");
        s.gxfl = in.cell("005");
        s.jgbm = in.cell("006");
        s.jgjx = in.cell("007");
        s.givenOut = in.yesNo("008");
        s.dw = in.cell("009");
        s.jgsl = in.number("010");
        s.fhs = in.number("011");
        s.sjcc = in.cell("012");
        s.gyyq = in.cell("013");
        s.bz = in.cell("014");
        s.sfzd = in.yesNo("015");
        if (in.failed) {
            lines.clear();
            return typeMismatch();
        }
        lines << s;
    }
    return std::nullopt;
}

}   // namespace qorv
