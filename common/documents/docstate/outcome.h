#pragma once

// The answer of a document's data layer to a save, delete or change of state: done, or refused
// with the system's message, the line (from 1; 0: the header) and the layout key of the cell it
// names, and why as a value of the layer's own kind where a caller tells refusals apart. Missing:
// the document (or line) is gone by now; Already: another workstation put it in the state asked
// for first; Failed: the database failed, everything rolled back, the message the failure's. The entry form turns it into its DocumentResult (outcomeAnswer(),
// common/forms/docform/outcome_answer.h). Header only.
//
//   enum class OrderRefusal { Other, NoFirm };
//   using OrderOutcome = qorv::Outcome<OrderRefusal>;
//   if (order.firm.isEmpty()) return {OrderOutcome::Refused, noFirmText, 0, {}, OrderRefusal::NoFirm};
//   if (head.isEmpty()) return {OrderOutcome::Missing, goneText};
//   return {};   // done

#include <QString>

namespace qorv {

// The kind of an outcome whose callers tell no refusal apart.
enum class NoRefusalKind { None };

template <class Why = NoRefusalKind> struct Outcome
{
    enum Kind { Done, Refused, Missing, Already, Failed } kind = Done;
    QString message {};
    int line = 0;        // the refused line, from 1; 0: the header
    QString column {};   // the layout key of the refused cell; empty: none
    Why why {};
    bool ok() const { return kind == Done; }
};

}   // namespace qorv
