// The thread's spare storage under the engine's lists: reused by the next list of a thread, and sound
// when storage made on one thread is let go on another.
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

}  // namespace
