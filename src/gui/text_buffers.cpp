/*
 * Writes text in place into a script string's characters, without changing that string's length.
 */
#include "gui/text_buffers.h"

#include <algorithm>
#include <cstring>

#include "runtime/value.h"

namespace pasrun::gui {

int32_t copyIntoTextBuffer(HostCallContext& ctx, std::int64_t slot, const std::string& text, int32_t bufferSize) {
  ValueRef b = ctx.Arg(slot);
  if (!b || !IsAnsiStringType(b.type->baseType)) throw EPSTypeMismatch();
  auto* rep = Load<AnsiRep*>(b.data);
  if (!rep || bufferSize <= 0) return 0;
  // Writing in place would show in every string that shares these characters.
  if (rep->refs > 2)
    throw HostError("The text buffer is shared with another string; make it with SetLength or StringOfChar");
  const std::size_t room = static_cast<std::size_t>(rep->length);
  const std::size_t count = std::min({text.size(), static_cast<std::size_t>(bufferSize - 1), room});
  std::memcpy(rep->chars, text.data(), count);
  // With room 10, bufferSize 5 and 8 bytes of text, 4 are copied and chars[4] becomes #0.
  if (count < room) rep->chars[count] = '\0';
  return static_cast<int32_t>(count);
}

}  // namespace pasrun::gui
