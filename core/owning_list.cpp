// The arena's blocks, and the spare blocks each thread keeps between its lists.
#include "core/owning_list.h"

namespace {

// The blocks the thread's lists have let go, kept for its next lists up to 16 MB. Plain storage, so
// that it is still usable while the thread's other objects are destroyed; the keeper frees the blocks
// when the thread ends and from then on blocks go straight back to the heap.
constexpr std::size_t kMaxSpareBlocks = 256;
thread_local void* tSpareBlocks[kMaxSpareBlocks];
thread_local std::size_t tSpareCount = 0;
thread_local bool tSpareClosed = false;

struct TSpareBlockKeeper {
    ~TSpareBlockKeeper()
    {
        while (tSpareCount > 0)
            ::operator delete(tSpareBlocks[--tSpareCount]);
        tSpareClosed = true;
    }
};
thread_local TSpareBlockKeeper tSpareKeeper;

void* TakeBlock()
{
    if (tSpareCount > 0)
        return tSpareBlocks[--tSpareCount];
    return ::operator new(TItemArena::kBlockSize);
}

void GiveBackBlock(void* block)
{
    if (!tSpareClosed && tSpareCount < kMaxSpareBlocks) {
        static_cast<void>(&tSpareKeeper);  // the keeper exists once the thread keeps a block
        tSpareBlocks[tSpareCount++] = block;
    } else {
        ::operator delete(block);
    }
}

}  // namespace

TItemArena::~TItemArena()
{
    for (void* block : Blocks)
        GiveBackBlock(block);
}

void* TItemArena::AllocateInNextBlock(std::size_t size)
{
    if (!Blocks.empty())
        ++Current;
    if (Current == Blocks.size()) {
        Blocks.reserve(Blocks.size() + 1);
        Blocks.push_back(TakeBlock());
    }
    Used = size;
    return Blocks[Current];
}
