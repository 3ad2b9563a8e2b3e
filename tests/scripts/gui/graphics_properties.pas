// The graphics objects of controls: fonts that follow the parent until the
// control's own is changed, a windowed control's brush in its colour, a
// shape's brush and pen, an image's canvas drawing into its picture, and a
// control canvas outside paint events.
var
  F: TForm;
  B: TButton;
  L: TLabel;
  S: TShape;
  I: TImage;
  P: TPaintBox;
  Bmp: TBitmap;
  Own: TFont;
  R: TRect;

function Yes(B: Boolean): String;
begin
  if B then Result := 'yes' else Result := 'no';
end;

begin
  F := TForm.CreateNew(nil);
  B := TButton.Create(F); B.Parent := F;
  L := TLabel.Create(F); L.Parent := F;

  F.Font.Size := 12;
  F.Font.Name := 'Courier';
  WriteLn('button follows: ' + IntToStr(B.Font.Size) + ' ' + B.Font.Name + ' parent font ' + Yes(B.ParentFont));
  B.Font.Color := clRed;
  B.Font.Style := [fsBold];
  WriteLn('own font: parent font ' + Yes(B.ParentFont) + ', bold ' + Yes(fsBold in B.Font.Style) +
    ', colour ' + IntToStr(B.Font.Color));
  F.Font.Size := 20;
  WriteLn('form 20, button ' + IntToStr(B.Font.Size) + ', label ' + IntToStr(L.Font.Size));
  B.ParentFont := True;
  WriteLn('parent font again: ' + IntToStr(B.Font.Size) + ' colour ' + IntToStr(B.Font.Color));

  // Assigning a font copies it; the control keeps its own object.
  Own := TFont.Create;
  Own.Size := 9; Own.Name := 'Serif'; Own.Style := [fsItalic];
  L.Font := Own;
  Own.Size := 30;
  WriteLn('label ' + IntToStr(L.Font.Size) + ' ' + L.Font.Name + ' italic ' + Yes(fsItalic in L.Font.Style));
  Own.Free;

  // A windowed control's brush is its colour, both ways.
  F.Color := clYellow;
  WriteLn('form brush ' + IntToStr(F.Brush.Color));
  F.Brush.Color := clAqua;
  WriteLn('form colour ' + IntToStr(F.Color));

  S := TShape.Create(F); S.Parent := F;
  WriteLn('shape brush ' + IntToStr(S.Brush.Color) + ' pen ' + IntToStr(S.Pen.Color) + ' width ' +
    IntToStr(S.Pen.Width));
  S.Brush.Color := clLime; S.Pen.Width := 3;
  WriteLn('shape brush ' + IntToStr(S.Brush.Color) + ' width ' + IntToStr(S.Pen.Width));

  // An image's canvas is its picture's bitmap, made at the image's size.
  I := TImage.Create(F); I.Parent := F;
  I.Width := 30; I.Height := 20;
  I.Canvas.Brush.Color := clBlue;
  R.Left := 0; R.Top := 0; R.Right := 10; R.Bottom := 10;
  I.Canvas.FillRect(R);
  WriteLn('picture ' + IntToStr(I.Picture.Bitmap.Width) + 'x' + IntToStr(I.Picture.Bitmap.Height) +
    ', pixel ' + IntToStr(I.Picture.Bitmap.Canvas.Pixels[5, 5]) + ' and ' +
    IntToStr(I.Picture.Bitmap.Canvas.Pixels[15, 5]));
  Bmp := TBitmap.Create;
  Bmp.Width := 4; Bmp.Height := 3;
  I.AutoSize := True;
  I.Picture.Bitmap := Bmp;
  WriteLn('auto size ' + IntToStr(I.Width) + 'x' + IntToStr(I.Height));
  Bmp.Free;

  // A paint box's canvas draws outside paint events too, in its own font.
  P := TPaintBox.Create(F); P.Parent := F;
  P.Width := 50; P.Height := 40;
  P.Font.Size := 16;
  P.Canvas.Pen.Color := clRed;
  P.Canvas.MoveTo(0, 5);
  P.Canvas.LineTo(20, 5);
  WriteLn('paint box pixel ' + IntToStr(P.Canvas.Pixels[10, 5]) + ', canvas font ' + IntToStr(P.Canvas.Font.Size));
  F.Free;
end.
