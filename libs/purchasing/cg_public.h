#pragma once

// Buyvale's public class CGPublic and its function table.
//
// The shell creates CGPublic by its class identifier for every opening of a
// purchasing function (each creation runs the library start-up) and calls
// Zxxymk with the function key. The table lists the ten keys in the order
// they are compared, the right each one checks (the entry functions check
// their "_edit" right, so the form opens only with the right to edit), the
// window that serves it and how it is shown. The windows are built with their
// subsystems; until a key has been given its window the key passes the rights
// check, logs "进入" and ends in the library's not-finished message
// "此功能有待完善!" (error icon), with no "完成" row:
//
//   qorv::buyvale::cgPublicDispatcher().setWindow("Cg_orderinput",
//       [](qorv::LibraryFrame& f) { return new Cg_OrderInput(f); });
//   qorv::buyvale::cgPublicDispatcher().setList<Cg_OrderList, Cg_OrderListQuery>("Cg_orderlist");
//
// "Cg_ordertype" has no window at all: granted, it logs "进入" and shows the
// not-finished message. A key that matches no row opens nothing and only
// writes its "完成" row.

#include "common/forms/frame/function_table.h"
#include "platform/plugins/section_library.h"

#include <QString>
#include <QVector>

namespace qorv::buyvale {

// key, rights key (the key itself when empty), the form that serves the key (empty: none), a
// list's query dialog, the show mode, and whether an entry form opens on a new document.
using qorv::FunctionRow;

// The ten keys in the order of comparison.
const QVector<FunctionRow>& functionTable();

// Buyvale's frame and the library-wide dispatcher built from functionTable().
LibraryFrame& buyvaleFrame();
SectionDispatcher& cgPublicDispatcher();

class CGPublic : public SectionLibrary
{
public:
    void Zxxymk(const QString& gnsy) override;

private:
    // The opening close of purchase invoices (1 closes, any other value
    // cancels the close). No key reaches it; the class keeps it ready for a
    // caller (see opening_close.h).
    void OpeningInvoiceClose(int action);
};

}   // namespace qorv::buyvale
