#include "ui/dialogs.h"

#include <windows.h>

#include "sys/scoped_handle.h"
#include "ui/application.h"

namespace ui {
namespace {

bool IsYesNo(unsigned buttons) { return (buttons & (mbYes | mbNo)) == (mbYes | mbNo); }

// The real boxes: task-modal system message boxes, adjusted by a hook once they are set up:
// moved into place when a position is asked for, and for Yes/No questions given what the
// system's box lacks there: Escape presses No, and the close box (or Alt+F4) closes the box
// with Cancel.
class SystemDialogs : public DialogService {
 public:
  int Show(const DialogRequest& request) override {
    position_ = request.position;
    yes_no_ = IsYesNo(request.buttons);
    sys::ScopedHook hook;
    if (position_ || yes_no_)
      hook.Reset(SetWindowsHookExA(WH_CALLWNDPROCRET, AfterInit, nullptr, GetCurrentThreadId()));
    int result = MessageBoxA(nullptr, request.text.c_str(), request.caption.c_str(),
                             Style(request) | MB_TASKMODAL);
    position_.reset();
    yes_no_ = false;
    return result;
  }

 private:
  static UINT Style(const DialogRequest& request) {
    UINT style = MB_OK;
    if (IsYesNo(request.buttons))
      style = MB_YESNO;
    else if ((request.buttons & (mbOK | mbCancel)) == (mbOK | mbCancel))
      style = MB_OKCANCEL;
    switch (request.type) {
      case TMsgDlgType::mtWarning: return style | MB_ICONWARNING;
      case TMsgDlgType::mtError: return style | MB_ICONERROR;
      case TMsgDlgType::mtInformation: return style | MB_ICONINFORMATION;
      case TMsgDlgType::mtConfirmation: return style | MB_ICONQUESTION;
      case TMsgDlgType::mtCustom: return style;
    }
    return style;
  }

  // Runs once the box's own WM_INITDIALOG has returned: the box centres itself there, so a
  // move made before (as on activation, under Wine) is undone.
  static LRESULT CALLBACK AfterInit(int code, WPARAM wp, LPARAM lp) {
    const auto* ret = reinterpret_cast<const CWPRETSTRUCT*>(lp);
    if (code == HC_ACTION && ret->message == WM_INITDIALOG) {
      if (position_) {
        SetWindowPos(ret->hwnd, nullptr, position_->x, position_->y, 0, 0,
                     SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
        position_.reset();
      }
      if (yes_no_) {
        yes_no_ = false;
        EnableMenuItem(GetSystemMenu(ret->hwnd, FALSE), SC_CLOSE, MF_BYCOMMAND | MF_ENABLED);
        SetPropA(ret->hwnd, kBoxProc,
                 reinterpret_cast<HANDLE>(SetWindowLongPtrA(
                     ret->hwnd, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(YesNoBoxProc))));
      }
    }
    return CallNextHookEx(nullptr, code, wp, lp);
  }

  // A Yes/No box has no Cancel button, so the system's box ignores the IDCANCEL that Escape
  // and closing send: closing ends it with Cancel here, Escape becomes a press of No.
  static LRESULT CALLBACK YesNoBoxProc(HWND box, UINT message, WPARAM wp, LPARAM lp) {
    const auto previous = reinterpret_cast<WNDPROC>(GetPropA(box, kBoxProc));
    if (message == WM_CLOSE || (message == WM_SYSCOMMAND && (wp & 0xFFF0) == SC_CLOSE)) {
      EndDialog(box, IDCANCEL);
      return 0;
    }
    if (message == WM_COMMAND && LOWORD(wp) == IDCANCEL && GetDlgItem(box, IDCANCEL) == nullptr)
      return CallWindowProcA(previous, box, WM_COMMAND, MAKEWPARAM(IDNO, BN_CLICKED),
                             reinterpret_cast<LPARAM>(GetDlgItem(box, IDNO)));
    if (message == WM_NCDESTROY) {
      SetWindowLongPtrA(box, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(previous));
      RemovePropA(box, kBoxProc);
    }
    return CallWindowProcA(previous, box, message, wp, lp);
  }

  static constexpr char kBoxProc[] = "SetupYesNoBoxProc";
  static inline std::optional<DialogPosition> position_;
  static inline bool yes_no_ = false;
};

SystemDialogs system_dialogs;
DialogService* current = &system_dialogs;

std::string PlatformCaption(TMsgDlgType type) {
  switch (type) {
    case TMsgDlgType::mtWarning: return "Warning";
    case TMsgDlgType::mtError: return "Error";
    case TMsgDlgType::mtInformation: return "Information";
    case TMsgDlgType::mtConfirmation: return "Confirm";
    case TMsgDlgType::mtCustom: break;
  }
  return Application().Title();
}

}  // namespace

DialogService* SetDialogService(DialogService* service) {
  DialogService* previous = current;
  current = service ? service : &system_dialogs;
  return previous == &system_dialogs ? nullptr : previous;
}

int ShowDialog(const DialogRequest& request) {
  if (Application().Terminated()) return mrCancel;  // closes at once while the end is pending
  return current->Show(request);
}

int MessageDlg(const std::string& text, TMsgDlgType type, unsigned buttons) {
  return ShowDialog({text, PlatformCaption(type), type, buttons, std::nullopt});
}

int MessageDlgPos(const std::string& text, TMsgDlgType type, unsigned buttons, int x, int y) {
  return ShowDialog({text, PlatformCaption(type), type, buttons, DialogPosition{x, y}});
}

}  // namespace ui
