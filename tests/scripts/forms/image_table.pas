{ The image table in console mode: slots and their sizes, blank pictures in
  the drawing brush's colour, files by extension (JPEG by an upper-case
  one), the failures that reach the script and the message of a resize
  without a picture, and transformations compared through their files. }
var
  i: Integer;
  dir: String;

procedure Size(const What: String; idx: Integer);
var
  w, h: Integer;
begin
  imgGetSize(idx, w, h);
  WriteLn(What + ': ' + IntToStr(w) + ' x ' + IntToStr(h));
end;

// The first bytes of a file, as numbers.
function Head(const FileName: String; Count: Integer): String;
var
  s: TFileStream;
  b: String;
  k: Integer;
begin
  s := TFileStream.Create(FileName, fmOpenRead);
  b := StringOfChar(' ', Count);
  s.Read(b, Count);
  s.Free;
  Result := '';
  for k := 1 to Count do Result := Result + IntToStr(Ord(b[k])) + ' ';
end;

function Same(const A, B: String): String;
begin
  imgSaveToFile(0, dir + A);
  imgSaveToFile(1, dir + B);
  if fileMD5(dir + A) = fileMD5(dir + B) then Result := 'same' else Result := 'different';
  fileDelete(dir + A);
  fileDelete(dir + B);
end;

begin
  dir := strGetTempPath + 'pasrun_image_table_' + IntToStr(Random(1000000)) + '_';
  Size('empty slot', 0);
  imgCreateBlank(0, 10, 10);
  Size('blank on an empty slot', 0);
  imgCreate(0);
  Size('new picture', 0);
  WriteLn('first free: ' + IntToStr(imgGetFree));
  imgSetBrushColor(clRed);
  imgCreateBlank(0, 40, 30);
  Size('blank', 0);

  imgSaveToFile(0, dir + 'a.JPG');
  WriteLn('x.JPG starts with ' + Head(dir + 'a.JPG', 3));
  imgSaveToFile(0, dir + 'a.png');
  WriteLn('x.png starts with ' + Head(dir + 'a.png', 4));
  imgSaveToFile(0, dir + 'a.bmp');
  WriteLn('x.bmp starts with ' + Head(dir + 'a.bmp', 2));
  imgCreate(1);
  imgLoadFromFile(1, dir + 'a.JPG');
  Size('loaded JPEG', 1);
  imgResize(1, 8, 4);
  Size('stretched', 1);

  try
    imgLoadFromFile(1, dir + 'missing.png');
  except
    WriteLn('missing file: ' + Copy(ExceptionParam, 1, 16) + ' ... ' +
      Copy(ExceptionParam, Pos('missing.png', ExceptionParam), 100));
  end;
  try
    imgSaveToFile(1, dir + 'a.xyz');
  except
    WriteLn('unknown extension: ' + ExceptionParam);
  end;
  Size('after the failures', 1);

  imgCreate(3);
  imgResize32(3, ir_Kernel, 10, 10);
  Size('resize without a picture', 3);
  imgResize32(0, 7, 20, 15);
  Size('resized with filter 7', 0);
  imgResize32(0, ir_Linear, 21, 14);
  imgDrawLine(0, 0, 0, 20, 13);

  imgDuplicateImage(1, 0);
  imgFlip32(0, True, True);
  imgRotate32(1);
  imgRotate32(1);
  WriteLn('both flips and two quarter turns: ' + Same('f.bmp', 'r.bmp'));
  imgRotate32(1);
  Size('a quarter turn', 1);
  imgDuplicateImage(1, 0);
  imgInvert32(1);
  imgInvert32(1);
  WriteLn('inverted twice: ' + Same('i.png', 'o.png'));
  imgDuplicateImage(1, 200);
  Size('copy of an empty slot', 1);
  imgFlip32(0, False, False);
  Size('flipped neither way', 0);

  for i := 0 to 255 do imgCreate(i);
  WriteLn('all taken, first free: ' + IntToStr(imgGetFree));
  imgFree(17);
  WriteLn('one freed: ' + IntToStr(imgGetFree));
  fileDelete(dir + 'a.JPG');
  fileDelete(dir + 'a.png');
  fileDelete(dir + 'a.bmp');
end.
