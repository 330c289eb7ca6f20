#pragma once
// The files the program keeps for itself, which no export may replace.

#include <filesystem>

namespace zuna::desktop {

// Whether the two paths name one file: the same existing file, or the same
// place once made absolute with their existing parts resolved, as the
// system compares names.
bool paths_name_same_file(const std::filesystem::path& a, const std::filesystem::path& b);

// The vault file, its ".bak" and ".tmp", `audit.jsonl` and `bridge.json`.
bool is_program_file(const std::filesystem::path& target, const std::filesystem::path& vault_path,
                     const std::filesystem::path& data_folder);

}  // namespace zuna::desktop
