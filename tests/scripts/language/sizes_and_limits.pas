// SizeOf gives the value sizes of the types (records packed without gaps);
// Round and Trunc keep the low 32 bits of a result that does not fit.
type
  TRec = record
    B: Byte;
    I: Integer;
    S: String;
    D: Double;
  end;
  TSmall = (One, Two, Three);
var
  R: TRec;
  Fixed: array[1..5] of Word;
  Dyn: array of Int64;
  St: set of TSmall;
  Cs: set of Char;
  E: Extended;
  C: Char;
  W: WideChar;
  X: Single;
  Cur: Currency;
  V: Variant;
begin
  WriteLn(IntToStr(SizeOf(R)) + ' ' + IntToStr(SizeOf(Fixed)) + ' ' + IntToStr(SizeOf(Dyn)) + ' ' + IntToStr(SizeOf(St)) + ' ' + IntToStr(SizeOf(Cs)));
  WriteLn(IntToStr(SizeOf(E)) + ' ' + IntToStr(SizeOf(C)) + ' ' + IntToStr(SizeOf(W)) + ' ' + IntToStr(SizeOf(X)) + ' ' + IntToStr(SizeOf(Cur)) + ' ' + IntToStr(SizeOf(V)));
  E := 5000000000.4;
  WriteLn(IntToStr(Round(E)) + ' ' + IntToStr(Trunc(-E)));
end.
