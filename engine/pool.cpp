#include "engine/pool.h"

#include <cstdlib>

PoolTable* gPoolTable = nullptr;

namespace {

// Every system allocation of the pool stays on this list for the whole run:
// it is never returned, and the list keeps it reachable for leak checkers.
struct alignas(16) PoolChunk {
  PoolChunk* next;
};
PoolChunk* gChunks = nullptr;

void* systemAlloc(size_t bytes) {
  PoolChunk* c = static_cast<PoolChunk*>(std::malloc(sizeof(PoolChunk) + bytes));
  if (!c) return nullptr;
  c->next = gChunks;
  gChunks = c;
  return c + 1;
}

inline PoolBlock* headerOf(void* block) { return static_cast<PoolBlock*>(block) - 1; }

inline void unlinkBlock(PoolBlock* b) {
  *b->prev = b->next;
  if (b->next) b->next->prev = b->prev;
}

inline void pushBlock(PoolBlock** head, PoolBlock* b) {
  b->next = *head;
  if (b->next) b->next->prev = &b->next;
  b->prev = head;
  *head = b;
}

}  // namespace

PoolTable::PoolTable() {
  u32 count = 0;
  for (u32 s = 32; s <= kPoolMaxBlock; s = poolNextSize(s)) ++count;
  static_assert(sizeClassIndex(kPoolMaxBlock) + 1 == kPoolClassCount, "13 classes up to 2048");
  classes = static_cast<PoolClass*>(systemAlloc(sizeof(PoolClass) * count));
  if (!classes) std::abort();  // start-up cannot go on without the table
  u32 s = 32;
  for (u32 i = 0; i < count; ++i, s = poolNextSize(s)) {
    classes[i].freeHead = nullptr;
    classes[i].usedHead = nullptr;
    classes[i].owner = this;
    classes[i].blockSize = s;
    classes[i].growCount = kPoolGrowStart;
  }
}

PoolTable::~PoolTable() {}

#if QD_POOL_MALLOC

void* poolAlloc(PoolClass* c) { return std::malloc(c->blockSize); }

void* poolAllocSize(u32 bytes) {
  if (sizeClassIndex(bytes) >= kPoolClassCount) return nullptr;
  return std::malloc(bytes ? bytes : 1);
}

void poolFreeBlock(void* block) { std::free(block); }

#else

void* poolAlloc(PoolClass* c) {
  if (!c->freeHead) {
    size_t stride = sizeof(PoolBlock) + c->blockSize;
    char* base = static_cast<char*>(systemAlloc(stride * c->growCount));
    if (!base) return nullptr;
    // Thread in address order, lowest first: build from the top down.
    for (u32 i = c->growCount; i-- > 0;) {
      PoolBlock* b = reinterpret_cast<PoolBlock*>(base + stride * i);
      b->pool = c;
      pushBlock(&c->freeHead, b);
    }
    c->growCount += c->growCount / 2;
  }
  PoolBlock* b = c->freeHead;
  unlinkBlock(b);
  pushBlock(&c->usedHead, b);
  return b + 1;
}

void* poolAllocSize(u32 bytes) {
  u32 index = sizeClassIndex(bytes);
  if (index >= kPoolClassCount) return nullptr;
  return poolAlloc(&gPoolTable->classes[index]);
}

void poolFreeBlock(void* block) {
  PoolBlock* b = headerOf(block);
  unlinkBlock(b);
  pushBlock(&b->pool->freeHead, b);
}

#endif

void poolFree(Object* o) {
  // The block starts at the most-derived object, not necessarily at o.
  poolFreeBlock(dynamic_cast<void*>(o));
}
