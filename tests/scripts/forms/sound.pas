{ Sound: a missing file does nothing, command strings the interpreter does
  not know or cannot carry out change nothing, and a sound still playing
  when the script ends is stopped. Results are never reported. }
begin
  sndPlaySound('no_such_sound.wav');
  sndMCIString('');
  sndMCIString('record everything');
  sndMCIString('open no_such_sound.wav alias gone');
  sndMCIString('play gone wait');
  sndMCIString('close gone');
  WriteLn('nothing to play');

  sndMCIString('open "tone.wav" type waveaudio alias tone');
  sndMCIString('set tone time format milliseconds');
  sndMCIString('play tone from 0 to 100 wait');
  sndMCIString('seek tone to start');
  sndMCIString('close tone');
  sndMCIString('open tone.wav alias again');
  sndMCIString('play again');
  sndPlaySound('tone.wav');
  WriteLn('still playing at the end');
end.
