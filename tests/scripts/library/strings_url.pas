{ URLs taken apart, encoded and decoded. }
procedure Show(const url: String);
var
  proto, user, pass, host, port, path: String;
begin
  strParseURL(url, proto, user, pass, host, port, path);
  WriteLn(url + ' => ' + proto + '|' + user + '|' + pass + '|' + host + '|' + port + '|' + path);
end;

begin
  Show('ftp://joe:secret@ftp.example.com:2121/pub/x');
  Show('mailto:john@example.com');
  Show('HTTP://host/p');
  Show('FTP://user@host/x');
  Show('/docs/index');
  Show('www.example.com:8080/x');
  WriteLn(strUrlEncode('a b/c', True) + ' ' + strUrlEncode('a b/c', False) + ' ' + strUrlEncode('-._~', True));
  WriteLn(strUrlDecode('%41%4a+x') + ' ' + IntToStr(Ord(strUrlDecode('%4h')[1])) + ' ' +
    IntToStr(Ord(strUrlDecode('%zz')[1])) + ' ' + IntToStr(Length(strUrlDecode('ab%4'))));
end.
