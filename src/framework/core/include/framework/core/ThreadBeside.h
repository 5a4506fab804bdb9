#pragma once

#include <functional>
#include <thread>

// Starts fn on a new thread that begins on another processor than the
// caller's, then may run anywhere. A new thread is queued on its creator's
// processor, and some schedulers leave it there until the creator blocks, so a
// warm-up meant to run beside a busy main thread would wait for it instead.
// Where the caller may run on one processor only, this is a plain thread.
std::thread StartThreadBeside(std::function<void()> fn);
