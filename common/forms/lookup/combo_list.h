#pragma once
// Drop-down lists filled from xt_combolist.
//
//   fillComboList(conn, ui->TestMode, "Gy_TestMode", "弱检验");
//   fillComboList(conn, ui->Operator, "Gy_Operator", "", 1);   // blank first, chosen: " "

#include <QString>
#include <QStringList>

class QComboBox;

namespace qorv {

class Connection;
class FCombo;

struct ComboFill
{
    QStringList items;
    int chosen = -1;   // the item that becomes the text, -1: leave the text
};

// The items of list `comboCode` (trimmed) in item_index order, trimmed, with
// a first blank item `blankItem` when blankFirst is 1. The chosen item is the
// last one whose trimmed text equals the default as given (not trimmed: " 免检"
// matches nothing), else the first item.
// Throws DbError when the list cannot be read.
ComboFill readComboList(Connection& conn, const QString& comboCode, const QString& defaultText, int blankFirst,
                        const QString& blankItem = QStringLiteral(" "));

// The same with each item read as its trimmed item_index, "-" and its trimmed item_content
// (lists whose items are chosen by the code in front, such as the settlement types).
ComboFill readIndexedComboList(Connection& conn, const QString& comboCode, const QString& defaultText, int blankFirst,
                               const QString& blankItem = QStringLiteral(" "));

// The same choice over items read from elsewhere (the names of a table, in
// their order): a blank item `blankItem` first when blankFirst is 1.
ComboFill comboFill(const QStringList& items, const QString& defaultText, int blankFirst,
                    const QString& blankItem = QStringLiteral(" "));
// Puts a fill into the combo: its list, and its text as the fill chose.
void applyComboFill(QComboBox* combo, const ComboFill& fill);
// Refills the combo's list and sets its text as readComboList chose; an
// empty list leaves the text alone. The query runs before the list is
// cleared, so a failed read (DbError) leaves the combo as it was. Returns
// "" as the routine always did. (Ordervale passes blankItem "".)
QString fillComboList(Connection& conn, QComboBox* combo, const QString& comboCode, const QString& defaultText,
                      int blankFirst = 0, const QString& blankItem = QStringLiteral(" "));
QString fillComboList(Connection& conn, FCombo* combo, const QString& comboCode, const QString& defaultText,
                      int blankFirst = 0, const QString& blankItem = QStringLiteral(" "));

}   // namespace qorv
