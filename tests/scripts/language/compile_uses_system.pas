// SYSTEM is always used already, so naming it again is a duplicate.
uses System;
begin
end.
