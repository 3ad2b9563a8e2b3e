// A small program: accounts in an array of records, transfers that raise
// script errors when funds are short, a log kept in a string list, and a
// summary at the end.
type
  TAccount = record
    Owner: String;
    Balance: Currency;
  end;
var
  Accounts: array of TAccount;
  Log: TStringList;
  I: Integer;
  Total: Currency;

function FindAccount(const Owner: String): Integer;
var
  K: Integer;
begin
  Result := -1;
  for K := 0 to High(Accounts) do
    if Accounts[K].Owner = Owner then
    begin
      Result := K;
      Exit;
    end;
  RaiseException(erCustomError, 'no account ' + Owner);
end;

procedure Open(const Owner: String; Amount: Currency);
begin
  SetLength(Accounts, Length(Accounts) + 1);
  Accounts[High(Accounts)].Owner := Owner;
  Accounts[High(Accounts)].Balance := Amount;
end;

procedure Transfer(const From, To1: String; Amount: Currency);
var
  A, B: Integer;
begin
  try
    A := FindAccount(From);
    B := FindAccount(To1);
    if Accounts[A].Balance < Amount then
      RaiseException(erCustomError, From + ' is short by ' + FloatToStr(Amount - Accounts[A].Balance));
    Accounts[A].Balance := Accounts[A].Balance - Amount;
    Accounts[B].Balance := Accounts[B].Balance + Amount;
    Log.Add('ok ' + From + ' -> ' + To1 + ' ' + FloatToStr(Amount));
  except
    Log.Add('failed: ' + ExceptionParam);
  end;
end;

begin
  Log := TStringList.Create;
  try
    Open('ann', 100);
    Open('bob', 20.5);
    Transfer('ann', 'bob', 30.25);
    Transfer('bob', 'ann', 100);
    Transfer('bob', 'cid', 1);
    Transfer('bob', 'ann', 50.75);
    for I := 0 to Log.Count - 1 do
      WriteLn(Log[I]);
    Total := 0;
    for I := 0 to High(Accounts) do
    begin
      WriteLn(Accounts[I].Owner + ': ' + FloatToStr(Accounts[I].Balance));
      Total := Total + Accounts[I].Balance;
    end;
    WriteLn('total: ' + FloatToStr(Total));
  finally
    Log.Free;
  end;
end.
