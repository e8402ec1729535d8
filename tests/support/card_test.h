// What the tests of the base-data windows do as the user: retype a card box,
// press Save expecting a message, and keep a picture of a window when asked.
#pragma once

#include <QCoreApplication>
#include <QDir>
#include <QKeyEvent>
#include <QLineEdit>
#include <QTest>
#include <QWidget>

#include "common/forms/controls/ftextbox.h"
#include "common/forms/frame/library_frame.h"
#include "common/forms/frame/library_profile.h"
#include "common/forms/print/preview_window.h"
#include "libs/base/public_common.h"
#include "platform/db/connection.h"
#include "platform/dialogs/dialog_test.h"
#include "tests/support/library_fixture.h"

#include <functional>
#include <memory>
#include <utility>

namespace qorv::test {

// Runs `press` (a window's preview key), closes the preview window it opens
// and gives that window's caption; empty when no preview opened.
inline QString closePreview(const std::function<void()>& press)
{
    TestDialogScript script;
    QString caption;
    script.form<DY_Tybbyldy>([&](DY_Tybbyldy& p) {
        caption = p.windowTitle();
        p.key(QStringLiteral("fh"))->trigger();
    });
    press();
    return script.finished() ? caption : QString();
}

// Clears card box `box` of window `w` and types `text`: plain characters as
// key presses, others as an input method sends them (the key carries only the text).
template <class Window> void typeInCard(Window& w, int box, const QString& text)
{
    QLineEdit* e = w.card.box(box)->textField();
    e->setFocus();
    e->selectAll();
    QTest::keyClick(e, Qt::Key_Delete);
    for (const QChar ch : text) {
        if (ch.unicode() < 128) {
            QTest::keyClick(e, ch.toLatin1());
        } else {
            QKeyEvent press(QEvent::KeyPress, Qt::Key_unknown, Qt::NoModifier, QString(ch));
            QCoreApplication::sendEvent(e, &press);
        }
    }
}

// Presses the window's Save; `expect` is the message that must come (none when empty).
template <class Window> void pressSave(Window& w, const QString& expect)
{
    TestDialogScript script;
    if (!expect.isEmpty())
        script.message(expect);
    w.BcCommand->click();
}

// Every column of the one row `sql` reads, as "column=value": numbers by their value, texts
// trimmed, NULL as empty (a window writes an empty text box as an empty text). Two of these
// are equal when a save left the row as it was.
inline QStringList storedColumns(Connection& conn, const QString& sql)
{
    const RecordSet rs = conn.query(sql);
    QStringList out;
    if (rs.isEmpty())
        return out;
    const Row r = rs.first();
    for (int c = 0; c < r.columnCount(); ++c) {
        const QVariant v = r.value(c);
        out << r.columnName(c) + QLatin1Char('=')
                + (v.typeId() == QMetaType::Double ? QString::number(v.toDouble()) : v.toString().trimmed());
    }
    return out;
}

// `columns` (as storedColumns gives them) with the values of `changed` ("column=value", the
// column's name in any letter case) put in.
inline QStringList withColumns(QStringList columns, const QStringList& changed)
{
    for (const QString& c : changed) {
        const QString name = c.section(QLatin1Char('='), 0, 0) + QLatin1Char('=');
        for (QString& have : columns)
            if (have.startsWith(name, Qt::CaseInsensitive))   // the engine's spelling of the name stays
                have = have.left(name.size()) + c.mid(name.size());
    }
    return columns;
}

// On the list's current record of `w`: 修改, `text` typed into card box `box`, then 取消. What
// `stored` reads must still be `before`, and the next 修改 (left open) shows the box as stored.
template <class Window>
void cancelledChangeKeepsStored(Window& w, int box, const QString& text, const std::function<QStringList()>& stored,
                                const QStringList& before)
{
    w.key("xg")->trigger();
    const QString shown = w.card.text(box);
    typeInCard(w, box, text);
    w.QxCommand->click();
    QCOMPARE(w.editMode(), 0);
    QCOMPARE(stored(), before);
    w.key("xg")->trigger();
    QCOMPARE(w.card.text(box), shown);
}

// A picture of `w` in the folder QORV_SHOT_DIR names, when it names one.
inline void shot(QWidget& w, const QString& name)
{
    const QString dir = qEnvironmentVariable("QORV_SHOT_DIR");
    if (dir.isEmpty())
        return;
    QTest::qWait(100);   // the window lays itself out first
    w.grab().save(QDir(dir).filePath(name + QStringLiteral(".png")));
}

// Opens `key` through Rootvale's public dispatcher as the shell does; fails
// the running test unless a Window comes up (titled `title` when one is
// given). The window is left with its return key.
template <class Window> void checkOpenedByDispatch(const QString& key, const QString& title = QString())
{
    QString error;
    QVERIFY2(rootvale::rootvaleFrame().InitLibrary(&error), qPrintable(error));
    bool opened = false;
    TestDialogScript script;
    script.form<Window>([&](Window& d) {
        opened = title.isNull() || d.windowTitle() == title;
        d.key("fh")->trigger();
    });
    rootvale::PublicCommon().Zxxymk(key);
    QVERIFY(opened);
}

// A Window (made of `windowArgs`) on which a second workstation runs `sql`
// with `params` on its own connection between the window's duplicate test
// and its insert.
template <class Window> class Racing : public Window
{
public:
    template <class... Args>
    Racing(Connection& other, QString sql, QVariantList params, Args&&... windowArgs)
        : Window(std::forward<Args>(windowArgs)...), other_(other), sql_(std::move(sql)), params_(std::move(params))
    { }

protected:
    void writtenValues(bool adding, QVector<QPair<QString, QVariant>>& values) override
    {
        other_.exec(sql_, params_);
        Window::writtenValues(adding, values);
    }

private:
    Connection& other_;
    QString sql_;
    QVariantList params_;
};

// What a test of a base-data window stands on: an account set with operator
// 001 张三 in role 01 会计 holding `rights`, the login values stored and
// Rootvale's frame started on them.
class BaseWindowFixture : public LibraryFixture
{
protected:
    std::unique_ptr<LibraryFrame> frame;

    // `extra` runs on the account set before the frame starts (rows the window needs).
    // `ownLogin`: the library works as the operator's own server login
    // (LibraryFixture::saveOwnLogin), made with the rights given here.
    void openRootvale(const QString& accountSet, const QStringList& rights,
                      const std::function<void(Connection&)>& extra = {}, bool ownLogin = false)
    {
        QVERIFY2(!Installation::templateFile().isEmpty(), "the account-set template was not built");
        openAccountSet(accountSet);
        addOperator(QStringLiteral("001"), QStringLiteral("张三"), QStringLiteral("01"), QStringLiteral("会计"));
        for (const QString& key : rights)
            Installation::grantRight(*conn, QStringLiteral("01"), key);
        if (extra)
            extra(*conn);
        loginName = QStringLiteral("会计.张三");
        if (ownLogin)
            saveOwnLogin();
        else
            saveLogin();
        frame = std::make_unique<LibraryFrame>(LibraryProfile::of(Library::Rootvale));
        QString error;
        QVERIFY2(frame->InitLibrary(&error), qPrintable(error));
    }
    void closeRootvale()
    {
        frame.reset();
        closeAccountSet();
    }
    int count(const QString& sql) { return conn->scalar(sql).toInt(); }
};

}   // namespace qorv::test
