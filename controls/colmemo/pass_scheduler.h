// When the colouring memo's drawing pass runs: now, once more after the running one, after
// the memo's paint, once the edit control is done with a change, or not at all.
//
//                Request(e)                    the pass ends, no next pass
//      +------+ -------------> +-----------+ ------------------------------> Idle
//      | Idle |                | InPass(e) |
//      +------+ <------------- +-----------+ ---- the pass ends, next n ---> InPass(n)
//                an exception     |
//                leaves the pass: |  while InPass(e):
//                pending dropped  |  Request(r)        pending := Wider(pending or e, r)
//                                 |  text changed      stale: the pass draws no more
//                                 |  control painted   a whole-view pass is owed
//
//      Deferred, beside Idle or InPass: a change came while the control was busy. The
//      control returns: ControlReturned is true once, and the change asks for a pass.
//
// The pending request is None, CaretLine or WholeView: a caret-line request merged with a
// whole-view one asks for the whole view, and the pass run again covers what the pass
// before it did.
//
// A round runs from a request made while Idle until Idle again. Its next pass after one:
// - the pending request, once a round: requests made in the pass run again are dropped, so
//   that handlers which ask for a pass in every pass cannot loop;
// - else, once a round and outside the memo's paint (BeginPaint to EndPaint), the owed
//   whole-view pass, after which a request may run once more again; owed again, it waits
//   for the next round. Within the paint it waits for the paint to end: TakeOwedPass.
#pragma once

#include <cstdint>
#include <utility>

enum class TPassExtent : std::uint8_t { None, CaretLine, WholeView };

// The extent that covers both.
constexpr TPassExtent Wider(TPassExtent A, TPassExtent B) {
    return A > B ? A : B;
}

class TPassScheduler {
  public:
    // Asks for a pass over Extent. While Idle it runs now, as Pass(Extent), followed by the
    // passes the round leads to; while a pass runs it is merged into the pending request.
    template <typename TPass>
    void Request(TPassExtent Extent, TPass&& Pass);

    bool InPass() const { return FInPass; }
    // The extent of the running pass; None while Idle.
    TPassExtent Running() const { return FRunning; }
    // The text changed: a running pass holds keys of the old text.
    void TextChanged() {
        if (FInPass) FStale = true;
    }
    // The running pass's text changed under it: it draws no more.
    bool PassStale() const { return FStale; }

    // The control painted its text on its own, without keys, while a pass ran.
    void ControlPainted() {
        if (FInPass) FOwed = true;
    }
    // The memo's paint, whose passes draw into it.
    void BeginPaint() { FInPaint = true; }
    void EndPaint() { FInPaint = false; }
    bool InPaint() const { return FInPaint; }
    // After the memo's paint: true once when a whole-view pass is owed and is to run now.
    bool TakeOwedPass() {
        if (!FOwed || FInPass || FInPaint) return false;
        FOwed = false;
        return true;
    }

    void ChangeWhileControlBusy() { FChangeWaits = true; }
    // The control is done with its message: true once when a change waited for it.
    bool ControlReturned() { return std::exchange(FChangeWaits, false); }

  private:
    // Ends the pass on the way out of an exception.
    class TAbortGuard {
      public:
        explicit TAbortGuard(TPassScheduler& Scheduler) : FScheduler(&Scheduler) {}
        ~TAbortGuard() {
            if (FScheduler) FScheduler->AbortPass();
        }
        TAbortGuard(const TAbortGuard&) = delete;
        TAbortGuard& operator=(const TAbortGuard&) = delete;
        void Dismiss() { FScheduler = nullptr; }

      private:
        TPassScheduler* FScheduler;
    };

    void BeginPass(TPassExtent Extent) {
        FInPass = true;
        FRunning = Extent;
        FPending = TPassExtent::None;
        FStale = false;
    }
    // The extent of the round's next pass, or None: the round is over.
    TPassExtent EndPass();
    void AbortPass() {
        FInPass = false;
        FRunning = FPending = TPassExtent::None;
        FStale = false;
        FRanAgain = FRanOwed = false;
    }

    bool FInPass = false;
    TPassExtent FRunning = TPassExtent::None;
    TPassExtent FPending = TPassExtent::None;
    bool FRanAgain = false;  // the round has run a pass again for requests
    bool FRanOwed = false;   // the round has run the pass owed for a paint
    bool FStale = false;
    bool FOwed = false;
    bool FInPaint = false;
    bool FChangeWaits = false;
};

template <typename TPass>
void TPassScheduler::Request(TPassExtent Extent, TPass&& Pass) {
    if (Extent == TPassExtent::None) return;
    if (FInPass) {
        FPending = Wider(FPending == TPassExtent::None ? FRunning : FPending, Extent);
        return;
    }
    for (TPassExtent next = Extent; next != TPassExtent::None; next = EndPass()) {
        BeginPass(next);
        TAbortGuard guard(*this);
        Pass(next);
        guard.Dismiss();
    }
}

inline TPassExtent TPassScheduler::EndPass() {
    FInPass = false;
    TPassExtent next = TPassExtent::None;
    if (FPending != TPassExtent::None && !FRanAgain) {
        next = FPending;
        FRanAgain = true;
    } else if (FOwed && !FInPaint && !FRanOwed) {
        next = TPassExtent::WholeView;
        FOwed = false;
        FRanOwed = true;
        FRanAgain = false;
    }
    FRunning = FPending = TPassExtent::None;
    if (next == TPassExtent::None) FRanAgain = FRanOwed = false;
    return next;
}
