#pragma once

// The print spec sizes window "印件规格尺寸设置" (Gy_setGGCC): the print item
// print formats of GY_printVersion. A print format binds a print item
// size to a raw paper size and a cut way picked from their lists (their
// length, width and cut count are copied at the moment of the pick), the
// size of the cut sheet, the number of ups and two diagrams chosen from the
// stored pictures. Sizes are positive; the cut sheet fits the raw sheet and
// the print item the cut sheet. After every save the window browses with an
// empty card.

#include "common/forms/masterdata/master_data_form.h"
#include "common/windows/printspec/print_spec_card.h"

#include <memory>

namespace qorv::rootvale {

class FrmTPXZ;

class Gy_setGGCC : public MasterDataForm
{
    Q_OBJECT
public:
    explicit Gy_setGGCC(LibraryFrame& frame, QWidget* parent = nullptr);
    ~Gy_setGGCC() override;

    PrintSpecControls spec;

    // A paper size or cut way picked from its list (the blank item empties).
    void PaperSizePicked();
    void CutWayPicked();
    // A click on a diagram: 1 the cutting diagram, 2 the imposition diagram.
    void ChooseDiagram(int target);
    // The chooser (made on first use, kept for later openings).
    FrmTPXZ* chooser() const { return chooser_.get(); }

    void CancelEdit() override;

protected:
    void prepareCard(int mode) override;
    void fillCardFromRecord(const Row& record) override;
    bool checkOwnControls() override;
    void writtenValues(bool adding, QVector<QPair<QString, QVariant>>& values) override;

private:
    void clearCard();

    std::unique_ptr<FrmTPXZ> chooser_;
    QVariant cutDiagram_, upsDiagram_;   // the pictures' bytes of the save under way
};

}   // namespace qorv::rootvale
