{ Includes that repeat each other: ten times ten times ten copies of an
  8 KB include make 80 MB of script text, past the memory budget (16 MB
  here). The preprocessor stops with "Out Of Memory" and nothing runs. }
{$I include/oom_a.inc}
{$I include/oom_a.inc}
begin
  WriteLn('never');
end.
