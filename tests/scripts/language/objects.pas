// Object references: nil, Assigned, is and as on the class tree, casts to
// a parent class, objects in arrays and as parameters.
var
  L: TStringList;
  St: TStrings;
  O: TObject;
  Lists: array of TStringList;
  I: Integer;

function BoolText(Value: Boolean): String;
begin
  if Value then Result := 'True' else Result := 'False';
end;

procedure AddTwo(Target: TStrings; const Prefix: String);
begin
  Target.Add(Prefix + '1');
  Target.Add(Prefix + '2');
end;

begin
  WriteLn(BoolText(L = nil) + ' ' + BoolText(Assigned(L)));
  L := TStringList.Create;
  WriteLn(BoolText(L = nil) + ' ' + BoolText(Assigned(L)) + ' ' + BoolText(L is TStrings) + ' ' + BoolText(L is TStringList));
  AddTwo(L, 'a');
  St := L;
  St.Add('b');
  O := L;
  WriteLn(IntToStr(TStrings(O).Count) + ' ' + IntToStr((O as TStringList).Count) + ' ' + BoolText(O is TStringList) + ' ' + BoolText(St = L));
  L.Free;
  L := nil;
  WriteLn(BoolText(Assigned(L)));
  SetLength(Lists, 3);
  for I := 0 to 2 do
  begin
    Lists[I] := TStringList.Create;
    AddTwo(Lists[I], IntToStr(I));
  end;
  WriteLn(Lists[0][0] + Lists[1][1] + Lists[2].Strings[0] + ' ' + IntToStr(Lists[2].Count));
  for I := 0 to 2 do
    Lists[I].Free;
  WriteLn('done');
end.
