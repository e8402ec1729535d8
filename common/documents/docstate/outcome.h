#pragma once

// The answer of a document's data layer to a save, delete or change of state: done, or refused
// with the system's message, the line (from 1; 0: the header) and the layout key of the cell it
// names, and why as a value of the layer's own kind where a caller tells refusals apart. Missing:
// the document (or line) is gone by now; Already: another workstation put it in the state asked
// for first; Failed: the database failed, everything rolled back, the message the failure's. A
// refusal of the stored state as it is now (another workstation changed it since the window
// showed it) says so by `shows`. The entry form turns it into its DocumentResult (outcomeAnswer(),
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

// What a refusal leaves on the window: the document as the clerk typed it, or the stored one
// again.
enum class RefusalShows { Typed, Stored };

// The icon an answer is said with where the layer chooses it: the error's, the warning's (done,
// or not, but the operator has something to set right), or the information's (a refusal of what
// may not be done now, a notice of what another workstation did). The window turns it into its
// message box's icon (msgIcon(), common/forms/frame/outcome_icon.h).
enum class OutcomeIcon { Error, Warning, Information };

template <class Why = NoRefusalKind> struct Outcome
{
    enum Kind { Done, Refused, Missing, Already, Failed } kind = Done;
    QString message {};
    int line = 0;        // the refused line, from 1; 0: the header
    QString column {};   // the layout key of the refused cell; empty: none
    Why why {};
    RefusalShows shows = RefusalShows::Typed;   // of a refusal (Refused)
    bool ok() const { return kind == Done; }
    // The window shows the document again as stored (Missing: moves on from it): another
    // workstation was first, or the stored state refused.
    bool showsStored() const
    {
        return kind == Missing || kind == Already || (kind == Refused && shows == RefusalShows::Stored);
    }
};

}   // namespace qorv
