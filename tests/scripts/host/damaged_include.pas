{$I include/damaged.rsq}
begin
end.
