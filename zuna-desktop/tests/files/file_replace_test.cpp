#include <gtest/gtest.h>

#include <algorithm>
#include <functional>

#include "files/audit_file.hpp"
#include "files/sample_files.hpp"
#include "files/vault_file_store.hpp"
#include "support/test_support.hpp"

namespace zuna::desktop {
namespace {

using std::filesystem::path;
using testing::FaultyFileSystem;
using testing::read_bytes;
using testing::save_stopped_after;
using testing::TempFolder;
using testing::write_bytes;

// A file written by replacing it, kept with its previous version: version n
// of its text, and the save that writes it.
struct Writer {
  std::string name;
  std::function<std::string(int)> text;
  std::function<bool(FileSystem&, const path&, int)> save;
};

const Writer kWriters[] = {
    {"zuna.json", [](int n) { return serialize_vault_file(testing::sample_vault_file(n)); },
     [](FileSystem& files, const path& target, int n) {
       return write_vault_file(files, target, testing::sample_vault_file(n)).has_value();
     }},
    {"audit.jsonl", [](int n) { return audit_log_to_jsonl(testing::sample_audit_log(n)); },
     [](FileSystem& files, const path& target, int n) {
       return write_audit_log(files, target, testing::sample_audit_log(n)).has_value();
     }},
};

// What a folder holds before the save of version 3: version 1 as the
// previous file, version 2 as the file, each or both absent.
struct Before {
  bool older, old;
};
const Before kBefore[] = {{true, true}, {false, true}, {true, false}, {false, false}};

// One folder with the files of one writer, set up as `before`.
struct Scene {
  const Writer& writer;
  TempFolder folder;
  path target = folder / writer.name;
  path temporary = path(target) += ".tmp";
  path previous = path(target) += ".bak";
  path second_name = path(previous) += ".tmp";
  std::optional<std::string> older, old;
  std::string fresh = writer.text(3);

  Scene(const Writer& w, Before before) : writer(w) {
    // Extensions replaced as the program derives them: "zuna.json.tmp".
    if (before.older) older = writer.text(1);
    if (before.old) old = writer.text(2);
    if (older) write_bytes(previous, *older);
    if (old) write_bytes(target, *old);
  }
  bool save(FileSystem& files) const { return writer.save(files, target, 3); }
  // The calls of an unhindered save from this state, in order.
  std::vector<std::string> calls() const {
    Scene copy(writer, {older.has_value(), old.has_value()});
    FaultyFileSystem faulty;
    EXPECT_TRUE(copy.save(faulty));
    return faulty.log;
  }

  // The file as the save left it, and beside it the version before: never
  // neither, and never a version older than that. A failed save leaves the
  // file as it was; a stopped one may have put the new one in place.
  enum class Outcome { Saved, Failed, Stopped };
  void expect_newest_or_one_before(Outcome outcome) const {
    const auto on_disk = read_bytes(target), kept = read_bytes(previous);
    if (outcome == Outcome::Saved || (outcome == Outcome::Stopped && on_disk == fresh)) {
      EXPECT_EQ(on_disk, fresh);
      EXPECT_EQ(kept, old ? old : older);
    } else {
      EXPECT_EQ(on_disk, old) << (old && !on_disk ? "the file's own name is missing" : "");
      EXPECT_TRUE(kept == older || (old && kept == old)) << "the previous version was lost";
    }
  }
};

TEST(FileReplace, EveryFailurePointKeepsTheNewestVersionOrTheOneBefore) {
  for (const Writer& writer : kWriters) {
    for (const Before before : kBefore) {
      const std::vector<std::string> calls = Scene(writer, before).calls();
      for (std::size_t k = 1; k <= calls.size(); ++k) {
        if (calls[k - 1] == "sync_folder") continue;
        SCOPED_TRACE(writer.name + (before.older ? " with" : " without") + " previous, " +
                     (before.old ? "present" : "absent") + "; failing call " + std::to_string(k) + ": " +
                     calls[k - 1]);
        Scene scene(writer, before);
        FaultyFileSystem faulty;
        faulty.fail_at = static_cast<int>(k);
        const bool saved = scene.save(faulty);
        // A failed removal of a leftover, a failed look at the file or a
        // failed link are made up for; the save goes on the safe way.
        scene.expect_newest_or_one_before(saved ? Scene::Outcome::Saved : Scene::Outcome::Failed);
        EXPECT_FALSE(read_bytes(scene.second_name));
        if (saved) {
          EXPECT_FALSE(read_bytes(scene.temporary));
        }
      }
    }
  }
}

// A crash right after each call of the save, as a kill of the process.
TEST(FileReplace, AStopAfterEveryCallKeepsTheNewestVersionOrTheOneBefore) {
  for (const Writer& writer : kWriters) {
    for (const Before before : kBefore) {
      const std::vector<std::string> calls = Scene(writer, before).calls();
      for (std::size_t k = 1;; ++k) {
        Scene scene(writer, before);
        const bool stopped = save_stopped_after(static_cast<int>(k), [&](FileSystem& files) { scene.save(files); });
        if (!stopped) {
          EXPECT_EQ(k, calls.size() + 1 - std::ranges::count(calls, "sync_folder")) << "the save did not stop";
          break;
        }
        SCOPED_TRACE(writer.name + (before.older ? " with" : " without") + " previous, " +
                     (before.old ? "present" : "absent") + "; stopped after call " + std::to_string(k) + ": " +
                     calls[k - 1]);
        scene.expect_newest_or_one_before(Scene::Outcome::Stopped);
      }
    }
  }
}

TEST(FileReplace, AFailedWriteFlushOrCloseRemovesItsTemporaryFile) {
  for (const Writer& writer : kWriters) {
    const Scene model(writer, {true, true});
    const std::vector<std::string> calls = model.calls();
    const std::string temporary = model.temporary.filename().string();
    for (const std::string& call : {"write " + temporary, "sync " + temporary, "close " + temporary}) {
      SCOPED_TRACE(call);
      Scene scene(writer, {true, true});
      FaultyFileSystem faulty;
      faulty.fail_at = static_cast<int>(std::ranges::find(calls, call) - calls.begin()) + 1;
      ASSERT_LE(faulty.fail_at, static_cast<int>(calls.size()));
      EXPECT_FALSE(scene.save(faulty));
      EXPECT_FALSE(read_bytes(scene.temporary));
      EXPECT_EQ(read_bytes(scene.target), scene.old);
      EXPECT_EQ(read_bytes(scene.previous), scene.older);
    }
  }
}

TEST(FileReplace, AFilePlantedAsTheTemporaryFileIsNeverWrittenThrough) {
  for (const Writer& writer : kWriters) {
    for (const bool symbolic : {false, true}) {
#ifdef _WIN32
      if (symbolic) continue;  // needs a right a user rarely has
#endif
      SCOPED_TRACE(writer.name + (symbolic ? ": symbolic link" : ": hard link"));
      Scene scene(writer, {true, true});
      const path elsewhere = scene.folder / "elsewhere";
      write_bytes(elsewhere, "keep");
      if (symbolic) {
        std::filesystem::create_symlink(elsewhere, scene.temporary);
      } else {
        std::filesystem::create_hard_link(elsewhere, scene.temporary);
      }
      EXPECT_TRUE(scene.save(system_file_system()));
      EXPECT_EQ(read_bytes(elsewhere), "keep");
      scene.expect_newest_or_one_before(Scene::Outcome::Saved);
      EXPECT_FALSE(read_bytes(scene.temporary));
    }
  }
}

}  // namespace
}  // namespace zuna::desktop
