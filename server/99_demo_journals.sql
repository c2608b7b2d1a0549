-- Demo journals for the administrator: the schools' sign-ins of the last three months (each
-- school on most working days, a few machines each, the program's version moving up during
-- the time) and the error messages of the same time, the older ones marked read.  Dates
-- follow the load date; deterministic for a given load date.  Part of the long demo history.

insert into admin.session_log (entry_date, schema_name, version, mac_addr)
select d + make_interval(mins => 450 + (abs(hashtext(o.org_id || d::text || m::text)) % 150)),
       o.org_id,
       case when d < current_date - 40 then '2.0.0.325' when d < current_date - 10 then '2.0.0.326' else '2.0.0.327' end,
       format('00-1B-44-%s-%s-%s', lpad(to_hex(o.ord::int), 2, '0'), lpad(to_hex(m), 2, '0'), 'A1')
from (select org_id, row_number() over (order by org_id) as ord from public.ref_edu_org) o,
     generate_series(current_date - 90, current_date - 1, interval '1 day') as g(day),
     lateral (select g.day::date as d) as dd,
     generate_series(1, 2) as m
where extract(isodow from d) < 6
  and abs(hashtext(o.org_id || d::text || m::text)) % 10 < case m when 1 then 9 else 3 end;

insert into admin.message_log (schema, entry_date, message, module_name, view)
select o.org_id,
       d + make_interval(mins => 480 + (abs(hashtext(o.org_id || d::text || 'err')) % 420), secs => (abs(hashtext(d::text)) % 60000) / 1000.0),
       (array['Не удалось провести ведомость: ведомость уже проведена другим пользователем',
              'Ошибка чтения файла оплат: неверный формат строки 17',
              'Превышено время ожидания блокировки ведомости класса',
              'Не удалось загрузить модуль lib/pkg_agreements.so',
              'Нет связи с сервером: соединение разорвано'])[1 + abs(hashtext(o.org_id || d::text)) % 5],
       (array['mealbook', 'staffdesk', 'mealbook', 'frm_main', 'pupilfile'])[1 + abs(hashtext(o.org_id || d::text)) % 5],
       case when d < current_date - 20 then 1 else 0 end
from public.ref_edu_org o,
     generate_series(current_date - 60, current_date - 1, interval '1 day') as g(day),
     lateral (select g.day::date as d) as dd
where extract(isodow from d) < 6
  and abs(hashtext(o.org_id || d::text || 'err')) % 7 = 0;
