{ A damaged gzip file ends the script with a run-time error (exit status 2)
  instead of ending the whole program with status 1. }
begin
  ShellRunWait('sh', '-c' + #10 + 'printf "\037\213\010\000\000\000\000\000\000\003garbage" > gzip_damaged.tmp.gz && : > gzip_damaged.tmp', wt_Hide);
  try
    fileGZipDecompress('gzip_damaged.tmp');
  finally
    ShellRunWait('rm', '-f' + #10 + 'gzip_damaged.tmp' + #10 + 'gzip_damaged.tmp.gz', wt_Hide);
  end;
  WriteLn('never');
end.
