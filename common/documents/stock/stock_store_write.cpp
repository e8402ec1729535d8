// The writers of the stock document store: a checked document's header and lines, and the
// documents another document's function makes (one at a time, or several together in one
// INSERT of headers and one of lines).
#include "common/documents/stock/stock_store.h"
#include "common/documents/stock/stock_store_parts.h"

#include "common/documents/docstate/document_state.h"
#include "common/documents/numbering/numbering.h"
#include "common/documents/stock/line_write.h"
#include "common/documents/stock/stock_audit.h"
#include "common/documents/values/document_words.h"
#include "database/procedures/stock_deletes.h"
#include "platform/db/bound_values.h"
#include "platform/db/connection.h"
#include "platform/db/statement_cache.h"
#include "platform/db/db_error.h"
#include "platform/db/record_set.h"

#include <QStringList>

#include <algorithm>
#include <array>
#include <string_view>
#include <utility>
#include <vector>

namespace qorv {

using namespace stock_store_parts;

namespace {

// Lines written per statement by the save.
constexpr int linesPerStatement = 50;

// The opening period a kind booked there takes (0 and 0 without one).
void openingBookingPeriod(Connection& conn, int& year, int& period)
{
    const RecordSet rs = conn.query(QStringLiteral("SELECT KjYear, Period FROM Gy_kjrlb WHERE beginflag = 1 "
                                                   "ORDER BY KjYear, Period"),
                                    {}, 1);
    year = rs.isEmpty() ? 0 : rs.first().toInt(0);
    period = rs.isEmpty() ? 0 : rs.first().toInt(1);
}

// The columns of a document's header as a new one is written, in the order of its values: the id,
// the bill code and the auditor, then those of headerValues() (which an update over a stored
// document writes), then the kind's own (StockHeader::extra).
constexpr auto newHeaderColumns = std::to_array<std::string_view>(
    {"InOutMainID", "BillCode", "KFChecker", "kjYear", "Period", "OperType", "InOutFlag", "BillDate", "BillNum",
     "WhCode", "InOutClassCode", "DeptCode", "OperbillNum", "PersonCode", "Remark", "PrjCode", "Maker", "RedBlueFlag"});

constexpr int headerColumn(std::string_view name)
{
    for (int i = 0; i < int(newHeaderColumns.size()); ++i)
        if (newHeaderColumns[i] == name)
            return i;
    return -1;
}

constexpr int headerWidth = int(newHeaderColumns.size());
constexpr int idColumn = headerColumn("InOutMainID");
constexpr int billNumColumn = headerColumn("BillNum");
constexpr int firstValueColumn = headerColumn("kjYear");   // headerValues()'s first
static_assert(idColumn == 0 && billNumColumn > firstValueColumn && firstValueColumn > 0);

QString headerColumnName(int i)
{
    return QString::fromLatin1(newHeaderColumns[i].data(), qsizetype(newHeaderColumns[i].size()));
}

// The values of the header columns from firstValueColumn on, then the kind's own.
QVariantList headerValues(const StockPolicy& kind, const StockHeader& h, const StockContext& ctx, int year, int period)
{
    const QString operType = h.operType.trimmed().isEmpty() ? kind.defaultOperType : h.operType;
    QVariantList v {year,
                    period,
                    orNull(operType),
                    kind.family == StockFamily::Receipt ? 1 : 0,
                    h.date,
                    h.billNum.trimmed(),
                    h.warehouse.trimmed(),
                    orNull(h.inOutClass),
                    orNull(h.dept),
                    orNull(h.operBillNum),
                    orNull(h.person),
                    h.remark.trimmed(),
                    orNull(h.project),
                    ctx.operatorName,
                    h.red ? 1 : 0};
    Q_ASSERT(v.size() == headerWidth - firstValueColumn);
    for (const auto& e : h.extra)
        v << e.second;
    return v;
}

QString extraColumns(const StockHeader& h, const QString& before, const QString& after)
{
    QString s;
    for (const auto& e : h.extra)
        s += before + e.first + after;
    return s;
}

// The refusal of a bill code without a numbering rule: the texts of the few codes a connection
// saves documents of, kept (one is needed only when the rule is missing).
const QString& noNumberRuleText(const Connection& conn, const QString& billCode)
{
    static const StatementCache<QString, QString, 8> texts;
    return texts.of(conn, billCode, [&] { return numberRuleMissingText(billCode); });
}

// The values of a new document's header in the columns of its INSERT (its id 0 while none is
// drawn); the number is set at billNumColumn once drawn.
QVariantList newHeaderValues(const StockPolicy& kind, const StockHeader& h, const StockContext& ctx, int year,
                             int period, qint64 id, const QString& checker)
{
    return QVariantList {id, kind.billCode, checker} + headerValues(kind, h, ctx, year, period);
}

QString makeHeaderInsert(const StockHeader& h)
{
    QStringList columns;
    for (int i = 0; i < headerWidth; ++i)
        columns << headerColumnName(i);
    return QStringLiteral("INSERT INTO Gy_InOutMain (") + columns.join(QStringLiteral(", "))
        + extraColumns(h, QStringLiteral(", "), QString()) + QStringLiteral(") VALUES (")
        + QStringList(headerWidth + int(h.extra.size()), QStringLiteral("?")).join(QStringLiteral(", "))
        + QStringLiteral(")");
}

// The INSERT of a new document's header: a header without columns of its kind's own has the
// one text, made once.
QString headerInsert(const StockHeader& h)
{
    if (!h.extra.isEmpty())
        return makeHeaderInsert(h);
    static const QString plain = makeHeaderInsert(h);
    return plain;
}

// The kind's own columns of an update: those it keeps when Null take the stored value then.
QString extraUpdate(const StockPolicy& kind, const StockHeader& h)
{
    QString s;
    for (const auto& e : h.extra)
        s += kind.keptWhenNull.contains(e.first) ? QStringLiteral(", %1 = COALESCE(?, %1)").arg(e.first)
                                                 : QStringLiteral(", %1 = ?").arg(e.first);
    return s;
}

// The UPDATE of a stored document's header, its values those of headerValues() and then its id:
// the operation's document number kept where the kind keeps it when none is given. The audit
// mark is left as it is: the save reaches only a document whose mark reads blank, and a blank
// mark is changed by its audit alone (the server refuses an operator's login an older row's
// Null or spaces rewritten as '').
QString headerUpdate(const StockPolicy& kind, const StockHeader& h)
{
    constexpr int operBillNum = headerColumn("OperbillNum");
    QStringList sets;
    for (int i = firstValueColumn; i < headerWidth; ++i)
        sets << (i == operBillNum && kind.operBillNum == OperBillNumWhenEmpty::StoredKept
                     ? QStringLiteral("OperbillNum = COALESCE(?, OperbillNum)")
                     : headerColumnName(i) + QStringLiteral(" = ?"));
    return QStringLiteral("UPDATE Gy_InOutMain SET ") + sets.join(QStringLiteral(", ")) + extraUpdate(kind, h)
        + QStringLiteral(" WHERE InOutMainID = ?");
}

// Whether the kind stores its lines' auxiliary cells.
bool auxiliaryCellsStored(const StockPolicy& kind)
{
    return kind.auxiliaryCells == AuxiliaryCells::Stored || kind.auxiliaryCells == AuxiliaryCells::StoredOrNull;
}

// What the columns a kind writes its lines in follow from: the kind's family, its own line
// columns, its due column and whether it stores the gas taken out and the auxiliary units.
struct LineShape
{
    explicit LineShape(const StockPolicy& kind)
        : family(kind.family), lineColumns(kind.lineColumns), dueColumn(kind.dueColumn), outGas(kind.outGas),
          auxiliaryStored(auxiliaryCellsStored(kind))
    { }
    bool operator==(const LineShape&) const = default;

    StockFamily family;
    QStringList lineColumns;
    QString dueColumn;
    OutGasColumn outGas;
    bool auxiliaryStored;
};

// The columns a kind writes its lines in (LineShape), and the INSERTs of a number of lines of them.
struct LineInserts
{
    QString columns;
    int width = 0;
    std::vector<std::pair<int, QString>> texts;   // by the number of lines

    explicit LineInserts(const StockPolicy& kind)
    {
        const bool auxiliaryStored = auxiliaryCellsStored(kind);
        columns = QStringLiteral("InOutSubID, InOutMainID, MNumber, MArea, BatchNum, Price, %1, PlanMoney, %2, "
                                 "InvalidDate, PlanPrice, GradeCode")
                      .arg(QLatin1String(moneyColumn(kind)), QLatin1String(quantityColumn(kind)));
        width = 12;
        for (const QString& c : kind.lineColumns)
            columns += QStringLiteral(", ") + c;
        width += int(kind.lineColumns.size());
        if (!kind.dueColumn.isEmpty()) {
            columns += QStringLiteral(", ") + kind.dueColumn;
            ++width;
        }
        if (kind.outGas == OutGasColumn::Stored) {
            columns += QStringLiteral(", OutGasQuan");
            ++width;
        }
        if (auxiliaryStored) {
            columns += QStringLiteral(", AssiUnitCode, ConverRate1, ConverRate2, %1")
                           .arg(QLatin1String(assiQuantityColumn(kind)));
            width += 4;
        }
    }

    QString insertOf(int count)
    {
        for (const auto& [n, text] : texts)
            if (n == count)
                return text;
        const QString row =
            QStringLiteral("(") + QStringList(width, QStringLiteral("?")).join(QStringLiteral(", ")) + u')';
        texts.emplace_back(count,
                           QStringLiteral("INSERT INTO Gy_InOutSub (") + columns + QStringLiteral(") VALUES ")
                               + QStringList(count, row).join(QStringLiteral(", ")));
        return texts.back().second;
    }
};

// The line INSERTs of `kind`: a connection's documents write a few shapes of lines over and
// over, each shape's texts made once and found inside the save's transaction without being made
// again.
LineInserts& lineInserts(const Connection& conn, const StockPolicy& kind)
{
    static const StatementCache<LineShape, LineInserts, 16> shapes;
    return shapes.of(conn, LineShape(kind), [&] { return LineInserts(kind); });
}

// Whether a line's area and grade codes are written only while the line shows their names (the
// clerk's save: a cell whose lookup found no name stores no code) or as the line holds them (a
// document a function writes, whose lines show no names).
enum class CodesWritten { WhileNamed, AsHeld };

// Line `i` of `doc` as `kind` writes it, in the columns of its LineInserts, onto `v`: as the
// clerk's save writes it, or with `generated` as a generated document's function does.
void appendLineValues(const StockPolicy& kind, const StockDocument& doc, int i, qint64 id, const StockContext& ctx,
                      QVariantList& v, const GeneratedLineValues* generated = nullptr)
{
    const double sign = doc.header.red ? -1 : 1;
    const StockLine& l = doc.lines.at(i);
    const auto code = [](const QString& text, EmptyCode empty) {
        const QString t = text.trimmed();
        return t.isEmpty() && empty == EmptyCode::Null ? QVariant() : QVariant(t);
    };
    const auto figure = [](double value, ZeroFigure zero) {
        return value == 0 && zero == ZeroFigure::Null ? QVariant() : QVariant(value);
    };
    // What the clerk's save writes of them is the generated form's NULL, but for the area and
    // grade, which it writes only while the line shows their names, and the auxiliary cells below.
    static const GeneratedLineValues saved;
    const GeneratedLineValues& g = generated ? *generated : saved;
    const CodesWritten codes = generated ? CodesWritten::AsHeld : CodesWritten::WhileNamed;
    const bool plan = g.plan == ZeroFigure::Number || planFiguresWritten(l, ctx);
    const bool noArea = codes == CodesWritten::WhileNamed && l.areaName.trimmed().isEmpty();
    const bool noGrade = codes == CodesWritten::WhileNamed && l.gradeName.trimmed().isEmpty();
    v << i + 1 << id << l.material.trimmed() << (noArea ? QVariant() : code(l.area, g.area)) << code(l.batch, g.batch)
      << l.price << sign * l.amount << (plan ? figure(sign * l.planAmount, g.plan) : QVariant()) << sign * l.quantity
      << (l.expiry.isValid() ? QVariant(l.expiry) : QVariant()) << (plan ? figure(l.planPrice, g.plan) : QVariant())
      << (noGrade ? QVariant() : code(l.grade, g.grade));
    for (int k = 0; k < kind.lineColumns.size(); ++k)
        v << (k < l.extra.size() ? l.extra.at(k) : QVariant());
    if (!kind.dueColumn.isEmpty())
        v << (l.quantityDue != 0 ? QVariant(sign * l.quantityDue) : QVariant());
    if (kind.outGas == OutGasColumn::Stored)
        v << (l.outGas != 0 ? QVariant(l.outGas) : QVariant());
    if (!auxiliaryCellsStored(kind))
        return;
    if (generated)
        v << code(l.assiUnit, g.assiUnit) << figure(l.rate1, g.auxiliary) << figure(l.rate2, g.auxiliary)
          << figure(sign * l.assiQuantity, g.auxiliary);
    else if (kind.auxiliaryCells == AuxiliaryCells::StoredOrNull && l.assiUnit.trimmed().isEmpty())
        v << QVariant() << QVariant() << QVariant() << QVariant();
    else
        v << orNull(l.assiUnit) << l.rate1 << l.rate2 << sign * l.assiQuantity;
}

// `written` (may be empty) hears the number of lines written so far after each statement.
void writeLines(Connection& conn, const StockPolicy& kind, qint64 id, const StockDocument& doc, const StockContext& ctx,
                const std::function<void(int lines)>& written = {}, const GeneratedLineValues* generated = nullptr)
{
    LineInserts& inserts = lineInserts(conn, kind);
    const int width = inserts.width;
    writeDocumentLines(conn, int(doc.lines.size()), linesPerStatement, [&](int first, int last) {
        QVariantList v;
        v.reserve((last - first) * width);
        for (int i = first; i < last; ++i)
            appendLineValues(kind, doc, i, id, ctx, v, generated);
        conn.exec(inserts.insertOf(last - first), v);
        if (written)
            written(last);
    });
}

// The header of a new document of `kind` under the next number of `numbering` that no document
// of the kind holds (the number first, then the id, drawn while `id` is 0), audited by `checker`
// (empty: not audited); sets h.billNum and `id`.
void insertHeader(Connection& conn, const StockPolicy& kind, StockHeader& h, const StockContext& ctx, int year,
                  int period, const StockNumbering& numbering, const QString& checker, qint64& id)
{
    const QString& rule = numbering.rule.isEmpty() ? kind.billCode : numbering.rule;
    const auto values = [&](const QVariant& number) -> QVariantList {
        DrawBillIdOnce(conn, kind.billCode, id, noNumberRuleText(conn, kind.billCode));
        QVariantList v = newHeaderValues(kind, h, ctx, year, period, id, checker);
        v[billNumColumn] = number;
        return v;
    };
    h.billNum = InsertUnderFreeBillNumber(conn, rule, numbering.year, numbering.period, numbering.warehouse,
                                          headerInsert(h), values, nullptr, numbering.drawn);
}

}   // namespace

namespace stock_store_parts {

void writeCheckedDocument(Connection& conn, const StockPolicy& kind, StockDocument& doc, const StockContext& ctx,
                          int year, int period)
{
    if (kind.period == BookingPeriod::Opening)
        openingBookingPeriod(conn, year, period);
    StockHeader& h = doc.header;
    qint64 id = h.id;
    if (kind.beforeSave && id == 0)
        kind.beforeSave(conn, 0, doc);
    if (id == 0) {
        insertHeader(conn, kind, h, ctx, year, period,
                     {kind.billCode, ctx.accYear, ctx.accPeriod, h.warehouse.trimmed(), {}}, QString(), id);
    } else {
        lockChangeable(conn, kind, id);
        if (!h.storedVersion.isEmpty() && storedDocumentVersion(conn, id) != h.storedVersion)
            throw StockRefusal {overtakenBy({StockRefusalReason::Changed, documentChangedText})};
        if (kind.beforeSave)
            kind.beforeSave(conn, id, doc);
        QVariantList v = headerValues(kind, h, ctx, year, period);
        v << id;
        conn.exec(headerUpdate(kind, h), v);
        deleteStockRows(conn, StockRows::Lines, id);
    }
    writeLines(conn, kind, id, doc, ctx);
    if (kind.onSave)
        kind.onSave(conn, id, doc);
    h.id = id;
}

}   // namespace stock_store_parts

void writeGeneratedStockDocument(Connection& conn, const StockPolicy& kind, StockDocument& doc, const StockContext& ctx,
                                 int year, int period, const StockNumbering& numbering,
                                 const GeneratedLineValues& values, const std::function<void(int lines)>& written)
{
    StockHeader& h = doc.header;
    qint64 id = h.id;
    insertHeader(conn, kind, h, ctx, year, period, numbering, h.checker, id);
    try {
        writeLines(conn, kind, id, doc, ctx, written, &values);
    } catch (const LineTooLong& t) {
        // No clerk typed the line: its value too long is the caller's failure.
        throw DbError(DbError::ValueTooLong, kind.takes.words.overflowing(t.line));
    }
    h.id = id;
}

namespace {

// The texts of the generated documents' multi-row inserts, by their columns and rows.
const StatementCache<StatementShape, QString> lineInsertTexts, headerInsertTexts;

QString valueRows(int width, int count)
{
    const QString row = QStringLiteral("(") + QStringList(width, QStringLiteral("?")).join(QStringLiteral(", ")) + u')';
    return QStringList(count, row).join(QStringLiteral(", "));
}

// Whether two kinds write their lines in the same columns but for their direction's quantity,
// money and auxiliary quantity.
bool sameLineColumns(const StockPolicy& a, const StockPolicy& b)
{
    return a.lineColumns == b.lineColumns && a.dueColumn == b.dueColumn && a.outGas == b.outGas
        && auxiliaryCellsStored(a) == auxiliaryCellsStored(b);
}

// The lines of every document of `docs` (kinds of sameLineColumns()) in as few INSERTs as
// linesPerStatement allows: each line in its own kind's columns, NULL in the other direction's.
// Those columns have no default in the template, so the row is the one its own INSERT writes.
// The values are put together before the documents' ids are drawn (the counters are held the
// shorter), and take them in write().
// The columns of the documents' kinds together, and where each kind's are among them.
struct LinesShape
{
    QString columns;
    int width = 0;
    QVector<QVector<int>> places;   // per document, where each of its columns is in `columns`
};

LinesShape linesShapeFrom(const QStringList& kinds)
{
    LinesShape s;
    QStringList columns;
    for (const QString& kind : kinds) {
        QVector<int> at;
        for (const QString& c : kind.split(QStringLiteral(", "))) {
            qsizetype i = columns.indexOf(c);
            if (i < 0) {
                i = columns.size();
                columns << c;
            }
            at << int(i);
        }
        s.places << at;
    }
    s.columns = columns.join(QStringLiteral(", "));
    s.width = int(columns.size());
    return s;
}

// Found once a connection for each sequence of kinds' columns (a transfer's receipt and issue).
const LinesShape& linesShapeOf(const Connection& conn, const QVector<GeneratedStockDocument>& docs)
{
    QStringList kinds;
    for (const GeneratedStockDocument& d : docs)
        kinds << lineInserts(conn, *d.kind).columns;
    static const StatementCache<QStringList, LinesShape, 16> found;
    return found.of(conn, kinds, [&] { return linesShapeFrom(kinds); });
}

class LinesTogether
{
public:
    LinesTogether(const Connection& conn, const QVector<GeneratedStockDocument>& docs, const StockContext& ctx)
        : docs_(docs)
    {
        const LinesShape& shape = linesShapeOf(conn, docs);
        const QVector<QVector<int>>& places = shape.places;
        shape_ = shape.columns;
        width_ = shape.width;
        QVariantList own;
        for (int k = 0; k < docs.size(); ++k) {
            const GeneratedStockDocument& d = docs.at(k);
            for (int i = 0; i < d.doc->lines.size(); ++i) {
                if (statements_.isEmpty() || statements_.last().rows == linesPerStatement)
                    statements_.push_back({});
                Statement& st = statements_.last();
                own.clear();
                appendLineValues(*d.kind, *d.doc, i, 0, ctx, own, &d.values);
                const qsizetype start = st.values.size();
                st.values.resize(start + width_);
                for (int c = 0; c < own.size(); ++c)
                    st.values[start + places.at(k).at(c)] = own.at(c);
                // InOutMainID, the second of a kind's columns.
                st.ids.push_back({int(start + places.at(k).at(1)), k});
                ++st.rows;
            }
        }
    }

    void write(Connection& conn)
    {
        for (Statement& st : statements_) {
            for (const auto& [at, doc] : st.ids)
                st.values[at] = docs_.at(doc).doc->header.id;
            conn.exec(lineInsertTexts.of(conn, {shape_, st.rows},
                                         [&] {
                                             return QStringLiteral("INSERT INTO Gy_InOutSub (") + shape_
                                                 + QStringLiteral(") VALUES ") + valueRows(width_, st.rows);
                                         }),
                      st.values);
        }
    }

private:
    struct Statement
    {
        QVariantList values;
        std::vector<std::pair<int, int>> ids;   // where a document's id goes, and whose
        int rows = 0;
    };
    const QVector<GeneratedStockDocument>& docs_;
    QString shape_;
    int width_ = 0;
    QVector<Statement> statements_;
};

// The lines of documents whose rows are copied from stored rows (GeneratedLinesSource): one
// SELECT a document, each value as appendLineValues() writes it of the line read from its row
// (a text trimmed, a figure 0 where the row holds none), the whole in one INSERT ... SELECT of
// the documents' kinds' columns together. A column no document writes a value in is left out:
// it has no default in the template, and the row is the same.
class CopiedLines
{
public:
    CopiedLines(const Connection& conn, const QVector<GeneratedStockDocument>& docs, const StockContext& ctx)
    {
        const LinesShape& shape = linesShapeOf(conn, docs);
        Key key {shape.columns, {}};
        for (const GeneratedStockDocument& d : docs)
            key.documents << documentKey(d, ctx);
        text_ = &texts().of(conn, key, [&] { return makeText(shape, docs, ctx); });
    }

    void write(Connection& conn, const QVector<GeneratedStockDocument>& docs)
    {
        QVariantList v;
        for (const GeneratedStockDocument& d : docs)
            v << d.doc->header.id << d.linesFrom->key;
        conn.exec(*text_, v);
    }

    // Whether `docs` can be copied so: each with stored rows, none red (a red document negates
    // its figures).
    static bool applies(const QVector<GeneratedStockDocument>& docs)
    {
        return std::all_of(docs.begin(), docs.end(), [](const GeneratedStockDocument& d) {
            return d.linesFrom && d.linesFrom->columns && !d.doc->header.red;
        });
    }

private:
    struct Key
    {
        QString shape;
        QStringList documents;
        bool operator==(const Key&) const = default;
    };
    static const StatementCache<Key, QString, 8>& texts()
    {
        static const StatementCache<Key, QString, 8> kept;
        return kept;
    }

    // How a document's auxiliary cells are written: as its rows hold them (a kind that checks no
    // auxiliary cells), never (the options keep no auxiliary units), or while its row names a unit.
    enum class Auxiliary { AsHeld, None, WhileNamed };
    static Auxiliary auxiliaryOf(const StockPolicy& kind, const StockContext& ctx)
    {
        if (!kind.takes.positionChecks || kind.auxiliaryCells == AuxiliaryCells::Unchecked)
            return Auxiliary::AsHeld;
        return ctx.options.AssiUnit == 1 ? Auxiliary::WhileNamed : Auxiliary::None;
    }

    // What a document's SELECT follows from, as one text.
    static QString documentKey(const GeneratedStockDocument& d, const StockContext& ctx)
    {
        const GeneratedLinesSource& f = *d.linesFrom;
        const ViewLineColumns& c = *f.columns;
        QString k = f.table + u'|' + f.keyColumn + u'|' + f.orderColumn;
        for (const char* column : {c.material, c.area, c.batch, c.grade, c.quantity, c.price, c.amount, c.planPrice,
                                   c.planAmount, c.expiry, c.assiUnit, c.rate1, c.rate2, c.assiQuantity})
            k += u'|' + QLatin1String(column ? column : "");
        const GeneratedLineValues& g = d.values;
        for (const int flag :
             {int(g.area), int(g.batch), int(g.grade), int(g.assiUnit), int(g.plan), int(g.auxiliary),
              int(g.plan == ZeroFigure::Number || ctx.planColumnsShown), int(auxiliaryOf(*d.kind, ctx))})
            k += u'|' + QString::number(flag);
        return k;
    }

    // A row's text column as a code is written: trimmed, an empty one NULL or the empty text.
    static QString code(const char* column, EmptyCode empty)
    {
        const QString held = column ? QStringLiteral("TRIM(s.%1)").arg(QLatin1String(column)) : QStringLiteral("NULL");
        return empty == EmptyCode::Null ? QStringLiteral("NULLIF(%1, '')").arg(held)
                                        : QStringLiteral("COALESCE(%1, '')").arg(held);
    }
    static QString emptyCode(EmptyCode empty)
    {
        return empty == EmptyCode::Null ? QStringLiteral("NULL") : QStringLiteral("''");
    }
    // A row's number column as a figure is written: 0 where it holds none, a 0 NULL or 0.
    static QString number(const char* column)
    {
        return column ? QStringLiteral("COALESCE(s.%1, 0)").arg(QLatin1String(column)) : QStringLiteral("0");
    }
    static QString figure(const char* column, ZeroFigure zero)
    {
        return zero == ZeroFigure::Null ? QStringLiteral("NULLIF(%1, 0)").arg(number(column)) : number(column);
    }
    static QString zeroFigure(ZeroFigure zero)
    {
        return zero == ZeroFigure::Null ? QStringLiteral("NULL") : QStringLiteral("0");
    }

    // The values of a document's lines in its kind's columns (LineInserts), "NULL" for none.
    static QStringList valuesOf(const GeneratedStockDocument& d, const StockContext& ctx)
    {
        const StockPolicy& kind = *d.kind;
        const GeneratedLinesSource& f = *d.linesFrom;
        const ViewLineColumns& c = *f.columns;
        const GeneratedLineValues& g = d.values;
        const bool plan = g.plan == ZeroFigure::Number || ctx.planColumnsShown;
        const QString material = c.material ? QStringLiteral("s.") + QLatin1String(c.material) : QStringLiteral("NULL");
        QStringList v {QStringLiteral("ROW_NUMBER() OVER (ORDER BY s.%1)").arg(f.orderColumn),
                       QStringLiteral("CAST(? AS BIGINT)"),
                       QStringLiteral("COALESCE(TRIM(COALESCE((SELECT TRIM(m.MNumber) FROM Gy_Material m WHERE "
                                      "m.MNumber = %1), %1)), '')")
                           .arg(material),
                       code(c.area, g.area),
                       code(c.batch, g.batch),
                       number(c.price),
                       number(c.amount),
                       plan ? figure(c.planAmount, g.plan) : QStringLiteral("NULL"),
                       number(c.quantity),
                       c.expiry ? QStringLiteral("s.") + QLatin1String(c.expiry) : QStringLiteral("NULL"),
                       plan ? figure(c.planPrice, g.plan) : QStringLiteral("NULL"),
                       code(c.grade, g.grade)};
        for (qsizetype k = 0; k < kind.lineColumns.size(); ++k)
            v << QStringLiteral("NULL");
        if (!kind.dueColumn.isEmpty())
            v << QStringLiteral("NULL");
        if (kind.outGas == OutGasColumn::Stored)
            v << QStringLiteral("NULL");
        if (!auxiliaryCellsStored(kind))
            return v;
        const QStringList held {code(c.assiUnit, g.assiUnit), figure(c.rate1, g.auxiliary),
                                figure(c.rate2, g.auxiliary), figure(c.assiQuantity, g.auxiliary)};
        const QStringList none {emptyCode(g.assiUnit), zeroFigure(g.auxiliary), zeroFigure(g.auxiliary),
                                zeroFigure(g.auxiliary)};
        switch (auxiliaryOf(kind, ctx)) {
        case Auxiliary::AsHeld: v << held; break;
        case Auxiliary::None: v << none; break;
        case Auxiliary::WhileNamed:
            for (int i = 0; i < held.size(); ++i)
                v << QStringLiteral("CASE WHEN %1 IS NULL THEN %2 ELSE %3 END")
                         .arg(code(c.assiUnit, EmptyCode::Null), none.at(i), held.at(i));
            break;
        }
        return v;
    }

    static QString makeText(const LinesShape& shape, const QVector<GeneratedStockDocument>& docs,
                            const StockContext& ctx)
    {
        const QStringList all = shape.columns.split(QStringLiteral(", "));
        QVector<QStringList> rows(docs.size(), QStringList(shape.width, QStringLiteral("NULL")));
        for (int k = 0; k < docs.size(); ++k) {
            const QStringList own = valuesOf(docs.at(k), ctx);
            for (int c = 0; c < own.size(); ++c)
                rows[k][shape.places.at(k).at(c)] = own.at(c);
        }
        QStringList columns;
        QVector<int> written;
        for (int c = 0; c < shape.width; ++c)
            if (std::any_of(rows.begin(), rows.end(),
                            [&](const QStringList& r) { return r.at(c) != QLatin1String("NULL"); })) {
                columns << all.at(c);
                written << c;
            }
        QStringList selects;
        for (int k = 0; k < docs.size(); ++k) {
            QStringList values;
            for (const int c : written)
                values << rows.at(k).at(c);
            const GeneratedLinesSource& f = *docs.at(k).linesFrom;
            selects << QStringLiteral("SELECT %1 FROM %2 s WHERE s.%3 = ?")
                           .arg(values.join(QStringLiteral(", ")), f.table, f.keyColumn);
        }
        return QStringLiteral("INSERT INTO Gy_InOutSub (") + columns.join(QStringLiteral(", ")) + QStringLiteral(") ")
            + selects.join(QStringLiteral(" UNION ALL "));
    }

    const QString* text_ = nullptr;
};

// Each generated document's header values, its id and number set once drawn.
QVector<QVariantList> generatedHeaderValues(const QVector<GeneratedStockDocument>& docs, const StockContext& ctx)
{
    QVector<QVariantList> heads;
    for (const GeneratedStockDocument& d : docs) {
        const StockHeader& h = d.doc->header;
        heads << newHeaderValues(*d.kind, h, ctx, d.year, d.period, 0, h.checker);
    }
    return heads;
}

// The numbering rule each document's number is drawn under, the draws and the numbers drawn.
struct GeneratedNumbers
{
    QStringList rules;
    QVector<BillNumberDraw> draws;
    QStringList numbers;
};

// The numbers first, then the ids, as a document's own save draws them (the one order of locks:
// a number's counter, then the id counter): the rules are read first, without a lock, and the
// id draw locks the rules of the bill type after the numbers' counters.
GeneratedNumbers drawGeneratedIdsAndNumbers(Connection& conn, const QVector<GeneratedStockDocument>& docs)
{
    const int n = int(docs.size());
    QStringList rules, drawFor;
    for (const GeneratedStockDocument& d : docs)
        rules << (d.numbering.rule.isEmpty() ? d.kind->billCode : d.numbering.rule);
    QVector<int> drawn;
    for (int i = 0; i < n; ++i)
        if (docs.at(i).doc->header.id == 0) {
            drawFor << docs.at(i).kind->billCode;
            drawn << i;
        }
    const QHash<QString, BillNumberRule> found = readBillNumberRules(conn, rules);
    QVector<BillNumberDraw> draws;
    for (int i = 0; i < n; ++i) {
        const StockNumbering& s = docs.at(i).numbering;
        const auto rule = found.constFind(rules.at(i).trimmed().toLower());
        draws.push_back({rule == found.cend() ? std::nullopt : std::optional(*rule), s.year, s.period, s.warehouse});
    }
    const QStringList numbers = NextBillNumbers(conn, draws);
    const QVector<qint64> ids = NextBillIds(conn, drawFor, nullptr);
    for (int j = 0; j < drawn.size(); ++j) {
        const StockPolicy& kind = *docs.at(drawn.at(j)).kind;
        if (ids.at(j) == 0)
            throw DbError(DbError::Other, noNumberRuleText(conn, kind.billCode));
        docs.at(drawn.at(j)).doc->header.id = ids.at(j);
    }
    return {rules, draws, numbers};
}

// The headers written under their drawn numbers; a number another document holds already
// writes nothing (see InsertUnderFreeBillNumber), and that header takes the next free one.
void insertGeneratedHeaders(Connection& conn, const QVector<GeneratedStockDocument>& docs, QVector<QVariantList>& heads,
                            const QStringList& rules, const QStringList& numbers)
{
    const int n = int(docs.size());
    const auto headerRow = [&](int i, const QVariant& number) {
        QVariantList& v = heads[i];
        v[idColumn] = docs.at(i).doc->header.id;
        v[billNumColumn] = number;
        return v;
    };
    const auto numberOf = [&](int i) { return numbers.at(i).isEmpty() ? QVariant() : QVariant(numbers.at(i)); };
    const QString& passOver = passOverTakenNumber();
    QVector<bool> stored(n, false);
    const bool oneInsert = n > 1 && std::all_of(docs.begin(), docs.end(), [](const GeneratedStockDocument& d) {
                               return d.doc->header.extra.isEmpty();
                           });
    if (oneInsert) {
        QVariantList v;
        for (int i = 0; i < n; ++i)
            v += headerRow(i, numberOf(i));
        const QString& insert = headerInsertTexts.of(conn, {QStringLiteral("Gy_InOutMain"), n}, [&] {
            return headerInsert(docs.first().doc->header) + QStringLiteral(", ") + valueRows(headerWidth, n - 1)
                + passOver + QStringLiteral(" RETURNING InOutMainID");
        });
        for (const Row& r : conn.query(insert, v))
            for (int i = 0; i < n; ++i)
                if (docs.at(i).doc->header.id == r.toInt64(0))
                    stored[i] = true;
    } else {
        for (int i = 0; i < n; ++i) {
            const QString insert = headerInsert(docs.at(i).doc->header);
            stored[i] = conn.exec(numbers.at(i).isEmpty() ? insert : insert + passOver, headerRow(i, numberOf(i))) != 0;
        }
    }
    for (int i = 0; i < n; ++i) {
        StockHeader& h = docs.at(i).doc->header;
        if (stored.at(i)) {
            h.billNum = numbers.at(i);
            continue;
        }
        const StockNumbering& s = docs.at(i).numbering;
        h.billNum = InsertUnderFreeBillNumber(conn, rules.at(i), s.year, s.period, s.warehouse, headerInsert(h),
                                              [&](const QVariant& number) { return headerRow(i, number); });
    }
}

}   // namespace

void writeGeneratedStockDocuments(Connection& conn, const QVector<GeneratedStockDocument>& docs,
                                  const StockContext& ctx)
{
    const int n = int(docs.size());
    if (n == 0)
        return;
    // The lines' values are made while no counter is locked; then the ids with the rules, then
    // each number.
    const bool together = n > 1 && std::all_of(docs.begin(), docs.end(), [&](const GeneratedStockDocument& d) {
                              return sameLineColumns(*d.kind, *docs.first().kind);
                          });
    const bool copied = together && CopiedLines::applies(docs);
    std::optional<LinesTogether> lines;
    std::optional<CopiedLines> copies;
    if (copied)
        copies.emplace(conn, docs, ctx);
    else if (together)
        lines.emplace(conn, docs, ctx);
    QVector<QVariantList> heads = generatedHeaderValues(docs, ctx);
    const GeneratedNumbers drawn = drawGeneratedIdsAndNumbers(conn, docs);
    insertGeneratedHeaders(conn, docs, heads, drawn.rules, drawn.numbers);

    if (copied) {
        copies->write(conn, docs);
        return;
    }
    if (together) {
        lines->write(conn);
        return;
    }
    for (const GeneratedStockDocument& d : docs) {
        try {
            writeLines(conn, *d.kind, d.doc->header.id, *d.doc, ctx, {}, &d.values);
        } catch (const LineTooLong& t) {
            throw DbError(DbError::ValueTooLong, d.kind->takes.words.overflowing(t.line));
        }
    }
}

int writeGeneratedStockDocumentsBy(Connection& conn, const QVector<GeneratedStockDocument>& docs,
                                   const std::function<int(const QVariantList& numbers)>& write)
{
    GeneratedNumbers drawn = drawGeneratedIdsAndNumbers(conn, docs);
    QStringList codes;
    for (const GeneratedStockDocument& d : docs)
        codes << d.kind->billCode;
    const int written =
        WriteUnderFreeBillNumbers(conn, QStringLiteral("Gy_InOutMain"), codes, drawn.draws, drawn.numbers, write);
    for (int i = 0; i < docs.size(); ++i)
        docs.at(i).doc->header.billNum = drawn.numbers.at(i);
    return written;
}

}   // namespace qorv
