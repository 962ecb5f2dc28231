// An owning list whose items live in blocks of its own arena: the storage the schedule engine's event and row
// lists are built on.
#pragma once

#include <cstddef>
#include <memory>
#include <new>
#include <type_traits>
#include <utility>
#include <vector>

// Storage a thread keeps between its schedules. A schedule makes thousands of rows and events, and
// lists and tables of as many entries, and is rebuilt at every keystroke; storage freed back to the
// system after every calculation is faulted in again by the next, which costs more than the arithmetic.
// Large pieces (a size class of a power of two, 8 KB and up) let go are kept for the thread's next ones;
// smaller ones go to and from the heap as usual.
namespace spare_storage {
inline constexpr std::size_t kSmallestKept = 8 * 1024;
// Memory for at least bytes (aligned as operator new aligns); give it back with the same bytes.
void* Take(std::size_t bytes);
void GiveBack(void* memory, std::size_t bytes) noexcept;
}  // namespace spare_storage

// A standard allocator over the thread's spare storage: a vector made again and again at about the same
// size reuses the memory of the last one.
template <class T>
struct TSpareAllocator {
    using value_type = T;
    TSpareAllocator() = default;
    template <class U>
    TSpareAllocator(const TSpareAllocator<U>&) noexcept {}
    T* allocate(std::size_t n)
    {
        if (n > static_cast<std::size_t>(-1) / sizeof(T)) throw std::bad_array_new_length();
        return static_cast<T*>(spare_storage::Take(n * sizeof(T)));
    }
    void deallocate(T* p, std::size_t n) noexcept { spare_storage::GiveBack(p, n * sizeof(T)); }
    template <class U>
    bool operator==(const TSpareAllocator<U>&) const noexcept { return true; }
};

// Raw storage for the items a list makes itself: blocks of the thread's spare storage handed out in
// order, so that a row or an event is no heap object of its own. Blocks are kBlockSize bytes, but for a
// first block its owner has sized (ExpectBytes): a list kept with a few dozen rows (a debt's payoff)
// then holds a block of its size instead of 64 KB.
class TItemArena {
public:
    static constexpr std::size_t kBlockSize = 64 * 1024;

    TItemArena() = default;
    TItemArena(const TItemArena&) = delete;
    TItemArena& operator=(const TItemArena&) = delete;
    ~TItemArena();
    // The first block is taken for about this many bytes of items (rounded up to a kept piece's size, at
    // least 8 KB and at most kBlockSize). No effect once the arena has a block.
    void ExpectBytes(std::size_t bytes)
    {
        if (Blocks.empty())
            FirstBytes = bytes;
    }
    // Memory for one object of at most kBlockSize bytes, aligned to at most 16; valid until Reset.
    // Inline while the current block has room: every row and event is allocated here.
    void* Allocate(std::size_t size, std::size_t align)
    {
        const std::size_t at = (Used + align - 1) / align * align;
        if (at + size > Capacity)
            return AllocateInNextBlock(size);
        Used = at + size;
        return static_cast<char*>(Blocks[Current].Memory) + at;
    }
    // Every allocation is forgotten; the blocks are kept for the next ones.
    void Reset()
    {
        Current = 0;
        Used = 0;
        Capacity = Blocks.empty() ? 0 : Blocks.front().Bytes;
    }

private:
    struct TBlock {
        void* Memory;
        std::size_t Bytes;
    };
    void* AllocateInNextBlock(std::size_t size);

    std::vector<TBlock> Blocks;
    std::size_t Current = 0;   // block being filled
    std::size_t Used = 0;      // bytes used in it
    std::size_t Capacity = 0;  // its size; 0 before the first block
    std::size_t FirstBytes = kBlockSize;
};

// An owning list of objects (freeing the list frees its items). Items the list makes itself
// (Emplace) live in its arena; items made elsewhere (Add, Insert) are adopted and deleted with it.
// An item's address never changes while it is in the list.
template <class T>
class TOwningList {
public:
    TOwningList() = default;
    TOwningList(const TOwningList&) = delete;
    TOwningList& operator=(const TOwningList&) = delete;
    ~TOwningList() { Clear(); }

    int Count() const { return static_cast<int>(Entries.size()); }
    T* operator[](int i) const { return Entries[static_cast<std::size_t>(i)].Item; }
    T* Last() const { return Entries.back().Item; }
    T* Add(std::unique_ptr<T> item) { return Insert(Count(), std::move(item)); }
    T* Insert(int index, std::unique_ptr<T> item)
    {
        Entries.insert(Entries.begin() + index, TEntry{item.get(), true});
        return item.release();
    }
    // A new U (T or a class derived from it) made from the arguments in the list's own storage and
    // appended, or inserted before index.
    template <class U = T, class... A>
    U* Emplace(A&&... args)
    {
        U* item = Make<U>(std::forward<A>(args)...);
        Entries.push_back(TEntry{item, false});
        return item;
    }
    template <class U = T, class... A>
    U* EmplaceAt(int index, A&&... args)
    {
        U* item = Make<U>(std::forward<A>(args)...);
        Entries.insert(Entries.begin() + index, TEntry{item, false});
        return item;
    }
    void Delete(int index)
    {
        Destroy(Entries[static_cast<std::size_t>(index)]);
        Entries.erase(Entries.begin() + index);
    }
    void Clear()
    {
        if (!MadeDerived) {
            for (const TEntry& e : Entries)
                DestroyOwn(e);
        } else {
            for (const TEntry& e : Entries)
                Destroy(e);
        }
        Entries.clear();
        Arena.Reset();
        MadeDerived = false;
    }
    // Room for count entries; a list that has made no item yet sizes its first block for count items.
    void Reserve(int count)
    {
        Entries.reserve(static_cast<std::size_t>(count));
        Arena.ExpectBytes(static_cast<std::size_t>(count) * sizeof(T));
    }

protected:
    struct TEntry {
        T* Item;
        bool Adopted;
    };
    using TEntries = std::vector<TEntry, TSpareAllocator<TEntry>>;
    TEntries Entries;

    // A new U in the arena, not yet in the list.
    template <class U, class... A>
    U* Make(A&&... args)
    {
        static_assert(std::is_same_v<U, T> || (std::is_base_of_v<T, U> && std::has_virtual_destructor_v<T>));
        static_assert(sizeof(U) <= TItemArena::kBlockSize && alignof(U) <= 16);
        if constexpr (!std::is_same_v<U, T>)
            MadeDerived = true;
        return new (Arena.Allocate(sizeof(U), alignof(U))) U(std::forward<A>(args)...);
    }
    void Destroy(const TEntry& e) const
    {
        if (e.Adopted)
            delete e.Item;
        else if (!MadeDerived)
            e.Item->T::~T();
        else
            e.Item->~T();
    }

private:
    // While the arena holds no item of a derived class, its items are destroyed without a virtual call:
    // a schedule's rows are let go by the thousand at every calculation.
    void DestroyOwn(const TEntry& e) const
    {
        if (e.Adopted)
            delete e.Item;
        else
            e.Item->T::~T();
    }

    TItemArena Arena;
    bool MadeDerived = false;
};
