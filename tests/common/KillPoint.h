#pragma once
// Crash tests: work run in a child process that is killed (SIGKILL: nothing cleaned up, no
// rollback run) at its k-th step of writing: a row SQLite changes, or a write, truncation, sync or
// deletion of a file (so also in the middle of a commit), counted over every connection the child
// opens. Kills come at chosen steps instead of random moments, so every run lands inside a write.
#include <functional>

namespace KillPoint {

enum class End { Killed, Finished, Failed };

// A step of the work's own (a file or folder renamed into place), counted and killed at as a
// write of the database is.
void Step();

// The steps `work` takes when nothing stops it; -1 when it failed.
int Steps(const std::function<void()>& work);

// Runs `work` in a child killed at its step `k` (1-based): Finished when it took fewer steps,
// Failed when it threw or the child could not start.
End KilledAt(int k, const std::function<void()>& work);

// Runs `work` in a child killed `micros` after it starts (let finish when negative): for work
// whose steps are not the database's (a copy of files). Failed as above.
End KilledAfterMicros(long long micros, const std::function<void()>& work);

// What kills of saves left: each kill leaves the version before (rolled back), the new one, or a
// mix of versions.
struct Outcome {
    int rolledBack = 0;
    int mixed = 0;
};

// Runs `save(1)` to the end, then `save(2)`, `save(3)` … each killed: `runs` kills at steps spread
// over those the first save took, then one at each of its last `lastSteps` steps (the commit).
// `held` answers the version the files hold, 0 for a mix; a save that was not killed fails the test.
Outcome KillSaves(const std::function<std::function<void()>(int version)>& save, const std::function<int()>& held,
                  int runs, int lastSteps = 0);

// The step of run `run` (0-based) of `runs`, spread evenly over 1 … steps.
inline int Spread(int run, int runs, int steps)
{
    return 1 + int((long long)run * (steps - 1) / (runs > 1 ? runs - 1 : 1));
}

} // namespace KillPoint
