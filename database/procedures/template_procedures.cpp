/*
 * Ties the names under which procedures are called to the functions that carry them out, and
 * enters the pairs in ProcedureRegistry. The list is built when registerTemplateProcedures() first
 * runs, and later calls do nothing, so several start-up paths or threads may call it. Register
 * before the first call by name.
 */
#include "database/procedures/template_procedures.h"

#include "database/procedures/lookup_query.h"
#include "database/procedures/opening_stock_procedures.h"
#include "database/procedures/purchase_start_account.h"
#include "database/procedures/stock_posting.h"
#include "database/procedures/warehouse_period.h"
#include "platform/db/procedures.h"

#include <mutex>
#include <utility>
#include <vector>

namespace qorv {

namespace {

struct ProcedureEntry
{
    QString name;
    Procedure body;
};

// The template's procedures, one entry per procedure.
std::vector<ProcedureEntry> procedureList()
{
    // The names are the lookup keys callers write as text, so renaming one here breaks those calls
    // without a compile error.
    return {
        {QStringLiteral("KF_SP_Xthelp"), &lookupQueryProcedure},
        {QStringLiteral("Cg_Sp_StartAccount"), &purchaseStartAccountProcedure},
        {QStringLiteral("KF_SP_EndQuanNew"), &endQuanNewProcedure},
        {QStringLiteral("KF_SP_StartIntoQuan"), &startIntoQuanProcedure},
        {QStringLiteral("KF_SP_StartCheck"), &startCheckProcedure},
        {QStringLiteral("KF_SP_InitWareHouse"), &initWareHouseProcedure},
        {QStringLiteral("KF_SP_JudgeStart"), &judgeStartProcedure},
        {QStringLiteral("KF_SP_Check"), &checkProcedure},
        {QStringLiteral("KF_SP_MateCheck"), &mateCheckProcedure},
        {QStringLiteral("KF_SP_UnCheck"), &unCheckProcedure},
        {QStringLiteral("KF_SP_UnMateCheck"), &unMateCheckProcedure},
        {QStringLiteral("KF_SP_ModiWhNowQuan"), &modiWhNowQuanProcedure},
        {QStringLiteral("KF_SP_ModiNowQuan"), &modiNowQuanProcedure},
    };
}

}   // namespace

void registerTemplateProcedures()
{
    static std::once_flag once;
    std::call_once(once, [] {
        // The loop keeps the returned list alive until it ends, so the bodies can be moved out of
        // it.
        for (ProcedureEntry& p : procedureList())
            ProcedureRegistry::add(p.name, std::move(p.body));
    });
}

}   // namespace qorv
