#pragma once

// TfrmTrimlay: Sheetwright's window. From a part size, a press-sheet size and
// a paper size (picked from the list of OpenSize.txt or typed into the spin
// boxes), trims and margins, it shows how many parts fit on a press sheet and
// how many press sheets come out of a paper sheet, with their utilisation and
// a picture of each layout. Every change of an input recalculates.

#include "tools/imposition/imposition.h"

#include <QAbstractSpinBox>
#include <QWidget>

class QComboBox;
class QLabel;
class QRadioButton;

namespace qorv::impose {

// The product title of the window's caption and the task bar.
inline const QString kProductTitle = QStringLiteral("Sheetwright");

// A spin box of millimetres: a text that steps by 1 with its buttons, takes
// digits and one decimal point (a full-width one, typed or pasted, as its
// ASCII one), and has no limits of its own.
class SpinEdit : public QAbstractSpinBox
{
    Q_OBJECT
public:
    explicit SpinEdit(QWidget* parent = nullptr);
    QString text() const;
    void setText(const QString& text);
    void stepBy(int steps) override;

signals:
    void textChanged(const QString& text);

protected:
    StepEnabled stepEnabled() const override { return StepUpEnabled | StepDownEnabled; }
    void keyPressEvent(QKeyEvent* event) override;
    QValidator::State validate(QString& input, int& pos) const override;
};

// One named size of OpenSize.txt.
struct TOpenSize
{
    QString name;
    int partLength = 0;
    int partWidth = 0;
    int sheetLength = 0;
    int sheetWidth = 0;
};

// The entries of an OpenSize.txt text, one a line "name,sheetL,sheetW,partL,partW";
// blank lines are skipped. Reading stops at the first line that does not
// hold a name and four whole numbers; `problem` then names it.
std::vector<TOpenSize> parseOpenSizes(const QString& text, QString& problem);

class TfrmTrimlay : public QWidget
{
    Q_OBJECT
public:
    explicit TfrmTrimlay(QWidget* parent = nullptr);

    // Loads OpenSize.txt of the program folder (code page 936) into the three
    // size lists; a missing file or a bad line is reported.
    void LoadOpenSizes();
    // Both calculations and their results.
    void Recalculate();
    // How many calculations ran (each asks the engine twice).
    int recalculations() const { return recalculations_; }
    const CutOutResult& pressSheetResult() const { return pressSheet_; }
    const CutOutResult& paperResult() const { return paper_; }

    static QString openSizePath();

private:
    // Lays `args` out and shows the result: its picture, the count and the utilisation (the
    // reason of a count of 0 as the count's tip).
    CutOutResult showCutOut(CutOutArgs args, QLabel* picture, QLabel* count, QLabel* rate);
    void build();
    void sizePicked(QComboBox* list, SpinEdit* length, SpinEdit* width, bool asPart);
    void valueChanged(SpinEdit* box);
    void boxLeft(SpinEdit* box);
    void openDocument();
    // The text of a box as millimetres; nothing when it is not a number.
    static std::optional<double> millimetres(const SpinEdit* box);

    QComboBox *cb_BJSize_ = nullptr, *cb_SJSize_ = nullptr, *cb_ZZSize_ = nullptr;
    QComboBox *cb_SJFX_ = nullptr, *cb_YKFX_ = nullptr, *cb_FBFS_ = nullptr;
    SpinEdit *set_BJC_ = nullptr, *set_BJK_ = nullptr, *set_SJC_ = nullptr, *set_SJK_ = nullptr;
    SpinEdit *set_ZC_ = nullptr, *set_ZK_ = nullptr, *set_CPCB_ = nullptr, *set_YZCB_ = nullptr;
    SpinEdit *set_YK_ = nullptr, *set_LG_ = nullptr;
    QRadioButton *rb_DZ_ = nullptr, *rb_SB_ = nullptr;
    QRadioButton *rb_HSHP_ = nullptr, *rb_CHP_ = nullptr, *rb_CSP_ = nullptr, *rb_HSPQZD_ = nullptr;
    QRadioButton *rb_ZHSHP_ = nullptr, *rb_ZCHP_ = nullptr, *rb_ZCSP_ = nullptr, *rb_ZHSPQZD_ = nullptr;
    QLabel *lb_KBS_ = nullptr, *lb_LYL_ = nullptr, *lb_YZKBS_ = nullptr, *lb_YZLYL_ = nullptr;
    QLabel *Img_Cut1_ = nullptr, *Img_Cut2_ = nullptr, *im_DownLoad_ = nullptr;
    std::vector<TOpenSize> sizes_;
    CutOutResult pressSheet_, paper_;
    int recalculations_ = 0;
    bool loading_ = false;
};

}   // namespace qorv::impose
