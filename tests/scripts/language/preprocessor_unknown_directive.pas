// Directives the preprocessor does not know stop it, with their row and
// column.
begin
  {$R+}
end.
