// Without a display the form exists off screen: it has its size, shows,
// fires its events, and a timer's handler ends the modal loop.
var
  F: TForm;
  E: TEdit;
  T: TTimer;
  Ticks: Integer;

procedure Tick(Sender: TObject);
begin
  Ticks := Ticks + 1;
  WriteLn('tick ' + IntToStr(Ticks) + ' ' + E.Text);
  E.Text := E.Text + '!';
  if Ticks = 3 then F.ModalResult := mrOk;
end;

procedure Shown(Sender: TObject);
begin
  WriteLn('shown ' + IntToStr(F.ClientWidth) + 'x' + IntToStr(F.ClientHeight));
end;

procedure Changed(Sender: TObject);
begin
  WriteLn('changed to ' + TEdit(Sender).Text);
end;

begin
  F := TForm.CreateNew(nil);
  F.Caption := 'Timed';
  F.ClientWidth := 240;
  F.ClientHeight := 120;
  F.Position := poScreenCenter;
  F.OnShow := @Shown;
  E := TEdit.Create(F);
  E.Parent := F;
  E.Text := 'go';
  E.OnChange := @Changed;
  T := TTimer.Create(F);
  T.Interval := 10;
  T.OnTimer := @Tick;
  WriteLn('modal result ' + IntToStr(F.ShowModal));
  T.Enabled := False;
  WriteLn('ticks ' + IntToStr(Ticks) + ', text ' + E.Text);
  if not F.Visible then WriteLn('hidden');
  F.Free;
end.
