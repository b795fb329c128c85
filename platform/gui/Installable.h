#pragma once
// A process-wide service that a stand-in can replace for a while (tests install recorders and
// scripts): Current() is the installed one, else one `Default` made on first use.
#include <utility>

template <typename Service, typename Default>
class InstallableService {
public:
  static Service& Current() {
    if (installed_) return *installed_;
    static Default fallback;
    return fallback;
  }
  // Installs `service` (nullptr: the default again) and returns the one it replaces, so the
  // stand-in can put it back.
  static Service* Install(Service* service) { return std::exchange(installed_, service); }

private:
  static inline Service* installed_ = nullptr;
};
