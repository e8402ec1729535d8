// Every function a header of the suite's code declares outside a class has a caller in the
// suite's code: a file of the code other than its header and its own source names it, or that
// source calls it beside defining it. A function nothing calls any more goes, with its
// declaration, instead of staying as code to read, build and keep. The tests and benchmarks do
// not count as callers: a routine only they call is a second way to do what a window does, and
// they take the window's way instead; the one exception is a seam, a function whose whole work
// is to let a test put something of its own in place of a part of the machine (kSeams). The
// check reads names, not meanings: an overload or a member of the same name counts as a caller;
// a name in a comment or a text does not. The sources are read from the source tree ctest names
// (QORV_SOURCE_DIR).

#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <QHash>
#include <QSet>
#include <QTest>

#include <algorithm>

#include "tests/support/test_files.h"

namespace {

// The folders of the suite's own code, whose headers are read and whose files count as callers.
const QStringList kCodeFolders = {"platform", "database", "common", "libs", "shell", "sysadmin", "tools"};

// The seams: functions only tests call, each replacing a part of the machine a test cannot
// leave to the desk it runs on.
const QSet<QString> kSeams = {
    // The printer: a test keeps the printed document instead of sending it to a printer.
    "setPrinterSink",
    "clearPrinterSink",
    // The installed printers: a test names them so that it runs alike on desks with and without.
    "overrideInstalledPrinters",
    "clearInstalledPrinters",
    // The program starter: a test sees which program would start instead of starting it.
    "setProgramStarter",
    // The desktop's secret store: a test keeps the secrets in memory instead.
    "setSecretStore",
};

// Routines the suite carries for a caller that no window of it is yet: each is built whole and
// tested, and a window that comes to need it calls it. The list only shrinks.
const QSet<QString> kCarriedForACaller = {
    // The finance library's print of one outsourcing order (its layout Cw_DataReport1): no key
    // or window of that library opens it; a caller must have the order on screen first.
    "outsourcingPayablesPrint",
};

// Functions only tests call that still wait for the window's path (the tests take the store
// function the window calls, or the window calls the function). The list only shrinks.
const QSet<QString> kWaitingForTheWindowsPath = {
    "loadPurchaseReceipt",
    "loadStockDocument",
    "registerNoticeForm",
};

struct Token
{
    QString text;
    int line = 0;
    bool directive = false;   // part of a preprocessor line
};

bool identifierStart(QChar c) { return c.isLetter() || c == QLatin1Char('_'); }
bool identifierPart(QChar c) { return c.isLetterOrNumber() || c == QLatin1Char('_'); }

// The tokens of a C++ source: identifiers, numbers and single punctuation marks ("::" as one);
// comments and string and character literals left out.
QVector<Token> tokensOf(const QString& s)
{
    QVector<Token> out;
    int line = 1;
    bool lineStart = true;   // nothing but blanks so far on this line
    bool directive = false;
    const qsizetype n = s.size();
    for (qsizetype i = 0; i < n;) {
        const QChar c = s.at(i);
        if (c == QLatin1Char('\n')) {
            if (!(i > 0 && s.at(i - 1) == QLatin1Char('\\')))
                directive = false;
            ++line;
            lineStart = true;
            ++i;
            continue;
        }
        if (c.isSpace()) {
            ++i;
            continue;
        }
        const QChar next = i + 1 < n ? s.at(i + 1) : QChar();
        if (c == QLatin1Char('/') && next == QLatin1Char('/')) {
            while (i < n && s.at(i) != QLatin1Char('\n'))
                ++i;
            continue;
        }
        if (c == QLatin1Char('/') && next == QLatin1Char('*')) {
            const qsizetype end = s.indexOf(QLatin1String("*/"), i + 2);
            const qsizetype stop = end < 0 ? n : end + 2;
            line += int(QStringView(s).mid(i, stop - i).count(QLatin1Char('\n')));
            i = stop;
            continue;
        }
        if (c == QLatin1Char('#') && lineStart)
            directive = true;
        lineStart = false;
        if (c == QLatin1Char('"')) {
            // A raw string: R"delimiter( ... )delimiter", its prefix read as an identifier just before.
            if (!out.isEmpty() && out.last().text.endsWith(QLatin1Char('R')) && i > 0 && s.at(i - 1) == QLatin1Char('R')
                && (out.last().text == QLatin1String("R") || out.last().text == QLatin1String("u8R")
                    || out.last().text == QLatin1String("LR") || out.last().text == QLatin1String("uR")
                    || out.last().text == QLatin1String("UR"))) {
                out.removeLast();
                const qsizetype open = s.indexOf(QLatin1Char('('), i);
                const QString close = QLatin1Char(')') + s.mid(i + 1, open - i - 1) + QLatin1Char('"');
                const qsizetype end = s.indexOf(close, open);
                const qsizetype stop = end < 0 ? n : end + close.size();
                line += int(QStringView(s).mid(i, stop - i).count(QLatin1Char('\n')));
                i = stop;
                continue;
            }
        }
        if (c == QLatin1Char('"') || c == QLatin1Char('\'')) {
            ++i;
            while (i < n && s.at(i) != c && s.at(i) != QLatin1Char('\n'))
                i += s.at(i) == QLatin1Char('\\') ? 2 : 1;
            ++i;
            continue;
        }
        qsizetype j = i + 1;
        if (identifierStart(c)) {
            while (j < n && identifierPart(s.at(j)))
                ++j;
        } else if (c.isDigit()) {
            while (j < n && (identifierPart(s.at(j)) || s.at(j) == QLatin1Char('.') || s.at(j) == QLatin1Char('\'')))
                ++j;
        } else if (c == QLatin1Char(':') && next == QLatin1Char(':')) {
            j = i + 2;
        }
        out.push_back({s.mid(i, j - i), line, directive});
        i = j;
    }
    return out;
}

bool isIdentifier(const QString& t) { return !t.isEmpty() && identifierStart(t.front()); }

// A name written in capitals only: a macro.
bool isMacroName(const QString& t)
{
    if (!isIdentifier(t))
        return false;
    for (const QChar c : t)
        if (c.isLower())
            return false;
    return true;
}

const QSet<QString>& keywords()
{
    static const QSet<QString> words = {
        "alignas",  "alignof", "asm",      "auto",          "case",     "co_return", "decltype", "delete",
        "do",       "else",    "explicit", "for",           "friend",   "if",        "new",      "noexcept",
        "operator", "return",  "sizeof",   "static_assert", "switch",   "throw",     "typedef",  "typeid",
        "using",    "while",   "requires", "template",      "typename", "Q_OBJECT",  "Q_GADGET", "Q_NAMESPACE"};
    return words;
}

struct Declared
{
    QString name;
    int line = 0;
};

// The functions a header declares (or defines inline) at namespace scope, outside any class,
// function or initialiser; macros and operators are left out.
QVector<Declared> freeFunctionsOf(const QVector<Token>& all)
{
    QVector<Token> t;
    for (const Token& k : all)
        if (!k.directive)
            t.push_back(k);
    QVector<Declared> found;
    QVector<bool> scopes;         // true: a namespace or extern "C" block
    QVector<QString> statement;   // the tokens since the last ; { or }
    bool statementHasCall = false;
    int angles = 0;
    const auto atNamespaceScope = [&] {
        for (bool namespaceLike : scopes)
            if (!namespaceLike)
                return false;
        return true;
    };
    const auto skipParentheses = [&](qsizetype& i) {   // from "(" to its ")"
        int depth = 0;
        for (; i < t.size(); ++i) {
            if (t.at(i).text == QLatin1String("("))
                ++depth;
            else if (t.at(i).text == QLatin1String(")") && --depth == 0)
                return;
        }
    };
    for (qsizetype i = 0; i < t.size(); ++i) {
        const QString& k = t.at(i).text;
        if (k == QLatin1String("{")) {
            const bool namespaceLike = statement.contains(QStringLiteral("namespace"))
                || (statement.size() == 1 && statement.first() == QLatin1String("extern"));
            scopes.push_back(namespaceLike);
            statement.clear();
            statementHasCall = false;
            angles = 0;
            continue;
        }
        if (k == QLatin1String("}") || k == QLatin1String(";")) {
            if (k == QLatin1String("}") && !scopes.isEmpty())
                scopes.removeLast();
            statement.clear();
            statementHasCall = false;
            angles = 0;
            continue;
        }
        // A macro's use at the start of a statement ends where its parentheses close.
        if (statement.isEmpty() && isMacroName(k) && i + 1 < t.size() && t.at(i + 1).text == QLatin1String("(")) {
            ++i;
            skipParentheses(i);
            continue;
        }
        if (k == QLatin1String("<"))
            ++angles;
        else if (k == QLatin1String(">") && angles > 0)
            --angles;
        if (k == QLatin1String("(") && angles == 0)
            statementHasCall = true;
        if (isIdentifier(k) && !keywords().contains(k) && i + 1 < t.size() && t.at(i + 1).text == QLatin1String("(")
            && angles == 0 && !statementHasCall && atNamespaceScope() && !statement.isEmpty()
            && !statement.contains(QStringLiteral("=")) && !statement.contains(QStringLiteral("operator"))
            && !statement.contains(QStringLiteral("using")) && !statement.contains(QStringLiteral("typedef"))
            && !statement.contains(QStringLiteral("friend")) && !isMacroName(k)) {
            const QString& before = statement.last();
            if ((isIdentifier(before) && !keywords().contains(before)) || before == QLatin1String("*")
                || before == QLatin1String("&") || before == QLatin1String(">"))
                found.push_back({k, t.at(i).line});
        }
        statement.push_back(k);
    }
    return found;
}

QString readText(const QString& path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly | QIODevice::Text) ? QString::fromUtf8(f.readAll()) : QString();
}

}   // namespace

class TstCalledFunctions : public QObject
{
    Q_OBJECT

    QString root_;
    QHash<QString, QVector<Token>> tokens_;   // path from the root -> its tokens
    QHash<QString, QSet<QString>> namedBy_;   // identifier -> the files of the code that name it
    QSet<QString> namedByTests_;              // the identifiers the tests and benchmarks name

private slots:
    void initTestCase()
    {
        QORV_REQUIRE_FILE(root, qorv::test::sourceFile(QStringLiteral("libs")));
        root_ = QFileInfo(root).absolutePath();
        for (const QString& folder : kCodeFolders + QStringList {"tests", "bench"}) {
            const bool code = kCodeFolders.contains(folder);
            QDirIterator it(root_ + QLatin1Char('/') + folder, {QStringLiteral("*.h"), QStringLiteral("*.cpp")},
                            QDir::Files, QDirIterator::Subdirectories);
            while (it.hasNext()) {
                const QString path = it.next().mid(root_.size() + 1);
                const QVector<Token> t = tokensOf(readText(root_ + QLatin1Char('/') + path));
                for (const Token& k : t) {
                    if (!isIdentifier(k.text))
                        continue;
                    if (code)
                        namedBy_[k.text].insert(path);
                    else
                        namedByTests_.insert(k.text);
                }
                if (code)
                    tokens_.insert(path, t);
            }
        }
        QVERIFY2(tokens_.size() > 500, qPrintable(QStringLiteral("%1 sources read").arg(tokens_.size())));
    }

    // The reading of declarations on a sample: what it finds and what it passes over.
    void readsFreeFunctions()
    {
        const QString sample = QStringLiteral(R"(
#define MACRO(x) call(x)
namespace qorv {
Q_DECLARE_METATYPE(Foo)
QString one(int a = two(3));
inline const QVector<int>& three() { return four(); }
template <typename T> T five(const std::function<void(int)>& f);
constexpr int kValue = six(1);
struct Card { void member(); static int counted(); };
bool operator==(const Card& a, const Card& b);
using Maker = QString (*)(int);
extern "C" { int seven(void); }
// QString commented(int);
const char* text = "QString quoted(int);";
}   // namespace qorv
)");
        QStringList names;
        for (const Declared& d : freeFunctionsOf(tokensOf(sample)))
            names << d.name;
        QCOMPARE(names, (QStringList {"one", "three", "five", "seven"}));
    }

    // Every function a header declares outside a class is named by a file of the code other than
    // the header and its own source, or called there; a seam is named by a test.
    void everyDeclaredFunctionHasACaller()
    {
        QStringList unused;
        int declared = 0;
        for (auto it = tokens_.cbegin(); it != tokens_.cend(); ++it) {
            const QString& header = it.key();
            if (!header.endsWith(QLatin1String(".h")))
                continue;
            const QString source = header.chopped(2) + QStringLiteral(".cpp");
            const QVector<Declared> declarations = freeFunctionsOf(it.value());
            const QVector<Declared> definitions = freeFunctionsOf(tokens_.value(source));
            for (const Declared& d : declarations) {
                ++declared;
                if (kSeams.contains(d.name) || kWaitingForTheWindowsPath.contains(d.name)
                    || kCarriedForACaller.contains(d.name))
                    continue;
                QSet<QString> callers = namedBy_.value(d.name);
                callers.remove(header);
                callers.remove(source);
                if (!callers.isEmpty() || calledBeside(d.name, it.value(), declarations)
                    || calledBeside(d.name, tokens_.value(source), definitions))
                    continue;
                unused << QStringLiteral("%1:%2: %3()").arg(header).arg(d.line).arg(d.name);
            }
        }
        unused.sort();
        QVERIFY2(declared > 1000, qPrintable(QStringLiteral("%1 functions declared").arg(declared)));
        for (const QString& u : unused)
            qWarning("%s", qPrintable(u));
        QVERIFY2(unused.isEmpty(),
                 qPrintable(QStringLiteral("%1 functions (above) have no caller: remove them").arg(unused.size())));
    }

    // A seam is a function a header of the code declares, and a test or benchmark uses it: one
    // that went or that no test needs any more leaves the list.
    void seamsAreDeclaredAndUsedByTests()
    {
        QSet<QString> declared;
        for (auto it = tokens_.cbegin(); it != tokens_.cend(); ++it)
            if (it.key().endsWith(QLatin1String(".h")))
                for (const Declared& d : freeFunctionsOf(it.value()))
                    declared.insert(d.name);
        for (const QString& seam : kSeams) {
            QVERIFY2(declared.contains(seam), qPrintable(seam + QStringLiteral(" is declared by no header")));
            QVERIFY2(namedByTests_.contains(seam), qPrintable(seam + QStringLiteral(" is used by no test")));
        }
        for (const QString& waiting : kWaitingForTheWindowsPath + kCarriedForACaller)
            QVERIFY2(declared.contains(waiting),
                     qPrintable(waiting + QStringLiteral(" is declared by no header: take it off the list")));
    }

private:
    // Whether `tokens` name `name` more often than `declared` declares or defines it there.
    static bool calledBeside(const QString& name, const QVector<Token>& tokens, const QVector<Declared>& declared)
    {
        const auto named =
            std::count_if(tokens.cbegin(), tokens.cend(), [&](const Token& t) { return t.text == name; });
        const auto own =
            std::count_if(declared.cbegin(), declared.cend(), [&](const Declared& d) { return d.name == name; });
        return named > own;
    }
};

QTEST_GUILESS_MAIN(TstCalledFunctions)
#include "tst_called_functions.moc"
