/*
 * Checks the ownership and copying rules of the base classes: collections with their items,
 * assignment between persistent objects, string lists and component owners. TNamedItem gives the
 * collection tests an item with a value that can be copied. Several tests destroy one side of a
 * link first and then look at what the other side still holds.
 */
#include "platform/classes.h"

#include <gtest/gtest.h>

#include "platform/sysutils.h"

namespace {

class TNamedItem : public TCollectionItem {
  public:
    using TCollectionItem::TCollectionItem;
    // Copies only from its own type; any other source, null included, goes to the base class, as
    // dynamic_cast then yields null.
    void Assign(const TPersistent* Source) override {
        if (auto* s = dynamic_cast<const TNamedItem*>(Source)) {
            Name = s->Name;
            return;
        }
        TCollectionItem::Assign(Source);
    }
    std::wstring Name;
};

TEST(Collection, OwnsItsItemsAndLetsThemLeave) {
    TCollection items(ItemClassOf<TNamedItem>);
    auto* a = static_cast<TNamedItem*>(items.Add());
    auto* b = static_cast<TNamedItem*>(items.Add());
    EXPECT_EQ(items.Count(), 2);
    EXPECT_EQ(a->Collection(), &items);
    EXPECT_EQ(b->Index(), 1);
    delete a;  // an item destroyed from outside leaves its collection
    EXPECT_EQ(items.Count(), 1);
    EXPECT_EQ(items.Items(0), b);
    items.Delete(0);
    EXPECT_EQ(items.Count(), 0);
    EXPECT_THROW(items.Items(0), EListError);
}

TEST(Collection, AssignCopiesEveryItem) {
    TCollection source(ItemClassOf<TNamedItem>);
    static_cast<TNamedItem*>(source.Add())->Name = L"one";
    static_cast<TNamedItem*>(source.Add())->Name = L"two";
    TCollection copy(ItemClassOf<TNamedItem>);
    // This extra item must be gone after Assign: two source items have to give a count of 2, not
    // 3.
    copy.Add();
    copy.Assign(&source);
    ASSERT_EQ(copy.Count(), 2);
    EXPECT_EQ(static_cast<TNamedItem*>(copy.Items(1))->Name, L"two");
    EXPECT_NE(copy.Items(0), source.Items(0));
}

TEST(Persistent, AssigningSomethingElseRaisesTheAssignmentError) {
    TStringList list;
    TCollection items(ItemClassOf<TNamedItem>);
    try {
        list.Assign(&items);
        FAIL() << "no error";
    } catch (const EConvertError& e) {
        EXPECT_EQ(e.Message(), L"Cannot assign a TCollection to a TStringList");
    }
    EXPECT_THROW(list.Assign(nullptr), EConvertError);
}

TEST(StringList, TextSplitsAtEveryLineBreakAndJoinsWithCrLf) {
    TStringList list;
    // CR LF, a lone LF and a lone CR each end a line, and the final CR LF adds no empty fifth one.
    list.SetText(L"a\r\nb\nc\rd\r\n");
    ASSERT_EQ(list.Count(), 4);
    EXPECT_EQ(list[2], L"c");
    EXPECT_EQ(list.Text(), L"a\r\nb\r\nc\r\nd\r\n");
    list.SetText(L"\r\n\r\n");
    EXPECT_EQ(list.Count(), 2);
    EXPECT_THROW(list.Get(2), EListError);
    // Inserting at 2, the count, would append; 3 is the first index out of range.
    EXPECT_THROW(list.Insert(3, L"x"), EListError);
}

TEST(Component, KnowsItsOwnerForItsLifetime) {
    auto owner = std::make_unique<TComponent>(nullptr);
    // The state is set before the child exists, because the child picks up csLoading while it is
    // constructed under a reading owner.
    owner->SetState(csReading);
    TComponent read(owner.get());
    EXPECT_TRUE(read.InState(csLoading));
    EXPECT_EQ(owner->Components().size(), 1u);
    owner.reset();
    EXPECT_EQ(read.Owner(), nullptr);
}

}  // namespace
