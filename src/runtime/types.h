#pragma once
// Run-time type records: one per entry of a loaded script's type table, plus
// the executor's built-in ones. Each knows its base type code, the documented
// value size (what SizeOf reports) and the in-memory layout the executor uses
// (memSize/memAlign: our own, chosen for speed; see value.h).
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "runtime/format/format.h"

namespace pasrun {

class TPSTypeRec;

// One typed value of an attribute (type + bytes in our layout).
struct TPSRuntimeValue {
  const TPSTypeRec* type = nullptr;
  std::unique_ptr<std::uint8_t[]> data;
  TPSRuntimeValue() = default;
  TPSRuntimeValue(TPSRuntimeValue&&) = default;
  TPSRuntimeValue& operator=(TPSRuntimeValue&&) = default;
  ~TPSRuntimeValue();
};

struct TPSRuntimeAttribute {
  std::string typeName;
  std::uint32_t typeNameHash = 0;
  std::vector<TPSRuntimeValue> values;
};
using TPSRuntimeAttributes = std::vector<TPSRuntimeAttribute>;

class TPSTypeRec {
 public:
  explicit TPSTypeRec(TPSBaseType base) : baseType(base) {}
  virtual ~TPSTypeRec() = default;

  // Computes valueSize, memSize, memAlign and needsFinalization.
  virtual void CalcSize();

  TPSBaseType baseType;
  std::uint32_t exportNameHash = 0;
  std::string exportName;
  TPSRuntimeAttributes attributes;
  std::uint32_t valueSize = 0;  // documented size (SizeOf)
  std::uint64_t memSize = 0;    // bytes of our in-memory layout
  std::uint32_t memAlign = 1;
  bool needsFinalization = false;
};

class TPSTypeRec_Record : public TPSTypeRec {
 public:
  TPSTypeRec_Record() : TPSTypeRec(tcRecord) {}
  void CalcSize() override;
  std::vector<const TPSTypeRec*> fieldTypes;
  std::vector<std::uint64_t> fieldOffsets;  // in-memory offsets
};

class TPSTypeRec_Array : public TPSTypeRec {
 public:
  TPSTypeRec_Array() : TPSTypeRec(tcArray) {}
  void CalcSize() override;
  const TPSTypeRec* elementType = nullptr;
};

class TPSTypeRec_StaticArray : public TPSTypeRec {
 public:
  TPSTypeRec_StaticArray() : TPSTypeRec(tcStaticArray) {}
  void CalcSize() override;
  const TPSTypeRec* elementType = nullptr;
  std::uint32_t length = 0;
  std::int32_t startIndex = 0;
};

class TPSTypeRec_Set : public TPSTypeRec {
 public:
  TPSTypeRec_Set() : TPSTypeRec(tcSet) {}
  void CalcSize() override;
  std::uint32_t bitSize = 0;
  std::uint32_t byteSize = 0;
};

class TPSTypeRec_ProcPtr : public TPSTypeRec {
 public:
  TPSTypeRec_ProcPtr() : TPSTypeRec(tcProcPtr) {}
  std::string paramDecl;  // result byte, then one mode byte per parameter
};

class TPSTypeRec_Class : public TPSTypeRec {
 public:
  TPSTypeRec_Class() : TPSTypeRec(tcClass) {}
  std::string className;  // upper case
};

class TPSTypeRec_Interface : public TPSTypeRec {
 public:
  TPSTypeRec_Interface() : TPSTypeRec(tcInterface) {}
  std::uint8_t guid[16] = {};
};

// Creates the record class for a base type code (TPSTypeRec for plain codes).
std::unique_ptr<TPSTypeRec> CreateTypeRec(TPSBaseType base);

inline const TPSTypeRec* ElementTypeOf(const TPSTypeRec* t) {
  if (t->baseType == tcArray) return static_cast<const TPSTypeRec_Array*>(t)->elementType;
  if (t->baseType == tcStaticArray) return static_cast<const TPSTypeRec_StaticArray*>(t)->elementType;
  return nullptr;
}

}  // namespace pasrun
