// A countdown window built with the frm* functions and polled with
// frmGetEvent: the time left, a bar of the time gone, and buttons to pause,
// add ten seconds or quit. Run it with: pasrun examples/countdown.pas [SECONDS]
// (5 seconds when none are given). Without a display the window exists off
// screen: the countdown runs to its end and the console shows the seconds.
var
  Total, Left, LastShown: Integer;
  EndsAt: TDateTime;
  Running, Done: Boolean;
  Event: String;

function TwoDigits(N: Integer): String;
begin
  Result := IntToStr(N);
  if N < 10 then Result := '0' + Result;
end;

// Seconds left, rounded up, so that 00:00 shows only when the time is up.
function SecondsLeft: Integer;
var
  Rest: Double;
begin
  Rest := (EndsAt - Now) * 86400.0;
  Result := Trunc(Rest);
  if Rest > Result then Result := Result + 1;
  if Result < 0 then Result := 0;
end;

procedure ShowTime;
var
  Gone: Integer;
begin
  frmSetText(0, 'lblTime', TwoDigits(Left div 60) + ':' + TwoDigits(Left mod 60));
  Gone := Total - Left;
  frmSetProgressBar(0, 'fpbGone', Total, Gone);
  if Left <> LastShown then
  begin
    WriteLn(IntToStr(Left) + ' s left');
    LastShown := Left;
  end;
end;

procedure Start;
begin
  EndsAt := Now + Left / 86400.0;
  Running := True;
  frmEnableTimer(0);
  frmSetText(0, 'btnPause', '&Pause');
  frmSetText(0, 'lblState', 'Counting down');
end;

procedure Pause;
begin
  Left := SecondsLeft;
  // Set before the timer goes off: its "TimerStop" is ours, not a close.
  Running := False;
  frmDiableTimer(0);
  frmSetText(0, 'btnPause', '&Resume');
  frmSetText(0, 'lblState', 'Paused');
end;

procedure AddTen;
begin
  if Running then Left := SecondsLeft;
  Left := Left + 10;
  Total := Total + 10;
  if Running then EndsAt := Now + Left / 86400.0;
  ShowTime;
end;

procedure Finish(const Why: String);
begin
  if Running then Left := SecondsLeft;
  Running := False;
  frmDiableTimer(0);
  if Why <> '' then WriteLn(Why);
  Done := True;
end;

begin
  Total := 5;
  if sysParamCount >= 2 then Total := StrToIntDef(sysParamString(2), 5);
  if Total < 1 then Total := 1;
  Left := Total;
  LastShown := -1;

  frmCreate(0, 'frmCountdown', 'Countdown', 200, 320, 360, 190);
  frmSetBorder(0, bs_Single);
  frmAddControl(0, ctLabel, 'lblState', 'Ready', 14, 20, 200, 20);
  frmAddControl(0, ctLabel, 'lblTime', '00:00', 34, 20, 220, 60);
  frmSetFont(0, 'lblTime', 'DejaVu Sans Mono', 36);
  frmAddControl(0, ctFlashProgressBar, 'fpbGone', 'time gone', 100, 20, 320, 22);
  frmSetProgressColor(0, 'fpbGone', $00C08000, $00E8E8E8);
  frmAddControl(0, ctButton, 'btnPause', '&Pause', 140, 20, 96, 30);
  frmAddControl(0, ctButton, 'btnAdd', '+10 &s', 140, 132, 96, 30);
  frmAddControl(0, ctButton, 'btnQuit', '&Quit', 140, 244, 96, 30);
  frmSetTimer(0, 100);

  WriteLn('Counting down ' + IntToStr(Total) + ' s (close the window to stop early)');
  ShowTime;
  frmShow(0);
  Start;
  while not Done do
  begin
    // One event per poll: the newest of what happened since the last one.
    Event := frmGetEvent(0);
    if Event = 'btnPause_OnClick' then
    begin
      if Running then Pause else Start;
    end
    else if Event = 'btnAdd_OnClick' then
      AddTen
    else if Event = 'btnQuit_OnClick' then
    begin
      Finish('');
      WriteLn('Stopped with ' + IntToStr(Left) + ' s left');
    end
    else if (Event = 'FormClose') or ((Event = 'TimerStop') and Running) then
      // Closing stops the timer, so a running countdown sees "TimerStop".
      Finish('Window closed')
    else if (Event = 'FormTimer') and Running then
    begin
      Left := SecondsLeft;
      ShowTime;
      if Left = 0 then
      begin
        Finish('');
        frmSetText(0, 'lblState', 'Time is up!');
        ShowMessage('Time is up!');
      end;
    end;
    Sleep(20);
  end;
  frmFree(0);
end.
