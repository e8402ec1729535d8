/*
 * Checks user-written formulas without sending them to the server. ExpandFormulaMacros first turns
 * period markers and function aliases into plain expression text, then Parser reads that text and
 * evaluates it as it goes, and checkExpression turns the outcome into true or false with a reason
 * or a value. The EvalExpression overloads run the whole chain, one of them reading the function
 * list from the database first. A call to a user function makes the result unknown rather than
 * wrong, so a formula can pass and still have no value.
 */
#include "common/documents/accountset/formula.h"

#include "platform/db/connection.h"

#include <QStringList>

#include <cmath>
#include <optional>
#include <stdexcept>

namespace qorv {

// Rows whose flag is 0 or below are left out, so their aliases are not expanded and their names
// are unknown to the parser.
QVector<UserFunction> readUserFunctions(Connection& conn)
{
    QVector<UserFunction> out;
    const RecordSet rs =
        conn.query(QStringLiteral("SELECT FnAlias, FnName, fnflag FROM cwzz_UserDefineFn WHERE fnflag > 0"));
    for (const Row& r : rs)
        out.append({r.string("FnAlias"), r.string("FnName"), r.toInt("fnflag")});
    return out;
}

// `year` and `period` are in-out: -1 is replaced by the login's value, which the caller gets back.
// With login year 2024 and period 5, "@本年" becomes 2024 and "@上月" becomes 4. Throws
// std::runtime_error when a flag 9 function has no closing bracket.
QString ExpandFormulaMacros(const QString& text, int extra, int& year, int& period, int blankToZero,
                            const QVector<UserFunction>& functions, const FormulaPeriod& login)
{
    if (year == -1)
        year = login.accYear;
    if (period == -1)
        period = login.period;

    int lastYear = text.contains(QStringLiteral("@上年")) ? year - 1 : 0;
    int lastPeriod = 0;
    // The period before 1 is 12; otherwise it is one less.
    if (text.contains(QStringLiteral("@上月"))) {
        if (period == 1) {
            lastPeriod = 12;
            lastYear -= 1;
        } else {
            lastPeriod = period - 1;
        }
    }

    QString s = text;
    s.replace(QStringLiteral("@本年"), QString::number(year));
    s.replace(QStringLiteral("@本月"), QString::number(period));
    s.replace(QStringLiteral("@Y"), QString::number(year));
    s.replace(QStringLiteral("@M"), QString::number(period));
    s.replace(QStringLiteral("@上年"), QString::number(lastYear));
    s.replace(QStringLiteral("@上月"), QString::number(lastPeriod));

    // Functions with flag 9 get `extra` as an additional last argument: with extra 7, "F(1)"
    // becomes "F(1,7)".
    const QString extraArg = QLatin1Char(',') + QString::number(extra);
    for (const UserFunction& f : functions) {
        const QString alias = f.alias.trimmed();
        if (f.flag != 9 || alias.isEmpty())
            continue;
        int from = 0;
        while (true) {
            const int at = s.indexOf(alias, from);
            if (at < 0)
                break;
            const int close = s.indexOf(QLatin1Char(')'), at);
            if (close < 0)
                throw std::runtime_error("formula function without closing bracket");
            s.insert(close, extraArg);
            // The search goes on from the inserted comma, past the alias just handled; starting
            // again at the front would find the same call for ever.
            from = close;
        }
    }
    // Names go in only after the arguments are added, because the loop above finds the calls by
    // alias. Both loops match the alias as plain text, with case.
    for (const UserFunction& f : functions) {
        const QString alias = f.alias.trimmed();
        if (!alias.isEmpty())
            s.replace(alias, f.name.trimmed());
    }
    // The parser knows only single quotes as text marks, so a formula may be written with either
    // kind.
    s.replace(QLatin1Char('"'), QLatin1Char('\''));
    if (blankToZero == 1 && s.trimmed().isEmpty())
        s = QStringLiteral("0");
    return s;
}

namespace {

// A value of the expression: a number, a text, or unknown (what a user
// function returns is known only to the server).
struct Value
{
    enum Kind { Unknown, Number, Text } kind = Unknown;
    double number = 0;
    QString text;
};

// Not derived from std::exception, so a handler for that type does not catch it; checkExpression
// does, and the parser should be run through it.
struct ExprError
{
    QString why;
};

// Recursive descent with one token of lookahead: m_tok is the token not yet consumed, and each
// rule leaves it on the first token it did not use. Precedence comes from the nesting expr, term,
// unary, primary: in 2+3*4 the second term returns 12 before the sum makes 14. An instance serves
// one parse, since m_pos only moves forward.
class Parser
{
public:
    Parser(const QString& s, const QStringList& userFns) : m_s(s), m_user(userFns) { }

    Value parse()
    {
        next();
        Value v = expr();
        // Anything left over is an error, so "1 2" and "(1))" fail instead of passing on their
        // first part.
        if (m_tok.type != Tok::End)
            fail(QStringLiteral("unexpected \"%1\"").arg(m_tok.text));
        return v;
    }

private:
    struct Tok
    {
        enum Type { End, Num, Str, Ident, Op } type = End;
        QString text;
        double number = 0;
    };

    [[noreturn]] static void fail(const QString& why) { throw ExprError {why}; }

    void next()
    {
        // A reference, so every return leaves m_pos just behind the token read.
        int& i = m_pos;
        while (i < m_s.size() && m_s.at(i).isSpace())
            ++i;
        // A fresh token has type End, which is what running out of text reports.
        m_tok = Tok {};
        if (i >= m_s.size())
            return;
        const QChar c = m_s.at(i);
        if (c.isDigit() || (c == QLatin1Char('.') && i + 1 < m_s.size() && m_s.at(i + 1).isDigit())) {
            const int start = i;
            while (i < m_s.size() && (m_s.at(i).isDigit() || m_s.at(i) == QLatin1Char('.')))
                ++i;
            // The exponent is taken only when a digit follows, after an optional sign. "1e3" is
            // 1000; in "1e" the number stops at 1 and the letter behind it is refused below.
            if (i < m_s.size() && (m_s.at(i) == QLatin1Char('e') || m_s.at(i) == QLatin1Char('E'))) {
                int j = i + 1;
                if (j < m_s.size() && (m_s.at(j) == QLatin1Char('+') || m_s.at(j) == QLatin1Char('-')))
                    ++j;
                if (j < m_s.size() && m_s.at(j).isDigit()) {
                    i = j;
                    while (i < m_s.size() && m_s.at(i).isDigit())
                        ++i;
                }
            }
            bool ok = false;
            m_tok.type = Tok::Num;
            m_tok.text = m_s.mid(start, i - start);
            m_tok.number = m_tok.text.toDouble(&ok);
            if (!ok)
                fail(QStringLiteral("bad number %1").arg(m_tok.text));
            if (i < m_s.size() && (m_s.at(i).isLetter() || m_s.at(i) == QLatin1Char('_')))
                fail(QStringLiteral("bad number"));
            return;
        }
        if (c == QLatin1Char('\'')) {
            QString text;
            ++i;
            while (true) {
                if (i >= m_s.size())
                    fail(QStringLiteral("unclosed text"));
                if (m_s.at(i) == QLatin1Char('\'')) {
                    // A doubled quote stands for one quote inside the text: 'a''b' reads as a'b.
                    if (i + 1 < m_s.size() && m_s.at(i + 1) == QLatin1Char('\'')) {
                        text += QLatin1Char('\'');
                        i += 2;
                        continue;
                    }
                    ++i;
                    break;
                }
                text += m_s.at(i++);
            }
            m_tok.type = Tok::Str;
            m_tok.text = text;
            return;
        }
        if (c.isLetter() || c == QLatin1Char('_')) {
            const int start = i;
            // Dots belong to the name, so a function name with an owner prefix stays one token and
            // can match the user list.
            while (i < m_s.size()
                   && (m_s.at(i).isLetterOrNumber() || m_s.at(i) == QLatin1Char('_') || m_s.at(i) == QLatin1Char('.')))
                ++i;
            m_tok.type = Tok::Ident;
            m_tok.text = m_s.mid(start, i - start);
            return;
        }
        static const QString ops = QStringLiteral("+-*/%(),");
        // Two minus signs must be kept apart: "5--3" is refused, "5- -3" gives 8.
        if (ops.contains(c)) {
            // "--" and "/*" open comments on the server: never part of a formula.
            if (i + 1 < m_s.size()) {
                const QChar d = m_s.at(i + 1);
                if ((c == QLatin1Char('-') && d == QLatin1Char('-'))
                    || (c == QLatin1Char('/') && d == QLatin1Char('*')))
                    fail(QStringLiteral("comment"));
            }
            m_tok.type = Tok::Op;
            m_tok.text = c;
            ++i;
            return;
        }
        // Whatever is not listed above ends here, including semicolons, comparison signs and any
        // "@" marker left unexpanded.
        fail(QStringLiteral("character \"%1\" not allowed").arg(c));
    }

    bool isOp(char op) const { return m_tok.type == Tok::Op && m_tok.text == QLatin1Char(op); }

    void expect(char op)
    {
        if (!isOp(op))
            fail(QStringLiteral("\"%1\" expected").arg(QLatin1Char(op)));
        next();
    }

    // Text counts as a number when it reads as one after trimming, else the check fails. An
    // unknown value gives nullopt, which callers pass on as unknown.
    static std::optional<double> asNumber(const Value& v)
    {
        if (v.kind == Value::Number)
            return v.number;
        if (v.kind == Value::Text) {
            bool ok = false;
            const double d = v.text.trimmed().toDouble(&ok);
            if (!ok)
                fail(QStringLiteral("text \"%1\" is no number").arg(v.text));
            return d;
        }
        return std::nullopt;
    }

    static Value num(std::optional<double> d)
    {
        Value v;
        if (d) {
            v.kind = Value::Number;
            v.number = *d;
        }
        return v;
    }

    // Two texts are joined by "+", so '1'+'2' is the text 12, while '1'+2 is the number 3. Every
    // other combination is calculated as numbers.
    Value binary(char op, const Value& a, const Value& b)
    {
        if (op == '+' && a.kind == Value::Text && b.kind == Value::Text) {
            Value v;
            v.kind = Value::Text;
            v.text = a.text + b.text;
            return v;
        }
        const auto x = asNumber(a);
        const auto y = asNumber(b);
        // Tested before the unknown case, so a user function's result divided by 0 still fails,
        // whereas division by an unknown value passes as unknown.
        if ((op == '/' || op == '%') && y && *y == 0)
            fail(QStringLiteral("division by zero"));
        if (!x || !y)
            return {};
        switch (op) {
        case '+': return num(*x + *y);
        case '-': return num(*x - *y);
        case '*': return num(*x * *y);
        case '/': return num(*x / *y);
        default: return num(std::fmod(*x, *y));
        }
    }

    // The loop folds from the left: 10-4-3 is (10-4)-3 = 3. term() does the same for its
    // operators.
    Value expr()
    {
        Value v = term();
        while (isOp('+') || isOp('-')) {
            const char op = m_tok.text.at(0).toLatin1();
            next();
            v = binary(op, v, term());
        }
        return v;
    }

    Value term()
    {
        Value v = unary();
        while (isOp('*') || isOp('/') || isOp('%')) {
            const char op = m_tok.text.at(0).toLatin1();
            next();
            v = binary(op, v, unary());
        }
        return v;
    }

    Value unary()
    {
        if (isOp('-') || isOp('+')) {
            const bool minus = isOp('-');
            next();
            // Calls itself, so signs may be stacked when separated by blanks. A sign also turns
            // numeric text into a number.
            const Value v = unary();
            const auto d = asNumber(v);
            return num(d ? std::optional<double>(minus ? -*d : *d) : std::nullopt);
        }
        return primary();
    }

    Value primary()
    {
        if (m_tok.type == Tok::Num) {
            const double d = m_tok.number;
            next();
            return num(d);
        }
        if (m_tok.type == Tok::Str) {
            Value v;
            v.kind = Value::Text;
            v.text = m_tok.text;
            next();
            return v;
        }
        if (isOp('(')) {
            next();
            Value v = expr();
            expect(')');
            return v;
        }
        if (m_tok.type == Tok::Ident) {
            const QString name = m_tok.text;
            next();
            // A name is valid only as a function call; a bare word such as a column name is
            // refused.
            if (!isOp('('))
                fail(QStringLiteral("unknown name %1").arg(name));
            next();
            QVector<Value> args;
            if (!isOp(')')) {
                args.append(expr());
                while (isOp(',')) {
                    next();
                    args.append(expr());
                }
            }
            expect(')');
            return call(name, args);
        }
        if (m_tok.type == Tok::End)
            fail(QStringLiteral("unexpected end"));
        fail(QStringLiteral("unexpected \"%1\"").arg(m_tok.text));
    }

    // Built-in names are tried first, ignoring case, so a user function with the same name is not
    // reached. The arguments are already evaluated, and errors inside them have already been
    // raised.
    Value call(const QString& name, const QVector<Value>& args)
    {
        const QString up = name.toUpper();
        // Both limits are inclusive.
        auto arity = [&](int lo, int hi) {
            if (args.size() < lo || args.size() > hi)
                fail(QStringLiteral("%1 takes %2 to %3 arguments").arg(name).arg(lo).arg(hi));
        };
        auto arg = [&](int i) { return asNumber(args.at(i)); };
        if (up == QLatin1String("ABS") || up == QLatin1String("FLOOR") || up == QLatin1String("CEILING")
            || up == QLatin1String("SIGN") || up == QLatin1String("SQRT")) {
            arity(1, 1);
            const auto x = arg(0);
            if (!x)
                return {};
            if (up == QLatin1String("ABS"))
                return num(std::fabs(*x));
            if (up == QLatin1String("FLOOR"))
                return num(std::floor(*x));
            if (up == QLatin1String("CEILING"))
                return num(std::ceil(*x));
            if (up == QLatin1String("SIGN"))
                return num(*x > 0 ? 1 : (*x < 0 ? -1 : 0));
            if (*x < 0)
                fail(QStringLiteral("square root of a negative number"));
            return num(std::sqrt(*x));
        }
        if (up == QLatin1String("ROUND")) {
            arity(2, 3);
            const auto x = arg(0);
            const auto n = arg(1);
            // Called only for its check: a third argument that is text but no number fails, and
            // its value is not used.
            if (args.size() == 3)
                arg(2);
            if (!x || !n)
                return {};
            // A negative count rounds before the decimal point: ROUND(1234,-2) has factor 0.01,
            // 12.34 rounds to 12, and the result is 1200. Halves go away from zero, so 2.5 to 0
            // places is 3.
            const double f = std::pow(10.0, std::trunc(*n));
            return num(std::round(*x * f) / f);
        }
        if (up == QLatin1String("POWER")) {
            arity(2, 2);
            const auto x = arg(0);
            const auto y = arg(1);
            return num(x && y ? std::optional<double>(std::pow(*x, *y)) : std::nullopt);
        }
        if (up == QLatin1String("ISNULL") || up == QLatin1String("COALESCE")) {
            arity(up == QLatin1String("ISNULL") ? 2 : 2, up == QLatin1String("ISNULL") ? 2 : 1000);
            // The first argument stands for the result, even when it is unknown; the others have
            // only been parsed.
            return args.first();
        }
        // The list holds the functions' real names, not their aliases, as the text has been
        // expanded by now. Neither the number nor the type of the arguments is checked.
        for (const QString& fn : m_user)
            if (fn.compare(name, Qt::CaseInsensitive) == 0)
                return {};
        fail(QStringLiteral("unknown function %1").arg(name));
    }

    QString m_s;
    QStringList m_user;
    int m_pos = 0;
    Tok m_tok;
};

}   // namespace

// `functionNames` must be trimmed, since they are compared whole. `value` is written only on
// success, with a null QVariant for an unknown result, and `why` only on failure; either pointer
// may be null.
bool checkExpression(const QString& expanded, const QStringList& functionNames, QString* why, QVariant* value)
{
    try {
        const Value v = Parser(expanded, functionNames).parse();
        if (value) {
            if (v.kind == Value::Number)
                *value = v.number;
            else if (v.kind == Value::Text)
                *value = v.text;
            else
                *value = QVariant();
        }
        return true;
    } catch (const ExprError& e) {
        if (why)
            *why = e.why;
        return false;
    }
}

bool EvalExpression(const QString& formula, const QVector<UserFunction>& functions, const FormulaPeriod& login,
                    QString* why, QVariant* value)
{
    // Cleared first, so a blank formula or a failure leaves no value from an earlier call. A blank
    // formula counts as valid.
    if (value)
        *value = QVariant();
    const QString f = formula.trimmed();
    if (f.isEmpty())
        return true;
    try {
        // -1 makes the expansion take the login's year and period.
        int year = -1;
        int period = -1;
        const QString expanded = ExpandFormulaMacros(f, 0, year, period, 0, functions, login);
        QStringList names;
        for (const UserFunction& fn : functions)
            if (!fn.name.trimmed().isEmpty())
                names.append(fn.name.trimmed());
        return checkExpression(expanded, names, why, value);
    } catch (const std::exception& e) {
        // Catches what the expansion throws, such as the missing bracket; parser errors were
        // already turned into false by checkExpression.
        if (why)
            *why = QString::fromUtf8(e.what());
        return false;
    }
}

bool EvalExpression(const QString& formula, Connection& conn, const FormulaPeriod& login, QString* why)
{
    // Answered before the function list is read, so a blank formula costs no query.
    if (formula.trimmed().isEmpty())
        return true;
    try {
        return EvalExpression(formula, readUserFunctions(conn), login, why);
    } catch (const std::exception& e) {
        if (why)
            *why = QString::fromUtf8(e.what());
        return false;
    }
}

}   // namespace qorv
