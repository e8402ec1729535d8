// What a list and its dialog get from the few texts they are known by: each text given lands in
// its own field, a text left out or empty keeps the family's value, and nothing else of the
// options moves. And the entries a library's lists find by bill code.

#include "common/forms/doclist/document_list_window.h"
#include "common/forms/doclist/entry_opening.h"
#include "common/forms/doclist/query_dialog.h"

#include <QTest>

using namespace qorv;

namespace {

// Every text of the options, in their order.
QStringList texts(const DocumentListOptions& o)
{
    return {o.caption,
            o.printTitle,
            o.gridCode,
            o.reportCode,
            o.editRight,
            o.newRight,
            o.deleteRight,
            o.view,
            o.conditionedSource,
            o.idColumn,
            o.baseCondition,
            o.beforeQueryWarehouse,
            o.orderBy,
            o.tickCode,
            o.totalCaptionCode,
            o.totalCaption,
            o.makerRoleColumn,
            o.heading,
            o.note,
            o.queryRight,
            o.existsSql,
            o.goneText,
            o.refreshText,
            o.deleteAskText,
            o.deleteFailedText};
}

}   // namespace

class TstListOptions : public QObject
{
    Q_OBJECT
private slots:
    void fieldsOfTheSpec_data()
    {
        QTest::addColumn<QStringList>("given");      // caption, grid, right, view, id, order as the spec has them
        QTest::addColumn<QStringList>("expected");   // the same fields of the options

        QTest::newRow("every field") << QStringList {"发货单列表",        "Xs_C_ConsignList",
                                                     "ywgl_fhEDIT",       "YW_V_ConsignBill",
                                                     "ConsignBillMainID", "ConsignBillMainID, consignbillsubid"}
                                     << QStringList {"发货单列表",        "Xs_C_ConsignList",
                                                     "ywgl_fhEDIT",       "YW_V_ConsignBill",
                                                     "ConsignBillMainID", "ConsignBillMainID, consignbillsubid"};
        // A list without a right of its own: the id and the order still in their places.
        QTest::newRow("no right") << QStringList {"生产车间", "scgl_bmxs", "", "scgl_v_scbmdd", "ID", "scjhsx, ID"}
                                  << QStringList {"生产车间", "scgl_bmxs", "", "scgl_v_scbmdd", "ID", "scjhsx, ID"};
        // The stock documents keep the family's id column and their order by it.
        QTest::newRow("family's id and order")
            << QStringList {"采购入库单列表", "Kf_StockInList", "Kf_StockIn_edit", "KF_V_StockIn", "", ""}
            << QStringList {"采购入库单列表", "Kf_StockInList", "Kf_StockIn_edit", "KF_V_StockIn", "InOutMainID", ""};
        QTest::newRow("nothing given") << QStringList {"", "", "", "", "", ""}
                                       << QStringList {"", "", "", "", "InOutMainID", ""};
    }

    void fieldsOfTheSpec()
    {
        QFETCH(QStringList, given);
        QFETCH(QStringList, expected);
        QVector<QByteArray> utf8;
        for (const QString& text : given)
            utf8 << text.toUtf8();
        const DocumentListOptions o =
            documentListOptions({utf8[0].constData(), utf8[1].constData(), utf8[2].constData(), utf8[3].constData(),
                                 utf8[4].constData(), utf8[5].constData()});
        QCOMPARE((QStringList {o.caption, o.gridCode, o.editRight, o.view, o.idColumn, o.orderBy}), expected);
    }

    // A spec that names only its first fields leaves the others to the family, and no text of
    // the options outside the spec moves whatever the spec says.
    void restIsTheFamilys()
    {
        DocumentListOptions expected;
        expected.caption = QStringLiteral("结算单列表");
        expected.gridCode = QStringLiteral("KF_BalanceBillList");
        const DocumentListOptions o = documentListOptions({"结算单列表", "KF_BalanceBillList"});
        QCOMPARE(texts(o), texts(expected));
        QCOMPARE(
            (QList<int> {o.maxRows, o.rowCapFromLogin, o.documentActions, o.newAndDelete}),
            (QList<int> {expected.maxRows, expected.rowCapFromLogin, expected.documentActions, expected.newAndDelete}));
    }

    // A kind's own four texts each in its place, escapes and all; the usual form from the name
    // beside them for comparison.
    void ownTexts()
    {
        DocumentListOptions own;
        own.setTexts("可能原因：\r\n①该销售订单不存在。", "销售订单发生变化,是否刷新销售订单列表?",
                     "请确认是否删除当前销售订单?", "删除销售订单过程中出现未知错误,程序自动恢复删除前状态!");
        QCOMPARE(own.goneText, QStringLiteral("可能原因：\r\n①该销售订单不存在。"));
        QCOMPARE(own.refreshText, QStringLiteral("销售订单发生变化,是否刷新销售订单列表?"));
        QCOMPARE(own.deleteAskText, QStringLiteral("请确认是否删除当前销售订单?"));
        QCOMPARE(own.deleteFailedText, QStringLiteral("删除销售订单过程中出现未知错误,程序自动恢复删除前状态!"));
        DocumentListOptions usual;
        usual.setDocumentTexts(QStringLiteral("销售订单"));
        QCOMPARE(usual.refreshText, own.refreshText);
        QCOMPARE(usual.deleteAskText, own.deleteAskText);
        QVERIFY(usual.goneText != own.goneText);
        QVERIFY(usual.deleteFailedText != own.deleteFailedText);
    }

    // The dialog's caption and text group as given (UTF-8), the rest the family's.
    void dialogOptions()
    {
        const QueryDialogOptions defaults;
        const QueryDialogOptions o = queryDialogOptions("生产日报查询条件", "frmRBCXTJ");
        QCOMPARE(o.caption, QStringLiteral("生产日报查询条件"));
        QCOMPARE(o.textGroup, QStringLiteral("frmRBCXTJ"));
        QVERIFY(o.rows.isEmpty());
        QVERIFY(o.conditions.isEmpty());
        QCOMPARE(o.warehouses, defaults.warehouses);
        QCOMPARE(o.warehouseColumn, defaults.warehouseColumn);
        QCOMPARE(o.unloadOnClose, defaults.unloadOnClose);
    }

    // An entry is found under its bill code until it is put again without being kept; the
    // tables of two tags are apart, so one library's registration leaves another's lists alone.
    void entriesByBillCode()
    {
        using First = BillCodeEntries<QString, struct FirstTag>;
        using Second = BillCodeEntries<QString, struct SecondTag>;
        First::table().put(QStringLiteral("1104"), QStringLiteral("receipt"), true);
        First::table().put(QStringLiteral("1105"), QStringLiteral("return"), true);
        QCOMPARE(First::table().value(QStringLiteral("1104")), QStringLiteral("receipt"));
        QCOMPARE(Second::table().value(QStringLiteral("1104")), QString());
        // A second registration takes the place of the first.
        First::table().put(QStringLiteral("1104"), QStringLiteral("stand-in"), true);
        QCOMPARE(First::table().value(QStringLiteral("1104")), QStringLiteral("stand-in"));
        First::table().put(QStringLiteral("1104"), QString(), false);
        QCOMPARE(First::table().value(QStringLiteral("1104")), QString());
        QCOMPARE(First::table().value(QStringLiteral("1105")), QStringLiteral("return"));
        QCOMPARE(First::table().value(QStringLiteral("1201")), QString());
    }
};

QTEST_APPLESS_MAIN(TstListOptions)
#include "tst_list_options.moc"
