// Comments over several CR LF line breaks count their lines.
begin
  (* one
     two
     three *) Missing;
end.
