// A list window's preview as the clerk asks for it ("yl"): the pages it shows, and with
// QORV_SCREENSHOT_DIR set the pages written to <name>.pdf there for a look by eye; and any
// window's preview written to a PDF file.
#pragma once

#include "common/forms/doclist/document_list_window.h"
#include "common/forms/print/preview_window.h"
#include "platform/dialogs/dialog_test.h"
#include "platform/print/print_document.h"
#include "platform/print/print_output.h"

#include <QAction>
#include <QTest>

#include <functional>

namespace qorv::test {

// With QORV_SCREENSHOT_DIR set, the pages a preview shows written to <name>.pdf there.
inline void keepPreview(DY_Tybbyldy& p, const QString& name)
{
    const QString dir = qEnvironmentVariable("QORV_SCREENSHOT_DIR");
    if (dir.isEmpty())
        return;
    QString why;
    QVERIFY2(writePdf(p.Tydy(), dir + QLatin1Char('/') + name + QStringLiteral(".pdf"), {}, &why), qPrintable(why));
}

// Presses a document form's "yl" and gives the texts its preview printed on the first page, one
// a line (empty when no preview opened: the running test fails then); the pages are kept as
// keepPreview keeps them.
template <class Form> QString previewedTexts(Form& form, const QString& name)
{
    TestDialogScript script;
    QStringList texts;
    script.form<DY_Tybbyldy>([&](DY_Tybbyldy& p) {
        for (const PrintOp& op : p.Tydy().page(0).ops)
            if (op.kind == PrintOpKind::Text || op.kind == PrintOpKind::TextBox || op.kind == PrintOpKind::TableCell)
                texts << op.text;
        keepPreview(p, name);
        p.key(QStringLiteral("fh"))->trigger();
    });
    form.press(QStringLiteral("yl"));
    if (!script.finished())
        QTest::qFail(qPrintable(script.report()), __FILE__, __LINE__);
    return texts.join(QLatin1Char('\n'));
}

// The number of pages the preview showed (0 when none opened); any window whose key "yl" previews.
template <class Window = DocumentListWindow> int previewPages(Window& list, const QString& name)
{
    TestDialogScript script;
    int pages = 0;
    script.form<DY_Tybbyldy>([&](DY_Tybbyldy& p) {
        pages = p.Tydy().pageCount();
        keepPreview(p, name);
        p.key(QStringLiteral("fh"))->trigger();
    });
    list.runKey(QStringLiteral("yl"));
    return pages;
}

// Runs `show` (what opens a preview window: a key, a button) and writes the pages the preview
// shows to `pdf`; the preview's caption, empty when none opened (the running test fails then).
inline QString previewToPdf(const std::function<void()>& show, const QString& pdf)
{
    TestDialogScript script;
    QString caption;
    script.form<DY_Tybbyldy>([&](DY_Tybbyldy& p) {
        caption = p.windowTitle();
        QString why;
        QVERIFY2(writePdf(p.Tydy(), pdf, {}, &why), qPrintable(why));
        p.key(QStringLiteral("fh"))->trigger();
    });
    show();
    if (!script.finished())
        QTest::qFail(qPrintable(script.report()), __FILE__, __LINE__);
    return caption;
}

}   // namespace qorv::test
