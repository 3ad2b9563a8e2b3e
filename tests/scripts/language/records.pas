// Records: fields, nested records, arrays inside records and records inside
// arrays; assignment and value parameters copy, var parameters share.
type
  TVec = record
    X, Y: Integer;
  end;
  TFrameRec = record
    Name: String;
    TopLeft, BottomRight: TVec;
    Tags: array of String;
  end;

var
  P, Q: TVec;
  B, C: TFrameRec;
  Pts: array of TVec;
  Fixed: array[1..3] of TVec;
  I: Integer;

function PointText(const Pt: TVec): String;
begin
  Result := '(' + IntToStr(Pt.X) + ',' + IntToStr(Pt.Y) + ')';
end;

function MakePoint(X, Y: Integer): TVec;
begin
  Result.X := X;
  Result.Y := Y;
end;

procedure MoveBy(var Pt: TVec; D: Integer);
begin
  Pt.X := Pt.X + D;
  Pt.Y := Pt.Y + D;
end;

procedure MoveCopy(Pt: TVec);
begin
  Pt.X := 1000;
end;

begin
  WriteLn(PointText(P));
  P.X := 3;
  P.Y := 4;
  Q := P;
  Q.X := 30;
  WriteLn(PointText(P) + ' ' + PointText(Q));
  MoveBy(P, 10);
  MoveCopy(P);
  WriteLn(PointText(P));
  P := MakePoint(7, 8);
  WriteLn(PointText(P));

  B.Name := 'box';
  B.TopLeft := MakePoint(0, 0);
  B.BottomRight.X := 5;
  B.BottomRight.Y := 6;
  SetLength(B.Tags, 2);
  B.Tags[0] := 'red';
  B.Tags[1] := 'big';
  C := B;
  C.Name := 'copy';
  C.BottomRight.X := 50;
  WriteLn(B.Name + ' ' + PointText(B.TopLeft) + PointText(B.BottomRight) + ' ' + B.Tags[0] + B.Tags[1]);
  WriteLn(C.Name + ' ' + PointText(C.BottomRight) + ' ' + IntToStr(Length(C.Tags)));

  SetLength(Pts, 3);
  for I := 0 to 2 do
  begin
    Pts[I].X := I;
    Pts[I].Y := I * I;
  end;
  MoveBy(Pts[2], 1);
  WriteLn(PointText(Pts[0]) + PointText(Pts[1]) + PointText(Pts[2]));
  Fixed[2] := Pts[2];
  Fixed[3].Y := 9;
  WriteLn(PointText(Fixed[1]) + PointText(Fixed[2]) + PointText(Fixed[3]));
end.
