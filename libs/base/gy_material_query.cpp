#include "libs/base/gy_material_query.h"

#include "common/forms/controls/dialog_keys.h"
#include "common/forms/controls/enter_to_tab.h"
#include "common/forms/controls/ftextbox.h"
#include "common/forms/controls/tab_order.h"
#include "common/forms/frame/library_frame.h"
#include "platform/compat/text_routines.h"

#include <QComboBox>
#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

namespace qorv::rootvale {

namespace {

// A "contains" condition: the typed text is matched as it stands, its own
// "%" and "_" included, hence the escape character.
void addContains(QueryConditions& c, const QString& column, const QString& text)
{
    c.where +=
        (c.where.isEmpty() ? QString() : QStringLiteral(" AND ")) + column + QStringLiteral(" LIKE ? ESCAPE '!'");
    c.params << QLatin1Char('%') + likeLiteral(text) + QLatin1Char('%');
}

void addEquals(QueryConditions& c, const QString& column, const QVariant& value)
{
    c.where += (c.where.isEmpty() ? QString() : QStringLiteral(" AND ")) + column + QStringLiteral(" = ?");
    c.params << value;
}

void addCondition(QueryConditions& c, const QString& condition)
{
    c.where += (c.where.isEmpty() ? QString() : QStringLiteral(" AND ")) + condition;
}

}   // namespace

Gy_MaterialQuery::Gy_MaterialQuery(LibraryFrame& frame, QWidget* list)
    : QDialog(list), lookups(frame, this), boxes(frame, this, {.placeBoxes = false, .enterLimit = 30})
{
    setObjectName(QStringLiteral("Gy_MaterialQuery"));
    setWindowTitle(QStringLiteral("物料档案设置查询条件"));
    setWindowFlags(Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint);

    auto* fields = new QGroupBox(this);
    auto* form = new QFormLayout(fields);
    const char* captions[] = {"物料编码:", "物料名称:", "规格型号:", "客户名称:", "库存分类:", "所属仓库:"};
    QWidget* rows[6] = {};
    QPushButton* buttons[6] = {};
    QLabel* labels[6] = {};
    for (int i = 0; i < 6; ++i) {
        LrText[i] = new FTextBox(fields);
        LrText[i]->setObjectName(QStringLiteral("LrText_%1").arg(i));
        LrText[i]->setMinimumWidth(180);
        labels[i] = new QLabel(QString::fromUtf8(captions[i]), fields);
        if (i >= 3) {
            // Boxes 3 to 5 have their lookup buttons on the form.
            auto* row = new QWidget(fields);
            auto* h = new QHBoxLayout(row);
            h->setContentsMargins(0, 0, 0, 0);
            h->setSpacing(0);
            buttons[i] = new QPushButton(QStringLiteral("..."), row);
            buttons[i]->setObjectName(QStringLiteral("Kvcommand1_%1").arg(i));
            buttons[i]->setFocusPolicy(Qt::NoFocus);
            buttons[i]->setFixedWidth(24);
            LrText[i]->setParent(row);
            h->addWidget(LrText[i], 1);
            h->addWidget(buttons[i]);
            rows[i] = row;
        } else {
            rows[i] = LrText[i];
        }
    }
    Lrcomb0 = new QComboBox(fields);
    Lrcomb0->setObjectName(QStringLiteral("Lrcomb_0"));
    Lrcomb0->addItems({QString(), QStringLiteral("是"), QStringLiteral("否")});
    Lrcomb0->setCurrentIndex(-1);
    Lrcomb1 = new QComboBox(this);
    Lrcomb1->setObjectName(QStringLiteral("Lrcomb_1"));
    Lrcomb1->addItems({QString(), QStringLiteral("A"), QStringLiteral("B"), QStringLiteral("C")});
    Lrcomb1->setCurrentIndex(-1);
    Lrcomb1->hide();

    form->addRow(labels[0], rows[0]);
    form->addRow(labels[1], rows[1]);
    form->addRow(labels[2], rows[2]);
    form->addRow(labels[4], rows[4]);
    form->addRow(new QLabel(QStringLiteral("停用标志:"), fields), Lrcomb0);

    // Out of sight: the customer, the work-order option and the warehouse.
    auto* hidden = new QWidget(this);
    auto* hiddenForm = new QFormLayout(hidden);
    hiddenForm->addRow(labels[3], rows[3]);
    hiddenForm->addRow(labels[5], rows[5]);
    auto* workOrders = new QGroupBox(QStringLiteral("是否显示由工单生产的产品"), hidden);
    auto* options = new QHBoxLayout(workOrders);
    Option1_0 = new QRadioButton(QStringLiteral("是"), workOrders);
    Option1_0->setObjectName(QStringLiteral("Option1_0"));
    Option1_1 = new QRadioButton(QStringLiteral("否"), workOrders);
    Option1_1->setObjectName(QStringLiteral("Option1_1"));
    Option1_1->setChecked(true);
    options->addWidget(Option1_1);
    options->addWidget(Option1_0);
    hiddenForm->addRow(workOrders);
    hidden->hide();

    Cmd_Clear = new QPushButton(QStringLiteral("全清(&X)"), this);
    Cmd_Clear->setObjectName(QStringLiteral("Cmd_Clear"));
    // Enter moves between the boxes instead of pressing a key.
    const OkCancelKeys keys = okCancelKeys(
        *this, {.okName = QStringLiteral("QdCommand"), .cancelName = QStringLiteral("QxCommand"), .plainKeys = true});
    QdCommand = keys.ok;
    QxCommand = keys.cancel;
    Cmd_Clear->setAutoDefault(false);
    for (QPushButton* b : {Cmd_Clear, QdCommand, QxCommand})
        b->setFocusPolicy(Qt::TabFocus);
    // 全清 at the row's left, before its stretch.
    QBoxLayout* buttonRow = keys.row;
    buttonRow->insertWidget(0, Cmd_Clear);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(fields);
    layout->addWidget(hidden);
    layout->addLayout(buttonRow);

    for (int i = 0; i < 6; ++i)
        boxes.bindBox(i, LrText[i], labels[i], buttons[i]);
    boxes.load(QStringLiteral("Gy_MaterialQuery"));
    lookups.serve(boxes);

    connect(Cmd_Clear, &QPushButton::clicked, this, &Gy_MaterialQuery::clearConditions);
    // The design's Tab order: the customer box and the work-order options stand out of sight
    // and take no stop; the lookup buttons take none either (F2 in the box looks up). Enter
    // moves on from the boxes (the panel's limit) and the out-of-use flag, not from the keys.
    setTabOrderWhole({LrText[0], LrText[1], LrText[2], LrText[3], LrText[4], Lrcomb0, Option1_1, Option1_0, Cmd_Clear,
                      QdCommand, QxCommand});
    enterToTabIn(*Lrcomb0);
    LrText[0]->setFocus();
}

QueryConditions Gy_MaterialQuery::conditions(bool withWorkOrderOption) const
{
    QueryConditions c;
    const char* contains[] = {"MNumber", "mname", "model"};
    for (int i = 0; i < 3; ++i)
        if (!boxes.text(i).trimmed().isEmpty())
            addContains(c, QString::fromLatin1(contains[i]), boxes.text(i).trimmed());
    const char* codes[] = {"Customer", "invsortcode", "whcode"};
    for (int i = 3; i < 6; ++i)
        if (!boxes.text(i).trimmed().isEmpty())
            addEquals(c, QString::fromLatin1(codes[i - 3]), boxes.tag(i).trimmed());
    // A material without a work order has an empty gdh; one never given any
    // (NULL) is no work order's product either.
    if (withWorkOrderOption && Option1_1->isChecked())
        addCondition(c, QStringLiteral("COALESCE(gdh, '') = ''"));
    if (Lrcomb0->currentIndex() == 1)
        addCondition(c, QStringLiteral("stopflag = 1"));
    else if (Lrcomb0->currentIndex() == 2)
        addCondition(c, QStringLiteral("stopflag = 0"));
    if (Lrcomb1->currentIndex() > 0)
        addEquals(c, QStringLiteral("abcsort"), Lrcomb1->currentText().trimmed());
    return c;
}

QString Gy_MaterialQuery::customerCaption() const
{
    const QString customer = boxes.text(3).trimmed();
    return customer.isEmpty() ? QString() : QStringLiteral("客户名称:") + customer;
}

void Gy_MaterialQuery::clearConditions()
{
    boxes.clearBoxes();
    Lrcomb0->setCurrentIndex(0);
    Lrcomb1->setCurrentIndex(0);
}

void Gy_MaterialQuery::accept()
{
    if (!boxes.checkAll())
        return;
    QDialog::accept();   // hides the dialog; the list loads on accepted()
    if (QWidget* list = parentWidget()) {
        list->activateWindow();
        list->setFocus();
    }
}

}   // namespace qorv::rootvale
