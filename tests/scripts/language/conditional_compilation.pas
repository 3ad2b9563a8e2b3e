// Conditional compilation: symbols defined and undefined in the script,
// IFDEF/IFNDEF/ELSE nesting inside switched-off text, the platform's LINUX
// symbol, and directive-like text inside strings and comments.
{$DEFINE FEATURE}
{$DEFINE Mixed_Case}
begin
{$IFDEF FEATURE}
  WriteLn('feature on');
{$ELSE}
  WriteLn('never: feature off');
{$ENDIF}
{$IFDEF MIXED_CASE}
  WriteLn('symbols ignore case');
{$ENDIF}
{$UNDEF FEATURE}
{$IFNDEF FEATURE}
  WriteLn('feature undefined');
{$ENDIF}
{$IFDEF MISSING}
  {$IFDEF FEATURE} WriteLn('never: inner'); {$ELSE} WriteLn('never: inner else'); {$ENDIF}
  {$DEFINE LATER}
{$ENDIF}
{$IFDEF LATER}
  WriteLn('never: defined in switched-off text');
{$ENDIF}
{$IFDEF LINUX}
  WriteLn('linux');
{$ENDIF}
  WriteLn('{$IFDEF X} in a string stays text');
  // {$IFDEF X} in a line comment is no directive
end.
