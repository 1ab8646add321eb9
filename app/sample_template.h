// The template setup information file written on request as sample.inf: one software with
// every entry the installer reads, in the order written.
#pragma once

#include <array>

struct TemplateEntry {
  const char* section;
  const char* name;
  const char* value;
};

inline constexpr std::array<TemplateEntry, 17> kSampleTemplate{{
    {"Softwares", "Software 1", "SW1"},
    {"SW1_Setup", "Software", "Software Description"},
    {"SW1_Setup", "Version", "Version no. (keep the word Version, eg.: Version 1.0)"},
    {"SW1_Setup", "RegisteredTo", ""},
    {"SW1_Setup", "Company", ""},
    {"SW1_Setup", "InstallDirectory", "c:\\directory"},
    {"SW1_Setup", "Executable", "somesoftware.exe"},
    {"SW1_Setup", "ServerName", ""},
    {"SW1_Setup", "FromColor", "clBlue"},
    {"SW1_Setup", "ToColor", "clBlack"},
    {"SW1_Setup", "Provider", "Pell Software"},
    {"SW1_Registry", "AnyKey", "AnyValue"},
    {"SW1_Registry", "AnyKey", "AnyValue"},  // written twice on purpose: one entry results
    {"SW1_Files", "1", "%INSDIR%\\logo\\logo.bmp"},
    {"SW1_Files", "2", "%WINDIR%\\someini.ini"},
    {"SW1_Files", "3", "%SYSDIR%\\somedll.dll"},
    {"Remarks", "Info",
     "%INSDIR% is install dir., %WINDIR% is windows dir., %SYSDIR% is system dir."},
}};
