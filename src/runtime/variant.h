#pragma once
// The script's Variant: a 16-byte value with an OLE-style type code. Strings
// are held as reference-counted reps (varString: 8-bit, varOleStr: wide),
// arrays (varArray | varVariant) as an owned one-dimensional VarArray that a
// variant copy duplicates.
#include <cstdint>
#include <string>
#include <vector>

#include "common/memory_budget.h"
#include "runtime/value.h"

namespace pasrun {

enum TVarType : std::uint16_t {
  varEmpty = 0,
  varNull = 1,
  varSmallInt = 2,
  varInteger = 3,
  varSingle = 4,
  varDouble = 5,
  varCurrency = 6,
  varDate = 7,
  varOleStr = 8,
  varDispatch = 9,
  varError = 10,
  varBoolean = 11,
  varVariant = 12,
  varUnknown = 13,
  varShortInt = 16,
  varByte = 17,
  varWord = 18,
  varLongWord = 19,
  varInt64 = 20,
  varString = 256,
  varTypeMask = 4095,
  varArray = 8192,
  varByRef = 16384,
};

struct Variant;
struct VarArray {
  std::int32_t low = 0;
  MemoryCharge charge;         // the items' bytes, charged before they are made
  std::vector<Variant> items;  // each owned: copied with VarCopy, cleared on destruction
  VarArray() = default;
  VarArray(const VarArray& other);
  VarArray& operator=(const VarArray&) = delete;
  ~VarArray();
};

struct Variant {
  std::uint16_t vt;
  std::uint16_t pad1;
  std::uint32_t pad2;
  union {
    std::int64_t i64;
    std::uint64_t u64;
    double d;
    float f;
    void* p;
  };
};
static_assert(sizeof(Variant) == 16);

// Basic life cycle (a zeroed Variant is empty).
void VarClear(Variant& v);
void VarCopy(Variant& dst, const Variant& src);

// Setting a variant to a value of a kind.
void VarSetInt(Variant& v, std::uint16_t vt, std::int64_t value);  // integer kinds and varBoolean
void VarSetDouble(Variant& v, std::uint16_t vt, double value);     // varSingle/varDouble/varDate
void VarSetCurrency(Variant& v, std::int64_t scaled);
void VarSetAnsi(Variant& v, std::string_view s);
void VarSetWide(Variant& v, std::u16string_view s);
void VarSetNull(Variant& v);
VarArray* VarSetArray(Variant& v, std::int32_t low, std::size_t length);

// Conversions (raise EPSTypeMismatch when the variant cannot convert;
// erNullVariantError-style faults raise EPSTypeMismatch too).
bool VarIsNumeric(const Variant& v);
bool VarIsString(const Variant& v);
std::int64_t VarToInt64(const Variant& v);
long double VarToReal(const Variant& v);
std::int64_t VarToCurrency(const Variant& v);
bool VarToBool(const Variant& v);
std::string VarToAnsi(const Variant& v);
std::u16string VarToWide(const Variant& v);

// dst := dst op src with the operator bytes of calculate (0 add ... 9 xor).
void VarOperate(Variant& dst, const Variant& src, std::uint8_t op);
void VarNegate(Variant& v);
void VarNot(Variant& v);
// -1, 0, 1; raises EPSTypeMismatch when the two cannot be compared. Null
// compares equal only to Null.
int VarCompare(const Variant& a, const Variant& b);

inline VarArray* VarArrayOf(const Variant& v) { return (v.vt & varArray) ? static_cast<VarArray*>(v.p) : nullptr; }

}  // namespace pasrun
