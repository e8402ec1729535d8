#pragma once

// frmToolvane: Toolvane's window. Page 1 converts a paper's price per ton
// into its price per ream and per sheet (and back) from its size and
// grammage; page 2 gives a book's spine thickness from its page count and
// grammage. The results follow every edit; the button "计算" says what is
// missing. Two self-drawn page buttons switch between the pages.

#include <QWidget>

class QLabel;
class QLineEdit;

namespace qorv {
class XPCombo;
}

namespace qorv::lumo {
class LumoButton;
}

namespace qorv::paper {

// The program's title: the caption of its messages.
inline const QString kProgramTitle = QStringLiteral("Pellmoor");

class frmToolvane : public QWidget
{
    Q_OBJECT
public:
    explicit frmToolvane(QWidget* parent = nullptr);

    // Page 1's quiet recalculation and the emptying of its seven results.
    void RecalcPaperPrices();
    void ClearPriceResults();
    // The checked computation of the button "计算".
    void lumobutton3_Click();
    // Which page is shown: 1 or 2.
    int pageShown() const;

private:
    void buildPage1();
    void buildPage2();
    void Form_Load();
    void showPage(int page);
    void showSpine();
    void runConversion();
    // Enter moves on as Tab would; true when the key was used up.
    bool enterMovesOn(int& key);
    // Enter moves on; else only digits, backspace and `also` pass, a full-width digit or point
    // read as its ASCII one (numberEntryChar), which the box then types.
    void digitsAnd(int& key, char also);
    // The price and page boxes and the size and grammage lists' lines: every character typed,
    // composed or pasted passes the box's rule (decimalFilter, sizeFilter).
    void filterBox(QLineEdit* box, void (frmToolvane::*rule)(int& key));
    void decimalFilter(int& key);
    void sizeFilter(int& key);

    qorv::lumo::LumoButton* lumobutton1_ = nullptr;
    qorv::lumo::LumoButton* lumobutton2_ = nullptr;
    qorv::lumo::LumoButton* lumobutton3_ = nullptr;
    QWidget* Picture1_ = nullptr;
    QWidget* Picture2_ = nullptr;
    qorv::XPCombo* XPCombo1_ = nullptr;
    qorv::XPCombo* XPCombo2_ = nullptr;
    qorv::XPCombo* XPCombo3_ = nullptr;
    QLineEdit* Text1_ = nullptr;
    QLineEdit* Text2_ = nullptr;
    QLineEdit* Text3_ = nullptr;
    QLabel* LblZZCC_ = nullptr;
    QLabel* LblKZ_ = nullptr;
    QLabel* LblLZ_ = nullptr;
    QLabel* LblLS_ = nullptr;
    QLabel* LblDJ_ = nullptr;
    QLabel* LblLJ_ = nullptr;
    QLabel* LblDJJ_ = nullptr;
    QLabel* Label2_ = nullptr;
    bool emptyingOtherPrice_ = false;
};

}   // namespace qorv::paper
