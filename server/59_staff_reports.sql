-- The stored reports of the staff workstation's page "Отчеты" (report group 1): the money
-- document exports 1332-1334 (56_money_documents.sql), the parents' fund file 901 (a plain
-- text file, is_csv = 1: school, account, amount) and the organisation's summaries; and the
-- SMS report 1337 of the page "Журнал SMS" (no group).
-- Parameters come as text; dates as the workstation's date or date-time text.

update dorv.sys_report set report_group = 1 where report_id in (1332, 1333, 1334);

insert into dorv.sys_report (report_id, name, template, is_csv, report_group, sql_text, params, column_list) values
  (901, 'Родительская плата: поступления по лицевым счетам за период (файл)', null, 1, 1,
   $q$select coalesce(a.schema_name, '') as edu_org, e.account_id, sum(e.ammount) as ammount
from dorv.terminal_extract e
left join public.calc_all_accounts a on a.account_id = e.account_id
where e.status = 4
  and e.entry_date between cast(cast(:beg_date as timestamp) as date) and cast(cast(:end_date as timestamp) as date)
group by coalesce(a.schema_name, ''), e.account_id
order by 1, 2$q$,
   E'beg_date=Начало периода\nend_date=Конец периода',
   E'edu_org=Код ОУ\naccount_id=Лицевой счет\nammount=Сумма, руб.'),
  (1001, 'Поступление платежей по дням за месяц', 'payments_by_day.xlt', 0, 1,
   $q$select e.entry_date, t.name as agent, count(*) as payments, sum(e.ammount) as amount
from dorv.terminal_extract e
join dorv.ref_pay_terminal t on t.pay_terminal_id = e.pay_terminal
where e.status = 4
  and e.entry_date >= make_date(cast(:year_id as integer), cast(:month_id as integer), 1)
  and e.entry_date < make_date(cast(:year_id as integer), cast(:month_id as integer), 1) + interval '1 month'
group by e.entry_date, t.name
order by e.entry_date, t.name$q$,
   E'year_id=Год\nmonth_id=Месяц',
   E'entry_date=Дата\nagent=Платежный агент\npayments=Платежей\namount=Сумма, руб.'),
  (1002, 'Состояние лицевых счетов по школам', 'balances_by_school.xlt', 0, 1,
   $q$select o.org_id, o.name, count(d.account_id) as accounts,
       count(d.account_id) filter (where d.debt < 0) as debtors,
       coalesce(sum(d.debt) filter (where d.debt < 0), 0) as debt,
       coalesce(sum(d.debt) filter (where d.debt > 0), 0) as balance,
       coalesce(sum(d.debt), 0) as total
from public.ref_edu_org o
left join public.calc_current_debt d on d.edu_org = o.org_id
group by o.org_id, o.name
order by o.org_id$q$,
   '',
   E'org_id=Код ОУ\nname=Образовательное учреждение\naccounts=Лицевых счетов\ndebtors=Должников\ndebt=Задолженность, руб.\nbalance=Остатки, руб.\ntotal=Сальдо, руб.'),
  (1003, 'Платежи по лицевому счету за период', 'account_payments.xlt', 0, 1,
   $q$select e.entry_date, t.name as agent, e.transaction_id, e.ammount,
       public.get_people_fullname_by_id(e.account_id) as full_name
from dorv.terminal_extract e
join dorv.ref_pay_terminal t on t.pay_terminal_id = e.pay_terminal
where e.status = 4 and e.account_id = cast(:account_id as integer)
  and e.entry_date between cast(cast(:beg_date as timestamp) as date) and cast(cast(:end_date as timestamp) as date)
order by e.entry_date, e.seq_no$q$,
   E'account_id=Лицевой счет\nbeg_date=Начало периода\nend_date=Конец периода',
   E'entry_date=Дата\nagent=Платежный агент\ntransaction_id=№ операции\nammount=Сумма, руб.\nfull_name=Учащийся'),
  (1004, 'Договоры с родителями по школам', 'contracts_by_school.xlt', 0, 1,
   $q$select o.org_id, o.name, count(c.x_account_id) as accounts,
       count(c.x_account_id) filter (where c.x_is_empty = 0) as signed,
       count(c.x_account_id) filter (where c.x_is_empty = 1) as missing
from public.ref_edu_org o
join dorv.get_contract_info() c on c.x_edu_org = o.org_id
group by o.org_id, o.name
order by o.org_id$q$,
   '',
   E'org_id=Код ОУ\nname=Образовательное учреждение\naccounts=Лицевых счетов\nsigned=Договоров заключено\nmissing=Без договора');

-- The SMS report of the page "Журнал SMS" ("Отчет по SMS за период"; run from that page, so
-- in no report group): the messages sent to parents from the first day to the last, whole
-- days, one row per day and purpose with the number of messages and of the phones they went
-- to; the template adds the messages up.  The days come as the workstation's date text.
insert into dorv.sys_report (report_id, name, template, report_group, sql_text, params, column_list) values
  (1337, 'Отчет по SMS за период', 'sms_report.xlt', null,
   $q$select l.sent_date::date as sent_day, t.name as sms_type, count(*) as messages,
       count(distinct l.phone) as phones
from sms.sms_log l
join sms.ref_sms_type t on t.id = l.sms_type
where l.sent_date >= cast(cast(:beg_date as timestamp) as date)
  and l.sent_date < cast(cast(:end_date as timestamp) as date) + 1
group by l.sent_date::date, t.id, t.name
order by l.sent_date::date, t.id$q$,
   E'beg_date=Начало периода\nend_date=Конец периода',
   E'sent_day=Дата\nsms_type=Назначение сообщения\nmessages=Сообщений\nphones=Получателей');
