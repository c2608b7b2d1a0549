-- Demo: published menus of the last two months and this one for every building (weekdays,
-- with gaps and a few drafts), SMS messages of every purpose of the last month and of the
-- month before the last posted school day (in the summer holidays that is May), parents'
-- feedback with and without attachments (a small PNG picture and a small PDF) of the last
-- weeks, in the period the document lists open on.

insert into dorv.menu_day (corpus_note, menu_date, status)
select r.x_corpus_name, d::date,
       case when (extract(day from d)::integer + length(r.x_corpus_name)) % 11 = 0 then 0 else 4 end
from dorv.get_statistic_rows() r
cross join generate_series(date_trunc('month', current_date) - interval '2 months',
                           date_trunc('month', current_date) + interval '1 month' - interval '1 day',
                           interval '1 day') d
where extract(isodow from d) < 6
  -- gaps: some days of some buildings have no menu yet
  and (extract(day from d)::integer * 7 + length(r.x_corpus_name)) % 9 <> 0;

insert into sms.sms_log (sent_date, phone, message, sms_type, account_id)
select d + make_interval(hours => 7 + t.id, mins => (h.account_id % 50)::integer),
       '+7' || lpad((9000000000 + h.account_id % 100000000)::text, 10, '0'),
       case t.id
         when 1 then 'Баланс лицевого счета ' || h.account_id || ' ниже 100 руб.'
         when 2 then 'Зачислено ' || (100 + h.account_id % 9 * 50) || ',00 руб. на счет ' || h.account_id
         else 'Питание ' || to_char(d, 'DD.MM.YYYY') || ': завтрак и обед по счету ' || h.account_id
       end,
       t.id, h.account_id
from generate_series(least(current_date, (select max(entry_date) from school_001.pay_list where status = 4)) - 30,
                     current_date - 1, interval '1 day') d
cross join sms.ref_sms_type t
join lateral (select account_id from public.human
              where (account_id + extract(day from d)::integer + t.id) % 7 = 0
              order by account_id limit 3) h on true;

with f as (
  insert into lk.feedback (sent_date, parent_fio, phone, email, account_id, edu_org, class, text, status)
  -- every third day back from yesterday, within the year the document lists open on (its
  -- first day at the earliest), so that the page "Отзывы" shows them as it opens
  select greatest(current_date - 3 * n, (select to_date(property_value, 'DD.MM.YYYY') from dorv.ref_property
                                         where name = 'beg_date_interval')) + time '19:10', v.fio, '+7900000' || lpad(n::text, 4, '0'), 'parent' || n || '@example.org',
         h.account_id, 'school_001', v.cls, v.txt, case when n % 3 = 0 then 4 else 0 end
  from generate_series(1, 12) n
  join lateral (select account_id from public.human order by account_id offset n limit 1) h on true
  cross join lateral (values (
    (array['Иванова Мария Петровна', 'Сидоров Олег Иванович', 'Кузнецова Анна Сергеевна'])[n % 3 + 1],
    (array['1А', '3В', '7Б', '10А'])[n % 4 + 1],
    (array['Ребенок не получил обед в понедельник, деньги списаны.',
           'Просим добавить в меню больше овощей.  ',
           'Прикладываю фотографию чека об оплате.',
           'Спасибо поварам за вкусную выпечку!'])[n % 4 + 1])) v(fio, cls, txt)
  returning id, text)
insert into lk.feedback_attach (feedback_id, attach, filename)
select f.id, case when f.text like 'Прикладываю%' then '\x89504e470d0a1a0a0000000d49484452000000080000000808020000004b6d29dc0000001149444154789c63d058608315310c2d0900613f410198c4710c0000000049454e44ae426082'::bytea else '\x255044462d312e340a312030206f626a0a3c3c202f54797065202f436174616c6f67202f5061676573203220302052203e3e0a656e646f626a0a322030206f626a0a3c3c202f54797065202f5061676573202f4b696473205b33203020525d202f436f756e742031203e3e0a656e646f626a0a332030206f626a0a3c3c202f54797065202f50616765202f506172656e74203220302052202f4d65646961426f78205b30203020323030203130305d202f436f6e74656e7473203420302052202f5265736f7572636573203c3c202f466f6e74203c3c202f4631203520302052203e3e203e3e203e3e0a656e646f626a0a342030206f626a0a3c3c202f4c656e677468203431203e3e0a73747265616d0a4254202f463120313420546620323020353020546420284d656e752072656d61726b2920546a2045540a656e6473747265616d0a656e646f626a0a352030206f626a0a3c3c202f54797065202f466f6e74202f53756274797065202f5479706531202f42617365466f6e74202f48656c766574696361203e3e0a656e646f626a0a787265660a3020360a303030303030303030302036353533352066200a30303030303030303039203030303030206e200a30303030303030303538203030303030206e200a30303030303030313135203030303030206e200a30303030303030323431203030303030206e200a30303030303030333332203030303030206e200a747261696c65720a3c3c202f53697a652036202f526f6f74203120302052203e3e0a7374617274787265660a3430320a2525454f460a'::bytea end,
       case when f.text like 'Прикладываю%' then 'receipt_' || f.id || '.png' else 'remark_' || f.id || '.pdf' end
from f
where f.text like 'Прикладываю%' or f.text like 'Просим%';
