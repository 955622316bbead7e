/*
 * Checks a colour rule's life in its collection: the values it starts with, the memo it finds
 * there, when its key table is rebuilt and how it leaves. The tests set a rule up through its
 * public methods and read the compiled tables through TColorRuleProbe.
 */
#include "controls/colmemo/color_rules.h"

#include <gtest/gtest.h>

#include "fake_edit.h"
#include "color_rules_probe.h"

namespace {

TEST(ColorRule, NewRuleInTheMemoHasItsDefaults) {
    TFakeEdit memo;
    TColorRule* rule = memo.ColorRules().Add();
    EXPECT_EQ(TColorRuleProbe::Memo(*rule), &memo);
    EXPECT_EQ(rule->ZOrder(), 0);
    EXPECT_EQ(rule->KeyMaxHeight(), 1);
    EXPECT_EQ(rule->KeyDrawingType(), dtBeginEnd);
    EXPECT_FALSE(rule->KeyCase());
    EXPECT_TRUE(rule->Enabled());
    EXPECT_FALSE(rule->PartWord());
    EXPECT_EQ(rule->DefKeyColor(), 0x0000FF);
    EXPECT_EQ(rule->KeySelColor(), 0x00FFFF);
    EXPECT_EQ(rule->KeyBrushColor(), static_cast<TColor>(0x80000005));
    EXPECT_TRUE(rule->IntChar().empty());
    EXPECT_EQ(rule->Keywords().Count(), 0);
    EXPECT_EQ(rule->KeyBegEndLst().Count(), 0);
    EXPECT_EQ(rule->KeyLineEndLst().Count(), 0);
    EXPECT_TRUE(TColorRuleProbe::KeyTable(*rule).empty());
    // Slots count from 1, because a slot's number serves as a character code in KeyString.
    for (int slot = 1; slot <= ColorSlotCount; ++slot)
        EXPECT_EQ(TColorRuleProbe::Colors(*rule, slot), 0) << slot;
    EXPECT_EQ(TColorRuleProbe::Pairs(*rule), nullptr);
    EXPECT_EQ(TColorRuleProbe::PairCount(*rule), 0);
    EXPECT_TRUE(TDrawRulesProbe::NeedPrepare(memo.ColorRules()));
}

TEST(ColorRule, InAnotherCollectionItHasNoMemo) {
    TCollection plain(ItemClassOf<TColorRule>);
    // The cast holds because the collection was given TColorRule as its item class.
    auto* rule = static_cast<TColorRule*>(plain.Add());
    EXPECT_EQ(TColorRuleProbe::Memo(*rule), nullptr);
    EXPECT_EQ(rule->Collection(), &plain);
}

TEST(ColorRule, KeyCaseReachesTheTableOnlyAtTheNextCompile) {
    TFakeEdit memo;
    TColorRule* rule = memo.ColorRules().Add();
    rule->SetKeyDrawingType(dtKeyShow);
    rule->Keywords().Add(L"<html>;blue");
    rule->Prepare();
    // Without KeyCase the key is compiled in capitals; blue is the first colour met, so it takes
    // slot 1 and the code after "*+" is 1.
    const std::wstring upper = std::wstring(L"*<HTML>*+") + wchar_t(1) + L"*";
    EXPECT_EQ(TColorRuleProbe::KeyString(*rule), upper);
    rule->SetKeyCase(true);
    // The setter leaves the compiled table alone, so the capitals stay until Prepare runs again.
    EXPECT_EQ(TColorRuleProbe::KeyString(*rule), upper);
    rule->Prepare();
    EXPECT_EQ(TColorRuleProbe::KeyString(*rule), std::wstring(L"*<html>*+") + wchar_t(1) + L"*");
}

TEST(ColorRule, DestroyingARuleTakesItOutOfItsCollection) {
    TFakeEdit memo;
    TColorRule* first = memo.ColorRules().Add();
    TColorRule* second = memo.ColorRules().Add();
    second->SetKeyBegEndLst(TStringList());  // gives it a pair table to free
    first->Keywords().Add(L"x");
    memo.ColorRules().Delete(1);
    ASSERT_EQ(memo.ColorRules().Count(), 1);
    EXPECT_EQ(memo.ColorRules().Items(0), first);
    // Deleted directly, not through the collection: the rule must take itself out, or the
    // collection would keep a dangling pointer.
    delete first;
    EXPECT_EQ(memo.ColorRules().Count(), 0);
}

}  // namespace
