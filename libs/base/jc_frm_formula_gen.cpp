/*
 * Joins a formula editor to two pick lists and checks the text before handing it back. The
 * constructor builds the widgets, connects their signals and then loads the formula, the functions
 * and the tree of the first item kind. From then on the signals drive the work: picks change
 * txtFormula, and a choice in Combo1 rebuilds Tree_List through ConSult_List and fill_tv. Tree
 * nodes carry a key with a one-letter prefix, which fill_tv writes and insertNodeCode strips.
 * Cancelling leaves the frame's formulaText as it was, since confirm() alone writes it.
 */
#include "libs/base/jc_frm_formula_gen.h"

#include "common/forms/controls/dialog_keys.h"
#include "common/forms/frame/library_frame.h"
#include "common/documents/accountset/formula.h"
#include "libs/base/formula/formula_gen_store.h"
#include "platform/compat/twips.h"
#include "platform/db/db_error.h"
#include "platform/dialogs/dialogs.h"
#include "platform/db/record_set.h"

#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTextCursor>
#include <QTreeWidget>
#include <QVBoxLayout>

#include <QHash>
#include <QMap>

namespace qorv::rootvale {

namespace {

// Holds FnAlias on function rows and the prefixed key on tree nodes. Both are stored on column 0,
// which is where nodeKey reads.
constexpr int kKeyRole = Qt::UserRole;

// Function list columns: FnAlias in column 1, FnNote 2, FnComment 3, FnExample 4.
enum FnColumn { ColCode = 0, ColAlias = 1, ColNote = 2, ColComment = 3, ColExample = 4 };

// A tree that cannot be built as the rows say.
struct TreeError
{ };

QLabel* caption(const QString& text, QWidget* parent) { return new QLabel(text, parent); }

}   // namespace

const QStringList& JC_FrmFormulaGen::itemKinds()
{
    // The position in this list is the kind number that ConSult_List passes to formulaItems, so
    // moving an entry would pair its caption with another kind's rows.
    static const QStringList kinds = {
        QStringLiteral("物料分类"), QStringLiteral("物料编码"), QStringLiteral("科目编码"), QStringLiteral("来源部门"),
        QStringLiteral("核算对象"), QStringLiteral("费用要素"), QStringLiteral("辅助项目"), QStringLiteral("生产报表"),
        QStringLiteral("分析报表"), QStringLiteral("现金流量"), QStringLiteral("杜邦指标")};
    return kinds;
}

JC_FrmFormulaGen::JC_FrmFormulaGen(LibraryFrame& frame, QWidget* parent) : QDialog(parent), frame_(frame)
{
    setObjectName(QStringLiteral("JC_FrmFormulaGen"));
    setWindowTitle(QStringLiteral("公式定义"));

    auto* top = new QVBoxLayout(this);
    auto* upper = new QGridLayout;
    upper->addWidget(caption(QStringLiteral("函数说明:"), this), 0, 0);
    upper->addWidget(caption(QStringLiteral("公式内容:"), this), 0, 1);
    txtDescribe = new QPlainTextEdit(this);
    txtDescribe->setObjectName(QStringLiteral("txtDescribe"));
    txtDescribe->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    txtFormula = new QPlainTextEdit(this);
    txtFormula->setObjectName(QStringLiteral("txtFormula"));
    txtFormula->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    upper->addWidget(txtDescribe, 1, 0);
    upper->addWidget(txtFormula, 1, 1);
    top->addLayout(upper, 2);

    auto* frameBox = new QGroupBox(QStringLiteral("公式参照"), this);
    auto* lower = new QGridLayout(frameBox);
    lower->addWidget(caption(QStringLiteral("函数选择:"), frameBox), 0, 0);
    auto* kindRow = new QHBoxLayout;
    kindRow->addWidget(caption(QStringLiteral("项目选择:"), frameBox));
    Combo1 = new QComboBox(frameBox);
    Combo1->setObjectName(QStringLiteral("Combo1"));
    kindRow->addWidget(Combo1, 1);
    lower->addLayout(kindRow, 0, 1);

    lstFormulaList = new QTreeWidget(frameBox);
    lstFormulaList->setObjectName(QStringLiteral("lstFormulaList"));
    lstFormulaList->setRootIsDecorated(false);
    lstFormulaList->setAllColumnsShowFocus(true);
    lower->addWidget(lstFormulaList, 1, 0);
    Tree_List = new QTreeWidget(frameBox);
    Tree_List->setObjectName(QStringLiteral("Tree_List"));
    Tree_List->setHeaderHidden(true);
    lower->addWidget(Tree_List, 1, 1);
    lower->setColumnStretch(0, 3);
    lower->setColumnStretch(1, 2);
    top->addWidget(frameBox, 3);

    // 公式确认 checks the formula first; 取消 rejects the dialog.
    OkCancelRowOptions options = selfConnectedKeys(QStringLiteral("OKButton"), QStringLiteral("CancelButton"));
    options.okCaption = QStringLiteral("公式确认");
    options.cancelCaption = QStringLiteral("取消");
    options.cancelRejects = true;
    const OkCancelKeys keys = addOkCancelRow(*this, *top, options);
    OKButton = keys.ok;
    CancelButton = keys.cancel;
    resize(twipsToPixels(10500), twipsToPixels(7800));

    connect(lstFormulaList, &QTreeWidget::itemClicked, this, [this] { showExplanation(); });
    // Covers moves by keyboard and by code. The click connection is still needed, because clicking
    // the row that is already current changes no current item.
    connect(lstFormulaList, &QTreeWidget::currentItemChanged, this, [this] { showExplanation(); });
    connect(lstFormulaList, &QTreeWidget::itemDoubleClicked, this, [this] { takeExample(); });
    connect(Tree_List, &QTreeWidget::itemDoubleClicked, this, [this](QTreeWidgetItem* item) { insertNodeCode(item); });
    // activated fires for the user's choices, not for setCurrentIndex, so the constructor has to
    // call ConSult_List(0) itself. Picking the same kind again reads its rows afresh.
    connect(Combo1, &QComboBox::activated, this, [this](int index) { ConSult_List(index); });
    connect(OKButton, &QPushButton::clicked, this, [this] { confirm(); });

    // Load: the list columns, the formula handed over, the functions, the
    // kinds with the first one's tree.
    lstFormulaList->setColumnCount(5);
    lstFormulaList->setHeaderLabels({QStringLiteral("code"), QStringLiteral("函数名称"), QStringLiteral("描述"),
                                     QStringLiteral("注释"), QStringLiteral("函数示例")});
    lstFormulaList->setColumnWidth(ColAlias, twipsToPixels(1800));
    lstFormulaList->setColumnWidth(ColNote, twipsToPixels(5000));
    // The hidden columns still do work: showExplanation reads ColComment and takeExample reads
    // ColExample from the current row.
    for (const int hidden : {int(ColCode), int(ColComment), int(ColExample)})
        lstFormulaList->setColumnHidden(hidden, true);
    txtFormula->setPlainText(frame_.handOver().formulaText);
    txtFormula->moveCursor(QTextCursor::End);
    FillListBox();
    Combo1->addItems(itemKinds());
    Combo1->setCurrentIndex(0);
    ConSult_List(0);
    txtFormula->setFocus();
}

QString JC_FrmFormulaGen::nodeKey(const QTreeWidgetItem* item)
{
    return item ? item->data(0, kKeyRole).toString() : QString();
}

// A database error is reported and leaves the list and the explanation empty; the dialog stays
// usable, and a formula can still be typed by hand.
void JC_FrmFormulaGen::FillListBox()
{
    lstFormulaList->clear();
    txtDescribe->clear();
    RecordSet rows;
    try {
        rows = userFunctionNotes(frame_.connection());
    } catch (const DbError& e) {
        frame_.ShowMsg(e.text(), kMsgOk, kIconWarning, this);
        return;
    }
    for (const Row r : rows) {
        auto* item = new QTreeWidgetItem(lstFormulaList);
        const QString alias = r.string("FnAlias").trimmed();
        item->setData(0, kKeyRole, alias);
        item->setText(ColAlias, alias);
        item->setText(ColNote, r.string("FnNote").trimmed());
        item->setText(ColComment, r.string("FnComment").trimmed());
        item->setText(ColExample, r.string("FnExample").trimmed());
    }
    if (lstFormulaList->topLevelItemCount() > 0) {
        lstFormulaList->setCurrentItem(lstFormulaList->topLevelItem(0));
        showExplanation();
    }
}

void JC_FrmFormulaGen::showExplanation()
{
    // With no current row the explanation shown last stays in place.
    if (QTreeWidgetItem* item = lstFormulaList->currentItem())
        txtDescribe->setPlainText(item->text(ColComment));
}

void JC_FrmFormulaGen::takeExample()
{
    if (QTreeWidgetItem* item = lstFormulaList->currentItem()) {
        // Replaces the whole formula, unlike insertNodeCode, which inserts at the cursor.
        // setPlainText also resets the editor's undo history.
        txtFormula->setPlainText(item->text(ColExample));
        txtFormula->moveCursor(QTextCursor::End);
    }
}

// The code comes from the stored key, not from the visible text: a node reading "(0101)name" has
// the key "p0101" and inserts 0101 at the cursor.
void JC_FrmFormulaGen::insertNodeCode(QTreeWidgetItem* item)
{
    if (!item)
        return;
    // The key without its first letter: the code ("" for the root, which
    // still replaces the selected text).
    txtFormula->insertPlainText(nodeKey(item).mid(1));
    // The double click left the focus in the tree; returning it lets the user go on typing behind
    // the inserted code.
    txtFormula->setFocus();
}

void JC_FrmFormulaGen::ConSult_List(int kind)
{
    // An index outside the list leaves the present tree untouched.
    if (kind < 0 || kind >= itemKinds().size())
        return;
    const QString name = itemKinds().at(kind);
    RecordSet rows;
    try {
        rows = formulaItems(frame_.connection(), kind);
    } catch (const DbError& e) {
        // A kind whose table cannot be read shows its root alone.
        fill_tv(Tree_List, RecordSet(), QStringLiteral("A"), QStringLiteral("B"), name);
        frame_.ShowMsg(e.text(), kMsgOk, kIconWarning, this);
        return;
    }
    // Whatever the kind, the rows are expected to carry the code in column A, the name in column B
    // and the depth in CodeLevel.
    fill_tv(Tree_List, rows, QStringLiteral("A"), QStringLiteral("B"), name);
}

// Nests the rows in one pass, so their order matters: a parent has to come before its children.
// Levels 1, 2, 2, 1 give a first node with two children, then a second node beside it under the
// root.
void JC_FrmFormulaGen::fill_tv(QTreeWidget* tree, const RecordSet& rows, const QString& codeColumn,
                               const QString& nameColumn, const QString& caption)
{
    tree->clear();
    auto* root = new QTreeWidgetItem(tree);
    root->setText(0, caption);
    root->setData(0, kKeyRole, QStringLiteral("r"));
    QHash<QString, QTreeWidgetItem*> byKey;
    QMap<int, QTreeWidgetItem*> lastOfLevel;   // the node last placed at each level
    bool first = true;
    try {
        for (const Row r : rows) {
            const QString code = r.string(codeColumn).trimmed();
            const int level = int(r.value("CodeLevel").toDouble());
            const QString key = QStringLiteral("p") + code;
            // A repeated code ends the build at that row.
            if (byKey.contains(key))
                throw TreeError {};
            QTreeWidgetItem* parent = nullptr;
            // Level 0 or a negative level is treated as level 1, here and again where the node is
            // recorded.
            if (level <= 1) {
                parent = root;
            } else {
                // Under the last node of the level above; with a gap in the
                // levels, under the deepest node placed above it.
                auto above = lastOfLevel.lowerBound(level);
                // lowerBound finds the first recorded level that is not above this row's, so the
                // entry before it is the parent. With levels 1 and 2 recorded, a row of level 4
                // goes under the level 2 node, and a row of level 2 under the level 1 node. No
                // entry before it means the rows began deeper than level 1.
                if (above == lastOfLevel.begin())
                    throw TreeError {};
                parent = std::prev(above).value();
            }
            auto* node = new QTreeWidgetItem(parent);
            node->setText(0, QLatin1Char('(') + code + QLatin1Char(')') + r.string(nameColumn).trimmed());
            node->setData(0, kKeyRole, key);
            byKey.insert(key, node);
            const int at = qMax(1, level);
            // Forgets this level and the deeper ones, so that later rows cannot join a finished
            // branch. After levels 1, 2, 3 a new row of level 2 leaves 1 and the new 2 recorded,
            // and a following level 3 goes under the new node.
            lastOfLevel.erase(lastOfLevel.lowerBound(at), lastOfLevel.end());
            lastOfLevel.insert(at, node);
            // The root is opened once its first child exists; without rows it stays a single
            // closed node.
            if (first && at == 1)
                root->setExpanded(true);
            first = false;
        }
    } catch (const TreeError&) {
        // Nodes placed before the faulty row stay in the tree and can still be picked.
        frame_.ShowMsg(QStringLiteral("程序出现错误"), kMsgOk, kIconWarning, this);
    }
}

// Evaluates the trimmed text for the login's accounting year and period. A database error during
// the evaluation counts as not passed, so confirm() shows the same message for it as for a syntax
// error.
bool JC_FrmFormulaGen::CheckFormula()
{
    const LoginContext& login = frame_.login();
    try {
        return EvalExpression(txtFormula->toPlainText().trimmed(), frame_.connection(), {login.AccYear, login.Period});
    } catch (const DbError&) {
        return false;
    }
}

void JC_FrmFormulaGen::confirm()
{
    // A blank formula becomes "0" before the check, so the opener receives "0" and not an empty
    // text.
    if (txtFormula->toPlainText().trimmed().isEmpty())
        txtFormula->setPlainText(QStringLiteral("0"));
    if (!CheckFormula()) {
        // A failed check keeps the dialog open with the text unchanged for correction.
        txtFormula->setFocus();
        frame_.ShowMsg(QStringLiteral("公式语法有误,请重新输入!"), kMsgOk, kIconError, this);
        return;
    }
    // Stored before accept(), so the opener finds the new text once the modal call returns. The
    // text goes back as typed, while the check saw it without its outer spaces.
    frame_.handOver().formulaText = txtFormula->toPlainText();
    accept();
}

}   // namespace qorv::rootvale
