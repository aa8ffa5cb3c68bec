#pragma once

// Counts the heap allocations a stretch of code makes on the calling thread, for tests
// of the code that runs on the audio thread. The test binaries replace the global
// operator new and delete and the C allocator's malloc, calloc and realloc with
// versions that count while a counter is alive on their thread and otherwise do only
// what the originals do. This is the one place that replaces them. Under
// AddressSanitizer or ThreadSanitizer, which own the allocator, they count through its
// allocation hook.
namespace vesk::test
{

class AllocationCounter
{
public:
    AllocationCounter() noexcept;  // starts counting on this thread
    ~AllocationCounter() noexcept; // stops

    AllocationCounter (const AllocationCounter&) = delete;
    AllocationCounter& operator= (const AllocationCounter&) = delete;

    // Allocations since construction on this thread.
    long count() const noexcept;

private:
    long startedAt;
    bool wasCounting;
};

} // namespace vesk::test
