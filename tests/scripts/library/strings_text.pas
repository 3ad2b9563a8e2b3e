{ Case, trimming, words and numbers as text. }
var
  s: String;
begin
  WriteLn('[' + strTitleCase('hello, WORLD!') + ']');
  WriteLn('[' + strInitialCase('hello, WORLD!') + ']');
  WriteLn('[' + strSentenceCase('hELLO World') + ']');
  WriteLn('[' + strSentenceCase(' hello') + ']');
  WriteLn('[' + strTrimLeft('...(text)') + '] [' + strTrimRight('...(text)') + '] [' + strTrim('...(text)') + ']');
  WriteLn('[' + strTrim(#9 + ' x y ' + #13#10) + ']');
  WriteLn('[' + strChangeCase('aBc-Z') + '] [' + strUpperCase('abc') + '] [' + strLowerCase('ABC') + ']');
  WriteLn(IntToStr(strCountWords('')) + ' ' + IntToStr(strCountWords('one,two  three-four')));
  WriteLn(strCommaThousand(999) + ' ' + strCommaThousand(-999) + ' ' + strCommaThousand(-1000) + ' ' +
    strCommaThousand(1000000) + ' ' + strCommaThousand(-123456));
  WriteLn('[' + strSubString('  abc  ', 1, 7) + '] [' + strSubString('  abc  ', 3, 2) + ']');
  WriteLn(strReplaceAll('Hello hello', 'HELLO', 'x') + ' ' + strReplaceAll('Hello', '', 'x'));
  WriteLn(strStripChar('a,b,,c', ',') + ' ' + strReverse('abc'));
  s := stCRLF;
  WriteLn(IntToStr(Length(s)) + ' ' + IntToStr(Ord(s[1])) + ' ' + IntToStr(Ord(s[2])));
end.
