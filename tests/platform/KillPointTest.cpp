// The crash tests' guard against forking beside other threads: a pool thread that Qt has let go
// but that is still ending in the system delays the child instead of refusing it.
#include "KillPoint.h"

#include <QThread>
#include <QThreadPool>
#include <gtest/gtest.h>

namespace {

// Ends its thread slowly: destroyed as the thread exits, after Qt has let the thread go.
struct SlowEnd {
    ~SlowEnd() { QThread::msleep(300); }
};

TEST(KillPoint, AKillWaitsForAPoolThreadThatIsStillEnding)
{
    QThreadPool::globalInstance()->start([] {
        thread_local SlowEnd slow;
        (void)slow;
    });
    EXPECT_EQ(KillPoint::KilledAt(1, [] {}), KillPoint::End::Finished);
}

} // namespace
