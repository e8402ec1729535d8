-- The login window's lists of an account set for the lookup logins' group: CONNECT, the
-- schema's names, and each list's view (its columns only), SELECT only; nobody else reads them.
GRANT CONNECT ON DATABASE {{database}} TO {{group}};
GRANT USAGE ON SCHEMA public TO {{group}};

CREATE OR REPLACE VIEW xt_login_operators AS
    SELECT czybm, czymc, RoleCode
    FROM Gy_Czygl;
REVOKE ALL ON xt_login_operators FROM PUBLIC;
GRANT SELECT ON xt_login_operators TO {{group}};

CREATE OR REPLACE VIEW xt_login_roles AS
    SELECT RoleCode, RoleName
    FROM Sys_Role;
REVOKE ALL ON xt_login_roles FROM PUBLIC;
GRANT SELECT ON xt_login_roles TO {{group}};

CREATE OR REPLACE VIEW xt_login_calendar AS
    SELECT KjYear, Period, cwzzjzbz
    FROM Gy_kjrlb;
REVOKE ALL ON xt_login_calendar FROM PUBLIC;
GRANT SELECT ON xt_login_calendar TO {{group}};
