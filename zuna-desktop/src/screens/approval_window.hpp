#pragma once
// The approval window of a browser fill request: drawn over the pages while
// a request is pending, its decision carried out right after.

#include <optional>
#include <string_view>
#include <vector>

#include "app/approval_actions.hpp"
#include "app/pending_approval.hpp"
#include "zuna/records.hpp"

namespace zuna::desktop {

struct App;

inline constexpr const char* kApprovalWindowTitle = "GİB doldurma isteği — onaylayın";

// Nothing while no request is pending.
void draw_approval_window(App& app);

void approval_window_body(std::string_view hint, const std::vector<PublicEntry>& entries, PendingApproval& pending,
                          std::int64_t seconds_left, std::optional<ApprovalDecision>& decision);
void approval_match_row(const PickCandidate& candidate, std::optional<ApprovalDecision>& decision);

}  // namespace zuna::desktop
