-- The triggers of one lines' table of the audited kinds (audited_document_guards.sql): after each
-- statement that inserts, updates or deletes lines, one a kind of write (a trigger with transition
-- tables has one event); the header table, its key, the lines' column of it and the kinds are
-- their arguments. A statement of an owner's function passes (xt_guard.outside_owner()).
SELECT xt_create_trigger({{lines}}, 'xt_audited_kind_' || w.name, w.events,
    w.tables || $t$
    FOR EACH STATEMENT
    WHEN (xt_guard.outside_owner())
    EXECUTE FUNCTION xt_guard.audited_kind_lines({{lines}}, {{header}}, {{key}}, {{line_key}}, {{kinds}})
$t$, ARRAY[{{header}}])
FROM (VALUES ('insert', 'AFTER INSERT', 'REFERENCING NEW TABLE AS made'),
    ('update', 'AFTER UPDATE', 'REFERENCING OLD TABLE AS gone NEW TABLE AS made'),
    ('delete', 'AFTER DELETE', 'REFERENCING OLD TABLE AS gone')) AS w (name, events, tables);
