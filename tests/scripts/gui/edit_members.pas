// An edit's text and selection, with and without its window, and its
// limits; the selection counts bytes of the UTF-8 text.
var
  F: TForm;
  E: TEdit;
  Buf: String;
  N: Integer;

procedure Changed(Sender: TObject);
begin
  WriteLn('OnChange: ' + E.Text);
end;

procedure Report(const Where: String);
begin
  WriteLn(Where + ': [' + E.Text + '] start ' + IntToStr(E.SelStart) + ' length ' + IntToStr(E.SelLength) +
    ' sel [' + E.SelText + ']');
end;

begin
  F := TForm.CreateNew(nil);
  E := TEdit.Create(F);
  E.Parent := F;
  E.OnChange := @Changed;
  E.Text := 'Hello world';
  E.SelStart := 6;
  E.SelLength := 5;
  Report('hidden');
  E.SelText := 'there';
  Report('replaced');
  F.Show;
  E.SelStart := 0;
  E.SelLength := 5;
  Report('shown');
  E.ClearSelection;
  Report('cleared');
  E.SelectAll;
  Report('all');
  E.MaxLength := 4;
  E.Text := 'abcdefg';
  Report('max 4');
  E.MaxLength := 0;
  E.ReadOnly := True;
  E.Text := 'read only is for the user';
  E.CharCase := ecUpperCase;
  Report('upper');
  SetLength(Buf, 9);
  N := E.GetTextBuf(Buf, 6);
  WriteLn('GetTextBuf ' + IntToStr(N) + ' [' + Copy(Buf, 1, N) + '] of ' + IntToStr(E.GetTextLen));
  E.SetTextBuf('buffer');
  WriteLn('SetTextBuf [' + E.Text + ']');
  if not E.Modified then WriteLn('not modified by the user');
  E.Modified := True;
  if E.Modified then WriteLn('modified');
  F.Free;
end.
