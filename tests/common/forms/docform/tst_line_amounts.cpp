// The amounts of a document line after one cell was accepted: a table of
// lines (cells by key), the cell just edited and the login's decimals, and
// the cells expected afterwards.

#include <QTest>

#include <QMap>

#include "common/forms/docform/line_amounts.h"

using namespace qorv;

namespace {

using Cells = QMap<QString, QString>;

// One row of the main table, run with the default keys and rules. As the rows show, "008" is the
// price, "009" the amount, "011" the quantity, "012" and "013" the plan price and plan amount,
// "014" the auxiliary unit, "016" the auxiliary quantity, "015" and "017" its two rates.
struct Case
{
    const char* name;
    // Already holds the new text of the edited cell, because the calculation runs after the cell
    // was accepted.
    Cells before;
    const char* edited;
    // The order matters when a row is read: 2, 3, 2 means three decimals for the price alone, so
    // amount 10 on quantity 3 gives the price 3.333.
    int amountDecimals, priceDecimals, quantityDecimals;
    Cells expected;   // every key listed must read so afterwards; other keys unchanged
};

}   // namespace

// Runs RecalcLineAmounts on a plain map instead of a grid: one callback reads a cell, the other
// writes it, and the map afterwards is the result. Each test slot stands for one set of keys and
// rules, and its rows come from the slot of the same name with _data appended. The same key can
// mean different things in different tests, so a row cannot be moved from one table to another
// unchanged.
class TstLineAmounts : public QObject
{
    Q_OBJECT

private slots:
    void recalc_data()
    {
        QTest::addColumn<int>("index");
        // Only the index travels through the data table, so Case itself needs no metatype.
        for (int i = 0; i < int(std::size(cases())); ++i)
            QTest::newRow(cases()[i].name) << i;
    }

    void recalc()
    {
        QFETCH(int, index);
        // The reference stays good for the whole test because the table has static storage.
        const Case& c = cases()[index];
        Cells cells = c.before;
        NumberFormats n;
        n.AmountDecimals = c.amountDecimals;
        n.PriceDecimals = c.priceDecimals;
        n.QuantityDecimals = c.quantityDecimals;
        // QMap::value gives an empty text for an absent key, so the calculation sees a missing
        // cell and an empty one alike. Keys and rules are left out here, which selects the
        // defaults.
        RecalcLineAmounts(QString::fromLatin1(c.edited),
                          {[&](const QString& k) { return cells.value(k); },
                           [&](const QString& k, const QString& t) { cells[k] = t; }},
                          n);
        // An expected "" is met by an emptied cell and also by one that was never written. A cell
        // that has to be watched must be listed in before or in expected.
        for (auto it = c.expected.begin(); it != c.expected.end(); ++it)
            QCOMPARE(cells.value(it.key()), it.value());
        // Nothing else moved.
        for (auto it = c.before.begin(); it != c.before.end(); ++it)
            if (!c.expected.contains(it.key()))
                QCOMPARE(cells.value(it.key()), it.value());
    }

    // Where documents differ: a price typed before its quantity stays (only the amount goes), and
    // a changed rate leaves the plan amount as it was.
    void documentRules_data()
    {
        QTest::addColumn<bool>("dropPrice");
        QTest::addColumn<bool>("ratePlan");
        QTest::addColumn<QString>("edited");
        QTest::addColumn<QString>("price");
        QTest::addColumn<QString>("planAmount");
        // Quantity "011" is absent, so the typed price 3 has nothing to multiply. With the rule on
        // it is emptied; the plan amount 7 stays in either case.
        QTest::newRow("price dropped") << true << true << "008"
                                       << ""
                                       << "7";
        QTest::newRow("price kept") << false << true << "008"
                                    << "3"
                                    << "7";
        // The rate makes the quantity 2 x 12 / 1 = 24, and 24 x plan price 2 = 48.00. The old
        // quantity 5 would have given 10.00, so the plan amount has to follow the new one.
        QTest::newRow("rate rewrites the plan amount") << true << true << "015"
                                                       << "3"
                                                       << "48.00";
        // Same edit with the rule off: the plan amount stays 7, without even being formatted anew.
        QTest::newRow("rate keeps the plan amount") << true << false << "015"
                                                    << "3"
                                                    << "7";
    }
    void documentRules()
    {
        QFETCH(bool, dropPrice);
        QFETCH(bool, ratePlan);
        QFETCH(QString, edited);
        QFETCH(QString, price);
        QFETCH(QString, planAmount);
        // A price without quantity (for "008"); an auxiliary quantity 2 at 12 : 1, plan price 2.
        Cells cells {{"008", "3"}, {"016", "2"}, {"015", "12"}, {"017", "1"}, {"012", "2"}, {"013", "7"}};
        // The rate rows start from a line that has a quantity, while the "008" rows depend on
        // having none.
        if (edited == QLatin1String("015"))
            cells[QStringLiteral("011")] = QStringLiteral("5");
        NumberFormats n;
        n.AmountDecimals = n.PriceDecimals = n.QuantityDecimals = 2;
        // The empty braces keep the default keys. Designated initializers must follow the order in
        // which the struct declares its members, and a rule not named keeps its default.
        RecalcLineAmounts(edited,
                          {[&](const QString& k) { return cells.value(k); },
                           [&](const QString& k, const QString& t) { cells[k] = t; }},
                          n, {}, {.priceDroppedWithoutQuantity = dropPrice, .rateRewritesPlanAmount = ratePlan});
        QCOMPARE(cells.value(QStringLiteral("008")), price);
        QCOMPARE(cells.value(QStringLiteral("013")), planAmount);
    }

    // A quantity that derives no amount or price empties the amount (the price stays); in the
    // amount's decimals a quantity's amount is rounded, a price derived on a quantity or an
    // auxiliary quantity has the amount's decimals, and the auxiliary cells follow only with both
    // rates. Amount 2, price 4, quantity 2 decimals; rates "015" and "017".
    void quantityRules_data()
    {
        QTest::addColumn<bool>("inAmountDecimals");
        QTest::addColumn<QString>("edited");
        QTest::addColumn<Cells>("before");
        QTest::addColumn<Cells>("expected");
        // Amount 7 is emptied because quantity 0 can give no price for it.
        QTest::newRow("no quantity empties the amount")
            << false << "011" << Cells {{"009", "7"}, {"011", "0"}} << Cells {{"009", ""}, {"008", ""}};
        // The price survives and only the amount goes, so a quantity entered later still finds the
        // price 3.
        QTest::newRow("no quantity keeps the price")
            << false << "011" << Cells {{"008", "3"}, {"009", "6"}, {"011", ""}} << Cells {{"008", "3"}, {"009", ""}};
        // 3.333 x 3 = 9.999 is written in full, although the amount has two decimals.
        QTest::newRow("quantity and price, plain")
            << false << "011" << Cells {{"008", "3.333"}, {"011", "3"}} << Cells {{"009", "9.999"}};
        // The same product with the flag on is rounded to 10.00.
        QTest::newRow("quantity and price, rounded")
            << true << "011" << Cells {{"008", "3.333"}, {"011", "3"}} << Cells {{"009", "10.00"}};
        // 10 / 3 would read 3.3333 in the price's four decimals; with the flag it takes the
        // amount's two. The amount keeps its text "10" and is not rewritten from the rounded
        // price.
        QTest::newRow("price of the amount in its decimals")
            << true << "011" << Cells {{"009", "10"}, {"011", "3"}} << Cells {{"008", "3.33"}, {"009", "10"}};
        // 0.001 / 3 rounds to 0.00 in two decimals, and a price of zero is shown as an empty cell.
        QTest::newRow("price of the amount rounding to 0")
            << true << "011" << Cells {{"009", "0.001"}, {"011", "3"}} << Cells {{"008", ""}};
        // Rate "017" is absent, so the auxiliary quantity stays 1 and does not become 6 / 12 =
        // 0.5.
        QTest::newRow("no denominator keeps the auxiliary quantity")
            << true << "011" << Cells {{"011", "6"}, {"015", "12"}, {"016", "1"}} << Cells {{"016", "1"}};
        // One edit runs through the whole line: 2 x 12 / 1 = 24.00 as the quantity, x 2 = 48.00 as
        // the amount, x 2.5 = 60.00 as the plan amount.
        QTest::newRow("auxiliary quantity brings the amount")
            << true << "016" << Cells {{"008", "2"}, {"015", "12"}, {"017", "1"}, {"016", "2"}, {"012", "2.5"}}
            << Cells {{"011", "24.00"}, {"009", "48.00"}, {"013", "60.00"}};
        // With rate "015" at 0 the edit has no effect at all: the plan amount stays empty,
        // although 5 x 2.5 could be worked out.
        QTest::newRow("auxiliary quantity without rates changes nothing")
            << true << "016" << Cells {{"011", "5"}, {"015", "0"}, {"017", "1"}, {"016", "2"}, {"012", "2.5"}}
            << Cells {{"011", "5"}, {"013", ""}};
    }
    void quantityRules()
    {
        QFETCH(bool, inAmountDecimals);
        QFETCH(QString, edited);
        QFETCH(Cells, before);
        QFETCH(Cells, expected);
        Cells cells = before;
        NumberFormats n;
        n.AmountDecimals = 2;
        n.PriceDecimals = 4;
        n.QuantityDecimals = 2;
        // Just one rule varies between the rows; the other three are fixed. Price and amount
        // decimals differ on purpose, since otherwise the rows could not tell which of the two was
        // applied.
        RecalcLineAmounts(edited,
                          {[&](const QString& k) { return cells.value(k); },
                           [&](const QString& k, const QString& t) { cells[k] = t; }},
                          n, {},
                          {.priceDroppedWithoutQuantity = false,
                           .rateRewritesPlanAmount = false,
                           .amountDroppedWithoutPrice = true,
                           .amountsInAmountDecimals = inAmountDecimals});
        // Only the listed cells are compared, so a cell that must stay as it was has to be
        // repeated in expected.
        for (auto it = expected.begin(); it != expected.end(); ++it)
            QCOMPARE(cells.value(it.key()), it.value());
    }

    // A quantity takes its price from the amount and the amount follows the rounded price; a
    // price without a quantity changes nothing (the transfer's lines, keys "008" quantity, "009"
    // plan price, "010" price, "011" plan amount, "012" amount, "015"/"016"/"017" rates and
    // auxiliary quantity; two decimals everywhere).
    void priceFromAmount_data()
    {
        QTest::addColumn<QString>("edited");
        QTest::addColumn<Cells>("before");
        QTest::addColumn<Cells>("expected");
        // 100 / 3 gives the price 33.33, and the amount is then worked out again as 33.33 x 3 =
        // 99.99. The typed 100 does not survive the rounding.
        QTest::newRow("amount 100, quantity 3")
            << "008" << Cells {{"012", "100"}, {"008", "3"}} << Cells {{"010", "33.33"}, {"012", "99.99"}};
        // The price comes from the amount, and there is none: price 5 is emptied rather than
        // giving 2 x 5 = 10.
        QTest::newRow("price typed before the amount is emptied")
            << "008" << Cells {{"010", "5"}, {"008", "2"}} << Cells {{"010", ""}, {"012", ""}};
        // Quantity 0 leaves three different traces: the amount reads a bare "0", the plan amount
        // is emptied and the auxiliary quantity reads "0.00", here even without rate "017". The
        // price is not touched.
        QTest::newRow("quantity 0 keeps the price")
            << "008" << Cells {{"010", "5"}, {"012", "10"}, {"011", "6"}, {"009", "3"}, {"015", "2"}, {"008", "0"}}
            << Cells {{"010", "5"}, {"012", "0"}, {"011", ""}, {"016", "0.00"}};
        // 30 x 1 / 12 = 2.50: the quantity is divided by rate "015" and multiplied by rate "017".
        QTest::newRow("auxiliary quantity of 12 to 1")
            << "008" << Cells {{"015", "12"}, {"017", "1"}, {"008", "30"}} << Cells {{"016", "2.50"}};
        // The way back: 2 x 12 / 1 = 24.00.
        QTest::newRow("quantity of the auxiliary quantity")
            << "016" << Cells {{"015", "12"}, {"017", "1"}, {"016", "2"}} << Cells {{"008", "24.00"}};
        // Amount 0 does not produce a price of 0 / 2; the old price stays.
        QTest::newRow("amount 0 keeps the price")
            << "012" << Cells {{"010", "5"}, {"008", "2"}, {"012", "0"}} << Cells {{"010", "5"}};
        // Without a quantity the amount 7 stays, although it does not match the price.
        QTest::newRow("price while the quantity is 0")
            << "010" << Cells {{"010", "5"}, {"012", "7"}} << Cells {{"010", "5"}, {"012", "7"}};
        QTest::newRow("price x quantity") << "010" << Cells {{"010", "2"}, {"008", "4"}} << Cells {{"012", "8.00"}};
    }
    void priceFromAmount()
    {
        QFETCH(QString, edited);
        QFETCH(Cells, before);
        QFETCH(Cells, expected);
        Cells cells = before;
        NumberFormats n;
        n.AmountDecimals = n.PriceDecimals = n.QuantityDecimals = 2;
        // Five keys are moved and the rest keep their defaults, so the unit and rate columns are
        // still "014" to "017". "008" is the quantity here, not the price, and "012" is the
        // amount, not the plan price.
        RecalcLineAmounts(edited,
                          {[&](const QString& key) { return cells.value(key); },
                           [&](const QString& key, const QString& t) { cells[key] = t; }},
                          n,
                          {.price = QStringLiteral("010"),
                           .amount = QStringLiteral("012"),
                           .quantity = QStringLiteral("008"),
                           .planPrice = QStringLiteral("009"),
                           .planAmount = QStringLiteral("011")},
                          {.rateRewritesPlanAmount = false, .priceFromAmount = true});
        for (auto it = expected.begin(); it != expected.end(); ++it)
            QCOMPARE(cells.value(it.key()), it.value());
    }

    // The amount lasts (the issue request): the edits in order on the request's keys (price
    // "006", amount "007", quantity "005", auxiliary quantity "011", rates "012" and "013"), the
    // cells afterwards; amount, price and quantity 2 decimals.
    void amountLasts_data()
    {
        QTest::addColumn<Cells>("before");
        QTest::addColumn<QStringList>("edits");   // "key" or "key=text" (typed, then recomputed)
        QTest::addColumn<Cells>("expected");
        // The price becomes 100 / 3 = 33.33 and the amount stays 100.00. It is neither 3 x 20 =
        // 60.00 from the old price nor 99.99 from the rounded new one.
        QTest::newRow("a new quantity keeps the amount")
            << Cells {{"007", "100.00"}, {"006", "20.00"}} << QStringList {"005=3"}
            << Cells {{"006", "33.33"}, {"007", "100.00"}};
        // Accepting the quantity a second time changes nothing. Only accepting the price turns the
        // amount into 33.33 x 3 = 99.99.
        QTest::newRow("then the price gives the amount")
            << Cells {{"007", "100.00"}} << QStringList {"005=3", "005", "006"}
            << Cells {{"006", "33.33"}, {"007", "99.99"}};
        QTest::newRow("a price typed before its quantity")
            << Cells {} << QStringList {"006=5"} << Cells {{"006", "5"}, {"007", ""}};
        // A quantity looks to the amount, not to the price. There is no amount, so price 5 is
        // emptied instead of giving 10.00.
        QTest::newRow("then the quantity empties it")
            << Cells {} << QStringList {"006=5", "005=2"} << Cells {{"006", ""}, {"007", ""}};
        // The other order works: the quantity is there when the price arrives, and 5 x 2 = 10.00.
        QTest::newRow("a price after the quantity")
            << Cells {} << QStringList {"005=5", "006=2"} << Cells {{"007", "10.00"}};
        // The quantity first turns amount 9 into the price 1.80; the typed price 0 then empties
        // the amount.
        QTest::newRow("quantity 5 and price 0")
            << Cells {{"007", "9"}} << QStringList {"005=5", "006=0"} << Cells {{"007", ""}};
        QTest::newRow("quantity 0 empties price and amount")
            << Cells {{"006", "2"}, {"007", "9"}} << QStringList {"005=0"} << Cells {{"006", ""}, {"007", ""}};
        QTest::newRow("a negative quantity without amount")
            << Cells {} << QStringList {"005=-2"} << Cells {{"006", ""}, {"007", ""}};
        QTest::newRow("an amount gives the price")
            << Cells {{"005", "4"}} << QStringList {"007=10"} << Cells {{"006", "2.50"}};
        // Differs from the transfer's keys and rules above, where an amount of 0 leaves the price
        // standing.
        QTest::newRow("an amount of 0 empties the price")
            << Cells {{"005", "4"}, {"006", "2"}} << QStringList {"007=0"} << Cells {{"006", ""}};
        QTest::newRow("an amount without quantity")
            << Cells {{"006", "2"}} << QStringList {"007=10"} << Cells {{"006", "2"}};
        // 2 x 1000 / 1 = 2000.00. Accepting that quantity afterwards works out the auxiliary
        // quantity again, which now reads 2.00 instead of the typed 2.
        QTest::newRow("the auxiliary quantity gives the quantity")
            << Cells {{"012", "1000"}, {"013", "1"}} << QStringList {"011=2", "005"}
            << Cells {{"005", "2000.00"}, {"011", "2.00"}};
        QTest::newRow("the auxiliary quantity follows only with both rates")
            << Cells {{"012", "1000"}, {"013", "0"}, {"011", "4"}} << QStringList {"005=7"} << Cells {{"011", "4"}};
        // Emptied, not written as 0.00 as under the transfer's rules.
        QTest::newRow("an auxiliary quantity of 0 is emptied")
            << Cells {{"012", "1000"}, {"013", "1"}, {"011", "4"}} << QStringList {"005=0"} << Cells {{"011", ""}};
    }
    void amountLasts()
    {
        QFETCH(Cells, before);
        QFETCH(QStringList, edits);
        QFETCH(Cells, expected);
        Cells cells = before;
        NumberFormats n;
        n.AmountDecimals = n.PriceDecimals = n.QuantityDecimals = 2;
        LineAmountKeys keys;
        keys.quantity = QStringLiteral("005");
        keys.price = QStringLiteral("006");
        keys.amount = QStringLiteral("007");
        keys.assiUnit = QStringLiteral("010");
        keys.assiQuantity = QStringLiteral("011");
        keys.rate1 = QStringLiteral("012");
        keys.rate2 = QStringLiteral("013");
        // This document has no plan columns, which empty keys express.
        keys.planPrice = keys.planAmount = QString();
        // The edits share one map, so each works on what the one before left behind.
        for (const QString& e : edits) {
            const QString key = e.section(QLatin1Char('='), 0, 0);
            // Only an edit with "=" types a text. A bare key accepts the cell again with the value
            // it already holds, such as one calculated by an earlier edit.
            if (e.contains(QLatin1Char('=')))
                cells[key] = e.section(QLatin1Char('='), 1);
            RecalcLineAmounts(key,
                              {[&](const QString& k) { return cells.value(k); },
                               [&](const QString& k, const QString& t) {
                                   // A write to one of the empty plan keys is dropped. Stored
                                   // under the empty key, it would be read back as the plan price
                                   // by the next edit.
                                   if (!k.isEmpty())
                                       cells[k] = t;
                               }},
                              n, keys, {.priceDroppedWithoutQuantity = false, .amountLasts = true});
        }
        for (auto it = expected.begin(); it != expected.end(); ++it)
            QCOMPARE(cells.value(it.key()), it.value());
    }

private:
    // Not a slot, so QTest does not run it as a test. The vector is built on the first call and
    // shared by the data slot and the test, which keeps indexes and references valid.
    static const std::vector<Case>& cases()
    {
        // The edited cell decides the format. An accepted price writes the amount in its decimals,
        // 2.5 x 4 = 10.00, and rounds halves away from zero, 0.125 to 0.13. An accepted quantity
        // writes the plain product, 3 x 1.1 = 3.3. With no decimals the point remains: 4 x 3 reads
        // "12." as a plan amount, and 3000 x 1 / 1000 reads "3." as an auxiliary quantity. Without
        // rate "017" an auxiliary quantity leaves quantity 7 alone but still brings the plan
        // amount 7 x 1 = 7.00.
        static const std::vector<Case> all = {
            // price x quantity -> amount, in the amount pattern
            {"price 2.5 x 4", {{"008", "2.5"}, {"011", "4"}}, "008", 2, 2, 2, {{"009", "10.00"}}},
            {"price rounds half away", {{"008", "0.125"}, {"011", "1"}}, "008", 2, 2, 2, {{"009", "0.13"}}},
            {"price without quantity empties both",
             {{"008", "3"}, {"009", "7"}},
             "008",
             2,
             2,
             2,
             {{"008", ""}, {"009", ""}}},
            {"price 0 empties both",
             {{"008", "0"}, {"011", "5"}, {"009", "7"}},
             "008",
             2,
             2,
             2,
             {{"008", ""}, {"009", ""}}},
            // quantity x price -> amount unrounded
            {"quantity 3 x 1.1 plain", {{"008", "1.1"}, {"011", "3"}}, "011", 2, 2, 2, {{"009", "3.3"}}},
            {"quantity x price keeps digits", {{"008", "0.333"}, {"011", "3"}}, "011", 2, 2, 2, {{"009", "0.999"}}},
            {"quantity derives the price", {{"009", "10"}, {"011", "4"}}, "011", 2, 2, 2, {{"008", "2.50"}}},
            {"quantity 0 keeps the price", {{"009", "10"}, {"011", "0"}}, "011", 2, 2, 2, {{"008", ""}}},
            {"quantity, no price no amount", {{"008", ""}, {"011", "4"}}, "011", 2, 2, 2, {{"008", ""}}},
            {"quantity, plan amount", {{"011", "3"}, {"012", "1.5"}}, "011", 2, 2, 2, {{"013", "4.50"}}},
            {"quantity, plan amount with no decimals", {{"011", "4"}, {"012", "3"}}, "011", 0, 2, 2, {{"013", "12."}}},
            {"quantity, plan price 0 empties",
             {{"011", "4"}, {"012", "0"}, {"013", "9"}},
             "011",
             2,
             2,
             2,
             {{"013", ""}}},
            {"quantity, auxiliary quantity",
             {{"011", "3000"}, {"015", "1000"}, {"017", "1"}},
             "011",
             2,
             2,
             0,
             {{"016", "3."}}},
            {"quantity, no rate keeps auxiliary", {{"011", "3"}, {"016", "9"}}, "011", 2, 2, 2, {{"016", "9"}}},
            {"negative quantity keeps its sign", {{"008", "2"}, {"011", "-3"}}, "011", 2, 2, 2, {{"009", "-6"}}},
            // amount / quantity -> price
            {"amount derives the price", {{"009", "10"}, {"011", "3"}}, "009", 2, 3, 2, {{"008", "3.333"}}},
            {"amount without quantity", {{"009", "10"}, {"008", "1"}}, "009", 2, 2, 2, {{"008", "1"}}},
            // auxiliary units
            {"unit chosen", {{"011", "2500"}, {"015", "1000"}, {"017", "1"}}, "014", 2, 2, 1, {{"016", "2.5"}}},
            {"unit without quantity", {{"015", "1000"}, {"017", "1"}, {"016", "4"}}, "014", 2, 2, 1, {{"016", "4"}}},
            {"auxiliary quantity",
             {{"016", "2.5"}, {"015", "1000"}, {"017", "1"}, {"012", "2"}},
             "016",
             2,
             2,
             0,
             {{"011", "2500."}, {"013", "5000.00"}}},
            {"auxiliary quantity without rate 2",
             {{"016", "2"}, {"015", "1000"}, {"011", "7"}, {"012", "1"}},
             "016",
             2,
             2,
             0,
             {{"011", "7"}, {"013", "7.00"}}},
            {"rate 1 changed", {{"016", "2"}, {"015", "12"}, {"017", "1"}}, "015", 2, 2, 2, {{"011", "24.00"}}},
            {"rate 2 changed", {{"016", "2"}, {"015", "12"}, {"017", "4"}}, "017", 2, 2, 2, {{"011", "6.00"}}},
            {"rate without auxiliary quantity",
             {{"015", "12"}, {"017", "4"}, {"011", "5"}},
             "017",
             2,
             2,
             2,
             {{"011", "5"}}},
            // other columns change nothing
            {"material column", {{"008", "2"}, {"011", "4"}}, "001", 2, 2, 2, {}},
        };
        return all;
    }
};

// The calculation works on texts and numbers alone, so the tests run without an application
// object.
QTEST_APPLESS_MAIN(TstLineAmounts)
#include "tst_line_amounts.moc"
