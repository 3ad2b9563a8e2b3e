{ System names, the temporary folder and files, random numbers. }
var
  t, made: String;
  i, r: Integer;
  inRange: Boolean;
begin
  t := strGetTempPath;
  if (t <> '') and (Copy(t, Length(t), 1) = '/') then WriteLn('temporary folder ends in a separator');
  t := strMakeTempFile('.txt');
  made := ChangeFileExt(t, '.tmp');
  if ExtractFilePath(t) = strGetTempPath then WriteLn('name is in the temporary folder');
  if Copy(ExtractFileName(t), 1, 1) = '~' then WriteLn('name starts with ~');
  if ExtractFileExt(t) = '.txt' then WriteLn('name has the extension');
  if not FileExists(t) then WriteLn('the named file does not exist');
  if FileExists(made) then WriteLn('a unique empty file was created');
  fileDelete(made);
  WriteLn(strReturnSystemDir('No Such Folder'));
  if strGetUserName <> '' then WriteLn('user name known');
  if strGetComputerName <> '' then WriteLn('computer name known');
  inRange := True;
  Randomize;
  for i := 1 to 200 do
  begin
    r := Random(10);
    if (r < 0) or (r > 9) then inRange := False;
  end;
  if inRange then WriteLn('Random stays in range');
  WriteLn(IntToStr(Random(1)));
  Sleep(1);
end.
