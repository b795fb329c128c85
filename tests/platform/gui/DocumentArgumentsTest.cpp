// The command line as documents: every argument is a file or folder, whatever it looks like; the
// first "--" alone is passed over.
#include "platform/process/InstanceChannel.h"

#include <QDir>
#include <gtest/gtest.h>

TEST(DocumentArguments, EveryArgumentButTheFirstDoubleDashIsADocument) {
  struct Case {
    const char* label;
    std::vector<const char*> arguments;  // after the program's name
    QStringList documents;                // relative to the working folder
  };
  const Case cases[] = {
      {"names like options", {"-platform", "b.jpg", "-style", "-reverse"}, {"-platform", "b.jpg", "-style", "-reverse"}},
      {"a double dash", {"--", "-platform"}, {"-platform"}},
      {"a second double dash is a file", {"a.jpg", "--", "--"}, {"a.jpg", "--"}},
      {"a double dash alone", {"--"}, {}},
  };
  const QString here = QDir::currentPath();
  for (const Case& c : cases) {
    SCOPED_TRACE(c.label);
    std::vector<const char*> argv{"pelbrix"};
    argv.insert(argv.end(), c.arguments.begin(), c.arguments.end());
    QStringList expected;
    for (const QString& document : c.documents) expected << here + "/" + document;
    EXPECT_EQ(DocumentArguments(int(argv.size()), argv.data()), expected);
  }
}
