-- The trigger of one header table of the audited kinds (audited_document_guards.sql): every
-- insert, update and delete of a row, the function finding whether the row is audited before or
-- after; the kinds the table keeps are its argument. A statement of an owner's function passes
-- (xt_guard.outside_owner()).
SELECT xt_create_trigger({{header}}, 'xt_audited_kind', 'BEFORE INSERT OR UPDATE OR DELETE', $t$
    FOR EACH ROW
    WHEN (xt_guard.outside_owner())
    EXECUTE FUNCTION xt_guard.audited_kind_header({{kinds}})
$t$);
