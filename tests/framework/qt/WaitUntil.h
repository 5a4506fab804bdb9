#pragma once

#include <QCoreApplication>
#include <QDeadlineTimer>

#include <gtest/gtest.h>

// Runs the event loop until fnDone() holds, for at most nTimeoutMs; whether it
// came to hold. Qt's own QTRY_ macros cannot fail a GoogleTest test (outside
// Qt's test runner they only return from the test body), so tests wait with this.
template <class Fn>
bool WaitUntil(Fn&& fnDone, int nTimeoutMs = 10000)
{
    for (QDeadlineTimer deadline(nTimeoutMs); !fnDone();) {
        if (deadline.hasExpired())
            return false;
        QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
    }
    return true;
}

// Expects the condition, or the two values equal, once the events have run.
#define EXPECT_SOON(condition) EXPECT_TRUE(WaitUntil([&] { return static_cast<bool>(condition); })) << #condition
#define ASSERT_SOON(condition) ASSERT_TRUE(WaitUntil([&] { return static_cast<bool>(condition); })) << #condition
#define EXPECT_SOON_EQ(actual, expected)                              \
    do {                                                              \
        WaitUntil([&] { return (actual) == (expected); });            \
        EXPECT_EQ(actual, expected);                                  \
    } while (false)
