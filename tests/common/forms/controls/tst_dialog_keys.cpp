#include <QtTest>

#include <QDialog>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

#include "common/forms/controls/dialog_keys.h"

using namespace qorv;

class TestDialogKeys : public QObject
{
    Q_OBJECT
private slots:
    // Each key ends the dialog with its own result; the dialog had none before.
    void eachKeyEndsTheDialog_data()
    {
        QTest::addColumn<bool>("ok");
        QTest::addColumn<int>("result");
        QTest::newRow("确定 accepts") << true << int(QDialog::Accepted);
        QTest::newRow("取消 rejects") << false << int(QDialog::Rejected);
    }
    void eachKeyEndsTheDialog()
    {
        QFETCH(bool, ok);
        QFETCH(int, result);
        QDialog dialog;
        auto* layout = new QVBoxLayout(&dialog);
        const OkCancelKeys keys = addOkCancelRow(dialog, *layout);
        dialog.show();
        QVERIFY(QTest::qWaitForWindowExposed(&dialog));
        dialog.setResult(-1);
        (ok ? keys.ok : keys.cancel)->click();
        QCOMPARE(dialog.result(), result);
        QVERIFY(!dialog.isVisible());
    }

    // The keys stand under what the dialog placed before, 确定 left of 取消 at the row's right end,
    // with the system's captions and mnemonics.
    void keysSitAtTheFootOnTheRight()
    {
        QDialog dialog;
        auto* layout = new QVBoxLayout(&dialog);
        auto* box = new QLineEdit(&dialog);
        layout->addWidget(box);
        const OkCancelKeys keys = addOkCancelRow(dialog, *layout);
        dialog.resize(400, 120);
        dialog.show();
        QVERIFY(QTest::qWaitForWindowExposed(&dialog));
        QCOMPARE(keys.ok->text(), QStringLiteral("确定(&O)"));
        QCOMPARE(keys.cancel->text(), QStringLiteral("取消(&C)"));
        QCOMPARE(keys.ok->parentWidget(), &dialog);
        QVERIFY(keys.ok->geometry().top() > box->geometry().bottom());
        QVERIFY(keys.ok->geometry().right() < keys.cancel->geometry().left());
        QVERIFY(keys.ok->geometry().left() > dialog.width() / 2);
    }
};

QTEST_MAIN(TestDialogKeys)
#include "tst_dialog_keys.moc"
