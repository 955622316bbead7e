// The object model the controls are written in: persistent objects that copy themselves
// with Assign, owned collections of items, string lists and components with an owner.
#pragma once

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "platform/sysutils.h"

class TObject {
  public:
    virtual ~TObject() = default;
    virtual std::wstring ClassName() const { return L"TObject"; }
};

using TNotifyEvent = std::function<void(TObject* Sender)>;

class TPersistent : public TObject {
  public:
    std::wstring ClassName() const override { return L"TPersistent"; }
    // Copies Source's values into this object; a Source it cannot take raises EConvertError.
    virtual void Assign(const TPersistent* Source);

  protected:
    virtual void AssignTo(TPersistent* Dest) const;
    [[noreturn]] void AssignError(const TPersistent* Source) const;
};

class TCollection;

class TCollectionItem : public TPersistent {
  public:
    // Joins Collection, which then owns the item; with no collection the creator owns it.
    explicit TCollectionItem(TCollection* Collection);
    ~TCollectionItem() override;
    TCollectionItem(const TCollectionItem&) = delete;
    TCollectionItem& operator=(const TCollectionItem&) = delete;

    std::wstring ClassName() const override { return L"TCollectionItem"; }
    TCollection* Collection() const { return FCollection; }
    int Index() const;

  private:
    friend class TCollection;
    TCollection* FCollection = nullptr;
};

class TCollection : public TPersistent {
  public:
    // Makes a new item that has joined the given collection.
    using TItemClass = TCollectionItem* (*)(TCollection*);

    explicit TCollection(TItemClass ItemClass) : FItemClass(ItemClass) {}
    ~TCollection() override;
    TCollection(const TCollection&) = delete;
    TCollection& operator=(const TCollection&) = delete;

    std::wstring ClassName() const override { return L"TCollection"; }
    TCollectionItem* Add() { return FItemClass(this); }
    void Clear();
    void Delete(int Index);
    int Count() const { return static_cast<int>(FItems.size()); }
    TCollectionItem* Items(int Index) const;
    int IndexOf(const TCollectionItem* Item) const;
    // Another collection: clears this one and adds a copy (Assign) of each of its items.
    void Assign(const TPersistent* Source) override;

  private:
    friend class TCollectionItem;
    void InsertItem(TCollectionItem* Item);
    void RemoveItem(TCollectionItem* Item);

    TItemClass FItemClass;
    std::vector<std::unique_ptr<TCollectionItem>> FItems;
};

// The item class of a collection of T: the new item is owned by the collection it joins.
template <class T>
TCollectionItem* ItemClassOf(TCollection* Collection) {
    return new T(Collection);
}

class TStrings : public TPersistent {
  public:
    std::wstring ClassName() const override { return L"TStrings"; }
    virtual int Count() const = 0;
    virtual std::wstring Get(int Index) const = 0;
    virtual void Put(int Index, const std::wstring& S);
    virtual void Insert(int Index, const std::wstring& S) = 0;
    virtual void Delete(int Index) = 0;
    virtual void Clear() = 0;

    int Add(const std::wstring& S);
    std::wstring operator[](int Index) const { return Get(Index); }
    int IndexOf(const std::wstring& S) const;
    // All lines, each followed by CR LF.
    virtual std::wstring Text() const;
    // Splits at CR LF, lone CR or lone LF; a final line break adds no empty line.
    virtual void SetText(const std::wstring& Value);
    void AddStrings(const TStrings& Strings);
    void Assign(const TPersistent* Source) override;

  protected:
    [[noreturn]] void IndexError(int Index) const;
};

class TStringList : public TStrings {
  public:
    std::wstring ClassName() const override { return L"TStringList"; }
    int Count() const override { return static_cast<int>(FList.size()); }
    std::wstring Get(int Index) const override;
    void Put(int Index, const std::wstring& S) override;
    void Insert(int Index, const std::wstring& S) override;
    void Delete(int Index) override;
    void Clear() override { FList.clear(); }

  private:
    std::vector<std::wstring> FList;
};

enum TComponentStateFlag : unsigned {
    csLoading = 1,
    csReading = 2,
};

// A component knows its owner and the components it owns. Lifetime stays with C++
// ownership (members, unique_ptr); the owner's list is for walking, not for freeing.
class TComponent : public TPersistent {
  public:
    explicit TComponent(TComponent* AOwner);
    ~TComponent() override;
    TComponent(const TComponent&) = delete;
    TComponent& operator=(const TComponent&) = delete;

    std::wstring ClassName() const override { return L"TComponent"; }
    TComponent* Owner() const { return FOwner; }
    const std::vector<TComponent*>& Components() const { return FComponents; }
    unsigned ComponentState() const { return FComponentState; }
    bool InState(unsigned flags) const { return (FComponentState & flags) != 0; }
    void SetState(unsigned flags) { FComponentState |= flags; }
    void ClearState(unsigned flags) { FComponentState &= ~flags; }

    std::wstring Name;

  private:
    TComponent* FOwner;
    std::vector<TComponent*> FComponents;
    unsigned FComponentState = 0;
};

// The class library's "as": Object taken as a T. nullptr stays nullptr; an object that is
// not a T raises EInvalidCast.
template <class T>
T* As(TObject* Object) {
    if (!Object) return nullptr;
    if (auto* result = dynamic_cast<T*>(Object)) return result;
    throw EInvalidCast();
}
