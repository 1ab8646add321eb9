/*
 * Writes one INI entry, and raises an Exception naming the file when the system call reports
 * failure.
 */
#include "sys/profile_writer.h"

#include <windows.h>

#include "base/exception.h"

void ProfileWriter::WriteString(const std::string& section, const std::string& name,
                                const std::string& value) {
  if (!WritePrivateProfileStringA(section.c_str(), name.c_str(), value.c_str(), path_.c_str()))
    throw Exception("Unable to write to " + path_);
}
