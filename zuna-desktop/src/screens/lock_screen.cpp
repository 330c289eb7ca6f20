#include "screens/lock_screen.hpp"

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "app/app.hpp"
#include "app/lock_actions.hpp"
#include "app/role_labels.hpp"
#include "app/user_texts.hpp"
#include "ui/card.hpp"
#include "ui/fonts.hpp"
#include "ui/layout.hpp"
#include "ui/name_combo.hpp"
#include "ui/palette.hpp"
#include "ui/test_hooks.hpp"
#include "ui/text.hpp"
#include "ui/widgets.hpp"
#include "ui/zoom.hpp"

namespace zuna::desktop {
namespace {

// What a click or an Enter asked for; run once the card is drawn.
enum class LockAction { None, Unlock, Recover, Create, ChooseBackup, CancelBackup, SetUpBackup, Quit };

void header() {
  const float width = ImGui::GetContentRegionAvail().x;
  const float left = ImGui::GetCursorPosX();
  ImGui::SetCursorPosX(left + (width - pt(40.0f)) * 0.5f);
  paint_brand_mark(40.0f, tone_colour(Tone::PrimaryFill));
  add_space(4.0f);
  centred_label("Zarvel", ui_font(kLockTitleText), tone_colour(Tone::MainText));
  add_space(8.0f);
}

bool secondary_button(const char* label) { return framed_button(label, secondary_look()).clicked; }

class LockCard {
 public:
  LockCard(App& app, bool compact) : app_(app), compact_(compact), error_(!app.error_text.empty()) {}

  void draw() {
    header();
    // The .bak file is offered only while the vault file is absent, and the first-use form stays
    // available below it.
    if (app_.vault_file_exists) {
      unlock_form();
    } else {
      if (app_.bak_file_exists) recovery_block();
      first_use_form();
    }
    if (backup_setup_offered(app_)) backup_setup();
    foot();
  }

  LockAction action() const { return action_; }

 private:
  // The keyboard focus goes into this field when the one-shot request says so.
  bool take_focus(bool here) {
    // Only the field that takes the focus clears the request. A call with `here` false leaves it
    // standing for a later field.
    if (!here || !app_.focus_lock_field) return false;
    app_.focus_lock_field = false;
    ImGui::SetKeyboardFocusHere();
    return true;
  }

  void operator_combo() {
    std::vector<NameChoice> choices;
    choices.reserve(app_.operator_choices.size());
    for (const OperatorChoice& choice : app_.operator_choices) {
      choices.push_back({choice.name, choice.name + " — " + std::string(short_role_label(choice.role))});
    }
    name_combo("##operator", app_.lock_form.unlock_name, choices, {.placeholder = "seç veya yaz"});
  }

  void unlock_form() {
    LockForm& form = app_.lock_form;
    if (!compact_) {
      centred_label("Mükellef GİB giriş bilgileri bu bilgisayarda uçtan uca şifreli.", ui_font(kSmallText),
                    tone_colour(Tone::MutedText));
      add_space(16.0f);
      field_label("Operatör");
      operator_combo();
      add_space(12.0f);
    }
    const bool name_given = unlock_name_given(app_);
    field_label("Ad");
    take_focus(!name_given);
    text_input("##unlock_name", form.unlock_name, {.error = error_});
    add_space(12.0f);
    field_label("Parola");
    take_focus(name_given);
    if (text_input("##unlock_password", form.unlock_password, {.error = error_}).submitted) {
      action_ = LockAction::Unlock;
    }
    add_space(16.0f);
    if (primary_button("Aç")) action_ = LockAction::Unlock;
  }

  void recovery_block() {
    if (!compact_) {
      wrapped_text_label("zuna.json bulunamadı ama bir önceki sürümün yedeği (.bak) duruyor.", ui_font(kBodyText),
                         tone_colour(Tone::Warning));
    }
    if (secondary_button("Yedekten geri getir")) action_ = LockAction::Recover;
    if (!compact_) separator_line(6.0f);
  }

  void first_use_form() {
    LockForm& form = app_.lock_form;
    const float gap = compact_ ? 8.0f : 12.0f;
    if (!compact_) {
      wrapped_text_label("İlk kullanım: kendini yönetici olarak tanımla.", ui_font(kBodyText),
                         tone_colour(Tone::MainText));
      wrapped_text_label("Bu parolayı unutursan zuna açılamaz — kurtarma yoktur.", ui_font(kBodyText),
                         tone_colour(Tone::Warning));
      add_space(12.0f);
    } else {
      add_space(8.0f);
    }
    field_label("Ad");
    take_focus(true);
    text_input("##create_name", form.create_name, {.error = error_});
    add_space(gap);
    field_label("Parola");
    text_input("##create_password", form.create_password, {.error = error_});
    add_space(gap);
    field_label("Tekrar");
    if (text_input("##create_password_repeat", form.create_password_repeat, {.error = error_}).submitted) {
      action_ = LockAction::Create;
    }
    add_space(compact_ ? 8.0f : 16.0f);
    if (primary_button("Zunayı oluştur")) action_ = LockAction::Create;
  }

  void backup_setup() {
    if (!compact_) {
      add_space(24.0f);
      separator_line(6.0f);
      wrapped_text_label("…veya mevcut bir yedek dosyadan kur:", ui_font(kBodyText), tone_colour(Tone::MutedText));
    } else {
      add_space(8.0f);
    }
    if (!app_.lock_form.restore_source) {
      if (secondary_button("Yedekten kur")) action_ = LockAction::ChooseBackup;
      return;
    }
    add_space(4.0f);
    wrapped_text_label(chosen_backup_line(app_), ui_font(kNoteText), tone_colour(Tone::MutedText));
    field_label("Yedek parolası");
    if (text_input("##restore_password", app_.backup_form.restore_password, {.error = error_}).submitted) {
      action_ = LockAction::SetUpBackup;
    }
    add_space(8.0f);
    RightToLeftRow row;
    row.place(pt(button_width("Kur", true)));
    if (framed_button("Kur", accent_look()).clicked) action_ = LockAction::SetUpBackup;
    row.place(pt(button_width("Vazgeç", false)));
    if (secondary_button("Vazgeç")) action_ = LockAction::CancelBackup;
  }

  void foot() {
    if (compact_) {
      add_space(8.0f);
    } else {
      add_space(24.0f);
      separator_line(6.0f);
      add_space(4.0f);
      wrapped_text_label("Doğrulama kodunu her zaman siz girersiniz — otomatik GİB girişi yoktur.", ui_font(kNoteText),
                         tone_colour(Tone::MutedText));
    }
    const float right = ImGui::GetCursorScreenPos().x + ImGui::GetContentRegionAvail().x;
    if (framed_button("Uygulamadan çık", link_look()).clicked) action_ = LockAction::Quit;
    const ImRect button(ImGui::GetItemRectMin(), ImGui::GetItemRectMax());
    const ImFont* font = ui_font(kNoteText);
    paint_text(ImGui::GetWindowDrawList(), font,
               ImVec2(right - text_width(font, kLockCardVersionText), button.GetCenter().y - font->FontSize * 0.5f),
               tone_colour(Tone::MutedText), kLockCardVersionText);
  }

  App& app_;
  bool compact_;
  bool error_;  // the error line held a text when the frame began
  LockAction action_ = LockAction::None;
};

void run(App& app, LockAction action) {
  switch (action) {
    case LockAction::None: return;
    case LockAction::Unlock: return unlock_action(app);
    case LockAction::Recover: return recover_from_bak_action(app);
    case LockAction::Create: return create_vault_action(app);
    case LockAction::ChooseBackup: return choose_backup_action(app);
    case LockAction::CancelBackup: return cancel_backup_setup(app);
    case LockAction::SetUpBackup: return setup_from_backup_action(app);
    case LockAction::Quit: app.presence.quit_requested = true; return;
  }
}

}  // namespace

LockCardPlacement lock_card_placement(float width, float height, bool vault_file_exists, bool bak_file_exists,
                                      float drawn_height) {
  float threshold = 780.0f;
  float nominal = 680.0f;
  if (bak_file_exists) {
    threshold = 900.0f;
    nominal = vault_file_exists ? 470.0f : 780.0f;
  } else if (vault_file_exists) {
    threshold = 620.0f;
    nominal = 470.0f;
  }
  LockCardPlacement placement{};
  placement.card_height = std::max(nominal, drawn_height);
  placement.compact = height < threshold;
  placement.column_width = std::min(width, 340.0f);
  placement.content_width = std::max(placement.column_width - 48.0f, 240.0f);
  placement.content_height = std::max(nominal - 48.0f, 300.0f);
  placement.space_above =
      placement.compact ? 8.0f
                        : std::round(std::max((height - placement.card_height) / 2.0f, 32.0f) * 32.0f) / 32.0f;
  placement.space_left = std::max((width - placement.column_width) / 2.0f, 0.0f);
  return placement;
}

void lock_card_column(App& app, const LockCardPlacement& placement) {
  ImGui::SetCursorPosX(ImGui::GetCursorPosX() + pt(placement.space_left));
  {
    Card card(placement.content_width, 16.0f);
    lock_screen_ui(app, placement.compact);
  }
  record_widget("##lock_card");
}

void lock_screen_ui(App& app, bool compact) {
  LockCard card(app, compact);
  card.draw();
  run(app, card.action());
}

}  // namespace zuna::desktop
