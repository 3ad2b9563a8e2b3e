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

  TCollection* Collection() const { return collection_; }
  void SetCollection(TCollection* value);  // moves the item between collections
  int32_t ID() const { return id_; }
  int32_t Index() const;  // -1 without collection
  void SetIndex(int32_t value);
  // The class name unless set.
  virtual std::string DisplayName() const;
  virtual void SetDisplayName(const std::string& value) { displayName_ = value; }

 private:
  friend class TCollection;
  TCollection* collection_ = nullptr;
  int32_t id_ = 0;
  std::string displayName_;
};

class TCollection : public TPersistent {
 public:
  PASRUN_CLASS_RECORD
  // ItemClass: the class of the items Add creates (TCollectionItem or a
  // descendant).
  explicit TCollection(const TClass& itemClass = TCollectionItem::classRecord());
  ~TCollection() override;

  const TClass& itemClass() const { return *itemClass_; }
  int32_t Count() const { return static_cast<int32_t>(items_.size()); }
  TCollectionItem* Items(int32_t index) const;           // EListError when out of range
  void SetItems(int32_t index, TCollectionItem* value);  // assigns Value to the item
  TCollectionItem* Add();
  TCollectionItem* Insert(int32_t index);
  void Delete(int32_t index);
  void Clear();
  TCollectionItem* FindItemID(int32_t id) const;
  virtual void BeginUpdate() { ++updateCount_; }
  virtual void EndUpdate() {
    if (updateCount_ > 0) --updateCount_;
  }
  virtual TPersistent* Owner() const { return nullptr; }
  void Assign(TPersistent* source) override;

 private:
  friend class TCollectionItem;
  void insertItem(TCollectionItem* item);
  void removeItem(TCollectionItem* item);
  const TClass* itemClass_;
  std::vector<TCollectionItem*> items_;
  int32_t nextId_ = 0;
  int32_t updateCount_ = 0;
};

class TOwnedCollection : public TCollection {
 public:
  PASRUN_CLASS_RECORD
  TOwnedCollection(TPersistent* owner, const TClass& itemClass);
  TPersistent* Owner() const override { return owner_; }

 private:
  TPersistent* owner_;
};

}  // namespace pasrun
