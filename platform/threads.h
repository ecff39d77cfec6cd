// Where the thread that makes the record lines runs, beside the one that
// writes them.
#pragma once

#include <thread>

namespace kirvel::platform {

// Every thread allocates from the one heap, large blocks too, and what is
// freed stays in it until the program ends. A heap of its own costs a
// thread four system calls as it starts, two of which change the memory map
// and so interrupt the other thread; the thread that makes the lines
// allocates little. A block mapped apart (the ring of lines) costs a system
// call to map and one to unmap, which also interrupts every processor the
// program ran on; a heap given back shrinks in the same way. Called before a
// second thread starts.
void use_one_heap();

// The processor the calling thread runs on now; -1 where that is not known.
int current_processor();

// Keeps `thread`, or the calling thread, off `processor` where another one
// is allowed; it may run on every other processor the process may use.
// Linux starts a new thread on its creator's processor, where one of the two
// then waits for the other's time slice to end, and it wakes a thread that
// slept on the processor of the thread that woke it: at a small survey the
// conversion would then be made and written one thread after the other.
// Does nothing where there is no such thing, or when it cannot be done.
void keep_off_processor(std::thread& thread, int processor);
void keep_off_processor(int processor);

}  // namespace kirvel::platform
