-- The trigger of one header table of the audited kinds (audited_document_guards.sql): every
-- insert, update and delete of a row, the function finding whether the row is audited before or
-- after; the kinds the table keeps are its argument. A statement of an owner's function passes
-- (xt_guard.outside_owner()).
DO $$
BEGIN
    IF to_regclass({{header_name}}) IS NOT NULL THEN
        CREATE TRIGGER xt_audited_kind
            BEFORE INSERT OR UPDATE OR DELETE ON {{header}}
            FOR EACH ROW
            WHEN (xt_guard.outside_owner())
            EXECUTE FUNCTION xt_guard.audited_kind_header({{kinds}});
    END IF;
END
$$;
