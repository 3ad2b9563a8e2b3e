// Scripts compiled in-process and run: the value rules as a script sees them.
#include <gtest/gtest.h>

#include "script_harness.h"

namespace pasrun {
namespace {

// One row of the table: a label for failure messages, a whole script, and the exact text its Print
// calls must produce. The harness adds a line feed after each call, so the expected text needs one
// "\n" per printed line, the last one included.
struct Case {
  const char* name;
  const char* source;
  const char* output;
};

// Results worth knowing before changing the arithmetic: a Byte keeps the low 8 bits, so 250 + 10 =
// 260 gives 4 and 300 gives 44. Division of two integers stays an integer even when stored in an
// Extended, so 7 / 2 prints 3. The sign of mod follows the left operand: -7 mod 2 is -1, 7 mod -2
// is 1. An Integer shifted left by 33 moves by 1, while an Int64 shifted by 64 becomes 0. Round
// takes halves to the even neighbour: 2.5 gives 2, 3.5 gives 4. Assigned dynamic arrays share
// elements until SetLength on b separates them, so b[0] := 7 leaves a[0] at 0.
const Case kCases[] = {
    {"integer wrapping",
     "var b: Byte; w: Word; i: Integer; c: Cardinal; begin "
     "b := 250; b := b + 10; Print(IntToStr(b)); "
     "w := 0; w := w - 1; Print(IntToStr(w)); "
     "i := 2147483647; i := i + 1; Print(IntToStr(i)); "
     "c := 0; c := c - 1; Print(IntToStr(c)); "
     "b := 300; Print(IntToStr(b)); end.",
     "4\n65535\n-2147483648\n4294967295\n44\n"},
    {"integer division and signs",
     "var a, b: Integer; e: Extended; begin "
     "a := 7; b := 2; Print(IntToStr(a / b)); Print(IntToStr(a div b)); "
     "a := -7; Print(IntToStr(a div b)); Print(IntToStr(a mod b)); "
     "a := 7; b := -2; Print(IntToStr(a mod b)); "
     "e := 7 / 2; Print(FloatToStr(e)); end.",
     "3\n3\n-3\n-1\n1\n3\n"},
    {"shifts and bit operations",
     "var a: Integer; s: ShortInt; x: Int64; begin "
     "a := 1 shl 31; Print(IntToStr(a)); a := a shr 31; Print(IntToStr(a)); "
     "a := 1; a := a shl 33; Print(IntToStr(a)); "
     "s := -1; s := s shr 4; Print(IntToStr(s)); "
     "x := 1; x := x shl 40; Print(IntToStr(x)); x := x shl 64; Print(IntToStr(x)); "
     "a := 12; Print(IntToStr(a and 10)); Print(IntToStr(a or 3)); Print(IntToStr(a xor 5)); "
     "Print(IntToStr(not a)); end.",
     "-2147483648\n1\n2\n-1\n1099511627776\n0\n8\n15\n9\n-13\n"},
    {"Int64 and Cardinal",
     "var x: Int64; c: Cardinal; begin x := 9000000000; x := x * 3; Print(IntToStr(x)); "
     "c := 4000000000; Print(IntToStr(c)); if c > 100 then Print('big'); "
     "x := StrToInt64('-123456789012'); Print(Int64ToStr(x)); "
     "Print(IntToStr(High(x))); Print(IntToStr(Low(c))); Print(IntToStr(High(c))); end.",
     "27000000000\n4000000000\nbig\n-123456789012\n9223372036854775807\n0\n4294967295\n"},
    {"floats",
     "var d: Double; e: Extended; s: Single; begin d := 1.5; d := d * 4; Print(FloatToStr(d)); "
     "e := 1.0 / 3; Print(FloatToStr(e)); s := 0.5; s := s + 0.25; Print(FloatToStr(s)); "
     "Print(IntToStr(Round(2.5))); Print(IntToStr(Round(3.5))); Print(IntToStr(Round(-2.5))); "
     "Print(IntToStr(Trunc(-2.7))); Print(FloatToStr(Int(2.7))); Print(FloatToStr(Abs(-1.25))); "
     "Print(FloatToStr(Sqrt(16))); Print(FloatToStr(StrToFloat('2.5E3'))); end.",
     "6\n0.333333333333333\n0.75\n2\n4\n-2\n-2\n2\n1.25\n4\n2500\n"},
    {"string functions",
     "var s: String; begin s := 'Hello World'; Print(IntToStr(Length(s))); "
     "Print(Copy(s, 7, 5)); Print(IntToStr(Pos('World', s))); Print(IntToStr(Pos('x', s))); "
     "Delete(s, 1, 6); Print(s); Insert('Big ', s, 1); Print(s); "
     "Print(UpperCase(s)); Print(LowerCase(s)); Print('[' + Trim('  a b  ') + ']'); "
     "Print('[' + Padl('ab', 5) + ']'); Print('[' + Padr('ab', 5) + ']'); Print(Padz('7', 3)); "
     "Print(StringOfChar('x', 3)); Print(IntToStr(StrToInt('$1F'))); Print(IntToStr(StrToInt('zz'))); "
     "Print(IntToStr(StrToIntDef('zz', 5))); Print(IntToStr(Low(s))); end.",
     "11\nWorld\n7\n0\nWorld\nBig World\nBIG WORLD\nbig world\n[a b]\n[   ab]\n[ab   ]\n007\nxxx\n31\n-1\n5\n1\n"},
    {"string indexing and value semantics",
     "var s, t: String; c: Char; begin s := 'abc'; t := s; s[1] := 'X'; Print(s); Print(t); "
     "c := t[3]; Print(c); SetLength(t, 2); Print(t); s := s + t + c; Print(s); end.",
     "Xbc\nabc\nc\nab\nXbcabc\n"},
    {"dynamic arrays are shared",
     "var a, b: array of Integer; i: Integer; begin SetLength(a, 3); "
     "for i := 0 to 2 do a[i] := i * 10; b := a; b[1] := 99; Print(IntToStr(a[1])); "
     "Print(IntToStr(Length(a))); Print(IntToStr(High(a))); SetLength(b, 5); b[0] := 7; "
     "Print(IntToStr(a[0])); Print(IntToStr(GetArrayLength(b))); end.",
     "99\n3\n2\n0\n5\n"},
    {"static arrays with a start index",
     "type T = array[5..7] of Integer; var a, b: T; i: Integer; begin "
     "for i := 5 to 7 do a[i] := i * i; b := a; a[6] := 0; "
     "Print(IntToStr(b[6])); Print(IntToStr(Low(a))); Print(IntToStr(High(a))); "
     "Print(IntToStr(Length(a))); Print(IntToStr(SizeOf(a))); end.",
     "36\n5\n7\n3\n12\n"},
    {"sets and enums",
     "type TColor = (Red, Green, Blue); TColors = set of TColor; var s: TColors; c: TColor; "
     "begin s := [Red, Blue]; if Green in s then Print('g'); if Blue in s then Print('b'); "
     "Include(s, Green); if Green in s then Print('g2'); Exclude(s, Red); if not (Red in s) then Print('nr'); "
     "s := s + [Red]; s := s - [Blue]; if s = [Red, Green] then Print('eq'); "
     "c := Blue; Print(IntToStr(Ord(c))); c := Green; Print(IntToStr(Ord(c))); end.",
     "b\ng2\nnr\neq\n2\n1\n"},
    {"records",
     "type TP = record x, y: Integer; name: String; end; var p, q: TP; begin "
     "p.x := 1; p.y := 2; p.name := 'pt'; q := p; q.x := 5; Print(IntToStr(p.x) + ' ' + IntToStr(q.x) + ' ' + q.name); "
     "Print(IntToStr(SizeOf(p))); q := p; if q = p then Print('same'); "
     "q.name := 'p'; q.name := q.name + 't'; if q <> p then Print('strings by reference'); end.",
     "1 5 pt\n12\nsame\nstrings by reference\n"},
    {"variants",
     "var v, w: Variant; i: Integer; s: String; begin v := 5; w := v + 10; i := w; Print(IntToStr(i)); "
     "v := 'ab'; s := v + 'cd'; Print(s); v := 2.5; w := v * 2; Print(FloatToStr(w)); "
     "if VarIsEmpty(Unassigned) then Print('empty'); v := Null; if VarIsNull(v) then Print('null'); "
     "v := 'A'; i := Ord(Char(v)); end.",
     "15\nabcd\n5\nempty\nnull\n"},
    {"variant arrays, VarType and indexing a string value",
     "var a: array of Integer; v, e: Variant; c: Char; s: String; begin SetLength(a, 3); a[0] := 1; a[1] := 2; a[2] := "
     "3; "
     "v := a; e := v[1]; Print(IntToStr(e)); v[2] := 30; e := v[2]; Print(IntToStr(e)); "
     "Print(IntToStr(VarType(e))); Print(IntToStr(Length(v))); s := 'abc'; c := Copy(s, 1, 3)[2]; Print(c); end.",
     "2\n30\n3\n3\nb\n"},
    {"procedures, var parameters and recursion",
     "function Fib(n: Integer): Integer; begin if n < 2 then Result := n else Result := Fib(n - 1) + Fib(n - 2); end; "
     "procedure Swap(var a, b: Integer); var t: Integer; begin t := a; a := b; b := t; end; "
     "var x, y: Integer; begin Print(IntToStr(Fib(20))); x := 1; y := 2; Swap(x, y); "
     "Print(IntToStr(x) + IntToStr(y)); end.",
     "6765\n21\n"},
    {"procedure pointers",
     "type TF = function(x: Integer): Integer; "
     "function Dbl(x: Integer): Integer; begin Result := x * 2; end; "
     "function Sq(x: Integer): Integer; begin Result := x * x; end; "
     "var f: TF; begin f := @Dbl; Print(IntToStr(f(4))); f := @Sq; Print(IntToStr(f(4))); end.",
     "8\n16\n"},
    {"case and loops",
     "var i, n: Integer; s: String; begin n := 0; for i := 10 downto 1 do n := n + i; Print(IntToStr(n)); "
     "i := 0; repeat i := i + 3; until i > 10; Print(IntToStr(i)); "
     "while i > 0 do begin i := i - 4; if i < 5 then break; end; Print(IntToStr(i)); "
     "for i := 1 to 3 do case i of 1: s := 'one'; 2..3: s := s + '+'; end; Print(s); end.",
     "55\n12\n4\none++\n"},
    {"characters",
     "var c: Char; w: WideChar; begin c := 'a'; c := Chr(Ord(c) + 1); Print(c); "
     "if c > 'a' then Print('gt'); w := 'x'; Print(IntToStr(Ord(w))); end.",
     "b\ngt\n120\n"},
    {"wide and unicode strings",
     "var w: WideString; u: UnicodeString; s: String; begin w := 'abc'; u := w + 'd'; s := u; Print(s); "
     "Print(IntToStr(Length(u))); Print(UpperCase(u)); Print(Copy(u, 2, 2)); end.",
     "abcd\n4\nABCD\nbc\n"},
};

// RunScript builds a new compiler and a new executor per call, so no row sees the globals or types
// of another. The whole output is compared at once; a missing, extra or misplaced line therefore
// fails the row.
TEST(ScriptValues, Table) {
  for (const auto& c : kCases) {
    // The assertions below are shared by the whole table, so their own position does not tell
    // which script failed; the trace adds the row's label.
    SCOPED_TRACE(c.name);
    auto r = test::RunScript(c.source);
    // An ASSERT leaves the test function, so a row that does not compile or load also ends the
    // rows after it. The later EXPECT checks let the loop go on and report a run-time error
    // together with the output printed before it. Compiler messages are shown here, since the
    // executor's error fields are not filled until loading has been tried.
    ASSERT_TRUE(r.compiled) << r.messages;
    ASSERT_TRUE(r.loaded) << r.error << " " << r.param;
    EXPECT_TRUE(r.ran) << r.error << " " << r.param;
    EXPECT_EQ(r.output, c.output);
  }
}

// A wide constant the host declares from 8-bit text is converted by the
// compiler; the script converts the same bytes at run time. Both must give
// the same wide string, invalid UTF-8 included.
TEST(ScriptValues, HostWideConstantEqualsRunTimeConversion) {
  // The bytes are written as escapes, so they do not depend on the encoding of the source. In
  // "\xc3\x41" the second byte is escaped too, because a hex escape takes in following hex digits
  // and a plain A would become part of the first one. The texts contain neither a zero byte, which
  // would end the C string early, nor a single quote, which would end the script literal they are
  // placed in.
  const char* const kTexts[] = {
      "\xc3\xa9",          // valid two-byte sequence
      "\xf0\x9f\x98\x80",  // valid four-byte sequence (a surrogate pair)
      "\xc3\x41",          // lead byte without its continuation
      "\x80",              // stray continuation byte
      "\xe0\x80\x80",      // overlong form
      "\xed\xa0\x80",      // encoded surrogate
      "\xf0\x9f\x98",      // sequence cut off at the end
  };
  for (const char* text : kTexts) {
    // PrintToString shows unprintable bytes as escapes, which keeps the trace readable for invalid
    // UTF-8.
    SCOPED_TRACE(testing::PrintToString(std::string(text)));
    // The text is assigned to the 8-bit s first, so that w := s is the conversion at run time; the
    // constants take the compiler's path. Indexing starts at 1, so w[1] is the first UTF-16 unit.
    // For F0 9F 98 80 the string is the pair D83D DE00, and c holds D83D alone, which WideFirst
    // must match.
    const std::string source = std::string("var s: String; w: WideString; c: WideChar; begin s := '") + text +
                               "'; w := s; c := w[1]; "
                               "if w = WideText then Print('wide same') else Print('wide differs'); "
                               "if c = WideFirst then Print('char same') else Print('char differs'); end.";
    // The callback runs inside CompileSource, when the SYSTEM unit is announced, so both constants
    // exist before the script body refers to them. That also makes the capture by reference valid:
    // source, text and the lambda outlive the call.
    auto r = test::RunScript(source, [&](TPSPascalCompiler& comp) {
      // Both constants receive the same 8-bit bytes. The declared type decides what is kept: the
      // full converted string here, a single unit for the WideChar below.
      comp.DeclareConstant("WideText", "WideString")->SetTextValue(text);
      comp.DeclareConstant("WideFirst", "WideChar")->SetTextValue(text);
    });
    ASSERT_TRUE(r.compiled) << r.messages;
    // This covers loading as well, because ran stays false when RunScript returns early after a
    // failed load.
    ASSERT_TRUE(r.ran) << r.error << " " << r.param;
    // The two lines are independent: the string comparison covers the full conversion, the
    // character comparison its first unit.
    EXPECT_EQ(r.output, "wide same\nchar same\n");
  }
}

}  // namespace
}  // namespace pasrun
