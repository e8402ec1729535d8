/*
 * Turns a stored list into a ComboFill (items plus the index of the chosen one) and puts that into
 * a widget. The readers fetch the items and hand them to comboFill, which alone decides the choice
 * and touches no widget. Each fillComboList finishes reading before it clears its combo, so a read
 * that throws leaves the widget unchanged.
 */
#include "common/forms/lookup/combo_list.h"

#include "common/forms/controls/fcombo.h"
#include "common/documents/lookup/combo_items.h"
#include "platform/db/connection.h"

#include <QComboBox>

namespace qorv {

ComboFill readComboList(Connection& conn, const QString& comboCode, const QString& defaultText, int blankFirst,
                        const QString& blankItem)
{
    return comboFill(readComboItems(conn, comboCode, false), defaultText, blankFirst, blankItem);
}

ComboFill readIndexedComboList(Connection& conn, const QString& comboCode, const QString& defaultText, int blankFirst,
                               const QString& blankItem)
{
    return comboFill(readComboItems(conn, comboCode, true), defaultText, blankFirst, blankItem);
}

ComboFill comboFill(const QStringList& items, const QString& defaultText, int blankFirst, const QString& blankItem)
{
    ComboFill fill;
    // The blank item takes part in the search below: with blankFirst 1, default "" and items A, B
    // the list is " ", A, B, and index 0 is chosen because " " trims to "".
    if (blankFirst == 1)
        fill.items.append(blankItem);
    fill.items.append(items);
    // Each item is compared trimmed, the default as it is given: a default
    // with blanks around it matches no item, and the first item is chosen.
    for (int i = fill.items.size() - 1; i >= 0; --i) {
        if (fill.items.at(i).trimmed() == defaultText) {
            fill.chosen = i;
            break;
        }
    }
    // An empty list keeps chosen at -1, on which both widget fillers skip setting a text.
    if (fill.chosen < 0 && !fill.items.isEmpty())
        fill.chosen = 0;
    return fill;
}

QString fillComboList(Connection& conn, QComboBox* combo, const QString& comboCode, const QString& defaultText,
                      int blankFirst, const QString& blankItem)
{
    applyComboFill(combo, readComboList(conn, comboCode, defaultText, blankFirst, blankItem));
    return QString();
}

void applyComboFill(QComboBox* combo, const ComboFill& fill)
{
    combo->clear();
    combo->addItems(fill.items);
    if (fill.chosen >= 0) {
        combo->setCurrentIndex(fill.chosen);
        if (combo->isEditable())
            combo->setEditText(fill.items.at(fill.chosen));
    }
}

QString fillComboList(Connection& conn, FCombo* combo, const QString& comboCode, const QString& defaultText,
                      int blankFirst, const QString& blankItem)
{
    const ComboFill fill = readComboList(conn, comboCode, defaultText, blankFirst, blankItem);
    combo->Clear();
    for (const QString& item : fill.items)
        combo->AddItem(item);
    // The choice is set here as the item's own untrimmed text, not as an index.
    if (fill.chosen >= 0)
        combo->setText(fill.items.at(fill.chosen));
    return QString();
}

}   // namespace qorv
