// Self is a real form that stays hidden until the script shows it. Closing
// it runs its OnCloseQuery and OnClose; the module's own OnClose empties the
// host's tables and asks for the module's release, which waits until the
// run is over, so Self can still be used.
procedure Ask(Sender: TObject; var CanClose: Boolean);
begin
  WriteLn('OnCloseQuery of ' + TForm(Sender).Caption);
end;

begin
  if not Self.Visible then WriteLn('hidden');
  WriteLn(IntToStr(Self.Left) + ',' + IntToStr(Self.Top) + ' ' + IntToStr(Self.Width) + 'x' + IntToStr(Self.Height));
  Self.Show;
  if Self.Visible and Self.Showing then WriteLn('shown');
  Self.OnCloseQuery := @Ask;
  Self.Close;
  WriteLn('after Close: ' + Self.Caption);
  Self.Hide;
  if not Self.Visible then WriteLn('hidden again');
end.
