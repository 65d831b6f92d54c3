// The descriptor watch on the Qt event loop: the loop wakes for a ready descriptor, a watch can
// end itself from its own call, and an ended watch calls nothing.
#include <fcntl.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QEventLoop>

#include "platform/qt/qt_descriptor_watch.h"

namespace lg {
namespace {

class Pipe {
  public:
    Pipe() { EXPECT_EQ(::pipe2(fds_, O_NONBLOCK | O_CLOEXEC), 0); }
    ~Pipe() {
        ::close(fds_[0]);
        ::close(fds_[1]);
    }
    int reader() const { return fds_[0]; }
    int writer() const { return fds_[1]; }
    void put() { EXPECT_EQ(::write(fds_[1], "x", 1), 1); }
    void take() {
        char c;
        while (::read(fds_[0], &c, 1) == 1) {
        }
    }

  private:
    int fds_[2] = {-1, -1};
};

void processFor(int ms) {
    QElapsedTimer timer;
    timer.start();
    while (timer.elapsed() < ms) QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
}

TEST(QtDescriptorWatch, WakesForAReadyDescriptorAndEndsFromItsOwnCall) {
    QtDescriptorWatch watch;
    Pipe pipe;
    int calls = 0;
    watch.watch(pipe.reader(), DescriptorWatch::kReadable, [&] {
        ++calls;
        pipe.take();
        watch.watch(pipe.reader(), 0, {});
    });
    processFor(20);
    EXPECT_EQ(calls, 0);
    pipe.put();
    QElapsedTimer timer;
    timer.start();
    while (calls == 0 && timer.elapsed() < 2000) {
        QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents, 100);
    }
    EXPECT_EQ(calls, 1);
    pipe.put();
    processFor(50);
    EXPECT_EQ(calls, 1) << "an ended watch calls nothing";
}

TEST(QtDescriptorWatch, FollowsTheEventsAsked) {
    QtDescriptorWatch watch;
    Pipe pipe;
    int writable = 0;
    watch.watch(pipe.writer(), DescriptorWatch::kWritable, [&] { ++writable; });
    processFor(30);
    EXPECT_GT(writable, 0) << "an empty pipe can be written";
    watch.watch(pipe.writer(), DescriptorWatch::kReadable, [&] { ++writable; });
    processFor(10);
    const int before = writable;
    processFor(30);
    EXPECT_EQ(writable, before) << "no longer asked for writability";
    watch.watch(pipe.writer(), 0, {});
}

}  // namespace
}  // namespace lg
