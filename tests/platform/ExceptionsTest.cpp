/*
 * Checks that an IOException gives back its path and reason, and joins them in what().
 */
#include "platform/Exceptions.h"

#include <gtest/gtest.h>

TEST(Exceptions, IOExceptionCarriesFileAndReason) {
  IOException e("/tmp/x.plist", "No space left on device");
  EXPECT_EQ(e.path(), "/tmp/x.plist");
  EXPECT_EQ(e.reason(), "No space left on device");
  EXPECT_STREQ(e.what(), "/tmp/x.plist: No space left on device");
}
