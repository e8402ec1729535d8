#include "common/windows/customer/gy_customer_query.h"

#include "common/forms/controls/dialog_keys.h"
#include "common/forms/controls/enter_to_tab.h"
#include "common/forms/controls/ftextbox.h"
#include "common/forms/controls/tab_order.h"
#include "common/forms/controls/window_shape.h"
#include "common/forms/frame/library_frame.h"

#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QToolButton>
#include <QVBoxLayout>

namespace qorv {

Gy_CustomerQuery::Gy_CustomerQuery(LibraryFrame& frame, QWidget* list)
    : QDialog(list), lookups(frame, this),
      query(frame, this, {.placeBoxes = false, .enterLimit = 30, .checkOnLeave = false}), frame_(frame)
{
    setObjectName(QStringLiteral("Gy_CustomerQuery"));
    setWindowTitle(QStringLiteral("客户查询条件"));
    auto* layout = new QVBoxLayout(this);
    auto* frame1 = new QGroupBox(this);
    frame1->setObjectName(QStringLiteral("Frame1"));
    auto* grid = new QGridLayout(frame1);
    // The rows close together, so that the seven rows and the keys under them fit the design's
    // client area.
    grid->setVerticalSpacing(2);
    const char* captions[] = {
        "客户名称:", "所属地区:", "所属行业:", "分管部门:", "所属业务员:", "客户分类:", "发展日期:"};
    for (int i = 0; i < 8; ++i) {
        auto* box = new FTextBox(frame1);
        box->setObjectName(QStringLiteral("LrText_%1").arg(i));
        auto* button = new QToolButton(frame1);
        button->setObjectName(QStringLiteral("Kvcommand1_%1").arg(i));
        button->setText(QStringLiteral("..."));
        button->setFocusPolicy(Qt::NoFocus);
        QLabel* label = nullptr;
        auto* cell = new QHBoxLayout;
        cell->setSpacing(0);
        cell->addWidget(box, 1);
        cell->addWidget(button);
        if (i < 7) {
            label = new QLabel(QString::fromUtf8(captions[i]), frame1);
            label->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
            grid->addWidget(label, i, 0);
            grid->addLayout(cell, i, 1);
        } else {
            // The second date sits in the row of the first, after a short line with room on
            // both sides, so that it does not run into the two lookup keys.
            auto* row = qobject_cast<QHBoxLayout*>(grid->itemAtPosition(6, 1)->layout());
            auto* line = new QFrame(frame1);
            line->setObjectName(QStringLiteral("Line2"));
            line->setFrameShape(QFrame::HLine);
            line->setFixedWidth(16);
            row->addSpacing(8);
            row->addWidget(line);
            row->addSpacing(8);
            row->addLayout(cell, 1);
        }
        query.bindBox(i, box, label, button);
    }
    layout->addWidget(frame1);
    Cmd_Clear = new QPushButton(QStringLiteral("全清(&X)"), this);
    Cmd_Clear->setObjectName(QStringLiteral("Cmd_Clear"));
    Cmd_Clear->setAutoDefault(false);
    const OkCancelKeys keys = addOkCancelRow(*this, *layout,
                                             {.okCaption = QStringLiteral("确定(&S)"),
                                              .okName = QStringLiteral("QdCommand"),
                                              .cancelName = QStringLiteral("QxCommand"),
                                              .plainKeys = true});
    QdCommand = keys.ok;
    QxCommand = keys.cancel;
    keys.row->insertWidget(0, Cmd_Clear);   // 全清 at the row's left

    query.load(QStringLiteral("Gy_CustomerQuery"));
    lookups.serve(query);

    connect(Cmd_Clear, &QPushButton::clicked, this, [this] {
        for (int i = 0; i <= query.boxCount(); ++i) {
            if (!query.hasBox(i))
                continue;
            query.setTag(i, QString());
            query.box(i)->setText(QString());
        }
    });
    // The design's tab positions: the boxes 1 to 8 in box order, then 取消 (25), 确定 (26) and
    // 全清 (27). Every position lies below the Enter limit, so Enter moves on from the keys too
    // (it presses none of them).
    QList<QWidget*> order;
    for (int i = 0; i < 8; ++i)
        order << query.box(i);
    order << QxCommand << QdCommand << Cmd_Clear;
    setTabOrderWhole(order);
    for (QPushButton* key : {QxCommand, QdCommand, Cmd_Clear})
        enterToTabIn(*key);
    order.first()->setFocus();
    applyWindowShape(*this, {.width = 4830, .height = 3720});
}

CustomerQueryBoxes Gy_CustomerQuery::boxes() const
{
    CustomerQueryBoxes b;
    for (int i = 0; i < 8; ++i) {
        b.text[i] = query.text(i).trimmed();
        b.tag[i] = query.tag(i).trimmed();
    }
    return b;
}

QueryConditions Gy_CustomerQuery::conditions() const
{
    return customerListConditions(boxes(), frame_.profile().customerQueryByName);
}

bool Gy_CustomerQuery::CheckQueryBoxes()
{
    if (!query.checkAll())
        return false;
    const QString to = query.text(7).trimmed();
    if (!to.isEmpty() && query.text(6) > query.text(7)) {
        frame_.ShowMsg(QStringLiteral("查询发展日期范围应由小到大!"), 0, 4, this);
        query.box(6)->textField()->setFocus();
        return false;
    }
    return true;
}

void Gy_CustomerQuery::accept()
{
    if (CheckQueryBoxes())
        QDialog::accept();
}

}   // namespace qorv
