#pragma once

// The conditions a list's query dialog hands to its list: a WHERE text with its
// values, and what the dialog's boxes held. Widget-free, so that data layers can
// take conditions without the dialog.

#include <QMap>
#include <QString>
#include <QStringList>
#include <QVariantList>
#include <QVector>

namespace qorv {

struct QueryConditions
{
    QString where;         // a condition on the list's rows ("" selects every row)
    QVariantList params;   // the values of its "?", in order
    // The dialog's boxes as the clerk left them (trimmed texts by box index), for what a
    // list shows of its conditions; they never enter the statement.
    QMap<int, QString> texts = {};
    // The codes behind those boxes (trimmed tags by box index) and the chosen texts of the
    // dialog's drop-down rows in their order, for a report whose statement takes them as values.
    QMap<int, QString> tags = {};
    QStringList choices = {};
    // A paged report's current page (its code); empty when the report is not paged.
    QString page = {};
    // The dialog's single tick boxes (its options' ticks, in order): ticked or not.
    QVector<bool> ticks = {};
    // The codes ticked in the dialog's warehouse list when the statement places them itself
    // (QueryWarehouseList::asValues); the condition then only empties the list when none is.
    QStringList warehouses = {};
    // The terms of the boxes that name the statement's party (ConditionRow::party) with their
    // values, also part of `where`: a statement that adds rows up applies them to the rows it
    // adds, so that a party's figures cost what the party's rows cost ("" when no such box is
    // filled).
    QString party = {};
    QVariantList partyParams = {};

    bool isEmpty() const { return where.trimmed().isEmpty(); }
};

}   // namespace qorv
