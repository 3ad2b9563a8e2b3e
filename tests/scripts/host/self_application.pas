// Self is the hidden runtime module, a form captioned RunTime; Application is
// the one application object. Both keep what a script stores in them.
procedure HintChanged(Sender: TObject);
begin
  WriteLn('OnHint: ' + Application.Hint);
end;

procedure FormClosing(Sender: TObject; var Action: TCloseAction);
begin
  Action := caFree;
end;

begin
  WriteLn(Self.Caption);
  Self.Caption := 'x';
  WriteLn(Self.Caption);
  if Self.BorderStyle = bsNone then WriteLn('border none');
  if not Self.Active then WriteLn('form not active');
  Self.WindowState := wsMaximized;
  Self.ModalResult := 7;
  if Self.WindowState = wsMaximized then WriteLn('maximized ' + IntToStr(Self.ModalResult));
  Self.OnClose := @FormClosing;

  WriteLn(Application.Title);
  WriteLn(ExtractFileName(Application.ExeName));
  if Application.MainForm = nil then WriteLn('no main form');
  Application.Title := 'Tool';
  WriteLn(Application.Title);
  WriteLn(IntToStr(Application.HintPause));

  Application.OnHint := @HintChanged;
  Application.Hint := 'first';
  Application.OnHint := nil;
  Application.Hint := 'second';
  WriteLn(Application.Hint);

  if not Application.Terminated then WriteLn('running');
  Application.ProcessMessages;
  Application.Run;
  Application.Terminate;
  if Application.Terminated then WriteLn('terminated');
  WriteLn('still running');
end.
