#include "platform/overlapped_pieces.h"

#include <condition_variable>
#include <exception>
#include <memory>
#include <mutex>
#include <thread>
#include <vector>

namespace {

// The pieces between the two threads: the maker fills buffer Index % 2 once the piece two
// before it has been taken.
class TPieceHandOver {
  public:
    explicit TPieceHandOver(std::size_t Count) : FSizes(Count) {}

    // The maker's side; false when the taker has stopped.
    bool WaitToMake(std::size_t Index) {
        std::unique_lock lock(FMutex);
        FChanged.wait(lock, [&] { return FStopped || Index < FTaken + 2; });
        return !FStopped;
    }
    void Made(std::size_t Index, std::size_t Size) {
        {
            const std::lock_guard lock(FMutex);
            FSizes[Index] = Size;
            FMade = Index + 1;
        }
        FChanged.notify_all();
    }
    void MakingFailed(std::exception_ptr Error) {
        {
            const std::lock_guard lock(FMutex);
            FMakeError = Error;
            FStopped = true;
        }
        FChanged.notify_all();
    }

    // The taker's side: the size of the piece once made. The pieces made before the maker
    // failed are taken; then its exception is raised.
    std::size_t WaitToTake(std::size_t Index) {
        std::unique_lock lock(FMutex);
        FChanged.wait(lock, [&] { return FStopped || Index < FMade; });
        if (Index >= FMade && FMakeError) std::rethrow_exception(FMakeError);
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
    std::size_t FMade = 0;
    std::size_t FTaken = 0;
    bool FStopped = false;
    std::exception_ptr FMakeError;
};

}  // namespace

void OverlapPieces(std::size_t Count, std::size_t BufferSize, const TMakePiece& Make,
                   const TTakePiece& Take) {
    // Not cleared: only the memory that Make writes is ever touched.
    std::unique_ptr<char[]> buffers[2] = {std::make_unique_for_overwrite<char[]>(BufferSize),
                                          nullptr};
    if (Count <= 1) {
        if (Count == 1) Take({buffers[0].get(), Make(0, buffers[0].get())});
        return;
    }
    buffers[1] = std::make_unique_for_overwrite<char[]>(BufferSize);
    TPieceHandOver handOver(Count);
    std::thread maker([&] {
        try {
            for (std::size_t i = 0; i < Count && handOver.WaitToMake(i); ++i)
                handOver.Made(i, Make(i, buffers[i % 2].get()));
        } catch (...) {
            handOver.MakingFailed(std::current_exception());
        }
    });
    try {
        for (std::size_t i = 0; i < Count; ++i) {
            Take({buffers[i % 2].get(), handOver.WaitToTake(i)});
            handOver.Taken(i);
        }
    } catch (...) {
        handOver.Stop();
        maker.join();
        throw;
    }
    maker.join();
}
