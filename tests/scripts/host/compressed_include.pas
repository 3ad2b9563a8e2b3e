// ".rsq" includes are zlib streams of script text; the extension is matched
// without regard to case.
{$I include/data.RSQ}
begin
  WriteLn(Packed);
end.
