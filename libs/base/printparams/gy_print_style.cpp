#include "libs/base/printparams/gy_print_style.h"

#include "common/forms/controls/ftextbox.h"

#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QRegularExpression>

namespace qorv::rootvale {

namespace {

// Names the opener hands over go into statements as identifiers: letters,
// digits and underscores only.
QString identifier(const QString& name)
{
    static const QRegularExpression plain(QStringLiteral("^[A-Za-z_][A-Za-z0-9_]*$"));
    if (!plain.match(name).hasMatch())
        throw LayoutError(QStringLiteral("印件种类设置的表名或字段名无效: %1").arg(name));
    return name;
}

MasterDataSettings kindSettings(const BaseSetSettings& p)
{
    const QString table = identifier(p.str_TableName);
    const QString code = identifier(p.str_FieldCode);
    const QString name = identifier(p.str_FieldName);
    MasterDataSettings s = parameterSettings();
    s.formKey = p.key;
    takeBaseSet(s, p);
    s.useTable(table, code, name);
    s.listColumns = {{"001", code}, {"002", name}, {"003", "printStyle"}, {"004", "beizhu"}};
    s.cardFields = {{0, code}, {1, name}, {2, "beizhu"}};
    s.ownChecksFirst = true;   // the major class before the boxes' checks
    s.caretAtEndOnFocus = true;
    s.cardEnabledInBrowse = true;
    return s;
}

// Gives a caption label new text, keeping its right edge beside its box.
void recaption(QLabel* label, const QString& text)
{
    if (!label)
        return;
    const int right = label->geometry().right();
    label->setText(text);
    label->adjustSize();
    label->move(right - label->width() + 1, label->y());
}

}   // namespace

const QStringList& GY_printStyle::majorClasses()
{
    static const QStringList items = {QStringLiteral("书刊类"), QStringLiteral("包装类"), QStringLiteral("票据类"),
                                      QStringLiteral("其他类")};
    return items;
}

GY_printStyle::GY_printStyle(LibraryFrame& frame, const BaseSetSettings& p, QWidget* parent)
    : MasterDataForm(frame, kindSettings(p), parent)
{
    setWindowTitle(p.caption.isEmpty() ? QStringLiteral("印件种类设置") : p.caption);
    listFrame->setTitle(QStringLiteral("印件种类列表"));
    auto* classLabel = new QLabel(QStringLiteral("印件大类:"), cardArea);
    classLabel->setObjectName(QStringLiteral("TsLabel_3"));
    classLabel->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    placeOnCard(classLabel, 3720, 240, 1140);
    Combo1 = onCard(new ChoiceCombo(majorClasses(), cardArea), "Combo1", 4920, 240, 1800);
    onCard(new QLabel(QStringLiteral("(请选择不要修改)"), cardArea), "Label1", 4920, 1020, 3000);
    load();
    recaption(card.label(0), p.str_Label + QStringLiteral("编码:"));
    recaption(card.label(1), p.str_Label + QStringLiteral("名称:"));
    card.orderBefore(Combo1, 2);
}

void GY_printStyle::prepareCard(int mode)
{
    if (mode == Add)
        Combo1->clearChoice();
}

void GY_printStyle::fillCardFromRecord(const Row& record)
{
    MasterDataForm::fillCardFromRecord(record);
    // The stored class shows even when it is none of the four.
    Combo1->showText(record.isNull("printStyle") ? QString() : record.string("printStyle").trimmed());
}

bool GY_printStyle::checkOwnControls()
{
    if (Combo1->currentText().isEmpty()) {
        message(QStringLiteral("印件大类不能为空!"), 1);
        return false;
    }
    return true;
}

void GY_printStyle::writtenValues(bool adding, QVector<QPair<QString, QVariant>>& values)
{
    MasterDataForm::writtenValues(adding, values);   // the remark
    values.append({QStringLiteral("printStyle"), Combo1->currentText().trimmed()});
}

void GY_printStyle::CancelEdit()
{
    // The boxes are emptied as the user would empty them: each counts as
    // changed for the next save's checks.
    emptyCardAsTyped();
    Combo1->clearChoice();
    SetBrowseMode();
    if (card.hasBox(0))
        card.box(0)->setEnabled(true);
}

}   // namespace qorv::rootvale
