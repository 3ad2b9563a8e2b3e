// break and continue inside try blocks leave the blocks (running their
// finally parts) and then act on the loop.
var
  I: Integer;
  Line: String;
begin
  Line := '';
  for I := 1 to 5 do
  begin
    try
      if I = 3 then
        break;
      Line := Line + IntToStr(I);
    finally
      Line := Line + 'f';
    end;
  end;
  WriteLn('break in try/finally: ' + Line + ' i=' + IntToStr(I));

  Line := '';
  for I := 1 to 4 do
  begin
    try
      if I mod 2 = 0 then
        continue;
      Line := Line + IntToStr(I);
    finally
      Line := Line + 'f';
    end;
  end;
  WriteLn('continue in try/finally: ' + Line);

  Line := '';
  for I := 1 to 4 do
  begin
    try
      if I mod 2 = 0 then
        continue;
    except
      Line := Line + 'x';
    end;
    Line := Line + IntToStr(I);
  end;
  WriteLn('continue in try/except: ' + Line);

  Line := '';
  I := 0;
  while I < 10 do
  begin
    I := I + 1;
    try
      if I = 4 then
        break;
      Line := Line + IntToStr(I);
    except
      Line := Line + 'x';
    end;
  end;
  WriteLn('break in try/except: ' + Line + ' i=' + IntToStr(I));

  Line := '';
  for I := 1 to 3 do
  begin
    try
      Line := Line + IntToStr(I);
    finally
      if I = 2 then
        break;
    end;
  end;
  WriteLn('break in finally: ' + Line + ' i=' + IntToStr(I));
end.
