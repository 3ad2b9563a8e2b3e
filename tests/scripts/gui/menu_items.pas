{ A menu built in console mode: the item tree, separators, a radio group,
  OnClick through Click, the building functions and shortcut texts. }
var
  Menu : TMainMenu;
  FileItem, Item, Other : TMenuItem;
  Popup : TPopupMenu;
  I : Integer;

procedure ItemClicked(Sender : TObject);
begin
  WriteLn('clicked ' + TMenuItem(Sender).Caption);
end;

procedure Show(Parent : TMenuItem);
var
  I : Integer;
  S : String;
begin
  S := '';
  for I := 0 to Parent.Count - 1 do
  begin
    if Parent.Items[I].IsLine then S := S + '|' else S := S + Parent.Items[I].Caption;
    if Parent.Items[I].Checked then S := S + '*';
    if not Parent.Items[I].Visible then S := S + '(hidden)';
    S := S + ' ';
  end;
  WriteLn(IntToStr(Parent.Count) + ': ' + S);
end;

begin
  Menu := TMainMenu.Create(nil);
  FileItem := TMenuItem.Create(Menu);
  FileItem.Caption := '&File';
  Menu.Items.Add(FileItem);
  FileItem.Add(NewItem('&Open', TextToShortCut('Ctrl+O'), False, True, @ItemClicked, 0, 'OpenItem'));
  FileItem.Add(NewLine);
  FileItem.Add(NewItem('E&xit', 0, False, True, @ItemClicked, 0, ''));
  FileItem.Insert(0, NewItem('&New', TextToShortCut('ctrl+n'), False, True, nil, 0, ''));
  Show(FileItem);
  WriteLn('Find open: ' + FileItem.Find('open').Caption);
  WriteLn('parent is file: ' + IntToStr(Ord(FileItem.Items[1].Parent = FileItem)));
  WriteLn('index of exit: ' + IntToStr(FileItem.IndexOf(FileItem.Find('Exit'))));
  FileItem.Items[1].Click;
  FileItem.Find('Exit').Enabled := False;
  FileItem.Find('Exit').Click;
  WriteLn('shortcut ' + ShortCutToText(FileItem.Items[1].ShortCut));

  { radio group: checking one unchecks the others of its group }
  Item := TMenuItem.Create(Menu);
  Item.Caption := 'View';
  Menu.Items.Add(Item);
  for I := 1 to 3 do
  begin
    Other := NewItem('Size' + IntToStr(I), 0, False, True, nil, 0, '');
    Other.RadioItem := True;
    Other.GroupIndex := 1;
    Item.Add(Other);
  end;
  Item.Items[0].Checked := True;
  Item.Items[2].Checked := True;
  Show(Item);

  { separators: lines with nothing between them are hidden }
  Item.NewTopLine;
  Item.NewBottomLine;
  Item.InsertNewLineAfter(Item.Items[2]);
  Item.InsertNewLineAfter(Item.Items[3]);
  WriteLn('changed lines: ' + IntToStr(Ord(Item.RethinkLines)));
  Show(Item);

  { Delete takes an item out, Free of the item takes it out too }
  Other := FileItem.Items[0];
  FileItem.Delete(0);
  WriteLn('after delete: ' + IntToStr(FileItem.Count) + ', parent nil: ' + IntToStr(Ord(Other.Parent = nil)));
  FileItem.Add(Other);
  FileItem.Items[1].Free;
  Show(FileItem);
  FileItem.Items[0].MenuIndex := 5;
  Show(FileItem);
  try
    FileItem.Add(Other);
  except
    WriteLn('error: ' + ExceptionParam);
  end;
  try
    FileItem.Items[9].Caption := 'x';
  except
    WriteLn('error: ' + ExceptionParam);
  end;

  WriteLn(ShortCutToText($4000 or $2000 or $74) + ' ' + ShortCutToText($2E) + ' ' + ShortCutToText($8000 or Ord('Q')));
  WriteLn(IntToStr(TextToShortCut('Shift+Ctrl+F5')) + ' ' + IntToStr(TextToShortCut('Del')) + ' ' +
    IntToStr(TextToShortCut('nonsense')));

  Item := NewItem('Deep', 0, False, True, @ItemClicked, 0, '');
  Other := NewSubMenu('More', 0, '', [Item], True);
  Item := NewItem('Copy', 0, False, True, @ItemClicked, 0, '');
  Popup := NewPopupMenu(nil, 'Context', paLeft, True, [Item, Other]);
  WriteLn(Popup.Name + ' ' + IntToStr(Popup.Items.Count) + ' ' + Popup.Items.Items[1].Items[0].Caption);
  WriteLn('dispatch: ' + IntToStr(Ord(Popup.DispatchCommand(Popup.Items.Items[1].Items[0].Command))));
  WriteLn('find by shortcut: ' + Menu.FindItem(TextToShortCut('Ctrl+O'), fkShortCut).Caption);
  WriteLn('parent component is menu: ' + IntToStr(Ord(FileItem.GetParentComponent = Menu)));
  Popup.Free;
  Menu.Free;
  WriteLn('done');
end.
