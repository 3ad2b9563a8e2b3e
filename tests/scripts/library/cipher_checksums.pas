{ Base64, Blowfish known answers and the file checksums. }
var
  w, s : String;
begin
  w := strMakeTempFile('.dir');
  dirForce(w);
  WriteLn(base64Encode('abc') + ' ' + base64Encode('ab') + ' [' + base64Encode('') + ']');
  WriteLn(base64Decode('YW Jj' + #13#10) + ' ' + base64Decode('YWI='));
  { Expected texts from an independent Blowfish (OpenSSL), halves byte-swapped. }
  WriteLn(bfEncrypt('Hello, W', '0123456789abcdef'));
  WriteLn(bfEncrypt('The quick brown fox', '0123456789abcdef'));
  s := bfDecrypt(bfEncrypt('abc', 'pw'), 'pw');
  WriteLn(IntToStr(Length(s)) + ' ' + Copy(s, 1, 3) + ' ' + IntToStr(Ord(s[8])));
  WriteLn(IntToStr(Length(bfEncrypt('12345678', 'pw'))) + ' ' + IntToStr(Length(bfEncrypt('123456789', 'pw'))));
  try
    bfEncrypt('text', '');
  except
    WriteLn('error: ' + ExceptionParam);
  end;

  ShellRunWait('sh', '-c' + #10 + 'printf 123456789 > "$0/digits"; : > "$0/empty"' + #10 + w, wt_Hide);
  WriteLn(fileCRC32(w + '\digits') + ' ' + fileCRC32(w + '\empty'));
  WriteLn(fileMD5(w + '\digits'));
  WriteLn(fileMD5(w + '\empty'));
  WriteLn(fileSHA1(w + '\digits'));
  WriteLn(fileSHA1(w + '\empty'));
  WriteLn('[' + fileCRC32(w + '\missing') + fileMD5(w + '\missing') + fileSHA1(w + '\missing') + ']');
  ShellRunWait('rm', '-rf' + #10 + w + #10 + strChangeFileExt(w, '.tmp'), wt_Hide);
end.
