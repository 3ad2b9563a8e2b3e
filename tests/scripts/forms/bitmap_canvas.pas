{ The graphics classes as scripts use them: a bitmap's canvas with its pen,
  brush and font, shapes and pixels, change events, files and streams,
  pictures, and the members that have no meaning on this platform. }
var
  B, C: TBitmap;
  P: TPicture;
  G: TGraphic;
  K: TCanvas;
  Pen: TPen;
  M: TMemoryStream;
  changes, y: Integer;
  dir: String;

procedure Changed(Sender: TObject);
begin
  changes := changes + 1;
end;

function Row(Bmp: TBitmap; y: Integer): String;
var
  x: Integer;
begin
  Result := '';
  for x := 0 to Bmp.Width - 1 do
    case Bmp.Canvas.Pixels[x, y] of
      clWhite: Result := Result + '.';
      clRed: Result := Result + 'R';
      clBlue: Result := Result + 'B';
      clLime: Result := Result + 'G';
    else
      Result := Result + '?';
    end;
end;

procedure Rows(const What: String; Bmp: TBitmap);
var
  y: Integer;
begin
  WriteLn(What + ', ' + IntToStr(Bmp.Width) + ' x ' + IntToStr(Bmp.Height) + ':');
  for y := 0 to Bmp.Height - 1 do WriteLn('  ' + Row(Bmp, y));
end;

begin
  dir := strGetTempPath + 'pasrun_bitmap_canvas_' + IntToStr(Random(1000000)) + '_';
  B := TBitmap.Create;
  if B.Empty then WriteLn('a new bitmap is empty');
  B.Width := 9;
  B.Height := 6;
  B.OnChange := @Changed;
  B.Canvas.Brush.Color := clRed;
  B.Canvas.Pen.Color := clBlue;
  B.Canvas.Rectangle(1, 1, 8, 5);
  B.Canvas.Pen.Color := clLime;
  B.Canvas.MoveTo(0, 5);
  B.Canvas.LineTo(5, 5);
  B.Canvas.Pixels[8, 0] := clBlue;
  Rows('a rectangle, a line and a pixel', B);
  WriteLn('change events: ' + IntToStr(changes));
  WriteLn('outside: ' + IntToStr(B.Canvas.Pixels[9, 0]));

  B.Canvas.Font.Size := 12;
  B.Canvas.Font.Style := [fsBold, fsItalic];
  WriteLn('font of 12 points at ' + IntToStr(B.Canvas.Font.PixelsPerInch) + ' pixels per inch: height ' +
    IntToStr(B.Canvas.Font.Height));
  if fsItalic in B.Canvas.Font.Style then WriteLn('italic');
  if B.Canvas.TextWidth('abc') > B.Canvas.TextWidth('a') then WriteLn('longer texts are wider');

  Pen := TPen.Create;
  Pen.Width := 3;
  Pen.Assign(B.Canvas.Pen);
  WriteLn('assigned pen: width ' + IntToStr(Pen.Width) + ', colour ' + IntToStr(Pen.Color));
  Pen.Free;

  B.SaveToFile(dir + 'b.png');
  C := TBitmap.Create;
  C.LoadFromFile(dir + 'b.png');
  Rows('loaded from PNG', C);
  fileDelete(dir + 'b.png');

  M := TMemoryStream.Create;
  B.SaveToStream(M);
  C.Width := 1;
  M.Position := 0;
  C.LoadFromStream(M);
  WriteLn('through a stream: ' + IntToStr(C.Width) + ' x ' + IntToStr(C.Height) + ', ' + Row(C, 1));
  M.Free;

  P := TPicture.Create;
  P.Bitmap := B;
  B.Canvas.Pixels[0, 0] := clRed;
  WriteLn('the picture has a copy: ' + Row(P.Bitmap, 0));
  P.Free;

  try
    y := B.Canvas.Handle;
  except
    WriteLn(ExceptionParam);
  end;
  try
    B.LoadFromResourceName(0, 'LOGO');
  except
    WriteLn(ExceptionParam);
  end;
  try
    G := TGraphic.Create;
  except
    WriteLn(ExceptionParam);
  end;
  K := TCanvas.Create;
  try
    K.Rectangle(0, 0, 2, 2);
  except
    WriteLn(ExceptionParam);
  end;
  K.Free;
  C.Free;
  B.Free;
end.
