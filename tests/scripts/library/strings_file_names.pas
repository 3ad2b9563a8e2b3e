{ File names as text, with both separators. }
procedure Parts(const name: String);
begin
  WriteLn(name + ' => ' + strExtractFilePath(name) + '|' + strExtractFileDir(name) + '|' +
    strExtractFileName(name) + '|' + strExtractFileExt(name) + '|' + strExtractFileDrive(name));
end;

begin
  Parts('C:\a\b.txt');
  Parts('/home/u/b.tar.gz');
  Parts('C:\');
  Parts('C:\dir.x\name');
  Parts('\\server\share\dir\f.txt');
  Parts('/home/.profile');
  WriteLn(strChangeFileExt('.profile', '.bak') + ' ' + ChangeFileExt('a/b.txt', '.doc') + ' ' +
    ExtractFileName('x\y/z.pas') + ' ' + ExtractFileExt('z.pas') + ' ' + ExtractFilePath('x\y/z.pas') + ' ' +
    ExtractFileDir('x\y/z.pas') + ' ' + ExtractFileDrive('D:x'));
  WriteLn(strChangeFilePart('C:\a\b.txt', 'c') + ' ' + strChangeFilePart('b.txt', 'c') + ' ' +
    strChangeFilePath('C:\a\b.txt', 'D:\x') + ' ' + strChangeFileRoot('C:\Old\x', 'c:\old', 'E:\New') + ' ' +
    strChangeFileDrive('C:\a', 'F:'));
  WriteLn('[' + Backslash('') + '] [' + Backslash('C:\a') + '] [' + Backslash('C:\a\') + ']');
  WriteLn('[' + strExtractShortPathName('no such file here') + '] [' + ExtractShortPathName('strings_file_names.pas') + ']');
  WriteLn(scr_Name + ' ' + scr_Ext);
end.
