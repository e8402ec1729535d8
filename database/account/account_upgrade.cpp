#include "database/account/account_upgrade.h"

#include "database/account/account_template.h"
#include "database/server/operator_grants.h"
#include "database/server/session_functions.h"
#include "database/account/template_modules.h"
#include "platform/db/connection.h"
#include "platform/db/engine_sql.h"
#include "platform/db/retry.h"
#include "platform/db/schema.h"
#include "platform/db/text_index.h"
#include "platform/db/transaction.h"

#include <QHash>
#include <QSet>

#include <optional>

namespace qorv::account {

const QVector<UpgradePolicy>& upgradePolicies()
{
    static const QVector<UpgradePolicy> list = {
        // The section a document belongs to is the template's to say.
        {"xt_BillDesign", {}, {"system_code"}},
        // The entry designer places a header box and sets its tab order, the header items
        // picker shows or hides it; what it holds, checks and looks up is the template's.
        {"Xt_text_input", {}, {"TextTop", "TextLeft", "TextWidth", "TextHeight", "TabIndex", "Visible"}, true},
        // A clerk sets a column's width, order and hidden state; the designer the grid's place.
        {"xt_grid", {}, {"ColId", "ColWidth", "ColHidden", "GridHeight", "GridWidth", "GridTop", "GridLeft"}, true},
        {"xt_combolist"},
        {"xt_tyhelp"},
        {"Xt_BillTextPrint", {"text_group_code", "PrintTextCode"}},
        {"Xt_BillGridPrint", {"Grid_Code", "PrintGridCode"}},
        // The page setup dialog stores everything but the report's name.
        {"Xt_Dybbcs", {}, {"bbmc"}},
        // The options are set by the windows that set them (options_guards.h): a new item of
        // the template comes with the owner's login.
        {"Gy_AccInformation", {}, {}, false, true},
    };
    return list;
}

namespace {

// The columns whose type the template changed since account sets were first made, with the
// reason: an account set made before gets the template's type at its next upgrade.
const QVector<QPair<const char*, const char*>>& retypedColumns()
{
    static const QVector<QPair<const char*, const char*>> list = {
        // A delivery note's or sales return's currency is a currency's code, a text ("RMB").
        {"Xs_ConsignBillMain", "foreigncurrcode"},
    };
    return list;
}

std::optional<Table> templateTable(const QString& name)
{
    for (const TemplateModule& m : templateModules())
        if (m.tables)
            for (const Table& t : m.tables())
                if (t.name().compare(name, Qt::CaseInsensitive) == 0)
                    return t;
    return std::nullopt;
}

// Values of the first `n` columns of a row as one text; `folded` compares texts without regard
// to case, as keys do on both engines. A number reads the same whichever engine stored it.
QString valuesText(const Row& row, int first, int n, bool folded)
{
    QStringList parts;
    for (int i = first; i < first + n; ++i) {
        const QVariant v = row.value(i);
        if (v.isNull()) {
            parts << QStringLiteral("\x01");
            continue;
        }
        bool number = false;
        const double d = v.toDouble(&number);
        const QString text = v.typeId() != QMetaType::QString && number ? QString::number(d, 'g', 15) : v.toString();
        parts << (folded ? text.toLower() : text);
    }
    return parts.join(QChar(0x1f));
}

class TableUpgrade
{
public:
    TableUpgrade(Connection& conn, Connection& source, const UpgradePolicy& policy, const Table& t)
        : conn_(conn), source_(source), policy_(policy), table_(t)
    { }

    void run(UpgradeCount& count)
    {
        if (!conn_.tableExists(table_.name()) || !chooseColumns())
            return;
        readHeld();
        const RecordSet rows =
            source_.query(QStringLiteral("SELECT %1 FROM %2").arg(columns_.join(QStringLiteral(", ")), table_.name()));
        for (const Row& r : rows) {
            const auto held = held_.constFind(valuesText(r, 0, int(key_.size()), true));
            if (held == held_.constEnd()) {
                if (mayAdd(r)) {
                    insert(r);
                    ++count.added;
                }
            } else if (!refreshed_.isEmpty()
                       && *held != valuesText(r, int(key_.size()), int(refreshed_.size()), false)) {
                refresh(r);
                ++count.refreshed;
            }
        }
    }

private:
    // The key, then the refreshed columns, then the rest: the columns of the template's table
    // that the account set's table has too (an older table may lack newer ones), without the
    // identity column, which numbers added rows itself. False when the key is not among them.
    bool chooseColumns()
    {
        const QStringList present =
            conn_.query(QStringLiteral("SELECT * FROM %1 WHERE 1 = 0").arg(table_.name())).columns();
        key_ = table_.primaryKeyColumns().isEmpty() && !table_.uniqueKeys().isEmpty() ? table_.uniqueKeys().first()
                                                                                      : table_.primaryKeyColumns();
        QStringList rest;
        for (const ColumnDef& c : table_.columns()) {
            if (c.type == ColumnType::Identity || !present.contains(c.name, Qt::CaseInsensitive)
                || key_.contains(c.name, Qt::CaseInsensitive))
                continue;
            const bool listed = policy_.refreshed.contains(c.name, Qt::CaseInsensitive);
            if (listed != policy_.refreshAllBut)
                refreshed_ << c.name;
            else
                rest << c.name;
        }
        for (const QString& k : key_)
            if (!present.contains(k, Qt::CaseInsensitive))
                return false;
        columns_ = key_ + refreshed_ + rest;
        return !key_.isEmpty();
    }

    // The document (the first key column) and the print type (the group's key columns) of a row.
    QString documentOf(const Row& r) const { return valuesText(r, 0, 1, true); }
    QString printTypeOf(const Row& r) const
    {
        QStringList parts;
        for (const QString& g : policy_.group)
            parts << valuesText(r, int(key_.indexOf(g)), 1, true);
        return parts.join(QChar(0x1e));
    }

    void readHeld()
    {
        const int k = int(key_.size());
        const QStringList read = key_ + refreshed_;
        conn_.eachRow(QStringLiteral("SELECT %1 FROM %2").arg(read.join(QStringLiteral(", ")), table_.name()), {},
                      [&](const Row& r) {
                          held_.insert(valuesText(r, 0, k, true), valuesText(r, k, int(refreshed_.size()), false));
                          if (!policy_.group.isEmpty()) {
                              documents_.insert(documentOf(r));
                              printTypes_.insert(printTypeOf(r));
                          }
                      });
    }

    // A row of a print type: added where the print type is held, or the document has none.
    bool mayAdd(const Row& r) const
    {
        if (policy_.group.isEmpty())
            return true;
        return printTypes_.contains(printTypeOf(r)) || !documents_.contains(documentOf(r));
    }

    void insert(const Row& r)
    {
        QVariantList values;
        for (int i = 0; i < columns_.size(); ++i)
            values << r.value(i);
        conn_.exec(QStringLiteral("INSERT INTO %1 (%2) VALUES (%3)")
                       .arg(table_.name(), columns_.join(QStringLiteral(", ")),
                            QStringList(columns_.size(), QStringLiteral("?")).join(QStringLiteral(", "))),
                   values);
    }

    void refresh(const Row& r)
    {
        QStringList sets;
        QVariantList values;
        for (int i = 0; i < refreshed_.size(); ++i) {
            sets << refreshed_.at(i) + QStringLiteral(" = ?");
            values << r.value(int(key_.size()) + i);
        }
        QStringList where;
        for (int i = 0; i < key_.size(); ++i) {
            where << key_.at(i) + QStringLiteral(" = ?");
            values << r.value(i);
        }
        conn_.exec(QStringLiteral("UPDATE %1 SET %2 WHERE %3")
                       .arg(table_.name(), sets.join(QStringLiteral(", ")), where.join(QStringLiteral(" AND "))),
                   values);
    }

    Connection& conn_;
    Connection& source_;
    const UpgradePolicy& policy_;
    const Table& table_;
    QStringList key_;
    QStringList refreshed_;
    QStringList columns_;
    QHash<QString, QString> held_;   // key -> refreshed columns
    QSet<QString> documents_;        // first key column of every held row (print tables)
    QSet<QString> printTypes_;       // the print type of every held row
};

// The template's views whose statement differs from the one the account set was made with
// (the schema catalogue keeps it), made again from the template's; a view the set lacks is
// made. Only those: a view that another view reads could not be dropped on PostgreSQL, and the
// others are as the template makes them.
int refreshChangedViews(Connection& conn)
{
    QHash<QString, QString> stored;
    for (const CatalogueEntry& e : catalogue(conn))
        if (e.kind == QLatin1String("view"))
            stored.insert(e.name.toLower(), viewSql(e));
    int n = 0;
    for (const TemplateModule& m : templateModules()) {
        if (!m.views)
            continue;
        for (const ViewDef& v : m.views()) {
            const auto held = stored.constFind(v.name.toLower());
            const bool made = conn.tableExists(v.name);
            if (held != stored.constEnd() && *held == v.sql && made)
                continue;
            if (made)
                conn.exec(QStringLiteral("DROP VIEW %1").arg(v.name));
            conn.exec(QStringLiteral("DELETE FROM qorv_schema WHERE lower(name) = lower(?)"), {v.name});
            createView(conn, v.name, v.sql);
            ++n;
        }
    }
    return n;
}

// A grid column a clerk left at the width the template gave it (its width still its default
// width) takes the width the template gives it now, so that a name or a date the template has
// since made room for is not cut; a width the clerk dragged stays. Run before the rows are
// refreshed, which bring the default width to the template's.
void widenUntouchedColumns(Connection& conn, Connection& source)
{
    QHash<QString, double> untouched;
    for (const Row& r : conn.query(QStringLiteral("SELECT Grid_Code, ColIndex, DefaultColWidth FROM xt_grid "
                                                  "WHERE DefaultColWidth IS NOT NULL AND ColWidth = DefaultColWidth")))
        untouched.insert(valuesText(r, 0, 2, true), r.toDouble(QStringLiteral("DefaultColWidth")));
    for (const Row& r : source.query(QStringLiteral("SELECT Grid_Code, ColIndex, ColWidth FROM xt_grid "
                                                    "WHERE ColWidth IS NOT NULL AND ColWidth = DefaultColWidth"))) {
        const auto held = untouched.constFind(valuesText(r, 0, 2, true));
        const double width = r.toDouble(QStringLiteral("ColWidth"));
        if (held != untouched.constEnd() && *held != width)
            conn.exec(QStringLiteral("UPDATE xt_grid SET ColWidth = ?, DefaultColWidth = ? WHERE Grid_Code = ? AND "
                                     "ColIndex = ? AND ColWidth = DefaultColWidth"),
                      {width, width, r.value(0), r.value(1)});
    }
}

// A page setup still at the left margin every older template gave it (the table's default)
// takes the template's margin where the template now sets another; a margin the clerk set stays.
void moveUntouchedMargins(Connection& conn, Connection& source)
{
    const std::optional<Table> setups = templateTable(QStringLiteral("Xt_Dybbcs"));
    const ColumnDef* margin = setups ? setups->findColumn(QStringLiteral("bbzbj")) : nullptr;
    if (!margin || !margin->defaultValue.isValid())
        return;
    const QVariant older = margin->defaultValue;
    for (const Row& r : source.query(QStringLiteral("SELECT bbbm, bbzbj FROM Xt_Dybbcs WHERE bbzbj <> ?"), {older}))
        conn.exec(QStringLiteral("UPDATE Xt_Dybbcs SET bbzbj = ? WHERE bbbm = ? AND bbzbj = ?"),
                  {r.value(1), r.value(0), older});
}

// A print layout's title still where every older template placed it (4200 twips from the left
// margin, whatever its width and the page) is left unplaced, as the template's are now, so that
// its print centres it between the page's margins; a place the print designer gave it stays.
void centreUntouchedTitles(Connection& conn, Connection& source)
{
    constexpr double kOlderTitleLeft = 4200;
    for (const Row& r : source.query(QStringLiteral("SELECT DISTINCT Grid_Code, PrintGridCode FROM Xt_BillGridPrint "
                                                    "WHERE BillTitleLeft IS NULL")))
        conn.exec(QStringLiteral("UPDATE Xt_BillGridPrint SET BillTitleLeft = NULL WHERE Grid_Code = ? AND "
                                 "PrintGridCode = ? AND BillTitleLeft = ?"),
                  {r.value(0), r.value(1), kOlderTitleLeft});
}

// Header-box groups whose name an older template spelt otherwise: their rows, with what a clerk
// set in them, take the name the windows read, unless rows of that name are there already.
void renameTextGroups(Connection& conn)
{
    static const std::pair<const char*, const char*> renamed[] = {
        {"Balance_KF_MateInQuery", "KF_BalanceMateInQuery"},
    };
    for (const auto& [older, name] : renamed)
        conn.exec(
            QStringLiteral("UPDATE Xt_text_input SET Text_Group_Code = ? WHERE Text_Group_Code = ? AND NOT EXISTS "
                           "(SELECT 1 FROM Xt_text_input n WHERE n.Text_Group_Code = ?)"),
            {QString::fromLatin1(name), QString::fromLatin1(older), QString::fromLatin1(name)});
}

}   // namespace

namespace {

// Whether the account set records a version older than the template's; false where it records
// none (no table of it). A step of every login.
bool olderThanTemplate(Connection& conn)
{
    const std::optional<QVariant> version = scalarOfTable(
        conn, QStringLiteral("qorv_template"), QStringLiteral("SELECT MAX(TemplateVersion) FROM qorv_template"));
    return version && version->toInt() < kTemplateVersion;
}

}   // namespace

UpgradeCount upgradeAccountSet(Connection& conn)
{
    if (!olderThanTemplate(conn))
        return {};
    Connection source = Connection::openSqliteFile(QStringLiteral(":memory:"), true);
    TemplateOptions options;
    options.operatorPassword.clear();   // the template's rows are read, never its operator
    buildAccountTemplate(source, options);
    const bool owner = mayChangeSchema(conn);
    // The tables made again where their keys changed (SQLite), while other tables refer to them.
    const std::optional<ForeignKeysUnenforced> unenforced =
        owner ? std::make_optional<ForeignKeysUnenforced>(conn) : std::nullopt;
    return withRetry(conn, [&] {
        Transaction tx(conn);
        conn.lockName(QStringLiteral("qorv_template upgrade"));
        UpgradeCount count;
        if (storedTemplateVersion(conn) >= kTemplateVersion)
            return count;
        renameTextGroups(conn);
        widenUntouchedColumns(conn, source);
        moveUntouchedMargins(conn, source);
        centreUntouchedTitles(conn, source);
        for (const UpgradePolicy& p : upgradePolicies())
            if (owner || !p.ownersRows)
                if (const std::optional<Table> t = templateTable(QString::fromLatin1(p.table)))
                    TableUpgrade(conn, source, p, *t).run(count);
        sizeEmptyPrintSurfaces(conn);
        placeUnplacedDocumentGrids(conn);
        if (!owner) {
            // Not the owner's login: the rows are done, the rest and the version wait for it.
            count.schemaLeft = true;
            tx.commit();
            return count;
        }
        // The views a column's change dropped are made again below, as views the set lacks.
        for (const auto& [table, column] : retypedColumns())
            if (const std::optional<Table> t = templateTable(QString::fromLatin1(table)))
                retypeColumn(conn, *t, QString::fromLatin1(column));
        // Every table as a new account set has it, in the template's order (a table before
        // those that refer to it).
        for (const TemplateModule& m : templateModules())
            if (m.tables)
                for (const Table& t : m.tables()) {
                    const TableUpgradeResult r = upgradeTable(conn, t);
                    count.tables += r.created ? 1 : 0;
                    count.columns += r.columns;
                    count.keys += r.keys;
                    count.indexes += r.indexes;
                    count.keysLeft += r.left;
                }
        count.views = refreshChangedViews(conn);
        // The text indexes made before they merged their segments early (SQLite).
        compactTextIndexes(conn);
        // The session table and the server's functions, made again where their version differs.
        server::ensureLoginSessionTable(conn);
        // A view or table made again has lost what the operators' logins were granted on it.
        if (count.views > 0 || count.tables > 0 || count.columns > 0)
            server::reapplyAccountSetGrants(conn);
        conn.exec("INSERT INTO qorv_template (TemplateVersion, BuiltAt) VALUES (?, ?)",
                  {kTemplateVersion, conn.serverNow()});
        tx.commit();
        return count;
    });
}

}   // namespace qorv::account
