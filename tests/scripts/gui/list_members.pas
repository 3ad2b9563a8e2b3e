// Items of lists and combo boxes are live lists; memos have live Lines.
var
  F: TForm;
  L: TListBox;
  C: TComboBox;
  M: TMemo;
  R: TRadioGroup;
  I: Integer;

procedure Clicked(Sender: TObject);
begin
  WriteLn('OnClick of ' + TComponent(Sender).Name);
end;

begin
  F := TForm.CreateNew(nil);
  L := TListBox.Create(F);
  L.Parent := F;
  L.Items.Add('pear');
  L.Items.Add('apple');
  L.ItemIndex := 1;
  WriteLn('list ' + IntToStr(L.Items.Count) + ' ' + L.Items[L.ItemIndex]);
  F.Show;
  L.Items.Insert(0, 'fig');
  WriteLn('after insert: index ' + IntToStr(L.ItemIndex) + ' ' + L.Items[L.ItemIndex]);
  L.Sorted := True;
  WriteLn('sorted: ' + L.Items.CommaText);
  L.Items.Add('banana');
  WriteLn('added sorted: ' + L.Items.CommaText);
  L.MultiSelect := True;
  L.Selected[0] := True;
  L.Selected[2] := True;
  WriteLn('selected ' + IntToStr(L.SelCount));
  L.Items.Delete(0);
  WriteLn('after delete ' + IntToStr(L.SelCount) + ' ' + L.Items.Text);
  try
    L.Items.Free;
  except
    WriteLn('items stay: ' + ExceptionParam);
  end;

  C := TComboBox.Create(F);
  C.Parent := F;
  C.Items.CommaText := 'red,green,blue';
  C.ItemIndex := 2;
  WriteLn('combo ' + C.Text);
  C.Text := 'cyan';
  WriteLn('combo text ' + C.Text + ' index ' + IntToStr(C.ItemIndex));
  C.Style := csDropDownList;
  C.Text := 'green';
  WriteLn('drop-down list ' + C.Text + ' index ' + IntToStr(C.ItemIndex));
  C.Text := 'nothing';
  WriteLn('unknown text keeps ' + C.Text);

  M := TMemo.Create(F);
  M.Parent := F;
  M.Lines.Add('one');
  M.Lines.Add('two');
  M.Lines[0] := 'ONE';
  WriteLn('memo ' + IntToStr(M.Lines.Count) + ' lines, text [' + M.Text + ']');
  M.Text := 'a' + #13#10 + 'b' + #10 + 'c';
  for I := 0 to M.Lines.Count - 1 do WriteLn('line ' + IntToStr(I) + ': ' + M.Lines[I]);
  M.SelStart := 3;
  M.SelLength := 1;
  WriteLn('selected in memo [' + M.SelText + ']');

  R := TRadioGroup.Create(F);
  R.Name := 'Group';
  R.Parent := F;
  R.Items.Add('small');
  R.Items.Add('large');
  R.OnClick := @Clicked;
  R.ItemIndex := 1;
  WriteLn('radio ' + R.Items[R.ItemIndex]);
  F.Free;
end.
