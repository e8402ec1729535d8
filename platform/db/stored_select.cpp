// SQL texts stored in the database (lookups, header-box checks, the query KF_SP_Xthelp hands
// back) run only when they read.
//
// The text is read token by token with the quoting rules of the engine that will run it, so
// that what the check sees is what the engine sees: one SELECT statement (a single trailing ";"
// with nothing but blanks and comments after it is dropped), no statement or clause that
// writes or locks, and no function but those listed in allowedFunctions(). The engine then
// runs it read-only; on PostgreSQL also under a statement and a lock timeout. A row limit is
// written into the statement, so the server stops after that many rows.
#include "platform/db/connection.h"
#include "platform/db/connection_p.h"
#include "platform/db/sql_tokens.h"

#include <QSet>

namespace qorv {

namespace {

using sql::lex;
using sql::Lexed;
using sql::Token;
using sql::TokenKind;

// How long a stored query may run on PostgreSQL, and how long it may wait for a lock.
constexpr int kStoredSelectTimeoutMs = 5000;
constexpr int kStoredSelectLockTimeoutMs = 2000;

// The only functions stored SQL may call (lower case). They compute values and nothing else;
// a function that is not here is refused, so anything with a side effect (sleeping, signalling
// other sessions, reading files, locks, settings, large objects, running SQL given as text,
// loading extensions ...) cannot run. Add a function here when a stored query needs it.
const QSet<QString>& allowedFunctions()
{
    static const QSet<QString> names = {
        // empty values and choices
        QStringLiteral("coalesce"),
        QStringLiteral("nullif"),
        QStringLiteral("ifnull"),
        QStringLiteral("greatest"),
        QStringLiteral("least"),
        // texts
        QStringLiteral("substr"),
        QStringLiteral("substring"),
        QStringLiteral("upper"),
        QStringLiteral("lower"),
        QStringLiteral("trim"),
        QStringLiteral("ltrim"),
        QStringLiteral("rtrim"),
        QStringLiteral("length"),
        QStringLiteral("char_length"),
        QStringLiteral("replace"),
        QStringLiteral("instr"),
        QStringLiteral("strpos"),
        QStringLiteral("position"),
        QStringLiteral("left"),
        QStringLiteral("right"),
        QStringLiteral("lpad"),
        QStringLiteral("rpad"),
        QStringLiteral("concat"),
        QStringLiteral("concat_ws"),
        QStringLiteral("hex"),
        // the grams of a text, which the typed lookups' gram indexes hold (text_index.h)
        QStringLiteral("qorv_grams"),
        // numbers
        QStringLiteral("round"),
        QStringLiteral("abs"),
        QStringLiteral("ceil"),
        QStringLiteral("ceiling"),
        QStringLiteral("floor"),
        QStringLiteral("sign"),
        QStringLiteral("mod"),
        QStringLiteral("trunc"),
        QStringLiteral("power"),
        QStringLiteral("sqrt"),
        // conversion
        QStringLiteral("cast"),
        // aggregates and ranks
        QStringLiteral("sum"),
        QStringLiteral("count"),
        QStringLiteral("min"),
        QStringLiteral("max"),
        QStringLiteral("avg"),
        QStringLiteral("total"),
        QStringLiteral("group_concat"),
        QStringLiteral("string_agg"),
        QStringLiteral("row_number"),
        QStringLiteral("rank"),
        QStringLiteral("dense_rank"),
        // dates
        QStringLiteral("date"),
        QStringLiteral("time"),
        QStringLiteral("datetime"),
        QStringLiteral("julianday"),
        QStringLiteral("strftime"),
        QStringLiteral("extract"),
        QStringLiteral("date_part"),
        QStringLiteral("date_trunc"),
        QStringLiteral("to_char"),
        QStringLiteral("to_date"),
        QStringLiteral("to_timestamp"),
    };
    return names;
}

// Keywords that stand before "(" without calling a function: sub-queries, lists, windows,
// constructors ("x IN (...)", "OVER (...)", "WITH t AS (...)").
const QSet<QString>& keywordsBeforeParenthesis()
{
    static const QSet<QString> words = {
        QStringLiteral("select"),  QStringLiteral("from"),  QStringLiteral("where"),        QStringLiteral("and"),
        QStringLiteral("or"),      QStringLiteral("not"),   QStringLiteral("in"),           QStringLiteral("exists"),
        QStringLiteral("any"),     QStringLiteral("some"),  QStringLiteral("all"),          QStringLiteral("as"),
        QStringLiteral("on"),      QStringLiteral("using"), QStringLiteral("join"),         QStringLiteral("lateral"),
        QStringLiteral("only"),    QStringLiteral("by"),    QStringLiteral("having"),       QStringLiteral("over"),
        QStringLiteral("filter"),  QStringLiteral("group"), QStringLiteral("values"),       QStringLiteral("distinct"),
        QStringLiteral("case"),    QStringLiteral("when"),  QStringLiteral("then"),         QStringLiteral("else"),
        QStringLiteral("between"), QStringLiteral("like"),  QStringLiteral("ilike"),        QStringLiteral("glob"),
        QStringLiteral("escape"),  QStringLiteral("to"),    QStringLiteral("is"),           QStringLiteral("limit"),
        QStringLiteral("offset"),  QStringLiteral("union"), QStringLiteral("intersect"),    QStringLiteral("except"),
        QStringLiteral("array"),   QStringLiteral("row"),   QStringLiteral("materialized"),
    };
    return words;
}

// Words that write, change the schema or the session, or run other statements. A stored read
// may use none of them outside texts and quoted names.
const QSet<QString>& forbiddenWords()
{
    static const QSet<QString> words = {
        QStringLiteral("insert"),   QStringLiteral("update"),     QStringLiteral("delete"),
        QStringLiteral("merge"),    QStringLiteral("upsert"),     QStringLiteral("drop"),
        QStringLiteral("create"),   QStringLiteral("alter"),      QStringLiteral("truncate"),
        QStringLiteral("grant"),    QStringLiteral("revoke"),     QStringLiteral("exec"),
        QStringLiteral("execute"),  QStringLiteral("call"),       QStringLiteral("do"),
        QStringLiteral("attach"),   QStringLiteral("detach"),     QStringLiteral("pragma"),
        QStringLiteral("vacuum"),   QStringLiteral("reindex"),    QStringLiteral("analyze"),
        QStringLiteral("copy"),     QStringLiteral("lock"),       QStringLiteral("into"),
        QStringLiteral("set"),      QStringLiteral("begin"),      QStringLiteral("commit"),
        QStringLiteral("rollback"), QStringLiteral("savepoint"),  QStringLiteral("release"),
        QStringLiteral("listen"),   QStringLiteral("notify"),     QStringLiteral("load"),
        QStringLiteral("prepare"),  QStringLiteral("deallocate"), QStringLiteral("discard"),
        QStringLiteral("reset"),    QStringLiteral("refresh"),    QStringLiteral("cluster"),
        QStringLiteral("comment"),  QStringLiteral("security"),   QStringLiteral("returning"),
    };
    return words;
}

// Qt's PostgreSQL driver writes each "?" as "$n" knowing only '...', "..." and `...`: the
// positions it takes for placeholders.
QVector<qsizetype> driverPlaceholders(const QString& text)
{
    QVector<qsizetype> at;
    QChar closing;
    for (qsizetype i = 0; i < text.size(); ++i) {
        const QChar c = text.at(i);
        if (!closing.isNull()) {
            if (c == closing)
                closing = QChar();
        } else if (c == QLatin1Char('?')) {
            at << i;
        } else if (c == QLatin1Char('\'') || c == QLatin1Char('"') || c == QLatin1Char('`')) {
            closing = c;
        }
    }
    return at;
}

bool isSymbol(const Token& t, char16_t c) { return t.kind == TokenKind::Symbol && t.value.at(0).unicode() == c; }

bool isWord(const Token& t, const char* word) { return t.kind == TokenKind::Word && t.value == QLatin1String(word); }

// ------------------------------------------------------------------ the check

struct CheckedSelect
{
    QString why;             // empty when the text may run
    QString text;            // the statement without comments and without its trailing ";"
    bool ownLimit = false;   // LIMIT, OFFSET or FETCH at the top level
};

CheckedSelect checkSelect(const QString& sql, Engine engine)
{
    CheckedSelect out;
    auto refuse = [&](const QString& why) {
        out.why = why;
        return out;
    };
    const Lexed lexed = lex(sql, engine);
    if (!lexed.error.isEmpty())
        return refuse(lexed.error);
    QVector<Token> tokens = lexed.tokens;
    for (qsizetype k = 0; k < tokens.size(); ++k) {
        if (tokens.at(k).kind != TokenKind::Semicolon)
            continue;
        if (k + 1 != tokens.size())
            return refuse(QStringLiteral("more than one statement"));
        tokens.removeLast();
    }
    if (tokens.isEmpty())
        return refuse(QStringLiteral("empty statement"));
    if (!isWord(tokens.first(), "select") && !isWord(tokens.first(), "with"))
        return refuse(QStringLiteral("only a SELECT statement may run here"));

    int depth = 0;
    bool selects = false;
    for (qsizetype k = 0; k < tokens.size(); ++k) {
        const Token& t = tokens.at(k);
        const Token* next = k + 1 < tokens.size() ? &tokens.at(k + 1) : nullptr;
        const Token* prev = k > 0 ? &tokens.at(k - 1) : nullptr;
        if (isSymbol(t, '(')) {
            ++depth;
        } else if (isSymbol(t, ')')) {
            if (--depth < 0)
                return refuse(QStringLiteral("unbalanced parentheses"));
        } else if (t.kind == TokenKind::Word) {
            if (forbiddenWords().contains(t.value))
                return refuse(QStringLiteral("\"%1\" is not allowed in a stored query").arg(t.value.toUpper()));
            if (t.value == QLatin1String("for") && next && next->kind == TokenKind::Word
                && (next->value == QLatin1String("share") || next->value == QLatin1String("key")
                    || next->value == QLatin1String("no")))
                return refuse(QStringLiteral("a stored query may not lock rows"));
            if (t.value == QLatin1String("select"))
                selects = true;
            if (depth == 0
                && (t.value == QLatin1String("limit") || t.value == QLatin1String("offset")
                    || t.value == QLatin1String("fetch")))
                out.ownLimit = true;
        }
        // A name followed by "(" calls a function, unless it is a keyword that takes a
        // parenthesis, an alias with its column names ("AS t(a, b)") or a type's size
        // ("AS varchar(10)", "::numeric(10, 2)").
        if ((t.kind != TokenKind::Word && t.kind != TokenKind::QuotedName) || !next || !isSymbol(*next, '('))
            continue;
        if (prev && isSymbol(*prev, '.'))
            return refuse(QStringLiteral("a function may not be named with its schema"));
        if (t.kind == TokenKind::Word && keywordsBeforeParenthesis().contains(t.value))
            continue;
        if (prev && isWord(*prev, "as"))
            continue;
        if (engine == Engine::PostgreSql && k >= 2 && isSymbol(*prev, ':') && isSymbol(tokens.at(k - 2), ':'))
            continue;
        const QString name = t.value.toLower();
        if (!allowedFunctions().contains(name))
            return refuse(QStringLiteral("the function \"%1\" is not allowed in a stored query").arg(name));
    }
    if (depth != 0)
        return refuse(QStringLiteral("unbalanced parentheses"));
    if (!selects)
        return refuse(QStringLiteral("only a SELECT statement may run here"));

    // The statement as the engine gets it: comments become blanks, the trailing ";" goes.
    const qsizetype begin = tokens.first().begin;
    const qsizetype end = tokens.last().end;
    qsizetype from = begin;
    for (const auto& [cb, ce] : lexed.comments) {
        if (ce <= begin || cb >= end)
            continue;
        out.text += QStringView(sql).mid(from, cb - from);
        out.text += QLatin1Char(' ');
        from = ce;
    }
    out.text += QStringView(sql).mid(from, end - from);

    if (engine == Engine::PostgreSql) {
        QVector<qsizetype> parameters;
        for (const Token& t : lex(out.text, engine).tokens)
            if (t.kind == TokenKind::Parameter)
                parameters << t.begin;
        if (parameters != driverPlaceholders(out.text))
            return refuse(QStringLiteral("the driver would misplace its \"?\" placeholders (a \"?\" or a quote "
                                         "inside E'...' or $$...$$)"));
    }
    return out;
}

// The statement that returns at most `maxRows` rows of `checked` in its own order: LIMIT is
// added at the top level; a statement with a limit of its own is wrapped.
QString limitedText(const CheckedSelect& checked, int maxRows)
{
    if (maxRows < 0)
        return checked.text;
    if (checked.ownLimit)
        return QStringLiteral("SELECT * FROM (%1) AS qorv_stored LIMIT %2").arg(checked.text).arg(maxRows);
    return QStringLiteral("%1 LIMIT %2").arg(checked.text).arg(maxRows);
}

QString engineLabel(Engine engine)
{
    return engine == Engine::PostgreSql ? QStringLiteral("PostgreSQL") : QStringLiteral("SQLite");
}

}   // namespace

bool Connection::isReadOnlySelect(const QString& sql, Engine engine, QString* why)
{
    const CheckedSelect checked = checkSelect(sql, engine);
    if (why)
        *why = checked.why;
    return checked.why.isEmpty();
}

bool Connection::isReadOnlySelect(const QString& sql, QString* why)
{
    for (const Engine engine : {Engine::Sqlite, Engine::PostgreSql}) {
        const CheckedSelect checked = checkSelect(sql, engine);
        if (!checked.why.isEmpty()) {
            if (why)
                *why = QStringLiteral("%1 (%2)").arg(checked.why, engineLabel(engine));
            return false;
        }
    }
    if (why)
        why->clear();
    return true;
}

RecordSet Connection::runStoredSelect(const QString& sql, const QVariantList& params, int maxRows)
{
    if (!d)
        throw DbError(DbError::Other, QStringLiteral("The connection is not open."));
    const CheckedSelect checked = checkSelect(sql, engine());
    if (!checked.why.isEmpty())
        throw DbError(DbError::Other, QStringLiteral("The stored query was refused: %1.").arg(checked.why));
    const QString text = limitedText(checked, maxRows);

    if (isSqlite()) {
        // The engine refuses every write while the query runs. Inside a transaction a failing
        // read is undone on its own, as on PostgreSQL below.
        std::optional<Savepoint> sp;
        if (inTransaction())
            sp.emplace(*this);
        exec(QStringLiteral("PRAGMA query_only = ON"));
        RecordSet rs;
        try {
            rs = queryRows(text, params, maxRows, true);
        } catch (...) {
            QSqlQuery q(d->db);
            q.exec(QStringLiteral("PRAGMA query_only = OFF"));
            throw;
        }
        exec(QStringLiteral("PRAGMA query_only = OFF"));
        if (sp)
            sp->release();
        return rs;
    }

    // PostgreSQL: a transaction of its own, or a savepoint inside the caller's; either is made
    // read-only (a savepoint may be, even when the transaction around it has written: rolling
    // back to it ends that) and given the timeouts, and is rolled back after the read. The
    // statement stays prepared but is planned for its values at each run: a lookup's LIKE
    // pattern decides which index serves it (like_text.h).
    Transaction tx(*this);
    exec(QStringLiteral("SELECT set_config('transaction_read_only', 'on', true), "
                        "set_config('statement_timeout', '%1', true), set_config('lock_timeout', '%2', true), "
                        "set_config('standard_conforming_strings', 'on', true), "
                        "set_config('plan_cache_mode', 'force_custom_plan', true)")
             .arg(kStoredSelectTimeoutMs)
             .arg(kStoredSelectLockTimeoutMs));
    RecordSet rs = queryRows(text, params, maxRows, true);
    tx.rollback();
    return rs;
}

}   // namespace qorv
