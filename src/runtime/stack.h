#pragma once
// TPSStack: the executor's stack of typed value slots (also used for the
// global variables). Slot data lives in a chain of blocks, so the address of a
// slot's value never moves while the slot exists (pointer slots stay valid).
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "runtime/types.h"
#include "runtime/value.h"

namespace pasrun {

struct TPSSlot {
  const TPSTypeRec* type;
  std::uint8_t* data;   // the value (layout: value.h)
  std::uint32_t block;  // where the allocation started (for Pop)
  std::uint32_t offset;
};

class TPSStack {
 public:
  TPSStack();
  ~TPSStack();
  TPSStack(const TPSStack&) = delete;
  TPSStack& operator=(const TPSStack&) = delete;

  // Pushes an initialized slot of type t; nullptr when the stack limit
  // (kMaxBytes) would be passed.
  std::uint8_t* Push(const TPSTypeRec* t);
  // Finalizes and removes the top slot.
  void Pop();
  // Pops until Count() == n (never below).
  void PopTo(std::size_t n);
  // Finalizes every slot (newest first) and empties the stack.
  void Clear();

  std::size_t Count() const { return slots_.size(); }
  TPSSlot& operator[](std::size_t i) { return slots_[i]; }
  const TPSSlot& operator[](std::size_t i) const { return slots_[i]; }
  // Slot i; a negative i counts from the top (-1 = top). nullptr if absent.
  TPSSlot* Item(std::int64_t i);
  TPSSlot* Top() { return slots_.empty() ? nullptr : &slots_.back(); }

  // Typed reads and writes of slot i (negative from the top), converting as
  // the typed getters/setters of value.h do (pointer slots are followed).
  // They raise EPSTypeMismatch on an unsuitable type or a missing slot.
  std::int32_t GetInt(std::int64_t i);
  std::uint32_t GetUInt(std::int64_t i);
  std::int64_t GetInt64(std::int64_t i);
  long double GetReal(std::int64_t i);
  std::int64_t GetCurrency(std::int64_t i);
  std::string GetAnsiString(std::int64_t i);
  std::u16string GetWideString(std::int64_t i);
  void SetInt(std::int64_t i, std::int64_t v);
  void SetUInt(std::int64_t i, std::uint64_t v);
  void SetInt64(std::int64_t i, std::int64_t v) { SetInt(i, v); }
  void SetReal(std::int64_t i, long double v);
  void SetCurrency(std::int64_t i, std::int64_t scaled);
  void SetAnsiString(std::int64_t i, std::string_view v);
  void SetWideString(std::int64_t i, std::u16string_view v);

  static constexpr std::size_t kBlockSize = 64 * 1024;
  static constexpr std::uint64_t kMaxBytes = 512ull * 1024 * 1024;
  static constexpr std::size_t kMaxSlots = 16 * 1024 * 1024;

 private:
  TPSSlot& checked(std::int64_t i);
  struct Block {
    std::unique_ptr<std::uint8_t[]> data;
    std::size_t size;
  };
  std::vector<TPSSlot> slots_;
  std::vector<Block> blocks_;
  std::uint32_t curBlock_ = 0;
  std::size_t used_ = 0;  // bytes used in curBlock_
  std::uint64_t totalBytes_ = 0;
};

}  // namespace pasrun
