// A function the library does not have: the script does not load.
procedure no_such_function; external 'no_such_function@libc.so.6 cdecl';
begin
  WriteLn('not reached');
end.
