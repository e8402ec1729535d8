/*
 * Lists the process steps of one work order in a checkable tree and turns the ticked rows into a
 * pick for the caller. pickSteps drops the previous pick and runs the dialog; listSteps fills
 * m_steps and the tree together, so a row's index is also its step's index; add passes the ticked
 * indexes with m_steps to pickOutsourcingSteps and closes. m_listed keeps the number the rows were
 * read for, whatever is typed in the box later. The list kind fixed at construction shapes the
 * columns and the window and goes along with the step query.
 */
#include "common/windows/outsourcing/outsourcing_step_picker.h"

#include "common/forms/controls/window_shape.h"
#include "platform/db/connection.h"
#include "platform/dialogs/dialogs.h"

#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QToolButton>
#include <QTreeWidget>
#include <QVBoxLayout>

namespace qorv {

namespace {

const QString yes = QStringLiteral("是");

}   // namespace

OutsourcingStepPicker::OutsourcingStepPicker(Connection& conn, QWidget* parent, OutsourcingStepList list)
    : QDialog(parent), m_conn(conn), m_kind(list)
{
    const bool outsourcedOnly = list == OutsourcingStepList::OutsourcedSteps;
    setObjectName(QStringLiteral("frmWXYGDXZ"));
    setWindowTitle(QStringLiteral("外协用工单查询"));
    auto* top = new QHBoxLayout;
    top->addWidget(new QLabel(QStringLiteral("工单号"), this));
    m_number = new QLineEdit(this);
    m_number->setObjectName(QStringLiteral("Text1"));
    top->addWidget(m_number, 1);
    auto* find = new QToolButton(this);
    find->setObjectName(QStringLiteral("Command5"));
    find->setText(QStringLiteral("..."));
    // Hidden until setWorkOrderFinder supplies something for it to run.
    find->hide();
    m_find = find;
    top->addWidget(find);
    // The connections at the end of the constructor go by position in this table, so its order
    // must match them.
    const QPair<const char*, const char*> buttons[] = {
        {"Command1", "查询"}, {"Command2", "全选"}, {"Command3", "全消"}, {"Command4", "添加"}};
    QVector<QPushButton*> made;
    for (const auto& [name, caption] : buttons) {
        auto* b = new QPushButton(QString::fromUtf8(caption), this);
        b->setObjectName(QLatin1String(name));
        // A push button in a QDialog is auto-default unless told otherwise, and Enter in the
        // number box would then press one.
        b->setAutoDefault(false);
        top->addWidget(b);
        made << b;
    }
    m_list = new QTreeWidget(this);
    m_list->setObjectName(QStringLiteral("vsListView"));
    m_list->setRootIsDecorated(false);
    QStringList headings {QStringLiteral("部件名称"), QStringLiteral("工序编号"), QStringLiteral("工序名称"),
                          QStringLiteral("是否已下过外协单")};
    if (!outsourcedOnly)
        headings << QStringLiteral("是否外协");   // every step listed: which are to be given out
    m_list->setHeaderLabels(headings);
    m_list->header()->setSectionResizeMode(QHeaderView::ResizeToContents);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(top);
    layout->addWidget(m_list, 1);
    if (outsourcedOnly) {
        setWindowFlags(Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint);
        // At 15 twips to the pixel (96 dpi) this is 619 by 396 pixels.
        applyWindowShape(*this, {.width = 9285, .height = 5940, .border = WindowBorder::Fixed});
    } else {
        resize(720, 420);
    }

    connect(find, &QToolButton::clicked, this, [this] {
        // Calling an empty std::function would throw.
        if (!m_finder)
            return;
        // Picked or closed without a choice: the steps of the number the box then holds.
        if (const std::optional<QString> no = m_finder())
            setWorkOrder(*no);
        listSteps();
    });
    connect(made.at(0), &QPushButton::clicked, this, &OutsourcingStepPicker::listSteps);
    connect(made.at(1), &QPushButton::clicked, this, [this] { tickAll(true); });
    connect(made.at(2), &QPushButton::clicked, this, [this] { tickAll(false); });
    connect(made.at(3), &QPushButton::clicked, this, &OutsourcingStepPicker::add);
}

void OutsourcingStepPicker::setWorkOrderFinder(std::function<std::optional<QString>()> finder)
{
    m_finder = std::move(finder);
    // Handing over an empty finder hides the button again.
    m_find->setVisible(bool(m_finder));
}

std::optional<OutsourcingStepPick> OutsourcingStepPicker::pickSteps()
{
    // Closing without "添加" then returns nothing instead of the pick of an earlier run.
    m_result.reset();
    execModal(*this);
    return m_result;
}

// Changes the box only: the rows and m_listed stay as they were until listSteps runs.
void OutsourcingStepPicker::setWorkOrder(const QString& number) { m_number->setText(number); }

void OutsourcingStepPicker::listSteps()
{
    m_list->clear();
    m_listed = m_number->text().trimmed();
    m_steps = outsourcingStepsOf(m_conn, m_listed, m_kind);
    for (const OutsourcingStep& s : m_steps) {
        // Same order as the headings set in the constructor; the fifth text below goes with the
        // fifth heading and depends on the same list kind.
        QStringList texts {s.bjname, s.jgsx, s.gxmc, s.givenOut ? yes : QString()};
        if (m_kind == OutsourcingStepList::EveryStep)
            texts << (s.outsourced ? yes : QString());
        auto* item = new QTreeWidgetItem(m_list, texts);
        item->setFlags(item->flags() | Qt::ItemIsUserCheckable);
        // The tick box is drawn only once an item has a check state.
        item->setCheckState(0, Qt::Unchecked);
    }
}

void OutsourcingStepPicker::tickAll(bool on)
{
    for (int i = 0; i < m_list->topLevelItemCount(); ++i)
        tick(i, on);
}

void OutsourcingStepPicker::tick(int row, bool on)
{
    // topLevelItem gives null for a row out of range, which is then ignored.
    if (QTreeWidgetItem* item = m_list->topLevelItem(row))
        item->setCheckState(0, on ? Qt::Checked : Qt::Unchecked);
}

int OutsourcingStepPicker::rowCount() const { return m_list->topLevelItemCount(); }

QString OutsourcingStepPicker::cell(int row, int column) const
{
    const QTreeWidgetItem* item = m_list->topLevelItem(row);
    return item ? item->text(column) : QString();
}

void OutsourcingStepPicker::add()
{
    // With rows 0 and 2 of three ticked this holds {0, 2}, which are also the positions in
    // m_steps. m_listed is empty until a non-blank number has been listed; the box's text stands
    // in for it then.
    QVector<int> ticked;
    for (int i = 0; i < m_list->topLevelItemCount(); ++i)
        if (m_list->topLevelItem(i)->checkState(0) == Qt::Checked)
            ticked << i;
    // The steps listed are those of the number they were listed for.
    m_result = pickOutsourcingSteps(m_conn, m_listed.isEmpty() ? m_number->text() : m_listed, m_steps, ticked);
    accept();
}

}   // namespace qorv
