{ The script form table in console mode: empty slots and indexes outside
  the table, the first free slot, creating on an occupied slot, the events
  of creation, and the form's own size, bounds and caption. }
var
  i, w, h: Integer;
  lst: TStringList;

procedure Size(const What: String; idx: Integer);
begin
  w := 7;
  h := 8;
  frmGetFormSize(idx, w, h);
  WriteLn(What + ': ' + IntToStr(w) + ' x ' + IntToStr(h));
end;

procedure Ev(idx: Integer);
begin
  WriteLn('event ' + IntToStr(idx) + ': "' + frmGetEvent(idx) + '"');
end;

begin
  // Empty slots do nothing and give their empty values.
  WriteLn('first free: ' + IntToStr(frmGetFree));
  Ev(0);
  Ev(-1);
  Ev(256);
  Size('empty slot', 3);
  Size('slot -1', -1);
  WriteLn('text of an empty slot: "' + frmGetText(3, '') + '"');
  frmShow(3);
  frmClose(3);
  frmFree(3);
  frmSetTimer(3, 10);
  frmEnableTimer(3);
  frmSetFormBounds(3, 1, 2, 3, 4);
  lst := nil;
  frmGetDropFiles(3, lst);
  if lst = nil then WriteLn('no list made for an empty slot');
  frmCreate(-1, 'frmNeg', 'negative', 0, 0, 100, 100);
  frmCreate(256, 'frmBig', 'too big', 0, 0, 100, 100);
  Ev(-1);
  Ev(256);
  WriteLn('first free: ' + IntToStr(frmGetFree));

  // Creation: hidden, the given bounds, and "FormCreate" once.
  frmCreate(0, 'frmMain', 'Main window', 10, 20, 300, 200);
  WriteLn('caption: ' + frmGetText(0, ''));
  Size('slot 0', 0);
  Ev(0);
  Ev(0);
  WriteLn('first free: ' + IntToStr(frmGetFree));

  // An occupied slot is not touched, not even its caption.
  frmCreate(0, 'frmOther', 'Other', 0, 0, 50, 60);
  WriteLn('caption: ' + frmGetText(0, ''));
  Size('slot 0 after a second create', 0);
  Ev(0);

  frmSetText(0, '', 'Renamed');
  WriteLn('caption: ' + frmGetText(0, ''));
  frmSetFormBounds(0, 5, 6, 250, 150);
  Size('after bounds', 0);
  frmSetControlBounds(0, 7, 8, 240, 140, '');
  Size('after control bounds of the form', 0);
  Ev(0);

  // The lowest free slot; 0 again when all are taken.
  frmCreate(2, 'frmTwo', 'two', 0, 0, 100, 100);
  WriteLn('first free: ' + IntToStr(frmGetFree));
  for i := 0 to 255 do frmCreate(i, '', 'form ' + IntToStr(i), 0, 0, 100, 100);
  WriteLn('first free when full: ' + IntToStr(frmGetFree));
  WriteLn('caption of 2: ' + frmGetText(2, ''));
  WriteLn('caption of 255: ' + frmGetText(255, ''));
  frmFree(7);
  WriteLn('first free after freeing 7: ' + IntToStr(frmGetFree));
  Ev(7);
  for i := 1 to 255 do frmFree(i);
  WriteLn('first free: ' + IntToStr(frmGetFree));

  // A name that is no component name raises; the form stays, unnamed.
  try
    frmCreate(1, '1st form', 'numbered', 0, 0, 100, 100);
  except
    WriteLn('error: ' + ExceptionToString(ExceptionType, ExceptionParam));
  end;
  WriteLn('first free: ' + IntToStr(frmGetFree));
  WriteLn('caption of 1: "' + frmGetText(1, '') + '"');
  Size('slot 1', 1);
  // Forms left in the table are freed after the run.
end.
