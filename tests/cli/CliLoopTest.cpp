// The command line's event loop keeps its deadlines when work never stops coming: the waits
// of the commands over MIDI are bounded whatever the machine's speed.
#include <gtest/gtest.h>

#include <functional>

#include "cli/CliLoop.h"

namespace patchora::cli {
namespace {

TEST(CliLoop, RunUntilEndsAtItsDeadlineWhileWorkKeepsComing) {
  const Micros span{20'000};
  for (const bool timers : {false, true}) {
    SCOPED_TRACE(timers ? "a timer that is always due" : "posted work that posts more");
    CliLoop loop;
    int runs = 0;
    std::function<void()> repost = [&] {
      ++runs;
      loop.Post(repost);
    };
    if (timers) {
      loop.StartTimer(Micros{1}, [&] { ++runs; });
    } else {
      loop.Post(repost);
    }
    const Micros end = loop.Now() + span;
    EXPECT_FALSE(loop.RunUntil([] { return false; }, [end] { return end; }));
    EXPECT_GE(loop.Now(), end);
    EXPECT_GT(runs, 1);
  }
}

}  // namespace
}  // namespace patchora::cli
