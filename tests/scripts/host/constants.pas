// The host constants: values, the odd line-break codes, scr_* from the name.
begin
  WriteLn(IntToStr(al_Bottom) + ' ' + IntToStr(al_None) + ' ' + IntToStr(wp_Fill) + ' ' +
    IntToStr(ctSpeedButton) + ' ' + IntToStr(HKEY_CURRENT_CONFIG) + ' ' + IntToStr(id_Yes) + ' ' +
    IntToStr(bs_ToolWindow) + ' ' + IntToStr(fs_SystemOnTop) + ' ' + IntToStr(st_Always) + ' ' +
    IntToStr(ir_Kernel) + ' ' + IntToStr(wt_ShowNormal));
  WriteLn(IntToStr(Length(stCRLF)) + ': ' + IntToStr(Ord(stCRLF[1])) + ',' + IntToStr(Ord(stCRLF[2])));
  WriteLn(IntToStr(Length(stCR)) + ': ' + IntToStr(Ord(stCR[1])));
  WriteLn(IntToStr(Length(stLF)) + ': ' + IntToStr(Ord(stLF[1])));
  WriteLn(scr_Filename + '|' + scr_Path + '|' + scr_Name + '|' + scr_Ext);
  WriteLn(FloatToStr(math_PI));
  if math_PI = 3.14159265359 then WriteLn('math_PI is the eleven-decimal value');
  if math_PI <> 3.14159265358979 then WriteLn('and not pi itself');
end.
