-- Run as owner: the administrator's journals.  The sign-in journal of a month, of one school
-- or of all; the error console of a month shows the messages not yet read, "Отметить как
-- прочитанное" takes one away, whether the console sends the moment with its milliseconds
-- or in whole seconds; a message that is not there is an error.  The switches: a state
-- other than 0 / 1 and an unknown switch are refused.  Rolled back.
begin;

create function pg_temp.check(ok boolean, what text) returns void language plpgsql as
$$ begin if not coalesce(ok, false) then raise exception 'FAILED: %', what; end if; end $$;

-- far in the future, so no real row of the cluster falls into these months
insert into admin.session_log (entry_date, schema_name, version, mac_addr) values
  ('2031-02-28 23:59:59', 'school_001', '1.0', 'aa'),
  ('2031-03-01 00:00:00', 'school_001', '1.0', 'bb'),
  ('2031-03-15 10:00:00', 'school_002', '1.1', 'cc'),
  ('2031-04-01 00:00:00', 'school_002', '1.1', 'dd');
insert into admin.message_log (schema, entry_date, message, module_name, view) values
  ('school_001', '2031-03-01 08:00:00.125', 'первое', 'm1', 0),
  ('school_001', '2031-03-01 08:00:00.750', 'второе в ту же секунду', 'm1', 0),
  ('school_002', '2031-03-02 09:30:15.500', 'третье', 'm2', 0),
  ('school_002', '2031-03-03 10:00:00', 'прочитанное', 'm2', 1),
  ('school_002', '2031-04-01 00:00:00', 'апрельское', 'm2', 0);

set session authorization admin;
create temporary table seen as
  select 'all' as q, string_agg(x_mac_addr, ',' order by x_entry_date) as got from admin.get_auth_log('', 3, 2031)
  union all
  select 'one', string_agg(x_mac_addr, ',' order by x_entry_date) from admin.get_auth_log('school_002', 3, 2031)
  union all
  select 'null', string_agg(x_mac_addr, ',' order by x_entry_date) from admin.get_auth_log(null, 3, 2031)
  union all
  select 'errors', string_agg(x_message, ',' order by x_entry_date) from admin.get_error_log(3, 2031);
-- the console sends the moment as shown, with its milliseconds ...
select admin.mark_err_msg('2031-03-02 09:30:15.500', 'school_002');
insert into seen select 'after one', string_agg(x_message, ',' order by x_entry_date) from admin.get_error_log(3, 2031);
-- ... or in whole seconds: the login's messages of that second
select admin.mark_err_msg('2031-03-01 08:00:00', 'school_001');
insert into seen select 'after second', coalesce(string_agg(x_message, ','), '') from admin.get_error_log(3, 2031);
reset session authorization;

select pg_temp.check(got = v.expected, q || ': ' || coalesce(got, 'null'))
from seen join (values ('all', 'bb,cc'), ('one', 'cc'), ('null', 'bb,cc'),
                       ('errors', 'первое,второе в ту же секунду,третье'),
                       ('after one', 'первое,второе в ту же секунду'), ('after second', '')) v(q, expected) using (q);
select pg_temp.check((select count(*) = 6 from seen), 'every question answered');

-- refusals, as admin
create function pg_temp.refused(stmt text, expected text) returns void language plpgsql as
$$
declare
  msg text;
begin
  set local session authorization admin;
  begin
    execute stmt;
  exception when others then
    get stacked diagnostics msg = message_text;
  end;
  reset session authorization;
  perform pg_temp.check(msg like expected, stmt || ': ' || coalesce(msg, 'done'));
end
$$;
select pg_temp.refused(s, e) from (values
  ('select admin.mark_err_msg(''2031-03-05 00:00:00'', ''school_001'')', 'Сообщение пользователя school_001 от % не найдено'),
  ('select admin.mark_err_msg(''2031-03-01 08:00:00.125'', ''school_002'')', 'Сообщение пользователя school_002 от % не найдено'),
  ('select admin.set_acl_status(2, (select min(id) from admin.acl_sch_func))', 'Недопустимое состояние переключателя: 2%'),
  ('select admin.set_acl_status(null, (select min(id) from admin.acl_sch_func))', 'Недопустимое состояние переключателя: %'),
  ('select admin.set_acl_status(1, -1)', 'Переключатель -1 не найден')) v(s, e);

rollback;
