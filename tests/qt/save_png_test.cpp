#include <gtest/gtest.h>

#include <QDir>
#include <QImage>
#include <QTemporaryDir>

#include "platform/qt/qt_image.h"

namespace lg {
namespace {

TEST(SavePngTest, RoundTripKeepsEveryPixel) {
    Image image(36, 36, RGB(192, 192, 192));
    image.set(0, 0, RGB(255, 0, 0));
    image.set(35, 0, RGB(0, 255, 0));
    image.set(0, 35, RGB(0, 0, 255));
    image.set(17, 20, RGB(1, 2, 3));
    QTemporaryDir dir;
    const std::string path = dir.filePath("icon.png").toStdString();
    ASSERT_TRUE(SavePng(image, path));
    QImage loaded(QString::fromStdString(path));
    ASSERT_FALSE(loaded.isNull());
    EXPECT_EQ(loaded.pixel(0, 0), qRgb(255, 0, 0));  // 0x00BBGGRR read the right way round
    EXPECT_EQ(FromQImage(loaded), image);
}

TEST(SavePngTest, FailsForAnEmptyImageOrAMissingFolder) {
    QTemporaryDir dir;
    EXPECT_FALSE(SavePng(Image(), dir.filePath("empty.png").toStdString()));
    EXPECT_FALSE(SavePng(Image(4, 4), dir.filePath("no/such/folder/x.png").toStdString()));
}

}  // namespace
}  // namespace lg
