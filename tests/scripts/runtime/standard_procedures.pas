// The standard procedures on both string widths, mixed widths, untyped
// arguments of several types, variants, and the errors they raise.
type
  TDay = (Mon, Tue, Wed);
  TDays = set of TDay;
  TTriple = array[2..4] of Integer;
  TRec = record a: Byte; b: Integer; end;

procedure Show(const what: String; const s: String);
begin
  WriteLn(what + ': [' + s + ']');
end;

procedure Fails(const what: String);
begin
  WriteLn(what + ' -> ' + ExceptionToString(ExceptionType, ExceptionParam));
end;

var
  s, t: String;
  w, u: WideString;
  us: UnicodeString;
  c: Char;
  wc: WideChar;
  b: Byte;
  sm: SmallInt;
  i: Integer;
  big: Int64;
  days: TDays;
  arr: array of Integer;
  tri: TTriple;
  r: TRec;
  v, e: Variant;
  x: Extended;
begin
  // Copy, Pos, case, trimming and padding keep the width they are given.
  s := 'Grüße, Welt';
  w := 'Grüße, Welt';
  Show('copy', Copy(s, 1, 6));
  Show('copy wide', Copy(w, 1, 5));
  Show('copy out', Copy(s, 40, 2) + '|' + Copy(s, -3, 2) + '|' + Copy(s, 2, 0));
  WriteLn('pos ' + IntToStr(Pos('Welt', s)) + ' ' + IntToStr(Pos('Welt', w)) + ' ' + IntToStr(Pos('', s)));
  WriteLn('pos mixed ' + IntToStr(Pos(w, s)) + ' ' + IntToStr(Pos(s, w)) + ' ' + IntToStr(Pos('ß', w)));
  c := 'W';
  wc := w[3];
  WriteLn('pos chars ' + IntToStr(Pos(c, s)) + ' ' + IntToStr(Pos(wc, w)) + ' ' + IntToStr(Pos(wc, s)));
  Show('upper', UpperCase(s));
  Show('upper wide', UpperCase(w));
  Show('lower wide', LowerCase(w));
  Show('ansi upper', AnsiUpperCase(s));
  Show('ansi lower', AnsiLowerCase('ÄÖÜ'));
  Show('trim', Trim('  a b  ') + '|' + Trim(#9'x'#13#10));
  us := '  wide  ';
  Show('trim wide', Trim(us));
  Show('pad', Padl('7', 3) + '|' + Padr('7', 3) + '|' + Padz('7', 3) + '|' + Padz('1234', 2));
  Show('pad wide', Padz(w, 13));
  Show('replicate', Replicate('-', 3) + StringOfChar('=', 2) + StringOfChar('x', -1));

  // Delete and Insert change the variable in its own width.
  t := s;
  Delete(t, 1, 7);
  Show('delete', t);
  u := w;
  Delete(u, 3, 3);
  Show('delete wide', u);
  t := 'abc';
  Delete(t, 0, 1);
  Delete(t, 4, 1);
  Delete(t, 2, -1);
  Show('delete nothing', t);
  t := 'abc';
  Insert('XY', t, 2);
  Insert('<', t, -5);
  Insert('>', t, 100);
  Show('insert', t);
  u := 'abc';
  Insert(s, u, 2);
  Show('insert narrow into wide', u);
  t := 'abc';
  Insert(w, t, 4);
  Show('insert wide into narrow', t);

  // Characters of string variables and values.
  s := 'hello';
  s[1] := 'J';
  w := 'wide';
  w[4] := wc;
  Show('chars', s + ' ' + w + ' ' + s[5] + w[4]);
  try
    c := s[6];
  except
    Fails('read past the end');
  end;
  try
    w[0] := 'x';
  except
    Fails('write before the start');
  end;
  t := '';
  try
    t[1] := 'x';
  except
    Fails('write into empty');
  end;

  // Untyped arguments: lengths, bounds, sizes.
  SetLength(arr, 3);
  WriteLn('length ' + IntToStr(Length(s)) + ' ' + IntToStr(Length(w)) + ' ' + IntToStr(Length(arr)) + ' ' +
    IntToStr(Length(tri)) + ' ' + IntToStr(Length(c)));
  WriteLn('low/high ' + IntToStr(Low(arr)) + '..' + IntToStr(High(arr)) + ' ' + IntToStr(Low(tri)) + '..' +
    IntToStr(High(tri)) + ' ' + IntToStr(Low(s)) + '..' + IntToStr(High(s)) + ' ' + IntToStr(Low(b)) + '..' +
    IntToStr(High(b)) + ' ' + IntToStr(Low(sm)) + '..' + IntToStr(High(sm)) + ' ' + IntToStr(High(big)));
  WriteLn('sizes ' + IntToStr(SizeOf(b)) + ' ' + IntToStr(SizeOf(i)) + ' ' + IntToStr(SizeOf(x)) + ' ' +
    IntToStr(SizeOf(tri)) + ' ' + IntToStr(SizeOf(r)) + ' ' + IntToStr(SizeOf(s)) + ' ' + IntToStr(SizeOf(v)));
  SetLength(s, 2);
  SetLength(w, 6);
  SetLength(arr, -1);
  WriteLn('set length [' + s + '] ' + IntToStr(Length(w)) + ' ' + IntToStr(Ord(w[6])) + ' ' + IntToStr(Length(arr)));
  SetArrayLength(arr, 2);
  WriteLn('array length ' + IntToStr(GetArrayLength(arr)) + ' ' + IntToStr(GetArrayLength(tri)));
  b := 255;
  Inc(b);
  sm := -32768;
  Dec(sm);
  big := 9223372036854775807;
  Inc(big);
  WriteLn('wrap ' + IntToStr(b) + ' ' + IntToStr(sm) + ' ' + IntToStr(big));
  days := [];
  Include(days, Wed);
  Include(days, Mon);
  Exclude(days, Wed);
  WriteLn('set ' + IntToStr(Ord(Mon in days)) + IntToStr(Ord(Tue in days)) + IntToStr(Ord(Wed in days)));
  WriteLn('assigned ' + IntToStr(Ord(Assigned(s))) + IntToStr(Ord(Assigned(t))));
  try
    i := Length(big);
  except
    Fails('length of a number');
  end;
  try
    x := Low(x);
  except
    Fails('low of a float');
  end;

  // Variants.
  v := Unassigned;
  e := Null;
  WriteLn('variants ' + IntToStr(Ord(VarIsEmpty(v))) + IntToStr(Ord(VarIsNull(e))) + IntToStr(Ord(VarIsNull(v))) + ' ' +
    IntToStr(VarType(v)) + ' ' + IntToStr(VarType(e)));
  v := 'text';
  WriteLn('variant type ' + IntToStr(VarType(v)) + ' length ' + IntToStr(Length(v)));
  try
    e := v[1];
  except
    Fails('index a string variant');
  end;

  // Numbers and conversions.
  WriteLn('round ' + IntToStr(Round(2.5)) + ' ' + IntToStr(Round(-2.5)) + ' ' + IntToStr(Round(3000000000.0)) + ' ' +
    IntToStr(Trunc(-7.9)) + ' ' + IntToStr(Trunc(1e30)));
  WriteLn('float ' + FloatToStr(Int(-7.9)) + ' ' + FloatToStr(Abs(-0.5)) + ' ' + FloatToStr(Sqrt(2)) + ' ' +
    FloatToStr(Pi) + ' ' + FloatToStr(StrToFloat('1.25')));
  WriteLn('ints ' + IntToStr(StrToInt('12')) + ' ' + IntToStr(StrToIntDef('x', -1)) + ' ' +
    Int64ToStr(StrToInt64('-9223372036854775808')) + ' ' + Int64ToStr(StrToInt64Def('', 5)));
  try
    big := StrToInt64('12a');
  except
    Fails('StrToInt64');
  end;
  try
    x := StrToFloat('one');
  except
    Fails('StrToFloat');
  end;

  // Raising and re-raising.
  try
    try
      RaiseException(erOutOfRange, 'inner');
    except
      WriteLn('handling ' + ExceptionParam);
      RaiseLastException;
    end;
  except
    Fails('re-raised');
  end;
  WriteLn(ExceptionToString(erCannotImport, 'X') + ' / ' + ExceptionToString(ErTypeMismatch, ''));
end.
