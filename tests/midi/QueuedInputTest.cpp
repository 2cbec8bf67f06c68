/*
 * Tests an InputQueue that takes raw bytes from a backend, keeps the parsed messages until the
 * consumer takes them, and announces arrivals by posting calls through a QueuedCalls poster.
 * Because every posted call waits in the list, an arrival handler runs only when the test calls
 * RunAll or WaitAndRunOne, as an event loop would. The tests cover the status filter, suspended
 * delivery, a queue destroyed with its call still posted, and ten thousand messages pushed from
 * another thread while the consumer drains them.
 */
#include <gtest/gtest.h>

#include <atomic>
#include <thread>
#include <vector>

#include "midi/InputQueue.h"
#include "midi/QueuedCalls.h"

namespace patchora {
namespace {

using testing_support::QueuedCalls;

const ByteString kNoteOn{0x90, 0x3C, 0x64};
const ByteString kIdentity{0xF0, 0x7E, 0x7F, 0x06, 0x01, 0xF7};

class QueuedInput : public testing::Test {
 protected:
  QueuedInput() {
    // The handler only counts; the tests read m_arrivals after running posted calls to see how
    // many notifications reached the consumer's thread.
    m_queue.SetArrivalHandler([this] { ++m_arrivals; });
  }
  QueuedCalls m_posted;
  // Declared after m_posted, so the QueuedCalls behind the poster already exists when the queue is
  // built, since members are initialised in declaration order.
  InputQueue m_queue{m_posted.Poster()};
  int m_arrivals = 0;
};

TEST_F(QueuedInput, ArrivalRunsOnlyOnTheConsumersThread) {
  m_queue.ReceiveBytes(kNoteOn);
  EXPECT_EQ(m_arrivals, 0) << "the handler ran inside the backend's call";
  m_posted.RunAll();
  EXPECT_EQ(m_arrivals, 1);
  ASSERT_EQ(m_queue.PendingCount(), 1u);
  EXPECT_EQ(m_queue.TakeMessage()->data1, 0x3C);
  // Taking removes the message, so a second take from a one-message queue gives an empty optional.
  EXPECT_FALSE(m_queue.TakeMessage().has_value());
}

TEST_F(QueuedInput, FilterDropsFlaggedChannelMessagesButNeverSysex) {
  // The SysEx input's filter: everything flagged except control changes and notes.
  StatusFilter filter;
  filter.fill(true);
  // Every status starts flagged, then 0x90 to 0xBF are cleared except 0xA0 to 0xAF: 0xB3 and 0x90
  // pass, while 0x80, 0xA0 and 0xF8 stay flagged and are dropped.
  for (int status = 0x90; status <= 0xBF; ++status) {
    filter[static_cast<std::size_t>(status)] = status >= 0xA0 && status < 0xB0;
  }
  m_queue.SetFilter(filter);
  m_queue.ReceiveBytes(ByteString{0x80, 0x3C, 0x00});  // note off: dropped
  m_queue.ReceiveBytes(ByteString{0xA0, 0x3C, 0x10});  // aftertouch: dropped
  m_queue.ReceiveBytes(ByteString{0xF8});              // clock: dropped
  // Status 0xF0 is flagged by fill, yet this message is expected through because SysEx is never
  // filtered.
  m_queue.ReceiveBytes(kIdentity);
  m_queue.ReceiveBytes(ByteString{0xB3, 0x07, 0x64});
  m_queue.ReceiveBytes(kNoteOn);

  std::vector<std::uint8_t> statuses;
  while (auto message = m_queue.TakeMessage()) {
    statuses.push_back(message->status);
  }
  EXPECT_EQ(statuses, (std::vector<std::uint8_t>{0xF0, 0xB3, 0x90}));
}

TEST_F(QueuedInput, SuspendedDeliveryKeepsMessagesAndNotifiesOnResume) {
  m_queue.SetDeliveryEnabled(false);
  m_queue.ReceiveBytes(kIdentity);
  m_queue.ReceiveBytes(kNoteOn);
  m_posted.RunAll();
  EXPECT_EQ(m_arrivals, 0);
  EXPECT_EQ(m_queue.PendingCount(), 2u);

  m_queue.SetDeliveryEnabled(true);
  m_posted.RunAll();
  // Two messages queued while suspended bring one notification on resume, not one per message.
  EXPECT_EQ(m_arrivals, 1);
  EXPECT_EQ(m_queue.TakeMessage()->sysex, kIdentity);
  EXPECT_EQ(m_queue.TakeMessage()->status, 0x90);
}

TEST_F(QueuedInput, ResumeWithNothingQueuedDoesNotNotify) {
  m_queue.SetDeliveryEnabled(false);
  m_queue.SetDeliveryEnabled(true);
  m_posted.RunAll();
  EXPECT_EQ(m_arrivals, 0);
}

TEST_F(QueuedInput, NewArrivalAfterHandlerRanNotifiesAgain) {
  m_queue.ReceiveBytes(kNoteOn);
  m_posted.RunAll();
  m_queue.TakeMessage();
  m_queue.ReceiveBytes(kIdentity);
  m_posted.RunAll();
  // Once the handler has run and the message was taken, a new arrival posts a fresh notification.
  EXPECT_EQ(m_arrivals, 2);
}

TEST(QueuedInputLifetime, ArrivalPostedBeforeTheQueueWentIsHarmless) {
  QueuedCalls posted;
  int arrivals = 0;
  {
    InputQueue queue(posted.Poster());
    queue.SetArrivalHandler([&] { ++arrivals; });
    queue.ReceiveBytes(kNoteOn);
  }
  // The call posted before the queue went still runs once, but it must not reach the destroyed
  // queue's handler.
  EXPECT_EQ(posted.RunAll(), 1);
  EXPECT_EQ(arrivals, 0);
}

TEST(QueuedInputStress, TenThousandMessagesFromAnotherThreadArriveOnceInOrder) {
  constexpr int kMessages = 10000;
  QueuedCalls posted;
  InputQueue queue(posted.Poster());
  std::vector<int> received;
  received.reserve(kMessages);
  // Every third message is a SysEx message handed over in two fragments.
  queue.SetArrivalHandler([&] {
    while (auto message = queue.TakeMessage()) {
      if (message->status == 0xF0) {
        // Rebuilds i from its two 7-bit halves, as sent below: i = 300 gives high 2 and low 44,
        // and 2 << 7 | 44 = 300.
        received.push_back(message->sysex[2] << 7 | message->sysex[3]);
      } else {
        received.push_back(message->data1 << 7 | message->data2);
      }
    }
  });

  std::atomic<bool> done{false};
  std::thread backend([&] {
    for (int i = 0; i < kMessages; ++i) {
      const auto high = static_cast<std::uint8_t>(i >> 7);
      const auto low = static_cast<std::uint8_t>(i & 0x7F);
      if (i % 3 == 0) {
        queue.ReceiveBytes(ByteString{0xF0, 0x7D, high});
        // The second fragment completes the SysEx message, so the queue must join fragments before
        // queueing it.
        queue.ReceiveBytes(ByteString{low, 0xF7});
      } else {
        queue.ReceiveBytes(ByteString{0x90, high, low});
      }
    }
    done = true;
    // Without this wake, a WaitAndRunOne blocked on an empty list would never recheck done and
    // never return.
    posted.Wake();
  });
  // Consume while the backend thread is still queueing, then take what is left.
  while (posted.WaitAndRunOne([&] { return done.load(); })) {
  }
  backend.join();
  // Runs calls posted between the last wait and the join.
  posted.RunAll();

  ASSERT_EQ(received.size(), static_cast<std::size_t>(kMessages));
  for (int i = 0; i < kMessages; ++i) {
    // Each index exactly once and in order shows no message was lost, duplicated or reordered
    // across threads.
    ASSERT_EQ(received[static_cast<std::size_t>(i)], i) << "at position " << i;
  }
  EXPECT_EQ(queue.PendingCount(), 0u);
}

}  // namespace
}  // namespace patchora
