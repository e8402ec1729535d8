-- The login window's list of the system database for the lookup logins' group:
-- CONNECT, the schema's names, and the one view, SELECT only; nobody else reads the view.
GRANT CONNECT ON DATABASE {{database}} TO {{group}};
GRANT USAGE ON SCHEMA public TO {{group}};

CREATE OR REPLACE VIEW xt_login_account_sets AS
    SELECT Number, CountingRoomName, YNuse, DataBasesName
    FROM KeepSystem_DataBases;
REVOKE ALL ON xt_login_account_sets FROM PUBLIC;
GRANT SELECT ON xt_login_account_sets TO {{group}};
