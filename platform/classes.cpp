/*
 * Copies values between objects and keeps the links between owners and owned in step. Assign tries
 * the destination's own override first, then the source's AssignTo, and ends in EConvertError when
 * neither can copy. A collection holds its items by unique_ptr while each item points back to it,
 * so every path that drops an item also clears that pointer. TStrings builds its operations on the
 * virtual methods that TStringList supplies.
 */
#include "platform/classes.h"

#include <algorithm>

#include "platform/sysutils.h"

void TPersistent::Assign(const TPersistent* Source) {
    if (Source == nullptr) AssignError(nullptr);
    Source->AssignTo(this);
}

void TPersistent::AssignTo(TPersistent* Dest) const {
    // Reached when no override took the pair. The call goes back to the destination so that the
    // message can name both classes: "Cannot assign a TStringList to a TCollection".
    Dest->AssignError(this);
}

void TPersistent::AssignError(const TPersistent* Source) const {
    const std::wstring source = Source ? Source->ClassName() : L"nil";
    throw EConvertError(L"Cannot assign a " + source + L" to a " + ClassName());
}

TCollectionItem::TCollectionItem(TCollection* Collection) {
    // The collection owns the item from here on, before a derived constructor has run; should that
    // one throw, this class's destructor takes the item out again.
    if (Collection) Collection->InsertItem(this);
}

TCollectionItem::~TCollectionItem() {
    if (FCollection) FCollection->RemoveItem(this);
}

int TCollectionItem::Index() const {
    return FCollection ? FCollection->IndexOf(this) : -1;
}

TCollection::~TCollection() {
    // Must run while FItems is still whole: items destroyed along with the vector would call
    // RemoveItem on it.
    Clear();
}

void TCollection::InsertItem(TCollectionItem* Item) {
    FItems.emplace_back(Item);
    Item->FCollection = this;
}

// An item destroyed from outside leaves the collection without being freed twice.
void TCollection::RemoveItem(TCollectionItem* Item) {
    auto it = std::find_if(FItems.begin(), FItems.end(),
                           [Item](const auto& p) { return p.get() == Item; });
    if (it == FItems.end()) return;
    (void)it->release();
    FItems.erase(it);
    Item->FCollection = nullptr;
}

void TCollection::Clear() {
    // The items die when this local goes out of scope. By then the collection is empty and none of
    // them points to it, so no destructor calls RemoveItem.
    auto items = std::move(FItems);
    FItems.clear();
    for (auto& item : items)
        item->FCollection = nullptr;
}

void TCollection::Delete(int Index) {
    if (Index < 0 || Index >= Count()) {
        throw ListIndexError(Index);
    }
    auto item = std::move(FItems[Index]);
    FItems.erase(FItems.begin() + Index);
    item->FCollection = nullptr;
}

TCollectionItem* TCollection::Items(int Index) const {
    if (Index < 0 || Index >= Count()) {
        throw ListIndexError(Index);
    }
    return FItems[Index].get();
}

int TCollection::IndexOf(const TCollectionItem* Item) const {
    for (int i = 0; i < Count(); ++i) {
        if (FItems[i].get() == Item) return i;
    }
    return -1;
}

void TCollection::Assign(const TPersistent* Source) {
    const auto* source = dynamic_cast<const TCollection*>(Source);
    if (source == nullptr) {
        TPersistent::Assign(Source);
        return;
    }
    // Clearing first would empty the source too.
    if (source == this) return;
    Clear();
    // Add makes items of this collection's class, whatever the source's. An item that cannot be
    // copied throws and leaves those added so far in place.
    for (int i = 0; i < source->Count(); ++i)
        Add()->Assign(source->Items(i));
}

void TStrings::Put(int Index, const std::wstring& S) {
    Delete(Index);
    Insert(Index, S);
}

int TStrings::Add(const std::wstring& S) {
    const int index = Count();
    Insert(index, S);
    return index;
}

int TStrings::IndexOf(const std::wstring& S) const {
    for (int i = 0; i < Count(); ++i) {
        if (Get(i) == S) return i;
    }
    return -1;
}

std::wstring TStrings::Text() const {
    std::wstring text;
    for (int i = 0; i < Count(); ++i) {
        text += Get(i);
        text += L"\r\n";
    }
    return text;
}

void TStrings::SetText(const std::wstring& Value) {
    Clear();
    std::size_t start = 0;
    while (start < Value.size()) {
        std::size_t end = Value.find_first_of(L"\r\n", start);
        if (end == std::wstring::npos) {
            Add(Value.substr(start));
            break;
        }
        Add(Value.substr(start, end - start));
        start = end + 1;
        // A CR LF counts as one break: in "a\r\nb" end is 1, start becomes 2 and then skips the LF
        // to 3. In "a\n\nb" each LF ends a line, so an empty line lies between.
        if (Value[end] == L'\r' && start < Value.size() && Value[start] == L'\n') ++start;
    }
}

void TStrings::AddStrings(const TStrings& Strings) {
    for (int i = 0; i < Strings.Count(); ++i)
        Add(Strings.Get(i));
}

void TStrings::Assign(const TPersistent* Source) {
    const auto* source = dynamic_cast<const TStrings*>(Source);
    if (source == nullptr) {
        TPersistent::Assign(Source);
        return;
    }
    if (source == this) return;
    Clear();
    AddStrings(*source);
}

void TStrings::IndexError(int Index) const {
    throw ListIndexError(Index);
}

std::wstring TStringList::Get(int Index) const {
    if (Index < 0 || Index >= Count()) IndexError(Index);
    return FList[Index];
}

void TStringList::Put(int Index, const std::wstring& S) {
    if (Index < 0 || Index >= Count()) IndexError(Index);
    FList[Index] = S;
}

void TStringList::Insert(int Index, const std::wstring& S) {
    // Index equal to Count() is allowed here and appends, which Add relies on.
    if (Index < 0 || Index > Count()) IndexError(Index);
    FList.insert(FList.begin() + Index, S);
}

void TStringList::Delete(int Index) {
    if (Index < 0 || Index >= Count()) IndexError(Index);
    FList.erase(FList.begin() + Index);
}

// A component made while its owner's layout is read is loading until the reading ends.
TComponent::TComponent(TComponent* AOwner) : FOwner(AOwner) {
    if (!FOwner) return;
    FOwner->FComponents.push_back(this);
    if (FOwner->InState(csReading)) FComponentState |= csLoading;
}

TComponent::~TComponent() {
    // Owned components may outlive this one; without the reset their destructors would reach into
    // a list that is gone.
    for (TComponent* owned : FComponents)
        owned->FOwner = nullptr;
    if (FOwner) std::erase(FOwner->FComponents, this);
}
