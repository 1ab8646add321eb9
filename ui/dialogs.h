// Message dialogs. Every box of the program goes through one service, so tests can put a
// recording fake in place of the real boxes. While the end of the application is pending a
// box is not shown at all: it answers mrCancel at once.
#pragma once

#include <optional>
#include <string>

namespace ui {

enum class TMsgDlgType { mtWarning, mtError, mtInformation, mtConfirmation, mtCustom };

// Button sets (combine with |).
enum TMsgDlgBtn : unsigned { mbYes = 1, mbNo = 2, mbOK = 4, mbCancel = 8 };

// The button pressed; the values are those of IDOK, IDCANCEL, IDYES and IDNO.
enum TModalResult : int { mrNone = 0, mrOK = 1, mrCancel = 2, mrYes = 6, mrNo = 7 };

struct DialogPosition {
  int x = 0, y = 0;
};

struct DialogRequest {
  std::string text;
  std::string caption;
  TMsgDlgType type = TMsgDlgType::mtCustom;
  unsigned buttons = mbOK;
  std::optional<DialogPosition> position;  // top-left corner on the screen
};

class DialogService {
 public:
  virtual ~DialogService() = default;
  virtual int Show(const DialogRequest& request) = 0;
};

// Installs a service (nullptr: the real boxes). Returns the one it replaces.
DialogService* SetDialogService(DialogService* service);

int MessageDlg(const std::string& text, TMsgDlgType type, unsigned buttons);
int MessageDlgPos(const std::string& text, TMsgDlgType type, unsigned buttons, int x, int y);
// Passes a complete request through the service (the exception display uses it).
int ShowDialog(const DialogRequest& request);

}  // namespace ui
