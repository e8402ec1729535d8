#include "database/account/stock_guards.h"

namespace qorv::account {

namespace {

QString lowerArray(const QStringList& keys)
{
    QStringList quoted;
    for (const QString& k : keys)
        quoted << QLatin1Char('\'') + k.toLower() + QLatin1Char('\'');
    return QStringLiteral("ARRAY[") + quoted.join(QStringLiteral(", ")) + QStringLiteral("]::text[]");
}

// CASE arms of a map of names to rights, as lower-case text arrays.
QString caseArms(const std::vector<std::pair<QString, QStringList>>& map)
{
    QString arms;
    for (const auto& [name, keys] : map)
        arms += QStringLiteral("WHEN '%1' THEN %2 ").arg(name, lowerArray(keys));
    return arms;
}

// The guards run on every write of the tables they guard: they ask who the login is in the
// trigger itself, rather than through the session functions (each a call with a search path of
// its own), the owner's logins first. `ownerPasses` runs `passed` (which returns) for them.
QString ownerPasses(const char* passed)
{
    return QStringLiteral("IF EXISTS (SELECT 1 FROM pg_database d WHERE d.datname = current_database() "
                          "AND pg_has_role(session_user, d.datdba, 'MEMBER')) THEN %1 END IF; ")
        .arg(QLatin1String(passed));
}

// `who` the operator of the login, any other login refused.
const char* const operatorOfLogin =
    "SELECT czybm INTO who FROM Xt_OperatorLogin WHERE RoleName = session_user::varchar; "
    "IF who IS NULL THEN RAISE EXCEPTION 'login % is no operator of this account set', session_user "
    "USING ERRCODE = '42501'; END IF; ";

}   // namespace

const std::vector<std::pair<QString, QStringList>>& stockAuditRights()
{
    static const std::vector<std::pair<QString, QStringList>> m {
        // The purchase receipt; the receipts of what a material issue bought directly.
        {QStringLiteral("1201"), {QStringLiteral("Kf_StockIn_check"), QStringLiteral("Kf_MaterialOut_check")}},
        {QStringLiteral("1202"), {QStringLiteral("Kf_ProductIn_check")}},
        // The other receipt and issue; a transfer's receipt and issue; a count's surplus and
        // shortage (posted and undone with the count's posting right).
        {QStringLiteral("1203"),
         {QStringLiteral("Kf_OtherIn_check"), QStringLiteral("Kf_DBD_check"), QStringLiteral("Kf_PDD_chalk")}},
        {QStringLiteral("1204"), {QStringLiteral("Kf_MaterialOut_check")}},
        {QStringLiteral("1205"), {QStringLiteral("Kf_SellOut_check")}},
        {QStringLiteral("1206"),
         {QStringLiteral("Kf_OtherOut_check"), QStringLiteral("Kf_DBD_check"), QStringLiteral("Kf_PDD_chalk")}},
        {QStringLiteral("1211"), {QStringLiteral("Kf_StartStockIn_check")}},
        // The material receipt; those the settlements make, and the settlement bills' list that
        // deletes them with their bill.
        {QStringLiteral("1212"),
         {QStringLiteral("Kf_MaterialIn_check"), QStringLiteral("Kf_AutoBanlance"), QStringLiteral("Kf_HandBalance"),
          QStringLiteral("Kf_BalanceMateIn"), QStringLiteral("Kf_BanlanceList")}},
        {QStringLiteral("1220"), {QStringLiteral("Kf_ConsignmentCheck")}},
    };
    return m;
}

const std::vector<std::pair<QString, QStringList>>& stockWriterRights()
{
    static const std::vector<std::pair<QString, QStringList>> m {
        // 整理现存量, and the month-end close's windows that run it.
        {QStringLiteral("rebuild"), {QStringLiteral("Kf_RepariNowQuan"), QStringLiteral("Kf_MonthCheck")}},
        // The opening stock carried into current stock at the initialisation's end.
        {QStringLiteral("opening"), {QStringLiteral("Kf_StartFinish"), QStringLiteral("Kf_StartChalk")}},
        // The undo of a count's posting takes its surplus and shortage out of stock.
        {QStringLiteral("count"), {QStringLiteral("Kf_PDD_chalk")}},
        // The correction of a quantity of current stock: the account set's administrator.
        {QStringLiteral("manager"), {}},
    };
    return m;
}

const QStringList& stockGuardStatements()
{
    static const QStringList statements = [] {
        QStringList s;
        // The marks of the transactions that may write stock: one row a server process, the
        // transaction id of its last guarded write, so a row never needs cleaning (a finished
        // transaction's id never comes again) and no two sessions write the same row. Kept
        // in a schema no operator's login may use: only the functions below write or read it.
        s << QStringLiteral("CREATE SCHEMA IF NOT EXISTS xt_guard")
          << QStringLiteral("REVOKE ALL ON SCHEMA xt_guard FROM PUBLIC")
          << QStringLiteral("CREATE UNLOGGED TABLE IF NOT EXISTS xt_guard.stock_mark "
                            "(pid integer PRIMARY KEY, txid bigint NOT NULL)");
        s << QStringLiteral(
            "CREATE OR REPLACE FUNCTION xt_guard.mark_stock_write() RETURNS void LANGUAGE sql "
            "SECURITY DEFINER SET search_path = pg_catalog, pg_temp AS $$ "
            "INSERT INTO xt_guard.stock_mark (pid, txid) VALUES (pg_backend_pid(), txid_current()) "
            "ON CONFLICT (pid) DO UPDATE SET txid = EXCLUDED.txid WHERE stock_mark.txid <> EXCLUDED.txid $$");
        // Whether the operator holds one of the rights (lower case).
        s << QStringLiteral(
            "CREATE OR REPLACE FUNCTION xt_guard.holds_right(p_who text, p_keys text[]) "
            "RETURNS boolean LANGUAGE sql STABLE SECURITY DEFINER "
            "SET search_path = public, pg_temp AS $$ "
            "SELECT EXISTS (SELECT 1 FROM Gy_Czygl c JOIN Sys_RoleFunction f ON f.RoleCode = c.RoleCode "
            "WHERE c.czybm = p_who::citext AND lower(trim(f.FunctionCode::text)) = ANY (p_keys)) $$");
        // The audit mark: set where it was empty, emptied where it was set, by an operator
        // whose role holds a right that audits the bill code; the payable amount the purchase
        // receipt's mark writes stays as the mark left it while the document is audited.
        s << QStringLiteral("CREATE OR REPLACE FUNCTION xt_guard.stock_mark_written() RETURNS trigger LANGUAGE plpgsql "
                            "SECURITY DEFINER SET search_path = public, pg_temp AS $$ "
                            "DECLARE who varchar; was text; now text; bill text; BEGIN ")
                + ownerPasses("IF TG_OP = 'DELETE' THEN RETURN OLD; END IF; RETURN NEW;")
                + QStringLiteral(
                    "IF TG_OP = 'INSERT' THEN was := ''; now := trim(coalesce(NEW.KFChecker, '')); "
                    "bill := NEW.BillCode; "
                    "ELSE was := trim(coalesce(OLD.KFChecker, '')); bill := OLD.BillCode; "
                    "now := CASE WHEN TG_OP = 'DELETE' THEN '' ELSE trim(coalesce(NEW.KFChecker, '')) END; END IF; ")
                + QLatin1String(operatorOfLogin)
                + QStringLiteral(
                      "IF TG_OP = 'UPDATE' AND ((was <> '' AND now <> '') OR NEW.BillCode IS DISTINCT FROM OLD.BillCode) "
                      "THEN RAISE EXCEPTION 'the audit mark of document % changes only by its audit or unaudit', "
                      "OLD.InOutMainID USING ERRCODE = '42501'; END IF; "
                      "IF NOT EXISTS (SELECT 1 FROM Gy_Czygl c JOIN Sys_RoleFunction f ON f.RoleCode = c.RoleCode "
                      "WHERE c.czybm = who::citext AND lower(trim(f.FunctionCode::text)) = ANY "
                      "(CASE trim(bill) %1 ELSE '{}'::text[] END)) THEN "
                      "RAISE EXCEPTION 'operator % may not audit or unaudit documents of bill code %', trim(who), "
                      "trim(bill) USING ERRCODE = '42501'; END IF; "
                      "INSERT INTO xt_guard.stock_mark (pid, txid) VALUES (pg_backend_pid(), txid_current()) "
                      "ON CONFLICT (pid) DO UPDATE SET txid = EXCLUDED.txid WHERE stock_mark.txid <> EXCLUDED.txid; "
                      "IF TG_OP = 'DELETE' THEN RETURN OLD; END IF; RETURN NEW; END $$")
                      .arg(caseArms(stockAuditRights()));
        s << QStringLiteral("DROP TRIGGER IF EXISTS xt_stock_mark ON Gy_InOutMain")
          << QStringLiteral("DROP TRIGGER IF EXISTS xt_stock_mark_new ON Gy_InOutMain")
          << QStringLiteral("DROP TRIGGER IF EXISTS xt_stock_mark_gone ON Gy_InOutMain")
          << QStringLiteral(
                 "CREATE TRIGGER xt_stock_mark BEFORE UPDATE OF KFChecker, BillCode, allMoney ON Gy_InOutMain "
                 "FOR EACH ROW WHEN (trim(coalesce(OLD.KFChecker, '')) IS DISTINCT FROM trim(coalesce(NEW.KFChecker, '')) "
                 "OR (trim(coalesce(OLD.KFChecker, '')) <> '' AND (OLD.BillCode IS DISTINCT FROM NEW.BillCode "
                 "OR OLD.allMoney IS DISTINCT FROM NEW.allMoney))) EXECUTE FUNCTION xt_guard.stock_mark_written()")
          << QStringLiteral(
                 "CREATE TRIGGER xt_stock_mark_new BEFORE INSERT ON Gy_InOutMain FOR EACH ROW "
                 "WHEN (trim(coalesce(NEW.KFChecker, '')) <> '') EXECUTE FUNCTION xt_guard.stock_mark_written()")
          << QStringLiteral(
                 "CREATE TRIGGER xt_stock_mark_gone BEFORE DELETE ON Gy_InOutMain FOR EACH ROW "
                 "WHEN (trim(coalesce(OLD.KFChecker, '')) <> '') EXECUTE FUNCTION xt_guard.stock_mark_written()");
        // Current stock and what it is rebuilt from: a statement that changed rows passes in a
        // marked transaction, or for the owner's logins.
        for (const char* t : {"made", "gone"})
            s << QStringLiteral(
                     "CREATE OR REPLACE FUNCTION xt_guard.stock_%1() RETURNS trigger LANGUAGE plpgsql "
                     "SECURITY DEFINER SET search_path = public, pg_temp AS $$ BEGIN "
                     "IF NOT EXISTS (SELECT 1 FROM %1) THEN RETURN NULL; END IF; %2"
                     "IF EXISTS (SELECT 1 FROM xt_guard.stock_mark WHERE pid = pg_backend_pid() "
                     "AND txid = txid_current()) THEN RETURN NULL; END IF; "
                     "RAISE EXCEPTION '% is written only by an audit, an unaudit or a stock writer', TG_TABLE_NAME "
                     "USING ERRCODE = '42501'; END $$")
                     .arg(QLatin1String(t), ownerPasses("RETURN NULL;"));
        for (const char* table : {"Kf_NowQuan", "Kf_NowQuanMove", "Kf_NowQuanAdjust"}) {
            const QString name = QString::fromLatin1(table);
            for (const char* event : {"INSERT", "UPDATE", "DELETE"}) {
                const QString e = QString::fromLatin1(event);
                const bool gone = e == QLatin1String("DELETE");
                const QString trigger = QStringLiteral("xt_stock_") + e.toLower();
                s << QStringLiteral("DROP TRIGGER IF EXISTS %1 ON %2").arg(trigger, name)
                  << QStringLiteral("CREATE TRIGGER %1 AFTER %2 ON %3 REFERENCING %4 TABLE AS %5 FOR EACH STATEMENT "
                                    "EXECUTE FUNCTION xt_guard.stock_%5()")
                         .arg(trigger, e, name, gone ? QStringLiteral("OLD") : QStringLiteral("NEW"),
                              gone ? QStringLiteral("gone") : QStringLiteral("made"));
            }
        }
        // A writer of stock outside a document's mark (claimStockWrite()): the server checks its
        // right and marks the transaction.
        s << QStringLiteral(
                 "CREATE OR REPLACE FUNCTION xt_stock_writer(p_writer text) RETURNS void LANGUAGE plpgsql "
                 "SECURITY DEFINER SET search_path = public, pg_temp AS $$ DECLARE who varchar; keys text[]; BEGIN "
                 "who := xt_calling_operator(); "
                 "IF who IS NOT NULL THEN "
                 "  keys := CASE p_writer %1 END; "
                 "  IF keys IS NULL OR (p_writer = 'manager' AND NOT EXISTS (SELECT 1 FROM Gy_Czygl "
                 "  WHERE czybm = who::citext AND ManagerFlag = 1)) "
                 "  OR (p_writer <> 'manager' AND NOT xt_guard.holds_right(who, keys)) THEN "
                 "  RAISE EXCEPTION 'operator % may not write stock as %', trim(who), p_writer USING ERRCODE = '42501'; "
                 "  END IF; "
                 "  PERFORM xt_guard.mark_stock_write(); END IF; END $$")
                 .arg(caseArms(stockWriterRights()));
        // The count's freeze of its warehouse: set by the activation of a count of it, cleared
        // by a count's posting, undo or delete.
        s << QStringLiteral(
            "CREATE OR REPLACE FUNCTION xt_guard.freeze_written() RETURNS trigger LANGUAGE plpgsql "
            "SECURITY DEFINER SET search_path = public, pg_temp AS $$ DECLARE who varchar; BEGIN "
            "who := xt_calling_operator(); "
            "IF who IS NULL THEN RETURN NEW; END IF; "
            "IF coalesce(NEW.FreezeFlag, 0) <> 0 THEN "
            "  IF TG_OP = 'UPDATE' AND coalesce(OLD.FreezeFlag, 0) <> 0 THEN RETURN NEW; END IF; "
            "  IF TG_OP = 'INSERT' OR NOT xt_guard.holds_right(who, ARRAY['kf_pdd_edit']) "
            "  OR NOT EXISTS (SELECT 1 FROM Kf_InventoryMain WHERE WhCode = NEW.WhCode AND coalesce(actstate, 0) <> 0 "
            "  AND trim(coalesce(ChalkitupMan, '')) = '') THEN "
            "  RAISE EXCEPTION 'the freeze of warehouse % is set only by the activation of its count', "
            "  trim(NEW.WhCode) USING ERRCODE = '42501'; END IF; "
            "ELSIF NOT xt_guard.holds_right(who, ARRAY['kf_pdd_edit', 'kf_pdd_chalk']) THEN "
            "  RAISE EXCEPTION 'the freeze of warehouse % is cleared only by its count', trim(NEW.WhCode) "
            "  USING ERRCODE = '42501'; END IF; "
            "RETURN NEW; END $$");
        s << QStringLiteral("DROP TRIGGER IF EXISTS xt_freeze ON Gy_Warehouse")
          << QStringLiteral("DROP TRIGGER IF EXISTS xt_freeze_new ON Gy_Warehouse")
          << QStringLiteral("CREATE TRIGGER xt_freeze BEFORE UPDATE OF FreezeFlag ON Gy_Warehouse FOR EACH ROW "
                            "WHEN (coalesce(OLD.FreezeFlag, 0) IS DISTINCT FROM coalesce(NEW.FreezeFlag, 0)) "
                            "EXECUTE FUNCTION xt_guard.freeze_written()")
          << QStringLiteral("CREATE TRIGGER xt_freeze_new BEFORE INSERT ON Gy_Warehouse FOR EACH ROW "
                            "WHEN (coalesce(NEW.FreezeFlag, 0) <> 0) EXECUTE FUNCTION xt_guard.freeze_written()");
        // Only the functions run these; the writer's right is the server's to check.
        s << QStringLiteral("REVOKE ALL ON ALL FUNCTIONS IN SCHEMA xt_guard FROM PUBLIC");
        return s;
    }();
    return statements;
}

}   // namespace qorv::account
