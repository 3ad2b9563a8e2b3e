#include "objects/collections.h"

#include <algorithm>

namespace pasrun {

namespace {
const PropertyInfo kItemProperties[] = {
    publishedProperty<&TCollectionItem::DisplayName, &TCollectionItem::SetDisplayName>("DisplayName", "String"),
};
}  // namespace

const TClass& TCollectionItem::classRecord() {
  static const TClass record{"TCollectionItem", &TPersistent::classRecord(), kItemProperties,
                             [](TComponent*) -> TObject* { return new TCollectionItem(nullptr); }};
  return record;
}

TCollectionItem::TCollectionItem(TCollection* collection) { SetCollection(collection); }

TCollectionItem::~TCollectionItem() { SetCollection(nullptr); }

void TCollectionItem::SetCollection(TCollection* value) {
  if (value == FCollection) return;
  if (FCollection) FCollection->removeItem(this);
  if (value) value->insertItem(this);
}

int32_t TCollectionItem::Index() const {
  if (!FCollection) return -1;
  auto& items = FCollection->FItems;
  return static_cast<int32_t>(std::find(items.begin(), items.end(), this) - items.begin());
}

void TCollectionItem::SetIndex(int32_t value) {
  int32_t current = Index();
  if (current < 0 || value == current) return;
  auto& items = FCollection->FItems;
  value = std::clamp(value, 0, static_cast<int32_t>(items.size()) - 1);
  items.erase(items.begin() + current);
  items.insert(items.begin() + value, this);
}

std::string TCollectionItem::DisplayName() const {
  return FDisplayName.empty() ? std::string(ClassName()) : FDisplayName;
}

const TClass& TCollection::classRecord() {
  static const TClass record{
      "TCollection", &TPersistent::classRecord(), {}, [](TComponent*) -> TObject* { return new TCollection(); }};
  return record;
}

TCollection::TCollection(const TClass& itemClass) : FItemClass(&itemClass) {
  if (!itemClass.inheritsFrom(TCollectionItem::classRecord()) || !itemClass.create)
    FItemClass = &TCollectionItem::classRecord();
}

TCollection::~TCollection() { Clear(); }

void TCollection::insertItem(TCollectionItem* item) {
  FItems.push_back(item);
  item->FCollection = this;
  item->FID = FNextID++;
}

void TCollection::removeItem(TCollectionItem* item) {
  FItems.erase(std::remove(FItems.begin(), FItems.end(), item), FItems.end());
  item->FCollection = nullptr;
}

TCollectionItem* TCollection::Items(int32_t index) const {
  if (index < 0 || index >= Count()) throw EListError("List index out of bounds (" + std::to_string(index) + ")");
  return FItems[static_cast<std::size_t>(index)];
}

void TCollection::SetItems(int32_t index, TCollectionItem* value) { Items(index)->Assign(value); }

TCollectionItem* TCollection::Add() {
  auto* item = static_cast<TCollectionItem*>(FItemClass->create(nullptr));
  item->SetCollection(this);
  return item;
}

TCollectionItem* TCollection::Insert(int32_t index) {
  if (index < 0 || index > Count()) throw EListError("List index out of bounds (" + std::to_string(index) + ")");
  TCollectionItem* item = Add();
  item->SetIndex(index);
  return item;
}

void TCollection::Delete(int32_t index) { Items(index)->Free(); }

void TCollection::Clear() {
  while (!FItems.empty()) FItems.back()->Free();
}

TCollectionItem* TCollection::FindItemID(int32_t id) const {
  for (TCollectionItem* item : FItems)
    if (item->FID == id) return item;
  return nullptr;
}

void TCollection::Assign(TPersistent* source) {
  if (auto* other = objectAs<TCollection>(source)) {
    if (other == this) return;
    BeginUpdate();
    Clear();
    for (TCollectionItem* item : other->FItems) {
      TCollectionItem* copy = Add();
      copy->FDisplayName = item->FDisplayName;
    }
    EndUpdate();
    return;
  }
  TPersistent::Assign(source);
}

const TClass& TOwnedCollection::classRecord() {
  static const TClass record{"TOwnedCollection", &TCollection::classRecord(), {}, nullptr};
  return record;
}

TOwnedCollection::TOwnedCollection(TPersistent* owner, const TClass& itemClass)
    : TCollection(itemClass), FOwner(owner) {}

}  // namespace pasrun
