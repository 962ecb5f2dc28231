// The thread's spare storage under the engine's lists: reused by the next list of a thread, and sound
// when storage made on one thread is let go on another.
#include <algorithm>
#include <cstdint>
#include <iterator>
#include <memory>
#include <thread>
#include <vector>

#include <gtest/gtest.h>

#include "core/cash_schedule.h"
#include "core/owning_list.h"

namespace {

using TSpareVector = std::vector<long double, TSpareAllocator<long double>>;

TEST(SpareStorage, AVectorMadeAgainAtAboutTheSameSizeReusesTheLastOnesMemory) {
    const void* first = nullptr;
    {
        TSpareVector table(30000);
        first = table.data();
    }
    TSpareVector again(28000);  // the same size class
    EXPECT_EQ(static_cast<const void*>(again.data()), first);
    // Growing past its class moves the table to memory of the next class with every value kept.
    for (std::size_t i = 0; i < again.size(); ++i) again[i] = static_cast<long double>(i) / 3;
    again.resize(70000);
    EXPECT_EQ(again[27999], 27999.0L / 3);
    // Small tables go to and from the heap as usual.
    TSpareVector small(10);
    EXPECT_EQ(small.size(), 10u);
}

TEST(SpareStorage, ListsMadeOnOneThreadAreFreedOnAnother) {
    auto makeRows = [](TTransactionsList& rows, int count) {
        for (int i = 0; i < count; ++i) rows.Emplace()->Balance = i;
    };
    // Made on a worker that has ended, freed here; made here, freed on a worker that then ends.
    auto madeThere = std::make_unique<TTransactionsList>();
    std::thread([&] { makeRows(*madeThere, 5000); }).join();
    EXPECT_EQ(madeThere->Last()->Balance, 4999);
    madeThere.reset();
    auto madeHere = std::make_unique<TTransactionsList>();
    makeRows(*madeHere, 5000);
    std::thread([&] { madeHere.reset(); }).join();
    TTransactionsList next;
    makeRows(next, 5000);
    EXPECT_EQ(next.Count(), 5000);
}

// Items of every size up to the largest block, small and large mixed, filled again after a Clear: none
// overlaps another and each keeps what was written in it, on blocks of the arena.
TEST(ItemArena, MixedSizesFilledAgainAfterAClearKeepTheirContents) {
    struct TItem {
        explicit TItem(std::size_t bytes, unsigned char mark) : Bytes(bytes), Data(bytes, mark) {}
        virtual ~TItem() = default;
        std::size_t Bytes;
        std::vector<unsigned char> Data;
    };
    struct alignas(16) TLarge : TItem {
        TLarge(unsigned char mark) : TItem(0, mark) { std::fill(std::begin(Payload), std::end(Payload), mark); }
        unsigned char Payload[TItemArena::kBlockSize - 64];
    };
    TOwningList<TItem> list;
    for (int round = 0; round < 2; ++round) {
        for (int i = 0; i < 300; ++i) {
            const auto mark = static_cast<unsigned char>(i + round);
            if (i % 50 == 7)
                list.Emplace<TLarge>(mark);
            else
                list.Emplace(static_cast<std::size_t>(i % 13), mark);
        }
        for (int i = 0; i < list.Count(); ++i) {
            const auto mark = static_cast<unsigned char>(i + round);
            ASSERT_EQ(reinterpret_cast<std::uintptr_t>(list[i]) % alignof(TItem), 0u);
            for (unsigned char c : list[i]->Data) ASSERT_EQ(c, mark) << "item " << i;
            if (auto* large = dynamic_cast<TLarge*>(list[i])) {
                ASSERT_EQ(reinterpret_cast<std::uintptr_t>(large) % 16, 0u);
                ASSERT_EQ(large->Payload[0], mark);
                ASSERT_EQ(large->Payload[sizeof(large->Payload) - 1], mark);
            }
        }
        list.Clear();
    }
}

// Items are destroyed without a virtual call only while the list holds no derived one: a derived item's
// own members are let go however it left the list (deleted, cleared, or with the list), and in each
// round the list is made of base items alone or mixed.
TEST(ItemArena, EveryItemIsDestroyedAsWhatItWasMade) {
    static int baseGone = 0, derivedGone = 0;
    struct TBase {
        virtual ~TBase() { ++baseGone; }
    };
    struct TDerived : TBase {
        std::shared_ptr<int> Held = std::make_shared<int>(1);
        ~TDerived() override { ++derivedGone; }
    };
    const auto held = std::make_shared<int>(0);
    {
        TOwningList<TBase> list;
        for (int round = 0; round < 3; ++round) {
            baseGone = derivedGone = 0;
            for (int i = 0; i < 10; ++i) {
                if (round == 1 && i % 3 == 0)
                    static_cast<TDerived*>(list.Emplace<TDerived>())->Held = held;
                else
                    list.Emplace();
            }
            list.Delete(0);
            list.Clear();
            EXPECT_EQ(baseGone, 10) << round;
            EXPECT_EQ(derivedGone, round == 1 ? 4 : 0) << round;
            EXPECT_EQ(held.use_count(), 1) << round;
        }
        list.Emplace<TDerived>()->Held = held;
        list.Emplace();
    }
    EXPECT_EQ(held.use_count(), 1);
    EXPECT_EQ(derivedGone, 1);
}

// A first block sized for the few items a list expects: more items than expected, and an item larger
// than the whole first block, still each get room of their own, and keep it after a Clear.
TEST(ItemArena, AFirstBlockSizedForFewItemsTakesMoreAndLargerOnes) {
    struct TItem {
        explicit TItem(unsigned char mark) : Mark(mark) {}
        virtual ~TItem() = default;
        unsigned char Mark;
        unsigned char Payload[200] = {};
    };
    struct alignas(16) THuge : TItem {
        explicit THuge(unsigned char mark) : TItem(mark) { std::fill(std::begin(Rest), std::end(Rest), mark); }
        unsigned char Rest[40 * 1024];
    };
    for (int expected : {0, 3, 40, 100000}) {
        TOwningList<TItem> list;
        list.Reserve(expected);
        for (int round = 0; round < 2; ++round) {
            for (int i = 0; i < 700; ++i) {
                const auto mark = static_cast<unsigned char>(i * 7 + round);
                if (i == 5 || i == 400)
                    list.Emplace<THuge>(mark);
                else
                    list.Emplace(mark)->Payload[199] = mark;
            }
            for (int i = 0; i < list.Count(); ++i) {
                const auto mark = static_cast<unsigned char>(i * 7 + round);
                ASSERT_EQ(list[i]->Mark, mark) << expected << " item " << i;
                if (auto* huge = dynamic_cast<THuge*>(list[i]))
                    ASSERT_EQ(huge->Rest[sizeof(huge->Rest) - 1], mark) << expected;
                else
                    ASSERT_EQ(list[i]->Payload[199], mark) << expected << " item " << i;
            }
            list.Clear();
        }
    }
}

}  // namespace
