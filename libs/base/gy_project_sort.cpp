/*
 * Builds the project-class window on MasterDataForm: classSettings gives the base form its table,
 * columns and messages, and the overrides add the tax check box and a fixed code length. That
 * length is taken from the coding scheme by ShowCodeScheme, which the constructor calls before
 * load, and checkOwnControls holds a new code to it. runKey handles the toolbar key "mlsz" itself
 * and leaves the other keys to the base. That key leads to OpenClassProjects, which hands the
 * current class to Gy_Project through the frame.
 */
#include "libs/base/gy_project_sort.h"

#include "common/forms/controls/ftextbox.h"
#include "common/forms/frame/library_frame.h"
#include "common/documents/accountset/hierarchical_code.h"
#include "common/documents/masterdata/master_data_store.h"
#include "common/forms/masterdata/base_data_settings.h"
#include "common/forms/controls/tool_keys.h"
#include "libs/base/code_schemes.h"
#include "libs/base/gy_project.h"
#include "platform/dialogs/dialogs.h"

#include <QAction>
#include <QCheckBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QShortcut>

namespace qorv::rootvale {

namespace {

MasterDataSettings classSettings()
{
    MasterDataSettings s = baseDataSettings({"Cwzz_xmmlsz", "项 目 类 别 设 置", "Gy_ProjectSort_Edit"},
                                            {"项目类别编码重复!", "项目类别名称重复!"});
    s.recordTips = false;
    s.useTable(QStringLiteral("Gy_ProjectSort"), QStringLiteral("PrjSortCode"), QStringLiteral("PrjSortName"));
    s.listColumns = {{"001", "PrjSortCode"}, {"002", "PrjSortName"}, {"003", "Remark"}};
    // Box 0 has to stay the code, since checkOwnControls measures card.text(0).
    s.cardFields = {{0, "PrjSortCode"}, {1, "PrjSortName"}, {2, "Remark"}};
    s.deleteQuestion = QStringLiteral("请确认是否删除此项目类别?");
    return s;
}

}   // namespace

Gy_ProjectSort::Gy_ProjectSort(LibraryFrame& frame, QWidget* parent) : MasterDataForm(frame, classSettings(), parent)
{
    setWindowTitle(QStringLiteral("项目类别设置"));
    listFrame->setTitle(QStringLiteral("项目类别列表"));
    addKey(QStringLiteral("mlsz"), QStringLiteral("项目"), QString(), QStringLiteral("sx"));
    ownKeys_ << QStringLiteral("mlsz");

    // The tax mark is a check box and has no entry in cardFields, so prepareCard,
    // fillCardFromRecord and writtenValues carry it.
    CheckIsTax = onCard(new QCheckBox(QStringLiteral("计税标识"), cardArea), "CheckIsTax", 4800, 960, 1500);
    placeOnCard(new QLabel(QStringLiteral("编码方案:"), cardArea), 4800, 600, 900);
    Lbl_codescheme = onCard(new QLabel(cardArea), "Lbl_codescheme", 5640, 600, 2400);

    // Ctrl+A adds as "zj" does: the right first, then only while "zj" is usable.
    auto* ctrlA = new QShortcut(QKeySequence(Qt::CTRL | Qt::Key_A), this);
    ctrlA->setContext(Qt::WindowShortcut);
    connect(ctrlA, &QShortcut::activated, this, [this] {
        guarded([this] {
            if (!this->frame().CheckFunctionRight(settings().editRightKey, this->frame().login().OperatorCode, 1, true,
                                                  true))
                return;
            if (keyActs(key(QStringLiteral("zj"))))
                BeginAdd();
        });
    });

    // Needs Lbl_codescheme, which it writes to, so it comes after the label is made.
    ShowCodeScheme();
    load();
}

void Gy_ProjectSort::ShowCodeScheme()
{
    const QString stars = schemeStars(RequireCodeScheme(db(), QStringLiteral("cwzz_item")));
    Lbl_codescheme->setText(stars);
    // The stars before the first blank, or all of them with one level.
    const qsizetype blank = stars.indexOf(QLatin1Char(' '));
    // With "** ***" the blank is at index 2 and the length is 2; with "***" there is no blank and
    // the length is 3.
    codeLength_ = int(blank < 0 ? stars.size() : blank);
}

bool Gy_ProjectSort::checkOwnControls()
{
    // A stored code is not measured, so the length rule does not stop a change to an existing
    // class.
    if (editMode() != Add)
        return true;
    // The code as typed: blanks around it count.
    if (card.text(0).size() == codeLength_)
        return true;
    message(QStringLiteral("项目类别编码长度应为%1!").arg(codeLength_), 1);
    if (card.hasBox(0))
        card.box(0)->textField()->setFocus();
    return false;
}

void Gy_ProjectSort::prepareCard(int mode)
{
    if (mode == Add)
        CheckIsTax->setChecked(false);
}

void Gy_ProjectSort::fillCardFromRecord(const Row& record)
{
    MasterDataForm::fillCardFromRecord(record);
    // Any value other than zero ticks the box; writtenValues then stores it as 1.
    CheckIsTax->setChecked(record.toInt("istax") != 0);
}

void Gy_ProjectSort::writtenValues(bool adding, QVector<QPair<QString, QVariant>>& values)
{
    MasterDataForm::writtenValues(adding, values);
    values.append({QStringLiteral("istax"), CheckIsTax->isChecked() ? 1 : 0});
}

void Gy_ProjectSort::runKey(const QString& key)
{
    if (key == QLatin1String("mlsz"))
        OpenClassProjects();
    else
        MasterDataForm::runKey(key);
}

void Gy_ProjectSort::OpenClassProjects()
{
    if (!isDataRow(CzxsGrid.row()))
        return;
    // The list may be older than the table, so the row is read again and a class deleted meanwhile
    // is reported instead of opened.
    const RecordSet rs = readRecord(db(), settings().recordSql, currentCode());
    if (rs.isEmpty()) {
        message(QStringLiteral("该项目类别已被其他人删除,请刷新数据!"), 4);
        return;
    }
    // The project window shows the projects with this class as its own.
    frame().handOver().seed = rs.first().string("PrjSortCode").trimmed();
    // The seed is set before the window is built because Gy_Project takes its class from the
    // hand-over. Only a LayoutError is turned into a message here; other errors go on to the
    // caller.
    try {
        Gy_Project projects(frame(), this);
        execModal(projects);
    } catch (const LayoutError& e) {
        message(e.text(), 1);   // the project window's layout rows are missing
    }
}

}   // namespace qorv::rootvale
