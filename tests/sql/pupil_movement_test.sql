-- Pupil movement on the server: classes formed and dissolved, pupils enrolled, moved and
-- taken out as dated documents, the pay lists of later dates following the roll, the
-- cancellation and the roll-back restoring it, the refusals, the histories.  Run as the
-- cluster owner; the schools act through "set session authorization".  Building 9 of
-- paylist_fixture.sql (pupils on the roll of 2Т and 7Т from 01.01.2030); rolled back.
\ir logins.sql
begin;
\ir paylist_fixture.sql

-- the pupils' roll in one place: class of the pupil on a date (null: on no roll)
create function pg_temp.class_on(p_account integer, p_day date) returns integer language sql as $$
  select m.class from school_001.sys_matrix m join school_001.sys_matrix_presence pr on pr.node_id = m.node_id
  where m.view = 1 and m.account_id = p_account and pr.days @> p_day $$;
-- class of the pupil's line in the pay list the school makes for building 9 on a date
create function pg_temp.pay_list_class(p_account integer, p_day date) returns integer language plpgsql as $$
begin
  perform school_001.insert_pay_list(p_day, 9);
  return (select s.class from school_001.pay_list_sp s join school_001.pay_list p using (doc_no)
          where p.corpus = 9 and p.entry_date = p_day and s.account_id = p_account);
end $$;
grant execute on function pg_temp.class_on(integer, date), pg_temp.pay_list_class(integer, date) to school_001, school_002;
-- the second school knows pupil 100000009 (also on school_002's roll since 01.09.2023)
insert into school_001.human_available values (100000009, 0);
-- a pupil of school_001's card file on no roll
insert into public.human (account_id, last_name, first_name, middle_name) values (990000010, 'Новенький', 'Олег', 'Ильич');
insert into school_001.human_available values (990000010, 0);
create temporary table fx (name text primary key, val integer);
grant all on fx to school_001;

:as_school
-- ---------------------------------------------------------------- classes and a move
do $$
declare
  c2 integer;
  c7 integer;
  c_new integer;
  d integer;
begin
  -- the fixture's classes get their class nodes: the same class is opened, not a new one
  c2 := add_new_class(9, '2', '2Т', '01.12.2029');
  c7 := add_new_class(9, ' 7 ', '7Т ', '01.12.2029');
  if (c2, c7) <> (9901, 9902) then
    raise exception 'add_new_class made % and % instead of opening 9901 and 9902', c2, c7;
  end if;
  c_new := add_new_class(9, '2', '2Я', '01.02.2030');
  if not exists (select 1 from ref_class where class_id = c_new and corpus = 9 and paralel = 2 and name = '2Я')
     or not exists (select 1 from doc_class_in where class_id = c_new and entry_date = '2030-02-01' and status = 4) then
    raise exception 'the new class or its class-roll document is missing';
  end if;
  insert into fx values ('c_new', c_new);

  -- a pay list of 06.03 made before the move
  if pg_temp.pay_list_class(990000001, '2030-03-06') <> 9901 then
    raise exception 'before the move 990000001 is not in 2Т on 06.03';
  end if;
  -- moved on 04.03.2030 as the client sends it
  d := insert_doc_move(c_new, 9901, 990000001, '04.03.2030');
  insert into fx values ('move', d);
  if not exists (select 1 from doc_move where doc_no = d and doc_class = 3 and entry_date = '2030-03-04'
                   and account_id = 990000001 and class_from = 9901 and class_to = c_new and status = 4) then
    raise exception 'the move document is wrong: %', (select row_to_json(m) from doc_move m where doc_no = d);
  end if;
  if (pg_temp.class_on(990000001, '2030-03-01'), pg_temp.class_on(990000001, '2030-03-04'),
      pg_temp.class_on(990000001, '2031-01-01')) <> (9901, c_new, c_new) then
    raise exception 'the roll after the move is wrong';
  end if;
  -- the pay lists: before the move the old class, on its day and later the new one only
  if pg_temp.pay_list_class(990000001, '2030-03-01') <> 9901
     or pg_temp.pay_list_class(990000001, '2030-03-04') <> c_new
     or pg_temp.pay_list_class(990000001, '2030-03-06') <> c_new
     or pg_temp.pay_list_class(990000001, '2030-09-02') <> c_new then
    raise exception 'the pay lists do not follow the move';
  end if;
  -- the class statement of the meal accounting: in the new class, not in the old one
  if exists (select 1 from sys_matrix t1 where view = 1 and get_node_saldo(t1.node_id, '05.03.2030', 0) <> 0
               and t1.account_id = 990000001 and t1.class = 9901)
     or not exists (select 1 from sys_matrix t1 where view = 1 and get_node_saldo(t1.node_id, '05.03.2030', 0) <> 0
                      and t1.account_id = 990000001 and t1.class = c_new) then
    raise exception 'the class roll statement still shows the old class';
  end if;

  -- the cancellation puts the roll back as it was: the pay lists follow again
  if "do_doc_cаncel_on_school"(d, 3) <> d then
    raise exception 'the cancellation did not name its document';
  end if;
  if (select status from doc_move where doc_no = d) <> 3
     or exists (select 1 from sys_matrix_entry where doc_no = d) then
    raise exception 'the move was not cancelled';
  end if;
  if pg_temp.pay_list_class(990000001, '2030-03-04') <> 9901 or pg_temp.pay_list_class(990000001, '2030-03-06') <> 9901 then
    raise exception 'the pay lists did not come back to the old class after the cancellation';
  end if;

  -- enrol, take out: the pupil leaves on the day of the taking-out
  d := insert_doc_in(c_new, 990000010, '02.02.2030');
  if pg_temp.class_on(990000010, '2030-02-01') is not null or pg_temp.class_on(990000010, '2030-02-02') <> c_new then
    raise exception 'the enrolment did not put the pupil on the roll from its day';
  end if;
  d := insert_doc_out(c_new, 990000010, '10.02.2030');
  if pg_temp.class_on(990000010, '2030-02-09') <> c_new or pg_temp.class_on(990000010, '2030-02-10') is not null then
    raise exception 'the taking-out did not end the roll on its day';
  end if;
  -- enrolled again into the same class later: the same node, a second span
  d := insert_doc_in(c_new, 990000010, '01.03.2030');
  if pg_temp.class_on(990000010, '2030-02-20') is not null or pg_temp.class_on(990000010, '2030-03-01') <> c_new
     or (select count(*) from sys_matrix where view = 1 and account_id = 990000010) <> 1 then
    raise exception 'the second enrolment is wrong';
  end if;
  insert into fx values ('in_again', d);
end $$;

-- ---------------------------------------------------------------- the staff's roll of a date
-- the organisation's list of every school's pupils on a date follows the same roll: a pupil once,
-- in the class of that date; gone on the day of the taking-out, back with the second enrolment
:as_staff
do $$
declare
  got text;
begin
  select string_agg(format('%s %s %s %s %s %s', to_char(d, 'DD.MM'), x_account_id, x_paralel, x_class, x_corpus, times),
                    '; ' order by d, x_account_id) into got
  from (select d, r.*, count(*) over (partition by d, r.x_account_id) as times
        from unnest(array['2030-02-01', '2030-02-02', '2030-02-10', '2030-03-01', '2030-03-05']::date[]) d,
             lateral dorv.get_pupil_list_on_date(d) r
        where r.x_edu_org = 'school_001' and r.x_account_id in (990000001, 990000010)) roll;
  if got is distinct from
     '01.02 990000001 2 2Т 001-Т 1; 02.02 990000001 2 2Т 001-Т 1; 02.02 990000010 2 2Я 001-Т 1; 10.02 990000001 2 2Т 001-Т 1; '
     '01.03 990000001 2 2Т 001-Т 1; 01.03 990000010 2 2Я 001-Т 1; 05.03 990000001 2 2Т 001-Т 1; 05.03 990000010 2 2Я 001-Т 1' then
    raise exception 'the staff''s roll of the dates is wrong: %', got;
  end if;
end $$;
:as_school

-- ---------------------------------------------------------------- refusals
-- each statement is refused with its message (a fragment) and leaves nothing behind
do $$
declare
  c record;
  msg text;
  docs_before integer := (select count(*) from doc_move);
  c_new integer := (select val from fx where name = 'c_new');
begin
  for c in select * from (values
      (format('select restructure_class(%s, ''05.03.2030'')', 9901), 'числятся учащиеся'),
      (format('select restructure_class(%s, ''05.03.2030'')', c_new), 'числятся учащиеся'),
      (format('select insert_doc_in(%s, 990000002, ''05.03.2030'')', c_new), 'уже числится в классе «2 2Т»'),
      (format('select insert_doc_in(%s, 990000010, ''05.01.2030'')', c_new), 'Класса «2 2Я» нет на 05.01.2030'),
      (format('select insert_doc_move(%s, 9902, 990000001, ''05.03.2030'')', c_new), 'не числится в классе «7 7Т»'),
      (format('select insert_doc_out(%s, 990000010, ''15.02.2030'')', c_new), 'от 01.03.2030: документ на 15.02.2030 не может ему предшествовать'),
      ('select insert_doc_move(0, 9901, 990000002, ''05.03.2030'')', 'Не выбран класс'),
      ('select insert_doc_move(9901, 9901, 990000002, ''05.03.2030'')', 'уже в этом классе'),
      (format('select insert_doc_in(%s, 100000010, ''05.03.2030'')', c_new), 'не состоит в картотеке'),
      (format('select insert_doc_in(%s, 100000009, ''05.03.2030'')', c_new),
       'числится в классе другого образовательного учреждения (МБОУ «Гимназия № 2») с 01.09.2023'),
      (format('select insert_doc_in(%s, 990000001, null)', c_new), 'Не указана дата'),
      ('select insert_doc_in(424242, 990000001, ''05.03.2030'')', 'Класс 424242 не найден'),
      ('select add_new_class(9, ''2'', ''2Т'', ''05.03.2030'')', 'уже сформирован'),
      ('select add_new_class(9, ''2Б'', ''Б'', ''05.03.2030'')', 'Параллель «2Б» не найдена'),
      ('select add_new_class(9, ''40'', ''А'', ''05.03.2030'')', 'Параллель «40» не найдена'),
      ('select add_new_class(9, ''2'', ''  '', ''05.03.2030'')', 'Не указано название класса'),
      ('select add_new_class(424242, ''2'', ''А'', ''05.03.2030'')', 'Корпус 424242 не найден'),
      -- only the pupil's latest document may be cancelled
      (format('select "do_doc_cаncel_on_school"(%s, 1)',
              (select min(doc_no) from doc_move where account_id = 990000010 and status = 4)), 'только последний документ'),
      (format('select "do_doc_cаncel_on_school"(%s, 3)', (select val from fx where name = 'move')), 'уже отменен'),
      (format('select "do_doc_cаncel_on_school"(%s, 2)', (select val from fx where name = 'in_again')), 'не найден'),
      -- the roll of one school is not written by another
      ('select school_002.insert_doc_in(1, 100000009, ''05.03.2030'')', 'permission denied')
    ) v(stmt, fragment) loop
    begin
      execute c.stmt;
      raise exception 'not refused: %', c.stmt using errcode = 'P0003';
    exception when sqlstate 'P0003' then raise;
      when others then
        get stacked diagnostics msg = message_text;
        if position(c.fragment in msg) = 0 then
          raise exception '% refused with "%", expected "%"', c.stmt, msg, c.fragment;
        end if;
    end;
  end loop;
  if (select count(*) from doc_move) <> docs_before then
    raise exception 'a refused call left a document';
  end if;
end $$;

-- no pupil is on two class rolls on one date, whatever writes the roll
:as_owner
do $$
begin
  insert into school_001.sys_matrix (view, account_id, paralel, class) values (1, 990000002, 7, 9902);
  insert into school_001.sys_matrix_entry (node_id, entry_date, qty)
  select node_id, '2030-03-05', 1 from school_001.sys_matrix where view = 1 and account_id = 990000002 and class = 9902;
  raise exception 'a pupil was put on a second class roll';
exception when exclusion_violation then null;
end $$;

-- a posted pay list of the building keeps its roll: no movement on or before its date
update school_001.pay_list_sp set daily_ration = 0, attr = 0
 where doc_no = (select doc_no from school_001.pay_list where corpus = 9 and entry_date = '2030-03-06');
:as_school
update pay_list set status = 4 where corpus = 9 and entry_date = '2030-03-06';
do $$
declare
  msg text;
begin
  begin
    perform insert_doc_move((select val from fx where name = 'c_new'), 9901, 990000002, '06.03.2030');
    raise exception 'a move before a posted pay list was allowed' using errcode = 'P0003';
  exception when sqlstate '55000' then
    get stacked diagnostics msg = message_text;
    if msg <> 'Ведомость корпуса «Тестовый корпус» на 06.03.2030 проведена: изменить состав классов на 06.03.2030 нельзя. Сначала отмените проведение ведомости' then
      raise;
    end if;
  end;
  -- after the pay list's day it may move
  perform insert_doc_move((select val from fx where name = 'c_new'), 9901, 990000002, '07.03.2030');
end $$;

-- ---------------------------------------------------------------- dissolving, histories
do $$
declare
  c_new integer;
  d integer;
  h record;
  n integer;
begin
  c_new := add_new_class(9, '3', '3Ф', '01.02.2030');
  d := restructure_class(c_new, '01.04.2030');
  if get_node_saldo((select node_id from sys_matrix where view = 3 and class = c_new), '31.03.2030', 0) <> 1
     or get_node_saldo((select node_id from sys_matrix where view = 3 and class = c_new), '01.04.2030', 0) <> 0 then
    raise exception 'the dissolved class is still there';
  end if;
  perform "do_doc_cаncel_on_school"(d, 5);
  if get_node_saldo((select node_id from sys_matrix where view = 3 and class = c_new), '01.05.2030', 0) <> 1 then
    raise exception 'the cancelled dissolution did not bring the class back';
  end if;

  -- the school's history: the pupil's active documents, this school's name and the class
  select count(*) into n from public.get_history_move_pupil(990000010)
   where x_edu_org = 'МБОУ «Средняя общеобразовательная школа № 1»' and x_class_name = '2Я' and x_parallel = '2';
  if n <> 3 then
    raise exception 'the history of 990000010 should show 3 documents: %',
      (select json_agg(h) from public.get_history_move_pupil(990000010) h);
  end if;
  select * into h from public.get_history_move_pupil(990000010) order by x_entry_date desc limit 1;
  if (h.x_entry_date, h.x_name_doc_class, h.x_doc_class) <> (date '2030-03-01', 'Зачисление', 1) then
    raise exception 'the latest history row is wrong: %', row_to_json(h);
  end if;
  if (select count(*) from public.get_global_history_move_pupil(990000010)
      where x_corpus = 'Тестовый корпус' and x_paralel = '2' and x_class = '2Я') <> 3
     or (select string_agg(x_doc_name, ',' order by x_entry_date) from public.get_global_history_move_pupil(990000010))
        <> 'Зачисление,Выбытие,Зачисление' then
    raise exception 'the global history is wrong: %', (select json_agg(h) from public.get_global_history_move_pupil(990000010) h);
  end if;
  if (select count(*) from public.get_global_history_move_pupil(990000001)) <> 0 then
    raise exception 'a cancelled document is in the global history';
  end if;
end $$;

-- another school asks about school_001's pupil: nothing
set session authorization school_002;
set search_path = school_002, public;
do $$
begin
  if exists (select 1 from public.get_history_move_pupil(990000010))
     or exists (select 1 from public.get_global_history_move_pupil(990000010)) then
    raise exception 'school_002 read the history of a pupil of school_001';
  end if;
end $$;
:as_school

-- ---------------------------------------------------------------- the documents page
do $$
declare
  last_doc integer;
  n integer;
  r record;
begin
  select * into r from get_move_pupil('01.03.2030', '31.03.2030') limit 1;
  if r.x_doc_no <> (select max(doc_no) from doc_move where entry_date between '2030-03-01' and '2030-03-31')
     or r.x_fio <> 'Тестова Вера Ильинична' or r.x_doc_name <> 'Перевод' or r.x_class_from <> '2 2Т'
     or r.x_class_to <> '2 2Я' or r.x_status <> 'Проведен' then
    raise exception 'the newest document of March is wrong: %', row_to_json(r);
  end if;
  -- roll back to the document before the second enrolment of 990000010: refused while the
  -- pay list of 06.03 is posted, done once it is not
  last_doc := (select val from fx where name = 'in_again') - 1;
  begin
    n := entry_return_to_docnum(last_doc);
    raise exception 'the roll-back went past a posted pay list' using errcode = 'P0003';
  exception when sqlstate '55000' then null;
  end;
  update pay_list set status = 0 where corpus = 9 and entry_date = '2030-03-06';
  n := entry_return_to_docnum(last_doc);
  if n < 2 or exists (select 1 from doc_move where doc_no > last_doc and status = 4 and doc_class between 1 and 5) then
    raise exception 'the roll-back left later documents: %', n;
  end if;
  if pg_temp.class_on(990000010, '2030-03-01') is not null or pg_temp.class_on(990000002, '2030-03-08') <> 9901 then
    raise exception 'the roll after the roll-back is wrong';
  end if;
end $$;

:as_owner
\ir books_reconcile.sql
rollback;
