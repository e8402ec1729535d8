/*
 * Builds a fixed-size window with two pages laid over each other and connects its boxes and lists
 * to the calculation functions. The constructor makes the two page buttons, then both pages, then
 * fills the lists and shows page 1. Each edit on page 1 ends in RecalcPaperPrices, which checks
 * the inputs and lets runConversion write the seven result labels; the third button takes the same
 * path but shows the message when the check fails. On page 2 the two inputs lead to showSpine.
 * Characters for the filtered boxes first pass a key rule, so the calculations read text that is
 * already narrowed down.
 */
#include "tools/paper/frm_toolvane.h"

#include "common/forms/controls/key_filters.h"
#include "common/forms/controls/xp_combo.h"
#include "platform/compat/number_entry.h"
#include "platform/compat/twips.h"
#include "platform/dialogs/dialogs.h"
#include "tools/paper/lumo_button.h"
#include "tools/paper/paper_calc.h"

#include <QLabel>
#include <QLineEdit>
#include <QPainter>

namespace qorv::paper {

using lumo::Colour;
using lumo::LumoButton;

namespace {

// Page-button colours: the page shown white on blue, the other blue on white.
constexpr Colour kPageBlue = 11169024;
constexpr Colour kPageWhite = 16777215;

// Positions and sizes in this window are written in twips and converted here; the helpers below
// take their rectangles in twips and call this themselves, so a caller must not convert first.
int px(int twips) { return twipsToPixels(twips); }

// The serif hint lets Qt choose another serif face when SimSun is not installed.
QFont songti(double points, bool bold = false)
{
    QFont f(QStringLiteral("SimSun"));
    f.setStyleHint(QFont::Serif);
    f.setPointSizeF(points);
    f.setBold(bold);
    return f;
}

QFont yahei(double points)
{
    QFont f(QStringLiteral("Microsoft YaHei"));
    f.setPointSizeF(points);
    f.setBold(true);
    return f;
}

// The label belongs to its parent, so callers that never touch it again may drop the returned
// pointer, as the headings do. The text colour goes into the label's own palette and stays black
// unless one is given.
QLabel* label(QWidget* parent, const QString& name, const QString& text, const QFont& font, QRect twips,
              const QColor& colour = Qt::black, Qt::Alignment align = Qt::AlignCenter)
{
    auto* l = new QLabel(text, parent);
    l->setObjectName(name);
    l->setFont(font);
    l->setAlignment(align);
    l->setGeometry(px(twips.x()), px(twips.y()), px(twips.width()), px(twips.height()));
    QPalette pal = l->palette();
    pal.setColor(QPalette::WindowText, colour);
    l->setPalette(pal);
    return l;
}

// palette() gives a read-only palette, so a copy is changed and set back.
void setColour(QLabel* l, const QColor& c)
{
    QPalette pal = l->palette();
    pal.setColor(QPalette::WindowText, c);
    l->setPalette(pal);
}

QLineEdit* textBox(QWidget* parent, const QString& name, QRect twips)
{
    auto* t = new QLineEdit(parent);
    t->setObjectName(name);
    t->setAlignment(Qt::AlignCenter);
    t->setMaxLength(10);
    t->setFont(songti(10.5));
    t->setGeometry(px(twips.x()), px(twips.y()), px(twips.width()), px(twips.height()));
    return t;
}

XPCombo* combo(QWidget* parent, const QString& name, QRect twips, bool bold)
{
    auto* c = new XPCombo(parent);
    c->setObjectName(name);
    c->setFont(songti(10.5, bold));
    c->setGeometry(px(twips.x()), px(twips.y()), px(twips.width()), px(twips.height()));
    return c;
}

// The frame lines of a table: no function, only looks. Columns of the given
// widths in twips, two rows.
class TableLines : public QWidget
{
public:
    // The running sum of the columns is converted, not each single width, so rounding does not add
    // up from column to column. For four columns of 2200 the edges lie at px(2200), px(4400),
    // px(6600) and px(8800), and the last one is also the width of the widget.
    TableLines(QWidget* parent, QPoint twips, QList<int> columns, int height) : QWidget(parent)
    {
        // The widget covers the whole table area, so the mouse has to pass through it, and lower()
        // puts it behind the labels and boxes with the same parent.
        setAttribute(Qt::WA_TransparentForMouseEvents);
        int x = 0;
        for (int c : columns) {
            x += c;
            edges_ << px(x);
        }
        setGeometry(px(twips.x()), px(twips.y()), px(x), px(height));
        lower();
    }

protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter p(this);
        const QColor blue = palette().color(QPalette::Highlight);
        p.setPen(QPen(blue, 2));
        // The pen is two pixels wide and centred on its path; the inset of one pixel keeps the
        // whole frame inside the widget.
        p.drawRect(rect().adjusted(1, 1, -1, -1));
        p.setPen(QPen(blue, 1));
        // The last edge is left out because it is the right side of the frame drawn above.
        for (int i = 0; i + 1 < edges_.size(); ++i)
            p.drawLine(edges_[i], 0, edges_[i], height());
        // The line at half height parts the headings from the values: both tables are 960 twips
        // high and their heading labels 480.
        p.drawLine(0, height() / 2, width(), height() / 2);
    }

private:
    QList<int> edges_;
};

}   // namespace

frmToolvane::frmToolvane(QWidget* parent)
    : QWidget(parent,
              Qt::Window | Qt::MSWindowsFixedSizeDialogHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint
                  | Qt::CustomizeWindowHint)
{
    setObjectName(QStringLiteral("frmToolvane"));
    setWindowTitle(QStringLiteral("工具"));
    setFixedSize(px(10425), px(6660));
    QPalette pal = palette();
    pal.setColor(QPalette::Window, Qt::white);
    setPalette(pal);
    setAutoFillBackground(true);

    lumobutton1_ = new LumoButton(this);
    lumobutton1_->setObjectName(QStringLiteral("lumobutton1"));
    lumobutton2_ = new LumoButton(this);
    lumobutton2_->setObjectName(QStringLiteral("lumobutton2"));
    for (auto [b, caption, left] : {std::tuple {lumobutton1_, QStringLiteral("纸价吨令转换"), 0},
                                    std::tuple {lumobutton2_, QStringLiteral("书脊厚度计算"), 1920}}) {
        // The style comes first because setButtonStyle replaces the colours and the focus
        // rectangle setting with those of the style. Anything set before it would be lost.
        b->setButtonStyle(LumoButton::TwoTone);
        b->setShowFocusRect(true);
        b->setFontObject(songti(10.5, true));
        b->setCaption(caption);
        b->setGeometry(px(left), 0, px(1815), px(495));
    }
    connect(lumobutton1_, &LumoButton::Click, this, [this] { showPage(1); });
    connect(lumobutton2_, &LumoButton::Click, this, [this] { showPage(2); });

    buildPage1();
    buildPage2();
    // This must stay last: it fills lists made by the two build methods and its showPage call uses
    // both pages and both page buttons.
    Form_Load();
}

void frmToolvane::buildPage1()
{
    Picture1_ = new QWidget(this);
    Picture1_->setObjectName(QStringLiteral("Picture1"));
    // The page starts at 540 twips, just under the page buttons, which end at 495, and takes the
    // rest of the window.
    Picture1_->setGeometry(0, px(540), width(), height() - px(540));
    QWidget* p = Picture1_;
    const QColor highlight = palette().color(QPalette::Highlight);
    label(p, QStringLiteral("Label33"), QStringLiteral("纸价吨令转换"), yahei(14.25), {240, 120, 3000, 450}, highlight,
          Qt::AlignLeft | Qt::AlignVCenter);
    label(p, QStringLiteral("Label1"), QStringLiteral("1令=500张\n"), songti(10.5, true), {3400, 160, 2400, 450},
          Qt::red, Qt::AlignLeft | Qt::AlignTop);

    // The input table: headers over the boxes.
    const int top = 720, col = 2200, left = 240;
    new TableLines(p, {left, top}, {col, col, col, col}, 960);
    const QStringList heads {QStringLiteral("纸张尺寸"), QStringLiteral("克重"), QStringLiteral("吨价"),
                             QStringLiteral("令价")};
    for (int i = 0; i < 4; ++i)
        label(p, QStringLiteral("Head%1").arg(i), heads[i], songti(14.25, true), {left + col * i, top, col, 480});
    // The boxes sit in the lower row, which begins at top + 480, and are inset by 100 twips on
    // both sides so that the column lines stay visible.
    XPCombo1_ = combo(p, QStringLiteral("XPCombo1"), {left + 100, top + 560, col - 200, 315}, true);
    XPCombo2_ = combo(p, QStringLiteral("XPCombo2"), {left + col + 100, top + 560, col - 200, 315}, true);
    Text1_ = textBox(p, QStringLiteral("Text1"), {left + 2 * col + 100, top + 540, col - 200, 360});
    Text2_ = textBox(p, QStringLiteral("Text2"), {left + 3 * col + 100, top + 540, col - 200, 360});
    lumobutton3_ = new LumoButton(p);
    lumobutton3_->setObjectName(QStringLiteral("lumobutton3"));
    lumobutton3_->setButtonStyle(LumoButton::BlueFrame);
    lumobutton3_->setBackColor(15199212);
    lumobutton3_->setFontObject(songti(9));
    lumobutton3_->setCaption(QStringLiteral("计算"));
    lumobutton3_->setGeometry(px(left + 4 * col + 150), px(top + 520), px(1000), px(420));

    // The results table: the wider columns for the longer texts.
    const int rtop = 2040;
    // The widths add up to 9900 twips; with the left margin of 240 the table ends at 10140, inside
    // the window's 10425. A wider column has to take its twips from another one or from that rest
    // of 285.
    const QList<int> widths {1250, 900, 1650, 1450, 1650, 1550, 1450};
    new TableLines(p, {left, rtop}, widths, 960);
    const QStringList rheads {QStringLiteral("纸张尺寸"), QStringLiteral("克重"), QStringLiteral("令重"),
                              QStringLiteral("令数"),     QStringLiteral("吨价"), QStringLiteral("令价"),
                              QStringLiteral("单价")};
    // Pointers to the label members, in the same order as rheads, names and widths. One index
    // serves all four lists, so a column must be moved in each of them together.
    QLabel** results[] = {&LblZZCC_, &LblKZ_, &LblLZ_, &LblLS_, &LblDJ_, &LblLJ_, &LblDJJ_};
    const QStringList names {QStringLiteral("LblZZCC"), QStringLiteral("LblKZ"), QStringLiteral("LblLZ"),
                             QStringLiteral("LblLS"),   QStringLiteral("LblDJ"), QStringLiteral("LblLJ"),
                             QStringLiteral("LblDJJ")};
    // x moves on by the width of the column just made, before i is raised. The last column, index
    // 6, is the one shown bold and red.
    for (int i = 0, x = left; i < 7; x += widths[i], ++i) {
        label(p, QStringLiteral("RHead%1").arg(i), rheads[i], songti(12, true), {x, rtop, widths[i], 480});
        *results[i] = label(p, names[i], QString(), songti(10.5, i == 6), {x, rtop + 480, widths[i], 480},
                            i == 6 ? QColor(Qt::red) : QColor(Qt::black));
    }

    connect(XPCombo1_, &XPCombo::Click, this, &frmToolvane::RecalcPaperPrices);
    connect(XPCombo1_, &XPCombo::Change, this, &frmToolvane::RecalcPaperPrices);
    connect(XPCombo2_, &XPCombo::Click, this, &frmToolvane::RecalcPaperPrices);
    connect(XPCombo2_, &XPCombo::Change, this, &frmToolvane::RecalcPaperPrices);
    filterBox(XPCombo1_->JTexto(), &frmToolvane::sizeFilter);
    // A price typed into one box empties the other: at most one is the input.
    const auto emptiesOther = [this](QLineEdit* typed, QLineEdit* other) {
        // textChanged is also raised by clear(), so without the flag the two boxes would empty
        // each other. With 250 in Text2_, typing 6 into Text1_ clears Text2_; its handler then
        // runs, sees the flag and returns, and the 6 stays. The recalculation follows once, when
        // both boxes have their final text.
        connect(typed, &QLineEdit::textChanged, this, [this, other] {
            if (emptyingOtherPrice_)
                return;
            emptyingOtherPrice_ = true;
            other->clear();
            emptyingOtherPrice_ = false;
            RecalcPaperPrices();
        });
    };
    emptiesOther(Text1_, Text2_);
    emptiesOther(Text2_, Text1_);
    filterBox(Text1_, &frmToolvane::decimalFilter);
    filterBox(Text2_, &frmToolvane::decimalFilter);
    connect(lumobutton3_, &LumoButton::Click, this, &frmToolvane::lumobutton3_Click);
}

void frmToolvane::buildPage2()
{
    Picture2_ = new QWidget(this);
    Picture2_->setObjectName(QStringLiteral("Picture2"));
    // Takes its place from Picture1_, so buildPage1 has to run before this method.
    Picture2_->setGeometry(Picture1_->geometry());
    QWidget* p = Picture2_;
    const QColor highlight = palette().color(QPalette::Highlight);
    label(p, QStringLiteral("Label18"), QStringLiteral("书脊厚度计算"), yahei(14.25), {240, 120, 3000, 450}, highlight,
          Qt::AlignLeft | Qt::AlignVCenter);
    label(p, QStringLiteral("Label20"), QStringLiteral("根据书籍画册的P数换算书脊厚度"), songti(10.5, true),
          {3400, 160, 5000, 450}, Qt::red, Qt::AlignLeft | Qt::AlignVCenter);
    const int top = 720, col = 3000, left = 240;
    new TableLines(p, {left, top}, {col, col, col}, 960);
    const QStringList heads {QStringLiteral("书脊P数"), QStringLiteral("纸张克重"), QStringLiteral("书脊厚度")};
    for (int i = 0; i < 3; ++i)
        label(p, QStringLiteral("SHead%1").arg(i), heads[i], songti(14.25, true), {left + col * i, top, col, 480});
    Text3_ = textBox(p, QStringLiteral("Text3"), {left + 300, top + 540, col - 600, 360});
    XPCombo3_ = combo(p, QStringLiteral("XPCombo3"), {left + col + 300, top + 560, col - 600, 315}, false);
    Label2_ =
        label(p, QStringLiteral("Label2"), QString(), yahei(12), {left + 2 * col, top + 480, col, 480}, highlight);

    // Each input looks at the other one before it starts the calculation: a page count typed while
    // the grammage is still empty or 0 does nothing. Once the other side holds a number, emptying
    // this box also reaches showSpine, which can then clear the result.
    connect(Text3_, &QLineEdit::textChanged, this, [this] {
        if (leadingNumber(XPCombo3_->Text()) != 0)
            showSpine();
    });
    auto byGrammage = [this] {
        if (leadingNumber(Text3_->text()) != 0)
            showSpine();
    };
    connect(XPCombo3_, &XPCombo::Click, this, byGrammage);
    connect(XPCombo3_, &XPCombo::Change, this, byGrammage);
    filterBox(XPCombo3_->JTexto(), &frmToolvane::decimalFilter);
    filterBox(Text3_, &frmToolvane::decimalFilter);
}

void frmToolvane::Form_Load()
{
    // The sizes are written with the '*' that sizeFilter lets through, so listed and typed sizes
    // have the same form.
    for (const char* item : {"787*1092", "850*1168", "880*1230", "889*1194", "900*128", "1000*1400"}) {
        QString s = QString::fromLatin1(item);
        XPCombo1_->AddItem(s);
    }
    for (const char* item : {"40",  "45",  "50",  "60",  "70",  "80",  "90",  "100", "105", "120", "128",
                             "150", "157", "170", "180", "200", "230", "250", "300", "350", "400"}) {
        QString s = QString::fromLatin1(item);
        XPCombo2_->AddItem(s);
    }
    for (const char* item :
         {"60", "70", "80", "90", "100", "105", "120", "128", "150", "157", "200", "250", "300", "350"}) {
        QString s = QString::fromLatin1(item);
        XPCombo3_->AddItem(s);
    }
    showPage(1);
}

// The pages share one place, so exactly one of them is visible for 1 or 2. The colours of both
// buttons are set at every call, whichever page was shown before.
void frmToolvane::showPage(int page)
{
    Picture1_->setVisible(page == 1);
    Picture2_->setVisible(page == 2);
    LumoButton* shown = page == 1 ? lumobutton1_ : lumobutton2_;
    LumoButton* other = page == 1 ? lumobutton2_ : lumobutton1_;
    other->setForeColor(kPageBlue);
    other->setBackColor(kPageWhite);
    shown->setForeColor(kPageWhite);
    shown->setBackColor(kPageBlue);
}

// Asks isHidden() and not isVisible(), because the latter is false for both pages as long as the
// window itself is not on the screen.
int frmToolvane::pageShown() const { return Picture2_->isHidden() ? 1 : 2; }

// Empties the texts but leaves the label colours; runConversion sets those anew with the next
// result.
void frmToolvane::ClearPriceResults()
{
    for (QLabel* l : {LblZZCC_, LblKZ_, LblLZ_, LblLS_, LblDJ_, LblLJ_, LblDJJ_})
        l->clear();
}

void frmToolvane::runConversion()
{
    const PriceInputs in {XPCombo1_->Text(), XPCombo2_->Text(), Text1_->text(), Text2_->text()};
    const auto r = convertPrices(in);
    // Without a result the old figures are removed, so they never stand beside inputs they do not
    // belong to.
    if (!r) {
        ClearPriceResults();
        return;
    }
    LblZZCC_->setText(r->size);
    LblKZ_->setText(r->grammage);
    LblLZ_->setText(r->reamWeight);
    LblLS_->setText(r->reamsPerTon);
    LblDJ_->setText(r->perTon);
    LblLJ_->setText(r->perReam);
    LblDJJ_->setText(r->perSheet);
    // Red marks the price that was worked out, black the one that was typed. Both labels are
    // coloured each time, since the computed side can change from one run to the next.
    setColour(LblDJ_, r->perTonComputed ? Qt::red : Qt::black);
    setColour(LblLJ_, r->perReamComputed ? Qt::red : Qt::black);
}

void frmToolvane::RecalcPaperPrices()
{
    // checkPriceInputs gives a message when something is wrong and nothing when the inputs will
    // do. This path runs during typing, when inputs are often incomplete, so it drops the message
    // and just clears the results.
    const PriceInputs in {XPCombo1_->Text(), XPCombo2_->Text(), Text1_->text(), Text2_->text()};
    if (checkPriceInputs(in)) {
        ClearPriceResults();
        return;
    }
    runConversion();
}

void frmToolvane::lumobutton3_Click()
{
    const PriceInputs in {XPCombo1_->Text(), XPCombo2_->Text(), Text1_->text(), Text2_->text()};
    // The same check as in RecalcPaperPrices, but here the user asked for a result and is told why
    // there is none.
    if (const auto message = checkPriceInputs(in)) {
        ShowMsg(kProgramTitle, *message, kMsgOk, kIconNone, this);
        ClearPriceResults();
        return;
    }
    runConversion();
}

void frmToolvane::showSpine()
{
    if (const auto text = spineThicknessText(Text3_->text(), XPCombo3_->Text()))
        Label2_->setText(*text);
    else
        Label2_->clear();
}

bool frmToolvane::enterMovesOn(int& key)
{
    // 13 is the Enter key. Setting the key to 0 uses it up, so it does not reach the character
    // test in digitsAnd.
    if (key != 13)
        return false;
    key = 0;
    focusNextChild();
    return true;
}

void frmToolvane::digitsAnd(int& key, char also)
{
    if (enterMovesOn(key))
        return;
    // A QChar holds 16 bits, so only codes from 1 to 65535 are converted. This has to come before
    // the test below, which knows the ASCII digits alone: '7' is 55 and passes, while a letter
    // such as 'a', 97, ends as 0 and is dropped.
    if (key > 0 && key <= 0xFFFF)
        key = numberEntryChar(QChar(char16_t(key))).unicode();
    if ((key >= '0' && key <= '9') || key == 8 || key == also)
        return;
    key = 0;
}

// The rules judge one character and not the text around it; whether the whole text makes a usable
// number is left to the calculation.
void frmToolvane::decimalFilter(int& key) { digitsAnd(key, '.'); }

void frmToolvane::sizeFilter(int& key) { digitsAnd(key, '*'); }

void frmToolvane::filterBox(QLineEdit* box, void (frmToolvane::*rule)(int& key))
{
    // The filter hands over a 16-bit key while the rules work on an int, so the key is copied out
    // and back; without the copy back a changed or dropped character would have no effect. The
    // rule is a member pointer, which lets one method serve both filters.
    filterEveryCharacter(box, [this, rule](qint16& key) {
        ReadNumberKey(key);
        int code = key;
        (this->*rule)(code);
        key = qint16(code);
    });
}

}   // namespace qorv::paper
