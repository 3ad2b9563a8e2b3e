/*
 * Calls a native function through libffi with arguments taken from a script call's slots.
 * NativeArguments turns the arguments into ffi types and pointers to values it holds;
 * callNativeFunction decodes the import description, fills that collection, makes the call, then
 * copies changed texts and the result back. The collection has to live until the write-back is
 * done, because the callee works on buffers inside it.
 */
#include "bridge/native_call.h"

#include <ffi.h>

#include <cstdint>
#include <cstring>
#include <deque>
#include <string>
#include <vector>

#include "platform/shared_library.h"
#include "runtime/host_call.h"
#include "runtime/types.h"
#include "runtime/value.h"

namespace pasrun {
namespace {

// Storage for one argument's value as the callee sees it; stable addresses.
union NativeWord {
  std::int8_t s8;
  std::uint8_t u8;
  std::int16_t s16;
  std::uint16_t u16;
  std::int32_t s32;
  std::uint32_t u32;
  std::int64_t s64;
  float f32;
  double f64;
  long double f80;
  void* ptr;
};

// A String passed by reference: the callee writes into `text`.
struct TextBack {
  // The script variable that receives the text after the call.
  void* data;
  const TPSTypeRec* type;
  std::string text;
};

class NativeArguments {
 public:
  // Parallel arrays in the form libffi expects. They can grow longer than the script's parameter
  // list, since an open array adds two entries.
  std::vector<ffi_type*> types;
  std::vector<void*> values;

  // Appends one argument, or returns false with the reason in error. By-value arguments are read
  // from the slot itself; the returns below assign and then yield true through the comma operator,
  // so an argument of zero is not mistaken for a failure.
  bool add(HostCallContext& ctx, std::int64_t slot, bool byRef, std::string& error) {
    if (byRef) return addByReference(ctx, slot, error);
    TPSSlot* s = ctx.Slot(slot);
    if (!s || !s->type) return fail(error, "missing argument");
    const TPSTypeRec* t = s->type;
    void* p = s->data;
    switch (t->baseType) {
      case tcU8:
        return push(&ffi_type_uint8).u8 = *static_cast<std::uint8_t*>(p), true;
      case tcS8:
        return push(&ffi_type_sint8).s8 = *static_cast<std::int8_t*>(p), true;
      case tcU16:
      case tcWideChar:
        return push(&ffi_type_uint16).u16 = Load<std::uint16_t>(p), true;
      case tcS16:
        return push(&ffi_type_sint16).s16 = Load<std::int16_t>(p), true;
      case tcChar:
        return push(&ffi_type_uint8).u8 = *static_cast<std::uint8_t*>(p), true;
      case tcU32:
        return push(&ffi_type_uint32).u32 = Load<std::uint32_t>(p), true;
      case tcS32:
        return push(&ffi_type_sint32).s32 = Load<std::int32_t>(p), true;
      case tcS64:
      case tcCurrency:
        // Currency travels as its raw 64-bit integer, with no conversion to floating point.
        return push(&ffi_type_sint64).s64 = Load<std::int64_t>(p), true;
      case tcSingle:
        return push(&ffi_type_float).f32 = Load<float>(p), true;
      case tcDouble:
        return push(&ffi_type_double).f64 = Load<double>(p), true;
      case tcExtended:
        return push(&ffi_type_longdouble).f80 = LoadExt(p), true;
      case tcString:
      case tcPChar: {
        // The callee gets a private copy, so what it writes there does not reach the script. The
        // copy sits in a deque because a short string may keep its characters inside the object,
        // and moving it would leave the pointer stale.
        std::string& copy = texts_.emplace_back(GetAnsiString(p, t));
        return push(&ffi_type_pointer).ptr = copy.data(), true;
      }
      case tcWideString:
      case tcUnicodeString: {
        std::u16string& copy = wideTexts_.emplace_back(GetWideString(p, t));
        return push(&ffi_type_pointer).ptr = copy.data(), true;
      }
      case tcClass:
      case tcInterface:
        return push(&ffi_type_pointer).ptr = Load<void*>(p), true;
      case tcPointer:
        return push(&ffi_type_pointer).ptr = static_cast<PointerValue*>(p)->target, true;
      case tcRecord:
      case tcStaticArray:
      case tcVariant:
        // No copy is made: the callee gets the address of the slot's own data and can change it.
        return push(&ffi_type_pointer).ptr = p, true;
      case tcSet:
        return addSet(p, t);
      case tcArray: {
        ArrayRep* a = Load<ArrayRep*>(p);
        // An open array becomes two native arguments, the first element's address and the highest
        // index: three elements pass 2. Other dynamic arrays pass the address alone.
        push(&ffi_type_pointer).ptr = a ? a->elements() : nullptr;
        if (t->exportName.rfind("!OPENARRAY", 0) == 0)
          push(&ffi_type_sint32).s32 = static_cast<std::int32_t>(ArrayLength(a) - 1);
        return true;
      }
      default:
        return fail(error, "argument type not supported by native calls");
    }
  }

  // Copies the texts of String var parameters back into their variables.
  void writeBack() {
    for (TextBack& back : textsBack_) {
      // Cuts the text at the first zero byte, where the callee ended it: a 10-character buffer
      // holding "abc" and a zero becomes "abc".
      back.text.resize(std::strlen(back.text.c_str()));
      SetAnsiString(back.data, back.type, back.text);
    }
  }

 private:
  // Deques, because appending leaves existing elements in place; the value array and the pushed
  // pointers refer into them.
  std::deque<NativeWord> words_;
  std::deque<std::string> texts_;
  std::deque<std::u16string> wideTexts_;
  std::deque<TextBack> textsBack_;

  NativeWord& push(ffi_type* type) {
    NativeWord& w = words_.emplace_back();
    std::memset(&w, 0, sizeof w);
    types.push_back(type);
    values.push_back(&w);
    return w;
  }

  static bool fail(std::string& error, const char* text) {
    error = text;
    return false;
  }

  bool addSet(void* p, const TPSTypeRec* t) {
    const auto* set = static_cast<const TPSTypeRec_Set*>(t);
    // Sets of up to four bytes travel by value, zero-extended to 32 bits, and larger ones by
    // address. On a little-endian machine a one-byte set holding 0x09 passes 9.
    if (set->byteSize > 4) return push(&ffi_type_pointer).ptr = p, true;
    std::uint32_t bits = 0;
    std::memcpy(&bits, p, set->byteSize);
    return push(&ffi_type_uint32).u32 = bits, true;
  }

  bool addByReference(HostCallContext& ctx, std::int64_t slot, std::string& error) {
    ValueRef v = ctx.Arg(slot);
    if (!v) return fail(error, "missing argument");
    switch (v.type->baseType) {
      case tcProcPtr:
      case tcReturnAddress:
      case tcResourcePointer:
      case tcNotificationVariant:
        return fail(error, "argument type not supported by native calls");
      case tcString:
      case tcPChar: {
        // The callee may write no further than the length the variable's text has now, so a script
        // must size the string before the call.
        TextBack& back = textsBack_.emplace_back(TextBack{v.data, v.type, GetAnsiString(v.data, v.type)});
        return push(&ffi_type_pointer).ptr = back.text.data(), true;
      }
      case tcArray:
        if (v.type->exportName.rfind("!OPENARRAY", 0) == 0) {
          ArrayRep* a = Load<ArrayRep*>(v.data);
          push(&ffi_type_pointer).ptr = a ? a->elements() : nullptr;
          push(&ffi_type_sint32).s32 = static_cast<std::int32_t>(ArrayLength(a) - 1);
          return true;
        }
        // Here the callee gets the address of the variable that holds the array pointer, not that
        // of the elements.
        return push(&ffi_type_pointer).ptr = v.data, true;
      default:
        return push(&ffi_type_pointer).ptr = v.data, true;
    }
  }
};

// Null marks a type that cannot be returned, which callNativeFunction reports before calling. A
// type added here also needs a case in storeResult, whose default drops the value.
ffi_type* resultType(std::uint8_t base) {
  switch (base) {
    case tcU8:
    case tcChar:
      return &ffi_type_uint8;
    case tcS8:
      return &ffi_type_sint8;
    case tcU16:
    case tcWideChar:
      return &ffi_type_uint16;
    case tcS16:
      return &ffi_type_sint16;
    case tcU32:
      return &ffi_type_uint32;
    case tcS32:
      return &ffi_type_sint32;
    case tcS64:
      return &ffi_type_sint64;
    case tcSingle:
      return &ffi_type_float;
    case tcDouble:
      return &ffi_type_double;
    case tcExtended:
      return &ffi_type_longdouble;
    case tcPChar:
    case tcString:
    case tcClass:
    case tcInterface:
      return &ffi_type_pointer;
    default:
      return nullptr;
  }
}

// Integers below 64 bits are taken from the widened ffi_arg and cut back to size: an int8_t of -1
// arrives sign-extended and is stored as -1. The other kinds are read from the word directly.
void storeResult(const ValueRef& r, const NativeWord& w, const ffi_arg& small) {
  switch (r.type->baseType) {
    case tcU8:
    case tcChar:
      Store<std::uint8_t>(r.data, static_cast<std::uint8_t>(small));
      break;
    case tcS8:
      Store<std::int8_t>(r.data, static_cast<std::int8_t>(small));
      break;
    case tcU16:
    case tcWideChar:
      Store<std::uint16_t>(r.data, static_cast<std::uint16_t>(small));
      break;
    case tcS16:
      Store<std::int16_t>(r.data, static_cast<std::int16_t>(small));
      break;
    case tcU32:
      Store<std::uint32_t>(r.data, static_cast<std::uint32_t>(small));
      break;
    case tcS32:
      Store<std::int32_t>(r.data, static_cast<std::int32_t>(small));
      break;
    case tcS64:
      Store<std::int64_t>(r.data, w.s64);
      break;
    case tcSingle:
      Store<float>(r.data, w.f32);
      break;
    case tcDouble:
      Store<double>(r.data, w.f64);
      break;
    case tcExtended:
      StoreExt(r.data, w.f80);
      break;
    case tcPChar:
    case tcString: {
      const char* text = static_cast<const char*>(w.ptr);
      // A null pointer from the callee becomes an empty string. The native buffer is not released
      // here.
      SetAnsiString(r.data, r.type, text ? std::string_view(text) : std::string_view());
      break;
    }
    case tcClass:
    case tcInterface:
      Store<void*>(r.data, w.ptr);
      break;
    default:
      break;
  }
}

}  // namespace

// In the import description the first byte tells whether there is a result, and each later byte
// stands for one parameter, nonzero meaning by reference. Bytes 1, 0, 1 describe a function with a
// value parameter at slot -2 and a var parameter at -3, its result at -1, so three slots are
// needed.
bool callNativeFunction(HostCallContext& ctx, void* code, std::string_view importDescription, std::string& error,
                        int& lastError) {
  if (!code || importDescription.empty()) {
    error = "no function to call";
    return false;
  }
  const bool hasResult = importDescription[0] != 0;
  const std::size_t count = importDescription.size() - 1;
  const std::int64_t first = hasResult ? -2 : -1;
  if (ctx.SlotCount() < count + (hasResult ? 1 : 0)) {
    error = "missing argument";
    return false;
  }

  NativeArguments args;
  for (std::size_t i = 0; i < count; ++i)
    if (!args.add(ctx, first - static_cast<std::int64_t>(i), importDescription[i + 1] != 0, error)) return false;

  ValueRef result;
  ffi_type* returns = &ffi_type_void;
  if (hasResult) {
    result = ctx.Arg(-1);
    // Tested before the call, so an unsupported result type fails without the native function
    // having run.
    if (!result || !(returns = resultType(result.type->baseType))) {
      error = "result type not supported by native calls";
      return false;
    }
  }

  ffi_cif cif;
  // The count comes from the collected types, not from the description, because open arrays add an
  // entry. The cif keeps the pointer to the type array, so no argument may be added after this.
  if (ffi_prep_cif(&cif, FFI_DEFAULT_ABI, static_cast<unsigned>(args.types.size()), returns, args.types.data()) !=
      FFI_OK) {
    error = "the call cannot be prepared";
    return false;
  }
  // Results narrower than a register come back widened into an ffi_arg.
  union {
    ffi_arg small;
    NativeWord word;
  } out{};
  ffi_call(&cif, FFI_FN(code), &out, args.values.data());
  // Read straight after the call, before the write-back, whose own work could overwrite the
  // system's error value.
  lastError = platform::lastSystemError();
  args.writeBack();
  if (hasResult) storeResult(result, out.word, out.small);
  return true;
}

}  // namespace pasrun
