// Check boxes, radio buttons, speed buttons, bitmap buttons, scroll bars
// and notebooks, driven by the script.
var
  F: TForm;
  C: TCheckBox;
  R1, R2: TRadioButton;
  S1, S2: TSpeedButton;
  B: TBitBtn;
  Bar: TScrollBar;
  N: TNotebook;
  P: TPage;
  Inside: TButton;

procedure Clicked(Sender: TObject);
begin
  WriteLn('OnClick of ' + TComponent(Sender).Name);
end;

procedure BarChanged(Sender: TObject);
begin
  WriteLn('bar at ' + IntToStr(Bar.Position));
end;

procedure PageChanged(Sender: TObject);
begin
  WriteLn('page ' + N.ActivePage);
end;

function Yes(B: Boolean): String;
begin
  if B then Result := 'yes' else Result := 'no';
end;

begin
  F := TForm.CreateNew(nil);
  C := TCheckBox.Create(F); C.Name := 'Check'; C.Parent := F; C.OnClick := @Clicked;
  C.Checked := True;
  C.AllowGrayed := True;
  C.State := cbGrayed;
  WriteLn('checked ' + Yes(C.Checked) + ', grayed ' + Yes(C.State = cbGrayed));

  R1 := TRadioButton.Create(F); R1.Name := 'Radio1'; R1.Parent := F; R1.OnClick := @Clicked;
  R2 := TRadioButton.Create(F); R2.Name := 'Radio2'; R2.Parent := F; R2.OnClick := @Clicked;
  R1.Checked := True;
  R2.Checked := True;
  WriteLn('radio 1 ' + Yes(R1.Checked) + ', radio 2 ' + Yes(R2.Checked));
  F.Show;
  R1.Checked := True;
  WriteLn('shown: radio 1 ' + Yes(R1.Checked) + ', radio 2 ' + Yes(R2.Checked));

  S1 := TSpeedButton.Create(F); S1.Parent := F; S1.GroupIndex := 1;
  S2 := TSpeedButton.Create(F); S2.Parent := F; S2.GroupIndex := 1;
  S1.Down := True;
  S2.Down := True;
  WriteLn('speed 1 ' + Yes(S1.Down) + ', speed 2 ' + Yes(S2.Down));
  S2.Down := False;
  WriteLn('one stays down: ' + Yes(S2.Down));
  S2.AllowAllUp := True;
  S2.Down := False;
  WriteLn('all up allowed: ' + Yes(S2.Down));

  B := TBitBtn.Create(F); B.Parent := F;
  B.Kind := bkCancel;
  WriteLn('bit button ' + B.Caption + ' ' + IntToStr(B.ModalResult) + ' cancel ' + Yes(B.Cancel));
  B.Kind := bkYes;
  WriteLn('bit button ' + B.Caption + ' ' + IntToStr(B.ModalResult) + ' default ' + Yes(B.Default));

  Bar := TScrollBar.Create(F); Bar.Parent := F; Bar.OnChange := @BarChanged;
  Bar.SetParams(30, 0, 50);
  Bar.Position := 80;
  try
    Bar.SetParams(1, 10, 5);
  except
    WriteLn('refused: ' + ExceptionParam);
  end;

  N := TNotebook.Create(F); N.Parent := F; N.OnPageChanged := @PageChanged;
  WriteLn('pages: ' + N.Pages.CommaText);
  N.Pages.Add('Second');
  N.Pages[0] := 'First';
  P := TPage(N.Pages.Objects[1]);
  Inside := TButton.Create(F); Inside.Parent := P;
  N.PageIndex := 1;
  WriteLn('second page shows ' + Yes(P.Showing) + ', its button ' + Yes(Inside.Showing));
  N.ActivePage := 'First';
  WriteLn('second page shows ' + Yes(P.Showing) + ', its button ' + Yes(Inside.Showing));
  P.Free;
  WriteLn('pages: ' + N.Pages.CommaText);
  try
    Inside.Caption := 'x';
  except
    WriteLn('the button went with its page');
  end;
  F.Free;
end.
