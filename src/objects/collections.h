#pragma once
// TCollection / TCollectionItem / TOwnedCollection: an owned list of items of
// one item class. Items get increasing IDs; freeing an item removes it from
// its collection; freeing the collection frees its items.
#include <cstdint>
#include <string>
#include <vector>

#include "objects/component.h"

namespace pasrun {

class TCollection;

class TCollectionItem : public TPersistent {
 public:
  PASRUN_CLASS_RECORD
  // Adds the new item to Collection when it is not null.
  explicit TCollectionItem(TCollection* collection = nullptr);
  ~TCollectionItem() override;

  TCollection* Collection() const { return FCollection; }
  void SetCollection(TCollection* value);  // moves the item between collections
  int32_t ID() const { return FID; }
  int32_t Index() const;  // -1 without collection
  void SetIndex(int32_t value);
  // The class name unless set.
  virtual std::string DisplayName() const;
  virtual void SetDisplayName(const std::string& value) { FDisplayName = value; }

 private:
  friend class TCollection;
  TCollection* FCollection = nullptr;
  int32_t FID = 0;
  std::string FDisplayName;
};

class TCollection : public TPersistent {
 public:
  PASRUN_CLASS_RECORD
  // ItemClass: the class of the items Add creates (TCollectionItem or a
  // descendant).
  explicit TCollection(const TClass& itemClass = TCollectionItem::classRecord());
  ~TCollection() override;

  const TClass& ItemClass() const { return *FItemClass; }
  int32_t Count() const { return static_cast<int32_t>(FItems.size()); }
  TCollectionItem* Items(int32_t index) const;           // EListError when out of range
  void SetItems(int32_t index, TCollectionItem* value);  // assigns Value to the item
  TCollectionItem* Add();
  TCollectionItem* Insert(int32_t index);
  void Delete(int32_t index);
  void Clear();
  TCollectionItem* FindItemID(int32_t id) const;
  virtual void BeginUpdate() { ++FUpdateCount; }
  virtual void EndUpdate() {
    if (FUpdateCount > 0) --FUpdateCount;
  }
  virtual TPersistent* Owner() const { return nullptr; }
  void Assign(TPersistent* source) override;

 private:
  friend class TCollectionItem;
  void insertItem(TCollectionItem* item);
  void removeItem(TCollectionItem* item);
  const TClass* FItemClass;
  std::vector<TCollectionItem*> FItems;
  int32_t FNextID = 0;
  int32_t FUpdateCount = 0;
};

class TOwnedCollection : public TCollection {
 public:
  PASRUN_CLASS_RECORD
  TOwnedCollection(TPersistent* owner, const TClass& itemClass);
  TPersistent* Owner() const override { return FOwner; }

 private:
  TPersistent* FOwner;
};

}  // namespace pasrun
