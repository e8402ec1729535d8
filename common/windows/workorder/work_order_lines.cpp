#include "common/windows/workorder/work_order_lines.h"

#include "common/documents/values/line_prefix.h"
#include "common/forms/layout/grid_layout.h"
#include "platform/compat/numbers.h"

namespace qorv {

namespace {

const QString kMarker = QStringLiteral("*");

// Reads one marked row by layout keys; a key the layout lacks reads the marker column. read()
// takes the cells of keys "001", "002" ... in turn, each as its field's type: a text as it
// stands, a number by Val, a truth value as yes or no (a cell that is neither fails the row).
class LineReader
{
public:
    LineReader(const GridLayout& layout, const LineGridCells& cells, int row)
        : layout_(layout), cells_(cells), row_(row)
    { }

    template <class... Fields> void read(Fields&... fields) { (take(fields), ...); }
    // The next cell's text, trimmed.
    void readTrimmed(QString& field) { field = nextCell().trimmed(); }
    bool failed = false;

private:
    QString nextCell()
    {
        const int col = layout_.findColumn(QStringLiteral("%1").arg(++key_, 3, 10, QLatin1Char('0')));
        return cells_.text(row_, col < 0 ? 0 : col);
    }
    void take(QString& field) { field = nextCell(); }
    void take(double& field) { field = Val(nextCell().trimmed()); }
    void take(bool& field)
    {
        const std::optional<bool> b = CBool(nextCell());
        if (!b)
            failed = true;
        field = b.value_or(false);
    }

    const GridLayout& layout_;
    const LineGridCells& cells_;
    int row_;
    int key_ = 0;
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

// The lines of the stored rows, each filled by `fill` from its row's reader; a row that fails
// gives the save's failure message and leaves `lines` empty.
template <class Line, class Fill>
std::optional<QString> linesFromGrid(const GridLayout& layout, const LineGridCells& cells, QVector<Line>& lines,
                                     Fill fill)
{
    lines.clear();
    for (int r : storedRows(cells)) {
        LineReader in(layout, cells, r);
        Line line;
        fill(in, line);
        if (in.failed) {
            lines.clear();
            return typeMismatch();
        }
        lines << line;
    }
    return std::nullopt;
}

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
                return LineRefusal {
                    r, c, refusedLinePrefix(r - cells.fixedRows + 1, LinePrefix::SpacedEntry) + lc.EmptyMessage};
        }
    }
    return std::nullopt;
}

std::optional<QString> MaterialLinesFromGrid(const GridLayout& layout, const LineGridCells& cells,
                                             QVector<MaterialLine>& lines)
{
    return linesFromGrid(layout, cells, lines, [](LineReader& in, MaterialLine& m) {
        // The material's code is trimmed once here, as every code is written, so that what
        // reads it finds the material through its key.
        in.read(m.sx, m.bjname);
        in.readTrimmed(m.wlbm);
        in.read(m.wlmc, m.wlgg, m.wldw, m.zs, m.jfs);
        in.readTrimmed(m.batchnum);
        in.read(m.wldj, m.wlje, m.sfzdz);
        in.readTrimmed(m.beizhu);
    });
}

std::optional<QString> StepLinesFromGrid(const GridLayout& layout, const LineGridCells& cells, QVector<StepLine>& lines)
{
    return linesFromGrid(layout, cells, lines, [](LineReader& in, StepLine& s) {
        in.read(s.jgsx, s.bjname, s.gxbm, s.gxmc, s.gxfl, s.jgbm, s.jgjx, s.givenOut, s.dw, s.jgsl, s.fhs, s.sjcc,
                s.gyyq, s.bz, s.sfzd);
    });
}

}   // namespace qorv
