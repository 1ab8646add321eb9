/*
 * Keeps one process-wide sink: LogFile::Open makes that file the target of Log, and its destructor
 * lets go of it. Before a log is opened and after it closes, Log does nothing. SystemError and
 * Describe turn error codes and exceptions into the texts the log lines carry.
 */
#include "install/install_log.h"

#include <windows.h>

#include "base/exception.h"
#include "sys/errors.h"
#include "sys/system_message.h"

namespace install {
namespace {

LogFile* g_sink = nullptr;

std::string ToUtf8(const std::string& ansi) {
  if (ansi.empty()) return ansi;
  // Each conversion runs twice, first with no buffer to learn the length. The explicit lengths
  // keep terminators out of both strings.
  const int wide_length =
      MultiByteToWideChar(CP_ACP, 0, ansi.data(), static_cast<int>(ansi.size()), nullptr, 0);
  std::wstring wide(wide_length, L'\0');
  MultiByteToWideChar(CP_ACP, 0, ansi.data(), static_cast<int>(ansi.size()), wide.data(),
                      wide_length);
  const int length =
      WideCharToMultiByte(CP_UTF8, 0, wide.data(), wide_length, nullptr, 0, nullptr, nullptr);
  std::string out(length, '\0');
  WideCharToMultiByte(CP_UTF8, 0, wide.data(), wide_length, out.data(), length, nullptr, nullptr);
  return out;
}

std::string TimeStamp() {
  SYSTEMTIME t;
  GetLocalTime(&t);
  // Room for the 23 characters the format yields, plus the terminator.
  char text[32];
  // The system's formatter: the C library's would bring its floating-point printer along.
  wsprintfA(text, "%04u-%02u-%02u %02u:%02u:%02u.%03u", t.wYear, t.wMonth, t.wDay, t.wHour,
            t.wMinute, t.wSecond, t.wMilliseconds);
  return text;
}

}  // namespace

void Log(const std::string& text) {
  if (g_sink) g_sink->Write(text);
}

bool LogOpen() { return g_sink != nullptr; }

std::string SystemError(unsigned long code) {
  std::string text = sys::SysErrorMessage(code);
  // The system's text is appended only when there is one, so the result may be "error 2" alone.
  return "error " + std::to_string(code) + (text.empty() ? "" : ": " + text);
}

std::string Describe(const std::exception& e) {
  std::string text = e.what();
  // The casts are tried in this order; an exception of none of these classes keeps only its
  // message.
  if (auto* io = dynamic_cast<const EInOutError*>(&e))
    return text + " (" + SystemError(static_cast<unsigned long>(io->ErrorCode)) + ")";
  if (auto* win32 = dynamic_cast<const EWin32Error*>(&e))
    return text + " (" + SystemError(win32->ErrorCode) + ")";
  if (auto* ole = dynamic_cast<const EOleSysError*>(&e)) {
    char code[16];
    wsprintfA(code, "0x%08lX", static_cast<unsigned long>(ole->ErrorCode));
    return text + " (HRESULT " + code + ")";
  }
  return text;
}

LogFile::~LogFile() {
  // Clears the sink only when this file is still the sink, so a log opened later keeps its place.
  if (g_sink == this) g_sink = nullptr;
  if (file_) CloseHandle(file_);
}

unsigned long LogFile::Open(const std::string& path) {
  HANDLE file = CreateFileA(path.c_str(), GENERIC_WRITE, FILE_SHARE_READ, nullptr, CREATE_ALWAYS,
                            FILE_ATTRIBUTE_NORMAL, nullptr);
  // On failure neither the handle nor the sink changes.
  if (file == INVALID_HANDLE_VALUE) return GetLastError();
  file_ = file;
  g_sink = this;
  return 0;
}

void LogFile::Write(const std::string& text) {
  if (!file_) return;
  const std::string line = TimeStamp() + "  " + ToUtf8(text) + "\r\n";
  DWORD written = 0;
  // Unbuffered on our side: once WriteFile returns, the line survives a crash of the program.
  WriteFile(file_, line.data(), static_cast<DWORD>(line.size()), &written, nullptr);
}

}  // namespace install
