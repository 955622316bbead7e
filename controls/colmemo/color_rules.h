// Colour rules: how the colouring memo finds its keys and which colours they get.
// Each rule keeps plain-text lists of entries ("<HTML>;blue") and compiles them into
// private tables that the key scanner reads.
#pragma once

#include <array>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "controls/colmemo/key_list.h"
#include "controls/colmemo/keyword_matcher.h"
#include "platform/classes.h"
#include "platform/graphics_types.h"

class TColorMemoCore;

enum TKeyDrawingType : std::uint8_t { dtKeyShow, dtEventDraw, dtBeginEnd, dtBeginLineEnd };

// One entry of the pair table: an opening and a closing key, or a line-end key.
struct TKeyPair {
    wchar_t BeginKey[7];  // at most 6 characters, #0-terminated; empty ends the table
    wchar_t EndKey[7];    // empty in line-end entries
    TColor PairColor;
    const wchar_t* FoundAt;  // scanner scratch: where BeginKey was found in this step
};

constexpr int PairTableSize = 40;
constexpr int ColorSlotCount = 41;
constexpr int KeyPartLength = 6;  // begin, end and line-end keys are cut to this

// A compiled keyword beside the compiled keyword string: the key exactly as it is
// searched (upper-cased unless KeyCase) and the colour of its entry.
struct TCompiledKeyword {
    std::wstring Key;
    TColor Color;
};

// A rule's list, counting its changes so that the rule compiles it again only after one.
// Every change of a string list goes through these four.
class TRuleList : public TStringList {
  public:
    unsigned Changes() const { return FChanges; }
    void Put(int Index, const std::wstring& S) override {
        TStringList::Put(Index, S);
        ++FChanges;
    }
    void Insert(int Index, const std::wstring& S) override {
        TStringList::Insert(Index, S);
        ++FChanges;
    }
    void Delete(int Index) override {
        TStringList::Delete(Index);
        ++FChanges;
    }
    void Clear() override {
        TStringList::Clear();
        ++FChanges;
    }

  private:
    unsigned FChanges = 0;
};

// The colour part of an entry: one of 16 colour names, or RRGGBB in hexadecimal behind
// an optional "#" or "$"; anything else is white.
TColor ParseKeyColor(std::wstring_view S);

// The key of a keyword entry: the text before its first ";", or the whole entry.
std::wstring_view KeywordKey(std::wstring_view Entry);

class TColorRule : public TCollectionItem {
  public:
    explicit TColorRule(TCollection* Collection);
    ~TColorRule() override;

    std::wstring ClassName() const override { return L"TColorRule"; }
    // Another rule: copies eight settings and the three lists (compiling them);
    // KeySelColor and IntChar keep their values. Anything else raises EConvertError.
    void Assign(const TPersistent* Source) override;

    std::uint8_t ZOrder() const { return FZOrder; }
    void SetZOrder(std::uint8_t Value) { FZOrder = Value; }
    const std::wstring& IntChar() const { return FIntChar; }
    void SetIntChar(const std::wstring& Value) { FIntChar = Value; }
    TStrings& Keywords() { return FKeywords; }
    const TStrings& Keywords() const { return FKeywords; }
    void SetKeywords(const TStrings& Value);
    TStrings& KeyBegEndLst() { return FKeyBegEndLst; }
    const TStrings& KeyBegEndLst() const { return FKeyBegEndLst; }
    void SetKeyBegEndLst(const TStrings& Value);
    TStrings& KeyLineEndLst() { return FKeyLineEndLst; }
    const TStrings& KeyLineEndLst() const { return FKeyLineEndLst; }
    void SetKeyLineEndLst(const TStrings& Value);
    int KeyMaxHeight() const { return FKeyMaxHeight; }
    void SetKeyMaxHeight(int Value) { FKeyMaxHeight = Value; }
    TKeyDrawingType KeyDrawingType() const { return FKeyDrawingType; }
    void SetKeyDrawingType(TKeyDrawingType Value) {
        FKeyDrawingType = Value;
        Unprepared();
    }
    bool KeyCase() const { return FKeyCase; }
    // Takes effect on the keyword table at the next compile.
    void SetKeyCase(bool Value) {
        FKeyCase = Value;
        Unprepared();
    }
    bool Enabled() const { return FEnabled; }
    void SetEnabled(bool Value) { FEnabled = Value; }
    bool PartWord() const { return FPartWord; }
    void SetPartWord(bool Value) { FPartWord = Value; }
    TColor DefKeyColor() const { return FDefKeyColor; }
    void SetDefKeyColor(TColor Value) {
        FDefKeyColor = Value;
        Unprepared();
    }
    TColor KeySelColor() const { return FKeySelColor; }
    void SetKeySelColor(TColor Value) { FKeySelColor = Value; }
    TColor KeyBrushColor() const { return FKeyBrushColor; }
    void SetKeyBrushColor(TColor Value) { FKeyBrushColor = Value; }

    // Compiles the lists this rule's KeyDrawingType uses, unless nothing they are compiled
    // from changed since it last did; true when one of them has a line. Lists too large
    // to compile in the memory there is leave the rule without keys until they change.
    bool Prepare();

    // Finds this rule's keys in Span, the SpanLength characters of the memo's text from
    // index SpanStart on (Span[SpanLength] is #0), and writes them into List from slot
    // Index on, with indices into the whole text; returns the next free slot.
    int ScanKeys(int Index, const wchar_t* Span, int SpanStart, int SpanLength,
                 TKeyDescrList& List);

  private:
    // Reads the compiled tables, in tests.
    friend struct TColorRuleProbe;

    // A keyword found in the scanned text: its number in FKeyTable and its offset.
    struct TKeywordHit {
        int Keyword;
        int Pos;
    };

    void SetPairCount(int Count);
    void ClearPairs();
    void CompileKeywords(const TStrings& Value);
    void DropKeywords() noexcept;
    void DropAllKeys() noexcept;
    int ScanKeywords(int Index, const wchar_t* Span, int SpanStart, int SpanLength,
                     TKeyDescrList& List);
    void FindKeywordHits(const wchar_t* Text, int Length);
    // The tables are stale for Prepare: a setting or a compile outside it changed them.
    void Unprepared() { FPreparedFrom.reset(); }
    int ScanDrawEvent(int Index, const wchar_t* Span, int SpanStart, TKeyDescrList& List);
    int ScanPairs(int Index, const wchar_t* Span, int SpanStart, int SpanLength,
                  TKeyDescrList& List, bool LineEnd);
    // Writes Key into slot Index, widens the memo's key range for it and moves Index on.
    void PutKey(TKeyDescrList& List, int& Index, const TKeyDescr& Key);

    TColorMemoCore* FMemo = nullptr;
    std::uint8_t FZOrder = 0;
    std::wstring FIntChar;
    TRuleList FKeywords;
    TRuleList FKeyBegEndLst;
    TRuleList FKeyLineEndLst;
    int FKeyMaxHeight = 1;
    TKeyDrawingType FKeyDrawingType = dtBeginEnd;
    bool FKeyCase = false;
    bool FEnabled = true;
    bool FPartWord = false;
    TColor FDefKeyColor = clRed;
    TColor FKeySelColor = clYellow;
    TColor FKeyBrushColor = clWindow;

    std::array<TColor, ColorSlotCount + 1> FColors{};  // slots 1 to 41; [0] unused
    std::vector<TCompiledKeyword> FKeyTable;
    std::unique_ptr<TKeyPair[]> FPairs;
    int FPairCount = 0;

    // The keywords' automaton, rebuilt with FKeyTable, and the keyword scan's scratch, which
    // only grows.
    TKeywordMatcher FMatcher;
    std::vector<int> FNextCandidate;  // per keyword: where its next occurrence may start
    TKeywordMatcher::TScratch FSweepScratch;
    std::vector<TKeywordHit> FHits;
    std::vector<int> FHitStart;  // per keyword: its first slot among the keys, once counted
    // The changes of the three lists that Prepare last compiled the tables from; none while
    // the tables are not as Prepare leaves them.
    std::optional<std::array<unsigned, 3>> FPreparedFrom;
};

// The memo's collection of colour rules.
class TDrawRules : public TCollection {
  public:
    TDrawRules(TColorMemoCore* Memo, TItemClass ItemClass);

    std::wstring ClassName() const override { return L"TDrawRules"; }
    TColorRule* Add() { return static_cast<TColorRule*>(TCollection::Add()); }
    TColorRule* Items(int Index) const {
        return static_cast<TColorRule*>(TCollection::Items(Index));
    }
    TColorMemoCore* Memo() const { return FMemo; }

    // Prepares every rule when the previous call found no list line to use, or every
    // other call otherwise.
    void PrepareAll();

  private:
    // Reads whether the next PrepareAll prepares, in tests.
    friend struct TDrawRulesProbe;

    TColorMemoCore* FMemo;
    bool FNeedPrepare = true;
};
