// What the kernel tells (inotify) of a node and of a folder while a test runs: every open of the
// node, and every file of one name made in the folder. Events are read as they come on a thread
// of the watcher's own, since inotify folds an event into the one before it while that one is
// still unread.
#pragma once

#include <atomic>
#include <string>
#include <thread>

namespace lg::test {

class NodeWatcher {
  public:
    // node: the path to count opens of (not watched when nothing stands there); folder and
    // fileName: the files made there to count (a lock folder and a lock's name).
    NodeWatcher(const std::string& node, const std::string& folder, const std::string& fileName);
    ~NodeWatcher();
    NodeWatcher(const NodeWatcher&) = delete;
    NodeWatcher& operator=(const NodeWatcher&) = delete;

    // The folder is watched (and the node, where it exists).
    bool ok() const;
    bool watchesNode() const { return nodeWatch_ >= 0; }
    // Stops watching; the counts are final then.
    void finish();

    int opens() const { return opens_; }
    int filesMade() const { return filesMade_; }

  private:
    void collect();

    std::string fileName_;
    int fd_ = -1;
    int nodeWatch_ = -1;
    int folderWatch_ = -1;
    std::atomic<int> opens_{0};
    std::atomic<int> filesMade_{0};
    std::atomic<bool> stop_{false};
    std::thread reader_;
};

}  // namespace lg::test
