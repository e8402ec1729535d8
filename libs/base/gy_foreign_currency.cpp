/*
 * Puts the currency window on top of MasterDataForm. currencySettings() describes the table, the
 * list columns and the numbered card boxes to the base class, and the overrides add what the
 * settings do not cover. A record goes from its Row into the list cells and the card, and comes
 * back from the card through writtenValues(). The conversion direction has its own combo, whose
 * index is the stored ConVertFlag. The base currency is refused by mayModify() and mayDelete().
 */
#include "libs/base/gy_foreign_currency.h"

#include "common/forms/controls/ftextbox.h"
#include "common/forms/frame/library_frame.h"
#include "common/forms/masterdata/base_data_settings.h"
#include "libs/base/currency/currency_store.h"
#include "platform/compat/numbers.h"

#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>

namespace qorv::rootvale {

namespace {

// The position of each entry is the ConVertFlag value, in the list, on the card and when written,
// so reordering them would change what stored rows mean. 100 at a rate of 8 is 800 under entry 0
// and 12.5 under entry 1.
const QStringList kDirections = {QStringLiteral("0-外币*汇率=本位币"), QStringLiteral("1-外币/汇率=本位币")};

MasterDataSettings currencySettings()
{
    // Whether a currency is in use is the database's word (the references to it).
    MasterDataSettings s = baseDataSettings(
        {"Gy_ForeignCurrency", "币 种 设 置", "Gy_ForeignCurrency_Edit"},
        {"币种编码重复!", "币种名称重复!", "此币种已被使用,不能删除!", "系统出现异常,此币种不能被删除!"});
    s.lastTabIndex = 7;
    s.useTable(QStringLiteral("Gy_ForeignCurrency"), QStringLiteral("ForeignCurrCode"),
               QStringLiteral("ForeignCurrName"));
    s.listColumns = {{"001", "ForeignCurrCode"}, {"002", "ForeignCurrName"}};
    // The box numbers are used again as literals in fillCardFromRecord(), checkOwnControls() and
    // writtenValues(); change them together.
    s.cardFields = {{0, "ForeignCurrCode"}, {1, "ForeignCurrName"}, {2, "AccRate"}, {3, "AdjustRate"}, {4, "IDec"}};
    s.lockListWhileEditing = true;
    return s;
}

// A rate or count as the list shows it: empty for 0, else up to its decimals.
QString shownNumber(const Row& record, const char* field)
{
    const double v = record.toDouble(field);
    return v == 0 ? QString() : QString::number(v, 'g', 15);
}

}   // namespace

Gy_ForeignCurrency::Gy_ForeignCurrency(LibraryFrame& frame, QWidget* parent)
    : MasterDataForm(frame, currencySettings(), parent)
{
    setWindowTitle(QStringLiteral("币种设置"));
    listFrame->setTitle(QStringLiteral("币种列表"));
    labHJ->hide();   // the window shows no record count
    placeOnCard(new QLabel(QStringLiteral("折算方式:"), cardArea), 3960, 1140, 1000);
    ComboZsfs = new QComboBox(cardArea);
    ComboZsfs->setObjectName(QStringLiteral("ComboZsfs"));
    ComboZsfs->addItems(kDirections);
    placeOnCard(ComboZsfs, 5040, 1140, 2400);
    // The combo must exist before any record fills the card, since fillCardFromRecord() uses it
    // unchecked.
    load();
    ComboZsfs->setCurrentIndex(0);
}

void Gy_ForeignCurrency::fillListRow(const Row& record, int row)
{
    MasterDataForm::fillListRow(record, row);
    setListCell(row, "003", kDirections.value(record.toInt("ConVertFlag") == 0 ? 0 : 1));
    setListCell(row, "004", shownNumber(record, "AccRate"));
    setListCell(row, "005", shownNumber(record, "AdjustRate"));
    setListCell(row, "006", shownNumber(record, "IDec"));
    // Null shows as empty but a stored 0 shows as "0", unlike the rates above.
    setListCell(row, "007", record.isNull("StandardFlag") ? QString() : QString::number(record.toInt("StandardFlag")));
}

void Gy_ForeignCurrency::fillCardFromRecord(const Row& record)
{
    MasterDataForm::fillCardFromRecord(record);
    for (const auto& [box, field] : {std::pair {2, "AccRate"}, std::pair {3, "AdjustRate"}, std::pair {4, "IDec"}})
        if (card.hasBox(box))
            card.setText(box, QString::number(record.toDouble(field), 'g', 15));
    ComboZsfs->setCurrentIndex(record.toInt("ConVertFlag") != 0 ? 1 : 0);
}

bool Gy_ForeignCurrency::checkOwnControls()
{
    // An empty box counts as 0 and passes; 6 passes, 7 and 6.5 are refused.
    if (card.hasBox(4) && Val(card.text(4)) > 6) {
        message(QStringLiteral("小数位数最大值为6!"), 1);
        if (card.box(4)->Enabled())
            card.box(4)->textField()->setFocus();
        return false;
    }
    return true;
}

void Gy_ForeignCurrency::writtenValues(bool, QVector<QPair<QString, QVariant>>& values)
{
    // The number at the start of each box; an empty box gives 0.
    values.append({QStringLiteral("AccRate"), Val(card.text(2))});
    values.append({QStringLiteral("AdjustRate"), Val(card.text(3))});
    // The cast cuts off a fraction: 2.9 is stored as 2.
    values.append({QStringLiteral("IDec"), int(Val(card.text(4)))});
    values.append({QStringLiteral("ConVertFlag"), ComboZsfs->currentIndex() == 1 ? 1 : 0});
}

bool Gy_ForeignCurrency::mayModify(const QString& code)
{
    // Asks the database by code instead of reading the StandardFlag cell of the list.
    if (!isBaseCurrency(db(), code))
        return true;
    message(QStringLiteral("本位币，不能修改!"), 4);
    return false;
}

bool Gy_ForeignCurrency::mayDelete(const QString& code)
{
    if (!isBaseCurrency(db(), code))
        return true;
    message(QStringLiteral("本位币，不能删除!"), 1);
    return false;
}

}   // namespace qorv::rootvale
