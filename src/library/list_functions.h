#pragma once
// Host functions on string lists held in script variables. A variable that
// holds no (live) list makes listAppend and listReverse do nothing; the other
// functions then raise HostError "String list not assigned".
#include <string>

#include "objects/strings.h"

namespace pasrun::library {

void listCreate(TStringList*& lst);
void listCopy(TStringList*& from, TStringList*& toLst);
void listAppend(TStringList*& fromList, TStringList*& toList);
void listReverse(TStringList*& lst);
void listDelDuplicates(TStringList*& theList);
// Splits delimitedText at every delimiter byte into the list; an empty text
// leaves the list as it is.
void strParse(TStringList*& strLst, const std::string& delimitedText, char delimiter);

}  // namespace pasrun::library
