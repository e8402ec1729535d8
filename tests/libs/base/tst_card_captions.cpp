// The captions the base-data windows show beside their boxes, and the names
// and refusal texts their cards are set up with: each window opened by its key
// as the shell opens it, its visible labels and its settings read.

#include <QFile>
#include <QLabel>
#include <QTabWidget>
#include <QTest>

#include <optional>

#include "common/forms/masterdata/master_data_form.h"
#include "common/windows/materialcard/gy_material_set.h"
#include "libs/base/gy_supplier.h"
#include "libs/base/gy_supplier_query.h"
#include "libs/base/public_common.h"
#include "platform/dialogs/dialog_test.h"
#include "tests/support/card_test.h"
#include "tests/support/test_files.h"

using namespace qorv;
using namespace qorv::rootvale;

namespace {

// The texts of the labels `w` shows on any of its tab pages (not those of
// hidden parts).
QStringList shownLabels(QWidget& w)
{
    // Labels are gathered again for each tab page, so a label outside the tabs, or on the page
    // that was current, appears more than once. Callers only ask whether a text is contained, so
    // repeats and order don't matter.
    QStringList texts;
    auto collect = [&] {
        // isVisibleTo asks whether the label would show if `w` were shown, so it depends on hidden
        // flags between the label and `w`, not on whether `w` is on screen at the moment.
        for (const QLabel* l : w.findChildren<QLabel*>())
            if (l->isVisibleTo(&w) && !l->text().isEmpty())
                texts << l->text();
    };
    // Covers windows without tabs, for which the loop below does nothing.
    collect();
    // A tab widget keeps every page but the current one hidden, so labels on the other pages count
    // as shown only after their page has been made current.
    for (QTabWidget* tabs : w.findChildren<QTabWidget*>()) {
        const int current = tabs->currentIndex();
        for (int i = 0; i < tabs->count(); ++i) {
            tabs->setCurrentIndex(i);
            collect();
        }
        // Puts back the page that was open, so the next tab widget is walked, and the caller
        // continues, with the window as it was found.
        tabs->setCurrentIndex(current);
    }
    return texts;
}

// Fails the running test for each of `expected` missing from `shown`, or
// each of `hidden` found there.
void compareCaptions(const QStringList& shown, const QStringList& expected, const QStringList& hidden)
{
    // Whole texts are compared, colon included: "部门编码" would not match a label "部门编码:". A failing
    // QVERIFY2 returns from this helper only, so the calling test runs on to its next statement
    // unless it checks for the failure itself.
    for (const QString& c : expected)
        QVERIFY2(shown.contains(c), qPrintable(c + QStringLiteral(" not among: ") + shown.join(QLatin1Char('|'))));
    for (const QString& c : hidden)
        QVERIFY2(!shown.contains(c), qPrintable(c + QStringLiteral(" is shown")));
}

// The keys handed to openRootvale for the whole class. windowCaptions_data has a row for each of
// them except Gy_ProjectSort and Gy_project.
const QStringList kKeys = {"Gy_UnitSet",  "Gy_ForeignCurrency", "Gy_InOutClass",  "Gy_Department",
                           "Gy_Person",   "Gy_Warehouse",       "Gy_Area",        "Gy_TransferCompany",
                           "Gy_Supplier", "Gy_DiffSort",        "Gy_baozhuangfs", "Gy_printProcessSet",
                           "Gy_setGGCC",  "Gy_setPaperGD",      "Gy_ProjectSort", "Gy_project"};

// The names and texts each base-data window is set up with, a line a window.
const QString kRecordTexts = QStringLiteral("tests/libs/base/record_texts.tsv");

}   // namespace

// The two table-driven tests open their windows by key through PublicCommon().Zxxymk and read them
// inside a dialog script's callback; the last two build a window directly on the shared frame and
// call show(), which does not block. There is no init() to reset data between tests, so a test
// added here should leave the database as it found it, as these do by only opening, reading and
// closing.
class TstCardCaptions : public QObject, public test::BaseWindowFixture
{
    Q_OBJECT

private slots:
    // Runs once before all tests, and the frame it prepares is used until cleanupTestCase.
    void initTestCase() { openRootvale(QStringLiteral("DBCAPTIONS"), kKeys); }
    void cleanupTestCase() { closeRootvale(); }

    void windowCaptions_data()
    {
        // The key is what the window is opened by, and `form` the name the dialog script expects
        // to meet. They may differ: Gy_UnitSet opens Gy_BaseSet, and Gy_Area opens KF_FrmArea.
        QTest::addColumn<QString>("key");
        QTest::addColumn<QString>("form");
        // `captions` need not be complete, since labels not listed are ignored. An entry of
        // `hidden` passes both when its label is hidden and when the window has no such label.
        QTest::addColumn<QStringList>("captions");
        QTest::addColumn<QStringList>("hidden");
        QTest::newRow("units") << "Gy_UnitSet"
                               << "Gy_BaseSet" << QStringList {"计量单位编码:", "计量单位名称:"} << QStringList {};
        QTest::newRow("currencies") << "Gy_ForeignCurrency"
                                    << "Gy_ForeignCurrency"
                                    << QStringList {"币种编码:", "币种名称:", "记帐汇率:", "调整汇率:", "小数位数:"}
                                    << QStringList {};
        QTest::newRow("receipt and issue classes")
            << "Gy_InOutClass"
            << "Gy_InOutClass" << QStringList {"收发类别编码:", "收发类别名称:"} << QStringList {};
        QTest::newRow("departments") << "Gy_Department"
                                     << "Gy_Department" << QStringList {"部门编码:", "负责人:"} << QStringList {};
        QTest::newRow("staff") << "Gy_Person"
                               << "Gy_Person" << QStringList {"职员编号:", "职员名称:"} << QStringList {"职员属性:"};
        QTest::newRow("warehouses") << "Gy_Warehouse"
                                    << "Gy_Warehouse"
                                    << QStringList {"仓库前缀:", "所属部门:", "仓库地址:", "负责人:", "资金定额:"}
                                    << QStringList {};
        QTest::newRow("storage areas") << "Gy_Area"
                                       << "KF_FrmArea" << QStringList {"货区编码:", "货区名称:"} << QStringList {};
        QTest::newRow("carriers") << "Gy_TransferCompany"
                                  << "Gy_TransferCompany" << QStringList {"承运单位编码:", "承运单位名称:"}
                                  << QStringList {};
        QTest::newRow("suppliers") << "Gy_Supplier"
                                   << "Gy_Supplier"
                                   << QStringList {"供应商编码:", "供应商简称:",   "供应商英文名称:", "所属供应商分类:",
                                                   "邮政编码:",   "纳税人登记号:", "开户银行:",       "银行帐号:",
                                                   "法人代表:",   "传真:",         "网址:",           "建档日期:",
                                                   "付款方式:",   "付款条件:"}
                                   << QStringList {"结算方式:",
                                                   "运输方式:",
                                                   "最后付款日期:",
                                                   "最后付款金额:",
                                                   "允许最大欠款金额:",
                                                   "供应产品名称:",
                                                   "最近评估日期:",
                                                   "评估等级:",
                                                   "供方产品使用服务情况:",
                                                   "供方出厂检验情况:",
                                                   "供方质量体系建立情况:",
                                                   "生产能力（吨/年）:"};
        QTest::newRow("machine types") << "Gy_DiffSort"
                                       << "GY_jgjx" << QStringList {"加工机型编码:", "加工机型名称:"} << QStringList {};
        QTest::newRow("packing") << "Gy_baozhuangfs"
                                 << "frmBZFS" << QStringList {"包装要求编码:", "包装要求:"} << QStringList {};
        QTest::newRow("processes") << "Gy_printProcessSet"
                                   << "GY_makeProcess"
                                   << QStringList {"工序编码:", "工序名称:", "单位工资:", "所属部门:", "加工机型:"}
                                   << QStringList {};
        QTest::newRow("product sizes") << "Gy_setGGCC"
                                       << "Gy_setGGCC" << QStringList {"规格名称:", "印件长X(mm):", "印件宽Y(mm):",
                                                                       "排版联数:", "开纸长X(mm):", "开纸宽Y(mm):"}
                                       << QStringList {};
        // This caption ends in a full-width colon, unlike "规格名称:" in the row above. The comparison
        // is exact, so the two are not interchangeable.
        QTest::newRow("raw paper sizes") << "Gy_setPaperGD"
                                         << "Gy_setPaperGD" << QStringList {"规格名称："} << QStringList {};
    }
    void windowCaptions()
    {
        QFETCH(QString, key);
        QFETCH(QString, form);
        QFETCH(QStringList, captions);
        QFETCH(QStringList, hidden);
        QString error;
        QVERIFY2(rootvaleFrame().InitLibrary(&error), qPrintable(error));
        QStringList shown;
        // Set only in the callback, so that a window that never came up is reported as such and
        // not as a list of missing captions.
        bool opened = false;
        {
            TestDialogScript script;
            script.form(form, [&](QWidget& w) {
                opened = true;
                // The texts are copied out while the window is still open; the comparison after
                // the block needs no widget.
                shown = shownLabels(w);
                w.close();
            });
            PublicCommon().Zxxymk(key);
        }
        QVERIFY(opened);
        compareCaptions(shown, captions, hidden);
    }

    // What each window is known by (form key, report title, edit right) and the texts of its
    // record's refusals (code, name, in use, delete failed), character for character, as
    // record_texts.tsv beside this test lists them.
    void recordTexts_data()
    {
        QTest::addColumn<QString>("key");
        QTest::addColumn<QString>("form");
        QTest::addColumn<QStringList>("texts");
        const test::RequiredFile found = test::sourceFile(kRecordTexts);
        QFile file(found.path);
        // Text mode turns CRLF line ends into LF, so the last field of a line does not keep a
        // carriage return that would spoil the exact comparison.
        if (!file.open(QIODevice::ReadOnly | QIODevice::Text)) {
            // One row, so that the test function runs and fails on the missing file.
            QTest::newRow("no record_texts.tsv") << QString() << QString() << QStringList();
            return;
        }
        // Empty lines, such as the one after a final line end, give no row.
        for (const QString& line : QString::fromUtf8(file.readAll()).split(QLatin1Char('\n'), Qt::SkipEmptyParts)) {
            if (line.startsWith(QLatin1Char('#')))
                continue;
            // Unlike the split into lines, this one keeps empty parts, so a text that is empty
            // still takes its place between two tabs.
            const QStringList fields = line.split(QLatin1Char('\t'));
            // Nine fields: the key, the form and seven texts. A line with another number fails
            // here and ends the reading, so the lines after it give no rows.
            QCOMPARE(fields.size(), 9);
            // mid(2) takes fields 2 to 8, which must stand in the order in which recordTexts()
            // lists the settings: form key, report title, edit right, then the code, name, in-use
            // and delete-failed messages.
            QTest::newRow(qPrintable(fields[0])) << fields[0] << fields[1] << fields.mid(2);
        }
    }
    void recordTexts()
    {
        QFETCH(QString, key);
        QFETCH(QString, form);
        QFETCH(QStringList, texts);
        QORV_VERIFY_FILE(test::sourceFile(kRecordTexts));
        QString error;
        QVERIFY2(rootvaleFrame().InitLibrary(&error), qPrintable(error));
        // Stays empty when no window opened and also when the one that opened is no
        // MasterDataForm; the check after the block covers both. The optional holds its own copy,
        // which outlives the window.
        std::optional<MasterDataSettings> settings;
        {
            TestDialogScript script;
            script.form(form, [&](QWidget& w) {
                if (const auto* f = qobject_cast<MasterDataForm*>(&w))
                    settings = f->settings();
                w.close();
            });
            PublicCommon().Zxxymk(key);
        }
        QVERIFY2(settings, "no master-data form opened");
        // Compared as one list, so a text in the wrong column fails just as a changed one does.
        QCOMPARE((QStringList {settings->formKey, settings->reportTitle, settings->editRightKey, settings->codeMessage,
                               settings->nameMessage, settings->inUseMessage, settings->deleteErrorMessage}),
                 texts);
    }

    // The supplier query's class box; its payable range is held, not shown.
    void supplierQueryCaptions()
    {
        Gy_Supplier w(*frame);
        w.show();
        Gy_SupplierQuery& q = *w.query();
        q.show();
        compareCaptions(shownLabels(q), {QStringLiteral("所属供应商分类:")}, {QStringLiteral("应付余额:")});
    }

    // The material card's boxes that hold a value without being seen, on
    // the frames outside their pages, show no caption and cannot be seen on
    // their page; its pages' boxes do.
    void materialCardHiddenBoxes()
    {
        Gy_MaterialSet w(*frame);
        w.show();
        // One list for all pages: a caption listed as hidden below fails the test whichever page
        // shows it.
        const QStringList shown = shownLabels(w);
        compareCaptions(
            shown, {QStringLiteral("物料编码:"), QStringLiteral("物料名称:")},
            {"低位码:",       "制造采购托外标志:", "单位体积:",   "单位重量:",     "原材料科目:",   "可变提前期:",
             "可用库存:",     "固定提前期:",       "图号:",       "在订量:",       "增值税科目:",   "安全系数:",
             "完成停放期:",   "工艺路线:",         "已分配库存:", "待验量:",       "所属采购分类:", "批量增量:",
             "批量方法:",     "最低补货量:",       "标准发气量:", "检验提前期:",   "比重:",         "浓度:",
             "积压标准:",     "累计提前期:",       "经济批量:",   "统计检验指标:", "综合库存量:",   "订货策略:",
             "辅助换算率:",   "进项增值税科目:",   "采购换算率:", "采购提前期:",   "采购计量单位:", "销售换算率:",
             "销售收入科目:", "销售计量单位:",     "零件号:"});
        // "废字段1" on the general page; "废字段2" and the lead times on the auxiliary page.
        const QStringList held = {"LrText_4",  "LrText_5",  "LrText_6",  "LrText_7",  "LrText_8",  "LrText_9",
                                  "LrText_10", "LrText_46", "LrText_47", "LrText_53", "LrText_54", "LrText_60",
                                  "Lrcheck_9", "LrText_28", "LrText_30", "LrText_31", "LrText_32", "LrText_33",
                                  "LrText_36", "LrText_41", "LrText_48", "LrText_49", "LrText_50", "LrText_51",
                                  "LrText_52", "Lrcomb_0",  "Lrcomb_2",  "Frame4",    "Frame5",    "CboOrderType"};
        auto* tabs = w.findChild<QTabWidget*>(QStringLiteral("SSTab1"));
        // Has to come before the loop, which uses `tabs` without a further check.
        QVERIFY(tabs);
        for (const QString& name : held) {
            const QWidget* box = w.findChild<QWidget*>(name);
            QVERIFY2(box, qPrintable(name + QStringLiteral(" missing")));
            // Climbs from the box to the tab page that holds it. indexOf gives -1 for anything
            // that is not a page, so a box in a frame on a page takes two steps up; running out of
            // parents leaves null, reported as "is on no page". The const_cast only suits the
            // parameter of indexOf.
            const QWidget* page = box;
            while (page && tabs->indexOf(const_cast<QWidget*>(page)) < 0)
                page = page->parentWidget();
            QVERIFY2(page, qPrintable(name + QStringLiteral(" is on no page")));
            // Asked relative to the page, so it does not matter which tab is current. isVisibleTo
            // looks at hidden flags and not at positions: a box merely placed beyond the page's
            // edge would still count as visible, so the box or a parent below the page has to be
            // hidden.
            QVERIFY2(!box->isVisibleTo(page), qPrintable(name + QStringLiteral(" can be seen")));
        }
    }
};

// Creates the application object the widgets need, then runs the private slots in the order they
// are declared, each `x_data` ahead of its `x`.
QTEST_MAIN(TstCardCaptions)
#include "tst_card_captions.moc"
