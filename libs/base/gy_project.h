#pragma once

// Projects: the list-and-card window of Gy_Project over the view
// GY_V_Project. Codes are hierarchical by the finance items' scheme
// ("cwzz_item"): a new code's parent must be listed. Every project is also a
// finance item of item class "001" in cwzz_item, written, changed and deleted
// in the same transaction, and both tables keep their parent's leaf flag
// (EndFlag) right: a new child clears it, the last child's delete sets it.
// The parent's row is locked first, so that clerks adding and deleting
// children of one parent at once leave the flag as the children are.

#include "common/forms/masterdata/master_data_form.h"

class QCheckBox;
class QLabel;

namespace qorv::rootvale {

class Gy_Project : public MasterDataForm
{
    Q_OBJECT
public:
    explicit Gy_Project(LibraryFrame& frame, QWidget* parent = nullptr);

    void ShowCodeScheme();
    void CancelEdit() override;
    // The level and parent the last code check found.
    int codeLevel() const { return codeLevel_; }
    QString parentCode() const { return parentCode_; }
    QString scheme() const { return scheme_; }

    QCheckBox* Chk_StopFlag = nullptr;
    QCheckBox* chk_IsFinish = nullptr;
    QLabel* Lbl_codescheme = nullptr;
    // The class handed over when the window was opened (not shown); the
    // name tests of a save compare within it.
    QLabel* Lab_ClassCode = nullptr;
    QLabel* Lab_ClassName = nullptr;

protected:
    void fillListRow(const Row& record, int row) override;
    void fillCardFromRecord(const Row& record) override;
    void prepareCard(int mode) override;
    void prepareNewCard() override;
    void writtenValues(bool adding, QVector<QPair<QString, QVariant>>& values) override;
    bool checkBeforeWrite(bool adding) override;
    void writeMore(bool adding, const QString& code) override;
    bool mayDelete(const QString& code) override;
    void deleteMore(const QString& code) override;

private:
    bool checkCode(const QString& text);
    void enableClassBox(bool on);

    QString scheme_;
    int codeLevel_ = 0;
    QString parentCode_;
    QString deletedParent_;
};

}   // namespace qorv::rootvale
