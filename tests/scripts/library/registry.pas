{ The registry store: keys opened by reads are created, names compare
  without case and keep their spelling, the REGEDIT4 bytes after a sequence
  of writes, values of the wrong type, roots outside 0..4, and a damaged
  store that gives the failure values and is left as it was. }
var
  n : Integer;

procedure ShowStore(const root : String);
begin
  ShellRunWait('sh', '-c' + #10 + 'cat -A "$PASRUN_REGISTRY_DIR/$0.reg"' + #10 + root, wt_Hide);
  WriteLn('--');
end;

procedure Check(const what : String; ok : Boolean);
begin
  if ok then WriteLn(what + ': yes') else WriteLn(what + ': no');
end;

begin
  WriteLn('[' + regReadString(HKEY_CURRENT_USER, 'Software\X\Y', 'v') + ']');
  ShowStore('HKEY_CURRENT_USER');

  Check('write text', regWriteString(HKEY_CURRENT_USER, 'Software\Vendor', 'Name', 'say "hi" \o/'));
  Check('write number', regWriteInteger(7, '\Software\Vendor\', 'Count', 42));
  Check('write default', regWriteString(-1, 'software\VENDOR', '', 'default'));
  Check('write negative', regWriteInteger(2, 'Software\Vendor', 'Minus', -1));
  Check('write lines', regWriteString(2, 'Software\Vendor', 'Lines', 'one' + #13#10 + 'two'));
  Check('replace', regWriteString(2, 'SOFTWARE\vendor', 'NAME', 'say "hi" \o/ again'));
  ShowStore('HKEY_CURRENT_USER');

  WriteLn(regReadString(2, 'software\vendor', 'name'));
  WriteLn(IntToStr(regReadInteger(2, 'Software\Vendor', 'count')) + ' ' +
    IntToStr(regReadInteger(2, 'Software\Vendor', 'Minus')));
  WriteLn(IntToStr(Length(regReadString(2, 'Software\Vendor', 'Lines'))));
  WriteLn(regReadString(2, 'Software\Vendor', ''));
  WriteLn('[' + regReadString(2, 'Software\Vendor', 'missing') + ']');

  try
    regReadInteger(2, 'Software\Vendor', 'Name');
  except
    WriteLn(ExceptionParam);
  end;
  try
    regReadString(2, 'Software\Vendor', 'Count');
  except
    WriteLn(ExceptionParam);
  end;
  try
    regReadInteger(2, 'Software\Vendor', 'absent');
  except
    WriteLn(ExceptionParam);
  end;

  Check('delete value', regDeleteValue(2, 'Software\Vendor', 'Minus'));
  Check('delete it again', regDeleteValue(2, 'Software\Vendor', 'Minus'));
  Check('delete a key with subkeys', regDeleteKey(2, 'Software\X'));
  Check('delete a leaf key', regDeleteKey(2, 'Software\X\Y'));
  Check('delete a missing key', regDeleteKey(2, 'Software\X\Y'));
  Check('create key', regCreateKey(HKEY_LOCAL_MACHINE, 'Software\Machine Wide'));
  ShowStore('HKEY_CURRENT_USER');
  ShowStore('HKEY_LOCAL_MACHINE');

  { A store file that is not a REGEDIT4 text of its root. }
  ShellRunWait('sh', '-c' + #10 + 'printf "not a registry\n" > "$PASRUN_REGISTRY_DIR/HKEY_USERS.reg"', wt_Hide);
  WriteLn('[' + regReadString(HKEY_USERS, 'Software', 'v') + '] ' + IntToStr(regReadInteger(3, 'Software', 'v')));
  Check('write into damaged', regWriteString(3, 'Software', 'v', 'x'));
  Check('delete in damaged', regDeleteValue(3, 'Software', 'v'));
  try
    regCreateKey(3, 'Software\New');
  except
    WriteLn(ExceptionParam);
  end;
  ShowStore('HKEY_USERS');
end.
