// Members that have no meaning on this platform raise an error naming them.
var
  F: TForm;
  B: TButton;

procedure Try1(const What: String);
begin
  WriteLn(What + ': ' + ExceptionParam);
end;

begin
  F := TForm.CreateNew(nil);
  B := TButton.Create(F);
  B.Parent := F;
  try F.Print; except Try1('Print'); end;
  try F.Cascade; except Try1('Cascade'); end;
  try B.Perform(16, 0, 0); except Try1('Perform'); end;
  try F.PaintTo(0, 0, 0); except Try1('PaintTo'); end;
  try WriteLn(IntToStr(Application.Handle)); except Try1('Handle'); end;
  try F.FormStyle := fsMDIForm; except Try1('FormStyle'); end;
  WriteLn('MDI children ' + IntToStr(F.MDIChildCount));
  if F.ActiveMDIChild = nil then WriteLn('no active MDI child');
  F.Free;
end.
