#pragma once

// Stockvale's public class CKPublic and its function table.
//
// The shell creates CKPublic by its class identifier (each opening of a
// warehouse function makes a new instance, which runs the library start-up
// with the warehouse options) and calls Zxxymk with the function key. The
// table lists the 74 keys in the order they are compared: entry forms
// (opened under the key + "_edit" and handed the open mode "1"), lists with
// their query dialogs, single windows, and keys served by no window. Some
// keys test a precondition after the rights check (initialisation state,
// the login's period, who makes material receipts). Windows are built by
// later parts of the library; until a key has its window the key passes the
// rights check and its precondition, logs "进入" and ends in the
// not-finished message.
//
//   auto& d = qorv::stockvale::ckPublicDispatcher();
//   d.setWindow("Kf_StockIn", [](qorv::LibraryFrame& f) { return new KF_FrmStockIn(f); });
//   d.setList<KF_FrmStockInList, KF_FrmStockInQuery>("Kf_StockInList");
//   // the stock-rate window, told which table it edits
//   for (const auto& r : qorv::stockvale::functionTable())
//       if (!r.stockRateCode.isEmpty())
//           d.setWindow(r.key, [c = r.stockRateCode](qorv::LibraryFrame& f) { return new KF_StockRate(f, c); });

#include "common/forms/frame/function_table.h"
#include "platform/plugins/section_library.h"

#include <QString>
#include <QVector>

namespace qorv::stockvale {

// How a key is served.
enum class Serve {
    Entry,       // a document entry form, open mode "1"
    ListQuery,   // a list shown modelessly, then its query dialog modally
    Window,      // one window, modeless
    NotBuilt,    // no window in this library: not-finished message after the check
};

// What is tested after the rights check.
enum class Precondition {
    None,
    InitNotDone,          // refused once the warehouse initialisation is finished
    InitDone,             // refused until it is finished
    LoginPeriod,          // the login must be in the first open warehouse period
    ReceiptByWarehouse,   // material receipts for settlement made by the warehouse
};

// The common row (an entry form opens on a new document) and the library's own checks.
struct FunctionRow : qorv::FunctionRow
{
    Serve serve = Serve::Window;
    Precondition precondition = Precondition::None;
    QString refusal;         // the precondition's message
    QString stockRateCode;   // KF_StockRate: "0" stock rates, "1" supplier issue rates
};

// The 74 keys in the order of comparison.
const QVector<FunctionRow>& functionTable();

// Stockvale's frame and the library-wide dispatcher built from functionTable().
LibraryFrame& stockvaleFrame();
SectionDispatcher& ckPublicDispatcher();

class CKPublic : public SectionLibrary
{
public:
    void Zxxymk(const QString& gnsy) override;
};

}   // namespace qorv::stockvale
