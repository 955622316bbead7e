// When the scheduler runs the memo's drawing passes: requests made during a pass, a text
// changed under one, a paint of the control without keys, a change while the control is
// busy and a pass that throws.
#include "controls/colmemo/pass_scheduler.h"

#include <gtest/gtest.h>

#include <functional>
#include <ostream>
#include <stdexcept>
#include <vector>

namespace {

constexpr TPassExtent Line = TPassExtent::CaretLine;
constexpr TPassExtent View = TPassExtent::WholeView;

// Runs rounds of passes, recording each pass's extent; a pass does what the test's action
// for its number (0, 1, ...) says.
class Passes : public testing::Test {
  protected:
    void Request(TPassExtent Extent) {
        scheduler.Request(Extent, [this](TPassExtent Running) {
            ++depth;
            EXPECT_EQ(depth, 1) << "a pass ran inside a pass";
            EXPECT_TRUE(scheduler.InPass());
            EXPECT_EQ(scheduler.Running(), Running);
            const int number = static_cast<int>(ran.size());
            ran.push_back(Running);
            struct TLeave {
                int& Depth;
                ~TLeave() { --Depth; }
            } leave{depth};
            if (action) action(number);
        });
    }

    TPassScheduler scheduler;
    std::vector<TPassExtent> ran;
    std::function<void(int Pass)> action;
    int depth = 0;
};

TEST_F(Passes, ARequestWhileIdleRunsOnePassOverItsExtent) {
    Request(Line);
    Request(View);
    EXPECT_EQ(ran, (std::vector<TPassExtent>{Line, View}));
    EXPECT_FALSE(scheduler.InPass());
    EXPECT_EQ(scheduler.Running(), TPassExtent::None);
    Request(TPassExtent::None);
    EXPECT_EQ(ran.size(), 2u) << "a request for nothing runs nothing";
}

// Requests made during the first pass and during the one after it, with the passes they give.
struct TNestedRequests {
    const char* Name;
    TPassExtent First;
    std::vector<TPassExtent> InFirst;
    std::vector<TPassExtent> InSecond;
    std::vector<TPassExtent> Ran;
};

void PrintTo(const TNestedRequests& Row, std::ostream* Out) {
    *Out << Row.Name;
}

class NestedRequests : public Passes, public testing::WithParamInterface<TNestedRequests> {};

TEST_P(NestedRequests, RunOnceMoreAfterThePassMergedIntoOne) {
    const TNestedRequests& row = GetParam();
    action = [&](int Pass) {
        for (const TPassExtent extent : Pass == 0 ? row.InFirst : row.InSecond)
            Request(extent);
    };
    Request(row.First);
    EXPECT_EQ(ran, row.Ran);
    EXPECT_FALSE(scheduler.InPass());

    // The round is over: the next request runs on its own, and may run once more again.
    ran.clear();
    action = [&](int Pass) {
        if (Pass == 0) Request(Line);
    };
    Request(Line);
    EXPECT_EQ(ran, (std::vector<TPassExtent>{Line, Line}));
}

INSTANTIATE_TEST_SUITE_P(
    Table, NestedRequests,
    testing::Values(
        TNestedRequests{"None", Line, {}, {}, {Line}},
        TNestedRequests{"CaretLineAfterCaretLine", Line, {Line}, {}, {Line, Line}},
        TNestedRequests{"ManyRequestsRunOnce", Line, {Line, Line, Line}, {}, {Line, Line}},
        TNestedRequests{
            "CaretLineThenWholeViewMergeIntoWholeView", Line, {Line, View}, {}, {Line, View}},
        TNestedRequests{
            "WholeViewThenCaretLineMergeIntoWholeView", Line, {View, Line}, {}, {Line, View}},
        TNestedRequests{
            "AfterAWholeViewPassTheCaretLineAsksForTheWholeView", View, {Line}, {}, {View, View}},
        TNestedRequests{
            "RequestsInThePassAfterAreDropped", Line, {Line}, {View, Line}, {Line, Line}},
        TNestedRequests{
            "ANothingRequestedIsNothingPending", View, {TPassExtent::None}, {}, {View}}),
    [](const testing::TestParamInfo<TNestedRequests>& info) { return info.param.Name; });

TEST_F(Passes, AHandlerThatAsksInEveryPassCannotLoop) {
    action = [&](int) { Request(View); };
    Request(View);
    EXPECT_EQ(ran.size(), 2u);
}

TEST_F(Passes, ATextChangedDuringAPassMakesOnlyThatPassStale) {
    std::vector<bool> staleBefore;
    std::vector<bool> staleAfter;
    action = [&](int Pass) {
        staleBefore.push_back(scheduler.PassStale());
        if (Pass == 0) {
            scheduler.TextChanged();
            Request(Line);  // as the memo asks after a change
        }
        staleAfter.push_back(scheduler.PassStale());
    };
    Request(View);
    EXPECT_EQ(ran, (std::vector<TPassExtent>{View, View}));
    EXPECT_EQ(staleBefore, (std::vector<bool>{false, false}));
    EXPECT_EQ(staleAfter, (std::vector<bool>{true, false}));

    // Changed while idle, the next pass has the text it reads.
    scheduler.TextChanged();
    staleBefore.clear();
    staleAfter.clear();
    action = [&](int) { staleBefore.push_back(scheduler.PassStale()); };
    Request(View);
    EXPECT_EQ(staleBefore, (std::vector<bool>{false}));
}

TEST_F(Passes, AChangeWhileTheControlIsBusyWaitsForItAndIsDrawnOnce) {
    scheduler.ChangeWhileControlBusy();
    scheduler.ChangeWhileControlBusy();
    EXPECT_TRUE(ran.empty());
    EXPECT_TRUE(scheduler.ControlReturned());
    EXPECT_FALSE(scheduler.ControlReturned()) << "both changes are drawn by one redraw";

    // The control returns from a change a pass's handler made: the redraw then asks for a
    // pass, which runs once after the running one.
    action = [&](int Pass) {
        if (Pass != 0) return;
        scheduler.ChangeWhileControlBusy();
        if (scheduler.ControlReturned()) {
            scheduler.TextChanged();
            Request(View);
        }
        EXPECT_TRUE(scheduler.PassStale());
    };
    Request(Line);
    EXPECT_EQ(ran, (std::vector<TPassExtent>{Line, View}));
    EXPECT_FALSE(scheduler.ControlReturned());
}

TEST_F(Passes, APaintOfTheControlDuringAPassOwesOneWholeViewPassAfterTheRound) {
    action = [&](int Pass) {
        if (Pass == 0) {
            scheduler.ControlPainted();
            Request(Line);
        }
    };
    Request(Line);
    EXPECT_EQ(ran, (std::vector<TPassExtent>{Line, Line, View}));
    EXPECT_FALSE(scheduler.TakeOwedPass()) << "the round ran it";

    // A paint of the control while idle is no paint over keys.
    ran.clear();
    action = nullptr;
    scheduler.ControlPainted();
    Request(Line);
    EXPECT_EQ(ran, (std::vector<TPassExtent>{Line}));
}

TEST_F(Passes, APassThatAlwaysMakesTheControlPaintCannotLoop) {
    action = [&](int) { scheduler.ControlPainted(); };
    Request(Line);
    EXPECT_EQ(ran, (std::vector<TPassExtent>{Line, View}));
    // Owed once more, it waits for the next round's end.
    ran.clear();
    Request(Line);
    EXPECT_EQ(ran, (std::vector<TPassExtent>{Line, View}));
}

TEST_F(Passes, WithinTheMemosPaintTheOwedPassWaitsForThePaintToEnd) {
    action = [&](int Pass) {
        if (Pass == 0) scheduler.ControlPainted();
    };
    scheduler.BeginPaint();
    EXPECT_TRUE(scheduler.InPaint());
    Request(View);
    EXPECT_EQ(ran, (std::vector<TPassExtent>{View}));
    EXPECT_FALSE(scheduler.TakeOwedPass()) << "the paint is not over";
    scheduler.EndPaint();
    EXPECT_FALSE(scheduler.InPaint());
    EXPECT_TRUE(scheduler.TakeOwedPass());
    EXPECT_FALSE(scheduler.TakeOwedPass());
}

TEST_F(Passes, AfterAPassThrowsTheSchedulerIsIdleAndTheNextRequestRuns) {
    action = [&](int Pass) {
        if (Pass != 0) return;
        Request(View);  // pending when the pass throws
        scheduler.TextChanged();
        throw std::runtime_error("pass failed");
    };
    EXPECT_THROW(Request(Line), std::runtime_error);
    EXPECT_EQ(ran, (std::vector<TPassExtent>{Line})) << "the request pending is dropped";
    EXPECT_FALSE(scheduler.InPass());
    EXPECT_EQ(scheduler.Running(), TPassExtent::None);

    // A round of its own: not stale, and a request made in it runs once more.
    ran.clear();
    std::vector<bool> stale;
    action = [&](int Pass) {
        stale.push_back(scheduler.PassStale());
        if (Pass == 0) Request(Line);
    };
    Request(Line);
    EXPECT_EQ(ran, (std::vector<TPassExtent>{Line, Line}));
    EXPECT_EQ(stale, (std::vector<bool>{false, false}));
}

TEST_F(Passes, AThrowInThePassAfterOneAgainEndsTheRoundToo) {
    action = [&](int Pass) {
        if (Pass == 0) Request(Line);
        if (Pass == 1) {
            Request(View);
            throw std::runtime_error("second pass failed");
        }
    };
    EXPECT_THROW(Request(Line), std::runtime_error);
    EXPECT_EQ(ran, (std::vector<TPassExtent>{Line, Line}));
    ran.clear();
    action = [&](int Pass) {
        if (Pass == 0) Request(View);
    };
    Request(Line);
    EXPECT_EQ(ran, (std::vector<TPassExtent>{Line, View})) << "the new round may run once more";
}

}  // namespace
