/*
 * Handles the growth and unwinding that the inline Push and Pop leave out. A push without room
 * goes to pushSlow, which doubles the slot array or moves on to another data block and records
 * that move as a crossing; popping the slot undoes it. Slots leave in reverse order of pushing,
 * since Pop takes the fill mark from the address of the slot it removes. The typed accessors look
 * a slot up, then pass its data and type to the value functions.
 */
#include "runtime/stack.h"

#include <new>

#include "runtime/errors.h"

namespace pasrun {

TPSStack::TPSStack() { growSlots(); }

TPSStack::~TPSStack() { Clear(); }

// Capacity starts at 256 and doubles up to kMaxSlots. A failure changes nothing, so the old array
// stays usable, and the constructor can ignore the result because a later push tries again.
bool TPSStack::growSlots() {
  const std::size_t count = Count();
  const std::size_t cap = static_cast<std::size_t>(end_ - slots_);
  const std::size_t want = cap ? cap * 2 : 256;
  if (want > kMaxSlots) return false;
  auto fresh = std::unique_ptr<TPSSlot[]>(new (std::nothrow) TPSSlot[want]);
  if (!fresh) return false;
  if (count) std::memcpy(fresh.get(), slots_, count * sizeof(TPSSlot));
  slotStore_ = std::move(fresh);
  slots_ = slotStore_.get();
  top_ = slots_ + count;
  end_ = slots_ + want;
  return true;
}

std::uint8_t* TPSStack::pushSlow(const TPSTypeRec* t) {
  const std::size_t size = (t->memSize + 7) & ~std::size_t{7};
  if (top_ == end_ && !growSlots()) return nullptr;
  if (t->memSize > kMaxBytes) return nullptr;
  if (blocks_.empty()) {
    blocks_.push_back({std::make_unique<std::uint8_t[]>(kBlockSize), kBlockSize});
    selectBlock(0);
    used_ = 0;
  }
  std::uint8_t* data;
  // Push also lands here when the slot fits but leaves less than 32 bytes behind it. With 65520 of
  // 65536 bytes used, a 16-byte slot still fits exactly, so the zeroing below must stop at
  // memSize.
  if (used_ + size <= curCap_) {
    data = curData_ + used_;
    used_ += size;
  } else {
    // Move on to the next block that is big enough (replacing one too small).
    const std::uint32_t next = curBlock_ + 1;
    const std::size_t want = size + 32 > kBlockSize ? size + 32 : kBlockSize;
    std::uint64_t total = 0;
    for (std::uint32_t i = 0; i < next && i < blocks_.size(); ++i) total += blocks_[i].size;
    if (total + want > kMaxBytes) return nullptr;
    try {
      // Blocks past the current one hold no live slots, so replacing one moves no value.
      if (next >= blocks_.size())
        blocks_.push_back({std::make_unique<std::uint8_t[]>(want), want});
      else if (blocks_[next].size < size + 32)
        blocks_[next] = {std::make_unique<std::uint8_t[]>(want), want};
    } catch (const std::bad_alloc&) {
      return nullptr;
    }
    // Must precede selectBlock, as it saves the block and fill mark being left. Count() is still
    // the new slot's index, the number Pop compares after its decrement.
    crossings_.push_back({Count(), curBlock_, used_});
    crossingAt_ = Count();
    selectBlock(next);
    data = curData_;
    used_ = size;
  }
  top_->type = t;
  top_->data = data;
  ++top_;
  std::memset(data, 0, t->memSize);
  return data;
}

void TPSStack::popCrossing() {
  selectBlock(crossings_.back().block);
  used_ = crossings_.back().used;
  crossings_.pop_back();
  // SIZE_MAX equals no slot index, so Pop then finds no crossing.
  crossingAt_ = crossings_.empty() ? SIZE_MAX : crossings_.back().slot;
}

void TPSStack::Clear() {
  PopTo(0);
  crossings_.clear();
  crossingAt_ = SIZE_MAX;
  if (!blocks_.empty()) selectBlock(0);
  used_ = 0;
}

TPSSlot* TPSStack::Item(std::int64_t i) {
  // With 5 slots, -1 becomes 4, while -6 becomes -1 and is refused below.
  if (i < 0) i += static_cast<std::int64_t>(Count());
  if (i < 0 || i >= static_cast<std::int64_t>(Count())) return nullptr;
  return &slots_[static_cast<std::size_t>(i)];
}

TPSSlot& TPSStack::checked(std::int64_t i) {
  TPSSlot* s = Item(i);
  if (!s) throw EPSTypeMismatch();
  return *s;
}

std::int32_t TPSStack::GetInt(std::int64_t i) {
  auto& s = checked(i);
  // The pasrun:: prefix is needed: the member of the same name hides the free function.
  return pasrun::GetInt(s.data, s.type);
}
std::uint32_t TPSStack::GetUInt(std::int64_t i) {
  auto& s = checked(i);
  return pasrun::GetUInt(s.data, s.type);
}
std::int64_t TPSStack::GetInt64(std::int64_t i) {
  auto& s = checked(i);
  return pasrun::GetInt64(s.data, s.type);
}
long double TPSStack::GetReal(std::int64_t i) {
  auto& s = checked(i);
  return pasrun::GetReal(s.data, s.type);
}
std::int64_t TPSStack::GetCurrency(std::int64_t i) {
  auto& s = checked(i);
  return pasrun::GetCurrency(s.data, s.type);
}
std::string TPSStack::GetAnsiString(std::int64_t i) {
  auto& s = checked(i);
  return pasrun::GetAnsiString(s.data, s.type);
}
std::u16string TPSStack::GetWideString(std::int64_t i) {
  auto& s = checked(i);
  return pasrun::GetWideString(s.data, s.type);
}
void TPSStack::SetInt(std::int64_t i, std::int64_t v) {
  auto& s = checked(i);
  pasrun::SetInt(s.data, s.type, v);
}
void TPSStack::SetUInt(std::int64_t i, std::uint64_t v) {
  auto& s = checked(i);
  pasrun::SetUInt(s.data, s.type, v);
}
void TPSStack::SetReal(std::int64_t i, long double v) {
  auto& s = checked(i);
  pasrun::SetReal(s.data, s.type, v);
}
void TPSStack::SetCurrency(std::int64_t i, std::int64_t scaled) {
  auto& s = checked(i);
  const void* p = s.data;
  const TPSTypeRec* t = s.type;
  if (!FollowPointer(p, t)) throw EPSTypeMismatch();
  // The argument counts ten-thousandths. A currency target stores it unchanged; another type gets
  // the real value, so 125000 becomes 12.5.
  if (t->baseType == tcCurrency)
    Store<std::int64_t>(const_cast<void*>(p), scaled);
  else
    pasrun::SetReal(const_cast<void*>(p), t, scaled / 10000.0L);
}
void TPSStack::SetAnsiString(std::int64_t i, std::string_view v) {
  auto& s = checked(i);
  pasrun::SetAnsiString(s.data, s.type, v);
}
void TPSStack::SetWideString(std::int64_t i, std::u16string_view v) {
  auto& s = checked(i);
  pasrun::SetWideString(s.data, s.type, v);
}

}  // namespace pasrun
