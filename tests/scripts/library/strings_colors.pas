{ Colour identifiers, hexadecimal texts and the conversion error. }
begin
  WriteLn(ColorToStr(255) + ' ' + ColorToStr(StrToColor('clbtnface')) + ' ' + ColorToStr($123456) + ' ' +
    ColorToStr(-11));
  WriteLn(IntToStr(StrToColor('$FFFFFFF5')) + ' ' + IntToStr(StrToColor('0x10')) + ' ' +
    IntToStr(StrToColor('%101')) + ' ' + IntToStr(StrToColor('&17')) + ' ' + IntToStr(StrToColor('-5')));
  try
    StrToColor('reddish');
  except
    WriteLn('error: ' + ExceptionParam);
  end;
end.
