#pragma once

// What a road's clerk does in the work order (sales order) window: types into a header box as
// he types, chooses the first row of a box's code lookup, and clicks a button answering the
// messages that follow. Header only.

#include <QLineEdit>
#include <QPushButton>
#include <QStringList>
#include <QTest>

#include "common/forms/controls/ftextbox.h"
#include "common/forms/lookup/lookup_service.h"
#include "common/windows/workorder/work_order_form.h"
#include "tests/support/entry_form.h"
#include "tests/support/typing.h"

namespace qorv::test {

// Types `text` into box `i` of the order window as the clerk types it.
inline void typeInto(FrmGongDan& f, int i, const QString& text)
{
    QLineEdit* e = f.LrText(i)->textField();
    e->setFocus();
    e->selectAll();
    QTest::keyClick(e, Qt::Key_Delete);
    test::type(e, text);
}

// Chooses the first row of the code lookup the button beside box `box` opens.
inline void lookupFirst(FrmGongDan& f, int box)
{
    TestDialogScript script;
    script.form<XT_TybmczFrm>([](XT_TybmczFrm& d) { QTest::mouseClick(d.Command1(), Qt::LeftButton); });
    f.lookupButton(box)->click();
    QVERIFY2(script.finished(), qPrintable(script.report()));
}

// Clicks `b`, the messages that follow shown in the order given.
inline void clickWith(QPushButton* b, const QStringList& messages)
{
    TestDialogScript script;
    for (const QString& m : messages)
        script.message(m);
    b->click();
    QVERIFY2(script.finished(), qPrintable(script.report()));
}

}   // namespace qorv::test
