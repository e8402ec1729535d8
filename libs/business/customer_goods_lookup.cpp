/*
 * Opens the lookup of one customer's goods on top of the general lookup window. The opener puts
 * the seed into the shared hand-over, empties the old code and name, builds the window for the
 * hand-over's customer and, once that window is gone, copies the choice back. The window adds a
 * fixed query, a profile without the third value and its own tab order; loading and the result
 * come from XT_TybmczFrm.
 */
#include "libs/business/customer_goods_lookup.h"

#include "platform/dialogs/dialogs.h"

#include <QCheckBox>
#include <QLineEdit>
#include <QPushButton>

namespace qorv {

namespace {

LookupRequest goodsRequest(const QString& helpCode, const QString& seed, const QString& customer)
{
    LookupRequest r;
    r.helpCode = helpCode.trimmed();
    r.seed = seed;
    r.fixedQuery = frmKHGoodcx::goodsQuery(customer);
    return r;
}

LookupProfile goodsProfile(LookupProfile p)
{
    p.materialExtra = false;   // no third value, whatever the help code
    return p;
}

}   // namespace

BoundQuery frmKHGoodcx::goodsQuery(const QString& customer)
{
    // Blanks are trimmed on both sides and a NULL customer is read as empty, so an argument of two
    // blanks binds as empty text and matches the same rows as an empty one.
    return {QStringLiteral("SELECT MNumber, MName, PrimaryUnitName, Model FROM Gy_Material "
                           "WHERE StopFlag = 0 AND TRIM(COALESCE(Customer, '')) = ? ORDER BY MNumber"),
            {customer.trimmed()}};
}

frmKHGoodcx::frmKHGoodcx(Connection& conn, const LookupProfile& profile, const LookupContext& context,
                         const QString& helpCode, const QString& seed, const QString& customer, QWidget* parent)
    : XT_TybmczFrm(conn, goodsProfile(profile), context, goodsRequest(helpCode, seed, customer), parent)
{
    setObjectName(QStringLiteral("frmKHGoodcx"));
    setWindowTitle(QStringLiteral("产品名称查询"));
    setFixedWindowSize({7695, 7935});
    // Tab runs 模糊定位, the search box, 显示所有组合, the list, then the three keys.
    QWidget::setTabOrder(Chk_Blur(), CodeText());
    QWidget::setTabOrder(CodeText(), Chk_All());
    QWidget::setTabOrder(Chk_All(), CzxsGrid());
    QWidget::setTabOrder(CzxsGrid(), Command5());
    QWidget::setTabOrder(Command5(), Command1());
    QWidget::setTabOrder(Command1(), Command2());
}

LookupResult ShowCustomerGoodsHelp(LookupService& lookups, int kind, const QString& helpCode,
                                   const QString& initialText)
{
    HandOver& handOver = lookups.handOver();
    handOver.seed = initialText;
    // Emptied before the kind is looked at, so an unknown kind cannot leave the previous choice
    // behind.
    handOver.code.clear();
    handOver.name.clear();
    if (kind == 1)
        return lookups.show(1, helpCode, initialText);
    if (kind != 0)
        return {};
    handOver.helpCode = helpCode.trimmed();
    LookupResult result;
    {
        frmKHGoodcx frm(lookups.connection(), lookups.profile(), lookups.context(), handOver.helpCode, initialText,
                        handOver.customer, lookups.parentWidget());
        handOver.helpCode.clear();   // the window has taken it
        if (frm.load()) {
            execModal(frm);
            // The columns are saved after the window closes, whether or not a row was chosen.
            frm.saveColumns();
            result = frm.result();
        } else {
            ShowMsg(lookups.profile().messageTitle, lookups.profile().loadError, kMsgOk, kIconInformation,
                    lookups.parentWidget());
        }
    }
    // After a failed load the result is still default-constructed, and that is what goes into the
    // hand-over.
    handOver.code = result.code;
    handOver.name = result.name;
    return result;
}

}   // namespace qorv
