#include "app/settings_actions.hpp"

#include <algorithm>
#include <string>

#include "app/action_notices.hpp"
#include "app/app.hpp"
#include "app/user_texts.hpp"

namespace zuna::desktop {
namespace {

// Gives the index of `value`, or `fallback` when it is not among the choices. In kAutoLockChoices
// 1800 gives 2, while 900 is absent and gives the fallback of 1.
template <typename T, std::size_t N>
std::size_t position_or(const std::array<T, N>& choices, T value, std::size_t fallback) {
  const auto found = std::ranges::find(choices, value);
  return found == choices.end() ? fallback : static_cast<std::size_t>(found - choices.begin());
}

std::filesystem::path prefs_path(const App& app) { return app.data_folder() / kPrefsFileName; }

std::string autostart_failure_text(const AutostartFailure& failure) {
  switch (failure.kind) {
    case AutostartFailure::Kind::Registry: return registry_error_text(failure.operation, failure.code);
    case AutostartFailure::Kind::Unrepresentable: return "program yolu bu ayara olduğu gibi yazılamıyor";
    case AutostartFailure::Kind::File: break;
  }
  return failure.text;
}

constexpr std::string_view kAutostart = "set autostart";

// The page and the keys each name the failed save in their own words.
void save_text_scale(App& app, std::uint32_t percent, std::string_view failure) {
  app.scale_percent = percent;
  if (auto saved = save_scale_pref(*app.services.files, prefs_path(app), percent); !saved) {
    app.error_text = std::string(failure) + std::string(pref_error_reason(saved.error()));
  }
}

}  // namespace

std::size_t theme_segment(Theme theme) noexcept { return position_or(kThemeChoices, theme, 0); }

std::size_t text_scale_segment(std::uint32_t percent) noexcept { return position_or(kScaleSteps, percent, 1); }

std::size_t auto_lock_segment(std::uint64_t seconds) noexcept { return position_or(kAutoLockChoices, seconds, 1); }

void choose_theme(App& app, Theme theme) {
  app.theme = theme;
  FileSystem& files = *app.services.files;
  // The whole map is read and written back with one key changed, so the other settings in the file
  // survive.
  PrefsMap prefs = read_prefs_map(files, prefs_path(app));
  prefs["tema"] = PrefValue::string(std::string(theme_pref_text(theme)));
  if (auto written = write_prefs_map(files, prefs_path(app), prefs); !written) {
    app.error_text =
        "Tema ayarı kaydedilemedi, bu oturumluk geçerli: " + std::string(pref_error_reason(written.error()));
  }
}

void choose_text_scale(App& app, std::uint32_t percent) {
  save_text_scale(app, percent, "Ölçek ayarı kaydedilemedi, bu oturumluk geçerli: ");
}

std::uint32_t scale_after_keys(std::uint32_t current, ScaleKeys keys) {
  if (keys.zero) return kDefaultScalePercent;
  const auto step = std::ranges::find(kScaleSteps, snap_scale_percent(current));
  if (keys.plus) return step + 1 == kScaleSteps.end() ? *step : *(step + 1);
  if (keys.minus) return step == kScaleSteps.begin() ? *step : *(step - 1);
  return current;
}

void step_text_scale(App& app, ScaleKeys keys) {
  const std::uint32_t percent = scale_after_keys(app.scale_percent, keys);
  if (percent == app.scale_percent) return;
  save_text_scale(app, percent, "Görünüm ayarı kaydedilemedi, bu oturumluk geçerli: ");
}

void choose_auto_lock(App& app, std::uint64_t seconds) {
  // Kept even without a vault, since sign_in takes the limit from here at the next unlock. A
  // loaded vault gets it at once in milliseconds: 300 becomes 300000.
  app.auto_lock_secs = seconds;
  if (!app.vault) return;
  app.vault->idle_timeout_ms = seconds * 1000;
  app.vault->last_activity = app.services.clock->monotonic();
}

bool autostart_state(App& app) {
  // An empty optional means not asked yet. A failed path lookup is stored as false, so it is not
  // tried again on later calls; only a successful set_autostart changes the value.
  if (!app.autostart_enabled) {
    auto program = app.services.program_path();
    app.autostart_enabled = program && app.services.autostart->enabled_for(*program);
  }
  return *app.autostart_enabled;
}

void set_autostart(App& app, bool on) {
  std::expected<void, std::string> done;
  if (on) {
    auto program = app.services.program_path();
    if (!program) {
      done = std::unexpected("current_exe: " + program.error());
    } else if (AutostartStatus enabled = app.services.autostart->enable(*program); !enabled) {
      done = std::unexpected(autostart_failure_text(enabled.error()));
    }
  } else if (AutostartStatus disabled = app.services.autostart->disable(); !disabled) {
    done = std::unexpected(autostart_failure_text(disabled.error()));
  }
  if (!done) {
    report_error(app, kAutostart, "Başlangıç ayarı değiştirilemedi: " + done.error());
    return;
  }
  app.autostart_enabled = on;
  report_info(app, kAutostart,
              on ? "Windows başlangıcına eklendi — sonraki açılışta zuna tepside bekleyecek."
                 : "Windows başlangıcından çıkarıldı.");
}

}  // namespace zuna::desktop
