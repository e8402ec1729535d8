-- The triggers of one lines' table of the audited kinds (audited_document_guards.sql): after each
-- statement that inserts, updates or deletes lines, one a kind of write (a trigger with transition
-- tables has one event); the header table, its key, the lines' column of it and the kinds are
-- their arguments. A statement of an owner's function passes (xt_guard.outside_owner()).
DO $$
BEGIN
    IF to_regclass({{lines_name}}) IS NOT NULL AND to_regclass({{header_name}}) IS NOT NULL THEN
        CREATE TRIGGER xt_audited_kind_insert
            AFTER INSERT ON {{lines}}
            REFERENCING NEW TABLE AS made
            FOR EACH STATEMENT
            WHEN (xt_guard.outside_owner())
            EXECUTE FUNCTION xt_guard.audited_kind_lines({{lines_name}}, {{header_name}}, {{key}}, {{line_key}}, {{kinds}});
        CREATE TRIGGER xt_audited_kind_update
            AFTER UPDATE ON {{lines}}
            REFERENCING OLD TABLE AS gone NEW TABLE AS made
            FOR EACH STATEMENT
            WHEN (xt_guard.outside_owner())
            EXECUTE FUNCTION xt_guard.audited_kind_lines({{lines_name}}, {{header_name}}, {{key}}, {{line_key}}, {{kinds}});
        CREATE TRIGGER xt_audited_kind_delete
            AFTER DELETE ON {{lines}}
            REFERENCING OLD TABLE AS gone
            FOR EACH STATEMENT
            WHEN (xt_guard.outside_owner())
            EXECUTE FUNCTION xt_guard.audited_kind_lines({{lines_name}}, {{header_name}}, {{key}}, {{line_key}}, {{kinds}});
    END IF;
END
$$;
