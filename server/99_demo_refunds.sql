-- Demo refund requests: parents of pupils of the demo school asking for what is left on the
-- account, entered in September to November 2024 (the demo's period of document lists), one
-- in each status with each reason.  Every request is
-- entered and moved through dorv.add_refund_request / dorv.update_refund_request, so the paid
-- ones are paid through their posted cash return orders (ledger class 63, dated the day of
-- the load) and the books reconcile.
do $$
declare
  a record;
  n integer;
begin
  for a in
    select c.account_id, c.debt, c.school, h.last_name, h.first_name, h.middle_name, k.n, k.status, k.reason, k.days
    from (values (1, 1, 1, 2), (2, 2, 2, 5), (3, 3, 4, 9), (4, 4, 3, 12), (5, 5, 1, 15), (6, 5, 2, 20), (7, 1, 3, 1))
           as k(n, status, reason, days)
    join lateral (select d.account_id, d.debt, (select o.name from public.ref_edu_org o where o.org_id = d.edu_org) as school
                  from public.calc_current_debt d
                  where d.debt >= 300 and d.account_id > 100000011
                  order by d.account_id offset k.n - 1 limit 1) c on true
    join public.human h on h.account_id = c.account_id
    order by k.n
  loop
    n := dorv.add_refund_request(
      (array['Воронова', 'Григорьев', 'Дмитриева', 'Егоров', 'Зайцева', 'Ильин', 'Карпова'])[a.n],
      (array['Елена', 'Сергей', 'Ольга', 'Андрей', 'Татьяна', 'Павел', 'Наталья'])[a.n],
      (array['Викторовна', 'Петрович', 'Ивановна', 'Николаевич', 'Сергеевна', 'Олегович', 'Андреевна'])[a.n],
      '+7912' || lpad((3456700 + a.n)::text, 7, '0'),
      '45' || lpad((10 + a.n)::text, 2, '0'), lpad((123450 + a.n)::text, 6, '0'),
      'ОВД района ' || (array['Северный', 'Южный', 'Центральный'])[1 + a.n % 3], date '2012-05-14' + a.n * 100,
      a.account_id, a.last_name, a.first_name, a.middle_name, a.school,
      (1 + a.n % 11)::text, (array['А', 'Б', 'В'])[1 + a.n % 3], trunc(a.debt * (0.5 + a.n % 2 * 0.5), 2)::text,
      a.reason, date '2024-11-25' - a.days - 3, '04452' || lpad((5225 + a.n)::text, 4, '0'),
      '40817810' || lpad((99000000 + a.n * 1234567)::text, 12, '0'),
      (array['Воронова', 'Григорьев', 'Дмитриева', 'Егоров', 'Зайцева', 'Ильин', 'Карпов'])[a.n],
      (array['Елена', 'Сергей', 'Ольга', 'Андрей', 'Татьяна', 'Павел', 'Игорь'])[a.n],
      (array['Викторовна', 'Петрович', 'Ивановна', 'Николаевич', 'Сергеевна', 'Олегович', 'Юрьевич'])[a.n]);
    update lk.refund_request q set request_date = date '2024-11-25' - a.days * 3 + time '10:30' where q.request_id = n;
    if a.status <> 1 then
      perform dorv.update_refund_request(r.parent_last_name, r.parent_first_name, r.parent_middle_name, r.passport_ser,
                                         r.passport_num, r.passport_giveout_org, r.passport_giveout_date, r.amount::text,
                                         r.last_date, r.reason_id, r.bank_bik, r.bank_account, r.bank_card_last_name,
                                         r.bank_card_first_name, r.bank_card_middle_name, r.parent_phone, n, a.status)
      from lk.refund_request r where r.request_id = n;
    end if;
  end loop;
  update lk.refund_request q set note = 'Реквизиты карты подтверждены по телефону' where q.status_id in (4, 5);
end
$$;
