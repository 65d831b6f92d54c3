#include "platform/qt/qt_descriptor_watch.h"

#include <QSocketNotifier>

namespace lg {

QtDescriptorWatch::~QtDescriptorWatch() {
    for (auto& [fd, entry] : entries_) {
        delete entry.read;
        delete entry.write;
    }
}

// A notifier may be ended from its own signal: it is disabled at once and deleted later.
void QtDescriptorWatch::retire(QSocketNotifier*& notifier) {
    if (!notifier) return;
    notifier->setEnabled(false);
    notifier->deleteLater();
    notifier = nullptr;
}

void QtDescriptorWatch::watch(int fd, unsigned events, Ready ready) {
    if (events == 0) {
        auto found = entries_.find(fd);
        if (found == entries_.end()) return;
        retire(found->second.read);
        retire(found->second.write);
        entries_.erase(found);
        return;
    }
    Entry& entry = entries_[fd];
    entry.ready = std::move(ready);
    auto follow = [this, fd](QSocketNotifier*& notifier, QSocketNotifier::Type type, bool wanted) {
        if (!wanted) {
            retire(notifier);
            return;
        }
        if (notifier) return;
        notifier = new QSocketNotifier(fd, type);
        QObject::connect(notifier, &QSocketNotifier::activated, [this, fd] { this->ready(fd); });
    };
    follow(entry.read, QSocketNotifier::Read, (events & kReadable) != 0);
    follow(entry.write, QSocketNotifier::Write, (events & kWritable) != 0);
}

void QtDescriptorWatch::ready(int fd) {
    auto found = entries_.find(fd);
    if (found == entries_.end()) return;
    Ready ready = found->second.ready;  // the call may end or replace the watch
    if (ready) ready();
}

}  // namespace lg
