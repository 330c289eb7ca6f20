#pragma once
// The browser's fill requests on the GUI thread: taking them from the
// bridge, the checks of the one pending request, its refusal and the
// operator's decision. A password leaves only on the operator's "Doldur".

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "zuna/records.hpp"
#include "zuna/secret.hpp"

namespace zuna::desktop {

struct App;

// The answer could not be handed over: the browser stopped waiting.
inline constexpr std::string_view kRequestExpiredText =
    "Tarayıcının isteği zaman aşımına uğradı — Chrome'da yeniden deneyin.";

// What the approval window reports for one frame, when anything.
struct ApprovalDecision {
  enum class Kind : std::uint8_t { Cancel, Fill };
  Kind kind = Kind::Cancel;
  std::string id;  // the entry to fill with

  static ApprovalDecision cancel() { return {}; }
  static ApprovalDecision fill(std::string_view id) { return {Kind::Fill, std::string(id)}; }
};

// Every request queued by the bridge, oldest first, refused at once or made
// the pending approval. Requests whose connection has gone are dropped.
void take_bridge_requests(App& app);
// The pending approval's time limit, the lock and a fallen role.
void check_pending_approval(App& app);
// Refuses the pending approval with the reason (the audit target).
void deny_bridge_request(App& app, std::string_view reason);
// The fill decision right after the approval window.
void decide_pending_approval(App& app, const std::optional<ApprovalDecision>& decision);

// Whole seconds until the pending approval's deadline, 0 once it passed.
std::int64_t approval_seconds_left(const App& app);

// "Eklentideki filtre: {}" with the hint made one line; the hint itself is
// kept as the bridge received it.
std::string approval_filter_line(std::string_view hint);

struct PickCandidate {
  SecretString id;
  SecretString taxpayer_name;
  SecretString vkn;
};
// The search text trimmed and folded as the entries page's search folds it.
std::string pick_query(std::string_view search);
// The next entry from `position` on whose folded name or whose tax
// number contains the query (every entry for an empty query); `position`
// moves past it.
std::optional<PickCandidate> next_pick_candidate(const std::vector<PublicEntry>& entries, std::string_view query,
                                                 std::size_t& position);

}  // namespace zuna::desktop
