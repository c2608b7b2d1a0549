-- Included by the SQL tests (\ir): pg_temp.expect_refused(login, statements) runs each
-- statement, as that login (set local session authorization; null: the current login),
-- and fails the test unless the statement is refused for lack of a privilege.
create function pg_temp.expect_refused(p_login text, p_statements text[]) returns void
  language plpgsql as
$$
declare
  stmt text;
  allowed boolean;
begin
  foreach stmt in array p_statements loop
    allowed := true;
    begin
      if p_login is not null then
        execute format('set local session authorization %I', p_login);
      end if;
      execute stmt;
    exception when insufficient_privilege then
      allowed := false;
    end;
    if p_login is not null then
      reset session authorization;
    end if;
    if allowed then
      raise exception '% was allowed: %', coalesce(p_login, current_user::text), stmt;
    end if;
  end loop;
end
$$;
