#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>

#include "engine/pool.h"

namespace {

class PoolTest : public ::testing::Test {
 protected:
  void SetUp() override {
    saved = gPoolTable;
    table = new PoolTable;
    gPoolTable = table;
  }
  void TearDown() override {
    gPoolTable = saved;
    delete table;
  }
  PoolClass* cls(u32 bytes) { return &table->classes[sizeClassIndex(bytes)]; }
  PoolTable* table = nullptr;
  PoolTable* saved = nullptr;
};

// Value-initialisation (poolNew with no arguments) zeroes the whole object
// before construction, bases included: bookkeeping kept inside the object
// would be wiped.
struct Plain : Object {
  int x;
  int y[20];
};

struct Scribbler : Object {
  u8 payload[200];
  int id;
  explicit Scribbler(int i) : id(i) { std::memset(payload, 0xA5, sizeof payload); }
};

struct Base1 : Object {
  int a = 1;
};
struct Mixin {
  virtual ~Mixin() = default;
  int b = 2;
};
struct Derived : Mixin, Base1 {  // Object is not at the start of the block
  int c = 3;
};

}  // namespace

TEST(PoolClasses, SizesToClasses) {
  struct Case { u32 bytes, index; };
  const Case cases[] = {{0, 0}, {1, 0}, {32, 0}, {33, 1}, {48, 1}, {49, 2}, {64, 2},
                        {65, 3}, {1536, 11}, {1537, 12}, {2048, 12}, {2049, kPoolClassCount}};
  for (const Case& c : cases) EXPECT_EQ(sizeClassIndex(c.bytes), c.index) << c.bytes;
}

TEST_F(PoolTest, ThirteenClassesWithTheirSizes) {
  const u32 sizes[13] = {32, 48, 64, 96, 128, 192, 256, 384, 512, 768, 1024, 1536, 2048};
  for (u32 i = 0; i < kPoolClassCount; ++i) {
    EXPECT_EQ(table->classes[i].blockSize, sizes[i]);
    EXPECT_EQ(table->classes[i].growCount, 16u);
    EXPECT_EQ(table->classes[i].owner, table);
    EXPECT_EQ(table->classes[i].freeHead, nullptr);
  }
}

TEST_F(PoolTest, OversizeHasNoClass) { EXPECT_EQ(poolAllocSize(2049), nullptr); }

TEST_F(PoolTest, GrowsBy16Then24InAddressOrder) {
#if QD_POOL_MALLOC
  GTEST_SKIP() << "plain malloc mode has no classes";
#endif
  PoolClass* c = cls(64);
  char* blocks[41];
  for (int i = 0; i < 16; ++i) blocks[i] = static_cast<char*>(poolAlloc(c));
  EXPECT_EQ(c->growCount, 24u);  // one system allocation so far
  EXPECT_EQ(c->freeHead, nullptr);
  const ptrdiff_t stride = blocks[1] - blocks[0];
  EXPECT_GE(stride, 64);
  for (int i = 1; i < 16; ++i) EXPECT_EQ(blocks[i] - blocks[i - 1], stride) << i;  // lowest first
  blocks[16] = static_cast<char*>(poolAlloc(c));  // the 17th makes a second piece of 24
  EXPECT_EQ(c->growCount, 36u);
  for (int i = 17; i < 40; ++i) blocks[i] = static_cast<char*>(poolAlloc(c));
  for (int i = 17; i < 40; ++i) EXPECT_EQ(blocks[i] - blocks[i - 1], stride) << i;
  EXPECT_EQ(c->growCount, 36u);  // 16 + 24 blocks: still two system allocations
  EXPECT_EQ(c->freeHead, nullptr);
  blocks[40] = static_cast<char*>(poolAlloc(c));
  EXPECT_EQ(c->growCount, 54u);
  for (int i = 0; i < 41; ++i) EXPECT_EQ(reinterpret_cast<uintptr_t>(blocks[i]) % 16, 0u);
  // The classes are independent.
  EXPECT_EQ(cls(32)->growCount, 16u);
}

TEST_F(PoolTest, LastFreedComesBackFirst) {
  Base1* a = poolNew<Base1>();
  Base1* b = poolNew<Base1>();
  ASSERT_TRUE(a && b);
  poolFree(a);
  poolFree(b);
#if !QD_POOL_MALLOC
  EXPECT_EQ(poolAllocSize(sizeof(Base1)), static_cast<void*>(b));
  EXPECT_EQ(poolAllocSize(sizeof(Base1)), static_cast<void*>(a));
#endif
}

TEST_F(PoolTest, SmallerObjectSharesTheClass) {
  void* block = poolAllocSize(40);
  ASSERT_NE(block, nullptr);
  poolFreeBlock(block);
#if !QD_POOL_MALLOC
  EXPECT_EQ(poolAllocSize(48), block);
#endif
}

TEST_F(PoolTest, ConstructionCannotLoseTheBookkeeping) {
  Plain* first = poolNew<Plain>();
  Plain* p = poolNew<Plain>();
  ASSERT_TRUE(first && p);
  EXPECT_EQ(p->x, 0);
  EXPECT_EQ(p->y[19], 0);
  poolFree(p);  // still finds its class and its used-list link
  poolFree(first);
#if !QD_POOL_MALLOC
  PoolClass* c = cls(sizeof(Plain));
  EXPECT_EQ(c->usedHead, nullptr);
  EXPECT_EQ(poolAlloc(c), static_cast<void*>(first));
  EXPECT_EQ(poolAlloc(c), static_cast<void*>(p));
#endif
}

TEST_F(PoolTest, FreeThroughAnInnerBase) {
  Derived* d = poolNew<Derived>();
  ASSERT_NE(d, nullptr);
  Object* o = d;
  EXPECT_NE(static_cast<void*>(o), static_cast<void*>(d));
  poolFree(o);  // returns the block of the whole object
#if !QD_POOL_MALLOC
  EXPECT_EQ(poolAllocSize(sizeof(Derived)), static_cast<void*>(d));
#endif
}

TEST_F(PoolTest, ManyLiveObjectsStayDistinct) {
  // Interleaved allocation and release keep every live block distinct and
  // intact (in malloc mode the sanitizers watch the same sequence).
  Scribbler* live[100] = {};
  for (int round = 0; round < 3; ++round) {
    for (int i = 0; i < 100; ++i)
      if (!live[i]) live[i] = poolNew<Scribbler>(i);
    for (int i = round % 2; i < 100; i += 2) {
      poolFree(live[i]);
      live[i] = nullptr;
    }
  }
  for (int i = 0; i < 100; ++i) {
    if (!live[i]) continue;
    EXPECT_EQ(live[i]->id, i);
    for (int j = i + 1; j < 100; ++j) EXPECT_NE(live[i], live[j]);
    poolFree(live[i]);
  }
}
