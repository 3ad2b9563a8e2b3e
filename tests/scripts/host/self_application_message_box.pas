// Application.MessageBox in console mode: the text is printed; a box with
// only OK answers IDOK (1), others take their answer from standard input.
begin
  WriteLn(IntToStr(Application.MessageBox('Plain' + #13#10 + 'text', 'Title', 0)));
  WriteLn(IntToStr(Application.MessageBox('Yes or no?', 'Title', 4)));        // "no"
  WriteLn(IntToStr(Application.MessageBox('Default?', 'Title', 4 + $100)));   // empty line: No
  WriteLn(IntToStr(Application.MessageBox('Retry?', 'Title', 5)));            // "huh" then "RETRY"
  WriteLn(IntToStr(Application.MessageBox('Cancel?', 'Title', 3)));           // end of input
end.
