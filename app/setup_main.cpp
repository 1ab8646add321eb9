// The program body: COM for the shell link, the application, the one form, the loop.
#include <objbase.h>
#include <windows.h>

#include "app/main_form.h"
#include "app/restart.h"
#include "app/unit_strings.h"
#include "ui/application.h"

namespace {

// COM on the user-interface thread for the whole run (the shell link needs it).
class ComApartment {
 public:
  ComApartment() : ok_(SUCCEEDED(CoInitialize(nullptr))) {}
  ~ComApartment() {
    if (ok_) CoUninitialize();
  }
  ComApartment(const ComApartment&) = delete;
  ComApartment& operator=(const ComApartment&) = delete;

 private:
  bool ok_;
};

}  // namespace

int WINAPI WinMain(HINSTANCE, HINSTANCE, LPSTR, int) {
  ComApartment com;
  {
    TForm1 form;
    form.Restart = RestartWindows;
    ui::Application().Run(form);
  }
  main_unit::ClearUnitStrings();
  return 0;
}
