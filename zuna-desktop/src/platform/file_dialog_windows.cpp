/*
 * Shows the shell's common item dialogs through COM. The public methods choose the dialog class
 * and its extra option; run_dialog joins an apartment, creates and sets up the dialog, and show
 * runs it and copies out the path. COM references and the apartment are released by destructors,
 * so the order of the locals in run_dialog matters.
 */
#include <windows.h>
#include <shobjidl.h>

#include "platform/file_dialog.hpp"
#include "platform/io_error.hpp"
#include "platform/wide_text.hpp"

namespace zuna::desktop {
namespace {

// Joins the GUI thread to a single-threaded apartment for one dialog,
// unless it already is in one.
class ComApartment {
 public:
  ComApartment() : result_(::CoInitializeEx(nullptr, COINIT_APARTMENTTHREADED | COINIT_DISABLE_OLE1DDE)) {}
  ComApartment(const ComApartment&) = delete;
  ComApartment& operator=(const ComApartment&) = delete;
  ~ComApartment() {
    // S_FALSE, for a thread already initialised this way, is a success too and needs its own
    // CoUninitialize. RPC_E_CHANGED_MODE took no reference, so there is nothing to give back.
    if (SUCCEEDED(result_)) ::CoUninitialize();
  }
  // A thread already in another apartment model can still show the dialog.
  bool usable() const { return SUCCEEDED(result_) || result_ == RPC_E_CHANGED_MODE; }
  HRESULT result() const { return result_; }

 private:
  HRESULT result_;
};

// Owns one COM reference and releases it at the end of the scope. The out methods hand over the
// raw slot without releasing what it holds, so use them only while it is empty.
template <typename T>
class ComPointer {
 public:
  ComPointer() = default;
  ComPointer(const ComPointer&) = delete;
  ComPointer& operator=(const ComPointer&) = delete;
  ~ComPointer() {
    if (pointer_ != nullptr) pointer_->Release();
  }
  T* operator->() const { return pointer_; }
  T** out() { return &pointer_; }
  void** out_void() { return reinterpret_cast<void**>(&pointer_); }

 private:
  T* pointer_ = nullptr;
};

// Keeps the low 16 bits, which for a wrapped Win32 error are the original code: 0x80070005 becomes
// 5, access denied.
std::unexpected<IoError> failure(HRESULT result) {
  return std::unexpected(io_error_from_code(static_cast<int>(HRESULT_CODE(result))));
}

// The filter texts live as long as the dialog that shows them.
struct FilterSpecs {
  std::vector<std::wstring> names;
  std::vector<std::wstring> patterns;
  std::vector<COMDLG_FILTERSPEC> specs;

  explicit FilterSpecs(std::span<const FileFilter> filters) {
    for (const FileFilter& filter : filters) {
      std::wstring pattern;
      for (const std::string& extension : filter.extensions) {
        // Patterns are parted by semicolons: json and bak give "*.json;*.bak".
        if (!pattern.empty()) pattern += L';';
        pattern += L"*." + to_wide(extension);
      }
      names.push_back(to_wide(filter.name));
      patterns.push_back(std::move(pattern));
    }
    // The specs hold raw pointers into names and patterns, so they are made only after both
    // vectors have stopped growing; a reallocation would move short strings and leave the pointers
    // dangling.
    for (std::size_t i = 0; i < names.size(); ++i) specs.push_back({names[i].c_str(), patterns[i].c_str()});
  }
};

// Shows the dialog owned by the active window and reads the chosen path.
IoResult<std::optional<std::filesystem::path>> show(IFileDialog* dialog) {
  const HRESULT shown = dialog->Show(::GetActiveWindow());
  // Closing or cancelling the dialog arrives as a failure code, so it has to be told apart before
  // the general test.
  if (shown == HRESULT_FROM_WIN32(ERROR_CANCELLED)) return std::nullopt;
  if (FAILED(shown)) return failure(shown);
  ComPointer<IShellItem> item;
  if (const HRESULT got = dialog->GetResult(item.out()); FAILED(got)) return failure(got);
  PWSTR path = nullptr;
  if (const HRESULT named = item->GetDisplayName(SIGDN_FILESYSPATH, &path); FAILED(named)) return failure(named);
  // The path is copied first, because the shell allocated the text and it is freed on the next
  // line.
  std::filesystem::path chosen(path);
  ::CoTaskMemFree(path);
  return chosen;
}

template <typename Dialog>
IoResult<std::optional<std::filesystem::path>> run_dialog(REFCLSID kind, REFIID interface_id, FILEOPENDIALOGOPTIONS extra,
                                                          std::span<const FileFilter> filter_list,
                                                          std::wstring_view default_name) {
  // Locals are destroyed in reverse: the dialog is released first, then the apartment is left, and
  // the filter texts go last.
  const FilterSpecs filters(filter_list);
  ComApartment apartment;
  if (!apartment.usable()) return failure(apartment.result());
  ComPointer<Dialog> dialog;
  if (const HRESULT made = ::CoCreateInstance(kind, nullptr, CLSCTX_INPROC_SERVER, interface_id, dialog.out_void());
      FAILED(made)) {
    return failure(made);
  }
  FILEOPENDIALOGOPTIONS options = 0;
  // SetOptions replaces the whole set, so the dialog's defaults are read and kept.
  // FOS_FORCEFILESYSTEM limits the choice to items that have a file system path, which show asks
  // for.
  if (SUCCEEDED(dialog->GetOptions(&options))) dialog->SetOptions(options | FOS_FORCEFILESYSTEM | extra);
  if (!filters.specs.empty()) {
    dialog->SetFileTypes(static_cast<UINT>(filters.specs.size()), filters.specs.data());
    // File types count from 1, so this selects the first filter.
    dialog->SetFileTypeIndex(1);
    // Added to a name typed without an extension.
    if (!filter_list.front().extensions.empty()) {
      dialog->SetDefaultExtension(to_wide(filter_list.front().extensions.front()).c_str());
    }
  }
  // A string_view need not end in a NUL, so it is copied into a string that does.
  if (!default_name.empty()) dialog->SetFileName(std::wstring(default_name).c_str());
  return show(dialog.operator->());
}

class Win32FileDialog final : public FileDialog {
 public:
  IoResult<std::optional<std::filesystem::path>> open_file(std::span<const FileFilter> filters) override {
    return run_dialog<IFileOpenDialog>(CLSID_FileOpenDialog, IID_IFileOpenDialog, FOS_FILEMUSTEXIST, filters, L"");
  }

  IoResult<std::optional<std::filesystem::path>> save_file(std::string_view default_name,
                                                           std::span<const FileFilter> filters) override {
    return run_dialog<IFileSaveDialog>(CLSID_FileSaveDialog, IID_IFileSaveDialog, FOS_OVERWRITEPROMPT, filters,
                                       to_wide(default_name));
  }

  IoResult<std::optional<std::filesystem::path>> pick_folder() override {
    // Folders are picked with the open dialog. The empty filter list and name skip those parts of
    // the setup.
    return run_dialog<IFileOpenDialog>(CLSID_FileOpenDialog, IID_IFileOpenDialog, FOS_PICKFOLDERS, {}, L"");
  }
};

}  // namespace

FileDialog& system_file_dialog() {
  static Win32FileDialog dialog;
  return dialog;
}

}  // namespace zuna::desktop
