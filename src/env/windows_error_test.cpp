#include "env/windows_error.h"

#include <gtest/gtest.h>

#include <string>

namespace vantrel {
namespace {

TEST(SystemErrorTextTest, IsOneLineOfTheSystemsText) {
  const unsigned long kFileNotFound = 2;
  std::string text = SystemErrorText(kFileNotFound);
  EXPECT_FALSE(text.empty());
  EXPECT_EQ(text.find_first_of("\r\n"), std::string::npos) << text;
  EXPECT_NE(text.back(), ' ') << text;
  // A code the system has no text for still says which it was.
  EXPECT_EQ(SystemErrorText(0x2FFFFFFFul), "error 805306367");
  // Where it has none, the fallback's text stands in.
  EXPECT_EQ(SystemErrorText(0x2FFFFFFFul, kFileNotFound), text);
  EXPECT_EQ(SystemErrorText(kFileNotFound, 0x2FFFFFFFul), text);
}

}  // namespace
}  // namespace vantrel
