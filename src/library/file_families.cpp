/*
 * Pairs the Pascal declarations of the host functions with the C++ functions that carry them out,
 * and hands the pairs out one family at a time. Each table entry joins a declaration in Pascal
 * syntax with a PASRUN_HOST reference to its function. The tables sit in an unnamed namespace, so
 * other code reaches them only through the accessors at the end. Nothing is computed or changed
 * here. The two halves of an entry are written separately: when a parameter changes in one, the
 * other has to follow.
 */
#include "library/file_families.h"

#include "library/archive_functions.h"
#include "library/base64.h"
#include "library/blowfish.h"
#include "library/checksum_functions.h"
#include "library/compression_functions.h"
#include "library/directory_functions.h"
#include "library/file_functions.h"
#include "library/ini_functions.h"
#include "objects/strings.h"

namespace pasrun::library {
namespace {

// The order of the entries is the registration order, so moving one changes that order. dirCreate,
// dirForce and dirRemove give the script a Boolean to test; the other three are procedures and
// return nothing.
const HostFunction kDirectoryFunctions[] = {
    {"function dirCreate(Const NewDir : String) : Boolean;", PASRUN_HOST(dirCreate)},
    {"function dirForce(Const Dir: string): Boolean;", PASRUN_HOST(dirForce)},
    {"function dirRemove(Const Dir : String) : Boolean;", PASRUN_HOST(dirRemove)},
    {"procedure dirCopy(Const Source, Destination : String);", PASRUN_HOST(dirCopy)},
    {"procedure dirSync(Const Source, Destination : String);", PASRUN_HOST(dirSync)},
    {"procedure dirMaster(Const Master, Submissive : String);", PASRUN_HOST(dirMaster)},
};

// In bfEncrypt and bfDecrypt the text comes first and the password second. Both are strings, so no
// type tells them apart and only their position keeps them from being swapped.
const HostFunction kCipherFunctions[] = {
    {"function bfEncrypt(str, password: string): string;", PASRUN_HOST(bfEncrypt)},
    {"function bfDecrypt(str, password: string): string;", PASRUN_HOST(bfDecrypt)},
    {"function base64Encode(const s:string):String;", PASRUN_HOST(base64Encode)},
    {"function base64Decode(const s:string):String;", PASRUN_HOST(base64Decode)},
};

// Both name the input first and the output second, whichever way the data goes.
const HostFunction kZlibFileFunctions[] = {
    {"procedure fileDecompress(Const fname, OutFile : String);", PASRUN_HOST(fileDecompress)},
    {"procedure fileCompress(Const fname, OutFile : String);", PASRUN_HOST(fileCompress)},
};

// Shows how the types pair up: Longint is int32_t, a const string is a const std::string&, and a
// plain string, as in fileList, is a std::string passed by value. "var lst : TStringList" becomes
// TStringList*&, which lets a function put another object into the script's variable.
const HostFunction kFileFunctions[] = {
    {"function fileExists(const filename : String) : Boolean;", PASRUN_HOST(fileExists)},
    {"function fileCopy(const SrcFilename, DestFilename: string; PreserveTime: boolean): boolean;",
     PASRUN_HOST(fileCopy)},
    {"procedure fileLog(const Filename, Entry: string);", PASRUN_HOST(fileLog)},
    {"function fileDelete(const Filename: string) : boolean;", PASRUN_HOST(fileDelete)},
    {"function fileRename(const OldName, NewName: string) : boolean;", PASRUN_HOST(fileRename)},
    {"function fileList(FDirectory, Filter: string; var lst : TStringList; const Recurse : Boolean): boolean;",
     PASRUN_HOST(fileList)},
    {"function fileSize(const fname : String) : Longint;", PASRUN_HOST(fileSize)},
};

// The argument is the name of a file, not the text to sum. Even the CRC32 comes back as a String,
// not as a number.
const HostFunction kChecksumFunctions[] = {
    {"function fileCRC32(const fname : String) : String;", PASRUN_HOST(fileCRC32)},
    {"function fileMD5(Const Fname : String) : String;", PASRUN_HOST(fileMD5)},
    {"function fileSHA1(Const Fname : String) : String;", PASRUN_HOST(fileSHA1)},
};

// The order of names differs within this family: the zip procedures take the archive first, while
// fileBZipDecompress takes the input and then the output. The GZip pair takes a single name, so a
// script cannot choose the other one.
const HostFunction kArchiveFunctions[] = {
    {"procedure fileZipSingleFile(Const Zipfile, FileToZip : String);", PASRUN_HOST(fileZipSingleFile)},
    {"procedure fileZipList(Const Zipfile : String; var lst : TStringList);", PASRUN_HOST(fileZipList)},
    {"procedure fileUnzipAll(const zipFile : String);", PASRUN_HOST(fileUnzipAll)},
    {"procedure fileZipSingleFileMinusPath(Const Zipfile, FileToZip : String);",
     PASRUN_HOST(fileZipSingleFileMinusPath)},
    {"procedure fileUnzipAllToPath(const zipFile, OutDir : String);", PASRUN_HOST(fileUnzipAllToPath)},
    {"function fileBZipDecompress(const inFile, outFile : String) : Boolean;", PASRUN_HOST(fileBZipDecompress)},
    {"procedure fileGZipDecompress(const fname : String);", PASRUN_HOST(fileGZipDecompress)},
    {"procedure fileGZipCompress(const fname : String);", PASRUN_HOST(fileGZipCompress)},
};

// Parameters pair up by position and type. Their names need not agree, since C++ parameter names
// are not part of a function's type: "default" here is defaultValue there. In iniReadList the
// default therefore has to stay between the section and the list. TColor is int32_t on the C++
// side.
const HostFunction kIniFunctions[] = {
    {"function iniReadString(const filename, section, variable, default : String) : String;",
     PASRUN_HOST(iniReadString)},
    {"Procedure iniWriteString(const filename, section, variable, Value : String);", PASRUN_HOST(iniWriteString)},
    {"function iniReadInteger(const filename, section, variable : String; Default : Integer) : Integer;",
     PASRUN_HOST(iniReadInteger)},
    {"Procedure iniWriteInteger(const filename, section, variable: String; Value : Integer);",
     PASRUN_HOST(iniWriteInteger)},
    {"Procedure iniWriteList(const filename, section : String; Var Lst : TStringList);", PASRUN_HOST(iniWriteList)},
    {"Procedure iniReadList(const filename, section : String; Default : string; var lst : TStringList);",
     PASRUN_HOST(iniReadList)},
    {"function iniReadColor(const filename, section, variable : String; const default : TColor) : TColor;",
     PASRUN_HOST(iniReadColor)},
    {"Procedure iniWriteColor(const filename, section, variable : String; const Value : TColor);",
     PASRUN_HOST(iniWriteColor)},
    {"procedure iniWriteCSV(const filename, section, variable : String; var lst : TStringList);",
     PASRUN_HOST(iniWriteCSV)},
    {"procedure iniReadCSV(const filename, section, variable : String; var lst : TStringList);",
     PASRUN_HOST(iniReadCSV)},
    {"Procedure iniEraseSection(const filename, section : String);", PASRUN_HOST(iniEraseSection)},
    {"Procedure iniWriteBoolean(const filename, section, variable : String; const Value : Boolean);",
     PASRUN_HOST(iniWriteBoolean)},
    {"function iniReadBoolean(const filename, section, variable : String; const default : Boolean) : Boolean;",
     PASRUN_HOST(iniReadBoolean)},
};

}  // namespace

// Each accessor converts its whole array without passing a length, so a new table entry needs no
// change here. The arrays have static storage and last as long as the program.
HostFunctionFamily directoryFunctions() { return kDirectoryFunctions; }
HostFunctionFamily cipherFunctions() { return kCipherFunctions; }
HostFunctionFamily zlibFileFunctions() { return kZlibFileFunctions; }
HostFunctionFamily fileFunctions() { return kFileFunctions; }
HostFunctionFamily checksumFunctions() { return kChecksumFunctions; }
HostFunctionFamily archiveFunctions() { return kArchiveFunctions; }
HostFunctionFamily iniFunctions() { return kIniFunctions; }

}  // namespace pasrun::library
