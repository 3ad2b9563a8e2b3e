{ The last event of a form without a display: one value, not a queue; the
  timer's start, ticks and stop arrive inside frmGetEvent; closing stores
  "FormClose" and then turns the timer off, so a running timer's
  "TimerStop" replaces it; the dropped-files list after a close. }
var
  lst: TStringList;
  e: String;
  i, ticks: Integer;

procedure Ev(const What: String);
begin
  WriteLn(What + ': "' + frmGetEvent(0) + '"');
end;

begin
  frmCreate(0, 'frmTimer', 'Timer', 0, 0, 200, 100);
  Ev('created');
  Ev('nothing since');

  // Enabling raises "TimerStart"; the ticks come while messages are
  // processed, which frmGetEvent does first.
  frmSetTimer(0, 500);
  frmEnableTimer(0);
  Ev('enabled');
  frmSetTimer(0, 10);
  Sleep(40);
  Ev('after a wait');
  ticks := 0;
  for i := 1 to 20 do
  begin
    Sleep(15);
    if frmGetEvent(0) = 'FormTimer' then ticks := ticks + 1;
  end;
  if ticks >= 10 then WriteLn('ticks while polling: yes');
  frmEnableTimer(0);
  Sleep(15);
  Ev('enabled again, still running');
  frmDiableTimer(0);
  Ev('disabled');
  frmDiableTimer(0);
  Ev('disabled twice');

  // Closing with the timer off: "FormClose".
  frmClose(0);
  Ev('closed');

  // Closing with the timer running: "TimerStop" comes after "FormClose".
  frmEnableTimer(0);
  frmClose(0);
  Ev('closed with a running timer');
  Ev('nothing after that');

  // frmFree runs FormClose first: the timer stops and the slot is empty.
  frmEnableTimer(0);
  frmFree(0);
  Ev('freed');
  WriteLn('first free: ' + IntToStr(frmGetFree));

  // Dropped files: a new form has an empty list; after a close there is
  // none, so nothing is appended (the list given is not emptied).
  frmCreate(0, 'frmDrop', 'Drop', 0, 0, 200, 100);
  lst := nil;
  frmGetDropFiles(0, lst);
  WriteLn('new list: ' + IntToStr(lst.Count) + ' names');
  lst.Add('kept');
  frmClose(0);
  frmGetDropFiles(0, lst);
  WriteLn('after a close: ' + IntToStr(lst.Count) + ' names, first ' + lst[0]);
  lst.Free;

  // A form shown off screen fires FormShow; closing it keeps its slot.
  frmShow(0);
  e := frmGetEvent(0);
  if (e = 'FormShow') or (e = 'FormPaint') or (e = 'FormResize') then WriteLn('shown: an event of showing');
  frmClose(0);
  Ev('closed after showing');
  WriteLn('first free: ' + IntToStr(frmGetFree));
  frmFree(0);
end.
