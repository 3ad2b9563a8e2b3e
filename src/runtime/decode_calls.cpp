// Decoder pass for the pushes of call arguments: an Integer temporary made
// from Integers (iopPushInt, code.h).
#include <cstdint>
#include <memory>
#include <vector>

#include "runtime/code.h"
#include "runtime/format/format.h"

namespace pasrun {

namespace {

// A source iopPushInt reads itself: a stack slot (its type is checked when
// it runs) or an Integer whose address is known now.
bool intSource(const Operand& o) {
  if (o.kind == okStack) return true;
  return (o.kind == okFixed || o.kind == okConst) && o.ctype && o.ctype->baseType == tcS32;
}

bool faultlessOperator(std::uint8_t op) {
  return op == format::caAdd || op == format::caSub || op == format::caMul || op == format::caAnd ||
         op == format::caOr || op == format::caXor;
}

}  // namespace

void FuseArgumentPushes(DecodedProc& proc, const std::vector<std::unique_ptr<TPSTypeRec>>& types) {
  auto& code = proc.code;
  for (std::size_t i = 0; i + 1 < code.size(); ++i) {
    Instr& in = code[i];
    // (iopPushAssign and iopPushCalc were made only where no jump lands
    // inside, on a temporary that the assignment's destination is)
    if (in.op != iopPushAssign && in.op != iopPushCalc) continue;
    if (in.target >= types.size() || types[in.target]->baseType != tcS32) continue;
    if (!intSource(code[i + 1].b)) continue;
    if (in.op == iopPushCalc) {
      if (i + 2 >= code.size() || !faultlessOperator(code[i + 2].sub) || !intSource(code[i + 2].b)) continue;
      in.sub = 1;
    } else {
      in.sub = 0;
    }
    in.op = iopPushInt;
  }
}

}  // namespace pasrun
