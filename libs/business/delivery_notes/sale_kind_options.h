#pragma once

// The option pair "现销" (cash sale, Option1) / "赊销" (credit sale, Option2) of the delivery
// note and sales return windows: on a strip of its own, so that it is one choice apart from the
// window's other options, at the window's top right under the toolbar; cash chosen at first.

#include <QRadioButton>
#include <QWidget>

namespace qorv::ordervale {

class SaleKindOptions : public QWidget
{
public:
    explicit SaleKindOptions(QWidget *window) : QWidget(window)
    {
        setObjectName(QStringLiteral("XsFlag"));
        cash = new QRadioButton(QStringLiteral("现销"), this);
        cash->setObjectName(QStringLiteral("Option1"));
        credit = new QRadioButton(QStringLiteral("赊销"), this);
        credit->setObjectName(QStringLiteral("Option2"));
        cash->setGeometry(0, 0, 70, 22);
        credit->setGeometry(80, 0, 70, 22);
        cash->setChecked(true);
    }

    // Placed at the right of a window `width` wide, `top` pixels down.
    void place(int width, int top) { setGeometry(width - 170, top, 150, 22); }

    QRadioButton *cash = nullptr;
    QRadioButton *credit = nullptr;
};

} // namespace qorv::ordervale
