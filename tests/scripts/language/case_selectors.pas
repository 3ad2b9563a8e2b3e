// case on Boolean, Cardinal and Int64 selectors, and string ranges compared
// in byte order.
var
  B: Boolean;
  C: Cardinal;
  S: String;
  L: Int64;
function Bucket(const W: String): String;
begin
  case W of
    'a'..'lzz': Result := 'first half';
    'm'..'zzz': Result := 'second half';
  else
    Result := 'other';
  end;
end;
begin
  B := 2 > 1;
  case B of
    True: WriteLn('true branch');
    False: WriteLn('false branch');
  end;
  C := 4000000000;
  case C of
    0..9: WriteLn('small');
    3000000000..4294967295: WriteLn('huge cardinal');
  end;
  L := -5000000000;
  case L of
    -5000000000: WriteLn('negative int64');
  end;
  WriteLn(Bucket('hello') + ', ' + Bucket('world') + ', ' + Bucket('Zebra'));
end.
