// GoogleTest with a QApplication on the offscreen platform with a 1920 x 1080 screen (its default
// screen of 800 x 800 is smaller than the program accepts).
#include <gtest/gtest.h>

#include <QApplication>
#include <QTemporaryFile>

#include "offscreen_screen.h"

int main(int argc, char** argv) {
    QTemporaryFile screens;
    z210test::UseOffscreenScreen(screens);
    QApplication app(argc, argv);
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
