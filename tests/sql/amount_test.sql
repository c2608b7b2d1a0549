-- The server's reading of a typed amount (public.parse_amount) on the cases of
-- tests/data/amount_cases.tsv, which the client's api::parseAmountKopecks is tested on too
-- (tests/services/amount_text_test.cpp): what each text reads as, the refusal word for word
-- and its error code (22003 for more than 10 digits of roubles, 22P02 otherwise).  Run as
-- the cluster owner from this folder (the file is read with \copy); nothing is written.
begin;
create temporary table case_lines (n serial, line text);
-- one field a line: no delimiter nor quote of the file's lines
\copy case_lines (line) from '../data/amount_cases.tsv' with (format csv, delimiter E'\x1f', quote E'\x02')

create function pg_temp.unescaped(p_text text) returns text language plpgsql as $$
declare
  t text := replace(p_text, '\t', E'\t');
  m text[];
begin
  loop
    m := regexp_match(t, '\\u\{([0-9A-Fa-f]+)\}');
    exit when m is null;
    t := replace(t, '\u{' || m[1] || '}', chr(('x' || lpad(m[1], 8, '0'))::bit(32)::integer));
  end loop;
  return t;
end
$$;

do $$
declare
  c record;
  refusal text;
  got numeric;
  state text;
  message text;
  cases integer := 0;
begin
  if (select count(*) from case_lines where split_part(line, E'\t', 1) = 'refusal') <> 2 then
    raise exception 'the case file has no two refusals';
  end if;
  for c in
    select l.n, pg_temp.unescaped(split_part(l.line, E'\t', 2)) as text, split_part(l.line, E'\t', 3) = '-' as negative,
           split_part(l.line, E'\t', 4) as read
    from case_lines l where split_part(l.line, E'\t', 1) = 'case' order by l.n
  loop
    cases := cases + 1;
    select replace(split_part(r.line, E'\t', 3), '{text}', c.text) into refusal
    from case_lines r
    where split_part(r.line, E'\t', 1) = 'refusal' and split_part(r.line, E'\t', 2) = case when c.negative then '-' else '+' end;
    begin
      got := public.parse_amount(c.text, c.negative);
      state := null;
    exception when others then
      get stacked diagnostics state = returned_sqlstate, message = message_text;
      got := null;
    end;
    if c.read in ('refused', 'too long') then
      if state is null then
        raise exception 'line %: «%» was read as %, expected %', c.n, c.text, got, c.read;
      end if;
      if state <> (case c.read when 'too long' then '22003' else '22P02' end) then
        raise exception 'line %: «%» was refused with %, expected % (%)', c.n, c.text, state, c.read, message;
      end if;
      if message <> refusal then
        raise exception 'line %: «%» was refused with «%», expected «%»', c.n, c.text, message, refusal;
      end if;
      if public.amount_refusal(c.text, c.negative) <> refusal or (public.read_amount(c.text, c.negative)).amount is not null then
        raise exception 'line %: read_amount and amount_refusal disagree with parse_amount on «%»', c.n, c.text;
      end if;
    elsif state is not null then
      raise exception 'line %: «%» was refused (%: %), expected %', c.n, c.text, state, message, c.read;
    elsif got::text <> c.read then
      raise exception 'line %: «%» was read as %, expected %', c.n, c.text, got, c.read;
    end if;
  end loop;
  if cases < 40 then
    raise exception 'only % cases read from the case file', cases;
  end if;
end
$$;

-- amounts in messages: as the client shows money (api::amountShown, the same cases)
do $$
declare
  c record;
begin
  for c in select * from (values (-0.05, '-0,05'), (1500.5, '1500,50'), (0, '0,00'), (16350.50, '16350,50'),
                                 (9999999999.99, '9999999999,99')) v(amount, shown) loop
    if public.amount_shown(c.amount) <> c.shown then
      raise exception '% is shown as «%», expected «%»', c.amount, public.amount_shown(c.amount), c.shown;
    end if;
  end loop;
end
$$;

-- a null is no amount either
do $$
begin
  perform public.parse_amount(null);
  raise exception 'a null was read as an amount';
exception when invalid_text_representation then
  null;
end
$$;
rollback;
