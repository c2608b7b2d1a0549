-- The books reconcile: every balance equals its ledger, every posted document its entries.
-- Included at the end of every test that moves money (as the owner or a login that may
-- run admin.check_books).
do $$
declare
  problems json;
begin
  select json_agg(b) into problems from admin.check_books() b;
  if problems is not null then
    raise exception 'the books do not reconcile: %', problems;
  end if;
end $$;
