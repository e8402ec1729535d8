// Every function a header of the suite's code declares outside a class, and every static member
// function a class of such a header declares, has a caller in the suite's code: a file of the
// code other than its header and its own source names it, or that header or source calls it
// beside declaring and defining it. A function nothing calls any more goes, with its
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
#include <functional>
#include <optional>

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
    // The warehouse library's second code lookup, which keeps the statement's row order: no
    // key or window of that library opens it; a caller prepares the hand-over as for the
    // general lookup and shows it.
    "ShowFixedOrderLookup",
};

// Member functions no file calls, kept each because the design of a window or control gives it
// as part of its interface (the properties and methods it is known by): by the header that
// declares them, that window or control and what they are there. A member no design gives goes
// instead. The list only shrinks.
struct UncalledMembers
{
    const char* header;   // from the root
    const char* design;   // the window or control whose design gives them, and what they are there
    QStringList members;
};

const QVector<UncalledMembers> kUncalledMembers = {
    {"common/forms/chart/grid_chart.h",
     "the chart analysis window (XT_TxfxFrm): its named parts",
     {"Toolbar2", "Txfxchart"}},
    {"common/forms/controls/fcombo.h",
     "the combo box control (FCombo): its methods",
     {"SelAll", "SetDropdownWidth", "SetF"}},
    {"common/forms/controls/ftextbox.h",
     "the text box control (FTextBox): its font's parts, password character, selection, decimals",
     {"AutoSelAll", "FontBold", "FontItalic", "FontName", "FontSize", "FontStrikethru", "FontUnderline", "PasswordChar",
      "afterdecimal", "setFontStrikethru"}},
    {"common/forms/controls/super_pic_ctl.h",
     "the picture view (SuperPicCtl): its drawing members",
     {"AutoRedraw", "Cls", "PaintPicture", "PanActive", "UseQuickBar", "setAutoRedraw"}},
    {"common/forms/lookup/lookup_service.h", "the code lookup dialog (XT_TybmczFrm): its all-rows box", {"Chk_All"}},
    {"common/forms/masterdata/class_tree_form.h",
     "the classification-tree editor (ClassTreeForm): its pending level and scheme text",
     {"pendingCodeLevel", "schemeText"}},
    {"common/windows/workorder/work_order_form.h",
     "the work order form (FrmGongDan): whether 保存 was pressed, which its closing rule names",
     {"savePressed"}},
    {"libs/base/gy_base_sort_set.h",
     "the base data's classification-tree editor (Gy_BaseSortSet): the settings it was opened with",
     {"baseSortSet"}},
    {"libs/base/gy_code_scheme.h",
     "the coding scheme editor (Gy_CodeScheme): its save of the current scheme",
     {"CommitAndSaveCurrent"}},
    {"libs/base/gy_material_formula.h",
     "the material formula window (Gy_MaterialFormula): its grid's named steps",
     {"GoToFirstFreeRow", "MarkRowUsed"}},
    {"libs/base/gy_project.h", "the projects window (Gy_Project): its code level", {"codeLevel"}},
    {"libs/base/kf_frm_area.h", "the storage areas window (KF_FrmArea): its area scheme", {"areaScheme"}},
    {"libs/purchasing/cg_frm_person.h",
     "the buyer dialog (Cg_FrmPerson): the clearing of its boxes",
     {"ClearInputBoxes"}},
    {"platform/db/connection.h",
     "the connection (Connection): the database it opened, as the account-set backup and restore name it",
     {"databaseName"}},
    {"platform/grid/grid.h",
     "the grid control (Grid) of the line grids: the current cell's position, for an in-place editor",
     {"cellHeight", "cellTop"}},
    {"platform/print/print_document.h",
     "the grid print engine's print component: its margins and paper bin, as page setup gives them",
     {"setMarginBottom", "setMarginRight", "setPaperBin"}},
    {"shell/forms/frm_kjqj.h", "the company information window (frmKJQJ): its logo marker", {"LogoMarker"}},
    {"sysadmin/designer/design_surface.h",
     "the layout designer (LayoutDesignSurface): its current box",
     {"currentBox"}},
    {"tools/paper/lumo_button.h",
     "the themed push button (LumoButton): its properties",
     {"CaptionAlign", "HandPointer", "MaskColor", "MouseOver", "PictureSize", "SpaceDown", "setHandPointer",
      "setMaskColor", "setPictureSize"}},
};

QSet<QString> uncalledMemberNames()
{
    QSet<QString> names;
    for (const UncalledMembers& m : kUncalledMembers)
        for (const QString& name : m.members)
            names.insert(name);
    return names;
}

// The members of function type only tests set, each a seam as above: a point inside a write's
// transaction where a test holds it for another workstation to meet. The list only shrinks.
const QSet<QString> kMemberSeams = {
    // A receipt's save: inside the transaction once the rows are written.
    "alsoInSave",
    // The stock month close: inside the transaction after its locks and checks.
    "afterChecks",
};

// Members of function type the code sets by their place in an aggregate's braces, which this
// check does not read.
const QSet<QString> kSetByPlace = {
    // PaymentBook, made by each book's maker.
    "setTotals",
    "drawNumber",
    // SecretStore, made by realSecretStore().
    "recall",
    "forget",
};

// The static members among them, read since the check reads static members too. The list only
// shrinks.
const QSet<QString> kMembersCarriedForACaller = {
    // The finance library's work order lookup (OrderPickerOptions): no key or window of that
    // library opens it.
    "financeWorkOrders",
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

// A header's tokens (its directives left out) walked statement by statement through their
// scopes: namespaces, classes at namespace scope or nested in such classes, and anything else
// (a function's body, an initialiser's braces). A statement is the tokens since the last ; { }
// or access label; a macro's call is passed over. The scanners below look at it through three
// hooks: `before(i)` at each token before it is taken, `call(i)` at the statement's first "("
// outside angle brackets, `end()` where the statement ends.
class ClassStatements
{
public:
    explicit ClassStatements(const QVector<Token>& all)
    {
        for (const Token& k : all)
            if (!k.directive)
                t_.push_back(k);
    }

    const QVector<Token>& tokens() const { return t_; }
    const QVector<QString>& statement() const { return statement_; }
    bool hasCall() const { return hasCall_; }
    bool outsideAngles() const { return angles_ == 0; }
    // Whether the walk stands directly in a class that only namespaces and classes hold.
    bool inClass() const
    {
        if (scopes_.isEmpty() || scopes_.last() != Scope::Class)
            return false;
        for (Scope s : scopes_)
            if (s == Scope::Other)
                return false;
        return true;
    }

    template <class Before, class Call, class End> void walk(Before before, Call call, End end)
    {
        static const QSet<QString> labels = {"public", "protected", "private", "signals",
                                             "slots",  "Q_SIGNALS", "Q_SLOTS"};
        const auto endStatement = [&] {
            end();
            statement_.clear();
            hasCall_ = false;
            angles_ = 0;
        };
        for (qsizetype i = 0; i < t_.size(); ++i) {
            before(i);
            const QString& k = t_.at(i).text;
            if (k == QLatin1String("{")) {
                Scope s = Scope::Other;
                if (statement_.contains(QStringLiteral("namespace"))
                    || (statement_.size() == 1 && statement_.first() == QLatin1String("extern")))
                    s = Scope::Namespace;
                else if (!hasCall_
                         && (statement_.contains(QStringLiteral("class"))
                             || statement_.contains(QStringLiteral("struct"))
                             || statement_.contains(QStringLiteral("union")))
                         && !statement_.contains(QStringLiteral("enum")) && !statement_.contains(QStringLiteral("=")))
                    s = Scope::Class;
                endStatement();
                scopes_.push_back(s);
                continue;
            }
            if (k == QLatin1String("}") || k == QLatin1String(";")) {
                endStatement();
                if (k == QLatin1String("}") && !scopes_.isEmpty())
                    scopes_.removeLast();
                continue;
            }
            if (k == QLatin1String(":") && inClass() && !statement_.isEmpty() && labels.contains(statement_.last())) {
                endStatement();
                continue;
            }
            if (statement_.isEmpty() && isMacroName(k) && i + 1 < t_.size()
                && t_.at(i + 1).text == QLatin1String("(")) {
                int depth = 0;
                for (++i; i < t_.size(); ++i) {
                    if (t_.at(i).text == QLatin1String("("))
                        ++depth;
                    else if (t_.at(i).text == QLatin1String(")") && --depth == 0)
                        break;
                }
                continue;
            }
            if (k == QLatin1String("<"))
                ++angles_;
            else if (k == QLatin1String(">") && angles_ > 0)
                --angles_;
            if (k == QLatin1String("(") && angles_ == 0 && !hasCall_) {
                hasCall_ = true;
                call(i);
            }
            statement_.push_back(k);
        }
    }

private:
    enum class Scope { Namespace, Class, Other };
    QVector<Token> t_;
    QVector<Scope> scopes_;
    QVector<QString> statement_;
    bool hasCall_ = false;
    int angles_ = 0;
};

// The functions a class of a header declares (or defines inline), in classes at namespace scope
// or nested in such classes; macros and operators are left out. With `statics` its static
// member functions; else the others that are neither an override, a constructor, a destructor,
// nor deleted or defaulted (an override is called through its base).
QVector<Declared> classFunctionsOf(const QVector<Token>& all, bool statics)
{
    ClassStatements w(all);
    const QVector<Token>& t = w.tokens();
    const QVector<QString>& statement = w.statement();
    QVector<Declared> found;
    std::optional<Declared> candidate;
    const auto call = [&](qsizetype i) {
        if (w.inClass() && statement.contains(QStringLiteral("static")) == statics && statement.size() >= 2
            && isIdentifier(statement.last()) && !keywords().contains(statement.last())
            && !isMacroName(statement.last()) && !statement.contains(QStringLiteral("="))
            && !statement.contains(QStringLiteral("operator")) && !statement.contains(QStringLiteral("friend"))
            && !statement.contains(QStringLiteral("using")) && !statement.contains(QStringLiteral("typedef"))) {
            const QString& before = statement.at(statement.size() - 2);
            if ((isIdentifier(before) && !keywords().contains(before)) || before == QLatin1String("*")
                || before == QLatin1String("&") || before == QLatin1String(">"))
                candidate = Declared {statement.last(), t.at(i - 1).line};
        }
    };
    const auto end = [&] {
        if (candidate
            && (statics
                || (!statement.contains(QStringLiteral("override")) && !statement.contains(QStringLiteral("final"))
                    && !statement.contains(QStringLiteral("delete"))
                    && !statement.contains(QStringLiteral("default")))))
            found.push_back(*candidate);
        candidate.reset();
    };
    w.walk([](qsizetype) {}, call, end);
    return found;
}

// The static member functions the classes of a header declare (or define inline), in classes
// at namespace scope or nested in such classes; macros and operators are left out.
QVector<Declared> staticMembersOf(const QVector<Token>& all) { return classFunctionsOf(all, true); }

// The member functions a class of a header declares (or defines inline) that are neither static
// nor an override, a constructor, a destructor, an operator, nor deleted or defaulted; in classes
// at namespace scope or nested in such classes. An override is called through its base.
QVector<Declared> memberFunctionsOf(const QVector<Token>& all) { return classFunctionsOf(all, false); }

// The data members of function type a class of a header declares (std::function, or a name the
// header gives it with "using"), in classes at namespace scope or nested in such classes.
QVector<Declared> functionValuedMembersOf(const QVector<Token>& all)
{
    ClassStatements w(all);
    const QVector<Token>& t = w.tokens();
    const QVector<QString>& statement = w.statement();
    QSet<QString> functionTypes = {QStringLiteral("function")};
    for (qsizetype i = 0; i + 6 < t.size(); ++i)
        if (t.at(i).text == QLatin1String("using") && t.at(i + 2).text == QLatin1String("=")
            && t.at(i + 3).text == QLatin1String("std") && t.at(i + 5).text == QLatin1String("function"))
            functionTypes.insert(t.at(i + 1).text);
    QVector<Declared> found;
    // The statement so far declares a member of function type: its type, then its name.
    const auto declaresFunctionValue = [&] {
        if (!w.inClass() || statement.size() < 2 || !isIdentifier(statement.last())
            || keywords().contains(statement.last()) || w.hasCall() || statement.contains(QStringLiteral("="))
            || statement.contains(QStringLiteral("static")) || statement.contains(QStringLiteral("using"))
            || statement.contains(QStringLiteral("typedef")) || statement.contains(QStringLiteral("friend")))
            return false;
        qsizetype type = 0;
        while (type < statement.size()
               && (statement.at(type) == QLatin1String("mutable") || statement.at(type) == QLatin1String("const")
                   || statement.at(type) == QLatin1String("std") || statement.at(type) == QLatin1String("::")))
            ++type;
        if (type >= statement.size() - 1 || !functionTypes.contains(statement.at(type)))
            return false;
        const QString& before = statement.at(statement.size() - 2);
        return before == QLatin1String(">") || functionTypes.contains(before);
    };
    const auto before = [&](qsizetype i) {
        const QString& k = t.at(i).text;
        if ((k == QLatin1String(";") || k == QLatin1String("=") || k == QLatin1String("{")) && w.outsideAngles()
            && declaresFunctionValue())
            found.push_back({statement.last(), t.at(i - 1).line});
    };
    w.walk(
        before, [](qsizetype) {}, [] {});
    return found;
}

// Whether `t` gives member `name` a value: "name =" (not "=="), or "name(" or "name{" just
// after ":" or "," (a constructor's initialiser list).
bool assignedIn(const QString& name, const QVector<Token>& t)
{
    for (qsizetype i = 0; i + 1 < t.size(); ++i) {
        if (t.at(i).text != name)
            continue;
        const QString& next = t.at(i + 1).text;
        if (next == QLatin1String("=") && !(i + 2 < t.size() && t.at(i + 2).text == QLatin1String("=")))
            return true;
        const QString before = i > 0 ? t.at(i - 1).text : QString();
        if ((next == QLatin1String("(") || next == QLatin1String("{"))
            && (before == QLatin1String(":") || before == QLatin1String(",")))
            return true;
    }
    return false;
}

// How often a source defines member `name` outside its class: "::" and the name at namespace
// scope, followed by its parameters.
int definitionsOutside(const QString& name, const QVector<Token>& t)
{
    int found = 0;
    int depth = 0;   // braces other than a namespace's
    QVector<bool> namespaces;
    QVector<QString> statement;
    for (qsizetype i = 0; i < t.size(); ++i) {
        const QString& k = t.at(i).text;
        if (k == QLatin1String("{")) {
            const bool ns = statement.contains(QStringLiteral("namespace"));
            namespaces.push_back(ns);
            if (!ns)
                ++depth;
            statement.clear();
            continue;
        }
        if (k == QLatin1String("}")) {
            if (!namespaces.isEmpty() && !namespaces.takeLast())
                --depth;
            statement.clear();
            continue;
        }
        if (k == QLatin1String(";"))
            statement.clear();
        else
            statement.push_back(k);
        if (depth == 0 && k == name && i > 0 && t.at(i - 1).text == QLatin1String("::") && i + 1 < t.size()
            && t.at(i + 1).text == QLatin1String("("))
            ++found;
    }
    return found;
}

// Whether the header and the source of `d` name it more often than its own declarations and its
// definitions outside the class do: it is called in them.
bool namedBeyondItsDeclarations(const Declared& d, const QVector<Token>& header, const QVector<Declared>& declarations,
                                const QVector<Token>& source)
{
    const auto named = [&](const QVector<Token>& t) {
        return std::count_if(t.cbegin(), t.cend(), [&](const Token& k) { return k.text == d.name; });
    };
    const auto own =
        std::count_if(declarations.cbegin(), declarations.cend(), [&](const Declared& o) { return o.name == d.name; });
    return named(header) + named(source) > own + definitionsOutside(d.name, source);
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

    // The reading of static members on a sample: the static member functions of classes and
    // of the classes nested in them, not their other members, nor what a function body or an
    // initialiser holds; and the definitions outside the class counted apart from the calls.
    void readsStaticMembers()
    {
        const QString sample = QStringLiteral(R"(
namespace qorv {
static int freeOne();
class Card : public QObject
{
    Q_OBJECT
public:
    static Card of(const QString& name = label(1));
    void member();
    static constexpr int kSize = size(2);
    static inline const QString kText = QStringLiteral("a");
    template <class T> static std::optional<T> read(int column) { return convert<T>(column); }
    struct Part { static bool fits(int width); int width; };
    enum class Side { Left, Right };
    std::function<void()> hook = [] { static int counted(); };
private slots:
    static void refresh();
    Card& operator=(const Card&);
    friend bool operator==(const Card&, const Card&);
};
void body() { struct Local { static int inside(); }; }
}   // namespace qorv
)");
        QStringList names;
        for (const Declared& d : staticMembersOf(tokensOf(sample)))
            names << d.name;
        QCOMPARE(names, (QStringList {"of", "read", "fits", "refresh"}));
        const QString source = QStringLiteral(R"(
namespace qorv {
Card Card::of(const QString& name) { return Card::of(name.trimmed()); }
bool Card::Part::fits(int width) { return width > 0; }
}
)");
        QCOMPARE(definitionsOutside(QStringLiteral("of"), tokensOf(source)), 1);
        QCOMPARE(definitionsOutside(QStringLiteral("fits"), tokensOf(source)), 1);
    }

    // The reading of the other members on a sample: member functions but overrides, constructors,
    // destructors, operators and deleted or defaulted ones; members of function type, by
    // std::function or by a name the header gives it; and what gives such a member its value.
    void readsMembers()
    {
        const QString sample = QStringLiteral(R"(
namespace qorv {
using Hook = std::function<void(int)>;
class Card : public QObject
{
    Q_OBJECT
public:
    explicit Card(QWidget* parent = nullptr);
    ~Card() override;
    Card(const Card&) = delete;
    static Card of(const QString& name);
    QString name() const { return label(1); }
    void resizeEvent(QResizeEvent* e) override;
    std::function<bool(int row)> checkRow(int row);
    std::function<bool(int row, int col)> check;
    mutable std::function<void()> changed = [] { static int counted(); };
    Hook hook;
    Card& operator=(Card&&);
    struct Part { void fit(int width); std::function<int()> width; };
signals:
    void moved(int x);
private:
    int size_ = 0;
};
void body() { struct Local { void inside(); std::function<void()> local; }; }
}   // namespace qorv
)");
        QStringList functions;
        for (const Declared& d : memberFunctionsOf(tokensOf(sample)))
            functions << d.name;
        QCOMPARE(functions, (QStringList {"name", "checkRow", "fit", "moved"}));
        QStringList valued;
        for (const Declared& d : functionValuedMembersOf(tokensOf(sample)))
            valued << d.name;
        QCOMPARE(valued, (QStringList {"check", "changed", "hook", "width"}));
        const QString source = QStringLiteral(R"(
Card::Card(QWidget* parent) : QObject(parent), hook([](int) {}) { if (check == nullptr) check(1, 2); }
void Card::resizeEvent(QResizeEvent*) { changed = {}; }
)");
        QVERIFY(assignedIn(QStringLiteral("hook"), tokensOf(source)));
        QVERIFY(assignedIn(QStringLiteral("changed"), tokensOf(source)));
        QVERIFY(!assignedIn(QStringLiteral("check"), tokensOf(source)));
    }

    // Every function a header declares outside a class is named by a file of the code other than
    // the header and its own source, or called there; a seam is named by a test.
    void everyDeclaredFunctionHasACaller()
    {
        int declared = 0;
        const QStringList unused = withoutCaller(
            freeFunctionsOf, kSeams + kCarriedForACaller, false,
            [](const Declared& d, const QVector<Token>& header, const QVector<Declared>& declarations,
               const QVector<Token>& source) {
                return calledBeside(d.name, header, declarations)
                    || calledBeside(d.name, source, freeFunctionsOf(source));
            },
            declared);
        QVERIFY2(declared > 1000, qPrintable(QStringLiteral("%1 functions declared").arg(declared)));
        QVERIFY2(unused.isEmpty(),
                 qPrintable(QStringLiteral("%1 functions (above) have no caller: remove them").arg(unused.size())));
    }

    // Every static member function a class of a header declares is named by a file of the code
    // other than the header and its own source, or called in them beside its declaration and
    // its definition.
    void everyStaticMemberHasACaller()
    {
        int declared = 0;
        const QStringList unused = withoutCaller(staticMembersOf, kSeams + kMembersCarriedForACaller, false,
                                                 namedBeyondItsDeclarations, declared);
        QVERIFY2(declared > 100, qPrintable(QStringLiteral("%1 static members declared").arg(declared)));
        QVERIFY2(
            unused.isEmpty(),
            qPrintable(QStringLiteral("%1 static members (above) have no caller: remove them").arg(unused.size())));
    }

    // Every other member function a class of a header declares is called: named by a file of
    // the code, a test or a benchmark other than its header and its own source, or called in them
    // beside its declaration and its definition. A test drives a window through its members as
    // the clerk does through its boxes, so a test's call counts here.
    void everyMemberFunctionHasACaller()
    {
        int declared = 0;
        const QStringList unused =
            withoutCaller(memberFunctionsOf, uncalledMemberNames(), true, namedBeyondItsDeclarations, declared);
        QVERIFY2(declared > 1000, qPrintable(QStringLiteral("%1 member functions declared").arg(declared)));
        QVERIFY2(
            unused.isEmpty(),
            qPrintable(QStringLiteral("%1 member functions (above) have no caller: remove them").arg(unused.size())));
    }

    // Every data member of function type is given its value by the code: named by a file of the
    // code other than its header and its own source, or assigned there. One only a test sets is a
    // second way into a window beside the clerk's (a test answers the window's dialogs through
    // the dialog script instead); the exception is a seam (kMemberSeams).
    void everyFunctionValuedMemberIsSetByTheCode()
    {
        int declared = 0;
        const QStringList unset = withoutCaller(
            functionValuedMembersOf, kMemberSeams + kSetByPlace, false,
            [](const Declared& d, const QVector<Token>& header, const QVector<Declared>&,
               const QVector<Token>& source) {
                QVector<Token> rest;   // the header without the member's own declaration
                for (const Token& k : header)
                    if (k.line != d.line)
                        rest.push_back(k);
                return assignedIn(d.name, rest) || assignedIn(d.name, source);
            },
            declared);
        QVERIFY2(declared > 100, qPrintable(QStringLiteral("%1 members of function type declared").arg(declared)));
        QVERIFY2(unset.isEmpty(),
                 qPrintable(QStringLiteral("%1 members of function type (above) are set by no code: remove them")
                                .arg(unset.size())));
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
        for (const QString& carried : kCarriedForACaller)
            QVERIFY2(declared.contains(carried),
                     qPrintable(carried + QStringLiteral(" is declared by no header: take it off the list")));
        QSet<QString> members;
        for (auto it = tokens_.cbegin(); it != tokens_.cend(); ++it)
            if (it.key().endsWith(QLatin1String(".h")))
                for (const Declared& d : staticMembersOf(it.value()))
                    members.insert(d.name);
        for (const QString& carried : kMembersCarriedForACaller)
            QVERIFY2(members.contains(carried),
                     qPrintable(carried + QStringLiteral(" is declared by no class: take it off the list")));
        QSet<QString> functionValued;
        for (auto it = tokens_.cbegin(); it != tokens_.cend(); ++it)
            if (it.key().endsWith(QLatin1String(".h")))
                for (const Declared& d : functionValuedMembersOf(it.value()))
                    functionValued.insert(d.name);
        for (const QString& placed : kSetByPlace)
            QVERIFY2(functionValued.contains(placed),
                     qPrintable(placed + QStringLiteral(" is no member of function type: take it off the list")));
        for (const UncalledMembers& m : kUncalledMembers) {
            const QString header = QString::fromLatin1(m.header);
            QVERIFY2(!QByteArray(m.design).trimmed().isEmpty(),
                     qPrintable(header + QStringLiteral(": name the window whose design gives its members")));
            QSet<QString> declared;
            for (const Declared& d : memberFunctionsOf(tokens_.value(header)))
                declared.insert(d.name);
            for (const QString& name : m.members)
                QVERIFY2(declared.contains(name),
                         qPrintable(name + QStringLiteral(" is declared by no class of ") + header
                                    + QStringLiteral(": take it off the list")));
        }
        for (const QString& seam : kMemberSeams) {
            QVERIFY2(functionValued.contains(seam),
                     qPrintable(seam + QStringLiteral(" is no member of function type: take it off the list")));
            QVERIFY2(namedByTests_.contains(seam), qPrintable(seam + QStringLiteral(" is used by no test")));
        }
    }

private:
    using Reader = QVector<Declared> (*)(const QVector<Token>&);
    using CalledBeside = std::function<bool(const Declared& d, const QVector<Token>& header,
                                            const QVector<Declared>& declarations, const QVector<Token>& source)>;

    // What `read` finds in the headers of the code that no file of the code but the header and
    // its own source names, and that `beside` does not find called there, as "header:line:
    // name()", sorted and warned; `exempt` names are passed over. `declared` counts the finds.
    // With `testsCall` a test or benchmark naming it counts as a caller too.
    QStringList withoutCaller(Reader read, const QSet<QString>& exempt, bool testsCall, const CalledBeside& beside,
                              int& declared) const
    {
        QStringList unused;
        for (auto it = tokens_.cbegin(); it != tokens_.cend(); ++it) {
            const QString& header = it.key();
            if (!header.endsWith(QLatin1String(".h")))
                continue;
            const QString source = header.chopped(2) + QStringLiteral(".cpp");
            const QVector<Declared> declarations = read(it.value());
            for (const Declared& d : declarations) {
                ++declared;
                if (exempt.contains(d.name))
                    continue;
                QSet<QString> callers = namedBy_.value(d.name);
                callers.remove(header);
                callers.remove(source);
                if (!callers.isEmpty() || (testsCall && namedByTests_.contains(d.name))
                    || beside(d, it.value(), declarations, tokens_.value(source)))
                    continue;
                unused << QStringLiteral("%1:%2: %3()").arg(header).arg(d.line).arg(d.name);
            }
        }
        unused.sort();
        for (const QString& u : unused)
            qWarning("%s", qPrintable(u));
        return unused;
    }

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
