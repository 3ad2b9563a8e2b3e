/*
 * Pairs the Pascal declarations that scripts see with the C++ functions that carry them out. Each
 * table is one family, and the small functions at the end hand the tables to the host as
 * HostFunctionFamily values. The order of rows is the order of registration, so moving a row can
 * change which of two equal names a script reaches. A C++ function may stand behind several
 * declarations, so a change to it reaches every name bound to it.
 */
#include "library/string_families.h"

#include "library/debug_functions.h"
#include "library/file_functions.h"
#include "library/file_name_functions.h"
#include "library/list_functions.h"
#include "library/misc_functions.h"
#include "library/program_functions.h"
#include "library/string_functions.h"
#include "library/system_name_functions.h"

namespace pasrun::library {
namespace {

// The declaration texts are part of the interface: spacing, capitals and
// trailing blanks exactly as scripts have always seen them.

const HostFunction kSystemNameFunctions[] = {
    {"function strReturnSystemDir(const DirName : String) : String; ", PASRUN_HOST(strReturnSystemDir)},
    {"function strGetWindowsDirectory : String;", PASRUN_HOST(strGetWindowsDirectory)},
    {"function strGetUserName : String;", PASRUN_HOST(strGetUserName)},
    {"function strGetComputerName : String;", PASRUN_HOST(strGetComputerName)},
    {"function strMakeTempFile(const Extension: string): string;", PASRUN_HOST(strMakeTempFile)},
    {"function strGetTempPath: String;", PASRUN_HOST(strGetTempPath)},
};

// The text and the binding of a row must describe the same call: parameter order, types and
// result. A Pascal var parameter corresponds to a non-const reference in C++, as in strParseURL,
// where the six var strings after URL are the six std::string& outputs. A const or plain String
// parameter arrives as const std::string&, an Integer or LongInt as int32_t, and a Char as char.
const HostFunction kStringFunctions[] = {
    {"function strTrim(str : String): String;", PASRUN_HOST(strTrim)},
    {"function strTrimLeft(str : String): String;", PASRUN_HOST(strTrimLeft)},
    {"function strTrimRight(str : String): String;", PASRUN_HOST(strTrimRight)},
    {"function strLowerCase(str : String): String;", PASRUN_HOST(strLowerCase)},
    {"function strUpperCase(str : String): String;", PASRUN_HOST(strUpperCase)},
    {"function strChangeCase(str : String): String;", PASRUN_HOST(strChangeCase)},
    {"function strTitleCase(str : String): String;", PASRUN_HOST(strTitleCase)},
    {"function strInitialCase(str : String): String;", PASRUN_HOST(strInitialCase)},
    {"function strSentenceCase(str : String): String;", PASRUN_HOST(strSentenceCase)},
    {"function strCountWords(str : String): Integer;", PASRUN_HOST(strCountWords)},
    {"function strCommaThousand(Val : LongInt): String;", PASRUN_HOST(strCommaThousand)},
    {"function strStripChar(str : String; ch: char): String;", PASRUN_HOST(strStripChar)},
    {"function strReverse(str : String): String;", PASRUN_HOST(strReverse)},
    {"procedure strParseURL(const URL : String; var Proto, User, Pass, Host, Port, Path : String);",
     PASRUN_HOST(strParseURL)},
    {"function strUrlEncode(const DecodedStr: String; Pluses: Boolean): String;", PASRUN_HOST(strUrlEncode)},
    {"function strUrlDecode(const EncodedStr: String): String;", PASRUN_HOST(strUrlDecode)},
    {"Function strSubString(Const Source: String; Const StartPos : Integer; Const EndPos : Integer) : String;",
     PASRUN_HOST(strSubString)},
    {"function strReplaceAll(const S, OldPattern, NewPattern: string): string;", PASRUN_HOST(strReplaceAll)},
    {"procedure strParse(var StrLst: TStringList; delimited_text: string; delimiter: Char);", PASRUN_HOST(strParse)},
};

// The five strChange rows come first, then the six strExtract rows. Seven of these eleven
// functions are bound again in kShortFileNameFunctions, so a changed parameter list must be
// carried into both tables.
const HostFunction kFileNameFunctions[] = {
    {"function strChangeFileExt(const filename, ext : String) : String;", PASRUN_HOST(strChangeFileExt)},
    {"function strChangeFileRoot(const fname : String; const OldRoot, NewRoot : String) : String;",
     PASRUN_HOST(strChangeFileRoot)},
    {"function strChangeFilePath(const fname : String; const NewPath : String) : String;",
     PASRUN_HOST(strChangeFilePath)},
    {"function strChangeFilePart(const fname : String; const NewFilePart : String) : String;",
     PASRUN_HOST(strChangeFilePart)},
    {"function strChangeFileDrive(const fname : String; const NewDrive : string) : String;",
     PASRUN_HOST(strChangeFileDrive)},
    {"function strExtractFilePath(const FileName: String): String;", PASRUN_HOST(strExtractFilePath)},
    {"function strExtractShortPathName(const filename : String) : String;", PASRUN_HOST(strExtractShortPathName)},
    {"function strExtractFileDir(const filename : String) : String;", PASRUN_HOST(strExtractFileDir)},
    {"function strExtractFileName(const filename : String) : String;", PASRUN_HOST(strExtractFileName)},
    {"function strExtractFileExt(const filename : String) : String;", PASRUN_HOST(strExtractFileExt)},
    {"function strExtractFileDrive(const filename : String) : String;", PASRUN_HOST(strExtractFileDrive)},
};

// WriteLn is a second name for debugWrite, with the same parameter and binding: four declarations
// lead to three functions. Whatever is changed in debugWrite also changes what a script's WriteLn
// does.
const HostFunction kDebugFunctions[] = {
    {"procedure debugWrite(const lne : String);", PASRUN_HOST(debugWrite)},
    {"procedure WriteLn(const lne : String);", PASRUN_HOST(debugWrite)},
    {"procedure debugLog(const lne : String);", PASRUN_HOST(debugLog)},
    {"procedure debugSave(const fname : String);", PASRUN_HOST(debugSave)},
};

// ShellRun and ShellRunWait declare identical parameters, so only the name and the binding tell
// the rows apart. When editing, check that the name in the text and the function in PASRUN_HOST
// still belong together, since a mix-up would not show in the parameter list.
const HostFunction kProgramFunctions[] = {
    {"procedure ShellRun(cmdline, params : String; WindowType : Integer);", PASRUN_HOST(ShellRun)},
    {"procedure ShellRunWait(cmdline, params : String; WindowType : Integer);", PASRUN_HOST(ShellRunWait)},
    {"procedure ShellVerb(Verb, Document : String);", PASRUN_HOST(ShellVerb)},
    {"procedure ShellVerbParams(Verb, Document, Params : String);", PASRUN_HOST(ShellVerbParams)},
    {"procedure shellOpen(const doc : String);", PASRUN_HOST(shellOpen)},
};

// The two DateTimeToStr texts differ only in the blank before the colon, and both lead to the same
// function, so a script gets the same result from either. The script name need not match the C++
// name: FileExistsUTF8 is bound to fileExists.
const HostFunction kMiscFunctions[] = {
    {"function DateTimeToStr(DateTime: TDateTime): string;", PASRUN_HOST(DateTimeToStr)},
    {"function TimeToStr(Time: TDateTime): string;", PASRUN_HOST(TimeToStr)},
    {"function DateToStr(Date: TDateTime): string;", PASRUN_HOST(DateToStr)},
    // Registered a second time; this later declaration is the one scripts reach.
    {"function DateTimeToStr(DateTime : TDateTime): string;", PASRUN_HOST(DateTimeToStr)},
    {"function ColorToStr(clr : TColor): string;", PASRUN_HOST(ColorToStr)},
    {"function StrToColor(Str : String): TColor;", PASRUN_HOST(StrToColor)},
    {"procedure Randomize;", PASRUN_HOST(Randomize)},
    {"function Random(const range : Integer) : Integer;", PASRUN_HOST(Random)},
    {"function FileExistsUTF8(const Filename : String) : Boolean;", PASRUN_HOST(fileExists)},
    {"procedure Sleep(const Milliseconds : Integer);", PASRUN_HOST(Sleep)},
    {"function Backslash(const Path : String) : String;", PASRUN_HOST(Backslash)},
};

// Offers the file-name functions under names without the str prefix. There is no such row for
// strChangeFileRoot, strChangeFilePath, strChangeFilePart or strChangeFileDrive; scripts reach
// those four by the prefixed name alone. The rows bind the very functions of kFileNameFunctions,
// so ExtractFileExt and strExtractFileExt cannot drift apart.
const HostFunction kShortFileNameFunctions[] = {
    {"function ChangeFileExt(const filename, ext : String) : String;", PASRUN_HOST(strChangeFileExt)},
    {"function ExtractFilePath(const FileName: String): String;", PASRUN_HOST(strExtractFilePath)},
    {"function ExtractShortPathName(const filename : String) : String;", PASRUN_HOST(strExtractShortPathName)},
    {"function ExtractFileDir(const filename : String) : String;", PASRUN_HOST(strExtractFileDir)},
    {"function ExtractFileName(const filename : String) : String;", PASRUN_HOST(strExtractFileName)},
    {"function ExtractFileExt(const filename : String) : String;", PASRUN_HOST(strExtractFileExt)},
    {"function ExtractFileDrive(const filename : String) : String;", PASRUN_HOST(strExtractFileDrive)},
};

// Every list is a var parameter, which in Pascal hands over the caller's variable itself and not
// just the object it refers to. The order of the arguments matters in listCopy and listAppend: the
// source list comes first and the target second.
const HostFunction kListFunctions[] = {
    {"procedure listDelDuplicates(var TheList : TStringList);", PASRUN_HOST(listDelDuplicates)},
    {"procedure listCopy(var From, ToLst : TStringList)", PASRUN_HOST(listCopy)},
    {"procedure listAppend(var FromList, ToList : TStringList);", PASRUN_HOST(listAppend)},
    {"procedure listCreate(var Lst : TStringList);", PASRUN_HOST(listCreate)},
    {"procedure listReverse(var Lst : TStringList);", PASRUN_HOST(listReverse)},
};

}  // namespace

// The tables have static storage and last as long as the program, so a returned family may go on
// referring to its rows after the call. The array converts directly to the return type with no row
// count written by hand, so adding a row needs no change here.
HostFunctionFamily systemNameFunctions() { return kSystemNameFunctions; }
HostFunctionFamily stringFunctions() { return kStringFunctions; }
HostFunctionFamily fileNameFunctions() { return kFileNameFunctions; }
HostFunctionFamily debugFunctions() { return kDebugFunctions; }
HostFunctionFamily programFunctions() { return kProgramFunctions; }
HostFunctionFamily miscFunctions() { return kMiscFunctions; }
// Kept as a family of its own, so the host can register the short names separately from the
// prefixed ones.
HostFunctionFamily shortFileNameFunctions() { return kShortFileNameFunctions; }
HostFunctionFamily listFunctions() { return kListFunctions; }

}  // namespace pasrun::library
