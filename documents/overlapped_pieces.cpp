#include "documents/overlapped_pieces.h"

#include <condition_variable>
#include <exception>
#include <memory>
#include <mutex>
#include <thread>
#include <vector>

namespace {

// Two makers, each a piece ahead: most machines have the cores, and when the taking is
// the lighter step, as writing to a file's cache is, the making is what the taker waits for.
constexpr std::size_t kMakers = 2;
constexpr std::size_t kBuffers = 2 * kMakers;

// The pieces between the threads: maker m makes the pieces m, m + kMakers, and so on,
// piece I into buffer I % kBuffers once the piece kBuffers before it has been taken.
class TPieceHandOver {
  public:
    explicit TPieceHandOver(std::size_t Count) : FSizes(Count), FMade(Count, false) {}

    // A maker's side; false when the taker has stopped.
    bool WaitToMake(std::size_t Index) {
        std::unique_lock lock(FMutex);
        FChanged.wait(lock, [&] { return FStopped || Index < FTaken + kBuffers; });
        return !FStopped;
    }
    void Made(std::size_t Index, std::size_t Size) {
        {
            const std::lock_guard lock(FMutex);
            FSizes[Index] = Size;
            FMade[Index] = true;
        }
        FChanged.notify_all();
    }
    // The exception of the first piece that could not be made is the one raised.
    void MakingFailed(std::size_t Index, std::exception_ptr Error) {
        {
            const std::lock_guard lock(FMutex);
            if (Index < FFailedAt) {
                FFailedAt = Index;
                FMakeError = Error;
            }
        }
        FChanged.notify_all();
    }
    // The taker's side: the size of the piece once made. The pieces before the first that
    // could not be made are taken; then its maker's exception is raised.
    std::size_t WaitToTake(std::size_t Index) {
        std::unique_lock lock(FMutex);
        FChanged.wait(lock, [&] { return FMade[Index] || FFailedAt <= Index; });
        if (!FMade[Index]) std::rethrow_exception(FMakeError);
        return FSizes[Index];
    }
    void Taken(std::size_t Index) {
        {
            const std::lock_guard lock(FMutex);
            FTaken = Index + 1;
        }
        FChanged.notify_all();
    }
    void Stop() {
        {
            const std::lock_guard lock(FMutex);
            FStopped = true;
        }
        FChanged.notify_all();
    }

  private:
    std::mutex FMutex;
    std::condition_variable FChanged;
    std::vector<std::size_t> FSizes;
    std::vector<bool> FMade;  // per piece
    std::size_t FTaken = 0;
    std::size_t FFailedAt = static_cast<std::size_t>(-1);  // the first piece not made
    bool FStopped = false;
    std::exception_ptr FMakeError;
};

}  // namespace

void OverlapPieces(std::size_t Count, std::size_t BufferSize, const TMakePiece& Make,
                   const TTakePiece& Take) {
    // Not cleared: only the memory that Make writes is ever touched.
    if (Count <= 1) {
        const auto buffer = std::make_unique_for_overwrite<char[]>(BufferSize);
        if (Count == 1) Take({buffer.get(), Make(0, buffer.get())});
        return;
    }
    std::unique_ptr<char[]> buffers[kBuffers];
    for (auto& buffer : buffers)
        buffer = std::make_unique_for_overwrite<char[]>(BufferSize);
    TPieceHandOver handOver(Count);
    std::vector<std::thread> makers;
    auto joinAll = [&] {
        for (std::thread& maker : makers)
            maker.join();
    };
    try {
        makers.reserve(kMakers);
        for (std::size_t m = 0; m < kMakers; ++m) {
            makers.emplace_back([&, m] {
                std::size_t i = m;
                try {
                    for (; i < Count && handOver.WaitToMake(i); i += kMakers)
                        handOver.Made(i, Make(i, buffers[i % kBuffers].get()));
                } catch (...) {
                    handOver.MakingFailed(i, std::current_exception());
                }
            });
        }
    } catch (...) {
        // A thread the system would not start: the one started must end before the raise.
        handOver.Stop();
        joinAll();
        throw;
    }
    try {
        for (std::size_t i = 0; i < Count; ++i) {
            Take({buffers[i % kBuffers].get(), handOver.WaitToTake(i)});
            handOver.Taken(i);
        }
    } catch (...) {
        handOver.Stop();
        joinAll();
        throw;
    }
    joinAll();
}
