/*
 * Turns a procedure's marked-up SQL into a list of statements that can run in two ways: one by one
 * from the client, or as the body of a PL/pgSQL function generated from the same list.
 * parseProcedureText() comes first and checks names, passages and calls, and both ways rely on
 * that. runProcedure() and queryProcedure() call the function where the server holds it and
 * otherwise interpret the statements. Roles, conditions and refusals must mean the same in both,
 * so a change in runStatements() needs its match in statementBody() and conditionTest().
 */
#include "platform/db/procedure_text.h"

#include "platform/db/connection.h"
#include "platform/db/engine_sql.h"
#include "platform/db/record_set.h"
#include "platform/db/statement_cache.h"

#include <QJsonDocument>
#include <QJsonObject>
#include <QRegularExpression>

#include <algorithm>
#include <stdexcept>

namespace qorv {

namespace {

// Throws std::logic_error, so a handler for DbError does not swallow a malformed procedure text.
[[noreturn]] void badText(const QString& file, const QString& why)
{
    throw std::logic_error(QStringLiteral("procedure %1: %2").arg(file, why).toStdString());
}

// Reads left to right, each part moving `i` past the words it used. For example `head read a b
// else missing when x` gives the name head, the role Read into a and b, the refusal missing and
// one condition on x.
ProcedureStatement parseStatementMarker(const QString& file, const QStringList& words)
{
    // words: name [engine] role ... [when|unless value]
    ProcedureStatement s;
    int i = 0;
    if (words.isEmpty())
        badText(file, QStringLiteral("a statement without a name"));
    s.name = words.at(i++);
    // value() gives an empty string past the end, so a marker holding only a name reaches the test
    // for a missing role. The engine word is optional; without it s.engine keeps its default.
    const QString engine = words.value(i);
    if (engine == QLatin1String("sqlite") || engine == QLatin1String("postgresql")
        || engine == QLatin1String("function")) {
        s.engine = engine == QLatin1String("sqlite") ? ProcedureEngine::Sqlite
            : engine == QLatin1String("postgresql")  ? ProcedureEngine::Server
                                                     : ProcedureEngine::Function;
        ++i;
    }
    if (i >= words.size())
        badText(file, QStringLiteral("statement %1 has no role").arg(s.name));
    const QString role = words.at(i++);
    // The bounds test comes first, so this may be asked about the position just past the last
    // word.
    const auto isCondition = [&](int at) {
        return at < words.size() && (words.at(at) == QLatin1String("when") || words.at(at) == QLatin1String("unless"));
    };
    if (role == QLatin1String("step")) {
        s.role = ProcedureStatement::Role::Step;
    } else if (role == QLatin1String("count")) {
        s.role = ProcedureStatement::Role::Count;
    } else if (role == QLatin1String("read")) {
        s.role = ProcedureStatement::Role::Read;
        // The names to fill have no count of their own: they run up to `else`, a condition or the
        // end. A value called else, when or unless could therefore not be read into.
        while (i < words.size() && !isCondition(i) && words.at(i) != QLatin1String("else"))
            s.into << words.at(i++);
        if (s.into.isEmpty())
            badText(file, QStringLiteral("statement %1 reads into nothing").arg(s.name));
        if (i < words.size() && words.at(i) == QLatin1String("else")) {
            if (i + 1 >= words.size())
                badText(file, QStringLiteral("statement %1: else without a refusal").arg(s.name));
            s.refusal = words.at(i + 1);
            i += 2;
        }
    } else if (role == QLatin1String("refuse")) {
        s.role = ProcedureStatement::Role::Refuse;
        if (i >= words.size())
            badText(file, QStringLiteral("statement %1 refuses without a refusal").arg(s.name));
        s.refusal = words.at(i++);
    } else if (role == QLatin1String("call")) {
        s.role = ProcedureStatement::Role::Call;
        if (i >= words.size() || isCondition(i))
            badText(file, QStringLiteral("statement %1 calls no procedure").arg(s.name));
        s.callee = words.at(i++);
    } else if (role == QLatin1String("stop") && i + 1 < words.size() && words.at(i) == QLatin1String("unless")
               && (words.at(i + 1) == QLatin1String("rows") || words.at(i + 1) == QLatin1String("written"))) {
        // Here `unless` belongs to the role and must be consumed with its word, or the loop below
        // would take it for a condition on a value named rows or written. A `stop` followed by
        // anything else ends as an unknown role.
        s.role = words.at(i + 1) == QLatin1String("rows") ? ProcedureStatement::Role::StopUnlessRows
                                                          : ProcedureStatement::Role::StopUnlessWritten;
        i += 2;
    } else if (role == QLatin1String("written")) {
        s.role = ProcedureStatement::Role::Written;
        if (i >= words.size() || isCondition(i))
            badText(file, QStringLiteral("statement %1 puts its rows written into nothing").arg(s.name));
        s.into << words.at(i++);
    } else if (role == QLatin1String("rows")) {
        s.role = ProcedureStatement::Role::Rows;
    } else {
        badText(file, QStringLiteral("statement %1: unknown role %2").arg(s.name, role));
    }
    // Conditions may follow one another, as in `when a unless b`, and all of them must hold for
    // the statement to run.
    while (isCondition(i)) {
        if (i + 1 >= words.size())
            badText(file, QStringLiteral("statement %1: a condition without a value").arg(s.name));
        s.conditions.append({words.at(i + 1), words.at(i) == QLatin1String("unless")});
        i += 2;
    }
    // Catches words no part claimed, such as a second name after `written total`.
    if (i != words.size())
        badText(file, QStringLiteral("statement %1: words left over: %2").arg(s.name, words.mid(i).join(u' ')));
    return s;
}

// Names are compared with their case. Columns are not looked at, so a name declared only by
// @column cannot be used as a value.
bool declares(const ProcedureText& p, const QString& name)
{
    for (const ProcedureValue& v : p.parameters)
        if (v.name == name)
            return true;
    for (const ProcedureValue& v : p.variables)
        if (v.name == name)
            return true;
    return false;
}

// A call's arguments: its text split at the commas outside quotes, each trimmed.
QStringList callArguments(const QString& text)
{
    // Without this the loop's final append would make one empty argument out of no text, and a
    // call without arguments would fail the count.
    if (text.trimmed().isEmpty())
        return {};
    QStringList out;
    QString current;
    bool quoted = false;
    // A doubled quote flips `quoted` twice and so leaves it as it was: `'it''s, so', :x` splits
    // into two arguments. Parentheses are not tracked.
    for (const QChar c : text) {
        if (c == QLatin1Char('\''))
            quoted = !quoted;
        if (c == QLatin1Char(',') && !quoted) {
            out << current.trimmed();
            current.clear();
            continue;
        }
        current += c;
    }
    out << current.trimmed();
    return out;
}

// A literal argument's value on the client; an invalid QVariant where the text is none.
QVariant literalValue(const QString& text)
{
    const QString t = text.toLower();
    if (t == QLatin1String("true") || t == QLatin1String("false"))
        return t == QLatin1String("true");
    // A null QString variant is valid but null, which keeps the literal null apart from the
    // invalid variant that means "no literal".
    if (t == QLatin1String("null"))
        return QVariant(QMetaType(QMetaType::QString));
    // The size test keeps a lone quote from counting as both the opening and the closing one.
    // `'it''s'` becomes it's.
    if (text.size() >= 2 && text.startsWith(QLatin1Char('\'')) && text.endsWith(QLatin1Char('\'')))
        return text.mid(1, text.size() - 2).replace(QStringLiteral("''"), QStringLiteral("'"));
    bool ok = false;
    // Whole numbers only, with a sign if any: `-3` is a value, while `1.5` stays invalid and fails
    // the parse of a call.
    const qlonglong n = text.toLongLong(&ok);
    return ok ? QVariant(n) : QVariant();
}

// The whole argument must be the name: `:a` is one, `:a + 1` is not.
bool isValueName(const QString& argument)
{
    static const QRegularExpression name(QStringLiteral("^:[A-Za-z][A-Za-z0-9_]*$"));
    return name.match(argument).hasMatch();
}

}   // namespace

// The one scanner for values, shared by the client's text and the server's, so both agree on what
// a name is. `names` gets one entry for each occurrence, repeats included, which is what
// positional parameters need: `a = :x AND b = ':y' AND c = :x::text` with "?" gives `a = ? AND b =
// ':y' AND c = ?::text` and the names x, x.
QString withProcedureNames(const QString& text, const std::function<QString(const QString&)>& replace,
                           QStringList* names)
{
    QString out;
    out.reserve(text.size());
    const qsizetype n = text.size();
    for (qsizetype i = 0; i < n;) {
        const QChar c = text.at(i);
        if (c == QLatin1Char('\'') || c == QLatin1Char('"')) {
            // A quoted text or name, a doubled quote inside it included.
            qsizetype j = i + 1;
            // Stops at the closing quote, or at the end of the text when there is none; mid() then
            // simply copies the rest and the outer loop ends.
            while (j < n) {
                if (text.at(j) == c) {
                    if (j + 1 < n && text.at(j + 1) == c) {
                        j += 2;
                        continue;
                    }
                    break;
                }
                ++j;
            }
            out += text.mid(i, j + 1 - i);
            i = j + 1;
            continue;
        }
        if (c == QLatin1Char(':')) {
            // A cast's two colons are taken together. Taken singly, the second one would start a
            // value name, and `::text` would ask for a value called text.
            if (i + 1 < n && text.at(i + 1) == QLatin1Char(':')) {
                out += QStringLiteral("::");
                i += 2;
                continue;
            }
            qsizetype j = i + 1;
            while (j < n && (text.at(j).isLetterOrNumber() || text.at(j) == QLatin1Char('_')))
                ++j;
            // A colon before a digit, as in the slice `[1:2]`, names no value and is copied below
            // like any other character.
            if (j > i + 1 && text.at(i + 1).isLetter()) {
                const QString name = text.mid(i + 1, j - i - 1);
                if (names)
                    *names << name;
                out += replace(name);
                i = j;
                continue;
            }
        }
        out += c;
        ++i;
    }
    return out;
}

namespace {

// `text` with each {{name}} replaced by the passage of that name, and the passages a passage
// names in their turn (`within`: the passages being expanded, outermost first); a name no
// passage has, or a passage that names itself through others, fails the file.
QString expandedTexts(const QString& file, const ProcedureText& p, const QString& what, const QString& text,
                      QStringList& within)
{
    static const QRegularExpression named(QStringLiteral("\\{\\{([A-Za-z_][A-Za-z0-9_]*)\\}\\}"));
    QString out;
    qsizetype from = 0;
    // Only the text handed in is scanned; what replaces a name is expanded by the recursion before
    // it is appended. `from` marks the end of the last name replaced, so the text between names is
    // copied unchanged.
    for (auto it = named.globalMatch(text); it.hasNext();) {
        const QRegularExpressionMatch m = it.next();
        const QString name = m.captured(1);
        const auto passage = p.texts.constFind(name);
        if (passage == p.texts.cend())
            badText(file, QStringLiteral("%1 names text %2, which no @text holds").arg(what, name));
        // `within` holds only the path down to this passage. Without the test, two passages naming
        // each other would recurse without end.
        if (within.contains(name))
            badText(file, QStringLiteral("text %1 names itself").arg(name));
        out += text.mid(from, m.capturedStart() - from);
        within << name;
        out += expandedTexts(file, p, QStringLiteral("text ") + name, *passage, within);
        // Taken off again so that the same passage may stand twice side by side; only one inside
        // itself is refused.
        within.removeLast();
        from = m.capturedEnd();
    }
    out += text.mid(from);
    return out;
}

// The statement's text with its passages in their places.
QString withTexts(const QString& file, const ProcedureText& p, const ProcedureStatement& s)
{
    QStringList within;
    const QString out = expandedTexts(file, p, QStringLiteral("statement ") + s.name, s.text, within);
    // What is left after expansion did not match the pattern, such as `{{ a }}` with spaces or an
    // unclosed name. A SQL literal that contains two opening braces is refused by this as well.
    if (out.contains(QLatin1String("{{")))
        badText(file, QStringLiteral("statement %1: a {{ that names no text").arg(s.name));
    return out;
}

}   // namespace

// Works in two phases. The line loop only collects markers and bodies; expansion and the checks
// follow once everything is known, so a statement may use a passage or a value that is declared
// further down.
ProcedureText parseProcedureText(const QString& file, const QString& text, const ProcedureLookup& lookup)
{
    ProcedureText p;
    p.file = file;
    // Points into p.statements, whose next append may move the elements, so it has to be cleared
    // by close() before another statement is added.
    ProcedureStatement* open = nullptr;
    QString openText;   // the name of the @text passage being read, empty for none
    QStringList body;
    // Ends whichever of the two is being read, a passage or a statement; they are never open
    // together. With neither open it does nothing, and `body` is then empty already.
    const auto close = [&] {
        if (!openText.isEmpty()) {
            const QString t = body.join(QLatin1Char('\n')).trimmed();
            if (t.isEmpty())
                badText(file, QStringLiteral("text %1 is empty").arg(openText));
            p.texts.insert(openText, t);
            body.clear();
            openText.clear();
        }
        if (!open)
            return;
        // The final semicolon goes because the text is later placed inside a subquery or given a
        // semicolon of its own by statementBody(). Only one is removed, and a passage keeps any it
        // has.
        QString t = body.join(QLatin1Char('\n')).trimmed();
        if (t.endsWith(QLatin1Char(';')))
            t.chop(1);
        // A call of a procedure without parameters hands no arguments: its text is empty.
        if (t.trimmed().isEmpty() && open->role != ProcedureStatement::Role::Call)
            badText(file, QStringLiteral("statement %1 is empty").arg(open->name));
        open->text = t.trimmed();
        body.clear();
        open = nullptr;
    };
    for (const QString& line : text.split(QLatin1Char('\n'))) {
        const QString trimmed = line.trimmed();
        // Markers may be indented, but need exactly one space between the dashes and the @;
        // `--@text` is an ordinary comment and is skipped.
        if (trimmed.startsWith(QLatin1String("-- @"))) {
            // Any marker ends what was open before it, a declaration included, so a body cannot
            // continue after one.
            close();
            const QStringList words = trimmed.mid(4).split(QLatin1Char(' '), Qt::SkipEmptyParts);
            const QString marker = words.value(0);
            // A known marker with the wrong number of words fits no branch and ends as an unknown
            // marker.
            if (marker == QLatin1String("procedure") && words.size() == 2) {
                p.function = words.at(1);
            } else if ((marker == QLatin1String("parameter") || marker == QLatin1String("variable")
                        || marker == QLatin1String("column"))
                       && words.size() >= 3) {
                // The type is the rest of the line: "double precision" is two words.
                (marker == QLatin1String("parameter")      ? p.parameters
                     : marker == QLatin1String("variable") ? p.variables
                                                           : p.columns)
                    << ProcedureValue {words.at(1), words.mid(2).join(QLatin1Char(' '))};
            } else if (marker == QLatin1String("statement")) {
                p.statements << parseStatementMarker(file, words.mid(1));
                open = &p.statements.last();
            } else if (marker == QLatin1String("text") && words.size() == 2) {
                if (p.texts.contains(words.at(1)))
                    badText(file, QStringLiteral("text %1 twice").arg(words.at(1)));
                openText = words.at(1);
            } else if (marker == QLatin1String("texts") && words.size() == 2) {
                if (!lookup)
                    badText(file, QStringLiteral("texts of %1 without a lookup of procedures").arg(words.at(1)));
                // The other file's passages arrive unexpanded, with those it took over itself.
                // Names inside them are therefore looked up among this file's passages when a
                // statement uses them.
                const ProcedureText& other = lookup(words.at(1));
                for (auto it = other.texts.cbegin(); it != other.texts.cend(); ++it) {
                    if (p.texts.contains(it.key()))
                        badText(file, QStringLiteral("text %1 twice").arg(it.key()));
                    p.texts.insert(it.key(), it.value());
                }
            } else {
                badText(file, QStringLiteral("unknown marker: %1").arg(trimmed));
            }
            continue;
        }
        // Only lines that are wholly comment are dropped. A comment behind SQL stays in the body,
        // and a :name in it counts as a value.
        if (trimmed.startsWith(QLatin1String("--")))
            continue;
        if (open || !openText.isEmpty())
            body << line;
        else if (!trimmed.isEmpty())
            badText(file, QStringLiteral("text outside a statement: %1").arg(trimmed));
    }
    // No marker follows the last statement, so it is closed here.
    close();
    if (p.function.isEmpty())
        badText(file, QStringLiteral("no @procedure"));
    // Passages go in first because they may contain value names. clientText and clientNames then
    // match position by position: the n-th `?` takes the value of the n-th name.
    for (ProcedureStatement& s : p.statements) {
        s.text = withTexts(file, p, s);
        s.clientText = withProcedureNames(
            s.text, [](const QString&) { return QStringLiteral("?"); }, &s.clientNames);
    }
    // Columns and a statement of role Rows require each other; this tests one direction and the
    // loop below the other. Whether `columns` is empty then decides between runProcedure() and
    // queryProcedure().
    if (!p.columns.isEmpty() && std::none_of(p.statements.begin(), p.statements.end(), [](const ProcedureStatement& s) {
            return s.role == ProcedureStatement::Role::Rows;
        }))
        badText(file, QStringLiteral("@column, and no statement answers rows"));
    for (const ProcedureStatement& s : p.statements) {
        if (s.role == ProcedureStatement::Role::Rows && p.columns.isEmpty())
            badText(file, QStringLiteral("statement %1 answers rows, and no @column says which").arg(s.name));
        // Collects every name the statement touches: those in its text, those it fills and those
        // its conditions test. The rewritten text is thrown away. A parameter may be filled as
        // well as a variable, since declares() accepts both.
        QStringList names;
        withProcedureNames(
            s.text, [](const QString& n) { return n; }, &names);
        names << s.into;
        // `counted` is reserved: it stands for the running answer and needs no declaration.
        for (const ProcedureCondition& c : s.conditions)
            if (c.value != QLatin1String("counted"))
                names << c.value;
        for (const QString& n : names)
            if (!declares(p, n))
                badText(file, QStringLiteral("statement %1 names %2, which no marker declares").arg(s.name, n));
    }
    for (ProcedureStatement& s : p.statements) {
        if (s.role != ProcedureStatement::Role::Call)
            continue;
        if (!lookup)
            badText(file, QStringLiteral("statement %1 calls %2 without a lookup of procedures").arg(s.name, s.callee));
        // Keeps a pointer to what the lookup returned, so that object has to outlive this
        // ProcedureText and stay at its address.
        s.called = &lookup(s.callee);
        s.arguments = callArguments(s.text);
        // Arguments are matched to parameters by position later, both in runStatements() and in
        // statementBody(), without another test of the count.
        if (s.arguments.size() != s.called->parameters.size())
            badText(file,
                    QStringLiteral("statement %1 hands %2 %3 arguments, not %4")
                        .arg(s.name, s.callee)
                        .arg(s.arguments.size())
                        .arg(s.called->parameters.size()));
        // The client has no means to evaluate an expression, so an argument is one value name or
        // one literal. `:a + 1` fails here although the server could compute it.
        for (const QString& a : std::as_const(s.arguments))
            if (!isValueName(a) && !literalValue(a).isValid())
                badText(file, QStringLiteral("statement %1: argument %2 is no value").arg(s.name, a));
    }
    return p;
}

// Carries the same SQLSTATE that the generated function raises, so nativeCode() does not depend on
// where the procedure ran.
ProcedureRefusal::ProcedureRefusal(const QString& refusal, const QHash<QString, QVariant>& values)
    : DbError(DbError::Other, QStringLiteral("procedure refusal: ") + refusal, QStringLiteral("QV001")),
      m_refusal(refusal), m_values(values)
{ }

namespace {

// The truth of a condition on the client: null is false, text holds when not empty and a number
// when not zero. The text "0" therefore holds. conditionTest() writes the same rules in SQL and
// must change with this.
bool holds(const QVariant& v)
{
    if (!v.isValid() || v.isNull())
        return false;
    if (v.typeId() == QMetaType::Bool)
        return v.toBool();
    if (v.typeId() == QMetaType::QString)
        return !v.toString().isEmpty();
    return v.toDouble() != 0;
}

QVariant bound(const QVariant& v)
{
    if (v.typeId() == QMetaType::Bool)
        return v.toBool() ? 1 : 0;
    return v;
}

// Keys are lower-case, as in rethrowRaised(), so a caller finds a refusal's values under the same
// names for either way of running. Of two columns with one name the later wins.
QHash<QString, QVariant> rowValues(const Row& r, int columns)
{
    QHash<QString, QVariant> values;
    for (int i = 0; i < columns; ++i)
        values.insert(r.columnName(i).toLower(), r.value(i));
    return values;
}

// Decides for the client's run only. A Function statement exists just in the generated function,
// so it is passed over here whatever the engine.
bool applies(const ProcedureStatement& s, Engine engine)
{
    if (s.engine == ProcedureEngine::Both)
        return true;
    if (s.engine == ProcedureEngine::Function)
        return false;
    return (s.engine == ProcedureEngine::Server) == isServerEngine(engine);
}

// The refusal a server function raised (SQLSTATE QV001): "qorv-refusal <refusal> <row as JSON>".
[[noreturn]] void rethrowRaised(const DbError& e)
{
    // The bare `throw` passes on the exception being handled with its own type, so this may only
    // be called from inside a catch block.
    if (e.nativeCode() != QLatin1String("QV001"))
        throw;
    // Searched for anywhere in the message, since other text may surround it. The row has to be on
    // one line, which row_to_json() gives: a line break inside a value is escaped in JSON.
    static const QRegularExpression raised(QStringLiteral("qorv-refusal (\\S+) (\\{[^\\n]*\\})"));
    const QRegularExpressionMatch m = raised.match(e.text());
    if (!m.hasMatch())
        throw;
    QHash<QString, QVariant> values;
    const QJsonObject row = QJsonDocument::fromJson(m.captured(2).toUtf8()).object();
    for (auto it = row.begin(); it != row.end(); ++it)
        values.insert(it.key().toLower(), it.value().toVariant());
    throw ProcedureRefusal(m.captured(1), values);
}

// Whether the account set holds the procedure's function of this build (its name and
// argument types), asked once a connection for each function.
bool heldByServer(Connection& conn, const ProcedureText& p)
{
    if (!booksGuardedByServer(conn))
        return false;
    static const StatementCache<QString, int> found;
    // 0 means not asked yet, 1 held, 2 missing. The reference leads into the cache, so the
    // assignment below is what remembers the answer. A missing function is remembered too, so one
    // created afterwards goes unnoticed as long as that entry lasts.
    int& answer = found.of(conn, p.function, [] { return 0; });
    if (answer == 0) {
        // to_regprocedure() yields null for an unknown function where a cast to regprocedure would
        // raise an error.
        answer = conn.scalar(QStringLiteral("SELECT to_regprocedure(?) IS NOT NULL"), {procedureSignature(p)}).toBool()
            ? 1
            : 2;
    }
    return answer == 1;
}

// The casts give each placeholder its declared type, by which the server picks the function. With
// one parameter of type integer and one column id, the text is `SELECT c_id AS id FROM f(CAST(? AS
// integer))`.
QString serverCall(const ProcedureText& p)
{
    QStringList args;
    for (const ProcedureValue& v : p.parameters)
        args << QStringLiteral("CAST(? AS %1)").arg(v.type);
    const QString call = p.function + QLatin1Char('(') + args.join(QStringLiteral(", ")) + QLatin1Char(')');
    if (p.columns.isEmpty())
        return QStringLiteral("SELECT ") + call;
    QStringList columns;
    for (const ProcedureValue& c : p.columns)
        columns << QStringLiteral("c_%1 AS %1").arg(c.name);
    return QStringLiteral("SELECT ") + columns.join(QStringLiteral(", ")) + QStringLiteral(" FROM ") + call;
}

// A name the procedure does not declare is an error in the caller and throws. A parameter left out
// is not noticed here; reading it later gives an invalid QVariant.
QHash<QString, QVariant> argumentValues(const ProcedureText& p, ProcedureArguments arguments)
{
    QHash<QString, QVariant> values;
    for (const auto& [name, value] : arguments) {
        const QString n = QString::fromLatin1(name);
        if (!declares(p, n))
            throw std::logic_error(QStringLiteral("procedure %1 takes no %2").arg(p.file, n).toStdString());
        values.insert(n, value);
    }
    return values;
}

}   // namespace

namespace {

// The client's run of the statements with the values of the parameters: the number answered,
// and a procedure of rows' rows into `rows`.
int runStatements(Connection& conn, const ProcedureText& p, QHash<QString, QVariant> values, RecordSet* rows)
{
    // The sum of the rows of Count statements and the answers of called procedures; conditions on
    // `counted` look at it as it stands when their statement is reached. `values` is this run's
    // own copy, so what a callee reads into its variables does not reach the caller.
    int answer = 0;
    for (const ProcedureStatement& s : p.statements) {
        if (!applies(s, conn.engine()))
            continue;
        // Evaluated when the statement's turn comes, so it sees what earlier statements read.
        // Comparing with c.unless inverts the test: a value that holds, under `unless`, gives true
        // != true and the statement is skipped.
        const auto held = [&](const ProcedureCondition& c) {
            return (c.value == QLatin1String("counted") ? answer != 0 : holds(values.value(c.value))) != c.unless;
        };
        if (!std::all_of(s.conditions.cbegin(), s.conditions.cend(), held))
            continue;
        if (s.role == ProcedureStatement::Role::Call) {
            // The callee's statements inline, its parameters the arguments' values.
            QHash<QString, QVariant> handed;
            // mid(1) drops the colon, as `values` is keyed by bare names. The literal was already
            // found valid by the parser.
            for (int i = 0; i < s.arguments.size(); ++i) {
                const QString& a = s.arguments.at(i);
                handed.insert(s.called->parameters.at(i).name,
                              isValueName(a) ? values.value(a.mid(1)) : literalValue(a));
            }
            // A stop in the callee ends only the callee and adds 0 here, while a refusal is an
            // exception and ends the caller too.
            answer += runStatements(conn, *s.called, std::move(handed), nullptr);
            continue;
        }
        // A boolean as 1 or 0, as the SQLite file's texts compare them.
        QVariantList params;
        params.reserve(s.clientNames.size());
        for (const QString& n : s.clientNames)
            params << bound(values.value(n));
        const QString& sql = s.clientText;
        switch (s.role) {
        case ProcedureStatement::Role::Step: conn.exec(sql, params); break;
        case ProcedureStatement::Role::Count: answer += conn.exec(sql, params); break;
        // Stopping answers 0 even if rows were counted before, like the generated `RETURN 0`. What
        // earlier statements wrote is not undone here.
        case ProcedureStatement::Role::StopUnlessWritten:
            if (conn.exec(sql, params) == 0)
                return 0;
            break;
        case ProcedureStatement::Role::Written: values.insert(s.into.first(), conn.exec(sql, params)); break;
        case ProcedureStatement::Role::Read: {
            // Only the first row counts. Without a row and without a refusal the targets are set
            // to null, not left at their old values, which is also what SELECT INTO does on the
            // server.
            const RecordSet rs = conn.query(sql, params, 1);
            if (rs.isEmpty() && !s.refusal.isEmpty())
                throw ProcedureRefusal(s.refusal, {});
            for (int i = 0; i < s.into.size(); ++i)
                values.insert(s.into.at(i), rs.isEmpty() ? QVariant() : rs.first().value(i));
            break;
        }
        // A row found is the reason to refuse, and its columns travel with the exception. No row
        // lets the run go on.
        case ProcedureStatement::Role::Refuse: {
            const RecordSet rs = conn.query(sql, params, 1);
            if (!rs.isEmpty())
                throw ProcedureRefusal(s.refusal, rowValues(rs.first(), rs.columnCount()));
            break;
        }
        case ProcedureStatement::Role::StopUnlessRows:
            if (conn.query(sql, params, 1).isEmpty())
                return 0;
            break;
        case ProcedureStatement::Role::Rows:
            // `rows` is null when a number is asked for or the procedure is called by another; the
            // query is then not run.
            if (rows)
                *rows = conn.query(sql, params);
            break;
        case ProcedureStatement::Role::Call: break;   // above
        }
    }
    return answer;
}

}   // namespace

// Takes the client's way without asking whether the server holds the function, which is what sets
// it apart from runProcedure().
int runProcedureStatements(Connection& conn, const ProcedureText& p, ProcedureArguments arguments)
{
    if (!p.columns.isEmpty())
        throw std::logic_error(QStringLiteral("procedure %1 answers rows: queryProcedure()").arg(p.file).toStdString());
    return runStatements(conn, p, argumentValues(p, arguments), nullptr);
}

namespace {

// The arguments of the server function's call, in its order. A boolean goes as the server's
// text of it: the driver binds a bool as an integer, which no cast makes a boolean of.
QVariantList callParameters(const ProcedureText& p, ProcedureArguments arguments)
{
    // Values are put in the order of the declared parameters, because serverCall() writes its
    // placeholders in that order; the order in which the caller named them does not matter.
    const QHash<QString, QVariant> values = argumentValues(p, arguments);
    QVariantList params;
    for (const ProcedureValue& v : p.parameters) {
        const QVariant value = values.value(v.name);
        params << (value.typeId() == QMetaType::Bool
                       ? QVariant(value.toBool() ? QStringLiteral("true") : QStringLiteral("false"))
                       : value);
    }
    return params;
}

}   // namespace

// Both ways return the same number: the function's v_answer or the client's `answer`.
int runProcedure(Connection& conn, const ProcedureText& p, ProcedureArguments arguments)
{
    if (!p.columns.isEmpty())
        throw std::logic_error(QStringLiteral("procedure %1 answers rows: queryProcedure()").arg(p.file).toStdString());
    if (!heldByServer(conn, p))
        return runProcedureStatements(conn, p, arguments);
    // Built outside the try block, so an undeclared argument surfaces as its logic_error.
    const QVariantList params = callParameters(p, arguments);
    static const StatementCache<QString, QString> calls;
    const QString& sql = calls.of(conn, p.function, [&] { return serverCall(p); });
    try {
        return conn.scalar(sql, params).toInt();
    } catch (const DbError& e) {
        rethrowRaised(e);
    }
    return 0;
}

// If the statements stop early on the client, `rows` is still as constructed; the server's
// function has likewise returned no further rows.
RecordSet queryProcedure(Connection& conn, const ProcedureText& p, ProcedureArguments arguments)
{
    if (p.columns.isEmpty())
        throw std::logic_error(
            QStringLiteral("procedure %1 answers a number: runProcedure()").arg(p.file).toStdString());
    if (!heldByServer(conn, p)) {
        RecordSet rows;
        runStatements(conn, p, argumentValues(p, arguments), &rows);
        return rows;
    }
    const QVariantList params = callParameters(p, arguments);
    static const StatementCache<QString, QString> calls;
    const QString& sql = calls.of(conn, p.function, [&] { return serverCall(p); });
    try {
        return conn.query(sql, params);
    } catch (const DbError& e) {
        rethrowRaised(e);
    }
    return {};
}

namespace {

// The prefix keeps parameters and variables apart from table columns of the same name, which
// PL/pgSQL would report as ambiguous.
QString serverNames(const QString& text)
{
    return withProcedureNames(text, [](const QString& name) { return QStringLiteral("p_") + name; });
}

// A statement the body runs for its effect alone: a SELECT becomes PERFORM.
QString performed(const QString& text)
{
    // PL/pgSQL refuses a SELECT whose result goes nowhere. The pattern is tied to the start of the
    // text, so selects further inside remain.
    static const QRegularExpression select(QStringLiteral("^\\s*SELECT\\b"), QRegularExpression::CaseInsensitiveOption);
    QString t = text;
    return t.replace(select, QStringLiteral("PERFORM"));
}

QString indented(const QString& text, const QString& by)
{
    QStringList lines = text.split(QLatin1Char('\n'));
    for (QString& l : lines)
        l = by + l;
    return lines.join(QLatin1Char('\n'));
}

// The message has the form rethrowRaised() searches for, so the two change together. `row` is an
// SQL expression that yields the JSON text, not the JSON itself.
QString refusalRaise(const QString& refusal, const QString& row)
{
    return QStringLiteral("RAISE EXCEPTION USING ERRCODE = 'QV001', MESSAGE = 'qorv-refusal %1 ' || %2;")
        .arg(refusal, row);
}

// Writes the PL/pgSQL counterpart of one case in runStatements(). It uses v_answer, v_rows and
// v_row, which procedureFunction() declares.
QString statementBody(const ProcedureText& p, const ProcedureStatement& s)
{
    const QString text = serverNames(s.text);
    // A procedure of rows returns nothing more where it stops.
    const QString stop = p.columns.isEmpty() ? QStringLiteral("RETURN 0;") : QStringLiteral("RETURN;");
    switch (s.role) {
    case ProcedureStatement::Role::Step: return performed(text) + QLatin1Char(';');
    case ProcedureStatement::Role::Count:
        // ROW_COUNT describes the latest statement only, so it is fetched directly after the
        // write. It passes through v_rows because GET DIAGNOSTICS can only assign: with v_answer
        // at 2 and 3 rows written, the sum becomes 5.
        return text + QStringLiteral(";\nGET DIAGNOSTICS v_rows = ROW_COUNT;\nv_answer := v_answer + v_rows;");
    case ProcedureStatement::Role::Read: {
        // Columns reach these variables by position, so the query has to select them in the
        // marker's order.
        QStringList into;
        for (const QString& v : s.into)
            into << QStringLiteral("p_") + v;
        // A write's RETURNING is read through a WITH: no subquery of FROM may write.
        static const QRegularExpression write(QStringLiteral("^\\s*(UPDATE|INSERT|DELETE)\\b"),
                                              QRegularExpression::CaseInsensitiveOption);
        QString t = write.match(text).hasMatch()
            ? QStringLiteral("WITH q AS (\n") + indented(text, QStringLiteral("    "))
                + QStringLiteral("\n)\nSELECT *\nINTO ") + into.join(QStringLiteral(", ")) + QStringLiteral("\nFROM q;")
            : QStringLiteral("SELECT *\nINTO ") + into.join(QStringLiteral(", ")) + QStringLiteral("\nFROM (\n")
                + indented(text, QStringLiteral("    ")) + QStringLiteral("\n) q;");
        // SELECT INTO sets FOUND. The empty JSON object gives the refusal no values, the same as
        // on the client.
        if (!s.refusal.isEmpty())
            t += QStringLiteral("\nIF NOT FOUND THEN\n    ") + refusalRaise(s.refusal, QStringLiteral("'{}'"))
                + QStringLiteral("\nEND IF;");
        return t;
    }
    case ProcedureStatement::Role::Refuse:
        // The loop is a way to take whatever columns the query has into a record. It raises on the
        // first row, so there is no second turn, and without rows nothing is raised.
        return QStringLiteral("FOR v_row IN\n") + indented(text, QStringLiteral("    "))
            + QStringLiteral("\nLOOP\n    ") + refusalRaise(s.refusal, QStringLiteral("row_to_json(v_row)::text"))
            + QStringLiteral("\nEND LOOP;");
    case ProcedureStatement::Role::StopUnlessRows:
        // PERFORM sets FOUND to whether there was a row, so it must directly precede the test.
        return performed(text) + QStringLiteral(";\nIF NOT FOUND THEN\n    ") + stop + QStringLiteral("\nEND IF;");
    case ProcedureStatement::Role::StopUnlessWritten:
        return text + QStringLiteral(";\nIF NOT FOUND THEN\n    ") + stop + QStringLiteral("\nEND IF;");
    case ProcedureStatement::Role::Written:
        return text + QStringLiteral(";\nGET DIAGNOSTICS p_") + s.into.first() + QStringLiteral(" = ROW_COUNT;");
    case ProcedureStatement::Role::Rows: return QStringLiteral("RETURN QUERY\n") + text + QLatin1Char(';');
    case ProcedureStatement::Role::Call: {
        // Each argument is cast to the callee's parameter type, so a quoted literal or a null
        // still finds the right function. serverNames() turns `:a` into `p_a` and leaves quoted
        // literals alone.
        QStringList args;
        for (int i = 0; i < s.arguments.size(); ++i)
            args << QStringLiteral("CAST(%1 AS %2)")
                        .arg(serverNames(s.arguments.at(i)), s.called->parameters.at(i).type);
        // coalesce() keeps a null answer from turning the whole sum into null.
        return QStringLiteral("v_rows := ") + s.called->function + QLatin1Char('(') + args.join(QStringLiteral(", "))
            + QStringLiteral(");\nv_answer := v_answer + coalesce(v_rows, 0);");
    }
    }
    return {};
}

QString conditionTest(const ProcedureText& p, const ProcedureCondition& c)
{
    if (c.value == QLatin1String("counted"))
        return c.unless ? QStringLiteral("v_answer = 0") : QStringLiteral("v_answer <> 0");
    // The declared type chooses the comparison, since PostgreSQL compares neither a boolean nor a
    // text with 0. Type names are matched as the marker spells them, in lower case; whatever is
    // not recognised is tested as a number.
    QString type;
    for (const ProcedureValue& v : p.parameters + p.variables)
        if (v.name == c.value)
            type = v.type;
    const QString name = QStringLiteral("p_") + c.value;
    QString held;
    if (type == QLatin1String("boolean"))
        held = QStringLiteral("coalesce(%1, false)").arg(name);
    else if (type == QLatin1String("text") || type == QLatin1String("citext")
             || type.startsWith(QLatin1String("varchar")) || type.startsWith(QLatin1String("character")))
        held = QStringLiteral("coalesce(%1 <> '', false)").arg(name);
    else
        held = QStringLiteral("coalesce(%1 <> 0, false)").arg(name);
    // Null has become false inside `held` already. Otherwise NOT would yield null, and IF would
    // skip a statement whose `unless` value is null. For `unless note` of type text the test is
    // `NOT coalesce(p_note <> '', false)`.
    return c.unless ? QStringLiteral("NOT ") + held : held;
}

}   // namespace

// Builds the whole CREATE statement from the parsed text without touching a database. Names with
// p_ come from the procedure, those with v_ belong to the frame and those with c_ are the columns
// answered, so the three cannot collide.
QString procedureFunction(const ProcedureText& p)
{
    QStringList args;
    for (const ProcedureValue& v : p.parameters)
        args << QStringLiteral("p_%1 %2").arg(v.name, v.type);
    QString body = QStringLiteral("DECLARE\n    v_answer integer := 0;\n    v_rows integer;\n    v_row record;\n");
    for (const ProcedureValue& v : p.variables)
        body += QStringLiteral("    p_%1 %2;\n").arg(v.name, v.type);
    body += QStringLiteral("BEGIN\n");
    for (const ProcedureStatement& s : p.statements) {
        // Statements for both engines, for the server and for the function alone all go in; only
        // SQLite's own stay out.
        if (s.engine == ProcedureEngine::Sqlite)
            continue;
        QString t = statementBody(p, s);
        if (!s.conditions.isEmpty()) {
            QStringList tests;
            for (const ProcedureCondition& c : s.conditions)
                tests << conditionTest(p, c);
            // Joined with AND, as all_of() requires every condition on the client. The test stands
            // where the statement does, so it sees the values read before it.
            t = QStringLiteral("IF ") + tests.join(QStringLiteral(" AND ")) + QStringLiteral(" THEN\n")
                + indented(t, QStringLiteral("    ")) + QStringLiteral("\nEND IF;");
        }
        // The statement's name becomes a comment, by which a passage of the installed function can
        // be traced to its marker.
        body += QStringLiteral("    -- ") + s.name + QLatin1Char('\n') + indented(t, QStringLiteral("    "))
            + QLatin1Char('\n');
    }
    QString returns = QStringLiteral("integer");
    if (p.columns.isEmpty()) {
        body += QStringLiteral("    RETURN v_answer;\nEND\n");
    } else {
        // Columns of RETURNS TABLE are variables inside the body, so without the prefix they would
        // clash with table columns in its queries. serverCall() gives them their plain names back.
        QStringList columns;
        for (const ProcedureValue& c : p.columns)
            columns << QStringLiteral("c_%1 %2").arg(c.name, c.type);
        returns = QStringLiteral("TABLE (") + columns.join(QStringLiteral(", ")) + QLatin1Char(')');
        body += QStringLiteral("    RETURN;\nEND\n");
    }
    // One arg() call with all four texts replaces the markers in a single pass, so a `%1` inside
    // the body's SQL is left as it is; chained calls would fill it. The function runs with its
    // owner's rights, so the search path is fixed, and pg_temp comes last to keep a temporary
    // table from hiding one in public. The body must not contain `$body$` itself.
    return QStringLiteral("CREATE OR REPLACE FUNCTION %1(%2)\n    RETURNS %4\n    LANGUAGE plpgsql\n"
                          "    SECURITY DEFINER\n    SET search_path = public, pg_temp\nAS $body$\n%3$body$")
        .arg(p.function, args.join(QStringLiteral(", ")), body, returns);
}

// Types only, without names, as PostgreSQL identifies a function: `f(integer, text)`. When a
// parameter's type changes, heldByServer() no longer finds the earlier function and the statements
// run from the client until the new one is created.
QString procedureSignature(const ProcedureText& p)
{
    QStringList types;
    for (const ProcedureValue& v : p.parameters)
        types << v.type;
    return p.function + QLatin1Char('(') + types.join(QStringLiteral(", ")) + QLatin1Char(')');
}

}   // namespace qorv
