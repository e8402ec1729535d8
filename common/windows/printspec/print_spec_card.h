#pragma once

// The print format card: what the print format window of the
// base data library and the work order's print format chooser show of one
// row of GY_printVersion besides the layout boxes of text group "Gy_setGGCC":
// the paper size and cut way combos and the two diagram frames, the cutting
// diagram "开纸图" and the imposition diagram "联版图", each with its picture,
// its axes, its hint, its "删图" button and two caption lines.
//
//   PrintSpecControls spec;
//   spec.build(cardArea);                       // beside the layout boxes
//   spec.fillCombos(conn);                      // the two pick lists, a blank item first
//   spec.show(frame, record);                   // combos, captions, pictures of a stored row
//   spec.clear();
//   connect(spec.Frame2->Image, &DiagramImage::clicked, ...);

#include <QGroupBox>
#include <QLabel>
#include <QString>

class QComboBox;
class QPushButton;

namespace qorv {

class Connection;
class LibraryFrame;
class Row;

// A picture area that reports a click.
class DiagramImage : public QLabel
{
    Q_OBJECT
public:
    explicit DiagramImage(QWidget* parent = nullptr);
    bool hasPicture() const { return !pixmap().isNull(); }

signals:
    void clicked();

protected:
    void mousePressEvent(QMouseEvent* event) override;
    // The picture keeps its colours while the card is disabled (read-only).
    void paintEvent(QPaintEvent* event) override;
};

// One diagram frame: its picture (stretched to the area), the axis marks
// "↑y" and "→ x" so that the X and Y sizes of the card match the picture's
// directions, the hint over the picture, the "删图" button and the two
// caption lines below the picture.
class DiagramFrame : public QGroupBox
{
    Q_OBJECT
public:
    DiagramFrame(const QString& caption, const QString& hint, QWidget* parent = nullptr);

    DiagramImage* Image = nullptr;
    QPushButton* DeleteButton = nullptr;
    QLabel* Hint = nullptr;
    QLabel* Upper = nullptr;   // first caption line
    QLabel* Lower = nullptr;   // second caption line
};

// The caption lines ("×" is U+00D7, the colons are full-width).
QString paperSizeCaption(const QString& length, const QString& width);   // "原纸尺寸：..."
QString cutWayCaption(const QString& cutWay, bool stored);               // "开纸方式：" (+ two blanks when stored)
QString cutSheetCaption(const QString& x, const QString& y);             // "开纸尺寸：..."
QString printItemCaption(const QString& x, const QString& y);            // "印件尺寸：..."

// Fills a combo with the names in their order, a single blank item first when
// `blank`; then selects the last item whose trimmed text is `wanted`, or the
// first item.
void fillNameCombo(QComboBox* combo, const QStringList& names, const QString& wanted, bool blank);
// Gy_printSetZhiDu names in zdID order; Gy_printSetKaiZhi names in I_ID order.
void FillPaperSizeCombo(Connection& conn, QComboBox* combo, const QString& wanted, bool blank);
void FillCutWayCombo(Connection& conn, QComboBox* combo, const QString& wanted, bool blank);

// The combos and diagram frames of the card.
struct PrintSpecControls
{
    QComboBox* Combo1 = nullptr;      // paper size (纸度)
    QComboBox* Combo2 = nullptr;      // cut way (开纸描述)
    DiagramFrame* Frame2 = nullptr;   // 开纸图: Image1, lblYZ (upper), lblzy (lower)
    DiagramFrame* Frame3 = nullptr;   // 联版图: Image2, Label1 (upper), Label3 (lower)

    DiagramImage* Image1() const { return Frame2->Image; }
    DiagramImage* Image2() const { return Frame3->Image; }
    QLabel* lblYZ() const { return Frame2->Upper; }
    QLabel* lblzy() const { return Frame2->Lower; }
    QLabel* Label1() const { return Frame3->Upper; }
    QLabel* Label3() const { return Frame3->Lower; }

    // Creates the controls in the card at their places (twips of the card).
    // The combos show any text but take nothing typed: values come from
    // their lists only.
    void build(QWidget* card);
    void fillCombos(Connection& conn);
    // Empties both combos' texts, both pictures and the four caption lines.
    void clear();
    // Shows a stored row: the combos' texts, the captions from the stored
    // columns and both pictures (a picture that cannot be shown is reported
    // and left empty).
    void show(LibraryFrame& frame, const Row& record);
};

}   // namespace qorv
