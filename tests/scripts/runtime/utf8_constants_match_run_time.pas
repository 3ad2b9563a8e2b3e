// A wide string constant made by the compiler from 8-bit text equals the
// same bytes converted to a wide string at run time, for valid UTF-8 and for
// every kind of invalid sequence (each invalid byte stands for itself as a
// Latin-1 character). The quoted texts below hold raw bytes; each line's
// name says which. Two compile-time forms are checked: a string joined with
// a character code ('..'#$263A) and a constant sum ('..' + #$263A).
function Codes(const W: WideString): String;
var
  I: Integer;
begin
  Result := '';
  for I := 1 to Length(W) do
    Result := Result + ' ' + IntToStr(Ord(W[I]));
end;

procedure Check(const Name: String; const Joined, Summed: WideString; const Bytes: String);
var
  W: WideString;
begin
  W := Bytes;
  W := W + #$263A;
  if (W = Joined) and (W = Summed) then
    WriteLn(Name + ':' + Codes(W))
  else
    WriteLn(Name + ' DIFFERS: run time' + Codes(W) + ', joined' + Codes(Joined) + ', summed' + Codes(Summed));
end;

begin
  Check('two-byte e-acute', 'Ã©'#$263A, 'Ã©' + #$263A, 'Ã©');
  Check('three-byte euro', 'â‚¬'#$263A, 'â‚¬' + #$263A, 'â‚¬');
  Check('four-byte emoji', 'ğŸ˜€'#$263A, 'ğŸ˜€' + #$263A, 'ğŸ˜€');
  Check('stray continuation', '€A'#$263A, '€A' + #$263A, '€A');
  Check('bad continuation', 'ÃA'#$263A, 'ÃA' + #$263A, 'ÃA');
  Check('overlong two-byte', 'À€'#$263A, 'À€' + #$263A, 'À€');
  Check('overlong three-byte', 'à€€'#$263A, 'à€€' + #$263A, 'à€€');
  Check('encoded surrogate', 'í €'#$263A, 'í €' + #$263A, 'í €');
  Check('above U+10FFFF', 'ô€€'#$263A, 'ô€€' + #$263A, 'ô€€');
  Check('byte FF', 'ÿ'#$263A, 'ÿ' + #$263A, 'ÿ');
  Check('truncated at end', 'â‚'#$263A, 'â‚' + #$263A, 'â‚');
end.
