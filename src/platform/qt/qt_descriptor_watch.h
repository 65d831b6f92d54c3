// The host machine's descriptor watch on the Qt event loop: one socket notifier per descriptor
// and direction, so that the loop sleeps until a watched descriptor is ready.
#pragma once

#include <map>

#include "platform/descriptor_watch.h"

class QSocketNotifier;

namespace lg {

class QtDescriptorWatch final : public DescriptorWatch {
  public:
    QtDescriptorWatch() = default;
    ~QtDescriptorWatch() override;
    QtDescriptorWatch(const QtDescriptorWatch&) = delete;
    QtDescriptorWatch& operator=(const QtDescriptorWatch&) = delete;

    void watch(int fd, unsigned events, Ready ready) override;

  private:
    struct Entry {
        QSocketNotifier* read = nullptr;
        QSocketNotifier* write = nullptr;
        Ready ready;
    };
    void ready(int fd);
    static void retire(QSocketNotifier*& notifier);

    std::map<int, Entry> entries_;
};

}  // namespace lg
