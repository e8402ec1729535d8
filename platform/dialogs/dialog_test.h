#pragma once

// For Qt Test executables only (needs Qt6::Test). Including this header
//  - makes a prompt raised while no script is active fail the running test
//    function (it is answered as cancelled, nothing is shown), and
//  - gives TestDialogScript: a dialog script whose failures fail the running
//    test function at once, and which fails it at the end when steps were
//    never used.
//
//   qorv::TestDialogScript script;
//   script.message("此用户不存在!");
//   form.okButton->click();
//   // leaving the scope checks that the message came

#include <QCoreApplication>
#include <QTest>

#include "platform/dialogs/dialogs.h"

namespace qorv {

namespace test_detail {

inline void failUnscriptedPrompt(const QString& what)
{
    QTest::qFail(qPrintable(QStringLiteral("no dialog script was active for the ") + what), __FILE__, __LINE__);
}

inline void installUnscriptedPromptHandler() { setUnscriptedPromptHandler(&failUnscriptedPrompt); }

// Installed when the application object is made (or at once when it exists).
inline const bool unscriptedHandlerRegistered = (qAddPreRoutine(&installUnscriptedPromptHandler), true);

}   // namespace test_detail

class TestDialogScript : public DialogScript
{
public:
    TestDialogScript()
    {
        setFailureHandler([](const QString& what) { QTest::qFail(qPrintable(what), __FILE__, __LINE__); });
    }

    ~TestDialogScript() override
    {
        if (pending() > 0 && !QTest::currentTestFailed())
            QTest::qFail(qPrintable(QStringLiteral("dialog script not finished:\n") + report()), __FILE__, __LINE__);
    }
};

}   // namespace qorv
