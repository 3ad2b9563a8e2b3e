{ A script procedure as the OnChange/OnChanging handler of a string list:
  it fires once per change (a BeginUpdate/EndUpdate bracket is one change),
  reads back as the same procedure, and stops when the handler is removed. }
var
  sl : TStringList;
  changes : Integer;
  handler : TNotifyEvent;

procedure ListChanging(Sender : TObject);
begin
  WriteLn('  changing at ' + IntToStr(TStringList(Sender).Count));
end;

procedure ListChanged(Sender : TObject);
begin
  changes := changes + 1;
  WriteLn('  changed to ' + IntToStr(TStringList(Sender).Count) + ': ' + TStringList(Sender).CommaText);
end;

begin
  sl := TStringList.Create;
  sl.OnChange := @ListChanged;
  sl.OnChanging := @ListChanging;
  WriteLn('Add');
  sl.Add('one');
  WriteLn('update bracket');
  sl.BeginUpdate;
  sl.Add('two');
  sl.Add('three');
  sl.Delete(0);
  sl.EndUpdate;
  WriteLn('Text');
  sl.Text := 'x' + #13#10 + 'y';
  WriteLn('handler read back and called');
  handler := sl.OnChange;
  handler(sl);
  sl.OnChange := nil;
  sl.OnChanging := nil;
  WriteLn('no handler');
  sl.Add('z');
  sl.Free;
  WriteLn('changes: ' + IntToStr(changes));
end.
