// Every cell step a document's line rules may list, run at a line cell of a stock window: each
// reaches the step function of its group. A step that no function runs (its group's function
// lacking its case) stops the program there, which fails this test; a step given no group at all
// fails the build before.
#include <QApplication>
#include <QTest>

#include "common/forms/linegrid/line_grid.h"
#include "common/windows/stockforms/kf_frm_mate_out.h"
#include "platform/dialogs/dialog_test.h"
#include "tests/support/entry_form.h"
#include "tests/support/stock_window_fixture.h"

using namespace qorv;

namespace {

// The material issue window with its cell check open to the test.
class StepsForm : public KF_FrmMateOut
{
public:
    using KF_FrmMateOut::KF_FrmMateOut;
    using StockEntryForm::lineRules;
    using StockEntryForm::setLineRules;
    bool leaveCell(int row, int col, const QString& key, const QString& text)
    {
        return checkChangedCell(row, col, key, text);
    }
};

// What the window and a step say is not this test's concern: prompts are answered as cancelled.
void promptIgnored(const QString&) { }

}   // namespace

class TstCellSteps : public QObject, public test::StockWindowFixture
{
    Q_OBJECT

private slots:
    void initTestCase()
    {
        QVERIFY(openStockWindows(QStringLiteral("DBCELLSTEPS"), {"Kf_MaterialOut", "Kf_MaterialOut_edit"}));
        addWarehouse(QStringLiteral("01"), QStringLiteral("原料库"));
        saveLogin(QStringLiteral("001"), QStringLiteral("01"), QStringLiteral("2026-05-20"));
    }
    void cleanupTestCase() { closeStockWindows(); }
    void init() { startStockFrame(); }
    void cleanup() { test_detail::installUnscriptedPromptHandler(); }

    // Each step alone at the quantity cell, typed and emptied, on a window whose other steps
    // are its own: the check ends (passed or refused) without the program stopping.
    void everyStepRuns_data()
    {
        QTest::addColumn<int>("step");
        QTest::addColumn<QString>("text");
        for (int s = 0; s <= int(CellStep::FormStep); ++s) {
            QTest::addRow("step %d typed", s) << s << QStringLiteral("5");
            QTest::addRow("step %d emptied", s) << s << QString();
        }
    }
    void everyStepRuns()
    {
        QFETCH(int, step);
        QFETCH(QString, text);
        setUnscriptedPromptHandler(&promptIgnored);
        auto f = test::openEntryForm<StepsForm>(*frame, 1200, 640);
        StockLineRules rules = f->lineRules();
        const QString quantity = f->formOptions().lineKeys.quantity;
        rules.cells[quantity] = {RuleStep(CellStep(step))};
        f->setLineRules(rules);
        LineGrid& g = f->lines();
        const int row = g.fixedRows();
        const int col = g.findColumn(quantity);
        QVERIFY(col >= 0);
        g.setTextMatrix(row, col, text);
        f->leaveCell(row, col, quantity, text);
    }
};

QTEST_MAIN(TstCellSteps)
#include "tst_cell_steps.moc"
