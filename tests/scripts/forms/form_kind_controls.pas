{ The progress bars, check list box and spin edit of script forms: spin
  values without limits, check marks by line, the list operations of the
  check list box, and the kinds whose texts are not reached. }
var
  mx, pos: Integer;
  lst: TStringList;

procedure Marks;
var
  i: Integer;
  s: String;
begin
  s := '';
  for i := -1 to frmListCount(0, 'clbTasks') do
    s := s + IntToStr(Ord(frmGetListChecked(0, 'clbTasks', i)));
  WriteLn('marks from -1 to the count: ' + s);
end;

begin
  frmCreate(0, 'frmKinds', 'Kinds', 0, 0, 400, 300);
  frmAddControl(0, ctProgressBar, 'pbCopy', 'unused', 10, 10, 200, 20);
  frmAddControl(0, ctFlashProgressBar, 'fpbLoad', 'Loading', 40, 10, 200, 24);
  frmAddControl(0, ctCheckListBox, 'clbTasks', 'tasks', 70, 10, 150, 80);
  frmAddControl(0, ctSpinEdit, 'speCount', 'unused', 160, 10, 80, 24);

  // The spin edit starts at 0 and, with equal bounds, keeps any value.
  WriteLn('spin value: ' + IntToStr(frmGetValue(0, 'speCount')));
  frmSetValue(0, 'speCount', 12345);
  WriteLn('spin value: ' + IntToStr(frmGetValue(0, 'speCount')));
  frmSetValue(0, 'speCount', -7);
  WriteLn('spin value: ' + IntToStr(frmGetValue(0, 'speCount')));
  WriteLn('value of a progress bar: ' + IntToStr(frmGetValue(0, 'pbCopy')));
  frmSetValue(0, 'pbCopy', 5);
  WriteLn('value of a missing control: ' + IntToStr(frmGetValue(0, 'ghost')));

  // Progress: the var parameters are only read.
  mx := 50;
  pos := 20;
  frmSetProgressBar(0, 'pbCopy', mx, pos);
  frmSetProgressBar(0, 'fpbLoad', mx, pos);
  frmSetProgressBar(0, 'speCount', mx, pos);
  WriteLn('after setting progress: ' + IntToStr(mx) + ' ' + IntToStr(pos) + ', spin ' +
    IntToStr(frmGetValue(0, 'speCount')));
  frmSetProgressColor(0, 'fpbLoad', clNavy, clSilver);
  frmSetProgressColor(0, 'pbCopy', clNavy, clSilver);

  // Texts of these kinds are not reached.
  WriteLn('texts: "' + frmGetText(0, 'pbCopy') + '" "' + frmGetText(0, 'fpbLoad') + '" "' +
    frmGetText(0, 'clbTasks') + '" "' + frmGetText(0, 'speCount') + '"');
  frmSetText(0, 'clbTasks', 'ignored');

  // The check list box's items are its list; marks by line.
  frmListAdd(0, 'clbTasks', 'wash');
  frmListAdd(0, 'clbTasks', 'dry');
  frmListInsert(0, 'clbTasks', 0, 'sort');
  WriteLn('items: ' + IntToStr(frmListCount(0, 'clbTasks')) + ', dry at ' +
    IntToStr(frmListIndexOf(0, 'clbTasks', 'dry')));
  Marks;
  frmSetListChecked(0, 'clbTasks', 1, True);
  frmSetListChecked(0, 'clbTasks', 3, True);
  frmSetListChecked(0, 'clbTasks', -1, True);
  Marks;
  frmSetListChecked(0, 'clbTasks', 1, False);
  frmSetListChecked(0, 'clbTasks', 2, True);
  Marks;
  WriteLn('marks of another kind: ' + IntToStr(Ord(frmGetListChecked(0, 'speCount', 0))));
  WriteLn('selected: ' + IntToStr(frmListGetItemIndex(0, 'clbTasks')));
  lst := nil;
  frmListAssignTo(0, 'clbTasks', lst);
  WriteLn('copied: ' + lst.CommaText);
  lst.Free;
  frmListDelete(0, 'clbTasks', 0);
  WriteLn('items after a delete: ' + IntToStr(frmListCount(0, 'clbTasks')));
  WriteLn('list count of a progress bar: ' + IntToStr(frmListCount(0, 'pbCopy')));

  // All of them have the common settings.
  mx := 0;
  pos := 0;
  frmGetControlSize(0, 'fpbLoad', mx, pos);
  WriteLn('flash bar size: ' + IntToStr(mx) + ' x ' + IntToStr(pos));
  frmMoveControl(0, 'speCount', 200, 300);
  frmSetEnabled(0, 'speCount', False);
  WriteLn('spin enabled: ' + IntToStr(Ord(frmGetEnabled(0, 'speCount'))) + ', visible: ' +
    IntToStr(Ord(frmGetVisible(0, 'speCount'))));
  frmShow(0);
end.
