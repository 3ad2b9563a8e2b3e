// break and continue leave try statements through their finally parts;
// case temporaries are released; the for bound is read again each time.
var i, j, k, n, total: Integer; s: String;
procedure Guarded(var r: Integer);
begin
  try
    r := 1;
    exit;
  finally
    r := r + 10;
  end;
  r := 999;
end;
begin
  for i := 1 to 5 do begin
    try
      try
        if i = 2 then continue;
        if i = 4 then break;
        s := s + 'b' + IntToStr(i);
      except
        s := s + 'E';
      end;
    finally
      s := s + 'f';
    end;
    s := s + ';';
  end;
  WriteLn(s + ' i=' + IntToStr(i));
  s := '';
  k := 0;
  while k < 3 do begin
    k := k + 1;
    case k of
      1: try s := s + 'x'; finally s := s + 'y'; end;
      2: try s := s + 'z'; break; except end;
    end;
  end;
  WriteLn(s + ' k=' + IntToStr(k));
  s := '';
  repeat
    try
      j := j + 1;
      if j = 3 then RaiseException(erCustomError, 'three');
    except
      s := s + 'caught ' + ExceptionParam;
      break;
    end;
  until j > 10;
  WriteLn(s + ' j=' + IntToStr(j));
  n := 5;
  total := 0;
  for i := 1 to n do begin
    n := n - 1;
    total := total + 1;
  end;
  WriteLn('rounds ' + IntToStr(total));
  for i := 1 to 3 do
    for j := 1 to 3 do begin
      case j of
        2: continue;
        3: break;
      end;
      total := total + 100;
    end;
  WriteLn('total ' + IntToStr(total));
  try
    i := 0;
    j := 5 div i;
  except
    WriteLn('error ' + IntToStr(Ord(ExceptionType)));
  end;
  Guarded(k);
  WriteLn('guarded ' + IntToStr(k));
end.
