// The line rules of the stock documents, without a window: the material lookup of a typed code
// or name under its filters, each rule's answer (kind, words, cell) for lines that break it and
// lines that keep it, and the quantity a percentage makes.
#include "common/documents/stock/line_rules.h"
#include "platform/db/connection.h"
#include "tests/support/stock_fixture.h"
#include "tests/support/account_set_fixture.h"
#include "tests/support/installation.h"

#include <QtTest>

#include <functional>
#include <memory>

using namespace qorv;

namespace {

using Rule = std::function<std::optional<RuleRefusal>(const LineRuleContext&, const RuleLine&)>;

// Builds the line of a case from a known start: the material is the seeded M1, so a case that says
// nothing of the material passes the lookup. The callback runs after that default, which lets a
// case replace the code, as "XX" does, or clear it.
RuleLine line(std::function<void(RuleLine&)> set)
{
    RuleLine l;
    l.material = QStringLiteral("M1");
    set(l);
    return l;
}

}   // namespace

// The tests share one account set and one connection, filled once in initTestCase. A test that
// changes a seeded row has to put it back, since the tests after it read the same rows.
class TstLineRules : public QObject, public test::AccountSetFixture
{
    Q_OBJECT

    std::unique_ptr<Connection> conn_;

    // Dereferences conn_, so it can be called only after initTestCase has opened the connection.
    // The warehouse is the one with the seeded stock, and the fixed date is the one the expiry
    // cases are measured against: 2026-05-19 is refused, 2026-05-20 holds. Each call makes a new
    // context, so what one row sets on it does not reach the next.
    LineRuleContext context(StockOptions o = {})
    {
        LineRuleContext ctx {*conn_, o};
        ctx.warehouse = QStringLiteral("W1");
        ctx.date = QDate(2026, 5, 20);
        return ctx;
    }

private slots:
    void initTestCase()
    {
        // A failed check in initTestCase makes Qt Test leave out the test functions, so a missing
        // template gives this one message and not a failure in every row.
        QVERIFY2(!test::Installation::templateFile().isEmpty(), "the account-set template was not built");
        makeAccountSet(QStringLiteral("DBLINERULES"));
        conn_ = std::make_unique<Connection>(open());
        test::addWarehouse(*conn_, "W1");
        // M1 purchasable, kept by grade; P2 named like M1 is not; S3 stopped; N4 not purchasable.
        for (const auto& [code, name, purchase, stop, grade] :
             {std::tuple {"M1", "纸张", 1, 0, 1}, std::tuple {"P2", "M1", 1, 0, 0}, std::tuple {"S3", "停用", 1, 1, 0},
              std::tuple {"N4", "非采购", 0, 0, 0}})
            conn_->exec("INSERT INTO Gy_Material (MNumber, MName, ispurchase, stopflag, IsGrade, planprice) "
                        "VALUES (?, ?, ?, ?, ?, 1.5)",
                        {QString::fromLatin1(code), QString::fromUtf8(name), purchase, stop, grade});
        // The one stock row inserted here: 10 of P2 in W1, with blank area, batch, project, grade
        // and unit. The rows of stockCovers rest on it, and their refusals quote this 10, so
        // another quantity here means other texts there.
        conn_->exec(
            "INSERT INTO Kf_NowQuan (MNumber, WhCode, MArea, BatchNum, PrjCode, GradeCode, AssiUnitCode, EndQuan) "
            "VALUES ('P2', 'W1', '', '', '', '', '', 10)");
    }
    void cleanupTestCase()
    {
        // The connection goes before inst_, so conn_ is not still open when the fixture's member
        // is released. If initTestCase stopped early conn_ is null, and resetting it does nothing.
        conn_.reset();
        inst_.reset();
    }

    // An empty "found" means that no record may come back. The rows depend on the seeded flags: S3
    // exists but is stopped, and N4 is found without the filter but not with it.
    void materialFound_data()
    {
        QTest::addColumn<QString>("typed");
        QTest::addColumn<bool>("purchasable");
        QTest::addColumn<QString>("found");
        QTest::newRow("by code") << "N4" << false << "N4";
        QTest::newRow("by name") << "纸张" << false << "M1";
        // "M1" is both the code of one material and the name of P2, so this row fails if the name
        // is matched ahead of the code.
        QTest::newRow("a code before a name") << "M1" << false << "M1";
        QTest::newRow("blanks around") << " N4 " << false << "N4";
        QTest::newRow("stopped") << "S3" << false << "";
        QTest::newRow("unknown") << "XX" << false << "";
        QTest::newRow("empty") << "" << false << "";
        QTest::newRow("purchasable") << "M1" << true << "M1";
        QTest::newRow("not purchasable") << "N4" << true << "";
    }
    void materialFound()
    {
        QFETCH(QString, typed);
        QFETCH(bool, purchasable);
        QFETCH(QString, found);
        const RecordSet m = findMaterial(*conn_, typed, {.purchasable = purchasable});
        // An empty result is turned into an empty string, so one comparison serves both outcomes
        // and first() is reached only when there is a record. The code is trimmed so that padding
        // from the column does not count as a difference.
        QCOMPARE(m.isEmpty() ? QString() : m.first().string("MNumber").trimmed(), found);
        if (!m.isEmpty())
            QCOMPARE(m.first().toDouble("planprice"), 1.5);
        // value_or(-1) lets a missing price fail the comparison with 1.5 instead of reading an
        // empty optional. The unknown code below must give no price at all, not a price of zero.
        QCOMPARE(materialPlanPrice(*conn_, QStringLiteral("M1")).value_or(-1), 1.5);
        QVERIFY(!materialPlanPrice(*conn_, QStringLiteral("XX")));
    }

    // What a sales issue may take out: materials sold or produced.
    void soldOrProduced()
    {
        // N4 was seeded as not purchasable, so the production flag set here is what lets it
        // through the filter.
        conn_->exec("UPDATE Gy_Material SET isproduce = 1 WHERE MNumber = 'N4'");
        const RecordSet m = findMaterial(*conn_, QStringLiteral("N4"), {.soldOrProduced = true});
        QCOMPARE(m.isEmpty() ? QString() : m.first().string("MNumber").trimmed(), QStringLiteral("N4"));
        // M1 is purchasable, which must not be enough to pass this filter.
        QVERIFY(findMaterial(*conn_, QStringLiteral("M1"), {.soldOrProduced = true}).isEmpty());
        // Puts the shared row back, because later cases use N4 too.
        conn_->exec("UPDATE Gy_Material SET isproduce = 0 WHERE MNumber = 'N4'");
    }

    // The quantity a percentage of a base quantity makes, held to the due quantity.
    void quantityOfPercent_data()
    {
        QTest::addColumn<double>("base");
        QTest::addColumn<double>("percent");
        QTest::addColumn<double>("due");
        QTest::addColumn<bool>("percentTyped");
        QTest::addColumn<QString>("message");   // empty: holds
        QTest::addColumn<double>("quantity");
        const QString range = QStringLiteral("请输入零到一百的数值!");
        const QString aboveDue = QStringLiteral("出库数量不能大于应发数量!");
        QTest::newRow("200 at 50 per cent") << 200.0 << 50.0 << 120.0 << true << QString() << 100.0;
        QTest::newRow("exactly 100 per cent") << 10.0 << 100.0 << 10.0 << true << QString() << 10.0;
        QTest::newRow("0 per cent") << 10.0 << 0.0 << 80.0 << true << range << 0.0;
        QTest::newRow("negative") << 10.0 << -5.0 << 80.0 << true << range << 0.0;
        QTest::newRow("above 100") << 10.0 << 101.0 << 80.0 << true << range << 0.0;
        QTest::newRow("above the due") << 200.0 << 50.0 << 80.0 << true << aboveDue << 0.0;
        QTest::newRow("no due") << 10.0 << 50.0 << 0.0 << true << aboveDue << 0.0;
        // The percentage is 0 as in the "0 per cent" row, but it was not typed, so there is no
        // refusal and the quantity is just 0.
        QTest::newRow("base typed, no percentage yet") << 10.0 << 0.0 << 80.0 << false << QString() << 0.0;
    }
    void quantityOfPercent()
    {
        QFETCH(double, base);
        QFETCH(double, percent);
        QFETCH(double, due);
        QFETCH(bool, percentTyped);
        QFETCH(QString, message);
        QFETCH(double, quantity);
        // No row expects -1, so the comparison of q below also proves that the call wrote a
        // quantity, on a refusal as well.
        double q = -1;
        // The call is qualified because this test method has the same name and would hide the free
        // function. The key passed in is the one a refusal must carry back.
        const std::optional<RuleRefusal> r =
            qorv::quantityOfPercent(context(), base, percent, due, percentTyped, QStringLiteral("020"), q);
        QCOMPARE(r ? r->message : QString(), message);
        QCOMPARE(q, quantity);
        if (r)
            QCOMPARE(r->key, QStringLiteral("020"));
    }

    // Only the index of a case travels through the data table; the rule and its line stay in
    // cases(), and rules() fetches them again by that index. Text goes through fromUtf8 because
    // the messages are Chinese, while the keys are plain digits.
    void rules_data()
    {
        QTest::addColumn<int>("index");
        QTest::addColumn<QString>("message");   // empty: holds
        QTest::addColumn<QString>("key");
        for (int i = 0; i < int(cases().size()); ++i) {
            const Case& c = cases()[i];
            QTest::newRow(c.name) << i << QString::fromUtf8(c.message) << QString::fromLatin1(c.key);
        }
    }
    void rules()
    {
        QFETCH(int, index);
        QFETCH(QString, message);
        QFETCH(QString, key);
        const Case& c = cases()[index];
        LineRuleContext ctx = context(c.options);
        ctx.areaShown = c.areaShown;
        const std::optional<RuleRefusal> r = c.rule(ctx, c.line);
        // A rule that holds gives a null string and the table an empty one; Qt treats the two as
        // equal. The key is compared only on a refusal, so the key of a holding case is never
        // looked at.
        QCOMPARE(r ? r->message : QString(), message);
        if (r)
            QCOMPARE(r->key, key);
    }

    // Against the stock of the position: only lines that take stock out, by their words.
    void stockCovers_data()
    {
        QTest::addColumn<bool>("receipt");
        QTest::addColumn<bool>("red");
        QTest::addColumn<int>("allow");
        QTest::addColumn<bool>("batchManaged");
        QTest::addColumn<double>("quantity");
        QTest::addColumn<QString>("message");
        const QString issue = QStringLiteral("您要出库的数量大于现存量,现存量为:10");
        const QString red = QStringLiteral("红字入库的数量大于现存量,现存量为:10");
        QTest::newRow("issue within") << false << false << 0 << false << 10.0 << "";
        QTest::newRow("issue beyond") << false << false << 0 << false << 12.0 << issue;
        QTest::newRow("issue beyond, allowed") << false << false << 1 << false << 12.0 << "";
        // The allowance that frees the row above does not reach a batch-managed material: the same
        // 12 against 10 is refused again.
        QTest::newRow("issue beyond, allowed, batch") << false << false << 1 << true << 12.0 << issue;
        QTest::newRow("red issue") << false << true << 0 << false << 12.0 << "";
        QTest::newRow("blue receipt") << true << false << 0 << false << 12.0 << "";
        QTest::newRow("red receipt beyond") << true << true << 0 << false << 12.0 << red;
        QTest::newRow("red receipt within") << true << true << 0 << false << 4.0 << "";
    }
    void stockCovers()
    {
        QFETCH(bool, receipt);
        QFETCH(bool, red);
        QFETCH(int, allow);
        QFETCH(bool, batchManaged);
        QFETCH(double, quantity);
        QFETCH(QString, message);
        StockOptions o;
        o.KF_Allow = allow;
        // Batch management is on in every row, so batchManaged on the line alone decides whether
        // the material counts as batch-managed.
        o.KF_Batch = 1;
        LineRuleContext ctx = context(o);
        ctx.receipt = receipt;
        ctx.red = red;
        // Made directly, not through line(), because P2 is the material with stock. Area and batch
        // are left unset, to agree with the blank ones of the seeded row.
        RuleLine l;
        l.material = QStringLiteral("P2");
        l.batchManaged = batchManaged;
        l.quantity = QString::number(quantity);
        double stock = -1;
        const std::optional<RuleRefusal> r = qorv::stockCovers(ctx, l, stock);
        QCOMPARE(r ? r->message : QString(), message);
        if (r)
            QCOMPARE(r->key, QStringLiteral("007"));
    }

private:
    // One row of the rule table: the rule, the line and settings it is given, and the refusal
    // expected. An empty message means the rule must hold. The table fills these fields by
    // position, so a change of their order has to be made in each entry as well.
    struct Case
    {
        const char* name;
        Rule rule;
        RuleLine line;
        StockOptions options;
        bool areaShown;
        const char* message;
        const char* key;
    };

    // The arguments are positional: on(0, 1, 0, 0) switches on batches only, on(0, 0, 1, 0) only
    // what the expiry rules need. Options not named here keep their defaults.
    static StockOptions on(int area, int batch, int quan, int assi)
    {
        StockOptions o;
        o.KF_Area = area;
        o.KF_Batch = batch;
        o.KF_Quan = quan;
        o.AssiUnit = assi;
        return o;
    }

    // Built once, on the first call, and kept for the whole run. rules_data() and rules()
    // therefore see the same order, which the index relies on, and may hold references into it.
    // Each entry has its own copy of the rule and options, so the locals below need not outlive
    // the call.
    static const std::vector<Case>& cases()
    {
        // A Rule takes just a context and a line, while materialKnown and unitRatesValid are also
        // called with a third argument. The wrappers fix that argument, so the plain and the
        // stricter form can stand in the table as separate rules.
        const Rule material = [](const LineRuleContext& c, const RuleLine& l) { return materialKnown(c, l); };
        const Rule purchasable = [](const LineRuleContext& c, const RuleLine& l) {
            return materialKnown(c, l, {.purchasable = true});
        };
        const Rule rates = [](const LineRuleContext& c, const RuleLine& l) { return unitRatesValid(c, l); };
        const Rule ratesQ = [](const LineRuleContext& c, const RuleLine& l) { return unitRatesValid(c, l, true); };
        const StockOptions none;
        // Messages are compared character by character, punctuation included: the grade texts have
        // a full-width comma where others have a plain one. Cases often come in pairs that differ
        // in one setting, such as the area column shown or hidden, to show which condition
        // triggers the refusal.
        static const std::vector<Case> all = {
            {"material known", material, line([](RuleLine&) {}), none, false, "", ""},
            {"material unknown", material, line([](RuleLine& l) { l.material = "XX"; }), none, false,
             "此物料编码不存在!", "001"},
            {"not purchasable", purchasable, line([](RuleLine& l) { l.material = "N4"; }), none, false,
             "此物料编码不存在或不具有采购属性!", "001"},
            {"material first", materialGiven, line([](RuleLine& l) { l.material.clear(); }), none, false,
             "请先输入物料!", "001"},
            {"area missing", areaGiven, line([](RuleLine&) {}), on(1, 0, 0, 0), true,
             "仓库设置为货区管理,货区不能为空!", "005"},
            {"area column hidden", areaGiven, line([](RuleLine&) {}), on(1, 0, 0, 0), false, "", ""},
            {"area before quantity", areaBeforeQuantity, line([](RuleLine&) {}), on(1, 0, 0, 0), true, "请先输入货区!",
             "005"},
            {"batch missing", batchGiven, line([](RuleLine& l) { l.batchManaged = true; }), on(0, 1, 0, 0), false,
             "物料设置为批次管理,批号不能为空!", "006"},
            {"batch, option off", batchGiven, line([](RuleLine& l) { l.batchManaged = true; }), none, false, "", ""},
            {"batch before quantity", batchBeforeQuantity, line([](RuleLine& l) { l.batchManaged = true; }),
             on(0, 1, 0, 0), false, "请先输入批号!", "006"},
            {"batch unknown", batchKnown, line([](RuleLine& l) {
                 // B9 is a batch the set-up does not insert, so the line gets past "batch missing"
                 // but not the lookup.
                 l.batchManaged = true;
                 l.batch = "B9";
             }),
             on(0, 1, 0, 0), false, "此批号不存在!", "006"},
            {"expiry empty", expiryValid, line([](RuleLine& l) { l.shelfLife = true; }), on(0, 0, 1, 0), false,
             "此物料为保质期管理的物料,失效日期不能为空!", "010"},
            {"expiry early", expiryValid, line([](RuleLine& l) {
                 l.shelfLife = true;
                 l.expiry = "2026-05-19";
             }),
             on(0, 0, 1, 0), false, "失效日期不能小于单据日期!", "010"},
            {"expiry the same day", expiryValid, line([](RuleLine& l) {
                 // The boundary: an expiry equal to the document date holds, while the day before,
                 // in the case above, is refused.
                 l.shelfLife = true;
                 l.expiry = "2026-05-20";
             }),
             on(0, 0, 1, 0), false, "", ""},
            {"expiry, no shelf life", expiryValid, line([](RuleLine&) {}), on(0, 0, 1, 0), false, "", ""},
            {"expiry missing at leave", expiryGiven, line([](RuleLine& l) { l.shelfLife = true; }), on(0, 0, 1, 0),
             false, "物料设置为保质期管理,失效日期不能为空!", "010"},
            {"typed without unit", unitRatesTyped, line([](RuleLine&) {}), none, false, "请输入辅助计量单位!", "013"},
            {"typed without numerator", unitRatesTyped, line([](RuleLine& l) { l.assiUnit = "BX"; }), none, false,
             "请输入换算率分子!", "014"},
            {"typed without denominator", unitRatesTyped, line([](RuleLine& l) {
                 // The three "typed" cases fill the line one step further each time, and the rule
                 // asks for the first thing still missing: unit, then numerator, then denominator.
                 l.assiUnit = "BX";
                 l.rate1 = "12";
             }),
             none, false, "请输入换算率分母!", "016"},
            {"numerator 0", rates, line([](RuleLine& l) {
                 // The denominator is left empty as well, yet the numerator is the one reported,
                 // so it has to be checked first.
                 l.hasAssiUnit = true;
                 l.assiUnit = "BX";
                 l.rate1 = "0";
             }),
             on(0, 0, 0, 1), false, "换算率分子不能为零!", "014"},
            {"denominator 0", rates, line([](RuleLine& l) {
                 l.hasAssiUnit = true;
                 l.assiUnit = "BX";
                 l.rate1 = "3";
                 l.rate2 = "0";
             }),
             on(0, 0, 0, 1), false, "换算率分母不能为零!", "016"},
            {"no auxiliary quantity", ratesQ, line([](RuleLine& l) {
                 // The rates 3 and 1 are in order here, so the refusal comes from the quantity
                 // check that the third argument of ratesQ switches on.
                 l.hasAssiUnit = true;
                 l.assiUnit = "BX";
                 l.rate1 = "3";
                 l.rate2 = "1";
             }),
             on(0, 0, 0, 1), false, "辅助数量不能为零!", "015"},
            {"units off", rates, line([](RuleLine& l) { l.hasAssiUnit = true; }), none, false, "", ""},
            {"grade missing", gradeGiven, line([](RuleLine&) {}), none, false, "此物料需要等级管理，质量等级不能为空!",
             "017"},
            {"grade missing, by name", gradeGiven, line([](RuleLine& l) { l.material = "纸张"; }), none, false,
             "此物料需要等级管理，质量等级不能为空!", "017"},
            {"grade given", gradeGiven, line([](RuleLine& l) { l.grade = "一等品"; }), none, false, "", ""},
            {"no grade kept", gradeGiven, line([](RuleLine& l) { l.material = "N4"; }), none, false, "", ""},
            {"quantity 0", quantityNotZero, line([](RuleLine& l) { l.quantity = "0"; }), none, false,
             "实收数量不能为0!", "007"},
            {"quantity empty", quantityNotZero, line([](RuleLine&) {}), none, false, "实收数量不能为0!", "007"},
            {"quantity 2", quantityNotZero, line([](RuleLine& l) { l.quantity = "2"; }), none, false, "", ""},
        };
        return all;
    }
};

// Runs with a QCoreApplication, so no display is needed. The moc include after it is required
// because the Q_OBJECT class is defined in a source file, not a header.
QTEST_GUILESS_MAIN(TstLineRules)
#include "tst_line_rules.moc"
