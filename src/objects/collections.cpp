/*
 * Keeps a list of items in step with the pointer each item holds back to that list. An item joins
 * or leaves through SetCollection, which calls insertItem and removeItem; these change the list
 * and the back pointer together. Freeing an item runs its destructor, which unlinks it, so Delete
 * and Clear only free items and let the list shrink. An item's index is searched for when asked,
 * so moving items needs no renumbering.
 */
#include "objects/collections.h"

#include <algorithm>

namespace pasrun {

namespace {
const PropertyInfo kItemProperties[] = {
    publishedProperty<&TCollectionItem::DisplayName, &TCollectionItem::SetDisplayName>("DisplayName", "String"),
};
}  // namespace

const TClass& TCollectionItem::classRecord() {
  static const TClass kRecord{"TCollectionItem", &TPersistent::classRecord(), kItemProperties,
                              [](TComponent*) -> TObject* { return new TCollectionItem(nullptr); }};
  return kRecord;
}

TCollectionItem::TCollectionItem(TCollection* collection) { SetCollection(collection); }

TCollectionItem::~TCollectionItem() { SetCollection(nullptr); }

void TCollectionItem::SetCollection(TCollection* value) {
  if (value == collection_) return;
  // The old collection must let go first: insertItem overwrites collection_, and the item would
  // otherwise stay in both lists.
  if (collection_) collection_->removeItem(this);
  if (value) value->insertItem(this);
}

int32_t TCollectionItem::Index() const {
  if (!collection_) return -1;
  auto& items = collection_->items_;
  return static_cast<int32_t>(std::find(items.begin(), items.end(), this) - items.begin());
}

void TCollectionItem::SetIndex(int32_t value) {
  int32_t current = Index();
  if (current < 0 || value == current) return;
  auto& items = collection_->items_;
  // Out-of-range positions are pulled in: with 3 items, 7 becomes 2. The value is the final
  // position, counted after the erase, so moving A in A B C to 2 gives B C A.
  value = std::clamp(value, 0, static_cast<int32_t>(items.size()) - 1);
  items.erase(items.begin() + current);
  items.insert(items.begin() + value, this);
}

std::string TCollectionItem::DisplayName() const {
  return displayName_.empty() ? std::string(ClassName()) : displayName_;
}

const TClass& TCollection::classRecord() {
  static const TClass kRecord{
      "TCollection", &TPersistent::classRecord(), {}, [](TComponent*) -> TObject* { return new TCollection(); }};
  return kRecord;
}

TCollection::TCollection(const TClass& itemClass) : itemClass_(&itemClass) {
  // Add calls create without a test and casts the result to an item, so a class that fails either
  // condition is replaced here.
  if (!itemClass.inheritsFrom(TCollectionItem::classRecord()) || !itemClass.create)
    itemClass_ = &TCollectionItem::classRecord();
}

TCollection::~TCollection() { Clear(); }

void TCollection::insertItem(TCollectionItem* item) {
  items_.push_back(item);
  item->collection_ = this;
  // Removing an item never lowers nextId_, so an ID is not handed out again; an item that moves to
  // another collection gets a new ID there.
  item->id_ = nextId_++;
}

void TCollection::removeItem(TCollectionItem* item) {
  items_.erase(std::remove(items_.begin(), items_.end(), item), items_.end());
  item->collection_ = nullptr;
}

TCollectionItem* TCollection::Items(int32_t index) const {
  if (index < 0 || index >= Count()) throw EListError("List index out of bounds (" + std::to_string(index) + ")");
  return items_[static_cast<std::size_t>(index)];
}

void TCollection::SetItems(int32_t index, TCollectionItem* value) { Items(index)->Assign(value); }

TCollectionItem* TCollection::Add() {
  auto* item = static_cast<TCollectionItem*>(itemClass_->create(nullptr));
  item->SetCollection(this);
  return item;
}

TCollectionItem* TCollection::Insert(int32_t index) {
  // Count itself is allowed and leaves the new item at the end, where Add put it.
  if (index < 0 || index > Count()) throw EListError("List index out of bounds (" + std::to_string(index) + ")");
  TCollectionItem* item = Add();
  item->SetIndex(index);
  return item;
}

void TCollection::Delete(int32_t index) { Items(index)->Free(); }

void TCollection::Clear() {
  while (!items_.empty()) items_.back()->Free();
}

TCollectionItem* TCollection::FindItemID(int32_t id) const {
  for (TCollectionItem* item : items_)
    if (item->id_ == id) return item;
  return nullptr;
}

void TCollection::Assign(TPersistent* source) {
  if (auto* other = objectAs<TCollection>(source)) {
    // Assigning to itself must stop here, since Clear would free the very items to be copied.
    if (other == this) return;
    BeginUpdate();
    Clear();
    for (TCollectionItem* item : other->items_) {
      // The copies are of this collection's item class and get fresh IDs; only the display name is
      // carried over.
      TCollectionItem* copy = Add();
      copy->displayName_ = item->displayName_;
    }
    EndUpdate();
    return;
  }
  TPersistent::Assign(source);
}

const TClass& TOwnedCollection::classRecord() {
  static const TClass kRecord{"TOwnedCollection", &TCollection::classRecord(), {}, nullptr};
  return kRecord;
}

TOwnedCollection::TOwnedCollection(TPersistent* owner, const TClass& itemClass)
    : TCollection(itemClass), owner_(owner) {}

}  // namespace pasrun
