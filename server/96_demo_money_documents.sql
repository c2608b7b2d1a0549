-- Demo money documents of the staff (September–October 2024) over the demo pupils, each
-- kind in each state, written and moved through their life-cycle functions so that the
-- ledger holds exactly what is posted: account references of the agent's payments
-- (92_demo_lookups.sql), transfers (one to a pupil of the gymnasium, school_002) and cash
-- returns; new, posted, deleted, and posted then rolled back.
do $$
declare
  n integer;
begin
  -- ---------------------------------------------------------------- account references
  -- payment demo-lookups-2 (700.50, credited to 100000004) belongs to 100000002: posted
  n := dorv.doc_insert_account_reference('2024-09-10', 3, 'demo-lookups-2', 100000002, 'Ёлкина Анна Петровна', 2,
                                         '4509', '778899', '700.50', 'Платеж зачислен не на тот счет');
  perform dorv.doc_send_account_reference(n);
  -- payment demo-lookups-4 (300.00 of 100000005) for his brother: new
  perform dorv.doc_insert_account_reference('2024-09-11', 1, 'demo-lookups-4', 100000006, 'Жукова Ирина Львовна', 2,
                                            '4508', '112233', '300.00', null);
  -- payment demo-lookups-3: entered by mistake and deleted
  n := dorv.doc_insert_account_reference('2024-09-11', 3, 'demo-lookups-3', 100000003, 'Жукова Ирина Львовна', 2,
                                         '4508', '112233', '1000.00', 'Ошибочный');
  perform dorv.doc_del_account_reference(n);

  -- ---------------------------------------------------------------- transfers
  -- between brothers and sisters of one school: posted
  n := dorv.doc_insert_account_transfer('2024-09-12', 100000001, 100000002, 'Ершова Мария Ивановна', 2, '4501', '345678',
                                        '2015-06-01', 'ОВД района Северный', '400.00', 'Перевод между детьми');
  perform dorv.doc_send_account_transfer(n);
  -- to a pupil of the gymnasium (school_002): posted
  n := dorv.doc_insert_account_transfer('2024-09-16', 100000001, 100000009, 'Ершова Мария Ивановна', 2, '4501', '345678',
                                        '2015-06-01', 'ОВД района Северный', '250.00', 'Ребенок перешел в гимназию');
  perform dorv.doc_send_account_transfer(n);
  -- new, not yet posted
  perform dorv.doc_insert_account_transfer('2024-10-01', 100000005, 100000004, 'Жукова Ирина Львовна', 2, '4508', '112233',
                                           '2014-03-03', 'ОВД района Южный', '150.00', null);
  -- posted, then rolled back (new again)
  n := dorv.doc_insert_account_transfer('2024-10-02', 100000005, 100000006, 'Жукова Ирина Львовна', 2, '4508', '112233',
                                        '2014-03-03', 'ОВД района Южный', '100.00', 'Откачен по заявлению');
  perform dorv.doc_send_account_transfer(n);
  perform dorv.doc_undo_account_transfer(n);
  -- deleted
  n := dorv.doc_insert_account_transfer('2024-10-03', 100000004, 100000001, 'Абрамов Денис Олегович', 3, 'II-ОБ', '556677',
                                        '2013-12-10', 'ЗАГС Центрального района', '50.00', null);
  perform dorv.doc_del_account_transfer(n);

  -- ---------------------------------------------------------------- cash returns
  n := dorv.doc_insert_account_return('2024-09-20', 100000001, 'Ершова Мария Ивановна', 2, '4501', '345678',
                                      '2015-06-01', 'ОВД района Северный', '300.00', 'Выдано в кассе');
  perform dorv.doc_send_account_return(n);
  perform dorv.doc_insert_account_return('2024-10-04', 100000005, 'Жукова Ирина Львовна', 2, '4508', '112233',
                                         '2014-03-03', 'ОВД района Южный', '200.00', null);
  n := dorv.doc_insert_account_return('2024-10-04', 100000002, 'Ёлкина Анна Петровна', 2, '4509', '778899',
                                      '2016-08-08', 'ОВД района Северный', '100.00', 'Передумали');
  perform dorv.doc_del_account_return(n);
end
$$;
