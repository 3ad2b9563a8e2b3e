// A unit that no one provides.
uses Foo;
begin
end.
