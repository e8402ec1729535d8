/*
 * Lets the user enter part, press sheet and paper sizes and shows how many pieces each sheet
 * yields, with a picture and the utilisation. Text from the number boxes passes through
 * valueChanged() to Recalculate(), which reads all the boxes and runs cutOut() twice: parts on the
 * press sheet, then press sheets on the paper. The size lists come from OpenSize.txt, and a pick
 * only writes into two boxes, so it takes the same path as typing. build() has to run before
 * LoadOpenSizes(), which fills the lists it creates.
 */
#include "tools/imposition/frm_trimlay.h"

#include "platform/compat/number_entry.h"
#include "platform/compat/numbers.h"
#include "platform/db/install_settings.h"
#include "platform/dialogs/dialogs.h"
#include "platform/host/host.h"

#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QGroupBox>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPainter>
#include <QRadioButton>
#include <QRegularExpression>
#include <QSettings>
#include <QStringDecoder>

namespace qorv::impose {

// --- spin boxes ---------------------------------------------------------------------

SpinEdit::SpinEdit(QWidget* parent) : QAbstractSpinBox(parent)
{
    // Set before the connection below, so the starting 0 is not announced as a change.
    lineEdit()->setText(QStringLiteral("0"));
    connect(lineEdit(), &QLineEdit::textChanged, this, &SpinEdit::textChanged);
}

QString SpinEdit::text() const { return lineEdit()->text(); }

void SpinEdit::setText(const QString& text) { lineEdit()->setText(text); }

void SpinEdit::stepBy(int steps)
{
    // Text that is no number counts as 0. A step is one whole unit and keeps the fraction: 12.5
    // goes to 13.5.
    const double now = CDbl(text().trimmed()).value_or(0);
    setText(numberText(now + steps));
}

void SpinEdit::keyPressEvent(QKeyEvent* event)
{
    // Typed characters other than digits, the point and Backspace are dropped, a full-width
    // digit or point read as its ASCII one (validate() writes it so); moving and editing keys
    // pass.
    const QString t = event->text();
    // Backspace, Enter and the like carry control characters, which are not printable, so they
    // skip the filter, as do Ctrl shortcuts. For printable input one refused character drops the
    // whole key event: "3a" enters nothing, not even the 3.
    if (!t.isEmpty() && t.at(0).isPrint() && !(event->modifiers() & Qt::ControlModifier)) {
        for (const QChar typed : t) {
            const QChar c = numberEntryChar(typed);
            if (!((c >= QLatin1Char('0') && c <= QLatin1Char('9')) || c == QLatin1Char('.')))
                return;
        }
    }
    QAbstractSpinBox::keyPressEvent(event);
}

QValidator::State SpinEdit::validate(QString& input, int& pos) const
{
    // Whatever reaches the text, typed or pasted, is read as a number entry reads it.
    input = numberEntryText(input);
    // The base class accepts what it is given, so unfinished text such as "1.2." can stand in the
    // box; valueChanged() and boxLeft() deal with it.
    return QAbstractSpinBox::validate(input, pos);
}

// --- the size list ------------------------------------------------------------------

std::vector<TOpenSize> parseOpenSizes(const QString& text, QString& problem)
{
    // Reading stops at the first bad line. The sizes before it are still returned, and problem
    // holds the message; it is empty when the whole text was read.
    std::vector<TOpenSize> out;
    problem.clear();
    // "\r\n" comes first so that a Windows line end counts as one break; otherwise the line number
    // in the message would be too high. Blank lines are skipped below but still counted.
    const QStringList lines = text.split(QRegularExpression(QStringLiteral("\r\n|\n|\r")));
    for (int n = 0; n < lines.size(); ++n) {
        const QString line = lines.at(n).trimmed();
        if (line.isEmpty())
            continue;
        const QStringList f = line.split(QLatin1Char(','));
        bool ok = f.size() == 5 && !f.at(0).trimmed().isEmpty();
        int v[4] = {};
        // The loop ends at the first field that is no integer, because toInt() clears ok; a later
        // good field cannot set it again.
        for (int i = 0; ok && i < 4; ++i)
            v[i] = f.at(i + 1).trimmed().toInt(&ok);
        if (!ok) {
            problem =
                QStringLiteral("OpenSize.txt 第%1行\"%2\"的格式不对，应为\"名称,上机长,上机宽,部件长,部件宽\"(整数)!")
                    .arg(n + 1)
                    .arg(line);
            break;
        }
        // The file gives the press size before the part size, and the entry takes them the other
        // way round: "A,530,380,520,370" is stored as A, 520, 370, 530, 380.
        out.push_back({f.at(0).trimmed(), v[2], v[3], v[0], v[1]});
    }
    return out;
}

QString TfrmTrimlay::openSizePath() { return programDir() + QStringLiteral("/OpenSize.txt"); }

// --- the window ---------------------------------------------------------------------

namespace {

// Radio buttons under one parent exclude each other, so the parent passed here decides which
// buttons form a choice.
QRadioButton* radio(QWidget* parent, const char* name, const QString& caption, QRect r)
{
    auto* b = new QRadioButton(caption, parent);
    b->setObjectName(QString::fromLatin1(name));
    b->setGeometry(r);
    return b;
}

QComboBox* comboBox(QWidget* parent, const char* name, QStringList items, QRect r)
{
    auto* c = new QComboBox(parent);
    c->setObjectName(QString::fromLatin1(name));
    c->setEditable(true);
    // Typed text must not become an item: sizePicked() uses the item's index as the index into
    // sizes_.
    c->setInsertPolicy(QComboBox::NoInsert);
    c->addItems(items);
    c->setGeometry(r);
    return c;
}

QLabel* caption(QWidget* parent, const QString& text, QRect r)
{
    auto* l = new QLabel(text, parent);
    l->setGeometry(r);
    return l;
}

QLabel* result(QWidget* parent, const char* name, const QString& text, QRect r)
{
    auto* l = new QLabel(text, parent);
    l->setObjectName(QString::fromLatin1(name));
    QFont f(QStringLiteral("Arial"));
    f.setPointSize(11);
    f.setBold(true);
    l->setFont(f);
    QPalette pal = l->palette();
    pal.setColor(QPalette::WindowText, QColor(128, 0, 0));
    l->setPalette(pal);
    l->setGeometry(r);
    return l;
}

// The picture that opens the user's guide.
QPixmap guidePicture()
{
    // The same size as the label that shows it. drawRect() with a one pixel pen covers one pixel
    // more than its width and height, so 160 by 80 frames the full 161 by 81.
    QImage img(161, 81, QImage::Format_RGB32);
    img.fill(QColor(236, 242, 250));
    QPainter p(&img);
    p.setPen(QColor(40, 90, 160));
    p.drawRect(0, 0, 160, 80);
    p.fillRect(14, 14, 40, 52, Qt::white);
    p.drawRect(14, 14, 40, 52);
    for (int y = 26; y < 60; y += 8)
        p.drawLine(20, y, 48, y);
    QFont f = p.font();
    f.setPointSize(10);
    f.setBold(true);
    p.setFont(f);
    p.drawText(QRect(60, 0, 100, 81), Qt::AlignCenter, QStringLiteral("使用说明"));
    return QPixmap::fromImage(img);
}

// A label that calls a function when clicked, without needing a signal of its own.
class ClickLabel : public QLabel
{
public:
    using QLabel::QLabel;
    std::function<void()> onClick;

protected:
    void mouseReleaseEvent(QMouseEvent* e) override
    {
        // Letting go outside the label cancels the click. onClick is tested because calling an
        // empty std::function throws.
        if (e->button() == Qt::LeftButton && rect().contains(e->position().toPoint()) && onClick)
            onClick();
    }
};

}   // namespace

TfrmTrimlay::TfrmTrimlay(QWidget* parent)
    : QWidget(parent,
              Qt::Window | Qt::WindowTitleHint | Qt::WindowSystemMenuHint | Qt::WindowMinimizeButtonHint
                  | Qt::WindowCloseButtonHint | Qt::CustomizeWindowHint | Qt::MSWindowsFixedSizeDialogHint)
{
    setObjectName(QStringLiteral("TfrmTrimlay"));
    setWindowTitle(kProductTitle + QStringLiteral(" V3.6"));
    setFixedSize(812, 510);
    QFont f(QStringLiteral("Arial"));
    f.setPointSize(8);
    setFont(f);
    // The order matters: LoadOpenSizes() works on the lists that build() creates. It may also show
    // an error message, so that can appear while the window is still being constructed.
    build();
    LoadOpenSizes();
}

void TfrmTrimlay::build()
{
    // Positions are fixed numbers that fit the fixed window of 812 by 510: the right-hand group
    // ends at 537 + 269 = 806, as does the trim group at 266 + 540.
    auto* left = new QGroupBox(QStringLiteral("印张版纸"), this);
    left->setGeometry(8, 8, 250, 494);

    auto* kind = new QGroupBox(QStringLiteral("产品类型"), left);
    kind->setGeometry(8, 20, 234, 60);
    rb_DZ_ = radio(kind, "rb_DZ", QStringLiteral("单张类"), {10, 22, 70, 24});
    rb_SB_ = radio(kind, "rb_SB", QStringLiteral("书版类"), {84, 22, 70, 24});
    rb_DZ_->setChecked(true);
    // The spine direction matters for books only, so it is shown and hidden by the two product
    // buttons. Index 0 is the long spine, which Recalculate() relies on.
    cb_SJFX_ = comboBox(kind, "cb_SJFX", {QStringLiteral("长书脊"), QStringLiteral("短书脊")}, {156, 22, 70, 24});
    cb_SJFX_->setCurrentIndex(1);
    cb_SJFX_->hide();

    // The list and boxes are references to the member pointers, so one helper can create and store
    // the controls of three groups. Each is 96 high and starts 104 below the last, which leaves a
    // gap of 8.
    auto sizeGroup = [&](const QString& title, int top, const char* listName, const char* lName, const char* wName,
                         QComboBox*& list, SpinEdit*& length, SpinEdit*& width) {
        auto* g = new QGroupBox(title, left);
        g->setGeometry(8, top, 234, 96);
        list = comboBox(g, listName, {}, {10, 22, 214, 24});
        caption(g, QStringLiteral("长"), {10, 58, 16, 24});
        length = new SpinEdit(g);
        length->setObjectName(QString::fromLatin1(lName));
        length->setGeometry(28, 58, 80, 24);
        caption(g, QStringLiteral("宽"), {124, 58, 16, 24});
        width = new SpinEdit(g);
        width->setObjectName(QString::fromLatin1(wName));
        width->setGeometry(142, 58, 80, 24);
    };
    sizeGroup(QStringLiteral("部件尺寸(单位：mm)"), 88, "cb_BJSize", "set_BJC", "set_BJK", cb_BJSize_, set_BJC_,
              set_BJK_);
    sizeGroup(QStringLiteral("上机尺寸(单位：mm)"), 192, "cb_SJSize", "set_SJC", "set_SJK", cb_SJSize_, set_SJC_,
              set_SJK_);
    sizeGroup(QStringLiteral("纸张尺寸(单位：mm)"), 296, "cb_ZZSize", "set_ZC", "set_ZK", cb_ZZSize_, set_ZC_, set_ZK_);

    // The local pointer is kept as ClickLabel because onClick is not reachable through a plain
    // QLabel.
    auto* guide = new ClickLabel(left);
    guide->setObjectName(QStringLiteral("im_DownLoad"));
    guide->setGeometry(44, 404, 161, 81);
    guide->setPixmap(guidePicture());
    guide->setCursor(Qt::PointingHandCursor);
    guide->onClick = [this] { openDocument(); };
    im_DownLoad_ = guide;

    auto resultGroup = [&](const QString& title, int x, const char* countName, const char* useName,
                           const QString& countCaption, const QString& layoutTitle,
                           const std::array<const char*, 4>& names, QLabel*& count, QLabel*& use,
                           std::array<QRadioButton**, 4> radios, QLabel*& picture, const char* pictureName) {
        auto* g = new QGroupBox(title, this);
        g->setGeometry(x, 8, 269, 384 - 8 + 0);
        caption(g, countCaption, {8, 20, 80, 22});
        count = result(g, countName, QStringLiteral("0"), {88, 20, 60, 22});
        caption(g, QStringLiteral("利用率："), {150, 20, 50, 22});
        use = result(g, useName, QStringLiteral("0%"), {198, 20, 70, 22});
        auto* modes = new QGroupBox(layoutTitle, g);
        modes->setGeometry(6, 44, 257, 64);
        const QStringList captions {QStringLiteral("横竖混排"), QStringLiteral("纯横排"), QStringLiteral("纯竖排"),
                                    QStringLiteral("[横排/竖排]最大")};
        // Two columns and two rows: button 3 goes to x = 8 + 124 = 132 and y = 18 + 22 = 40. The
        // order of the captions must stay that of the LayoutMode values, since Recalculate() turns
        // the position into the mode.
        for (int i = 0; i < 4; ++i)
            *radios[i] = radio(modes, names[i], captions[i], {8 + (i % 2) * 124, 18 + (i / 2) * 22, 120, 20});
        (*radios[0])->setChecked(true);
        picture = new QLabel(g);
        picture->setObjectName(QString::fromLatin1(pictureName));
        // This size also sets the size of the drawing, as showCutOut() passes it on to cutOut().
        picture->setGeometry(0, 112, 269, 256);
        picture->setAlignment(Qt::AlignCenter);
    };
    resultGroup(QStringLiteral("印张开版"), 266, "lb_KBS", "lb_LYL", QStringLiteral("印张开版数："),
                QStringLiteral("印张排版方式"), {"rb_HSHP", "rb_CHP", "rb_CSP", "rb_HSPQZD"}, lb_KBS_, lb_LYL_,
                {&rb_HSHP_, &rb_CHP_, &rb_CSP_, &rb_HSPQZD_}, Img_Cut1_, "Img_Cut1");
    resultGroup(QStringLiteral("原张开纸"), 537, "lb_YZKBS", "lb_YZLYL", QStringLiteral("原纸开版数："),
                QStringLiteral("原张排版方式"), {"rb_ZHSHP", "rb_ZCHP", "rb_ZCSP", "rb_ZHSPQZD"}, lb_YZKBS_, lb_YZLYL_,
                {&rb_ZHSHP_, &rb_ZCHP_, &rb_ZCSP_, &rb_ZHSPQZD_}, Img_Cut2_, "Img_Cut2");

    auto* trims = new QGroupBox(QStringLiteral("裁边(单位：mm)"), this);
    trims->setGeometry(266, 392, 540, 110);
    auto spin = [&](const QString& text, const char* name, int x, int y) {
        caption(trims, text, {x, y, 56, 24});
        auto* s = new SpinEdit(trims);
        s->setObjectName(QString::fromLatin1(name));
        s->setGeometry(x + 58, y, 70, 24);
        return s;
    };
    set_CPCB_ = spin(QStringLiteral("产品裁边"), "set_CPCB", 10, 24);
    set_YZCB_ = spin(QStringLiteral("原张裁边"), "set_YZCB", 10, 64);
    set_YK_ = spin(QStringLiteral("咬口"), "set_YK", 150, 24);
    set_LG_ = spin(QStringLiteral("拉规"), "set_LG", 150, 64);
    caption(trims, QStringLiteral("咬口方向"), {292, 24, 56, 24});
    cb_YKFX_ = comboBox(trims, "cb_YKFX", {QStringLiteral("长边咬口"), QStringLiteral("短边咬口")}, {350, 24, 110, 24});
    cb_YKFX_->setCurrentIndex(0);
    caption(trims, QStringLiteral("翻版方式"), {292, 64, 56, 24});
    cb_FBFS_ = comboBox(trims, "cb_FBFS", {QStringLiteral("正反版"), QStringLiteral("自翻版")}, {350, 64, 110, 24});
    cb_FBFS_->setCurrentIndex(-1);
    cb_FBFS_->setEditText(QStringLiteral("正反版"));

    // Every change of an input recalculates.
    for (SpinEdit* box :
         {set_BJC_, set_BJK_, set_SJC_, set_SJK_, set_ZC_, set_ZK_, set_CPCB_, set_YZCB_, set_YK_, set_LG_}) {
        // Connected only now that the controls exist and hold their starting values. Recalculate()
        // reads all ten boxes and both radio groups, so a signal sent earlier would reach pointers
        // not yet set.
        connect(box, &SpinEdit::textChanged, this, [this, box] { valueChanged(box); });
        connect(box, &SpinEdit::editingFinished, this, [this, box] { boxLeft(box); });
    }
    // clicked comes from the user only, so the setChecked() calls above or in other code do not
    // start a calculation.
    connect(rb_DZ_, &QRadioButton::clicked, this, [this] {
        if (rb_DZ_->isChecked())
            cb_SJFX_->hide();
        Recalculate();
    });
    connect(rb_SB_, &QRadioButton::clicked, this, [this] {
        if (rb_SB_->isChecked())
            cb_SJFX_->show();
        Recalculate();
    });
    for (QRadioButton* r : {rb_HSHP_, rb_CHP_, rb_CSP_, rb_HSPQZD_, rb_ZHSHP_, rb_ZCHP_, rb_ZCSP_, rb_ZHSPQZD_})
        connect(r, &QRadioButton::clicked, this, &TfrmTrimlay::Recalculate);
    for (QComboBox* c : {cb_YKFX_, cb_FBFS_, cb_SJFX_})
        connect(c, &QComboBox::currentIndexChanged, this, [this] {
            if (!loading_)
                Recalculate();
        });
    // The part list fills in the part size of an entry. The press and paper lists both fill in its
    // sheet size, so the same entry gives different numbers depending on the list.
    connect(cb_BJSize_, &QComboBox::currentIndexChanged, this,
            [this] { sizePicked(cb_BJSize_, set_BJC_, set_BJK_, true); });
    connect(cb_SJSize_, &QComboBox::currentIndexChanged, this,
            [this] { sizePicked(cb_SJSize_, set_SJC_, set_SJK_, false); });
    connect(cb_ZZSize_, &QComboBox::currentIndexChanged, this,
            [this] { sizePicked(cb_ZZSize_, set_ZC_, set_ZK_, false); });
}

void TfrmTrimlay::LoadOpenSizes()
{
    // Clearing a list and adding its first item both move the current index. Without this flag
    // sizePicked() would then overwrite the boxes with the first size.
    loading_ = true;
    for (QComboBox* c : {cb_BJSize_, cb_SJSize_, cb_ZZSize_})
        c->clear();
    sizes_.clear();
    QFile file(openSizePath());
    if (!file.open(QIODevice::ReadOnly)) {
        // Must be reset on this way out too, or later picks from the lists would be ignored. The
        // lists stay empty, and sizes can still be typed.
        loading_ = false;
        ShowMsg(kProductTitle, QStringLiteral("无法打开文件\"%1\"!").arg(QDir::toNativeSeparators(file.fileName())),
                kMsgOk, kIconError, this);
        return;
    }
    // The file is decoded as GBK whatever the system's own encoding is.
    QStringDecoder gbk("GBK");
    const QString text = gbk(file.readAll());
    QString problem;
    sizes_ = parseOpenSizes(text, problem);
    // Items are added in the order of sizes_, so that an item's index finds its entry. Sizes read
    // before a bad line are offered as well.
    for (QComboBox* c : {cb_BJSize_, cb_SJSize_, cb_ZZSize_}) {
        for (const TOpenSize& s : sizes_)
            c->addItem(s.name);
        // Undoes the automatic choice of the first item. From index -1, picking even the first
        // size counts as a change and fills the boxes.
        c->setCurrentIndex(-1);
        c->setEditText(QString());
    }
    loading_ = false;
    if (!problem.isEmpty())
        ShowMsg(kProductTitle, problem, kMsgOk, kIconError, this);
}

void TfrmTrimlay::sizePicked(QComboBox* list, SpinEdit* length, SpinEdit* width, bool asPart)
{
    // The index is -1 when nothing is chosen, and the upper bound guards against an item without
    // an entry in sizes_.
    const int i = list->currentIndex();
    if (loading_ || i < 0 || i >= int(sizes_.size()))
        return;
    const TOpenSize& s = sizes_[std::size_t(i)];
    // Each setText() that changes a box recalculates at once, so the first result may pair the new
    // length with the old width; the second call puts that right.
    length->setText(QString::number(asPart ? s.partLength : s.sheetLength));
    width->setText(QString::number(asPart ? s.partWidth : s.sheetWidth));
}

std::optional<double> TfrmTrimlay::millimetres(const SpinEdit* box)
{
    // An empty box counts as 0, while text that is no number gives nullopt, which makes
    // Recalculate() leave the results alone.
    const QString t = box->text().trimmed();
    if (t.isEmpty())
        return 0.0;
    return CDbl(t);
}

void TfrmTrimlay::valueChanged(SpinEdit* box)
{
    const QString t = box->text().trimmed();
    // An emptied box is usually about to be filled again, so the old results stay until new text
    // comes or boxLeft() writes 0.
    if (t.isEmpty())
        return;
    const std::optional<double> v = CDbl(t);
    if (!v)
        return;   // still being typed ("1.2."): left alone until it is a number
    if (*v < 0) {
        // Setting the text sends textChanged again; the nested call then recalculates with 0, so
        // this one can return.
        box->setText(QStringLiteral("0"));
        return;
    }
    Recalculate();
}

void TfrmTrimlay::boxLeft(SpinEdit* box)
{
    const QString t = box->text().trimmed();
    if (t.isEmpty()) {
        // Goes through valueChanged() like typed text, so the results follow the 0.
        box->setText(QStringLiteral("0"));
        return;
    }
    if (!CDbl(t)) {
        ShowMsg(kProductTitle, QStringLiteral("\"%1\"不是有效的数值!").arg(t), kMsgOk, kIconError, this);
        box->setText(QStringLiteral("0"));
    }
}

void TfrmTrimlay::Recalculate()
{
    // The places in this list are used as indexes below: v[0] and v[1] are the press sheet, v[2]
    // and v[3] the part, v[4] to v[7] the trims and margins, v[8] and v[9] the paper. A box added
    // or moved here changes them.
    const SpinEdit* boxes[] = {set_SJC_,  set_SJK_, set_BJC_, set_BJK_, set_YZCB_,
                               set_CPCB_, set_LG_,  set_YK_,  set_ZC_,  set_ZK_};
    double v[10] = {};
    for (int i = 0; i < 10; ++i) {
        const auto mm = millimetres(boxes[i]);
        // The boxes are all read before anything is shown, so the two halves of the window never
        // come from different inputs.
        if (!mm)
            return;   // a box that is no number yet: the results stay
        v[i] = *mm;
    }
    ++recalculations_;
    // The first checked button gives the mode by its position, counted from 1: the third button
    // gives LayoutMode(3). Mixed is the fallback when none is checked.
    auto layoutOf = [](std::array<QRadioButton*, 4> r) {
        for (int i = 0; i < 4; ++i)
            if (r[std::size_t(i)]->isChecked())
                return LayoutMode(i + 1);
        return LayoutMode::Mixed;
    };

    CutOutArgs press;
    // The short side, index 1, gives 2; the long side, or text without a matching item, gives 1.
    press.gripperSide = cb_YKFX_->currentIndex() == 1 ? 2 : 1;
    press.singleSheet = rb_DZ_->isChecked();
    press.longSpine = cb_SJFX_->currentIndex() == 0;
    press.sheetLength = v[0];
    press.sheetWidth = v[1];
    press.partLength = v[2];
    press.partWidth = v[3];
    press.productTrim = v[5];
    press.sideLayMargin = v[6];
    press.gripperMargin = v[7];
    press.layout = layoutOf({rb_HSHP_, rb_CHP_, rb_CSP_, rb_HSPQZD_});
    pressSheet_ = showCutOut(press, Img_Cut1_, lb_KBS_, lb_LYL_);

    // Here the press sheet takes the part's place: v[0] and v[1], the sheet above, are now the
    // piece to be cut from the paper. Gripper and lay margins and the product trim are not passed
    // on, only the paper's own trim.
    CutOutArgs sheet;
    sheet.gripperSide = 0;
    sheet.singleSheet = true;
    sheet.longSpine = true;
    sheet.sheetLength = v[8];
    sheet.sheetWidth = v[9];
    sheet.partLength = v[0];
    sheet.partWidth = v[1];
    sheet.paperTrim = v[4];
    sheet.layout = layoutOf({rb_ZHSHP_, rb_ZCHP_, rb_ZCSP_, rb_ZHSPQZD_});
    paper_ = showCutOut(sheet, Img_Cut2_, lb_YZKBS_, lb_YZLYL_);
}

// args is a copy, so the picture size can be filled in without touching the caller's values.
CutOutResult TfrmTrimlay::showCutOut(CutOutArgs args, QLabel* picture, QLabel* count, QLabel* rate)
{
    args.pictureSize = picture->size();
    CutOutResult r = cutOut(args);
    picture->setPixmap(QPixmap::fromImage(r.picture));
    count->setText(QString::number(r.pieces));
    rate->setText(numberText(r.utilisation) + QStringLiteral("%"));
    // A problem appears only as a tooltip on the count, since this runs at each edit and a message
    // box would interrupt typing. An empty text removes the last tooltip.
    count->setToolTip(r.problem);
    return r;
}

void TfrmTrimlay::openDocument()
{
    const QSettings ini(InstallSettings::filePath(), QSettings::IniFormat);
    // The part before the slash is the section of the INI file. A missing entry reads as an empty
    // string and leads to the same message as a blank one.
    const QString address = ini.value(QStringLiteral("Sheetwright/DocumentUrl")).toString().trimmed();
    if (address.isEmpty()) {
        ShowMsg(kProductTitle, QStringLiteral("未设置说明文档的网址(安装设置 [Sheetwright] DocumentUrl)!"), kMsgOk,
                kIconInformation, this);
        return;
    }
    if (!openWithDesktop(address))
        ShowMsg(kProductTitle, QStringLiteral("无法打开\"%1\"!").arg(address), kMsgOk, kIconError, this);
}

}   // namespace qorv::impose
