{ Forms left in the table: closing the runtime module (Self.Close) frees
  them at once, without their FormClose; what the script leaves after that
  is freed after the run (leak detection is on). }
var
  lst: TStringList;
begin
  frmCreate(0, 'frmFirst', 'First', 0, 0, 200, 100);
  frmCreate(1, 'frmSecond', 'Second', 0, 0, 200, 100);
  frmAddControl(1, ctMemo, 'memLog', 'a' + #13#10 + 'b', 0, 0, 100, 50);
  frmEnableTimer(1);
  frmShow(1);
  Self.Close;
  WriteLn('first free after Self.Close: ' + IntToStr(frmGetFree));
  WriteLn('caption of slot 1: "' + frmGetText(1, '') + '"');
  WriteLn('event of slot 1: "' + frmGetEvent(1) + '"');
  WriteLn('lines of the memo: ' + IntToStr(frmListCount(1, 'memLog')));
  // New forms after that live until the end of the run.
  frmCreate(1, 'frmThird', 'Third', 0, 0, 200, 100);
  frmAddControl(1, ctListbox, 'lstLeft', 'x' + #13#10 + 'y', 0, 0, 100, 50);
  frmShow(1);
  lst := nil;
  frmListAssignTo(1, 'lstLeft', lst);
  WriteLn('items of the new form: ' + IntToStr(lst.Count));
  WriteLn('first free: ' + IntToStr(frmGetFree));
end.
