/*
 * Calls a C function in a shared library on behalf of a script, building the call at run time
 * through libffi. callNativeFunction opens libffi on first use, lets NativeArguments turn the
 * call's slots into parallel lists of libffi types and value addresses, prepares the call, makes
 * it and stores the result. NativeArguments owns the converted values and text copies, so it has
 * to outlive the call, and its writeBack may run only afterwards. The libffi table is shared by
 * the whole process and filled once; nothing may read it before openFfi has succeeded. Unsupported
 * types are refused while the call is being built, so the callee never runs with part of its
 * arguments.
 */
#include "bridge/native_call.h"

#include <ffi.h>

#include <cstdint>
#include <cstring>
#include <deque>
#include <memory>
#include <string>
#include <vector>

#include "platform/loadable_library.h"
#include "platform/shared_library.h"
#include "runtime/host_call.h"
#include "runtime/types.h"
#include "runtime/value.h"

namespace pasrun {
namespace {

// libffi, opened at the first native call (the program does not link it, so
// a script that calls no shared library starts without it): its two
// functions and the type descriptions it exports as data.
struct FfiApi {
  // The decltypes take only the signatures from <ffi.h>; being unevaluated, they create no
  // link-time reference to libffi.
  decltype(&::ffi_prep_cif) prepCif = nullptr;
  decltype(&::ffi_call) call = nullptr;
  ffi_type *voidType = nullptr, *uint8 = nullptr, *sint8 = nullptr, *uint16 = nullptr, *sint16 = nullptr,
           *uint32 = nullptr, *sint32 = nullptr, *sint64 = nullptr, *floatType = nullptr, *doubleType = nullptr,
           *longDouble = nullptr, *pointer = nullptr;
};

// The suffix is the library's ABI version. It has to agree with the <ffi.h> compiled in, because
// ffi_cif and ffi_type are laid out here as that header says.
constexpr const char* kFfiLibraryName = "libffi.so.8";

bool loadFfi(FfiApi& api, std::string& error) {
  std::unique_ptr<platform::LoadableLibrary> library = platform::LoadableLibrary::open(kFfiLibraryName, error);
  if (!library) return false;
  std::string missing;
  // The && chain stops at the first symbol that fails to bind, so the error text names that one.
  const bool complete =
      library->bind("ffi_prep_cif", api.prepCif, missing) && library->bind("ffi_call", api.call, missing) &&
      library->bind("ffi_type_void", api.voidType, missing) && library->bind("ffi_type_uint8", api.uint8, missing) &&
      library->bind("ffi_type_sint8", api.sint8, missing) && library->bind("ffi_type_uint16", api.uint16, missing) &&
      library->bind("ffi_type_sint16", api.sint16, missing) && library->bind("ffi_type_uint32", api.uint32, missing) &&
      library->bind("ffi_type_sint32", api.sint32, missing) && library->bind("ffi_type_sint64", api.sint64, missing) &&
      library->bind("ffi_type_float", api.floatType, missing) &&
      library->bind("ffi_type_double", api.doubleType, missing) &&
      library->bind("ffi_type_longdouble", api.longDouble, missing) &&
      library->bind("ffi_type_pointer", api.pointer, missing);
  if (!complete) {
    error = std::string(kFfiLibraryName) + " has no " + missing;
    return false;
  }
  // `library` is destroyed on return while `api` keeps addresses inside it; without this call they
  // could dangle.
  library->keepLoaded();  // until the process ends
  return true;
}

FfiApi ffiApi;
std::string ffiError;

// Opens the library once; false (with the reason) when it cannot be used.
bool openFfi(std::string& error) {
  // A static local runs the load once, even with several threads arriving together. A failure is
  // remembered too: later calls do not try again but report the reason kept in ffiError.
  static const bool loaded = loadFfi(ffiApi, ffiError);
  if (!loaded) error = "Cannot use libffi: " + ffiError;
  return loaded;
}

// Only after openFfi succeeded.
const FfiApi& ffi() { return ffiApi; }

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
  // `data` and `type` are borrowed from the script's variable, which has to stay in place until
  // writeBack.
  void* data;
  const TPSTypeRec* type;
  std::string text;
};

// Collects the arguments in call order. types[i] describes the value that values[i] points to, and
// both grow only through push, so they stay the same length. One script argument may add two
// entries, as open arrays do.
class NativeArguments {
 public:
  std::vector<ffi_type*> types;
  std::vector<void*> values;

  // Converts one slot and appends it; false with `error` set when it cannot be passed. The returns
  // below use the comma operator: the value is stored in the pushed word, then true is returned.
  bool add(HostCallContext& ctx, std::int64_t slot, bool byRef, std::string& error) {
    if (byRef) return addByReference(ctx, slot, error);
    TPSSlot* s = ctx.Slot(slot);
    if (!s || !s->type) return fail(error, "missing argument");
    const TPSTypeRec* t = s->type;
    void* p = s->data;
    switch (t->baseType) {
      case tcU8:
        return push(ffi().uint8).u8 = *static_cast<std::uint8_t*>(p), true;
      case tcS8:
        return push(ffi().sint8).s8 = *static_cast<std::int8_t*>(p), true;
      case tcU16:
      case tcWideChar:
        return push(ffi().uint16).u16 = Load<std::uint16_t>(p), true;
      case tcS16:
        return push(ffi().sint16).s16 = Load<std::int16_t>(p), true;
      case tcChar:
        return push(ffi().uint8).u8 = *static_cast<std::uint8_t*>(p), true;
      case tcU32:
        return push(ffi().uint32).u32 = Load<std::uint32_t>(p), true;
      case tcS32:
        return push(ffi().sint32).s32 = Load<std::int32_t>(p), true;
      case tcS64:
      case tcCurrency:
        return push(ffi().sint64).s64 = Load<std::int64_t>(p), true;
      case tcSingle:
        return push(ffi().floatType).f32 = Load<float>(p), true;
      case tcDouble:
        return push(ffi().doubleType).f64 = Load<double>(p), true;
      case tcExtended:
        return push(ffi().longDouble).f80 = LoadExt(p), true;
      case tcString:
      case tcPChar: {
        // The callee gets the copy's buffer, so whatever it writes there is dropped and the
        // script's string stays as it was.
        std::string& copy = texts_.emplace_back(GetAnsiString(p, t));
        return push(ffi().pointer).ptr = copy.data(), true;
      }
      case tcWideString:
      case tcUnicodeString: {
        std::u16string& copy = wideTexts_.emplace_back(GetWideString(p, t));
        return push(ffi().pointer).ptr = copy.data(), true;
      }
      case tcClass:
      case tcInterface:
        return push(ffi().pointer).ptr = Load<void*>(p), true;
      case tcPointer:
        return push(ffi().pointer).ptr = static_cast<PointerValue*>(p)->target, true;
      case tcRecord:
      case tcStaticArray:
      case tcVariant:
        // No copy is made here: the callee sees the slot's own storage, and a write through the
        // pointer changes it.
        return push(ffi().pointer).ptr = p, true;
      case tcSet:
        return addSet(p, t);
      case tcArray: {
        ArrayRep* a = Load<ArrayRep*>(p);
        push(ffi().pointer).ptr = a ? a->elements() : nullptr;
        // An open array takes two C arguments, the address and the highest index: three elements
        // give the pointer and 2. Other dynamic arrays pass the pointer alone.
        if (t->exportName.rfind("!OPENARRAY", 0) == 0)
          push(ffi().sint32).s32 = static_cast<std::int32_t>(ArrayLength(a) - 1);
        return true;
      }
      default:
        return fail(error, "argument type not supported by native calls");
    }
  }

  // Copies the texts of String var parameters back into their variables.
  void writeBack() {
    for (TextBack& back : textsBack_) {
      // Cuts the text at the first NUL the callee left: a 10-character variable into which it
      // wrote "abc" and a NUL comes back with length 3. The buffer is only as long as the
      // variable's text was before the call, so the script sets the length beforehand.
      back.text.resize(std::strlen(back.text.c_str()));
      SetAnsiString(back.data, back.type, back.text);
    }
  }

 private:
  // Deques, because appending to one never moves the elements already there. In a vector, growth
  // would invalidate the addresses in `values`, and also the text pointers of short strings, whose
  // characters may lie inside the string object.
  std::deque<NativeWord> words_;
  std::deque<std::string> texts_;
  std::deque<std::u16string> wideTexts_;
  std::deque<TextBack> textsBack_;

  NativeWord& push(ffi_type* type) {
    NativeWord& w = words_.emplace_back();
    // Clears the whole union, so the bytes beyond a narrow member are zero rather than
    // indeterminate.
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
    if (set->byteSize > 4) return push(ffi().pointer).ptr = p, true;
    std::uint32_t bits = 0;
    // Copies only the bytes the set has; the rest of `bits` stays zero. On a little-endian machine
    // a two-byte set holding elements 0 and 2 is passed as 5.
    std::memcpy(&bits, p, set->byteSize);
    return push(ffi().uint32).u32 = bits, true;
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
        // The pointer is taken from the string in its final place in the deque, not from the
        // temporary it was moved from.
        TextBack& back = textsBack_.emplace_back(TextBack{v.data, v.type, GetAnsiString(v.data, v.type)});
        return push(ffi().pointer).ptr = back.text.data(), true;
      }
      case tcArray:
        if (v.type->exportName.rfind("!OPENARRAY", 0) == 0) {
          ArrayRep* a = Load<ArrayRep*>(v.data);
          push(ffi().pointer).ptr = a ? a->elements() : nullptr;
          push(ffi().sint32).s32 = static_cast<std::int32_t>(ArrayLength(a) - 1);
          return true;
        }
        // Unlike the by-value case, this is the address of the variable holding the array
        // reference, not of the first element.
        return push(ffi().pointer).ptr = v.data, true;
      default:
        return push(ffi().pointer).ptr = v.data, true;
    }
  }
};

// Null means the type cannot be returned, and the caller then refuses the call. The list is
// shorter than that for arguments: Currency, for one, can be passed but not returned.
ffi_type* resultType(std::uint8_t base) {
  switch (base) {
    case tcU8:
    case tcChar:
      return ffi().uint8;
    case tcS8:
      return ffi().sint8;
    case tcU16:
    case tcWideChar:
      return ffi().uint16;
    case tcS16:
      return ffi().sint16;
    case tcU32:
      return ffi().uint32;
    case tcS32:
      return ffi().sint32;
    case tcS64:
      return ffi().sint64;
    case tcSingle:
      return ffi().floatType;
    case tcDouble:
      return ffi().doubleType;
    case tcExtended:
      return ffi().longDouble;
    case tcPChar:
    case tcString:
    case tcClass:
    case tcInterface:
      return ffi().pointer;
    default:
      return nullptr;
  }
}

// `w` and `small` are two views of the same result buffer. Integers of up to 32 bits are read from
// `small` and cut to their width, so a signed 8-bit -1, widened to all ones, is stored as -1
// again; the other types use their own member of `w`.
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
      // A null pointer gives an empty string. The callee's text is copied and its memory is not
      // freed here.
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

bool callNativeFunction(HostCallContext& ctx, void* code, std::string_view importDescription, std::string& error,
                        int& lastError) {
  if (!openFfi(error)) return false;
  if (!code || importDescription.empty()) {
    error = "no function to call";
    return false;
  }
  // The result takes slot -1 when there is one, and parameters follow downwards. For the bytes 1,
  // 0, 1, count is 2 and first is -2: slot -2 goes by value, slot -3 by reference. With no result
  // the parameters start at -1.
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
  ffi_type* returns = ffi().voidType;
  if (hasResult) {
    result = ctx.Arg(-1);
    if (!result || !(returns = resultType(result.type->baseType))) {
      error = "result type not supported by native calls";
      return false;
    }
  }

  ffi_cif cif;
  // Uses types.size() rather than `count`, since open arrays add an extra entry. The cif keeps the
  // pointer to the type list, so nothing may be added to `args` from here on.
  if (ffi().prepCif(&cif, FFI_DEFAULT_ABI, static_cast<unsigned>(args.types.size()), returns, args.types.data()) !=
      FFI_OK) {
    error = "the call cannot be prepared";
    return false;
  }
  // Results narrower than a register come back widened into an ffi_arg.
  union {
    ffi_arg small;
    NativeWord word;
  } out{};
  ffi().call(&cif, FFI_FN(code), &out, args.values.data());
  // Read before anything else, because the string work in writeBack and storeResult could change
  // the system's error code.
  lastError = platform::lastSystemError();
  args.writeBack();
  if (hasResult) storeResult(result, out.word, out.small);
  return true;
}

}  // namespace pasrun
