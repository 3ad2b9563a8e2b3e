{ Date and time texts (the ISO forms of the C locale) and the remaining
  conversions registered with them. }
begin
  WriteLn(DateTimeToStr(45723.5));
  WriteLn(DateTimeToStr(45723));
  WriteLn(DateToStr(45723.75) + ' ' + TimeToStr(45723.75));
  WriteLn(TimeToStr(0) + ' ' + DateToStr(0));
  if FileExistsUTF8('strings_dates.pas') and not FileExistsUTF8('.') then WriteLn('FileExistsUTF8');
  WriteLn(strGetWindowsDirectory);
end.
