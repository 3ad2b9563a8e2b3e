// Scripts cannot declare classes; the type section has no class grammar.
type TC = class
 end;
begin
end.
