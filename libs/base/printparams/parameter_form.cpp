/*
 * Supplies the building blocks of the production parameter windows: ready-made form settings, a
 * form whose hidden options follow the in-use probe, and a combo that filters its keys. The
 * settings are plain values that a window completes before they are moved into the form's
 * constructor.
 */
#include "libs/base/printparams/parameter_form.h"

#include <QGroupBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLineEdit>
#include <QRadioButton>

namespace qorv::rootvale {

MasterDataSettings parameterSettings()
{
    MasterDataSettings s;
    s.checkOnLeave = false;
    return s;
}

void useClassTable(MasterDataSettings& s, const QString& table)
{
    s.useTable(table, QStringLiteral("InOutClassCode"), QStringLiteral("InOutClassName"));
    s.listColumns = {{"001", "InOutClassCode"}, {"002", "InOutClassName"}};
    s.cardFields = {{0, "InOutClassCode"}, {1, "InOutClassName"}};
    s.inUseProbe = true;
}

FlaggedParameterForm::FlaggedParameterForm(LibraryFrame& frame, MasterDataSettings settings, QWidget* parent)
    : MasterDataForm(frame, std::move(settings), parent)
{
    Frame2 = new QGroupBox(QStringLiteral("收发标志:"), cardArea);
    Frame2->setObjectName(QStringLiteral("Frame2"));
    auto* row = new QHBoxLayout(Frame2);
    Option1 = new QRadioButton(QStringLiteral("收"), Frame2);
    Option2 = new QRadioButton(QStringLiteral("发"), Frame2);
    row->addWidget(Option1);
    row->addWidget(Option2);
    Frame2->hide();
    Option1->setChecked(true);
}

void FlaggedParameterForm::showInUse(bool inUse)
{
    // A record others refer to keeps its flag.
    Option1->setEnabled(!inUse);
    Option2->setEnabled(!inUse);
}

ChoiceCombo::ChoiceCombo(const QStringList& items, QWidget* parent) : QComboBox(parent)
{
    // Editable so that showText can display a text that is not an item. This also creates the line
    // edit used below.
    setEditable(true);
    setInsertPolicy(QComboBox::NoInsert);
    addItems(items);
    // An editable combo gets a completer by default; without it nothing offers or fills in items.
    setCompleter(nullptr);
    // The line edit holds the focus in an editable combo and receives the keys first, so filtering
    // the combo alone would miss them.
    lineEdit()->installEventFilter(this);
    installEventFilter(this);
    // Adding items to an empty combo selects the first one; this undoes it.
    clearChoice();
}

void ChoiceCombo::clearChoice()
{
    setCurrentIndex(-1);
    setEditText(QString());
}

void ChoiceCombo::showText(const QString& text)
{
    const int i = findText(text);
    // For a text that is not an item the index is -1, which empties the edit line, so the text is
    // set afterwards.
    setCurrentIndex(i);
    setEditText(text);
}

bool ChoiceCombo::eventFilter(QObject* watched, QEvent* event)
{
    if (event->type() == QEvent::KeyPress) {
        auto* k = static_cast<QKeyEvent*>(event);
        if (k->key() == Qt::Key_Return || k->key() == Qt::Key_Enter) {
            focusNextChild();
            return true;
        }
        // Every typed character (Backspace too) is swallowed; Delete,
        // arrows, the list's keys and Tab (whose text is a tab character,
        // but which moves the focus on) pass.
        if (k->key() != Qt::Key_Delete && k->key() != Qt::Key_Tab && k->key() != Qt::Key_Backtab && !k->text().isEmpty()
            && !(k->modifiers() & (Qt::ControlModifier | Qt::AltModifier)))
            return true;
    }
    return QComboBox::eventFilter(watched, event);
}

}   // namespace qorv::rootvale
