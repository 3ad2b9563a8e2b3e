// A small dialog: a name and an address to fill in, a list of contacts that
// the Add button fills, OK and Cancel. Run it with: pasrun examples/dialog.pas
// (in console mode the window exists off screen; close it with Cancel there
// by a timer, or run it at a desktop).
var
  Dialog: TForm;
  NameEdit, MailEdit: TEdit;
  Contacts: TListBox;
  AddButton, OkButton, CancelButton: TButton;
  Subscribe: TCheckBox;
  Status: TLabel;

function NewLabel(const Caption: String; Left, Top: Integer): TLabel;
begin
  Result := TLabel.Create(Dialog);
  Result.Parent := Dialog;
  Result.Caption := Caption;
  Result.SetBounds(Left, Top, 80, 17);
end;

function NewEdit(Left, Top, Width: Integer): TEdit;
begin
  Result := TEdit.Create(Dialog);
  Result.Parent := Dialog;
  Result.SetBounds(Left, Top, Width, 24);
end;

function NewButton(const Caption: String; Left, Top: Integer): TButton;
begin
  Result := TButton.Create(Dialog);
  Result.Parent := Dialog;
  Result.Caption := Caption;
  Result.SetBounds(Left, Top, 88, 28);
end;

procedure AddClicked(Sender: TObject);
begin
  if NameEdit.Text = '' then
  begin
    Status.Caption := 'Please enter a name first.';
    NameEdit.SetFocus;
    Exit;
  end;
  Contacts.Items.Add(NameEdit.Text + ' <' + MailEdit.Text + '>');
  Contacts.ItemIndex := Contacts.Items.Count - 1;
  Status.Caption := IntToStr(Contacts.Items.Count) + ' contact(s)';
  NameEdit.Text := '';
  MailEdit.Text := '';
  NameEdit.SetFocus;
end;

procedure ContactChosen(Sender: TObject);
begin
  if Contacts.ItemIndex >= 0 then
    Status.Caption := 'Chosen: ' + Contacts.Items[Contacts.ItemIndex];
end;

begin
  Dialog := TForm.CreateNew(nil);
  Dialog.Caption := 'New contacts';
  Dialog.BorderStyle := bsDialog;
  Dialog.Position := poScreenCenter;
  Dialog.ClientWidth := 420;
  Dialog.ClientHeight := 300;

  NewLabel('&Name:', 16, 20);
  NameEdit := NewEdit(96, 16, 200);
  NewLabel('&E-mail:', 16, 54);
  MailEdit := NewEdit(96, 50, 200);
  AddButton := NewButton('&Add', 312, 16);
  AddButton.OnClick := @AddClicked;

  NewLabel('Contacts:', 16, 90);
  Contacts := TListBox.Create(Dialog);
  Contacts.Parent := Dialog;
  Contacts.SetBounds(16, 110, 280, 130);
  Contacts.Items.Add('Ada Lovelace <ada@example.org>');
  Contacts.Items.Add('Alan Turing <alan@example.org>');
  Contacts.OnClick := @ContactChosen;

  Subscribe := TCheckBox.Create(Dialog);
  Subscribe.Parent := Dialog;
  Subscribe.Caption := 'Newsletter';
  Subscribe.SetBounds(312, 110, 104, 20);
  Subscribe.Checked := True;

  Status := NewLabel('', 16, 252);
  Status.AutoSize := False;
  Status.Width := 280;

  OkButton := NewButton('OK', 224, 260);
  OkButton.Default := True;
  OkButton.ModalResult := mrOk;
  CancelButton := NewButton('Cancel', 320, 260);
  CancelButton.Cancel := True;
  CancelButton.ModalResult := mrCancel;

  Dialog.ActiveControl := NameEdit;
  if Dialog.ShowModal = mrOk then
    WriteLn(IntToStr(Contacts.Items.Count) + ' contacts saved')
  else
    WriteLn('cancelled');
  Dialog.Free;
end.
