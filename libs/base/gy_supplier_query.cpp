#include "libs/base/gy_supplier_query.h"

#include "common/forms/controls/dialog_keys.h"
#include "common/forms/controls/ftextbox.h"
#include "common/forms/controls/tab_order.h"
#include "common/forms/frame/library_frame.h"
#include "platform/compat/numbers.h"
#include "platform/compat/twips.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace qorv::rootvale {

Gy_SupplierQuery::Gy_SupplierQuery(LibraryFrame& frame, QWidget* supplierWindow)
    : QDialog(supplierWindow), LrFrame(new QGroupBox), lookups(frame, this),
      LrText(frame, LrFrame, HeaderBoxForm {.placeBoxes = true, .enterLimit = 10}), frame_(frame)
{
    setObjectName(QStringLiteral("Gy_SupplierQuery"));
    setWindowTitle(QStringLiteral("供应商查询条件"));
    auto* top = new QVBoxLayout(this);
    LrFrame->setParent(this);
    top->addWidget(LrFrame);
    lookups.serve(LrText);
    LrText.load(QStringLiteral("Gy_SupplierQuery"));

    auto place = [](QWidget* w, int left, int topTwips, int width) {
        w->setGeometry(twipsToPixels(left), twipsToPixels(topTwips), twipsToPixels(width), twipsToPixels(300));
    };
    ChkStop = new QCheckBox(QStringLiteral("停用"), LrFrame);
    ChkStop->setObjectName(QStringLiteral("ChkStop"));
    place(ChkStop, 1740, 1920, 1200);
    ChkEvaluate = new QCheckBox(QStringLiteral("评估合格"), LrFrame);
    ChkEvaluate->setObjectName(QStringLiteral("ChkEvaluate"));
    ChkEvaluate->setChecked(true);
    ChkEvaluate->hide();
    Lrcomb0 = new QComboBox(LrFrame);
    Lrcomb0->addItems({QString(), QStringLiteral("是"), QStringLiteral("否")});
    Lrcomb0->hide();
    Lrcomb1 = new QComboBox(LrFrame);
    Lrcomb1->addItems({QString(), QStringLiteral("评估"), QStringLiteral("未评估")});
    Lrcomb1->hide();
    LrFrame->setMinimumSize(twipsToPixels(5200), twipsToPixels(2400));

    Cmd_Clear = new QPushButton(QStringLiteral("全清(&X)"), this);
    Cmd_Clear->setObjectName(QStringLiteral("Cmd_Clear"));
    Cmd_Clear->setAutoDefault(false);
    // The three keys share the row's width, 全清 first.
    const OkCancelKeys keys = addOkCancelRow(*this, *top,
                                             {.okName = QStringLiteral("QdCommand"),
                                              .cancelName = QStringLiteral("QxCommand"),
                                              .plainKeys = true,
                                              .at = KeysAt::Across});
    QdCommand = keys.ok;
    QxCommand = keys.cancel;
    keys.row->insertWidget(0, Cmd_Clear);
    connect(Cmd_Clear, &QPushButton::clicked, this, &Gy_SupplierQuery::clearConditions);
    // The design's tab positions: the boxes 0 to 5 and the lists (6, 7), 评估合格 (20), 停用 (21),
    // 全清 (22), 确定 (23) and 取消 (24); what stands out of sight takes no stop. Enter moves on
    // below 10 alone, from the boxes (the panel's limit).
    QList<QWidget*> order;
    for (int i = 0; i < 6; ++i)
        if (LrText.hasBox(i))
            order << LrText.box(i);
    order << Lrcomb0 << Lrcomb1 << ChkEvaluate << ChkStop << Cmd_Clear << QdCommand << QxCommand;
    setTabOrderWhole(order);
    order.first()->setFocus();
}

void Gy_SupplierQuery::clearConditions()
{
    LrText.emptyBoxes(true);
    Lrcomb0->setCurrentIndex(0);
    Lrcomb1->setCurrentIndex(0);
}

bool Gy_SupplierQuery::CheckConditions()
{
    if (!LrText.checkAll())
        return false;
    // The payable balance range, from small to large.
    if (!LrText.text(4).trimmed().isEmpty() && Val(LrText.text(5)) < Val(LrText.text(4))) {
        frame_.ShowMsg(QStringLiteral("应付余额范围应由小到大!"), 0, 4, this);
        if (LrText.hasBox(4) && LrText.box(4)->Enabled())
            LrText.box(4)->textField()->setFocus();
        return false;
    }
    for (int i : {4, 5})
        if (LrText.hasBox(i) && !IsNumeric(LrText.text(i).trimmed()))
            LrText.setText(i, QString());
    return true;
}

void Gy_SupplierQuery::accept()
{
    if (CheckConditions())
        QDialog::accept();   // hides; the supplier window's refresh follows
}

// Cancel and the close box hide the dialog; its conditions stay.
void Gy_SupplierQuery::reject() { QDialog::reject(); }

QueryConditions Gy_SupplierQuery::conditions() const
{
    QStringList where;
    QVariantList params;
    // A box adds its condition only while it shows a text, whatever its tag holds.
    const QString name = LrText.text(0).trimmed();
    if (!name.isEmpty()) {
        where << QStringLiteral("suppliername LIKE ?");
        params << QStringLiteral("%") + name + QStringLiteral("%");
    }
    const struct
    {
        int box;
        const char* column;
    } coded[] = {{1, "suppliersort"}, {2, "areacode"}, {3, "tradecode"}};
    for (const auto& c : coded) {
        if (LrText.text(c.box).trimmed().isEmpty())
            continue;
        where << QString::fromLatin1(c.column) + QStringLiteral(" = ?");
        params << LrText.tag(c.box).trimmed();
    }
    where << QStringLiteral("stopflag = ?") << QStringLiteral("evalflag = ?");
    params << (ChkStop->isChecked() ? 1 : 0) << (ChkEvaluate->isChecked() ? 1 : 0);
    return {where.join(QStringLiteral(" AND ")), params};
}

}   // namespace qorv::rootvale
