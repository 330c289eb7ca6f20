// Saves killed at random moments, as a crash or a power cut would stop
// them: a child process saves the vault file and the audit log in a loop and
// tells each acknowledged save through a pipe; the parent kills it with
// SIGKILL and looks at the folder. Bounded by a count and a few seconds.
#ifndef _WIN32

#include <gtest/gtest.h>
#include <poll.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <csignal>
#include <iostream>
#include <random>
#include <thread>

#include "files/audit_file.hpp"
#include "files/sample_files.hpp"
#include "files/vault_file_store.hpp"
#include "support/test_support.hpp"

namespace zuna::desktop {
namespace {

using std::filesystem::path;

constexpr int kMostKills = 400;
constexpr auto kMostTime = std::chrono::seconds(3);

// One acknowledged save: 'v' with the vault file's revision, 'a' with the
// number of the audit log's last event.
struct Acknowledged {
  char file;
  std::uint64_t number;
};

std::uint64_t last_event_number(const AuditLog& log) {
  return log.empty() ? 0 : std::stoull(log[log.size() - 1].target);
}

// Goes on from what the folder holds, as a program started again would.
[[noreturn]] void save_until_killed(const path& vault, const path& audit, int acknowledgements) {
  FileSystem& files = system_file_system();
  const testing::SteppingClock clock;
  auto current = read_vault_file(files, vault);
  std::uint64_t revision = current ? current->revision : 0;
  AuditLog log = load_audit_log(files, audit, clock).log;
  std::uint64_t event = last_event_number(log);
  for (;;) {
    const auto tell = [&](char file, std::uint64_t number) {
      const Acknowledged ack{file, number};
      if (::write(acknowledgements, &ack, sizeof ack) != static_cast<ssize_t>(sizeof ack)) ::_exit(2);
    };
    if (write_vault_file(files, vault, testing::sample_vault_file(++revision, 3000))) tell('v', revision);
    log.append(AuditEvent{clock.unix, "ayşe", "update", std::to_string(++event)});
    if (write_audit_log(files, audit, log)) tell('a', event);
  }
}

// What the folder must hold after a kill: the newest acknowledged version,
// or the save after it that landed before the kill.
void expect_kept(std::uint64_t on_disk, std::uint64_t newest_known, const char* what) {
  EXPECT_TRUE(on_disk == newest_known || on_disk == newest_known + 1)
      << what << ": " << on_disk << " on disk, " << newest_known << " known";
}

TEST(RandomKills, NeverLoseTheNewestVersionAndTheOneBefore) {
  testing::TempFolder folder;
  const path vault = folder / "zuna.json", previous_vault = folder / "zuna.json.bak";
  const path audit = folder / "audit.jsonl";
  const std::uint32_t seed = std::random_device()();
  SCOPED_TRACE("seed " + std::to_string(seed));
  std::mt19937 random(seed);
  std::uniform_int_distribution<int> delay_us(0, 12000);

  // The newest version each file is known to hold: acknowledged, or found
  // on disk after a kill.
  std::uint64_t known_revision = 0, known_event = 0;
  int kills = 0, acknowledged = 0;
  const auto deadline = std::chrono::steady_clock::now() + kMostTime;
  while (kills < kMostKills && std::chrono::steady_clock::now() < deadline && !HasFailure()) {
    int pipe_ends[2];
    ASSERT_EQ(::pipe(pipe_ends), 0);
    const pid_t child = ::fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
      ::close(pipe_ends[0]);
      save_until_killed(vault, audit, pipe_ends[1]);
    }
    ::close(pipe_ends[1]);
    // Every other child is killed only after its first acknowledged save, so
    // that the saves go on however slowly a loaded machine starts a child.
    Acknowledged ack{};
    pollfd readable{pipe_ends[0], POLLIN, 0};
    if (kills % 2 == 1 && ::poll(&readable, 1, 5000) == 1 &&
        ::read(pipe_ends[0], &ack, sizeof ack) == static_cast<ssize_t>(sizeof ack)) {
      ++acknowledged;
      (ack.file == 'v' ? known_revision : known_event) = ack.number;
    }
    std::this_thread::sleep_for(std::chrono::microseconds(delay_us(random)));
    ::kill(child, SIGKILL);
    int status = 0;
    while (::waitpid(child, &status, 0) < 0 && errno == EINTR) {
    }
    ASSERT_TRUE(WIFSIGNALED(status)) << "the saving child ended by itself";
    ++kills;

    while (::read(pipe_ends[0], &ack, sizeof ack) == static_cast<ssize_t>(sizeof ack)) {
      ++acknowledged;
      (ack.file == 'v' ? known_revision : known_event) = ack.number;
    }
    ::close(pipe_ends[0]);

    FileSystem& files = system_file_system();
    auto saved = read_vault_file(files, vault);
    if (known_revision > 0) {
      ASSERT_TRUE(saved) << "zuna.json lost: " << saved.error().message();
      expect_kept(saved->revision, known_revision, "zuna.json");
      if (saved->revision > 1) {
        auto kept = read_vault_file(files, previous_vault);
        ASSERT_TRUE(kept) << "zuna.json.bak lost after revision " << saved->revision;
        EXPECT_TRUE(kept->revision + 1 == saved->revision || kept->revision == saved->revision);
      }
    }
    if (saved) known_revision = saved->revision;

    const testing::SteppingClock clock;
    LoadedAuditLog log = load_audit_log(files, audit, clock);
    EXPECT_FALSE(log.message) << *log.message;
    if (known_event > 0) expect_kept(last_event_number(log.log), known_event, "audit.jsonl");
    known_event = last_event_number(log.log);
  }
  std::cout << kills << " kills, " << acknowledged << " acknowledged saves, revision " << known_revision
            << ", event " << known_event << "\n";
  // The saves went on between the kills, on a busy machine too.
  EXPECT_GE(kills, 20);
  EXPECT_GE(acknowledged, 10);
}

}  // namespace
}  // namespace zuna::desktop

#endif
