#pragma once

// The function tree as the shell offers it, for the tests that walk every
// function: the shell's own sections and trees (shell/data/shell_sections.h),
// the profile of a section's library, the functions a section's tree opens,
// and a function opened as the shell's tree opens it. Header only; for tests
// that link shell_data, platform_plugins and Qt6::Widgets.
//
//   for (const shell::SectionEntry& s : shell::shellSections())
//       for (const TreeKey& k : treeKeysOf(*conn, s.code)) {
//           OpenedFunction f = openFunction(s.classId, k.key);
//           for (QWidget* w : f.windows) ...;   // the free windows it left open
//           f.close();
//       }

#include <QApplication>
#include <QDialog>
#include <QList>
#include <QPointer>
#include <QSet>
#include <QString>
#include <QStringList>
#include <QWidget>

#include <functional>
#include <memory>
#include <optional>

#include "common/forms/frame/library_profile.h"
#include "platform/db/connection.h"
#include "platform/dialogs/dialogs.h"
#include "platform/plugins/section_library.h"
#include "shell/data/shell_sections.h"

namespace qorv::test {

// The profile of the section library named `library` ("Stockvale").
inline Library libraryNamed(const QString& library)
{
    for (const LibraryProfile& p : LibraryProfile::all())
        if (p.name == library)
            return p.library;
    qFatal("no library profile named %s", qPrintable(library));
}

// The class identifier the shell creates the library of section `library` by.
inline QString classIdOf(const QString& library)
{
    for (const shell::SectionEntry& s : shell::shellSections())
        if (s.library == library)
            return s.classId;
    return {};
}

struct TreeKey
{
    QString key;
    QString description;
};

// The function keys of a section as the shell offers them: the leaves of its tree, each with
// the key the shell opens it by (none left out but an empty one).
inline QList<TreeKey> treeKeysOf(Connection& conn, const QString& section)
{
    QList<TreeKey> keys;
    for (const shell::FunctionNode& n : shell::sectionFunctionTree(conn, section))
        if (n.leaf)
            if (const std::optional<QString> key = shell::functionKeyOf(conn, n.code); key && !key->isEmpty())
                keys.append({*key, n.description});
    return keys;
}

// Every right the function tree names (its functions' keys), for a walk whose operator's role
// holds them all: grantOnly(everyRightOfTheTree(*conn)).
inline QStringList everyRightOfTheTree(Connection& conn)
{
    QStringList rights;
    for (const Row& r :
         conn.query(QStringLiteral("SELECT DISTINCT gnsy FROM Xt_xtgnb WHERE gnsy IS NOT NULL AND gnsy <> ''")))
        rights << r.string("gnsy").trimmed();
    return rights;
}

// An account set ready for daily work once its calendar is in, so that what
// a library checks before a window (an open period, a finished warehouse
// initialisation, the base data of a new work order) lets a walk through: the
// warehouse's and purchasing's months before the login's (2026-05) closed, so
// the login date lies in their current period; the initialisation marked
// done; a customer, a product class, a unit and a warehouse (what a new work
// order is chosen from, else its window first names what is missing); a
// department (what the role window files roles under, else it does not open).
inline void readyForDailyWork(Connection& c)
{
    c.exec(QStringLiteral("UPDATE Gy_kjrlb SET Kfjzbz = 1, CgJzbz = 1 WHERE KjYear = 2026 AND Period < 5"));
    c.exec(QStringLiteral("UPDATE Gy_AccInformation SET ItemValue = '1' WHERE ItemCode = 'KFInit'"));
    c.exec(QStringLiteral("INSERT INTO Gy_Customer (CusCode, CusName) VALUES ('C01', '华光书局')"));
    c.exec(QStringLiteral("INSERT INTO Kf_InvSort (InvSortCode, InvSortName) VALUES ('0201', '书刊')"));
    c.exec(QStringLiteral("INSERT INTO Gy_UnitSet (UnitCode, UnitName) VALUES ('U1', '本')"));
    c.exec(QStringLiteral("INSERT INTO Gy_Warehouse (WhCode, WhName) VALUES ('W01', '成品仓')"));
    c.exec(QStringLiteral("INSERT INTO Gy_Department (DeptCode, DeptName) VALUES ('D01', '办公室')"));
}

// A window the walk is done with: closed (its own question answered by the script in force), or
// hidden and deleted when it refuses to close.
inline void closeWalkedWindow(QWidget& w)
{
    w.setAttribute(Qt::WA_DeleteOnClose);
    if (!w.close()) {
        w.hide();
        w.deleteLater();
    }
}

// One function opened: the library instance that opened it (kept while its windows live), the
// free windows it left shown, and what went wrong before Zxxymk.
struct OpenedFunction
{
    std::unique_ptr<SectionLibrary> library;
    QList<QPointer<QWidget>> windows;
    QString error;

    // Closes the windows it left shown and lets the deleted ones go.
    void close()
    {
        for (const QPointer<QWidget>& w : windows)
            if (w && w->isVisible())
                closeWalkedWindow(*w);
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        windows.clear();
    }
};

// Opens `key` as the shell's tree does: a new instance of the section library of `classId`,
// then Zxxymk with the key (the dialog script in force answers what it shows modally); then
// `settle` (a window's layout, a list's query timer) and the free windows left shown.
inline OpenedFunction openFunction(const QString& classId, const QString& key, const std::function<void()>& settle = {})
{
    OpenedFunction opened;
    QSet<QWidget*> before;
    for (QWidget* w : QApplication::topLevelWidgets())
        before.insert(w);
    SectionCreation created = createSectionLibrary(classId);
    if (!created) {
        opened.error = QStringLiteral("creation failed: ") + created.error;
        return opened;
    }
    opened.library = std::move(created.instance);
    opened.library->Zxxymk(key);
    if (settle)
        settle();
    for (QWidget* w : QApplication::topLevelWidgets())
        if (!before.contains(w) && w->isVisible())
            opened.windows.append(w);
    return opened;
}

// What a walk answers a function that speaks: a message with OK, a question with No (Yes while
// the walk closes its windows, `closing`, or goes on as a clerk who confirms, `confirming`), each
// prompt kept in `said`; a modal window shown to `look` (not while closing, and at most
// `maxDepth` windows within each other), then rejected. A walk's script derives from it and says
// in modal() what it looks at.
class WalkAnswers : public DialogScript
{
public:
    bool closing = false;
    bool confirming = false;
    QStringList said;

protected:
    int message(const QString&, const QString& prompt, int kind, int) override
    {
        said << prompt;
        const bool yes = closing || confirming;
        if (kind == kMsgYesNo)
            return yes ? kAnswerYes : kAnswerNo;
        return kind == kMsgOkCancel ? (yes ? kAnswerOk : kAnswerCancel) : kAnswerOk;
    }

    int shownThenRejected(QWidget& form, bool isDialog, int maxDepth, const std::function<void(QWidget&)>& look)
    {
        if (look && !closing && depth_ < maxDepth) {
            ++depth_;
            form.show();
            look(form);
            form.hide();
            --depth_;
        }
        if (isDialog)
            static_cast<QDialog&>(form).setResult(QDialog::Rejected);
        return QDialog::Rejected;
    }

private:
    int depth_ = 0;
};

}   // namespace qorv::test
