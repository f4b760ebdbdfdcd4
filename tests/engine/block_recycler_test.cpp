#include <gtest/gtest.h>

#include <cstring>
#include <set>
#include <vector>

#include "engine/core/BlockRecycler.h"

using namespace engine;

// The recycler is process-wide: each case works on a size class of its own.
TEST(BlockRecyclerTest, ReservedBlocksAreHandedOutWholeAndApartAndComeBack) {
    constexpr std::size_t kBytes = 1500;  // the 2048-byte class
    const int before = BlockRecycler::Waiting(kBytes);
    BlockRecycler::Reserve(kBytes, before + 8);
    ASSERT_EQ(BlockRecycler::Waiting(kBytes), before + 8);

    std::vector<char*> blocks;
    for (int i = 0; i < 8; ++i) blocks.push_back(static_cast<char*>(BlockRecycler::Allocate(kBytes)));
    EXPECT_EQ(BlockRecycler::Waiting(kBytes), before);
    // Every block holds its full size without touching another one.
    for (size_t i = 0; i < blocks.size(); ++i) std::memset(blocks[i], static_cast<int>(i), 2048);
    for (size_t i = 0; i < blocks.size(); ++i)
        for (size_t b = 0; b < 2048; ++b)
            ASSERT_EQ(blocks[i][b], static_cast<char>(i)) << "block " << i << " byte " << b;
    EXPECT_EQ(std::set<char*>(blocks.begin(), blocks.end()).size(), blocks.size());

    for (char* block : blocks) BlockRecycler::Release(block, kBytes);
    EXPECT_EQ(BlockRecycler::Waiting(kBytes), before + 8);
    // Reserving what is already waiting takes nothing more.
    BlockRecycler::Reserve(kBytes, before + 8);
    EXPECT_EQ(BlockRecycler::Waiting(kBytes), before + 8);
}

TEST(BlockRecyclerTest, LargerThanTheBiggestClassGoesToTheHeap) {
    void* block = BlockRecycler::Allocate(BlockRecycler::kLargestBlock + 1);
    ASSERT_NE(block, nullptr);
    std::memset(block, 1, BlockRecycler::kLargestBlock + 1);
    const int waiting = BlockRecycler::Waiting(BlockRecycler::kLargestBlock + 1);
    BlockRecycler::Release(block, BlockRecycler::kLargestBlock + 1);
    EXPECT_EQ(waiting, 0);
    EXPECT_EQ(BlockRecycler::Waiting(BlockRecycler::kLargestBlock + 1), 0);
}
