#pragma once
// GetTextBuf-style members: "function X(Buffer: PChar; BufSize: Integer):
// Integer" copies a text into the characters of the string passed as
// Buffer (at most BufSize - 1 of them and the string's length, then a #0
// when there is room) and returns how many it copied. The buffer is the
// script variable's own string, as for TStream.Read: make it with SetLength
// or StringOfChar.
#include <string>

#include "bridge/host_adapter.h"

namespace pasrun::gui {

// Copies `text` into the buffer argument at `slot`; the count copied.
int32_t copyIntoTextBuffer(HostCallContext& ctx, std::int64_t slot, const std::string& text, int32_t bufferSize);

inline constexpr HostParamInfo kTextBufferParams[] = {{NativeKind::String, false, false},
                                                      {NativeKind::S32, false, false}};
inline constexpr HostSignature kTextBufferSignature{kTextBufferParams, 2, true, NativeKind::S32};

// `TextOf` is `std::string (C::*)() const` of the member's class C.
template <auto TextOf>
bool textBufferEntry(HostCallContext& ctx) {
  // result -1, object -2, Buffer -3, BufSize -4
  TObject* o = bridge::selfObject(ctx, -2, bridge::Layout::Method);
  if (!o) return false;
  using C = typename adapter::FnTraits<decltype(TextOf)>::Self;
  C* self = bridge::castSelf<C>(o);
  ctx.SetInt(-1, copyIntoTextBuffer(ctx, -3, (self->*TextOf)(), ctx.GetInt(-4)));
  return true;
}

template <auto TextOf>
constexpr HostBinding textBufferBinding() {
  return HostBinding{&textBufferEntry<TextOf>, &kTextBufferSignature};
}

}  // namespace pasrun::gui
