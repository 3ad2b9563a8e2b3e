// An error inside an included file is reported at its row and column in
// that file.
{$I include/part_error.inc}
begin
  Helper;
end.
