#include "ui/dialogs.h"

#include <windows.h>

#include "ui/application.h"

namespace ui {
namespace {

// The real boxes: task-modal system message boxes, moved into place by a hook when a
// position is asked for.
class SystemDialogs : public DialogService {
 public:
  int Show(const DialogRequest& request) override {
    position_ = request.position;
    HHOOK hook = nullptr;
    if (position_)
      hook = SetWindowsHookExA(WH_CALLWNDPROCRET, MoveAfterInit, nullptr, GetCurrentThreadId());
    int result = MessageBoxA(nullptr, request.text.c_str(), request.caption.c_str(),
                             Style(request) | MB_TASKMODAL);
    if (hook) UnhookWindowsHookEx(hook);
    position_.reset();
    return result;
  }

 private:
  static UINT Style(const DialogRequest& request) {
    UINT style = MB_OK;
    if ((request.buttons & (mbYes | mbNo)) == (mbYes | mbNo)) style = MB_YESNO;
    else if ((request.buttons & (mbOK | mbCancel)) == (mbOK | mbCancel)) style = MB_OKCANCEL;
    switch (request.type) {
      case TMsgDlgType::mtWarning: return style | MB_ICONWARNING;
      case TMsgDlgType::mtError: return style | MB_ICONERROR;
      case TMsgDlgType::mtInformation: return style | MB_ICONINFORMATION;
      case TMsgDlgType::mtConfirmation: return style | MB_ICONQUESTION;
      case TMsgDlgType::mtCustom: return style;
    }
    return style;
  }

  // Moves the box once its own WM_INITDIALOG has returned: the box centres itself there, so a
  // move made before (as on activation, under Wine) is undone.
  static LRESULT CALLBACK MoveAfterInit(int code, WPARAM wp, LPARAM lp) {
    const auto* ret = reinterpret_cast<const CWPRETSTRUCT*>(lp);
    if (code == HC_ACTION && ret->message == WM_INITDIALOG && position_) {
      SetWindowPos(ret->hwnd, nullptr, position_->x, position_->y, 0, 0,
                   SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
      position_.reset();
    }
    return CallNextHookEx(nullptr, code, wp, lp);
  }

  static inline std::optional<DialogPosition> position_;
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
