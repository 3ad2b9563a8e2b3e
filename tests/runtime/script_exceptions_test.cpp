// Exception frames as scripts use them.
#include <gtest/gtest.h>

#include "script_harness.h"

namespace pasrun {
namespace {

// One script and the way its run must end. The scripts print a word in each block of interest, so
// the order of the lines in output shows which blocks ran and when. Statements that must be
// skipped print 'never', which therefore appears in no expected output.
struct Case {
  const char* name;
  const char* source;
  // Holds one line per Print call. It is also given for runs that end in an error, where it shows
  // what ran before the error.
  const char* output;
  int error;  // ErNoError: the run ends normally
};

// Several cases look for traces that one frame leaves for the next. In "exit through finally
// leaves no frame behind", G sets r to 1, exit runs the finally block, and r becomes 11. The
// division by zero after it must then reach the main program's own handler, not a frame of G that
// has already ended, so the output is "caught" and then 11. In "handlers inside a finally that an
// exit runs", the try blocks entered during the cleanup must not cancel the pending exit: 'fin' is
// printed, the statement after the block is not, and P returns to its caller.
const Case kCases[] = {
    {"divide by zero caught with its code",
     "var a, b: Integer; begin b := 0; try a := 10 div b; Print('no'); except "
     "Print(IntToStr(Ord(ExceptionType))); Print(ExceptionToString(ExceptionType, ExceptionParam)); end; "
     "Print('after'); end.",
     "15\ndivide by Zero\nafter\n", ErNoError},
    {"RaiseException with a parameter",
     "begin try RaiseException(erCustomError, 'my text'); except Print(ExceptionParam); "
     "Print(IntToStr(Ord(ExceptionType))); end; end.",
     "my text\n24\n", ErNoError},
    {"finally order",
     "procedure P; begin try Print('body'); finally Print('finally'); end; Print('after'); end; "
     "begin P; try try Print('inner'); RaiseException(erCustomError, 'x'); finally Print('fin'); end; "
     "except Print('except ' + ExceptionParam); end; end.",
     "body\nfinally\nafter\ninner\nfin\nexcept x\n", ErNoError},
    {"exit inside finally",
     "procedure P; begin try Print('a'); exit; Print('never'); finally Print('cleanup'); end; end; "
     "begin P; Print('back'); end.",
     "a\ncleanup\nback\n", ErNoError},
    {"exit through finally leaves no frame behind",
     "var k, x, z: Integer; procedure G(var r: Integer); begin try r := 1; exit; finally r := r + 10; end; end; "
     "begin G(k); z := 0; try x := 5 div z; except Print('caught'); end; Print(IntToStr(k)); end.",
     "caught\n11\n", ErNoError},
    {"handlers inside a finally that an exit runs",
     "procedure H; begin try Print('h'); except Print('never'); end; end; "
     "procedure P; begin try Print('p'); exit; finally H; try Print('t'); finally Print('f'); end; "
     "Print('fin'); end; Print('never'); end; begin P; Print('back'); end.",
     "p\nh\nt\nf\nfin\nback\n", ErNoError},
    {"exit through nested finally blocks",
     "procedure P; begin try try Print('a'); exit; finally Print('inner'); end; Print('never'); "
     "finally Print('outer'); end; end; "
     "begin P; try RaiseException(erCustomError, 'later'); except Print(ExceptionParam); end; end.",
     "a\ninner\nouter\nlater\n", ErNoError},
    {"try finally except",
     "begin try RaiseException(erCustomError, 'e'); finally Print('f'); except Print('x ' + ExceptionParam); end; "
     "Print('end'); end.",
     "f\nx e\nend\n", ErNoError},
    {"try except finally",
     "begin try RaiseException(erCustomError, 'e'); except Print('x'); finally Print('f'); end; "
     "try Print('ok'); except Print('never'); finally Print('f2'); end; end.",
     "x\nf\nok\nf2\n", ErNoError},
    {"re-raise reaches the outer handler",
     "begin try try RaiseException(erCustomError, 'deep'); except Print('inner'); RaiseLastException; end; "
     "except Print('outer ' + ExceptionParam); end; end.",
     "inner\nouter deep\n", ErNoError},
    {"error in a called procedure unwinds to the caller's frame",
     "procedure Boom; var s: String; begin s := 'x'; RaiseException(erCustomError, 'boom'); Print('never'); end; "
     "begin try Boom; except Print('caught ' + ExceptionParam); end; end.",
     "caught boom\n", ErNoError},
    {"unhandled error ends the run", "var a: array of Integer; begin Print('start'); a[3] := 1; Print('never'); end.",
     "start\n", ErOutOfRange},
    {"string index out of range", "var s: String; c: Char; begin s := 'ab'; c := s[0]; end.", "", erCustomError},
    {"empty procedure variable", "type TP = procedure; var p: TP; begin p(); end.", "", erOutOfProcRange},
    {"endless recursion ends with an error",
     "procedure R(n: Integer); begin R(n + 1); end; begin Print('start'); R(0); end.", "start\n", erOutOfMemory},
    {"finally runs before an unhandled error ends the run",
     "begin try RaiseException(erCustomError, 'gone'); finally Print('cleanup'); end; Print('never'); end.",
     "cleanup\n", erCustomError},
};

TEST(ScriptExceptions, Table) {
  for (const auto& c : kCases) {
    SCOPED_TRACE(c.name);
    auto r = test::RunScript(c.source);
    // ASSERT leaves the whole test, so a script that does not compile or load also stops the cases
    // after it. The EXPECT checks below let the loop go on to the next case.
    ASSERT_TRUE(r.compiled) << r.messages;
    ASSERT_TRUE(r.loaded) << r.error << " " << r.param;
    // A handled exception must count as a normal end, with no error code left over from it; only
    // an error that no handler took makes the run fail.
    EXPECT_EQ(r.ran, c.error == ErNoError);
    EXPECT_EQ(r.error, c.error) << r.param;
    EXPECT_EQ(r.output, c.output);
  }
}

}  // namespace
}  // namespace pasrun
