{ Controls on a script form in console mode: placing, texts by kind, the
  look-up by name and its "Not Found" message, sizes, visibility, enabled
  state, check boxes, alignment and fonts, and the errors that reach the
  script. }
var
  w, h: Integer;

procedure Size(const Name: String);
begin
  w := 7;
  h := 8;
  frmGetControlSize(0, Name, w, h);
  WriteLn('size of ' + Name + ': ' + IntToStr(w) + ' x ' + IntToStr(h));
end;

procedure Text(const Name: String);
begin
  WriteLn('text of ' + Name + ': "' + frmGetText(0, Name) + '"');
end;

procedure Show(const What: String);
begin
  WriteLn(What + ' -> ' + ExceptionToString(ExceptionType, ExceptionParam));
end;

begin
  frmCreate(0, 'frmCtl', 'Controls', 0, 0, 400, 300);
  frmAddControl(0, ctButton, 'btnOK', 'OK', 10, 20, 75, 25);
  frmAddControl(0, ctEdit, 'edtName', 'Ada', 40, 20, 120, 21);
  frmAddControl(0, ctLabel, 'lblName', 'Name:', 70, 20, 60, 15);
  frmAddControl(0, ctCheckBox, 'chkAgree', 'I agree', 90, 20, 100, 20);
  frmAddControl(0, ctPanel, 'pnlSide', 'side', 10, 200, 150, 100);
  frmAddControl(0, ctComboBox, 'cmbColour', 'red', 120, 20, 100, 21);
  frmAddControl(0, ctBTNBitmap, 'bbnGo', 'Go', 150, 20, 75, 25);
  frmAddControl(0, ctSpeedButton, 'sbnTool', 'T', 150, 100, 23, 22);
  frmAddControl(0, ctImage, 'imgNone', 'no such picture.bmp', 180, 20, 32, 32);
  frmAddControl(0, 99, 'xNothing', 'made by no kind', 0, 0, 10, 10);
  frmAddControl(0, -1, 'xNothing2', 'made by no kind', 0, 0, 10, 10);
  WriteLn('first frmGetEvent: "' + frmGetEvent(0) + '"');

  // Bounds: top first, then left, as in every bounds operation.
  Size('btnOK');
  frmMoveControl(0, 'btnOK', 5, 40);
  frmSetControlBounds(0, 1, 2, 3, 4, 'lblName');
  Size('lblName');
  frmResizeControl(0, 'btnOK', 80, 30);
  Size('btnOK');
  Size('nothere');
  Size('xNothing');

  // Texts by kind; names in any letter case.
  Text('btnOK');
  Text('EDTNAME');
  Text('lblname');
  Text('pnlSide');
  Text('cmbColour');
  Text('bbnGo');
  Text('sbnTool');
  Text('chkAgree');
  Text('imgNone');
  Text('nothere');
  frmSetText(0, 'edtName', 'Grace');
  frmSetText(0, 'btnOK', '&Okay');
  frmSetText(0, 'chkAgree', 'ignored');
  Text('edtName');
  Text('btnOK');
  Text('chkAgree');
  frmSetText(0, 'missing', 'x');

  // Check boxes; other kinds give false.
  WriteLn('checked: ' + IntToStr(Ord(frmGetCheckBox(0, 'chkAgree'))));
  frmSetCheckBox(0, 'chkAgree', True);
  frmSetCheckBox(0, 'btnOK', True);
  WriteLn('checked: ' + IntToStr(Ord(frmGetCheckBox(0, 'chkAgree'))) + ', button: ' +
    IntToStr(Ord(frmGetCheckBox(0, 'btnOK'))));

  // Enabled and visible; an empty name is no look-up for the enabled pair.
  frmSetEnabled(0, 'btnOK', False);
  WriteLn('enabled: ' + IntToStr(Ord(frmGetEnabled(0, 'btnOK'))) + ', empty name: ' +
    IntToStr(Ord(frmGetEnabled(0, ''))));
  frmSetEnabled(0, '', False);
  WriteLn('visible: ' + IntToStr(Ord(frmGetVisible(0, 'lblName'))));
  frmSetVisible(0, 'lblName', False);
  WriteLn('visible: ' + IntToStr(Ord(frmGetVisible(0, 'lblName'))));
  frmSetVisible(0, 'lblName', True);
  WriteLn('visible: ' + IntToStr(Ord(frmGetVisible(0, 'lblName'))));
  WriteLn('visible of a missing one: ' + IntToStr(Ord(frmGetVisible(0, 'ghost'))));

  // Alignment and fonts swallow their errors (here: missing controls).
  frmSetAlign(0, 'pnlSide', al_Right);
  Size('pnlSide');
  frmSetAlign(0, 'nothere', al_Top);
  frmSetFont(0, 'edtName', 'DejaVu Sans', 14);
  frmSetFont(0, '', 'DejaVu Sans', 10);
  frmSetFont(0, 'nothere', 'DejaVu Sans', 10);
  frmSetStyle(0, 'lblName', 'DejaVu Sans', 12, clRed, clYellow);
  frmSetStyle(0, 'nothere', 'DejaVu Sans', 12, clRed, clYellow);
  frmSetImage(0, 'nothere', 'no such picture.bmp');

  // Values of kinds that have none.
  WriteLn('value of a button: ' + IntToStr(frmGetValue(0, 'btnOK')));
  WriteLn('list checked of a button: ' + IntToStr(Ord(frmGetListChecked(0, 'btnOK', 0))));

  // Inside a panel: placed there, but not found by name afterwards.
  frmAddControlParented(0, 'pnlSide', ctButton, 'btnInner', 'inner', 5, 5, 60, 25);
  Text('btnInner');
  // A missing parent: the message, then the main panel.
  frmAddControlParented(0, 'nopanel', ctButton, 'btnOuter', 'outer', 200, 200, 60, 25);
  Text('btnOuter');

  // Names that are not component names, or taken, raise after creation.
  try
    frmAddControl(0, ctButton, 'btn OK', 'bad', 0, 0, 10, 10);
  except
    Show('invalid name');
  end;
  try
    frmAddControl(0, ctEdit, 'BTNOK', 'again', 0, 0, 10, 10);
  except
    Show('taken name');
  end;
  Text('btnOK');
  // A parent that holds no controls.
  try
    frmAddControlParented(0, 'lblName', ctButton, 'btnInLabel', 'x', 0, 0, 10, 10);
  except
    Show('label as parent');
  end;
  // An image from a missing file.
  try
    frmSetText(0, 'imgNone', 'no such picture.bmp');
  except
    Show('picture from a missing file');
  end;
  // Outlines: a missing file does nothing, a file that is no picture raises.
  frmSetShape(0, '', 'no such picture.bmp');
  try
    frmSetShape(0, '', 'form_controls.pas');
  except
    Show('outline from a script file');
  end;
  // A missing control: its message, then the form is the target.
  try
    frmSetShape(0, 'nothere', 'form_controls.out');
  except
    Show('outline for a missing control');
  end;

  // Empty slot: no look-up, no message.
  w := 3; h := 4;
  frmGetControlSize(1, 'btnOK', w, h);
  WriteLn('empty slot: ' + IntToStr(w) + ' x ' + IntToStr(h));
  WriteLn('text on an empty slot: "' + frmGetText(1, 'btnOK') + '"');
  frmFree(0);
end.
