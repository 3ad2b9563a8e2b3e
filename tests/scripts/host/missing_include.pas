{$I nothere.inc}
begin
end.
