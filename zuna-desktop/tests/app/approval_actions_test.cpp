/*
 * Drives the approval flow for password requests that come from a browser. A test sends a
 * BridgeRequest down a channel, take_bridge_requests makes it the pending approval or refuses it,
 * and check_pending_approval or decide_pending_approval settles it later. The fixture keeps the
 * sending end and app.intake the receiving end, so the exchange runs in the test's own thread, on
 * a clock the tests move by hand. Cases compare the reply JSON with the audit events, texts and
 * window commands left behind. Two tests at the end stand apart: one starts the real bridge and
 * looks for its file, the other checks the search for entries to pick.
 */
#include <gtest/gtest.h>

#include "app/app.hpp"
#include "app/approval_actions.hpp"
#include "app/idle_lock.hpp"
#include "platform/process.hpp"
#include "support/app_fixture.hpp"
#include "support/fake_window.hpp"
#include "zuna/entries.hpp"

namespace zuna::desktop {
namespace {

using bridge::BridgeRequest;
using testing::AppTest;
using bridge::ReplyReceiver;
using Commands = std::vector<std::string>;

// A signed-in App whose bridge is a channel the test sends picks on; each
// pick's answer is read back as the bytes the connection would write.
struct ApprovalTest : testing::SignedIn {
  // SetUp lends the app a pointer to this window. The commands it collects are compared as text,
  // such as "show 300 200".
  testing::FakeWindow window;
  // Held for the whole test, so that the channel stays connected while the app has the receiving
  // end.
  bridge::RequestSender requests;

  void SetUp() override {
    SignedIn::SetUp();
    // Tests compare info_text with whole strings, so whatever the sign-in left there has to go
    // first.
    app.info_text.clear();
    app.services.window = &window;
    auto [sender, receiver] = bridge::make_channel<BridgeRequest>();
    requests = std::move(sender);
    app.intake.bridge_requests = std::move(receiver);
  }
  // Plays the connection's part: the reply sender travels inside the request and the caller keeps
  // the receiver. Destroying that receiver is how a test stages a browser that gave up, so a
  // caller must hold on to it for as long as the request is to count.
  ReplyReceiver pick(std::string hint) {
    auto [reply, answer] = bridge::make_reply_channel();
    EXPECT_TRUE(requests.send(BridgeRequest{std::move(reply), std::move(hint)}));
    // A structured binding is not moved implicitly on return, so the move has to be written out.
    return std::move(answer);
  }
  // Does not wait for a reply. A request still unanswered gives "(none)", which lets a test assert
  // that nothing has been sent yet.
  static std::string answer_of(ReplyReceiver& answer) {
    auto reply = answer.try_receive();
    return reply ? std::string(bridge::reply_json(*reply).view()) : "(none)";
  }
  // The whole log in order, so that one comparison catches missing, extra and misplaced events
  // alike.
  std::vector<AuditEvent> events() const { return {app.audit_log.begin(), app.audit_log.end()}; }
  // Stamped with clock.unix at the time of the call. Tests that move just clock.mono, as the
  // deadline cases do, can therefore build the expected event afterwards.
  AuditEvent event(std::string action, std::string target) const {
    return AuditEvent{clock.unix, "Ayşe", std::move(action), std::move(target)};
  }
  // Signed in afresh as the "yönetici" for the next case of a table.
  void sign_in_again() {
    // A case may have destroyed the vault or its session, so a fresh one takes its place. It must
    // be tied to the fixture's clock again, with its last activity set to that clock's present,
    // for the idle limit to count from this moment.
    app.vault = testing::unlocked_vault();
    app.vault->clock = &clock;
    app.vault->last_activity = clock.mono;
    app.role = Role::Admin;
  }
  // A pick taken in as the pending approval.
  ReplyReceiver pending(std::string hint = "örnek") {
    ReplyReceiver answer = pick(std::move(hint));
    take_bridge_requests(app);
    // Fails when another approval is still pending or the role may not see passwords, since either
    // gets the pick refused at once.
    EXPECT_TRUE(app.intake.pending_approval);
    // Taking the pick in leaves an event, an info text and window commands. They are dropped so
    // that a test sees just what its own step adds.
    app.audit_log = AuditLog{};
    app.info_text.clear();
    window.commands.clear();
    return answer;
  }
};

TEST_F(ApprovalTest, APickBecomesThePendingApprovalAndBringsTheWindowBack) {
  // A set hidden_pos means the window is hidden and keeps the place to bring it back to, which
  // returns in the "show 300 200" command below.
  app.presence.hidden_pos = WindowPosition{300.0f, 200.0f};
  ReplyReceiver answer = pick("örnek");
  take_bridge_requests(app);
  ASSERT_TRUE(app.intake.pending_approval);
  EXPECT_EQ(app.intake.pending_approval->hint, "örnek");
  EXPECT_EQ(app.intake.pending_approval->search, "");
  // The 60 seconds are measured on clock.mono, so a change of the wall clock neither shortens nor
  // stretches them.
  EXPECT_EQ(app.intake.pending_approval->deadline, clock.mono + std::chrono::seconds(60));
  EXPECT_EQ(events(), std::vector<AuditEvent>{event("bridge-req", "örnek")});
  EXPECT_EQ(app.info_text, "GİB doldurma isteği geldi — onay penceresinden seçin.");
  EXPECT_EQ(window.commands, (Commands{"show 300 200", "focus", "attention", "repaint"}));
  // No reply yet: the connection goes on waiting until the approval is decided or refused.
  EXPECT_EQ(answer_of(answer), "(none)");
}

// These picks are answered before the operator gets a choice. The locked case alone brings the
// window back and leaves an info text. A viewer's pick is answered and recorded without either,
// and a second pick is answered without even an event while the first stays pending.
TEST_F(ApprovalTest, RequestsRefusedAtOnce) {
  struct Case {
    const char* name;
    // Empty stands for nobody signed in. The loop empties the operator's name along with it, and
    // the event then carries "bilinmiyor".
    std::optional<Role> role;
    bool already_pending;
    std::string hint;
    std::string answer;
    std::vector<AuditEvent> events;
    std::string info;
    bool shown;
  };
  const std::string locked_info =
      "Chrome'dan doldurma isteği geldi ama zuna KİLİTLİ — kilidini açın, sonra Chrome'da yeniden deneyin.";
  const Case cases[] = {
      {"locked", std::nullopt, false, "x", R"({"error":"Zuna kilitli — önce Zarvel'nda kilidi açın."})",
       {AuditEvent{clock.unix, "bilinmiyor", "bridge-deny", "zuna-kilitli"}}, locked_info, true},
      {"asistan", Role::Viewer, false, "x", R"({"error":"Bu rol şifreleri göremez."})",
       {AuditEvent{clock.unix, "Ayşe", "bridge-deny", "rol-yetersiz"}}, "", false},
      {"second", Role::Editor, true, "x", R"({"error":"Zaten bekleyen bir onay var — önce onu sonuçlandırın."})",
       {}, "", false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    app.role = c.role;
    app.operator_name = c.role ? "Ayşe" : "";
    app.intake.pending_approval.reset();
    std::optional<ReplyReceiver> first;
    if (c.already_pending) first = pending();
    app.audit_log = AuditLog{};
    app.info_text.clear();
    window.commands.clear();
    // Set only now, because taking in the first pick of the "second" case would have brought the
    // window back and emptied it.
    app.presence.hidden_pos = WindowPosition{300.0f, 200.0f};
    ReplyReceiver answer = pick(c.hint);
    take_bridge_requests(app);
    EXPECT_EQ(answer_of(answer), c.answer);
    EXPECT_EQ(events(), c.events);
    EXPECT_EQ(app.info_text, c.info);
    // An emptied hidden_pos is the sign that the window came back.
    EXPECT_EQ(!app.presence.hidden_pos, c.shown);
    EXPECT_EQ(app.intake.pending_approval.has_value(), c.already_pending);
  }
}

// One call drains the channel in the order of sending: the first pick becomes the approval, and
// the second meets it and is refused. The approval keeps the empty hint as it is, while the event
// records it as "genel".
TEST_F(ApprovalTest, TwoPicksInOneFrameAndOneWithoutAHint) {
  ReplyReceiver first = pick("");
  ReplyReceiver second = pick("ikinci");
  take_bridge_requests(app);
  ASSERT_TRUE(app.intake.pending_approval);
  EXPECT_EQ(app.intake.pending_approval->hint, "");
  EXPECT_EQ(events(), std::vector<AuditEvent>{event("bridge-req", "genel")});
  EXPECT_EQ(answer_of(first), "(none)");
  EXPECT_EQ(answer_of(second), R"({"error":"Zaten bekleyen bir onay var — önce onu sonuçlandırın."})");
}

TEST_F(ApprovalTest, ARequestWhoseConnectionHasGoneIsDroppedUnseen) {
  {
    // The receiver dies at the end of this block, which has to come before take_bridge_requests
    // for the request to count as abandoned.
    ReplyReceiver gone = pick("örnek");
  }
  take_bridge_requests(app);
  EXPECT_FALSE(app.intake.pending_approval);
  EXPECT_TRUE(app.audit_log.empty());
  EXPECT_TRUE(app.info_text.empty());
  EXPECT_TRUE(window.commands.empty());
}

// Ways in which a pending approval ends without the operator's decision. The exact reason goes to
// the audit log and the info text, while the browser gets the general "Onaylanmadı." except after
// a change of role, which has its own text.
TEST_F(ApprovalTest, PendingChecksRefuseOnTimeLockAndAFallenRole) {
  struct Case {
    const char* name;
    std::function<void(App&)> change;
    std::string reason;
    std::string answer;
  };
  // The deadline case adds 60 seconds to the 59 already gone, so 119 have passed. The idle case
  // puts the last activity exactly idle_timeout_ms back, so reaching the limit is enough. A
  // missing session, vault or role gives the same reason as a lock.
  const Case cases[] = {
      {"deadline", [&](App&) { clock.mono += std::chrono::seconds(60); }, "onay-zaman-aşımı",
       R"({"error":"Onaylanmadı."})"},
      {"session gone", [](App& a) { a.vault->session.reset(); }, "kilitlenme", R"({"error":"Onaylanmadı."})"},
      {"idle limit",
       [&](App& a) { a.vault->last_activity = clock.mono - std::chrono::milliseconds(a.vault->idle_timeout_ms); },
       "kilitlenme",
       R"({"error":"Onaylanmadı."})"},
      {"no vault", [](App& a) { a.vault.reset(); }, "kilitlenme", R"({"error":"Onaylanmadı."})"},
      {"signed out", [](App& a) { a.role.reset(); }, "kilitlenme", R"({"error":"Onaylanmadı."})"},
      {"role fell", [](App& a) { a.role = Role::Viewer; }, "rol-düştü",
       R"({"error":"Yetkiniz değişti (şifre görme hakkı gitti) — doldurma iptal edildi, yetkili hesapla yeniden deneyin."})"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    sign_in_again();
    ReplyReceiver answer = pending();
    // A moment before the deadline nothing happens.
    clock.mono += std::chrono::seconds(59);
    // Counts as fresh activity, so that the idle limit cannot be what settles the approval here.
    app.vault->last_activity = clock.mono;
    check_pending_approval(app);
    ASSERT_TRUE(app.intake.pending_approval);
    c.change(app);
    check_pending_approval(app);
    EXPECT_FALSE(app.intake.pending_approval);
    EXPECT_EQ(answer_of(answer), c.answer);
    // The signed-out case expects "Ayşe" too, since resetting the role leaves operator_name in
    // place.
    EXPECT_EQ(events(), std::vector<AuditEvent>{event("bridge-deny", c.reason)});
    EXPECT_EQ(app.info_text, "GİB doldurma isteği reddedildi (" + c.reason + ").");
  }
}

TEST_F(ApprovalTest, TheIdleLockOfTheSameFrameRefusesWithKilitlenme) {
  ReplyReceiver answer = pending();
  app.vault->last_activity = clock.mono - std::chrono::milliseconds(app.vault->idle_timeout_ms);
  // The lock has to run before the check here. It takes the operator's name away, which is why the
  // event below says "bilinmiyor", where the "idle limit" case above, without this call, still
  // names "Ayşe".
  lock_when_idle(app);
  check_pending_approval(app);
  EXPECT_EQ(answer_of(answer), R"({"error":"Onaylanmadı."})");
  ASSERT_FALSE(app.audit_log.empty());
  EXPECT_EQ(app.audit_log[app.audit_log.size() - 1],
            (AuditEvent{clock.unix, "bilinmiyor", "bridge-deny", "kilitlenme"}));
}

TEST_F(ApprovalTest, FillAnswersTheLoginAndRecordsOnlyTheTaxNumber) {
  ReplyReceiver answer = pending();
  // Buffers made before this point are counted already, so the checks below compare with these
  // readings and not with fixed numbers.
  const auto live = secret_stats().live_buffers.load();
  const auto wiped = secret_stats().wiped_bytes.load();
  const std::string id(app.entries.at(0).id.view());
  decide_pending_approval(app, ApprovalDecision::fill(id));
  EXPECT_FALSE(app.intake.pending_approval);
  // The event and the info text name the entry by its tax number; the user name and the password
  // appear in the reply alone.
  EXPECT_EQ(events(), std::vector<AuditEvent>{event("bridge-fill", "kayıt:1234567890")});
  EXPECT_EQ(app.info_text, "GİB doldurma onaylandı — kayıt:1234567890.");
  EXPECT_EQ(answer_of(answer),
            R"({"ok":true,"password":"portal-şifresi","taxpayer_name":"Örnek Ltd","username":"kullanici","vkn":"1234567890"})");
  // The revealed password and its JSON were wiped when they went.
  EXPECT_EQ(secret_stats().live_buffers.load(), live);
  // Once for the revealed copy and once for the JSON. The password is 15 bytes long in UTF-8, as
  // the ş takes two, so the count must grow by at least 30.
  EXPECT_GE(secret_stats().wiped_bytes.load(), wiped + 2 * std::string_view("portal-şifresi").size());
}

TEST_F(ApprovalTest, DecisionsThatGiveNoPassword) {
  struct Case {
    const char* name;
    std::function<void(App&)> change;
    // Empty stands for no choice made yet: the approval then stays pending and unanswered, whereas
    // a given decision ends it even when the fill fails.
    std::optional<ApprovalDecision> decision;
    std::string answer;
    std::vector<AuditEvent> events;
    std::string info;
    std::string error;
  };
  const std::string id(app.entries.at(0).id.view());
  const std::string locked = "Şifre çözülemedi — zuna kilitlenmiş olabilir; kilidi açıp yeniden deneyin.";
  const std::string viewer = "Bu rol şifreleri göremez — yetkili bir hesapla giriş yapıp yeniden deneyin.";
  // An id that is no longer there is answered but leaves no event and no text in the app. When the
  // reveal fails, both sides are told: the browser gets the reason itself, and error_text the same
  // reason after "Köprü onayı: ".
  const Case cases[] = {
      {"nothing", [](App&) {}, std::nullopt, "(none)", {}, "", ""},
      {"Vazgeç", [](App&) {}, ApprovalDecision::cancel(), R"({"error":"Onaylanmadı."})",
       {event("bridge-deny", "kullanıcı-vazgeçti")}, "GİB doldurma isteği reddedildi (kullanıcı-vazgeçti).", ""},
      {"deleted meanwhile", [](App&) {}, ApprovalDecision::fill("yok"), R"({"error":"Kayıt bulunamadı."})", {}, "",
       ""},
      {"locked core", [](App& a) { a.vault->session.reset(); }, ApprovalDecision::fill(id),
       R"({"error":")" + locked + R"("})", {}, "", "Köprü onayı: " + locked},
      {"no vault", [](App& a) { a.vault.reset(); }, ApprovalDecision::fill(id), R"({"error":")" + locked + R"("})",
       {}, "", "Köprü onayı: " + locked},
      {"asistan", [](App& a) { a.role = Role::Viewer; }, ApprovalDecision::fill(id),
       R"({"error":")" + viewer + R"("})", {}, "", "Köprü onayı: " + viewer},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    sign_in_again();
    app.error_text.clear();
    // The first case leaves its approval pending, and the next pick would be refused while it
    // stands.
    app.intake.pending_approval.reset();
    ReplyReceiver answer = pending();
    if (std::string_view(c.name) == "asistan") {
      // What an "asistan" reveals: the core refuses it.
      app.vault->session->role = Role::Viewer;
    }
    // Comes after the pick was taken in, because an app without a role or with a viewer's role
    // refuses the pick at once, leaving nothing to decide.
    c.change(app);
    decide_pending_approval(app, c.decision);
    EXPECT_EQ(app.intake.pending_approval.has_value(), !c.decision);
    EXPECT_EQ(answer_of(answer), c.answer);
    EXPECT_EQ(events(), c.events);
    EXPECT_EQ(app.info_text, c.info);
    EXPECT_EQ(app.error_text, c.error);
  }
}

TEST_F(ApprovalTest, AFillForABrowserThatStoppedWaitingRevealsAndRecordsNothing) {
  // Optional so that the receiver can be destroyed while its approval is still pending.
  std::optional<ReplyReceiver> answer = pending();
  answer.reset();  // the connection thread gave up
  // A revealed password would raise this count when it is wiped. The count can stay the same only
  // if the fill looks for a waiting receiver before it reveals anything.
  const auto wiped = secret_stats().wiped_bytes.load();
  decide_pending_approval(app, ApprovalDecision::fill(std::string(app.entries.at(0).id.view())));
  EXPECT_FALSE(app.intake.pending_approval);
  EXPECT_TRUE(app.audit_log.empty());
  EXPECT_EQ(app.error_text, "Tarayıcının isteği zaman aşımına uğradı — Chrome'da yeniden deneyin.");
  EXPECT_TRUE(app.info_text.empty());
  EXPECT_EQ(secret_stats().wiped_bytes.load(), wiped);  // nothing was revealed to wipe
}

TEST_F(ApprovalTest, TheSecondsLeftCountDownFrom59) {
  ReplyReceiver answer = pending();
  clock.mono += std::chrono::milliseconds(500);
  // After half a second 59.5 are left, and the fraction is dropped. After 59 seconds more 0.5 is
  // left, which gives 0.
  EXPECT_EQ(approval_seconds_left(app), 59);
  clock.mono += std::chrono::milliseconds(59000);
  EXPECT_EQ(approval_seconds_left(app), 0);
  clock.mono += std::chrono::seconds(5);
  // Now 4.5 seconds past the deadline: the count stops at 0 and does not turn negative.
  EXPECT_EQ(approval_seconds_left(app), 0);
}

TEST_F(AppTest, TheBridgeStartsWithTheAppAndItsFileGoesWithIt) {
  AppServices s = services();
  s.start_bridge = [](FileSystem& files, const std::filesystem::path& folder) {
    return bridge::start_bridge(files, folder);
  };
  {
    // The block ends the app's life before the last check, since bridge.json has to disappear with
    // the app.
    App app = make(std::move(s));
    ASSERT_TRUE(app.intake.bridge_file);
    EXPECT_EQ(app.intake.bridge_file->path(), data / "bridge.json");
    auto fields = bridge::read_bridge_file_text(testing::read_bytes(data / "bridge.json").value_or(""));
    ASSERT_TRUE(fields);
    EXPECT_EQ(fields->pid, current_process_id());
    EXPECT_FALSE(app.intake.bridge_requests.disconnected());
  }
  EXPECT_FALSE(std::filesystem::exists(data / "bridge.json"));
}

TEST(PickCandidates, MatchTheFoldedNameOrTheTaxNumber) {
  std::vector<PublicEntry> entries{
      new_public_entry("Örnek Ltd", "1234567890", "a", ""),
      new_public_entry("IŞIK Gıda", "9876543210", "b", ""),
      new_public_entry("İnci Tekstil", "1112223334", "c", ""),
      new_public_entry("Başka", "5554567000", "d", ""),
  };
  struct Case {
    std::string search;
    std::vector<std::string> names;
  };
  // An empty search keeps every entry in list order. Digits match anywhere in the tax number:
  // "4567" is found inside 1234567890 and 5554567000.
  const Case cases[] = {
      {"", {"Örnek Ltd", "IŞIK Gıda", "İnci Tekstil", "Başka"}},
      {"  ÖRNEK \t", {"Örnek Ltd"}},
      // The Turkish I's find one another, as on the entries page.
      {"ışık", {"IŞIK Gıda"}},
      {"işik", {"IŞIK Gıda"}},
      {"i\u0307nci", {"İnci Tekstil"}},
      {"inci", {"İnci Tekstil"}},
      {"INCI", {"İnci Tekstil"}},
      {"4567", {"Örnek Ltd", "Başka"}},
      {"yok", {}},
  };
  for (const Case& c : cases) {
    // The search text is prepared once for the whole list: "  ÖRNEK \t" loses its outer blanks and
    // its case here.
    const std::string query = pick_query(c.search);
    std::vector<std::string> names;
    std::size_t position = 0;
    // Position is carried from call to call and marks where the search goes on, so it must start
    // at 0 for each query and the list must not change in between.
    while (auto candidate = next_pick_candidate(entries, query, position)) {
      names.emplace_back(candidate->taxpayer_name.view());
    }
    EXPECT_EQ(names, c.names) << c.search;
  }
}


}  // namespace
}  // namespace zuna::desktop
