-- The trigger of one header table of the audited kinds (audited_document_guards.sql): every
-- insert, update and delete of a row, the function finding whether the row is audited before or
-- after; the kinds the table keeps are its argument.
DO $$
BEGIN
    IF to_regclass({{header_name}}) IS NOT NULL THEN
        CREATE TRIGGER xt_audited_kind
            BEFORE INSERT OR UPDATE OR DELETE ON {{header}}
            FOR EACH ROW
            EXECUTE FUNCTION xt_guard.audited_kind_header({{kinds}});
    END IF;
END
$$;
