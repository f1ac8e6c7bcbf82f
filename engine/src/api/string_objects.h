// Owned string objects handed out through the C interface.
#pragma once

#include <string>

struct ACS_String_ {
  std::string text;
};

struct ACS_NativeString_ {
  std::string text;  // UTF-8 on POSIX: the native encoding of paths
};
