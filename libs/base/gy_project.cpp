#include "libs/base/gy_project.h"

#include "common/forms/controls/ftextbox.h"
#include "common/forms/frame/library_frame.h"
#include "common/documents/accountset/hierarchical_code.h"
#include "common/documents/masterdata/master_data_store.h"
#include "common/forms/masterdata/base_data_settings.h"
#include "libs/base/code_schemes.h"
#include "libs/base/project/project_store.h"
#include "platform/db/record_set.h"

#include <QAbstractButton>
#include <QCheckBox>
#include <QGroupBox>
#include <QDate>
#include <QLabel>
#include <QLineEdit>

namespace qorv::rootvale {

namespace {

// The date boxes and their columns.
const struct
{
    int box;
    const char* column;
} kDateBoxes[] = {{3, "FactStartDate"}, {4, "FactEndDate"}, {5, "PlanStartDate"}, {6, "PlanEndDate"}};

const int kClassBox = 8;

MasterDataSettings projectSettings()
{
    MasterDataSettings s =
        baseDataSettings({"GY_xmmxsz", "项 目 设 置", "Gy_ProjectSort_Edit"}, {"项目编码重复!", "项目名称重复!"});
    s.recordTips = false;
    s.reportCode = QStringLiteral("Cwzz_xmmxsz");
    s.lastTabIndex = 20;
    s.listTabIndex = 35;
    s.saveTabIndex = 37;
    s.cancelTabIndex = 38;
    s.shape = {.width = 11580, .height = 8340};
    // The keys at the design's left edges, 120 twips lower than its 1200: the coding scheme's
    // labels above them at 1020 are a line of text high here, taller than the design's.
    s.cardKeyPlaces = {{8400, 1320}, {9840, 1320}};
    s.useTable(QStringLiteral("Gy_Project"), QStringLiteral("PrjCode"), QStringLiteral("PrjName"),
               QStringLiteral("GY_V_Project"));
    s.listColumns = {{"001", "PrjCode"}, {"002", "PrjName"},  {"003", "Deptname"},  {"008", "PrjSortName"},
                     {"009", "IsStop"},  {"010", "IsFinish"}, {"011", "CodeLevel"}, {"012", "EndFlag"}};
    // Department and class show the name and keep the code; a box left
    // empty stores NULL (no department, no class).
    s.cardFields = {{0, "PrjCode"},
                    {1, "PrjName"},
                    {2, "Deptname", "Deptcode", "DeptCode", true, true},
                    {7, "PrjDes"},
                    {kClassBox, "PrjSortName", "PrjSortcode", "PrjSortCode", true, true}};
    s.deleteStatements = {QStringLiteral("DELETE FROM Gy_Project WHERE PrjCode = ?"),
                          QStringLiteral("DELETE FROM cwzz_item WHERE ItemClassCode = '001' AND ItemCode = ?")};
    // A sub-project saved meanwhile by another clerk keeps its parent.
    s.inUseQueries = {QStringLiteral("SELECT 1 FROM Gy_Project WHERE ParentCode = ?")};
    s.testDeleteBeforeAsking = true;
    s.uniqueNames = false;   // names are tested within a class (checkBeforeWrite)
    s.modifyGoneQuietly = true;
    return s;
}

QString dateText(const Row& r, const char* column)
{
    const QString c = QString::fromLatin1(column);
    if (!r.hasColumn(c) || r.isNull(c))
        return QString();
    return r.date(c).toString(QStringLiteral("yyyy-MM-dd"));
}

}   // namespace

Gy_Project::Gy_Project(LibraryFrame& frame, QWidget* parent) : MasterDataForm(frame, projectSettings(), parent)
{
    setWindowTitle(QStringLiteral("项目设置"));
    listFrame->setTitle(QStringLiteral("项目列表"));

    Chk_StopFlag = onCard(new QCheckBox(QStringLiteral("停用标志"), cardArea), "Chk_StopFlag", 7560, 670, 1400);
    chk_IsFinish = onCard(new QCheckBox(QStringLiteral("完工标识"), cardArea), "chk_IsFinish", 9120, 670, 1400);
    placeOnCard(new QLabel(QStringLiteral("编码方案:"), cardArea), 7560, 1020, 1000);
    Lbl_codescheme = onCard(new QLabel(cardArea), "Lbl_codescheme", 8580, 1020, 2400);
    // The tick boxes and the shown lookup buttons take their places among the boxes.
    card.placeAt(Chk_StopFlag, 16);
    card.placeAt(chk_IsFinish, 22);
    for (const auto& [box, tabIndex] : {std::pair {2, 12}, {3, 9}, {4, 8}, {5, 7}, {6, 6}, {kClassBox, 10}})
        card.placeLookupButtonAt(box, tabIndex);
    Lab_ClassCode = new QLabel(this);
    Lab_ClassCode->hide();
    Lab_ClassName = new QLabel(this);
    Lab_ClassName->hide();

    card.codingSchemeCheck = [this](int box, const QString& text) { return box != 0 || checkCode(text); };

    ShowCodeScheme();
    // The class handed over by the class window (or whatever the library
    // last put there).
    const QString handed = frame.handOver().seed.trimmed();
    if (const auto cls = projectClass(db(), handed)) {
        Lab_ClassCode->setText(cls->first);
        Lab_ClassName->setText(cls->second);
    }
    load();
}

void Gy_Project::ShowCodeScheme()
{
    scheme_ = RequireCodeScheme(db(), QStringLiteral("cwzz_item"));
    Lbl_codescheme->setText(schemeStars(scheme_));
}

bool Gy_Project::checkCode(const QString& text)
{
    // The parent is looked for in the list; a parent added meanwhile by
    // another clerk is found after "刷新".
    const CodeCheck c = checkListedCode(text, scheme_);
    if (!c.ok) {
        if (c.noParent)
            parentCode_.clear();
        return false;
    }
    codeLevel_ = c.level;
    parentCode_ = c.parent;
    return true;
}

void Gy_Project::fillListRow(const Row& record, int row)
{
    MasterDataForm::fillListRow(record, row);
    const char* dates[][2] = {
        {"004", "FactStartDate"}, {"005", "FactEndDate"}, {"006", "PlanStartDate"}, {"007", "PlanEndDate"}};
    for (const auto& d : dates)
        setListCell(row, d[0], dateText(record, d[1]));
}

void Gy_Project::enableClassBox(bool on)
{
    if (!card.hasBox(kClassBox))
        return;
    card.box(kClassBox)->setEnabled(on);
    if (QAbstractButton* b = card.lookupButton(kClassBox))
        b->setEnabled(on);
}

void Gy_Project::prepareCard(int mode)
{
    if (mode != Add)
        return;
    Chk_StopFlag->setChecked(false);
    chk_IsFinish->setChecked(false);
    parentCode_.clear();
    for (int i = 0; i <= card.boxCount(); ++i)
        if (card.hasBox(i))
            card.box(i)->setEnabled(true);
    enableClassBox(true);
}

void Gy_Project::prepareNewCard()
{
    // The class of the project on the list's current row is the new
    // project's first guess.
    const QString code = currentCode();
    if (code.isEmpty() || !card.hasBox(kClassBox))
        return;
    const RecordSet rs = readRecord(db(), settings().recordSql, code);
    if (rs.isEmpty())
        return;
    card.setTag(kClassBox, rs.first().string("PrjSortcode").trimmed());
    card.setText(kClassBox, rs.first().string("PrjSortName").trimmed());
}

void Gy_Project::fillCardFromRecord(const Row& record)
{
    MasterDataForm::fillCardFromRecord(record);
    for (const auto& d : kDateBoxes)
        if (card.hasBox(d.box))
            card.setText(d.box, dateText(record, d.column));
    Chk_StopFlag->setChecked(record.toInt("IsStop") == 1);
    chk_IsFinish->setChecked(record.toInt("IsFinish") == 1);
    codeLevel_ = record.toInt("CodeLevel");
    // The class changes only on a first-level project without sub-projects.
    const QString code = record.string("PrjCode").trimmed();
    const bool children = projectHasLongerCodes(db(), code);
    enableClassBox(!children && codeLevel_ == 1);
}

void Gy_Project::writtenValues(bool adding, QVector<QPair<QString, QVariant>>& values)
{
    MasterDataForm::writtenValues(adding, values);
    for (const auto& d : kDateBoxes) {
        if (!card.hasBox(d.box))
            continue;
        // The box's check wrote its date as yyyy-mm-dd; empty stores NULL.
        const QDate date = QDate::fromString(card.text(d.box).trimmed(), QStringLiteral("yyyy-MM-dd"));
        values.append({QString::fromLatin1(d.column), date.isValid() ? QVariant(date) : QVariant()});
    }
    values.append({QStringLiteral("IsStop"), Chk_StopFlag->isChecked() ? 1 : 0});
    values.append({QStringLiteral("IsFinish"), chk_IsFinish->isChecked() ? 1 : 0});
    if (adding) {
        values.append({QStringLiteral("ParentCode"), parentCode_});
        values.append({QStringLiteral("CodeLevel"), codeLevel_});
        values.append({QStringLiteral("EndFlag"), 1});
        values.append({QStringLiteral("ItemClassCode"), projectItemClass()});
    }
}

bool Gy_Project::checkBeforeWrite(bool adding)
{
    // Names are unique within the class the window was opened for.
    if (!projectNameTaken(db(), Lab_ClassCode->text(), card.text(1).trimmed(),
                          adding ? std::nullopt : std::optional<QString>(card.text(0).trimmed())))
        return true;
    message(settings().nameMessage, 1);
    if (card.hasBox(1))
        card.box(1)->textField()->setFocus();
    return false;
}

void Gy_Project::writeMore(bool adding, const QString& code)
{
    writeProjectItem(db(), adding,
                     {code, card.text(1).trimmed(), Chk_StopFlag->isChecked() ? 1 : 0, parentCode_, codeLevel_});
}

bool Gy_Project::mayDelete(const QString& code)
{
    if (projectHasChildren(db(), code)) {
        message(QStringLiteral("此项目存在下级项目,不能删除!"), 1);
        return false;
    }
    // The parent whose leaf flag may come back; none when the row has gone.
    deletedParent_ = projectParent(db(), code);
    return true;
}

void Gy_Project::deleteMore(const QString& code)
{
    Q_UNUSED(code);
    const QString parent = deletedParent_;
    if (parent.isEmpty())
        return;
    restoreParentLeaf(db(), parent);
}

void Gy_Project::CancelEdit()
{
    // Every box is emptied (as a change: a later save checks them again).
    for (int i = 0; i <= card.boxCount(); ++i)
        if (card.hasBox(i)) {
            card.setChecked(i, true);
            card.box(i)->setText(QString());
        }
    SetBrowseMode();
}

}   // namespace qorv::rootvale
