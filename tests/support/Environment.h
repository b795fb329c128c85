#pragma once
// Environment variables set for a test's length, and put back as they were (set or not) after it.
#include <QByteArray>
#include <QtGlobal>
#include <tuple>
#include <vector>

namespace testsupport {

class Environment {
public:
  // A null value unsets the variable.
  void Set(const char* name, const QByteArray& value) {
    saved_.emplace_back(name, qgetenv(name), qEnvironmentVariableIsSet(name));
    value.isNull() ? qunsetenv(name) : qputenv(name, value);
  }
  ~Environment() {
    for (auto it = saved_.rbegin(); it != saved_.rend(); ++it)
      std::get<2>(*it) ? qputenv(std::get<0>(*it), std::get<1>(*it)) : qunsetenv(std::get<0>(*it));
  }

private:
  std::vector<std::tuple<const char*, QByteArray, bool>> saved_;
};

}  // namespace testsupport
