#include "libs/warehouse/settings/issue_uses.h"

#include "common/documents/stock/input_routines.h"
#include "common/forms/controls/ftextbox.h"
#include "common/forms/masterdata/base_data_settings.h"
#include "platform/compat/twips.h"

#include <QLabel>

#include <algorithm>

namespace qorv::stockvale {

MasterDataSettings issueUseSettings()
{
    // Issue requests refer to their purpose: the table's reference refuses the delete. The
    // stock documents (the material issue) name it by code without a reference: probed.
    MasterDataSettings s = baseDataSettings(
        {"KF_GetMaterial", "领料用途设置", "Kf_GetMaterial_Edit"},
        {"领料用途编码重复!", "领料用途名称重复!", "该领料用途已经被使用,不能删除!", "出现未知情况,该编码不能被删除!"});
    s.recordTips = false;
    s.lastTabIndex = 2;
    s.shape = {.width = 9375, .height = 6465};
    s.useTable(QStringLiteral("KF_IssueUse"), QStringLiteral("IssueUse"), QStringLiteral("IssueUseName"));
    s.listColumns = {{"001", "IssueUse"}, {"002", "IssueUseName"}};
    s.cardFields = {{0, "IssueUse"}, {1, "IssueUseName"}};
    s.inUseQueries = {QStringLiteral("SELECT 1 FROM Gy_InOutMain WHERE IssueUse = ?")};
    s.goneOnOpenMessage = QStringLiteral("该记录已经被其他人删除,请刷新当前数据!");
    s.goneAfterSaveMessage = s.goneOnOpenMessage;
    // Blanks and punctuation never reach a box.
    s.keyFilterFirst = [](qint16& key) {
        int code = key;
        BlockSymbolKey(code);
        key = qint16(code);
    };
    return s;
}

KF_FrmIssueUse::KF_FrmIssueUse(LibraryFrame& frame, QWidget* parent) : MasterDataForm(frame, issueUseSettings(), parent)
{
    labHJ->hide();   // the window shows no record count
    loadAs(QStringLiteral("KF_FrmIssueUse"), QStringLiteral("领料用途设置"), QStringLiteral("领料用途"));
    // The window keeps its two boxes where it places them, the name under the code, whatever
    // the layout rows give their places: so both fit its client area.
    struct Place
    {
        int labelLeft, labelTop, boxLeft, boxTop;
    };
    const Place places[] = {{480, 390, 1695, 330}, {480, 780, 1680, 735}};
    for (int i = 0; i < 2; ++i) {
        const Place& p = places[i];
        if (!card.hasBox(i))
            continue;
        card.box(i)->setGeometry(twipsToPixels(p.boxLeft), twipsToPixels(p.boxTop), twipsToPixels(3100),
                                 twipsToPixels(300));
        if (QLabel* label = card.label(i))
            label->move(twipsToPixels(p.labelLeft), twipsToPixels(p.labelTop));
    }
    cardArea->setMinimumHeight(std::max(cardArea->minimumHeight(), twipsToPixels(735 + 300 + 120)));
}

}   // namespace qorv::stockvale
