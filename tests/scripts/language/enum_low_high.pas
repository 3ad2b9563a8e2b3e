// An enumeration variable is held in a byte, so Low and High of it give the
// byte range, not the first and last names (Boolean likewise).
type
  TDay = (Mon, Tue, Wed);
var
  D: TDay;
  B: Boolean;
begin
  WriteLn(IntToStr(Low(D)) + ' ' + IntToStr(High(D)) + ' ' + IntToStr(High(B)));
end.
