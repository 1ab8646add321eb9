// The program body: COM and the DDE instance for the shell entries, the application, the
// one form, the message loop.
#include <windows.h>

#include "app/main_form.h"
#include "app/restart.h"
#include "app/unit_strings.h"
#include "sys/com_apartment.h"
#include "sys/dde_client.h"
#include "ui/application.h"

int WINAPI WinMain(HINSTANCE, HINSTANCE, LPSTR, int) {
  sys::ComApartment com;  // ended after everything else
  sys::DdeInstance dde;   // the one client instance the program group step talks through
  {
    TForm1 form;
    form.Restart = RestartWindows;
    ui::Application().Run(form);
  }
  main_unit::ClearUnitStrings();
  return 0;
}
