/*
 * Puts a link to the installed program on the desktop: a shell link object made through COM gets
 * its target and working folder through IShellLinkA, is saved as software.lnk through
 * IPersistFile, and the saved file is recorded for uninstall and logged. A failing
 * CoCreateInstance, such as on a thread without COM, raises OleSysError.
 */
#include "install/shell_entries.h"

#include <windows.h>
#include <objidl.h>
#include <shlobj.h>

#include <vector>

#include "base/text_rules.h"
#include "sys/com_apartment.h"
#include "sys/errors.h"
#include "sys/system_message.h"
#include "install/install_log.h"
#include "install/uninstall_recorder.h"
#include "sys/file_ops.h"

namespace install {
namespace {

// The path goes wide through the ANSI code page because IPersistFile::Save takes a wide name;
// passing -1 makes the length count the closing zero, and a failed conversion leaves a single
// zero, an empty name.
std::wstring ToWide(const std::string& text) {
  int length = MultiByteToWideChar(CP_ACP, 0, text.c_str(), -1, nullptr, 0);
  std::vector<wchar_t> wide(length > 0 ? length : 1, L'\0');
  MultiByteToWideChar(CP_ACP, 0, text.c_str(), -1, wide.data(), length);
  return wide.data();
}

// Raising on a failed QueryInterface lets the caller use out without testing it.
template <typename T>
void QueryOrFail(IUnknown* object, REFIID iid, sys::ComPtr<T>& out) {
  if (FAILED(object->QueryInterface(iid, out.Receive()))) {
    throw EIntfCastError("Interface not supported");
  }
}

}  // namespace

void CreateDesktopShortcut(const std::string& target, const std::optional<std::string>& desktop) {
  sys::ComPtr<IUnknown> object;
  HRESULT result =
      CoCreateInstance(CLSID_ShellLink, nullptr, CLSCTX_INPROC_SERVER | CLSCTX_LOCAL_SERVER,
                       IID_IUnknown, object.Receive());
  if (FAILED(result)) throw sys::OleSysError(result);
  sys::ComPtr<IShellLinkA> link;
  sys::ComPtr<IPersistFile> file;
  QueryOrFail(object.Get(), IID_IShellLinkA, link);
  QueryOrFail(object.Get(), IID_IPersistFile, file);
  link->SetPath(target.c_str());
  link->SetWorkingDirectory(text::FolderPart(target).c_str());
  // The shell's results are not checked; a desktop we cannot name gets no link.
  if (desktop) {
    const std::string lnk = *desktop + "\\software.lnk";
    // Whether the link was already there is read before Save overwrites it, and only while
    // recording, so the record can tell a replaced file from a new one.
    const bool existed = Recording() && sys::FileExists(lnk);
    result = file->Save(ToWide(lnk).c_str(), FALSE);
    if (SUCCEEDED(result)) RecordFileWritten(lnk, existed);
    Log("shortcut " + lnk + " to " + target +
        (SUCCEEDED(result) ? "" : ": " + sys::OleErrorMessage(result)));
  } else {
    Log("shortcut skipped: the desktop folder is unknown");
  }
}

}  // namespace install
