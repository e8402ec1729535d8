#pragma once

// The link of a document to the source document it is made from (a receipt notice from a
// purchase order, a purchase receipt from a receipt notice, a return notice from a receipt
// notice ...): per link kind where the source keeps its lines, what each line announces and
// which of its columns the documents made from it fill, on saving and on auditing.
//
// The writer of the later document takes its quantities from the source inside its own
// transaction through SourceLines: the source's header is locked and tested (a source
// unaudited meanwhile gives nothing), its lines are locked in line order, and a quantity is
// spread over the lines of its material up to what each still lacks; more than that is
// refused, so two workstations taking the last open quantity of one line at once get it
// once. Giving back (a delete, a document written over, an unaudit) empties the lines the
// other way round.
//
//   qorv::SourceLines order(conn, noticeFromOrder(), orderId);          // in the writer's transaction
//   if (!order.open()) refuse(order.kind().closedMessage);
//   if (!order.spread("M1", qorv::SourceLines::Saved, 5, true)) refuse(tooMuch);
//   order.flush();                                                      // one statement per 300 lines
//
// The fill of a new document reads the source's open lines through openSourceLines().
// Table and column names are the suite's own identifiers; every value is bound.

#include <QHash>
#include <QString>
#include <QStringList>
#include <QVarLengthArray>
#include <QVector>

#include <functional>

namespace qorv {

class Connection;

// Quantities of a source line closer than this count as equal: what is left over after filling
// up to a line's room, and what a line still lacks.
inline constexpr double sourceQuantityTolerance = 1e-9;
class Row;

struct LinkKind
{
    QString header;           // the source's header table
    QString lines;            // its line table
    QString idColumn;         // the header's id, in both tables
    QString lineColumn;       // the line's id within the source
    QString materialColumn;   // the line's material
    // SQL over the line table: what a line announces, without sign, in the unit the documents
    // made from the source count in.
    QString announced;
    // What saved later documents took (stored without sign); empty for a source later documents
    // only name and take nothing from: its fill offers what each line announces (no SourceLines
    // of such a kind).
    QString savedColumn;
    QString receivedColumn {};   // what audited later documents took; empty when none is kept
    double receivedSign = 1;     // the stored sign of receivedColumn (-1: stored negative)
    // The source header's condition for documents to be made from it (SQL over the header,
    // e.g. audited and not frozen); empty: none. Tested on the locked header when taking.
    QString openCondition;
    QString closedMessage;   // the refusal while the condition does not hold
    // Which taken column makes a line's open quantity in the fill: received (true) or saved.
    bool openAgainstReceived = false;
    // `announced` as SQL over the fill's view, for a view that carries the columns it reads
    // (under the view's names) and the taken column (under the line table's): the fill then
    // reads the view alone. Empty: the fill reads each line again by its key for it.
    QString viewAnnounced {};
};

// The source lines of one source document, locked until the transaction ends (all at once,
// in line order, so that transactions on one source queue up instead of deadlocking).
// Changes are made in memory and written by flush().
class SourceLines
{
public:
    enum Column { Saved, Received };

    // A source id of 0 is no source: nothing is read, held or written.
    SourceLines(Connection& conn, const LinkKind& kind, qint64 sourceId);
    // The same for a source whose header the caller locked already in its transaction and found
    // open or not (`headerOpen`): only the lines are read and locked.
    SourceLines(Connection& conn, const LinkKind& kind, qint64 sourceId, bool headerOpen);

    const LinkKind& kind() const { return kind_; }
    qint64 sourceId() const { return id_; }
    // The source exists and its header meets the kind's open condition.
    bool open() const { return open_; }

    // Whether the source has lines of `material`. Codes are compared as the stock compares them:
    // trimmed and without regard to letter case, so that a line coded "a" or " A " takes from
    // the source's line of "A" as a line coded "A" does.
    bool holds(const QString& material) const { return id_ != 0 && byMaterial_.contains(codeKey(material)); }

    // Changes the column of the lines of `material` (compared as holds() compares) by
    // `quantity` (without sign; negative gives back). The lines are filled in line order up to
    // what each announces, and emptied the other way round. With `limit`, more than the lines
    // still lack refuses (false, nothing changed); without it the rest goes to the last line
    // filled. A material the source does not hold changes nothing.
    bool spread(const QString& material, Column column, double quantity, bool limit);

    // The line of `material` a later document's line was made from: `named` when that line
    // holds the material, else the first line that does; 0 when none does.
    qint64 lineOf(const QString& material, qint64 named) const;

    // What the lines of `material` still lack in `column` (0 when it holds none).
    double lacking(const QString& material, Column column) const;

    // Writes the changed lines, up to 300 of them in one statement.
    void flush();

private:
    struct Line
    {
        qint64 sub;
        QString material;
        double announced;
        double saved;
        double received;
        bool changed;
        int nextOfMaterial;   // the next line of the material, -1 after the last
    };
    struct OfMaterial
    {
        int first = -1;
        int last = -1;
    };

    // A code as the lines are found by: trimmed, letter case folded.
    static QString codeKey(const QString& material) { return material.trimmed().toLower(); }
    void readLines(const QString& sql);
    QVarLengthArray<int, 8> linesOf(const QString& material) const;
    double taken(int line, Column column) const;

    Connection& conn_;
    const LinkKind& kind_;
    qint64 id_;
    bool open_ = false;
    QVector<Line> lines_;
    bool savedChanged_ = false;
    bool receivedChanged_ = false;
    QHash<QString, OfMaterial> byMaterial_;
};

// A line of a source for the fill of a new document: the stored line row (all columns of
// `view`) and what it still lacks, without sign (0: nothing, the line is not to be filled).
struct OpenSourceLine
{
    const Row& row;
    double open;
};

// The lines of source `sourceId` as `view` shows them (one row per line with the header's
// columns, ordered by the kind's line column), each handed to `onLine` with what its announced
// quantity exceeds the kind's open column by. `view` names the kind's id and line columns as
// the line table does. The rows are handed on as they are read: `onLine` runs no statement on
// the connection. `columns`: the view's columns to read, all when empty; a row holds them at
// their positions in `columns`. Returns the number of rows read.
int openSourceLines(Connection& conn, const LinkKind& kind, const QString& view, qint64 sourceId,
                    const std::function<void(const OpenSourceLine&)>& onLine, const QStringList& columns = {});

// The source chooser's number completion: the id of the source with number `number` (column
// `numberColumn` of the kind's header) that meets the open condition and `extraCondition`
// (SQL over the header, bound to `extraParams`), or 0.
qint64 findOpenSource(Connection& conn, const LinkKind& kind, const QString& numberColumn, const QString& number,
                      const QString& extraCondition = {}, const QVariantList& extraParams = {});

}   // namespace qorv
