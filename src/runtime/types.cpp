/*
 * Works out how large a value of each type is, how it is aligned and whether it holds anything
 * that must be released. CreateTypeRec picks the record class for a base code; once its element or
 * field types are filled in, CalcSize derives the figures. Records and static arrays read the
 * figures of their parts, so the parts need their own CalcSize first.
 */
#include "runtime/types.h"

#include <algorithm>

#include "runtime/value.h"
#include "runtime/variant.h"

namespace pasrun {
namespace {

struct Layout {
  std::uint32_t valueSize;
  std::uint32_t memSize;
  std::uint32_t align;
  bool needsFinal;
};

// Plain base types: documented size, our size, alignment, finalization.
Layout plainLayout(std::uint8_t b) {
  // The two sizes differ where our form is not the documented one: an Extended documents 10 bytes
  // but takes 16, a string documents 4 but holds an 8-byte pointer.
  switch (b) {
    case tcU8:
    case tcS8:
    case tcChar:
      return {1, 1, 1, false};
    case tcU16:
    case tcS16:
    case tcWideChar:
      return {2, 2, 2, false};
    case tcU32:
    case tcS32:
    case tcSingle:
      return {4, 4, 4, false};
    case tcDouble:
    case tcS64:
    case tcCurrency:
      return {8, 8, 8, false};
    case tcExtended:
      return {10, 16, 8, false};
    case tcString:
    case tcPChar:
    case tcWideString:
    case tcUnicodeString:
      return {4, 8, 8, true};
    case tcPointer:
      return {12, sizeof(PointerValue), 8, true};
    case tcReturnAddress:
      return {12, sizeof(ReturnAddress), 8, false};
    case tcVariant:
      return {16, sizeof(Variant), 8, true};
    case tcArray:
      return {4, 8, 8, true};
    case tcProcPtr:
      return {12, sizeof(ProcPtrValue), 8, false};
    case tcClass:
      return {4, 8, 8, false};
    case tcInterface:
      return {4, 8, 8, true};
    default:
      return {0, 0, 1, false};
  }
}

constexpr std::uint64_t kSizeCap = 1ull << 40;  // sizes saturate here (never allocated)

}  // namespace

// A moved-from value has null data, so only the last holder finalizes the bytes. The type record
// must still exist here.
TPSRuntimeValue::~TPSRuntimeValue() {
  if (type && data) FinalizeValue(data.get(), type);
}

void TPSTypeRec::CalcSize() {
  const Layout l = plainLayout(baseType);
  valueSize = l.valueSize;
  memSize = l.memSize;
  memAlign = l.align;
  needsFinalization = l.needsFinal;
}

// Can be run again, since offsets and flags are rebuilt. For fields U8, S32, U8 the offsets become
// 0, 4, 8; the end at 9 is padded to a memSize of 12, while valueSize is the unpadded sum 6.
void TPSTypeRec_Record::CalcSize() {
  fieldOffsets.clear();
  std::uint64_t off = 0;
  std::uint64_t doc = 0;
  std::uint32_t align = 1;
  needsFinalization = false;
  for (const TPSTypeRec* f : fieldTypes) {
    const std::uint32_t a = std::max<std::uint32_t>(1, f->memAlign);
    off = (off + a - 1) / a * a;
    fieldOffsets.push_back(off);
    off = std::min(kSizeCap, off + f->memSize);
    doc += f->valueSize;
    align = std::max(align, a);
    needsFinalization = needsFinalization || f->needsFinalization;
  }
  // The padding at the end keeps the fields aligned in the next element when records are stored in
  // an array.
  memSize = (off + align - 1) / align * align;
  memAlign = align;
  valueSize = static_cast<std::uint32_t>(doc);
}

void TPSTypeRec_Array::CalcSize() { TPSTypeRec::CalcSize(); }

void TPSTypeRec_StaticArray::CalcSize() {
  const std::uint64_t es = elementType ? elementType->memSize : 0;
  memSize = std::min(kSizeCap, es * length);
  memAlign = elementType ? elementType->memAlign : 1;
  valueSize =
      static_cast<std::uint32_t>((elementType ? elementType->valueSize : 0) * static_cast<std::uint64_t>(length));
  // An array of length 0 has no elements, so it needs no finalizing whatever its element type.
  needsFinalization = elementType && elementType->needsFinalization && length > 0;
}

void TPSTypeRec_Set::CalcSize() {
  byteSize = format::setByteSize(bitSize);
  valueSize = byteSize;
  memSize = byteSize;
  memAlign = 1;
  needsFinalization = false;
}

std::unique_ptr<TPSTypeRec> CreateTypeRec(TPSBaseType base) {
  switch (base) {
    case tcRecord:
      return std::make_unique<TPSTypeRec_Record>();
    case tcArray:
      return std::make_unique<TPSTypeRec_Array>();
    case tcStaticArray:
      return std::make_unique<TPSTypeRec_StaticArray>();
    case tcSet:
      return std::make_unique<TPSTypeRec_Set>();
    case tcProcPtr:
      return std::make_unique<TPSTypeRec_ProcPtr>();
    case tcClass:
      return std::make_unique<TPSTypeRec_Class>();
    case tcInterface:
      return std::make_unique<TPSTypeRec_Interface>();
    default:
      return std::make_unique<TPSTypeRec>(base);
  }
}

}  // namespace pasrun
