// The price panel of the work order window as pure functions: seven fees, the invoice rate, the
// quantity, the unit price and the total, recalculated whenever one of the boxes changes.
//
//   qorv::PriceBoxes boxes;                               // texts of the boxes, by box index
//   boxes.set(qorv::PriceBox::DesignFee, "100");
//   qorv::RecalculatePrices(boxes, qorv::PriceBox::DesignFee, 1, login.AmountDecimals, login.PriceDecimals);
//   totalBox->setText(boxes.text(qorv::PriceBox::Total));
//
// The boxes hold the prices; nothing is cached between changes. Values are the leading numbers
// of the texts (an empty or non-numeric text is 0). A division happens only by a quantity above
// 0, and a result beyond the range of numbers leaves its box as it was.
#pragma once

#include <QHash>
#include <QString>

namespace qorv {

// The boxes of the price panel by their index in the window's box array.
namespace PriceBox {
constexpr int Quantity = 8;        // 产品数量
constexpr int PaperFee = 27;       // 纸费
constexpr int PostPressFee = 28;   // 后加工费
constexpr int UnitPrice = 29;      // 单价
constexpr int OtherFee = 30;       // 其他费用
constexpr int Total = 31;          // 总价
constexpr int DesignFee = 35;      // 设计费
constexpr int InvoiceRate = 36;    // 发票比率 (percent)
constexpr int PlateFee = 38;       // 版费
constexpr int PrintFee = 39;       // 印刷费
constexpr int BindingFee = 40;     // 装订费
}   // namespace PriceBox

// True for the seven fee boxes.
bool isFeeBox(int index);

// The texts of the price boxes (and any other box; those take no part).
class PriceBoxes
{
public:
    QString text(int index) const { return texts_.value(index); }
    void set(int index, const QString& text) { texts_.insert(index, text); }
    // The value of a box: the number its text begins with, 0 for none.
    double value(int index) const;

private:
    QHash<int, QString> texts_;
};

// x written with "###0." and `decimals` zeros, rounded half away from zero: 175.5 with 0 decimals
// is "176." (the point stays). Empty for a value beyond the range of numbers.
QString priceText(double x, int decimals);

// The recalculation after box `changed` got a new text, in price mode `mode` (1 or 2; any other
// mode changes nothing), with `amountDecimals` for the total and `priceDecimals` for the unit
// price. Changes the texts of the unit price and total boxes as the window shows them afterwards.
//  - Mode 1: a fee or the rate writes the total (fees x (1 + rate%)) and derives the unit price;
//    the total derives the unit price; the quantity derives it only when quantity and total are
//    above 0. Deriving: total / quantity when the quantity is above 0 (the unit price box is
//    emptied when the total is not above 0; nothing changes when the quantity is not above 0).
//  - Mode 2: the quantity, a fee, the rate or the unit price writes the total
//    (unit price x quantity x (1 + rate%) + fees); the unit price is never derived.
void RecalculatePrices(PriceBoxes& boxes, int changed, int mode, int amountDecimals, int priceDecimals);

}   // namespace qorv
