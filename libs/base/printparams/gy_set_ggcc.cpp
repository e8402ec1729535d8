/*
 * Edits the print formats of GY_printVersion on top of the master-data form, which brings the
 * list, the card and the save. A pick in either combo looks the name up in the database and copies
 * its sizes or cut count into card boxes, and later checks and the save work from these copies.
 * The picture chooser is told what to offer through static members of FrmTPXZ, set before it
 * loads. In a save checkOwnControls has to run before writtenValues: it turns the two diagrams
 * into the bytes that writtenValues hands over.
 */
#include "libs/base/printparams/gy_set_ggcc.h"

#include "common/documents/printspec/print_spec_store.h"
#include "common/forms/controls/ftextbox.h"
#include "common/forms/frame/library_frame.h"
#include "common/forms/lookup/picture_field.h"
#include "common/forms/masterdata/base_data_settings.h"
#include "libs/base/printparams/frm_tpxz.h"
#include "platform/db/bound_values.h"
#include "platform/compat/numbers.h"
#include "platform/db/db_error.h"
#include "platform/dialogs/dialogs.h"

#include <QComboBox>
#include <QLineEdit>
#include <QLocale>
#include <QPushButton>

#include <cmath>
#include <optional>

namespace qorv::rootvale {

namespace {

MasterDataSettings specSettings()
{
    // The two texts after the window's names are the refusals for a duplicate code and a duplicate
    // format name.
    MasterDataSettings s =
        baseDataSettings({"Gy_setGGCC", "印 件 规 格 尺 寸", "Gy_setGGCC_Edit"}, {"编码重复!", "规格名称重复!"});
    s.table = QStringLiteral("GY_printVersion");
    s.codeColumn = QStringLiteral("NameID");
    s.nameColumn = QStringLiteral("YinJianVerName");
    s.listSql = printSpecListStatement();
    s.recordSql = printSpecRecordStatement();
    s.listColumns = {{"001", "NameID"},         {"002", "YinJianVerName"}, {"003", "YinJianSizeX"},
                     {"004", "YinJianSizeY"},   {"005", "ZhiDuVersion"},   {"006", "YinZhangVersion"},
                     {"007", "YinZhangSizeX"},  {"008", "YinZhangSizeY"},  {"009", "YinZhangLianShu"},
                     {"010", "YinZhangXGeshu"}, {"011", "YinZhangXSize"},  {"012", "VersionStr"},
                     {"013", "VerApply"}};
    // Boxes 4 and 11 carry the two names, 5 the cut count, 9 and 10 the raw
    // paper's length and width; the window writes the values itself.
    s.cardFields = {{0, "NameID"},          {1, "YinJianVerName"},  {2, "YinJianSizeX"},  {3, "YinJianSizeY"},
                    {4, "ZhiDuVersion"},    {5, "YinZhangVersion"}, {6, "YinZhangSizeX"}, {7, "YinZhangSizeY"},
                    {8, "YinZhangLianShu"}, {9, "yzChang"},         {10, "yzKuan"},       {11, "VersionStr"}};
    s.cancelAfterSave = true;
    s.goneOnOpenMessage = QStringLiteral(" 没有记录,请刷新当前数据!");
    s.goneAfterSaveMessage = QStringLiteral("该记录不存在,请刷新当前数据!");
    return s;
}

// A size as typed: a number above 0, else nothing.
std::optional<double> positive(const QString& text)
{
    bool ok = false;
    // In the C locale the decimal mark is a point whatever the system's settings, so "787.5" reads
    // the same on every machine.
    const double v = QLocale::c().toDouble(text.trimmed(), &ok);
    // The finite test is needed for "nan" as well as "inf": a comparison of NaN with 0 is false,
    // so v <= 0 alone would let it through.
    if (!ok || !std::isfinite(v) || v <= 0)
        return std::nullopt;
    return v;
}

// A sheet of a × b fits into one of c × d, turned or not.
bool fits(double a, double b, double c, double d) { return (a <= c && b <= d) || (a <= d && b <= c); }

}   // namespace

Gy_setGGCC::Gy_setGGCC(LibraryFrame& frame, QWidget* parent) : MasterDataForm(frame, specSettings(), parent)
{
    setWindowTitle(QStringLiteral("印件规格尺寸设置"));
    // The controls have to exist before the connections below take their addresses and before load
    // can show anything in them.
    spec.build(cardArea);
    // The activated signal comes from a choice by the user, not from setting the index in code, so
    // filling the combos or showing a record does not start a lookup that would overwrite the
    // stored copies.
    connect(spec.Combo1, qOverload<int>(&QComboBox::activated), this,
            [this](int) { guarded([this] { PaperSizePicked(); }); });
    connect(spec.Combo2, qOverload<int>(&QComboBox::activated), this,
            [this](int) { guarded([this] { CutWayPicked(); }); });
    connect(spec.Image1(), &DiagramImage::clicked, this, [this] { ChooseDiagram(1); });
    connect(spec.Image2(), &DiagramImage::clicked, this, [this] { ChooseDiagram(2); });
    connect(spec.Frame2->DeleteButton, &QPushButton::clicked, this, [this] { spec.Image1()->clear(); });
    connect(spec.Frame3->DeleteButton, &QPushButton::clicked, this, [this] { spec.Image2()->clear(); });
    resize(980, 640);
    // Called from this constructor, not the base's: virtual calls made during the load reach the
    // overrides of this class.
    load();
    // The two pick lists are read once, when the window opens.
    spec.fillCombos(db());
    // Comes last, so that whatever load and fillCombos left in the controls is gone when the
    // window appears.
    clearCard();
}

// Defined here because the unique_ptr needs the complete FrmTPXZ to delete it, and the header only
// declares that class.
Gy_setGGCC::~Gy_setGGCC() = default;

// Looks the size up afresh instead of relying on the list. Boxes 9 and 10 then hold the raw sheet
// against which checkOwnControls measures the cut sheet; with both empty that comparison is
// skipped.
void Gy_setGGCC::PaperSizePicked()
{
    const QString name = spec.Combo1->currentText().trimmed();
    const std::optional<PaperSize> size = name.isEmpty() ? std::nullopt : paperSizeNamed(db(), name);
    if (!size) {
        // The blank item, or a size removed since the list was read.
        spec.lblYZ()->clear();
        card.setText(9, QString());
        card.setText(10, QString());
        card.setText(4, QString());
        // The blank item leaves the combo empty already; a name that was not found has to be taken
        // out, or the save would store it from the combo.
        if (!name.isEmpty())
            spec.Combo1->setEditText(QString());
        return;
    }
    spec.lblYZ()->setText(paperSizeCaption(size->length, size->width));
    card.setText(9, size->length);
    card.setText(10, size->width);
    card.setText(4, name);
}

// Works like PaperSizePicked: box 5 takes the cut count, which ChooseDiagram later uses as the
// picture number of the cutting diagram.
void Gy_setGGCC::CutWayPicked()
{
    const QString name = spec.Combo2->currentText().trimmed();
    const std::optional<QString> cuts = name.isEmpty() ? std::nullopt : cutCountNamed(db(), name);
    if (!cuts) {
        card.setText(5, QString());
        spec.lblzy()->clear();
        card.setText(11, QString());
        if (!name.isEmpty())
            spec.Combo2->setEditText(QString());
        return;
    }
    card.setText(5, *cuts);
    spec.lblzy()->setText(cutWayCaption(name, false));
    card.setText(11, name);
}

void Gy_setGGCC::ChooseDiagram(int target)
{
    // Tests for text alone, not for valid numbers, which are left to checkOwnControls. A box the
    // layout does not have is passed over.
    for (int box : {0, 1, 2, 3, 6, 7, 8})
        if (card.hasBox(box) && card.text(box).trimmed().isEmpty()) {
            message(target == 1 ? QStringLiteral("信息填写完整方可调用开纸图!")
                                : QStringLiteral("信息填写完整方可调用联版图!"));
            return;
        }
    if (spec.Combo1->currentText().trimmed().isEmpty() || spec.Combo2->currentText().trimmed().isEmpty()) {
        message(target == 1 ? QStringLiteral("信息填写完整方可调用开纸图!")
                            : QStringLiteral("信息填写完整方可调用联版图!"));
        return;
    }
    if (target == 2) {
        spec.Label1()->setText(cutSheetCaption(card.text(6).trimmed(), card.text(7).trimmed()));
        spec.Label3()->setText(printItemCaption(card.text(2).trimmed(), card.text(3).trimmed()));
    }
    // Target and number are static, shared by all choosers, so both are set anew at each opening
    // before the pictures are loaded.
    FrmTPXZ::PictureTarget = target;
    // The cut count for the cutting diagram, the number of ups for the
    // imposition diagram, as a whole number (a half to the even one).
    const QString number = card.text(target == 1 ? 5 : 8).trimmed();
    // By that rounding 2.5 gives 2 and 3.5 gives 4.
    const std::optional<qint32> n = CLng(number);
    if (!n) {
        // Tells the two failures apart: "3000000000" reads as a number but exceeds 32 bits, so it
        // is an overflow, while "abc" is no number and is a type mismatch.
        message(CDbl(number) ? QStringLiteral("6 溢出") : QStringLiteral("13 类型不匹配"));
        return;
    }
    FrmTPXZ::PictureNumber = *n;
    // The chooser has both a Qt parent and the unique_ptr. Members are destroyed before the
    // QObject base deletes its children, and the chooser then leaves its parent's child list, so
    // it is deleted once.
    if (!chooser_)
        chooser_ = std::make_unique<FrmTPXZ>(frame(), this);
    try {
        chooser_->LoadPictureToListview();
    } catch (const DbError& e) {
        message(e.text());
    }
    execModal(*chooser_);
    if (const std::optional<QImage>& image = chooser_->chosen())
        (FrmTPXZ::PictureTarget == 1 ? spec.Image1() : spec.Image2())->setPixmap(QPixmap::fromImage(*image));
}

void Gy_setGGCC::clearCard()
{
    card.emptyBoxes();
    spec.clear();
}

void Gy_setGGCC::CancelEdit()
{
    clearCard();
    MasterDataForm::CancelEdit();
}

// In the other modes the combos and diagrams keep what they show, such as the record being
// modified.
void Gy_setGGCC::prepareCard(int mode)
{
    if (mode == Add)
        spec.clear();
}

void Gy_setGGCC::fillCardFromRecord(const Row& record)
{
    MasterDataForm::fillCardFromRecord(record);
    // The stored copies: neither list table is read.
    spec.show(frame(), record);
}

// Checks in order: positive numbers, cut sheet within raw sheet, print item within cut sheet, and
// the conversion of the pictures. The first failure is reported and ends the check.
bool Gy_setGGCC::checkOwnControls()
{
    // Returns false in every case, so a caller can report and refuse in one statement. A disabled
    // box gets no focus.
    auto refuse = [this](int box, const QString& text) {
        message(text);
        if (card.hasBox(box) && card.box(box)->Enabled())
            card.box(box)->textField()->setFocus();
        return false;
    };
    for (int box : {2, 3, 6, 7, 8})
        if (card.hasBox(box) && !positive(card.text(box)))
            return refuse(box, card.layout().box(box).Name + QStringLiteral("必须是大于零的数字!"));
    // A 0 can arise here just for a box the layout lacks; the loop above has refused the rest.
    const double itemX = positive(card.text(2)).value_or(0), itemY = positive(card.text(3)).value_or(0);
    const double cutX = positive(card.text(6)).value_or(0), cutY = positive(card.text(7)).value_or(0);
    const std::optional<double> paperX = positive(card.text(9)), paperY = positive(card.text(10));
    // Equal edges pass, and turning counts: a cut sheet of 800 × 600 exceeds a raw sheet of 787 ×
    // 1092 as it lies, but turned 800 <= 1092 and 600 <= 787.
    if (paperX && paperY && !fits(cutX, cutY, *paperX, *paperY))
        return refuse(6, QStringLiteral("开纸尺寸不能大于原纸尺寸!"));
    if (!fits(itemX, itemY, cutX, cutY))
        return refuse(2, QStringLiteral("印件尺寸不能大于开纸尺寸!"));
    // The diagrams' bytes, ready for the save's transaction.
    QString error;
    auto picture = [](const DiagramImage* image) {
        return image->pixmap().isNull() ? QImage() : image->pixmap().toImage();
    };
    // A diagram without a picture goes in as a null QImage. If the first conversion fails, the
    // second is not tried.
    if (!PictureToField(picture(spec.Image1()), cutDiagram_, &error)
        || !PictureToField(picture(spec.Image2()), upsDiagram_, &error)) {
        message(error);
        return false;
    }
    return true;
}

// Adding and modifying write the same columns, hence the unnamed flag. The code and name columns
// are absent; specSettings names them to the base form.
void Gy_setGGCC::writtenValues(bool, QVector<QPair<QString, QVariant>>& values)
{
    // A box without a positive number gives an empty QVariant, not 0.
    auto number = [this](int box) {
        return positive(card.text(box)) ? QVariant(*positive(card.text(box))) : QVariant();
    };
    auto name = [](const QComboBox* combo) { return orNull(combo->currentText()); };
    const std::optional<double> cuts = positive(card.text(5));
    values.append({QStringLiteral("YinJianSizeX"), number(2)});
    values.append({QStringLiteral("YinJianSizeY"), number(3)});
    // Taken from the combo itself, not from its copy in box 4; VersionStr likewise bypasses box
    // 11.
    values.append({QStringLiteral("ZhiDuVersion"), name(spec.Combo1)});
    // llround takes halves away from zero, so 2.5 is stored as 3.
    values.append({QStringLiteral("YinZhangVersion"), cuts ? QVariant(qint64(std::llround(*cuts))) : QVariant()});
    values.append({QStringLiteral("YinZhangSizeX"), number(6)});
    values.append({QStringLiteral("YinZhangSizeY"), number(7)});
    values.append({QStringLiteral("YinZhangLianShu"), number(8)});
    values.append({QStringLiteral("yzChang"), number(9)});
    values.append({QStringLiteral("yzKuan"), number(10)});
    values.append({QStringLiteral("VersionStr"), name(spec.Combo2)});
    values.append({QStringLiteral("YinJianKZT"), cutDiagram_});
    values.append({QStringLiteral("YinJianLBT"), upsDiagram_});
}

}   // namespace qorv::rootvale
