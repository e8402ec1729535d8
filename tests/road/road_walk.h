// What the road tests do as the clerk at the shell: open a function key through a new instance
// of its section library, drive the window it shows and close it; press a toolbar key answering
// its messages; keep each window as a picture, numbered in the order of the road.
#pragma once

#include <QAction>
#include <QApplication>
#include <QTest>

#include <functional>

#include "common/docform/document_entry_form.h"
#include "platform/dialogs/dialog_test.h"
#include "platform/plugins/section_library.h"
#include "tests/support/entry_form.h"
#include "tests/support/library_fixture.h"
#include "tests/support/screenshots.h"

namespace qorv::test {

// The top-level window `objectName` that is shown; none when none is.
inline QWidget* shownWindow(const QString& objectName)
{
    for (QWidget* w : QApplication::topLevelWidgets())
        if (w->objectName() == objectName && w->isVisible())
            return w;
    return nullptr;
}

// Triggers the toolbar action `key` of `w` (found by its object name), each message that
// follows answered OK in the order given.
inline void triggerWith(QWidget& w, const char* key, const QStringList& messages)
{
    auto* a = w.findChild<QAction*>(QString::fromLatin1(key));
    QVERIFY2(a, key);
    TestDialogScript script;
    for (const QString& m : messages)
        script.message(m, kAnswerOk);
    a->trigger();
    QVERIFY2(script.finished(), qPrintable(script.report()));
}

class RoadWalk : public LibraryFixture
{
protected:
    int shots = 0;

    void shot(QWidget& w, const QString& name)
    {
        keepShot(w, QStringLiteral("%1_%2").arg(++shots, 2, 10, QLatin1Char('0')).arg(name));
    }

    // Saves `f` answering `saveMessages` and audits it: its id (0 when either failed), the
    // auditor 张三 then shown in box `auditorBox`; pictures of it typed and audited.
    qint64 saveAndAudit(DocumentEntryForm& f, const QStringList& saveMessages, int auditorBox, const QString& name)
    {
        shot(f, name + QStringLiteral("_typed"));
        pressWith(f, "bc", saveMessages);
        const qint64 id = f.documentId();
        if (QTest::currentTestFailed() || id == 0)
            return 0;
        if (!f.press(QStringLiteral("shsh")) || f.header().text(auditorBox) != QStringLiteral("张三")) {
            QTest::qFail(qPrintable(name + QStringLiteral(": not audited")), __FILE__, __LINE__);
            return 0;
        }
        shot(f, name + QStringLiteral("_audited"));
        return id;
    }

    // Opens `key` of the library `classId` as the shell does. A modal window `window` is driven
    // by `clerk` and closed after it; a modeless one (a list) is found shown, driven and closed.
    // `before` answers what comes modally before the window (a list's conditions).
    void openKey(const QString& classId, const QString& key, const QString& window, bool modal,
                 const std::function<void(QWidget&)>& clerk, const std::function<void(TestDialogScript&)>& before = {})
    {
        SectionCreation created = createSectionLibrary(classId);
        QVERIFY2(created, qPrintable(created.error));
        auto drive = [&](QWidget& w) {
            w.activateWindow();
            QVERIFY(QTest::qWaitForWindowActive(&w));
            clerk(w);
            w.close();
        };
        TestDialogScript script;
        if (before)
            before(script);
        if (modal)
            script.form(window, drive);
        created.instance->Zxxymk(key);
        QVERIFY2(script.finished(), qPrintable(script.report()));
        if (!modal) {
            QWidget* w = shownWindow(window);
            QVERIFY2(w, qPrintable(window));
            drive(*w);
            QVERIFY(!w->isVisible());
        }
    }

    // An entry form of the document family opened by `key`, driven by `clerk`.
    void openForm(const QString& classId, const QString& key, const QString& window,
                  const std::function<void(DocumentEntryForm&)>& clerk)
    {
        openKey(classId, key, window, true, [&](QWidget& w) {
            w.resize(1150, 620);
            clerk(static_cast<DocumentEntryForm&>(w));
        });
    }
};

} // namespace qorv::test
