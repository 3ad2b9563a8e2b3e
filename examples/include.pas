// Include files are looked up in the script's own folder, wherever the
// program was started. Run with: pasrun --console examples/include.pas
{$I 'include_part.inc'}
begin
  WriteLn(Twice('included'));
end.
