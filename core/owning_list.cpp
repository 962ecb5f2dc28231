// The thread's spare storage, and the arena's blocks taken from it.
#include "core/owning_list.h"

#include <algorithm>
#include <bit>
#include <cstdint>
#include <new>

namespace {

// What the thread's lists, tables and arenas have let go, kept for its next ones: at most 256 pieces and
// 32 MB. Plain storage, so that it is still usable while the thread's other objects are destroyed; the
// keeper frees the pieces when the thread ends and from then on storage goes straight back to the heap.
constexpr std::size_t kMaxSpare = 256;
constexpr std::size_t kMaxSpareBytes = 32 * 1024 * 1024;
// Kept pieces start on a cache line: an arena's items are laid out from the start of its block, and a
// 128-byte event, say, then takes two lines instead of three.
constexpr std::align_val_t kPieceAlign{64};
struct TSparePiece {
    void* Memory;
    std::size_t Bytes;  // its size class
};
thread_local TSparePiece tSpare[kMaxSpare];
thread_local std::size_t tSpareCount = 0;
thread_local std::size_t tSpareBytes = 0;
thread_local bool tSpareClosed = false;

struct TSpareKeeper {
    ~TSpareKeeper()
    {
        while (tSpareCount > 0)
            ::operator delete(tSpare[--tSpareCount].Memory, kPieceAlign);
        tSpareBytes = 0;
        tSpareClosed = true;
    }
};
thread_local TSpareKeeper tSpareKeeper;

// The size class of a piece that is kept: the power of two at or above its size. 0 for a piece that is
// not kept.
std::size_t SizeClass(std::size_t bytes)
{
    if (bytes < spare_storage::kSmallestKept || bytes > kMaxSpareBytes)
        return 0;
    return std::bit_ceil(bytes);
}

}  // namespace

namespace spare_storage {

void* Take(std::size_t bytes)
{
    const std::size_t size = SizeClass(bytes);
    if (size == 0)
        return ::operator new(bytes);
    // The piece let go last is the likeliest to be in the cache still.
    for (std::size_t i = tSpareCount; i-- > 0;) {
        if (tSpare[i].Bytes != size)
            continue;
        void* memory = tSpare[i].Memory;
        tSpare[i] = tSpare[--tSpareCount];
        tSpareBytes -= size;
        return memory;
    }
    return ::operator new(size, kPieceAlign);
}

void GiveBack(void* memory, std::size_t bytes) noexcept
{
    if (!memory)
        return;
    const std::size_t size = SizeClass(bytes);
    if (size != 0 && !tSpareClosed && tSpareCount < kMaxSpare && tSpareBytes + size <= kMaxSpareBytes) {
        static_cast<void>(&tSpareKeeper);  // the keeper exists once the thread keeps a piece
        tSpare[tSpareCount++] = TSparePiece{memory, size};
        tSpareBytes += size;
    } else if (size != 0) {
        ::operator delete(memory, kPieceAlign);
    } else {
        ::operator delete(memory);
    }
}

}  // namespace spare_storage

TItemArena::~TItemArena()
{
    for (const TBlock& block : Blocks)
        spare_storage::GiveBack(block.Memory, block.Bytes);
}

void* TItemArena::AllocateInNextBlock(std::size_t size)
{
    if (!Blocks.empty())
        ++Current;
    // A block too small for the item (a first one sized for smaller items) is passed over, and kept.
    while (Current < Blocks.size() && Blocks[Current].Bytes < size)
        ++Current;
    if (Current == Blocks.size()) {
        std::size_t bytes = kBlockSize;
        if (Blocks.empty()) {
            const std::size_t wanted = std::max(FirstBytes, size);
            bytes = wanted >= kBlockSize ? kBlockSize
                                         : std::max(spare_storage::kSmallestKept, std::bit_ceil(wanted));
        }
        Blocks.reserve(Blocks.size() + 1);
        Blocks.push_back(TBlock{spare_storage::Take(bytes), bytes});
    }
    Capacity = Blocks[Current].Bytes;
    Used = size;
    return Blocks[Current].Memory;
}
