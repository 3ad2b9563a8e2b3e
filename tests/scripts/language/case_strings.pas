// case works on strings as well: each label is compared for equality.
function Code(const S: String): Integer;
begin
  case S of
    'one': Result := 1;
    'two', 'deux': Result := 2;
  else
    Result := 0;
  end;
end;

begin
  WriteLn(IntToStr(Code('one')) + IntToStr(Code('deux')) + IntToStr(Code('two')) + IntToStr(Code('ONE')) + IntToStr(Code('')));
end.
