-- The books of the boundary floor bench (run): documents of ten lines, the moves they post,
-- current stock by material and warehouse, and one operator whose role holds the audit right.
CREATE TABLE hdr(id bigint PRIMARY KEY, wh text NOT NULL, mark text);
CREATE TABLE lines(id bigserial PRIMARY KEY, doc bigint NOT NULL, mn text NOT NULL, q float8 NOT NULL);
CREATE INDEX lines_doc ON lines(doc);
CREATE TABLE moves(doc bigint NOT NULL, mn text NOT NULL, wh text NOT NULL, q float8 NOT NULL, PRIMARY KEY (doc, mn, wh));
CREATE TABLE stock(mn text NOT NULL, wh text NOT NULL, q float8 NOT NULL, PRIMARY KEY (mn, wh));
CREATE TABLE ops(login text PRIMARY KEY, role text NOT NULL);
CREATE TABLE rights(role text NOT NULL, fn text NOT NULL, PRIMARY KEY (role, fn));
INSERT INTO hdr SELECT g, 'W' || (g % 4), NULL FROM generate_series(0, 40000) g;
INSERT INTO lines (doc, mn, q) SELECT d, 'M' || ((d * 7 + l * 131) % 1000), 1 + l FROM generate_series(0, 40000) d, generate_series(1, 10) l;
INSERT INTO stock SELECT 'M' || m, 'W' || w, 1000 FROM generate_series(0, 999) m, generate_series(0, 3) w;
INSERT INTO ops VALUES ('clerk', 'CK');
INSERT INTO rights SELECT 'CK', 'f' || g FROM generate_series(1, 30) g;
INSERT INTO rights VALUES ('CK', 'audit');
ANALYZE;
