-- Included by the SQL tests that walk documents through their life (\ir):
-- pg_temp.staff_step(what, stmt, refusal) runs the statement as the staff (dorv) and fails
-- the test unless it is accepted (refusal null) or refused with a message beginning with
-- refusal; returns the statement's integer result (null when refused).
create function pg_temp.staff_step(what text, stmt text, refusal text) returns integer language plpgsql as $$
declare
  res integer;
  msg text;
begin
  begin
    set local session authorization dorv;
    execute stmt into res;
    reset session authorization;
  exception when others then
    get stacked diagnostics msg = message_text;
    reset session authorization;
  end;
  if refusal is null and msg is not null then
    raise exception 'step "%": refused: %', what, msg;
  elsif refusal is not null and msg is null then
    raise exception 'step "%" was accepted', what;
  elsif refusal is not null and left(msg, length(refusal)) <> refusal then
    raise exception 'step "%": "%", expected "%…"', what, msg, refusal;
  end if;
  return res;
end $$;
