// A window that paints a bar chart with its Canvas in OnPaint: a title,
// grid lines with their values, one bar per month with its value on top,
// and the month names below. The chart follows the window's size, and the
// Next year button shows another year's figures.
// Run it with: pasrun examples/chart.pas
const
  Months = 'JanFebMarAprMayJunJulAugSepOctNovDec';
  Top = 48;
  Bottom = 60;
  Side = 56;
  Highest = 120;

var
  Chart: TForm;
  NextButton: TButton;
  Year: Integer;
  Rain: array[0..11] of Integer;

procedure FillYear;
var
  I, FromSummer: Integer;
begin
  // Made-up figures in millimetres: a wet winter and a dry summer.
  for I := 0 to 11 do
  begin
    FromSummer := 6 - I;
    if FromSummer < 0 then FromSummer := -FromSummer;
    Rain[I] := 20 + ((I * 37 + Year * 11) mod 40) + FromSummer * 9;
  end;
end;

procedure PaintChart(Sender: TObject);
var
  C: TCanvas;
  I, X, Y, W, H, BarWidth, Value, Wettest: Integer;
  S: String;
begin
  C := Chart.Canvas;
  W := Chart.ClientWidth - 2 * Side;
  H := Chart.ClientHeight - Top - Bottom;
  if (W < 60) or (H < 40) then Exit;

  // Title
  C.Brush.Style := bsClear;
  C.Font.Size := 13;
  C.Font.Style := [fsBold];
  C.Font.Color := clNavy;
  S := 'Rainfall in ' + IntToStr(Year) + ' (mm)';
  C.TextOut((Chart.ClientWidth - C.TextWidth(S)) div 2, 14, S);

  // Grid lines every 20 mm with their values
  C.Font.Size := 9;
  C.Font.Style := [];
  C.Font.Color := clGray;
  C.Pen.Color := clSilver;
  C.Pen.Style := psDot;
  Value := 0;
  while Value <= Highest do
  begin
    Y := Top + H - (Value * H) div Highest;
    C.MoveTo(Side, Y);
    C.LineTo(Side + W, Y);
    S := IntToStr(Value);
    C.TextOut(Side - 8 - C.TextWidth(S), Y - C.TextHeight(S) div 2, S);
    Value := Value + 20;
  end;

  // Axes
  C.Pen.Style := psSolid;
  C.Pen.Color := clBlack;
  C.MoveTo(Side, Top - 6);
  C.LineTo(Side, Top + H);
  C.LineTo(Side + W + 1, Top + H);

  // Bars: blue, the wettest month red
  Wettest := 0;
  for I := 1 to 11 do
    if Rain[I] > Rain[Wettest] then Wettest := I;
  BarWidth := W div 12;
  for I := 0 to 11 do
  begin
    X := Side + I * BarWidth + BarWidth div 6;
    Y := Top + H - (Rain[I] * H) div Highest;
    C.Brush.Style := bsSolid;
    if I = Wettest then C.Brush.Color := $3C3CDC else C.Brush.Color := $D08040;
    C.Pen.Color := $603010;
    C.Rectangle(X, Y, X + BarWidth - BarWidth div 3, Top + H + 1);
    C.Brush.Style := bsClear;
    C.Font.Color := clBlack;
    S := IntToStr(Rain[I]);
    C.TextOut(X + (BarWidth - BarWidth div 3 - C.TextWidth(S)) div 2, Y - C.TextHeight(S) - 2, S);
    S := Copy(Months, I * 3 + 1, 3);
    C.TextOut(X + (BarWidth - BarWidth div 3 - C.TextWidth(S)) div 2, Top + H + 6, S);
  end;
end;

procedure Resized(Sender: TObject);
begin
  NextButton.SetBounds(Chart.ClientWidth - 112, Chart.ClientHeight - 36, 96, 28);
  Chart.Invalidate;
end;

procedure NextYear(Sender: TObject);
begin
  Year := Year + 1;
  FillYear;
  Chart.Invalidate;
end;

begin
  Year := 2024;
  FillYear;
  Chart := TForm.CreateNew(nil);
  Chart.Caption := 'Rainfall';
  Chart.Color := clWhite;
  Chart.Position := poScreenCenter;
  Chart.ClientWidth := 640;
  Chart.ClientHeight := 400;
  NextButton := TButton.Create(Chart);
  NextButton.Parent := Chart;
  NextButton.Caption := '&Next year';
  NextButton.OnClick := @NextYear;
  Chart.OnPaint := @PaintChart;
  Chart.OnResize := @Resized;
  Resized(nil);
  Chart.ShowModal;
  WriteLn('Last year shown: ' + IntToStr(Year));
  Chart.Free;
end.
