{ The list operations of script form controls: memos (lines, and the
  caret's line as the item index), list boxes and combo boxes (items),
  other kinds answering -1, index errors, files and string lists. }
var
  lst, src: TStringList;
  dir: String;

procedure Count(const Name: String);
begin
  WriteLn('count of ' + Name + ': ' + IntToStr(frmListCount(0, Name)));
end;

procedure Text(const Name: String);
begin
  WriteLn('text of ' + Name + ': [' + strReplaceAll(frmGetText(0, Name), #13#10, '|') + ']');
end;

begin
  dir := strGetTempPath + 'pasrun_form_lists_' + IntToStr(Random(1000000)) + '_';
  frmCreate(0, 'frmLists', 'Lists', 0, 0, 400, 300);
  frmAddControl(0, ctMemo, 'memNotes', 'one' + #13#10 + 'two' + #13#10 + 'three', 0, 0, 200, 100);
  frmAddControl(0, ctListbox, 'lstNames', 'Ada' + #10 + 'Grace', 0, 210, 150, 100);
  frmAddControl(0, ctComboBox, 'cmbPick', 'typed', 110, 0, 150, 21);
  frmAddControl(0, ctButton, 'btnPlain', 'Plain', 140, 0, 75, 25);

  // A memo made from a caption of three lines has three lines.
  Count('memNotes');
  Text('memNotes');
  Count('lstNames');
  Text('lstNames');
  Count('cmbPick');
  Count('btnPlain');
  Count('ghost');

  frmListAdd(0, 'lstNames', 'Linus');
  frmListInsert(0, 'lstNames', 0, 'Alan');
  frmListInsert(0, 'lstNames', 4, 'Barbara');
  frmListDelete(0, 'lstNames', 2);
  Text('lstNames');
  WriteLn('index of Linus: ' + IntToStr(frmListIndexOf(0, 'lstNames', 'Linus')));
  WriteLn('index of LINUS: ' + IntToStr(frmListIndexOf(0, 'lstNames', 'LINUS')));
  WriteLn('index of Nobody: ' + IntToStr(frmListIndexOf(0, 'lstNames', 'Nobody')));
  WriteLn('index on a button: ' + IntToStr(frmListIndexOf(0, 'btnPlain', 'Plain')));
  frmListAdd(0, 'btnPlain', 'ignored');
  frmListDelete(0, 'btnPlain', 0);
  Text('btnPlain');

  frmListAdd(0, 'cmbPick', 'red');
  frmListAdd(0, 'cmbPick', 'green');
  Count('cmbPick');
  WriteLn('combo text stays: ' + frmGetText(0, 'cmbPick'));

  // Positions outside the list raise its index error.
  try
    frmListInsert(0, 'lstNames', 9, 'x');
  except
    WriteLn('insert at 9: ' + ExceptionToString(ExceptionType, ExceptionParam));
  end;
  try
    frmListDelete(0, 'memNotes', 3);
  except
    WriteLn('delete line 3: ' + ExceptionToString(ExceptionType, ExceptionParam));
  end;
  try
    frmListDelete(0, 'lstNames', -1);
  except
    WriteLn('delete -1: ' + ExceptionToString(ExceptionType, ExceptionParam));
  end;

  // Item index: nothing selected; the memo's caret line.
  WriteLn('selected in the list: ' + IntToStr(frmListGetItemIndex(0, 'lstNames')));
  WriteLn('selected in the combo: ' + IntToStr(frmListGetItemIndex(0, 'cmbPick')));
  WriteLn('caret line of the memo: ' + IntToStr(frmListGetItemIndex(0, 'memNotes')));
  WriteLn('item index of a button: ' + IntToStr(frmListGetItemIndex(0, 'btnPlain')));

  // Setting the text of lists replaces their lines.
  frmSetText(0, 'memNotes', 'alpha' + #13#10 + 'beta');
  Count('memNotes');
  Text('memNotes');

  // Files: saved one line per entry, loaded back; errors leave no trace.
  frmListSave(0, 'lstNames', dir + 'names.txt');
  frmListLoad(0, 'memNotes', dir + 'names.txt');
  Text('memNotes');
  frmListSave(0, 'lstNames', dir + 'no such folder/names.txt');
  frmListLoad(0, 'memNotes', dir + 'no such file.txt');
  Text('memNotes');
  fileDelete(dir + 'names.txt');

  // String lists: a nil variable gets a new list first.
  lst := nil;
  frmListAssignTo(0, 'lstNames', lst);
  WriteLn('assigned to a new list: ' + IntToStr(lst.Count) + ', first ' + lst[0]);
  lst.Clear;
  lst.Add('kept?');
  frmListAssignTo(0, 'btnPlain', lst);
  WriteLn('from a button: ' + IntToStr(lst.Count) + ' ' + lst[0]);
  lst.Free;
  lst := nil;
  frmListAssignTo(0, 'ghost', lst);
  if lst <> nil then WriteLn('a missing control still makes the list: ' + IntToStr(lst.Count));
  lst.Free;

  src := TStringList.Create;
  src.Add('x');
  src.Add('y');
  frmListAssignFrom(0, 'cmbPick', src);
  Count('cmbPick');
  src.Free;
  lst := nil;
  frmListAssignFrom(0, 'memNotes', lst);
  Count('memNotes');
  lst.Free;

  // Empty slots.
  lst := nil;
  frmListAssignTo(5, 'lstNames', lst);
  if lst = nil then WriteLn('no list made for an empty slot');
  WriteLn('count on an empty slot: ' + IntToStr(frmListCount(5, 'lstNames')));
end.
