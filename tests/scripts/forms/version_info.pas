{ Version information of a small PE library built for the tests, of a file
  that is no PE image and of a missing file. }
procedure Show(const f: String);
begin
  WriteLn('--- ' + f);
  WriteLn('dotted: ' + verGetDottedVersion(f));
  WriteLn('ProductVersion: ' + verGetProductVersion(f));
  WriteLn('Comments: ' + verGetComments(f));
  WriteLn('CompanyName: ' + verGetCompanyName(f));
  WriteLn('FileDescription: ' + verGetFileDescription(f));
  WriteLn('FileVersion: ' + verGetFileVersion(f));
  WriteLn('InternalName: ' + verGetInternalName(f));
  WriteLn('LegalCopyright: ' + verGetLegalCopyright(f));
  WriteLn('LegalTrademarks: ' + verGetLegalTrademarks(f));
  WriteLn('OriginalFilename: ' + verGetOriginalFilename(f));
  WriteLn('PrivateBuild: ' + verGetPrivateBuild(f));
  WriteLn('ProductName: ' + verGetProductName(f));
  WriteLn('SpecialBuild: ' + verGetSpecialBuild(f));
end;

begin
  Show('version_sample.dll');
  Show('.\version_sample.dll');
  Show('version_info.pas');
  Show('no_such_file.exe');
end.
