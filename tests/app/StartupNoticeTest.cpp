// The message that completes a launcher's start-up.
#include "app/StartupNotice.h"

#include <gtest/gtest.h>

namespace {

TEST(StartupRemoveMessage, TheIdAsItIsOrQuotedWhereTheLauncherWouldSplitIt)
{
    const struct
    {
        const char* pszId;
        const char* pszMessage;
    } cases[] = {
        {"openbox-123-host-karvo-0_TIME4567", "remove: ID=openbox-123-host-karvo-0_TIME4567"},
        {"a b_TIME1", "remove: ID=\"a b_TIME1\""},
        {"say \"x\"", "remove: ID=\"say \\\"x\\\"\""},
        {"back\\slash", "remove: ID=\"back\\\\slash\""},
    };
    for (const auto& c : cases)
        EXPECT_EQ(StartupRemoveMessage(c.pszId), c.pszMessage) << c.pszId;
}

} // namespace
