#pragma once
// Pooled game objects. Every node, egg and actor lives in a block of one of
// 13 size classes; freed blocks are reused last-in first-out and block
// memory is never returned to the system (objects may still be released
// after the table is gone, at shut-down).
//
// The list links of a block (its class, next, prev) sit in a small header in
// front of the object rather than inside it: values written into an object's
// storage before its constructor runs are indeterminate afterwards (and the
// compiler may drop those stores), so the constructor can never lose them.
//
// With QD_POOL_MALLOC=1 poolAlloc/poolFree are plain malloc/free, so that
// sanitizers see every use after release.
#include <cassert>
#include <new>
#include <type_traits>
#include <utility>

#include "base/types.h"
#include "engine/actor.h"

constexpr u32 kPoolClassCount = 13;
constexpr u32 kPoolMaxBlock = 2048;
constexpr u32 kPoolGrowStart = 16;

// Class sizes: 32, then s = (s + s/2) & ~(s/4): 32, 48, 64, 96, ..., 2048.
constexpr u32 poolNextSize(u32 s) { return (s + s / 2) & ~(s / 4); }

// Steps from 32 until the size is reached: 0-32 bytes give 0, 2048 gives 12.
// kPoolClassCount when the size has no class.
constexpr u32 sizeClassIndex(u32 bytes) {
  u32 s = 32, i = 0;
  while (s < bytes && i < kPoolClassCount) {
    s = poolNextSize(s);
    ++i;
  }
  return i;
}

// Every pooled class must fit the largest class.
#define QD_POOLED(T) \
  static_assert(sizeof(T) <= kPoolMaxBlock, #T " does not fit the largest pool class")

// The base of every pooled object. Its one virtual operation is empty; the
// subclasses' operations follow it in the table. It also keeps Object
// polymorphic, which poolFree needs to find the block of a most-derived
// object through dynamic_cast<void*>.
class Object {
 public:
  virtual void objectSlot0() {}
};

struct PoolClass;
struct PoolTable;

// The hidden header in front of each block (16 bytes of alignment kept).
struct alignas(16) PoolBlock {
  PoolClass* pool;
  PoolBlock* next;
  PoolBlock** prev;  // the link that points at this block
};

struct PoolClass {
  PoolBlock* freeHead;
  PoolBlock* usedHead;
  PoolTable* owner;
  u32 blockSize;
  u32 growCount;
};

struct PoolTable {
  PoolClass* classes;  // kPoolClassCount records

  PoolTable();
  // Returns no block memory and keeps the records, so that objects released
  // late in shut-down still find their class.
  ~PoolTable();
  PoolTable(const PoolTable&) = delete;
  PoolTable& operator=(const PoolTable&) = delete;
};

extern PoolTable* gPoolTable;

// A block of the class (object address); null when no memory can be had.
void* poolAlloc(PoolClass* c);
// A block of the smallest class that holds `bytes` from gPoolTable; null
// above 2048 bytes or when no memory can be had.
void* poolAllocSize(u32 bytes);
// Returns an object's block to its class (no virtual call, no destructor).
void poolFree(Object* o);
// The same for a block address as poolAlloc returned it.
void poolFreeBlock(void* block);

// Allocates and constructs a pooled object; null when no memory can be had.
template <class T, class... Args>
T* poolNew(Args&&... args) {
  QD_POOLED(T);
  static_assert(alignof(T) <= alignof(PoolBlock), "pool blocks are 16-byte aligned");
  void* block = poolAllocSize((u32)sizeof(T));
  if (!block) return nullptr;
  T* object = new (block) T(std::forward<Args>(args)...);
  if constexpr (std::is_base_of_v<Actor, T>) {
    // The order rule of engine/actor.h: the most-derived constructor names
    // Actor(Actor::kLinkAtBirth) (or unlinks on purpose after linking).
    assert(static_cast<Actor*>(object)->isLinked() && "pooled actor never linked");
  }
  return object;
}
