/*
 * Carries a browser request from the bridge's queue to a single answer, with
 * `app.intake.pending_approval` as the shared state between calls. A request is either refused on
 * arrival or parked there with a deadline; it then ends through the periodic check, a refusal or
 * the operator's choice. Each of these endings first takes the approval out of the App, which
 * frees the slot for the next request.
 */
#include "app/approval_actions.hpp"

#include <algorithm>
#include <utility>

#include "app/app.hpp"
#include "app/append_audit.hpp"
#include "app/entries_actions.hpp"
#include "app/idle_lock.hpp"
#include "app/search_folding.hpp"
#include "app/tray_actions.hpp"
#include "zuna/entries.hpp"
#include "zuna/text.hpp"

namespace zuna::desktop {
namespace {

using bridge::BridgeReply;

constexpr std::string_view kDenied = "Onaylanmadı.";
constexpr std::string_view kRoleFellText =
    "Yetkiniz değişti (şifre görme hakkı gitti) — doldurma iptal edildi, yetkili hesapla yeniden deneyin.";

// A connection that has gone takes no answer; the GUI goes on as if it had.
void answer(bridge::ReplySender& reply, std::string_view error) {
  (void)std::move(reply).send(BridgeReply::error(error));
}

// The checks run in the order lock, role, busy, and the first that applies gives the answer. A
// request that meets a busy slot is refused without an audit event and leaves the waiting one
// untouched.
void take_request(App& app, bridge::BridgeRequest request) {
  if (!app.role) {
    answer(request.reply, "Zuna kilitli — önce Zarvel'nda kilidi açın.");
    append_audit(app, "bridge-deny", "zuna-kilitli");
    app.info_text =
        "Chrome'dan doldurma isteği geldi ama zuna KİLİTLİ — kilidini açın, sonra Chrome'da yeniden deneyin.";
    show_window(app);
    return;
  }
  if (*app.role == Role::Viewer) {
    append_audit(app, "bridge-deny", "rol-yetersiz");
    answer(request.reply, "Bu rol şifreleri göremez.");
    return;
  }
  if (app.intake.pending_approval) {
    answer(request.reply, "Zaten bekleyen bir onay var — önce onu sonuçlandırın.");
    return;
  }
  // Must stay ahead of the assignment below, which moves the hint away. An empty hint is recorded
  // as "genel".
  append_audit(app, "bridge-req", request.hint.empty() ? std::string_view("genel") : std::string_view(request.hint));
  // The deadline is on the monotonic clock, so setting the system time neither shortens nor
  // extends it.
  app.intake.pending_approval = PendingApproval{
      .reply = std::move(request.reply),
      .hint = std::move(request.hint),
      .search = {},
      .deadline = app.services.clock->monotonic() + kApprovalTimeLimit,
  };
  app.info_text = "GİB doldurma isteği geldi — onay penceresinden seçin.";
  show_window(app);
}

// Takes the pending approval out of the App.
PendingApproval take_pending(App& app) {
  // The caller must have checked that an approval is present. Moving from an optional leaves it
  // engaged, so without the reset the slot would still count as busy.
  PendingApproval pending = std::move(*app.intake.pending_approval);
  app.intake.pending_approval.reset();
  return pending;
}

void fill_from_entry(App& app, PendingApproval& pending, std::string_view id) {
  const PublicEntry* entry = find_listed_entry(app, id);
  if (!entry) {
    answer(pending.reply, "Kayıt bulunamadı.");
    return;
  }
  const std::string target = "kayıt:" + std::string(entry->vkn.view());
  // A missing vault is turned into the same error type as a failed reveal, so one branch below
  // handles both.
  auto revealed = app.vault ? reveal_password(*app.vault, id) : std::unexpected(VaultError::locked());
  if (!revealed) {
    // The role only picks the wording here; the browser and the error line get the same text.
    const std::string text = app.role == Role::Viewer
                                 ? "Bu rol şifreleri göremez — yetkili bir hesapla giriş yapıp yeniden deneyin."
                                 : "Şifre çözülemedi — zuna kilitlenmiş olabilir; kilidi açıp yeniden deneyin.";
    answer(pending.reply, text);
    app.error_text = "Köprü onayı: " + text;
    return;
  }
  bridge::FillAnswer fill{
      .password = std::move(*revealed),
      .taxpayer_name = std::string(entry->taxpayer_name.view()),
      .username = std::string(entry->userid.view()),
      .vkn = std::string(entry->vkn.view()),
  };
  // An answer that comes back was not delivered: it is wiped as it goes,
  // and no fill is recorded.
  if (!std::move(pending.reply).send(BridgeReply::fill(std::move(fill)))) {
    app.error_text = kRequestExpiredText;
    return;
  }
  append_audit(app, "bridge-fill", target);
  app.info_text = "GİB doldurma onaylandı — " + target + ".";
}

}  // namespace

void take_bridge_requests(App& app) {
  // Drains the whole queue in one call. With an admin signed in, nothing pending and three live
  // requests queued, the first becomes the pending approval and the other two are told that one is
  // already waiting.
  while (auto request = app.intake.bridge_requests.try_receive()) {
    if (request->reply.connection_gone()) continue;
    take_request(app, std::move(*request));
  }
}

void check_pending_approval(App& app) {
  if (!app.intake.pending_approval) return;
  const auto now = app.services.clock->monotonic();
  // The deadline itself already counts as expired. It is tested first, so a request that is both
  // late and locked out is recorded as a timeout.
  if (now >= app.intake.pending_approval->deadline) {
    deny_bridge_request(app, "onay-zaman-aşımı");
  } else if (!app.vault || vault_idle(*app.vault, now) || !app.role) {
    deny_bridge_request(app, "kilitlenme");
  } else if (*app.role == Role::Viewer) {
    deny_bridge_request(app, "rol-düştü");
  }
}

void deny_bridge_request(App& app, std::string_view reason) {
  if (!app.intake.pending_approval) return;
  PendingApproval pending = take_pending(app);
  // The reason is compared as text, so "rol-düştü" must match what check_pending_approval passes,
  // or the browser gets the general refusal.
  answer(pending.reply, reason == "rol-düştü" ? kRoleFellText : kDenied);
  append_audit(app, "bridge-deny", reason);
  app.info_text = "GİB doldurma isteği reddedildi (" + std::string(reason) + ").";
}

void decide_pending_approval(App& app, const std::optional<ApprovalDecision>& decision) {
  if (!decision || !app.intake.pending_approval) return;
  if (decision->kind == ApprovalDecision::Kind::Cancel) {
    deny_bridge_request(app, "kullanıcı-vazgeçti");
    return;
  }
  // Taken out before the connection is tested, so a request whose browser has gone does not keep
  // blocking the slot.
  PendingApproval pending = take_pending(app);
  // The browser stopped waiting: nothing is revealed for it.
  if (pending.reply.connection_gone()) {
    app.error_text = kRequestExpiredText;
    return;
  }
  fill_from_entry(app, pending, decision->id);
}

std::int64_t approval_seconds_left(const App& app) {
  if (!app.intake.pending_approval) return 0;
  const auto left = app.intake.pending_approval->deadline - app.services.clock->monotonic();
  // The cast drops fractions: 1.9 s left gives 1 and 0.4 s gives 0. A deadline 3 s in the past
  // gives -3, which is raised to 0.
  return std::max<std::int64_t>(0, std::chrono::duration_cast<std::chrono::seconds>(left).count());
}

std::string approval_filter_line(std::string_view hint) { return "Eklentideki filtre: " + one_line_text(hint); }

std::string pick_query(std::string_view search) { return search_query(search); }

// The caller keeps `position` between calls, starting at 0, until none is returned. If the first
// match is at index 2, the call returns it with `position` at 3, where the next call resumes. The
// query must come from pick_query, since it is compared with folded names as it stands.
std::optional<PickCandidate> next_pick_candidate(const std::vector<PublicEntry>& entries, std::string_view query,
                                                 std::size_t& position) {
  std::string name;
  while (position < entries.size()) {
    const PublicEntry& entry = entries[position++];
    // The tax number is tried first, so a name is folded only when that fails.
    bool match = query.empty() || entry.vkn.view().find(query) != std::string_view::npos;
    if (!match) {
      // The buffer is reused across entries and the folding appends to it; uncleared, an earlier
      // entry's name would match for this one.
      name.clear();
      append_search_folded(name, entry.taxpayer_name.view());
      match = name.find(query) != std::string::npos;
    }
    if (match) return PickCandidate{entry.id, entry.taxpayer_name, entry.vkn};
  }
  return std::nullopt;
}

}  // namespace zuna::desktop
