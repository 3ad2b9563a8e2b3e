// A run-time error in a procedure from an included file is reported at its
// row and column in that file.
{$I include/failing_helper.inc}

begin
  Divide(2);
  Divide(0);
end.
