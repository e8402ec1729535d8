-- The company window's row of KeepSystem_DataBases for the operators' own logins, made on the
-- system database by its owner. Each function passes the owner's logins, and an operator's login
-- for the account set its role is marked for ('qorv-operator:' and the account set's physical
-- database name, after the installation's prefix); any other caller is refused.

-- Read: the row of one number, for an operator of that row's account set.
CREATE OR REPLACE FUNCTION xt_company_account_set(p_number text)
    RETURNS TABLE (o_CoName text, o_Address text, o_Phone text, o_Fax text, o_PostCode text, o_Http text,
        o_Email text, o_Remark text, o_TaxCode text, o_Frdb text, o_DataBasesName text)
    LANGUAGE plpgsql
    SECURITY DEFINER
    SET search_path = public, pg_temp
AS $f$
DECLARE
    d RECORD;
BEGIN
    SELECT *
    INTO d
    FROM KeepSystem_DataBases
    WHERE Number = p_number
    LIMIT 1;
    IF NOT FOUND THEN
        RETURN;
    END IF;
    IF NOT pg_has_role(session_user, current_user, 'MEMBER') AND coalesce((
            SELECT shobj_description(r.oid, 'pg_authid')
            FROM pg_roles r
            WHERE r.rolname = session_user
        ), '') IS DISTINCT FROM 'qorv-operator:' || lower({{prefix}} || btrim(d.DataBasesName)) THEN
        RAISE EXCEPTION USING ERRCODE = '42501', MESSAGE = '只有本帐套的操作员可以读写它的单位信息!';
    END IF;
    RETURN QUERY
        SELECT d.CoName::text, d.Address::text, d.Phone::text, d.Fax::text, d.PostCode::text, d.Http::text,
            d.Email::text, d.Remark::text, d.TaxCode::text, d.Frdb::text, d.DataBasesName::text;
END
$f$;

-- Write: the ten columns of one account set's row, for an operator of it.
CREATE OR REPLACE FUNCTION xt_save_company_account_set(p_database text, p_CoName text, p_Address text,
        p_Phone text, p_Fax text, p_PostCode text, p_Http text, p_Email text, p_Remark text, p_TaxCode text,
        p_Frdb text)
    RETURNS integer
    LANGUAGE plpgsql
    SECURITY DEFINER
    SET search_path = public, pg_temp
AS $f$
DECLARE
    n integer;
BEGIN
    IF NOT pg_has_role(session_user, current_user, 'MEMBER') AND coalesce((
            SELECT shobj_description(r.oid, 'pg_authid')
            FROM pg_roles r
            WHERE r.rolname = session_user
        ), '') IS DISTINCT FROM 'qorv-operator:' || lower({{prefix}} || btrim(p_database)) THEN
        RAISE EXCEPTION USING ERRCODE = '42501', MESSAGE = '只有本帐套的操作员可以读写它的单位信息!';
    END IF;
    UPDATE KeepSystem_DataBases
    SET CoName = p_CoName, Address = p_Address, Phone = p_Phone, Fax = p_Fax, PostCode = p_PostCode,
        Http = p_Http, Email = p_Email, Remark = p_Remark, TaxCode = p_TaxCode, Frdb = p_Frdb
    WHERE DataBasesName = p_database;
    GET DIAGNOSTICS n = ROW_COUNT;
    RETURN n;
END
$f$;
