// The toolbar of a customer's record windows as the user meets it: the keys in their order
// with their captions and tips (the contacts and the products name the page setup in the tip
// of "设置", the visits and the changes give it none), and a key pressed running its action.

#include <QAction>
#include <QTest>
#include <QToolBar>

#include "common/windows/customer/customer_follow_up.h"
#include "common/windows/customer/gy_frm_linkman.h"
#include "tests/support/card_test.h"
#include "tests/support/installation.h"

using namespace qorv;

class TstCustomerRecordKeys : public QObject, public test::BaseWindowFixture
{
    Q_OBJECT

    // The window `name` for customer C001, shown without modality.
    std::unique_ptr<CustomerSubRecordForm> open(const QString& name)
    {
        if (name == QLatin1String("gy_FrmLinkMan")) {
            auto w = std::make_unique<gy_FrmLinkMan>(*frame);
            w->openFor(QStringLiteral("C001"), QStringLiteral("客户编码:C001    客户名称:星光印务"));
            w->show();
            return w;
        }
        CustomerSubRecordForm* w = OpenCustomerFollowUp(*frame, name, QStringLiteral("C001"));
        if (w)
            w->setAttribute(Qt::WA_DeleteOnClose, false);
        return std::unique_ptr<CustomerSubRecordForm>(w);
    }

private slots:
    void initTestCase()
    {
        openRootvale(QStringLiteral("DBRECKEYS"), {}, [](Connection& c) {
            c.exec("INSERT INTO Gy_Customer (CusCode, CusName) VALUES ('C001', '星光印务')");
        });
    }
    void cleanupTestCase() { closeRootvale(); }

    void keysAsShown_data()
    {
        QTest::addColumn<QString>("window");
        QTest::addColumn<QString>("setupTip");
        QTest::newRow("contacts") << QStringLiteral("gy_FrmLinkMan") << QStringLiteral("打印页面设置");
        QTest::newRow("products") << QStringLiteral("gy_productCircs") << QStringLiteral("打印页面设置");
        QTest::newRow("visits") << QStringLiteral("gy_Accessing") << QString();
        QTest::newRow("changes") << QStringLiteral("Gy_CusAlteration") << QString();
    }
    // Each key as "name caption tip": a key without a tip of its own answers its caption as its
    // tip (Qt's default for an action), though its button shows no tooltip.
    void keysAsShown()
    {
        QFETCH(QString, window);
        QFETCH(QString, setupTip);
        std::unique_ptr<CustomerSubRecordForm> w = open(window);
        QVERIFY(w);
        QStringList keys;
        for (const QAction* a : w->Tlb_Action->actions())
            keys << a->objectName() + QLatin1Char(' ') + a->text() + QLatin1Char(' ') + a->toolTip();
        const QString setup = setupTip.isEmpty() ? QStringLiteral("设置") : setupTip;
        QCOMPARE(keys,
                 QStringList({QStringLiteral("ymsz 设置 ") + setup, QStringLiteral("dy 打印 点击或按Ctrl+P打印"),
                              QStringLiteral("yl 预览 预览"), QStringLiteral("sh 删行 点击或按DELETE删行"),
                              QStringLiteral("bz 帮助 点击或按F1帮助"), QStringLiteral("fh 退出 点击或按Ctrl+X退出")}));
        // A key pressed runs the window's action: "fh" closes it.
        QVERIFY(w->isVisible());
        w->key(QStringLiteral("fh"))->trigger();
        QVERIFY(!w->isVisible());
    }
};

QTEST_MAIN(TstCustomerRecordKeys)
#include "tst_customer_record_keys.moc"
