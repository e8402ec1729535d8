#pragma once

// For Qt Test executables only (needs Qt6::Test): a dialog script whose
// failures fail the running test function at once, and which fails it at the
// end when steps were never used.
//
//   qorv::TestDialogScript script;
//   script.message("此用户不存在!");
//   form.okButton->click();
//   // leaving the scope checks that the message came

#include <QTest>

#include "platform/dialogs/dialogs.h"

namespace qorv {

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
            QTest::qFail(qPrintable(QStringLiteral("dialog script not finished:\n") + report()), __FILE__,
                         __LINE__);
    }
};

} // namespace qorv
