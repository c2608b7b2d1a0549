-- Rows of the shared tables that belong to a school.  The card file, the balances, the
-- allowance periods and the kindergarten orders live in public for every school; row
-- security shows a school login only the rows of its own pupils (its card file
-- human_available, tracked or not) and of its own orders.  The service logins see every
-- row; the owner of the tables and the loader are not subject to row security, so the
-- posting functions and triggers work on every row.
--
-- The per-school policies are part of the school template (part 64, its privileges
-- text): admin.create_school / public.generate_grants_on_school (re)make them with the
-- school, keyed on the school's own schema, so a policy is a plain join the planner
-- inlines (no function call per row).

alter table public.human enable row level security;
alter table public.calc_current_debt enable row level security;
alter table public.calc_all_accounts enable row level security;
alter table public.human_privilege_period enable row level security;
alter table public.chgard_orders enable row level security;

create policy service_rows on public.human for all to dorv, dorv_technolog, admin using (true) with check (true);
create policy service_rows on public.calc_current_debt for all to dorv, dorv_technolog, admin using (true) with check (true);
create policy service_rows on public.calc_all_accounts for all to dorv, dorv_technolog, admin using (true) with check (true);
create policy service_rows on public.human_privilege_period for all to dorv, dorv_technolog, admin using (true) with check (true);
create policy service_rows on public.chgard_orders for all to dorv, dorv_technolog, admin using (true) with check (true);

select loader.add_school_template_part(64, 'shared rows', '', $grants$
drop policy if exists @schema@_pupils on public.human;
create policy @schema@_pupils on public.human for all to @schema@
  using (exists (select 1 from @schema@.human_available a where a.account_id = human.account_id));
drop policy if exists @schema@_pupils on public.human_privilege_period;
create policy @schema@_pupils on public.human_privilege_period for select to @schema@
  using (exists (select 1 from @schema@.human_available a where a.account_id = human_privilege_period.account_id));
drop policy if exists @schema@_rows on public.calc_current_debt;
create policy @schema@_rows on public.calc_current_debt for select to @schema@ using (edu_org = '@schema@');
drop policy if exists @schema@_rows on public.calc_all_accounts;
create policy @schema@_rows on public.calc_all_accounts for select to @schema@ using (schema_name = '@schema@');
drop policy if exists @schema@_rows on public.chgard_orders;
create policy @schema@_rows on public.chgard_orders for all to @schema@ using (schema_name = '@schema@');
$grants$);
