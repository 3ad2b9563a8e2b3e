{ Streams (file modes, memory and string streams), components with owners
  and published properties, and the other classes of the library. }
var
  f : String;
  i : Integer;
  fs : TFileStream;
  ms : TMemoryStream;
  ss : TStringStream;
  buf : String;
  owner, child : TComponent;
  bits : TBits;
begin
  f := strGetTempPath + 'pasrun_streams_test.bin';
  fs := TFileStream.Create(f, fmCreate);
  fs.WriteBuffer('abcdef', 6);
  WriteLn('created, size ' + IntToStr(fs.Size));
  fs.Free;

  fs := TFileStream.Create(f, fmOpenReadWrite or fmShareDenyWrite);
  fs.Seek(2, soFromBeginning);
  fs.Write('XY', 2);
  fs.Position := 0;
  buf := StringOfChar('.', 6);
  WriteLn('read ' + IntToStr(fs.Read(buf, 6)) + ': ' + buf);
  fs.Free;

  fs := TFileStream.Create(f, fmOpenRead);
  WriteLn('write to a read-only stream: ' + IntToStr(fs.Write('zz', 2)));
  ms := TMemoryStream.Create;
  ms.CopyFrom(fs, 0);
  fs.Free;
  ms.Position := 4;
  ss := TStringStream.Create('');
  ss.CopyFrom(ms, 2);
  WriteLn('memory ' + IntToStr(ms.Size) + ', string stream size ' + IntToStr(ss.Size));
  ms.SetSize(3);
  ms.SaveToFile(f);
  ms.Clear;
  ms.LoadFromFile(f);
  WriteLn('reloaded size ' + IntToStr(ms.Size));
  ms.Free;
  ss.Free;
  fileDelete(f);
  try
    TFileStream.Create(f, fmOpenRead);
  except
    WriteLn('open of a missing file fails');
  end;

  owner := TComponent.Create(nil);
  child := TComponent.Create(owner);
  child.Name := 'Child1';
  child.Tag := 7;
  TComponent.Create(owner).Name := 'Second';
  WriteLn(IntToStr(owner.ComponentCount) + ' components, ' + owner.Components[1].Name + ', tag ' +
    IntToStr(owner.FindComponent('child1').Tag));
  try
    child.Name := 'second';
  except
    WriteLn(ExceptionParam);
  end;
  owner.Free;

  bits := TBits.Create;
  bits.Bits[0] := True;
  bits.Bits[1] := True;
  bits.Bits[5] := True;
  WriteLn('bits size ' + IntToStr(bits.Size) + ', open bit ' + IntToStr(bits.OpenBit));
  bits.Free;
end.
