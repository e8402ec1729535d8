#pragma once

// Option pairs of the delivery note and sales return windows, each on a strip of its own so
// that it is one choice apart from the window's other options, at the top right of the
// window's header area (beside the title, under the toolbar), one strip under the other; the
// first option chosen at first:
// - the sale kind "现销" (cash sale, Option1) / "赊销" (credit sale, Option2);
// - the delivery note's print "打印显示单价金额" (Option4) / "打印不显单价金额" (Option3).

#include <QRadioButton>
#include <QWidget>

namespace qorv::ordervale {

class OptionPair : public QWidget
{
public:
    struct Option
    {
        const char* name;
        QString caption;
    };

    // Two options `optionWidth` pixels wide each.
    OptionPair(QWidget* area, const QString& frameName, const Option& a, const Option& b, int optionWidth)
        : QWidget(area), width_(2 * optionWidth + 10)
    {
        setObjectName(frameName);
        first = new QRadioButton(a.caption, this);
        first->setObjectName(QString::fromLatin1(a.name));
        second = new QRadioButton(b.caption, this);
        second->setObjectName(QString::fromLatin1(b.name));
        first->setGeometry(0, 0, optionWidth, 22);
        second->setGeometry(optionWidth + 10, 0, optionWidth, 22);
        first->setChecked(true);
    }

    // Placed at the right of the header area it stands in, as strip `strip` from the top: the
    // first 7 pixels down (as far under the toolbar as before), each next one 26 pixels lower.
    // A window calls it again whenever its header area is resized.
    void placeAtRight(int strip = 0)
    {
        setGeometry(parentWidget()->width() - width_ - 20, kFirstTop + strip * kStripStep, width_, 22);
    }

    static constexpr int kFirstTop = 7;
    static constexpr int kStripStep = 26;

    QRadioButton* first = nullptr;
    QRadioButton* second = nullptr;

private:
    int width_;
};

class SaleKindOptions : public OptionPair
{
public:
    explicit SaleKindOptions(QWidget* area)
        : OptionPair(area, QStringLiteral("XsFlag"), {"Option1", QStringLiteral("现销")},
                     {"Option2", QStringLiteral("赊销")}, 70),
          cash(first), credit(second)
    { }

    // The sale kind as stored (ConsignFlag: 0 a cash sale, any other a credit sale) chosen.
    void showStored(int consignFlag) { (consignFlag == 0 ? cash : credit)->setChecked(true); }

    QRadioButton* cash = nullptr;
    QRadioButton* credit = nullptr;
};

}   // namespace qorv::ordervale
