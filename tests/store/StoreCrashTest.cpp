// A writer killed mid-stream must lose nothing it had been told was saved.
#include "store/StoreFixture.h"

#include <csignal>
#include <sys/types.h>
#include <sys/wait.h>
#include <unistd.h>

namespace ct::testing {
namespace {

std::string NumberKey(int i) { return "n/" + std::to_string(i); }
std::string TextKey(int i) { return "t/" + std::to_string(i); }
std::string TextValue(int i) { return "entry " + std::to_string(i) + " ✓"; }

// Writes the numbered stream until killed; after each step has returned, tells
// the parent its number. Never returns.
[[noreturn]] void RunWriter(const std::string& path, int ackFd) {
    Log::SetEcho(false);
    std::unique_ptr<Store> store = Store::Open(path);
    if (!store) _exit(2);
    for (int i = 0;; ++i) {
        store->WriteInt(NumberKey(i), i);
        store->WriteText(TextKey(i), TextValue(i));
        store->WriteInt("last", i);
        if (write(ackFd, &i, sizeof i) != ssize_t(sizeof i)) _exit(3);
    }
}

// Reads one acknowledgement; false at end of stream.
bool ReadAck(int fd, int& ack) {
    size_t got = 0;
    char* bytes = reinterpret_cast<char*>(&ack);
    while (got < sizeof ack) {
        ssize_t n = read(fd, bytes + got, sizeof ack - got);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) return false;
        got += size_t(n);
    }
    return true;
}

class StoreCrash : public StoreFixture, public ::testing::WithParamInterface<int> {};

TEST_P(StoreCrash, EveryAcknowledgedWriteSurvivesSigkill) {
    const int killAfter = GetParam();
    int fds[2];
    ASSERT_EQ(pipe(fds), 0);
    pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        close(fds[0]);
        RunWriter(path, fds[1]);
    }
    close(fds[1]);

    int acked = -1, ack = 0;
    while (acked + 1 < killAfter && ReadAck(fds[0], ack)) acked = ack;
    kill(child, SIGKILL);
    // Acks already in the pipe were sent after their writes returned: they count too.
    while (ReadAck(fds[0], ack)) acked = ack;
    close(fds[0]);
    int status = 0;
    ASSERT_EQ(waitpid(child, &status, 0), child);
    ASSERT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL)
        << "the writer ended on its own (status " << status << ") after " << acked + 1 << " steps";
    ASSERT_GE(acked + 1, killAfter);

    Log::TakeCaptured();
    auto store = OpenStore();
    ASSERT_TRUE(store);
    EXPECT_FALSE(Log::CapturedContains("unreadable"));
    for (int i = 0; i <= acked; ++i) {
        ASSERT_EQ(store->ReadInt(NumberKey(i)), i) << "acknowledged step " << i << " of " << acked << " lost";
        ASSERT_EQ(store->ReadText(TextKey(i)), TextValue(i)) << "acknowledged step " << i << " of " << acked;
    }
    // The step in flight may or may not have landed, but nothing past it can have.
    EXPECT_GE(store->ReadInt("last"), acked);
    EXPECT_LE(store->ReadInt("last"), acked + 1);
    EXPECT_FALSE(store->Has(NumberKey(acked + 2)));
}

// Killed at the first write, early on, and after the log has been folded back
// into the file at least once (about one log page per write).
INSTANTIATE_TEST_SUITE_P(KillPoints, StoreCrash, ::testing::Values(1, 50, 400));

} // namespace
} // namespace ct::testing
