-- The logins an owner-run SQL test plays (":as_school" ...), stopping at the first error;
-- statements' own output is not printed.
\set ON_ERROR_STOP 1
\set as_school 'set session authorization school_001; set search_path = school_001, public; set datestyle = ''ISO, DMY'';'
\set as_staff 'set session authorization dorv; set search_path = dorv, public; set datestyle = ''ISO, DMY'';'
\set as_admin 'set session authorization admin; set search_path = admin, public; set datestyle = ''ISO, DMY'';'
\set as_owner 'reset session authorization; set search_path = school_001, public;'
\o /dev/null
