// File copies of the medium builder, through the archive code's file layer.
#pragma once

#include <string>
#include <vector>

namespace cabtool {

// Copies a file, keeping its date-time; raises Exception on any failure.
void copy_file(const std::string& from, const std::string& to);

// The name under which a folder holds a file, matched without regard to case; empty if none.
std::string find_file(const std::string& folder, const std::string& name);

}  // namespace cabtool
