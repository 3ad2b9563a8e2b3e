// String helpers of the host library. Run with: pasrun --console strings.pas
var
  Line: String;
begin
  Line := '   the quick brown fox   ';
  WriteLn('[' + strTrim(Line) + ']');
  WriteLn(strTitleCase(strTrim(Line)));
  WriteLn('words: ' + IntToStr(strCountWords(Line)));
  WriteLn(strReplaceAll(strTrim(Line), 'quick', 'slow'));
  WriteLn(strReverse('stressed'));
  WriteLn(strCommaThousand(1234567));
  WriteLn('this script is ' + scr_Name + ' in "' + scr_Path + '"');
end.
