#include "common/forms/lookup/lookup_service.h"

#include "platform/compat/text_routines.h"
#include "common/forms/layout/header_box_panel.h"
#include "platform/db/connection.h"
#include "platform/db/names.h"
#include "platform/db/text_index.h"
#include "platform/dialogs/dialogs.h"
#include "platform/grid/grid.h"

#include <QAction>
#include <QCheckBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QHash>
#include <QMutex>
#include <QRegularExpression>
#include <QTimer>
#include <QToolBar>
#include <QVBoxLayout>

#include <algorithm>
#include <cmath>
#include <stdexcept>

namespace qorv {

namespace {

// A marked row of a lookup that picks several rows.
const QString kMark = QStringLiteral("\u221A");

const QString kMaterialHelp = QStringLiteral("KF_MaterialHelpEndQu");

int px(int twips) { return int(std::lround(twips / 15.0)); }

}   // namespace

LookupProfile LookupProfile::forLibrary(Library library)
{
    LookupProfile p;
    const LibraryProfile& lp = LibraryProfile::of(library);
    p.messageTitle = lp.messageTitle;
    p.helpFile = lp.helpFile;
    switch (library) {
    case Library::Rootvale: break;
    case Library::Ordervale:
        p.materialExtra = true;
        p.comboBlank = QString();
        p.calendar = CalendarOptions::forBuild(CalendarBuild::Business);
        break;
    case Library::Stockvale:
        p.quietErrors = true;
        p.calendar = CalendarOptions::forBuild(CalendarBuild::Warehouse);
        break;
    case Library::Millvale: p.calendar = CalendarOptions::forBuild(CalendarBuild::Production); break;
    case Library::Ledgervale: p.calendar = CalendarOptions::forBuild(CalendarBuild::Finance); break;
    case Library::Buyvale:
        p.applyOverride = false;
        p.quietErrors = true;
        p.calendar = CalendarOptions::forBuild(CalendarBuild::Purchasing);
        break;
    case Library::Keepdesk:
        p.buttons = false;
        p.toolbar = true;
        p.showAllBox = true;
        p.headerSorts = false;
        p.applyOverride = false;
        p.hasCalendar = false;
        p.loadError = QStringLiteral("此字段编码参照调入时出现异常!");
        break;
    case Library::Gatevale:
        p.buttons = false;
        p.toolbar = true;
        p.blurBox = false;
        p.headerSorts = false;
        p.applyOverride = false;
        p.hasCalendar = false;
        p.namePrefixOnly = true;
        p.prompt = QStringLiteral("输入编码或名称:");
        break;
    }
    return p;
}

LookupProfile LookupProfile::of(const LibraryFrame& frame)
{
    LookupProfile p = forLibrary(frame.profile().library);
    p.helpFile = frame.helpFile();
    return p;
}

LookupContext LookupContext::of(const LibraryFrame& frame)
{
    LookupContext c;
    c.rowLimit = frame.login().RecCountOption;
    c.numbers = frame.numbers();
    c.operatorCode = frame.login().OperatorCode;
    if (frame.login().LoginDate.isValid())
        c.loginDate = frame.login().LoginDate;
    return c;
}

namespace {

// bindLookupQuery writing `seedSlot` for each "@".
BoundQuery bindMarkers(const QString& storedSql, const QString& seed, const QString& condition,
                       const QString& conditionMarker, const std::optional<QString>& operatorCode,
                       const QString& seedSlot)
{
    BoundQuery q;
    q.sql.reserve(storedSql.size());
    for (int i = 0; i < storedSql.size(); ++i) {
        if (!conditionMarker.isEmpty() && QStringView(storedSql).mid(i).startsWith(conditionMarker)) {
            q.sql += QLatin1Char('?');
            q.params.append(condition.trimmed());
            i += int(conditionMarker.size()) - 1;
        } else if (storedSql.at(i) == QLatin1Char('@')) {
            q.sql += seedSlot;
            q.params.append(seed.trimmed() + QLatin1Char('%'));
        } else if (operatorCode && storedSql.at(i) == QLatin1Char('$')) {
            q.sql += QLatin1Char('?');
            q.params.append(operatorCode->trimmed());
        } else {
            q.sql += storedSql.at(i);
        }
    }
    return q;
}

// Rows matching the typed text from which a lookup reads its list in the list's order: so many
// rows start with it that the first rows of the row limit lie close together in that order,
// where taking every match from the code and name indexes and ordering them costs more (on
// 100,000 materials both ways take about as long at some 4,000 matches).
constexpr int kOrderedWalk = 4000;

// The statement without its closing ORDER BY (none inside parentheses after it); empty when it
// has none.
QString withoutClosingOrder(const QString& sql)
{
    static const QRegularExpression order(QStringLiteral("\\s+order\\s+by\\s+[^()']*$"),
                                          QRegularExpression::CaseInsensitiveOption);
    const QRegularExpressionMatch m = order.match(sql);
    return m.hasMatch() ? sql.left(m.capturedStart()) : QString();
}

}   // namespace

BoundQuery bindLookupQuery(const QString& storedSql, const QString& seed, const QString& condition,
                           const QString& conditionMarker, const std::optional<QString>& operatorCode)
{
    return bindMarkers(storedSql, seed, condition, conditionMarker, operatorCode, QStringLiteral("?"));
}

BoundQuery listLookupQuery(Connection& conn, const QString& storedSql, const QString& seed, const QString& condition,
                           int rowLimit, const QString& conditionMarker, const std::optional<QString>& operatorCode)
{
    const BoundQuery q = bindLookupQuery(storedSql, seed, condition, conditionMarker, operatorCode);
    if (!conn.isSqlite() || rowLimit <= 0 || seed.trimmed().isEmpty() || !storedSql.contains(QLatin1Char('@')))
        return q;
    const QString unordered = withoutClosingOrder(q.sql);
    if (unordered.isEmpty())
        return q;
    try {
        const int matches = conn.scalar(QStringLiteral("SELECT COUNT(*) FROM (SELECT 1 FROM (%1) q LIMIT %2) n")
                                            .arg(unordered)
                                            .arg(kOrderedWalk),
                                        q.params)
                                .toInt();
        if (matches < kOrderedWalk)
            return q;
    } catch (const DbError&) {
        return q;   // the list's own run tells what is wrong
    }
    // A pattern that is an expression is one no index serves: SQLite reads the list in its order.
    return bindMarkers(storedSql, seed, condition, conditionMarker, operatorCode, QStringLiteral("(? || '')"));
}

// ------------------------------------------------------------------ XT_TybmczFrm

XT_TybmczFrm::XT_TybmczFrm(Connection& conn, const LookupProfile& profile, const LookupContext& context,
                           const LookupRequest& request, QWidget* parent)
    : QDialog(parent), m_conn(conn), m_profile(profile), m_context(context), m_request(request)
{
    setObjectName(QStringLiteral("XT_TybmczFrm"));
    setWindowTitle(QStringLiteral("通用编码参照表"));
    setWindowFlags(Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint);
    resize(px(profile.clientTwips.width()), px(profile.clientTwips.height()));

    m_toolbar = new QToolBar(this);
    m_toolbar->setObjectName(QStringLiteral("Toolbar1"));
    const QList<QPair<QString, QString>> keys = {{QStringLiteral("  确定  "), QStringLiteral("qd")},
                                                 {QStringLiteral("  编辑  "), QStringLiteral("bj")},
                                                 {QStringLiteral("查询 "), QStringLiteral("cx")},
                                                 {QStringLiteral("全部显示"), QStringLiteral("sx")},
                                                 {QStringLiteral("退出"), QStringLiteral("tc")}};
    for (const auto& k : keys) {
        QAction* a = m_toolbar->addAction(k.first);
        a->setObjectName(k.second);
        connect(a, &QAction::triggered, this, [this, key = k.second] { onToolbar(key); });
    }
    m_toolbar->setVisible(profile.toolbar);

    m_label = new QLabel(profile.prompt, this);
    m_label->setObjectName(QStringLiteral("Label1"));
    m_codeText = new QLineEdit(this);
    m_codeText->setObjectName(QStringLiteral("CodeText"));
    m_blur = new QCheckBox(QStringLiteral("模糊定位"), this);
    m_blur->setObjectName(QStringLiteral("Chk_Blur"));
    m_blur->setVisible(profile.blurBox);
    m_all = new QCheckBox(QStringLiteral("显示所有组合"), this);
    m_all->setObjectName(QStringLiteral("Chk_All"));
    m_all->setVisible(profile.showAllBox);
    m_next = new QPushButton(QStringLiteral("下一个"), this);
    m_next->setObjectName(QStringLiteral("Command5"));
    m_ok = new QPushButton(QStringLiteral("确定"), this);
    m_ok->setObjectName(QStringLiteral("Command1"));
    m_cancel = new QPushButton(QStringLiteral("取消"), this);
    m_cancel->setObjectName(QStringLiteral("Command2"));
    for (QPushButton* b : {m_next, m_ok, m_cancel}) {
        b->setAutoDefault(false);
        b->setDefault(false);
        b->setVisible(profile.buttons);
    }
    m_grid = new Grid(this);
    m_grid->setObjectName(QStringLiteral("CzxsGrid"));
    m_grid->setSelectionMode(Grid::SelectionByRow);

    auto* top = new QHBoxLayout;
    top->addWidget(m_label);
    top->addWidget(m_codeText, 1);
    top->addWidget(m_blur);
    top->addWidget(m_next);
    top->addWidget(m_all);
    auto* buttons = new QVBoxLayout;
    buttons->addWidget(m_ok);
    buttons->addWidget(m_cancel);
    top->addLayout(buttons);
    auto* main = new QVBoxLayout(this);
    main->setMenuBar(m_toolbar);
    main->addLayout(top);
    main->addWidget(m_grid, 1);

    connect(m_codeText, &QLineEdit::textChanged, this, [this] { LocateRow(m_grid->fixedRows()); });
    connect(m_next, &QPushButton::clicked, this, [this] { LocateRow(m_grid->row() + 1); });
    connect(m_ok, &QPushButton::clicked, this, [this] { ChooseRow(); });
    connect(m_cancel, &QPushButton::clicked, this, [this] { cancel(); });
    connect(m_grid, &Grid::dblClick, this, [this] {
        if (m_request.markColumn.isEmpty())
            ChooseRow();
    });
    connect(m_grid, &Grid::click, this, [this] { onGridClick(); });
    connect(m_all, &QCheckBox::clicked, this, [this] { onToolbar(QStringLiteral("refill")); });
}

XT_TybmczFrm::~XT_TybmczFrm() = default;

QAction* XT_TybmczFrm::toolbarAction(const QString& key) const { return m_toolbar->findChild<QAction*>(key); }

bool XT_TybmczFrm::load(QString* why)
{
    try {
        m_showAll = false;
        const bool fixed = m_request.fixedQuery.has_value();
        const RecordSet def =
            m_conn.query(QStringLiteral("SELECT grid_code, sql_string, code_field, name_field, edit_enable, help_name "
                                        "FROM xt_tyhelp WHERE help_code = ?"),
                         {m_request.helpCode});
        if (!def.isEmpty()) {
            const Row r = def.first();
            for (const char* col : {"grid_code", "sql_string", "code_field", "name_field", "help_name"})
                if (r.isNull(QLatin1String(col)) && !(fixed && qstrcmp(col, "sql_string") == 0))
                    throw std::runtime_error(std::string("lookup definition without ") + col);
            m_gridCode = r.string("grid_code").trimmed();
            if (!fixed)
                m_baseQuery = r.string("sql_string").trimmed();
            m_codeField = r.string("code_field").trimmed();
            m_nameField = r.string("name_field").trimmed();
            toolbarAction(QStringLiteral("bj"))->setEnabled(r.toBool("edit_enable"));
            setWindowTitle(r.string("help_name").trimmed());
        }
        if (!fixed) {
            if (m_profile.applyOverride && !m_request.queryOverride.trimmed().isEmpty())
                m_baseQuery = m_request.queryOverride;
            m_currentQuery = m_baseQuery;
            if (m_baseQuery.trimmed().isEmpty())
                throw std::runtime_error("no lookup definition");
        }

        m_layout = SetUpLookupGrid(m_conn, *m_grid, m_gridCode, m_context.numbers);
        m_loaded = true;
        m_grid->setRedraw(false);
        try {
            FillLookupGrid();
        } catch (...) {
            m_grid->setRedraw(true);
            throw;
        }
        m_grid->setRedraw(true);
        return true;
    } catch (const std::exception& e) {
        if (why)
            *why = QString::fromUtf8(e.what());
        return false;
    }
}

BoundQuery narrowLookupQuery(const BoundQuery& listed, const QStringList& fields, const QStringList& words)
{
    if (words.isEmpty() || fields.isEmpty())
        return listed;
    // The listed query stays whole as a subquery; each word must stand in one of the fields, its
    // "%" and "_" as the characters typed. A LIKE of the column itself ignores case on both
    // engines and is the one PostgreSQL's trigram search indexes serve (platform/db/like_text.h).
    BoundQuery q = listed;
    QStringList conditions;
    for (const QString& word : words) {
        QStringList any;
        for (const QString& f : fields) {
            any << QStringLiteral("q.%1 LIKE ? ESCAPE '!'").arg(f);
            q.params << QLatin1Char('%') + likeLiteral(word) + QLatin1Char('%');
        }
        conditions << QLatin1Char('(') + any.join(QStringLiteral(" OR ")) + QLatin1Char(')');
    }
    q.sql = QStringLiteral("SELECT * FROM (") + listed.sql + QStringLiteral(") q WHERE ")
        + conditions.join(QStringLiteral(" AND "));
    return q;
}

namespace {

// Rows of a text index above which a narrowing reads the list in its order instead: so
// many rows hold the words that the list's row limit is reached after a short walk, where
// taking them all from the index and ordering them costs more.
constexpr int kIndexedCandidates = 3000;

// The one table every field of the listed query is read from, with the column each field
// reads, when the query reads that table once and combines no other query's rows with its own
// (the narrowing by its rows is then the narrowing by the values of its fields).
struct FieldSource
{
    QString table;
    QStringList columns;
};

std::optional<FieldSource> fieldSource(Connection& conn, const QString& sql, const QStringList& fields)
{
    static const QRegularExpression combined(QStringLiteral("\\b(union|intersect|except)\\b"),
                                             QRegularExpression::CaseInsensitiveOption);
    if (combined.match(sql).hasMatch())
        return std::nullopt;
    const QVector<ColumnOrigin> origins = columnOrigins(conn, sql);
    FieldSource source;
    for (const QString& f : fields) {
        const auto o = std::find_if(origins.begin(), origins.end(), [&f](const ColumnOrigin& c) {
            return c.name.compare(f, Qt::CaseInsensitive) == 0;
        });
        if (o == origins.end() || o->table.isEmpty() || o->column.isEmpty()
            || (!source.table.isEmpty() && o->table.compare(source.table, Qt::CaseInsensitive) != 0))
            return std::nullopt;
        source.table = o->table;
        source.columns << o->column;
    }
    const QRegularExpression named(QStringLiteral("\\b%1\\b").arg(QRegularExpression::escape(source.table)),
                                   QRegularExpression::CaseInsensitiveOption);
    qsizetype times = 0;
    for (auto it = named.globalMatch(sql); it.hasNext(); it.next())
        ++times;
    if (times != 1)
        return std::nullopt;
    return source;
}

// SQLite: the narrowing that reads only the rows the trigram or gram index gives (the one of
// them that gives fewer), when they are few.
BoundQuery narrowedByTextIndex(Connection& conn, const BoundQuery& listed, const BoundQuery& plain,
                               const QStringList& fields, const QStringList& words)
{
    if (!trigramIndexAvailable(conn))
        return plain;
    const std::optional<FieldSource> source = fieldSource(conn, listed.sql, fields);
    if (!source || !ensureTextIndex(conn, source->table))
        return plain;
    // The rows holding the words in their own case or another (the LIKEs above decide).
    std::optional<IndexedRows> fewest;
    int fewestCount = kIndexedCandidates;
    for (const IndexedRows& rows : textIndexRows(source->table, source->columns, words)) {
        const int candidates = conn.scalar(QStringLiteral("SELECT COUNT(*) FROM (SELECT 1 FROM \"%1\" WHERE \"%1\" "
                                                          "MATCH %2 LIMIT %3)")
                                               .arg(rows.index, rows.match)
                                               .arg(kIndexedCandidates),
                                           rows.params)
                                   .toInt();
        if (candidates < fewestCount) {
            fewest = rows;
            fewestCount = candidates;
        }
    }
    if (!fewest)
        return plain;
    BoundQuery q = plain;
    q.sql += QStringLiteral(" AND q.%1 IN (SELECT \"%2\" FROM \"%3\" WHERE %4)")
                 .arg(fields.first(), source->columns.first(), source->table, fewest->condition());
    q.params << fewest->params;
    return q;
}

// PostgreSQL: the gram indexes of the columns `fields` are read from, when they are columns of
// one table. Kept for the database and statement, which a lookup window narrows again at each
// word typed: its origins and indexes stay (a table made anew keeps the names of its indexes,
// and an estimate read from a stale entry only chooses how the same rows are read).
GramIndexes fieldGramIndexes(Connection& conn, const BoundQuery& listed, const QStringList& fields)
{
    static QMutex lock;
    static QHash<QString, GramIndexes> kept;
    const QString key = conn.physicalName() + QChar(0) + listed.sql + QChar(0) + fields.join(QChar(0));
    {
        QMutexLocker locked(&lock);
        if (const auto it = kept.constFind(key); it != kept.constEnd())
            return *it;
    }
    const QVector<ColumnOrigin> origins = columnOrigins(conn, listed.sql, listed.params);
    quint32 table = 0;
    QVector<int> columns;
    for (const QString& f : fields) {
        const auto o = std::find_if(origins.begin(), origins.end(), [&f](const ColumnOrigin& c) {
            return c.name.compare(f, Qt::CaseInsensitive) == 0;
        });
        if (o == origins.end() || o->tableOid == 0 || o->columnNumber <= 0 || (table != 0 && o->tableOid != table))
            return {};
        table = o->tableOid;
        columns << o->columnNumber;
    }
    const GramIndexes indexes = gramIndexes(conn, table, columns);
    if (!indexes.names.isEmpty()) {
        QMutexLocker locked(&lock);
        if (kept.size() > 256)
            kept.clear();
        kept.insert(key, indexes);
    }
    return indexes;
}

// PostgreSQL: its trigram indexes serve the LIKEs of longer words by themselves. For a word of
// one or two characters the narrowing also asks that a field hold its grams, which the gram
// indexes serve, when their statistics say that few rows hold it (many are read sooner in the
// list's order).
BoundQuery narrowedByGrams(Connection& conn, const BoundQuery& listed, const BoundQuery& plain,
                           const QStringList& fields, const QStringList& words)
{
    QStringList shortWords;
    for (const QString& w : words)
        if (const int n = trigramLength(w); n > 0 && n <= kGramLength)
            shortWords << w;
    if (shortWords.isEmpty())
        return plain;
    const GramIndexes indexes = fieldGramIndexes(conn, listed, fields);
    QString rarest;
    double fewest = kIndexedCandidates;
    for (const QString& w : shortWords) {
        const double rows = gramRowsEstimate(conn, indexes, w);
        if (rows < 0)
            return plain;
        if (rows < fewest) {
            rarest = w;
            fewest = rows;
        }
    }
    if (rarest.isEmpty())
        return plain;
    BoundQuery q = plain;
    QStringList any;
    for (const QString& f : fields) {
        any << gramCondition(QStringLiteral("q.") + f);
        q.params << rarest;
    }
    q.sql += QStringLiteral(" AND (") + any.join(QStringLiteral(" OR ")) + QLatin1Char(')');
    return q;
}

}   // namespace

BoundQuery narrowLookupQuery(Connection& conn, const BoundQuery& listed, const QStringList& fields,
                             const QStringList& words)
{
    const BoundQuery plain = narrowLookupQuery(listed, fields, words);
    if (words.isEmpty() || fields.isEmpty())
        return plain;
    try {
        return conn.isPostgres() ? narrowedByGrams(conn, listed, plain, fields, words)
                                 : narrowedByTextIndex(conn, listed, plain, fields, words);
    } catch (const DbError&) {
        return plain;
    }
}

BoundQuery XT_TybmczFrm::listQuery(int rowLimit) const
{
    const BoundQuery q = listLookupQuery(m_conn, m_baseQuery, m_request.seed, m_request.condition, rowLimit,
                                         m_profile.conditionMarker, m_context.operatorCode);
    if (m_narrowWords.isEmpty())
        return q;
    // The words stand in the code or the name, as the layout names their fields.
    const auto fieldOf = [this](const QString& key) {
        const int c = m_layout.findColumn(key);
        return c < 0 || c >= m_layout.columns.size() ? QString() : m_layout.columns.at(c).FieldsName;
    };
    QStringList fields;
    for (const QString& f : {fieldOf(m_codeField), fieldOf(m_nameField)})
        if (isValidObjectName(f) && !fields.contains(f, Qt::CaseInsensitive))
            fields << f;
    return narrowLookupQuery(m_conn, q, fields, m_narrowWords);
}

void XT_TybmczFrm::FillLookupGrid()
{
    if (m_request.fixedQuery) {
        // The window's own list: every row, whatever the show-all state.
        m_currentQuery = m_request.fixedQuery->sql;
        const RecordSet rs = m_conn.query(m_request.fixedQuery->sql, m_request.fixedQuery->params);
        if (!rs.isEmpty())
            putRecordsByPosition(rs);
        return;
    }
    // A row limit of 0 or less lists every row (a limit of none would list nothing ever).
    const int limit = m_showAll || m_context.rowLimit <= 0 ? -1 : m_context.rowLimit;
    const BoundQuery q = listQuery(limit);
    m_currentQuery = q.sql;
    const RecordSet rs = m_conn.runStoredSelect(q.sql, q.params, limit);
    if (rs.isEmpty())
        return;
    putRecords(rs);
}

void XT_TybmczFrm::putRecordsByPosition(const RecordSet& rs)
{
    const int fixed = m_grid->fixedRows();
    const int columns = rs.columnCount();
    if (!m_layout.loaded || m_grid->cols() < columns)
        throw std::runtime_error("the list has more columns than its layout");
    m_grid->setRows(fixed);
    m_grid->setRows(fixed + rs.count());
    const int rowHeight = int(std::lround(m_layout.settings.DataRowHeight));
    int row = fixed;
    for (const Row& rec : rs) {
        if (row >= m_grid->rows())
            m_grid->addItem();
        for (int c = 0; c < columns; ++c)
            m_grid->setTextMatrix(row, c, rec.string(c).trimmed());
        if (rowHeight > 0)
            m_grid->setRowHeight(row, rowHeight);
        ++row;
    }
}

void XT_TybmczFrm::putRecords(const RecordSet& rs)
{
    const int fixed = m_grid->fixedRows();
    m_grid->setRows(fixed);
    const int lastCol = m_grid->cols() - 1;
    const int rowHeight = int(std::lround(m_layout.settings.DataRowHeight));
    // Whole rows at once: each row is packed once instead of once per cell.
    QList<QStringList> rows;
    rows.reserve(rs.count());
    for (const Row& rec : rs) {
        QStringList cells(m_grid->cols());
        for (int c = m_layout.beginCol(); c <= lastCol && c < m_layout.columns.size(); ++c) {
            const LayoutColumn& col = m_layout.columns.at(c);
            // The first column of that key: c itself at the latest, never -1.
            const int target = m_layout.findColumn(col.ColIndex);
            if (col.Boolean) {
                if (rec.toBool(col.FieldsName))
                    cells[target] = QStringLiteral("True");
            } else {
                cells[target] = rec.string(col.FieldsName).trimmed();
            }
        }
        rows.append(std::move(cells));
    }
    m_grid->appendRows(rows, rowHeight > 0 ? rowHeight : -1);
    if (const int mark = m_layout.findColumn(m_request.markColumn); !m_request.markColumn.isEmpty() && mark >= 0)
        for (int r = fixed; r < m_grid->rows(); ++r)
            m_grid->setTextMatrix(r, mark, QString());
}

int XT_TybmczFrm::keyColumn(const QString& key) const
{
    // A key the layout has no column for is -1 (matches and hands back nothing), or column 0
    // where the build says so.
    const int col = m_layout.findColumn(key);
    return col < 0 && m_profile.missingKeyColumnIsFirst ? 0 : col;
}

bool XT_TybmczFrm::LocateRow(int startRow)
{
    const QString search = m_codeText->text().trimmed();
    const QString upper = search.toUpper();
    const int n = int(search.size());
    const int codeCol = keyColumn(m_codeField);
    const int nameCol = keyColumn(m_nameField);
    const bool blur = m_profile.blurBox && !m_profile.namePrefixOnly && m_blur->isChecked();
    const int first = qMax(startRow, m_grid->fixedRows());
    const int last = m_grid->rows() - 1;

    int hit = -1;
    for (int r = first; codeCol >= 0 && r <= last && hit < 0; ++r)
        if (m_grid->textMatrix(r, codeCol).left(n).toUpper() == upper)
            hit = r;
    for (int r = first; nameCol >= 0 && r <= last && hit < 0; ++r) {
        const QString name = m_grid->textMatrix(r, nameCol);
        if (blur ? name.toUpper().contains(upper) : name.left(n) == search)
            hit = r;
    }
    for (int r = first; nameCol >= 0 && r <= last && hit < 0; ++r) {
        const QString initials = PinyinInitials(m_grid->textMatrix(r, nameCol));
        if (blur ? initials.contains(upper) : initials.left(n) == upper)
            hit = r;
    }
    if (hit < 0)
        return false;
    m_grid->setRow(hit);
    if (codeCol >= 0)
        m_grid->setCol(codeCol);
    m_grid->setTopRow(hit);
    if (m_profile.buttons)
        m_next->setVisible(true);
    // Typing goes on in the search box.
    if (isVisible())
        m_codeText->setFocus();
    return true;
}

void XT_TybmczFrm::ChooseRow()
{
    if (!m_request.markColumn.isEmpty()) {
        chooseMarkedRows();
        return;
    }
    const int row = m_grid->row();
    const bool material = m_profile.materialExtra && m_request.helpCode == kMaterialHelp;
    m_result = {};
    if (row >= m_grid->fixedRows() && row < m_grid->rows()) {
        const auto field = [&](const QString& key) {
            const int col = keyColumn(key);
            return col < 0 ? QString() : m_grid->textMatrix(row, col).trimmed();
        };
        m_result.code = field(m_codeField);
        m_result.name = field(m_nameField);
        if (material)
            m_result.extra = field(QStringLiteral("007"));
    }
    m_result.extraSet = material;
    accept();
}

void XT_TybmczFrm::chooseMarkedRows()
{
    const int mark = m_layout.findColumn(m_request.markColumn);
    const int codeCol = keyColumn(m_codeField), nameCol = keyColumn(m_nameField);
    m_result = {};
    for (int r = m_grid->fixedRows(); mark >= 0 && r < m_grid->rows(); ++r) {
        if (m_grid->textMatrix(r, mark) != kMark)
            continue;
        m_result.names << (nameCol < 0 ? QString() : m_grid->textMatrix(r, nameCol));
        m_result.code = codeCol < 0 ? QString() : m_grid->textMatrix(r, codeCol).trimmed();
    }
    if (m_result.names.isEmpty()) {
        m_result = {};
        ShowMsg(m_profile.messageTitle, QStringLiteral("请选择!"), kMsgOk, kIconInformation, this);
        return;
    }
    m_result.name = m_result.names.join(QLatin1Char('/'));
    accept();
}

void XT_TybmczFrm::cancel()
{
    m_result = {};
    reject();
}

void XT_TybmczFrm::saveColumns()
{
    if (m_saved)
        return;
    m_saved = true;
    // After a failed load the grid may not show the layout: its widths are not the user's.
    if (m_loaded && m_layout.loaded && !m_gridCode.isEmpty())
        SaveLookupColumns(m_conn, *m_grid, m_gridCode);
}

void XT_TybmczFrm::restoreWidths()
{
    try {
        RestoreLookupWidths(m_conn, *m_grid, m_gridCode);
    } catch (const std::exception&) {
        ShowMsg(m_profile.messageTitle, QStringLiteral("恢复过程中出现未知错误,程序自动恢复保存前状态!"), kMsgOk,
                kIconError, this);
    }
}

void XT_TybmczFrm::refillShowingLoadError()
{
    m_grid->setRedraw(false);
    try {
        FillLookupGrid();
    } catch (const std::exception&) {
        m_grid->setRedraw(true);
        ShowMsg(m_profile.messageTitle, m_profile.loadError, kMsgOk, kIconInformation, this);
        return;
    }
    m_grid->setRedraw(true);
}

void XT_TybmczFrm::narrowBySearchText()
{
    m_narrowWords = m_codeText->text().trimmed().split(QLatin1Char(' '), Qt::SkipEmptyParts);
    refillShowingLoadError();
}

void XT_TybmczFrm::showEvent(QShowEvent* event)
{
    QDialog::showEvent(event);
    if (m_timerDone)
        return;
    m_timerDone = true;
    QTimer::singleShot(1, this, [this] {
        m_codeText->setText(m_request.seed.trimmed());
        m_grid->setFocus();
    });
}

void XT_TybmczFrm::onGridClick()
{
    const int r = m_grid->mouseRow();
    const int c = m_grid->mouseCol();
    if (r >= 0 && r < m_grid->fixedRows() && c >= 0) {
        m_grid->setCol(c);
        if (m_profile.headerSorts)
            m_grid->sort(c, Grid::SortStringAscending);
    }
    // A click on the mark column (a title click included) marks the current row or clears it.
    const int mark = m_layout.findColumn(m_request.markColumn);
    const int row = m_grid->row();
    if (m_request.markColumn.isEmpty() || mark < 0 || m_grid->col() != mark || row < m_grid->fixedRows()
        || row >= m_grid->rows())
        return;
    m_grid->setTextMatrix(row, mark, m_grid->textMatrix(row, mark) == kMark ? QString() : kMark);
}

void XT_TybmczFrm::onToolbar(const QString& key)
{
    if (key == QLatin1String("qd")) {
        ChooseRow();
        return;
    }
    if (key == QLatin1String("tc")) {
        cancel();
        return;
    }
    if (key == QLatin1String("cx")) {
        narrowBySearchText();
        return;
    }
    if (key == QLatin1String("bj"))
        IgnoreText(m_request.helpCode);
    if (key == QLatin1String("sx")) {
        m_showAll = !m_showAll;
        toolbarAction(key)->setText(m_showAll ? QStringLiteral("部分显示") : QStringLiteral("全部显示"));
    }
    // "bj", "cx", "sx" and the "显示所有组合" box refill the list.
    refillShowingLoadError();
}

// ------------------------------------------------------------------ LookupService

LookupService::LookupService(Connection& conn, HandOver& handOver, LookupProfile profile, LookupContext context,
                             QWidget* parent)
    : m_conn(conn), m_handOver(handOver), m_profile(std::move(profile)), m_context(context), m_parent(parent)
{ }

LookupService::LookupService(LibraryFrame& frame, QWidget* parent)
    : m_keptConnection(frame.sharedConnection()), m_conn(frame.connection()), m_handOver(frame.handOver()),
      m_profile(LookupProfile::of(frame)), m_context(LookupContext::of(frame)), m_parent(parent)
{
    if (const LibraryFrame::OwnLookupWindow& own = frame.ownLookupWindow()) {
        m_ownWindow = [own](const QString& seed, HandOver& handOver) {
            LookupResult r;
            if (own(seed, handOver)) {
                r.code = handOver.code;
                r.name = handOver.name;
            }
            return r;
        };
    }
}

void LookupService::serve(HeaderBoxPanel& panel)
{
    panel.lookup = [this](int, const HeaderLookup& ask, QString& code, QString& name) {
        const LookupResult r = show(ask.helpType, ask.helpCode, ask.text);
        code = r.code;
        name = r.name;
        return r.chosen();
    };
}

LookupResult LookupService::show(int kind, const QString& helpCode, const QString& seed)
{
    m_handOver.seed = seed;
    m_handOver.code.clear();
    m_handOver.name.clear();

    LookupResult result;
    try {
        if (kind == 0) {
            result = codeLookup(codeRequest(helpCode, seed));
        } else if (kind == 1) {
            if (!m_profile.hasCalendar)
                throw std::runtime_error("this library has no calendar");
            // The calendar opens on the month of the start text's date in every
            // library (some once jumped into the computer's current month).
            result.code = XT_calendar::pick(m_parent, seed, m_context.loginDate, m_profile.calendar);
        } else if (kind == 2 && m_ownWindow) {
            result = m_ownWindow(seed, m_handOver);
        }
    } catch (...) {
        if (!m_profile.quietErrors)
            throw;
        return {};
    }
    m_handOver.code = result.code;
    m_handOver.name = result.name;
    if (result.extraSet)
        m_handOver.extra = result.extra;
    return result;
}

LookupRequest LookupService::codeRequest(const QString& helpCode, const QString& seed)
{
    LookupRequest request;
    request.helpCode = helpCode.trimmed();
    request.seed = seed;
    request.condition = m_handOver.condition;
    if (!m_ignoreOverride)
        request.queryOverride = m_handOver.queryOverride;
    m_handOver.queryOverride.clear();
    m_handOver.helpCode.clear();
    return request;
}

LookupResult LookupService::showMarked(const QString& helpCode, const QString& seed, const QString& markKey)
{
    m_handOver.seed = seed;
    m_handOver.code.clear();
    m_handOver.name.clear();
    LookupRequest request = codeRequest(helpCode, seed);
    request.markColumn = markKey;
    const LookupResult result = codeLookup(request);
    m_handOver.code = result.code;
    m_handOver.name = result.name;
    return result;
}

LookupResult LookupService::codeLookup(const LookupRequest& request)
{
    XT_TybmczFrm frm(m_conn, m_profile, m_context, request, m_parent);
    QString why;
    if (!frm.load(&why)) {
        ShowMsg(m_profile.messageTitle, m_profile.loadError, kMsgOk, kIconInformation, m_parent);
        frm.saveColumns();
        return {};
    }
    execModal(frm);
    frm.saveColumns();
    return frm.result();
}

}   // namespace qorv
