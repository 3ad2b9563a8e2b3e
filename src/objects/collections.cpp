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

TCollectionItem::TCollectionItem(TCollection* Collection) { SetCollection(Collection); }

TCollectionItem::~TCollectionItem() { SetCollection(nullptr); }

void TCollectionItem::SetCollection(TCollection* Value) {
  if (Value == FCollection) return;
  if (FCollection) FCollection->removeItem(this);
  if (Value) Value->insertItem(this);
}

int32_t TCollectionItem::Index() const {
  if (!FCollection) return -1;
  auto& items = FCollection->FItems;
  return static_cast<int32_t>(std::find(items.begin(), items.end(), this) - items.begin());
}

void TCollectionItem::SetIndex(int32_t Value) {
  int32_t current = Index();
  if (current < 0 || Value == current) return;
  auto& items = FCollection->FItems;
  Value = std::clamp(Value, 0, static_cast<int32_t>(items.size()) - 1);
  items.erase(items.begin() + current);
  items.insert(items.begin() + Value, this);
}

std::string TCollectionItem::DisplayName() const {
  return FDisplayName.empty() ? std::string(ClassName()) : FDisplayName;
}

const TClass& TCollection::classRecord() {
  static const TClass record{
      "TCollection", &TPersistent::classRecord(), {}, [](TComponent*) -> TObject* { return new TCollection(); }};
  return record;
}

TCollection::TCollection(const TClass& ItemClass) : FItemClass(&ItemClass) {
  if (!ItemClass.inheritsFrom(TCollectionItem::classRecord()) || !ItemClass.create)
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

TCollectionItem* TCollection::Items(int32_t Index) const {
  if (Index < 0 || Index >= Count()) throw EListError("List index out of bounds (" + std::to_string(Index) + ")");
  return FItems[static_cast<std::size_t>(Index)];
}

void TCollection::SetItems(int32_t Index, TCollectionItem* Value) { Items(Index)->Assign(Value); }

TCollectionItem* TCollection::Add() {
  auto* item = static_cast<TCollectionItem*>(FItemClass->create(nullptr));
  item->SetCollection(this);
  return item;
}

TCollectionItem* TCollection::Insert(int32_t Index) {
  if (Index < 0 || Index > Count()) throw EListError("List index out of bounds (" + std::to_string(Index) + ")");
  TCollectionItem* item = Add();
  item->SetIndex(Index);
  return item;
}

void TCollection::Delete(int32_t Index) { Items(Index)->Free(); }

void TCollection::Clear() {
  while (!FItems.empty()) FItems.back()->Free();
}

TCollectionItem* TCollection::FindItemID(int32_t ID) const {
  for (TCollectionItem* item : FItems)
    if (item->FID == ID) return item;
  return nullptr;
}

void TCollection::Assign(TPersistent* Source) {
  if (auto* other = objectAs<TCollection>(Source)) {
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
  TPersistent::Assign(Source);
}

const TClass& TOwnedCollection::classRecord() {
  static const TClass record{"TOwnedCollection", &TCollection::classRecord(), {}, nullptr};
  return record;
}

TOwnedCollection::TOwnedCollection(TPersistent* AOwner, const TClass& ItemClass)
    : TCollection(ItemClass), FOwner(AOwner) {}

}  // namespace pasrun
