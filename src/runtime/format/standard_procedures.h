#pragma once
// The standard procedures of every script: the one list of their
// declarations. The compiler declares each of them, in this order, with the
// parser named here (TPSPascalCompiler::declareBuiltins); the executor binds
// a C++ function to each name, in the same order (runtime/standard_procedures.cpp
// checks that at compile time). A procedure is added to both by a row here and
// a row there.
//
// `name` is the import name a compiled script refers to: the upper-case
// declared name, or a name starting with '!' that scripts cannot write (the
// compiler gives the declaration that name and calls it itself).
// Untyped rows are declared with the header parser on the text without its
// parameter list; the parameters are then added as written, a parameter
// without a type being untyped ("const x" an untyped value, "var x" an untyped
// variable).
#include <cstdint>
#include <string_view>

namespace pasrun::format {

enum class DeclarationParser : std::uint8_t {
  kHeader,       // the header parser (DeclareFunction)
  kDeclaration,  // the declaration parser (DeclareNativeFunction)
  kUntyped,      // the header parser, then the parameters as written
};

struct StandardProcedure {
  std::string_view name;
  std::string_view declaration;
  DeclarationParser parser;
};

inline constexpr StandardProcedure kStandardProcedures[] = {
    {"!ASSIGNED", "function Assigned(I: Longint): Boolean;", DeclarationParser::kHeader},
    {"!NOTIFICATIONVARIANTSET", "procedure _T(Name: tbtString; v: Variant);", DeclarationParser::kHeader},
    {"!NOTIFICATIONVARIANTGET", "function _T(Name: tbtString): Variant;", DeclarationParser::kHeader},
    {"INTTOSTR", "function IntToStr(i: Int64): String;", DeclarationParser::kHeader},
    {"STRTOINT", "function StrToInt(s: String): Longint;", DeclarationParser::kHeader},
    {"STRTOINTDEF", "function StrToIntDef(s: String; def: Longint): Longint;", DeclarationParser::kHeader},
    {"COPY", "function Copy(s: AnyString; iFrom, iCount: Longint): AnyString;", DeclarationParser::kHeader},
    {"POS", "function Pos(SubStr, S: AnyString): Longint;", DeclarationParser::kHeader},
    {"DELETE", "procedure Delete(var s: AnyString; ifrom, icount: Longint);", DeclarationParser::kHeader},
    {"INSERT", "procedure Insert(s: AnyString; var s2: AnyString; iPos: Longint);", DeclarationParser::kHeader},
    {"GETARRAYLENGTH", "function GetArrayLength(const arr): integer;", DeclarationParser::kUntyped},
    {"SETARRAYLENGTH", "procedure SetArrayLength(var arr; count: Longint);", DeclarationParser::kUntyped},
    {"STRGET", "Function StrGet(var S : String; I : Integer) : Char;", DeclarationParser::kHeader},
    {"STRGET2", "Function StrGet2(S : String; I : Integer) : Char;", DeclarationParser::kHeader},
    {"STRSET", "procedure StrSet(c : Char; I : Integer; var s : String);", DeclarationParser::kHeader},
    {"WSTRGET", "Function WStrGet(var S : AnyString; I : Integer) : WideChar;", DeclarationParser::kHeader},
    {"WSTRSET", "procedure WStrSet(c : AnyString; I : Integer; var s : AnyString);", DeclarationParser::kHeader},
    {"VARARRAYGET", "Function VarArrayGet(var S : Variant; I : Integer) : Variant;", DeclarationParser::kDeclaration},
    {"VARARRAYSET", "procedure VarArraySet(c : Variant; I : Integer; var s : Variant);",
     DeclarationParser::kDeclaration},
    {"ANSIUPPERCASE", "Function AnsiUppercase(s : String) : String;", DeclarationParser::kHeader},
    {"ANSILOWERCASE", "Function AnsiLowercase(s : String) : String;", DeclarationParser::kHeader},
    {"UPPERCASE", "Function Uppercase(s : AnyString) : AnyString;", DeclarationParser::kHeader},
    {"LOWERCASE", "Function Lowercase(s : AnyString) : AnyString;", DeclarationParser::kHeader},
    {"TRIM", "Function Trim(s : AnyString) : AnyString;", DeclarationParser::kHeader},
    {"LENGTH", "function Length(const s): Integer;", DeclarationParser::kUntyped},
    {"SETLENGTH", "procedure SetLength(var s; NewLength: Longint);", DeclarationParser::kUntyped},
    {"LOW", "function Low(const x): Int64;", DeclarationParser::kUntyped},
    {"HIGH", "function High(const x): Int64;", DeclarationParser::kUntyped},
    {"DEC", "procedure Dec(var x);", DeclarationParser::kUntyped},
    {"INC", "procedure Inc(var x);", DeclarationParser::kUntyped},
    {"INCLUDE", "procedure Include(var s; const m);", DeclarationParser::kUntyped},
    {"EXCLUDE", "procedure Exclude(var s; const m);", DeclarationParser::kUntyped},
    {"SIN", "Function Sin(e : Extended) : Extended;", DeclarationParser::kHeader},
    {"COS", "Function Cos(e : Extended) : Extended;", DeclarationParser::kHeader},
    {"SQRT", "Function Sqrt(e : Extended) : Extended;", DeclarationParser::kHeader},
    {"ROUND", "Function Round(e : Extended) : Longint;", DeclarationParser::kHeader},
    {"TRUNC", "Function Trunc(e : Extended) : Longint;", DeclarationParser::kHeader},
    {"INT", "Function Int(e : Extended) : Extended;", DeclarationParser::kHeader},
    {"PI", "Function Pi : Extended;", DeclarationParser::kHeader},
    {"ABS", "Function Abs(e : Extended) : Extended;", DeclarationParser::kHeader},
    {"STRTOFLOAT", "function StrToFloat(s: String): Extended;", DeclarationParser::kHeader},
    {"FLOATTOSTR", "Function FloatToStr(e : Extended) : String;", DeclarationParser::kHeader},
    {"PADL", "Function Padl(s : AnyString;I : longInt) : AnyString;", DeclarationParser::kHeader},
    {"PADR", "Function Padr(s : AnyString;I : longInt) : AnyString;", DeclarationParser::kHeader},
    {"PADZ", "Function Padz(s : AnyString;I : longInt) : AnyString;", DeclarationParser::kHeader},
    {"REPLICATE", "Function Replicate(c : char;I : longInt) : String;", DeclarationParser::kHeader},
    {"STRINGOFCHAR", "Function StringOfChar(c : char;I : longInt) : String;", DeclarationParser::kHeader},
    // After the type TVarType.
    {"UNASSIGNED", "function Unassigned: Variant;", DeclarationParser::kDeclaration},
    {"VARISEMPTY", "function VarIsEmpty(const V: Variant): Boolean;", DeclarationParser::kDeclaration},
    {"NULL", "function Null: Variant;", DeclarationParser::kDeclaration},
    {"VARISNULL", "function VarIsNull(const V: Variant): Boolean;", DeclarationParser::kDeclaration},
    {"VARTYPE", "function VarType(const V: Variant): TVarType;", DeclarationParser::kDeclaration},
    // After the type TIFException.
    {"RAISELASTEXCEPTION", "procedure RaiseLastException;", DeclarationParser::kHeader},
    {"RAISEEXCEPTION", "procedure RaiseException(Ex: TIFException; Param: String);", DeclarationParser::kHeader},
    {"EXCEPTIONTYPE", "function ExceptionType: TIFException;", DeclarationParser::kHeader},
    {"EXCEPTIONPARAM", "function ExceptionParam: String;", DeclarationParser::kHeader},
    {"EXCEPTIONPROC", "function ExceptionProc: Cardinal;", DeclarationParser::kHeader},
    {"EXCEPTIONPOS", "function ExceptionPos: Cardinal;", DeclarationParser::kHeader},
    {"EXCEPTIONTOSTRING", "function ExceptionToString(er: TIFException; Param: String): String;",
     DeclarationParser::kHeader},
    {"STRTOINT64", "function StrToInt64(s: String): int64;", DeclarationParser::kHeader},
    {"INT64TOSTR", "function Int64ToStr(i: Int64): String;", DeclarationParser::kHeader},
    {"STRTOINT64DEF", "function StrToInt64Def(s: String; def: int64): int64;", DeclarationParser::kHeader},
    {"SIZEOF", "function SizeOf(const Data): Longint;", DeclarationParser::kUntyped},
};

}  // namespace pasrun::format
