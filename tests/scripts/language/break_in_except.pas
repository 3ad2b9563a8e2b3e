// continue and break inside an except block act on the loop after the
// handled error.
procedure Run;
var
  I, Z: Integer;
  S: String;
begin
  S := '';
  Z := 0;
  for I := 1 to 5 do
  begin
    try
      if I mod 2 = 0 then
        Z := I div Z;
      S := S + IntToStr(I);
    except
      S := S + 'x';
      continue;
    end;
    S := S + ';';
  end;
  WriteLn(S);
  S := '';
  for I := 1 to 5 do
  begin
    try
      if I = 3 then
        Z := I div Z;
      S := S + IntToStr(I);
    except
      S := S + 'x';
      break;
    end;
  end;
  WriteLn(S + ' i=' + IntToStr(I));
end;
begin
  Run;
  Run;
end.
