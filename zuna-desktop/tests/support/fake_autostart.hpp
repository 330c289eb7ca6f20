#pragma once
// A start-up entry in memory that counts its reads and fails on demand.

#include <optional>

#include "platform/autostart.hpp"

namespace zuna::desktop::testing {

struct FakeAutostart final : Autostart {
  std::optional<std::filesystem::path> entry;  // the program it starts
  std::optional<AutostartFailure> failure;     // of the next enable or disable
  int reads = 0;

  bool enabled_for(const std::filesystem::path& program) override {
    ++reads;
    return entry == program;
  }
  AutostartStatus enable(const std::filesystem::path& program) override {
    if (failure) return std::unexpected(*failure);
    entry = program;
    return {};
  }
  AutostartStatus disable() override {
    if (failure) return std::unexpected(*failure);
    entry.reset();
    return {};
  }
};

}  // namespace zuna::desktop::testing
