// Faults of value operations, standard procedures and host functions reach
// the script alike: as an error that a try..except block takes, with the
// code and parameter of the one conversion of a host exception.
procedure Show(const What: String);
begin
  WriteLn(What + ': ' + IntToStr(Ord(ExceptionType)) + ' [' + ExceptionParam + '] ' +
    ExceptionToString(ExceptionType, ExceptionParam));
end;

var
  N: Integer;
  B: Byte;
  V: Variant;
  X, Y: Double;
begin
  try N := 0; N := 10 div N; except Show('integer division'); end;
  try X := 0; Y := X / X; except Show('float division'); end;
  try V := 'AB'; B := V; except Show('variant to byte'); end;
  try N := StrToInt64('x'); except Show('standard procedure'); end;
  try N := StrToColor('nonsense'); except Show('host function'); end;
  try EncodeDate(2020, 13, 1); except Show('host date'); end;
  N := StrToColor('again');
  WriteLn('never');
end.
